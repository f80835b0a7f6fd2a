#include "roofoptions/TileCraftSettings.h"

#include <cstdint>
#include <limits>
#include <string>

#include "framework/MsgBoxOwner.h"
#include "framework/PathHelpers.h"
#include "framework/RefusedSettings.h"
#include "platform/cad/ads/EntityList.h"
#include "platform/cad/ads/ResBuf.h"
#include "platform/mfc/String.h"
#include "roofoptions/TileCraftTexts.h"

namespace {

constexpr const char* kDrawingPrefix = "Ovax_";

// One key of the settings: where it lives, how it is read and written, its
// default, the range a stored value must lie in and the value it holds.
struct SettingKey {
  enum class Kind { Int, Int2, Double };
  const char* section;
  const char* key;
  Kind kind;
  const char* defaultText;
  double low, high;
  int TileCraftSettings::*integer;
  int TileCraftValues::*storedInteger;
  double TileCraftValues::*storedReal;
};

using K = SettingKey::Kind;
// Any int: the dialog's place is checked where it is shown.
constexpr double kAnyLow = INT32_MIN, kAnyHigh = INT32_MAX;
// Every object-snap bit the host knows, with the one that switches them off.
constexpr double kOsnapBits = 32767;
// The keys in file order; reading and writing walk the same table.
const SettingKey kKeys[] = {
    {"SETTINGS", "RHDlgPosX", K::Int2, "30", kAnyLow, kAnyHigh, &TileCraftSettings::dlgPosX, nullptr,
     nullptr},
    {"SETTINGS", "RHDlgPosY", K::Int2, "10", kAnyLow, kAnyHigh, &TileCraftSettings::dlgPosY, nullptr,
     nullptr},
    {"SETTINGS", "GROUP", K::Int2, "2", 1, 2, nullptr, &TileCraftValues::group, nullptr},
    {"SETTINGS", "SHADOW", K::Int, "1", 0, 1, nullptr, &TileCraftValues::shadow, nullptr},
    {"SETTINGS", "DACHUEBERSTAND", K::Int, "0", 0, 1, nullptr, &TileCraftValues::overhang, nullptr},
    {"SETTINGS", "TRIFIRST", K::Int, "1", 0, 1, nullptr, &TileCraftValues::triFirst, nullptr},
    {"SETTINGS", "SHADOWSYNC", K::Int, "1", 0, 1, nullptr, &TileCraftValues::shadowSync, nullptr},
    {"DISTANCE", "HATCHDIST_GLOBAL", K::Double, "1.0", kMinHatchDistance, kMaxRoofDistance, nullptr, nullptr,
     &TileCraftValues::hatchDistance},
    {"DISTANCE", "DACHUEBERSTAND", K::Double, "0.5", 0, kMaxRoofDistance, nullptr, nullptr,
     &TileCraftValues::overhangDistance},
    {"SUN", "ASK4SUN", K::Int, "1", 0, 1, nullptr, &TileCraftValues::ask4Sun, nullptr},
    {"SUN", "SUNANGLE", K::Double, "0.0", -360, 360, nullptr, nullptr, &TileCraftValues::sunAngle},
    {"OSNAP", "FIRST", K::Int2, "32", 0, kOsnapBits, &TileCraftSettings::osnapFirst, nullptr, nullptr},
    {"OSNAP", "LINEDEF", K::Int2, "1", 0, kOsnapBits, &TileCraftSettings::osnapLines, nullptr, nullptr},
    {"OSNAP", "GAUBE", K::Int2, "512", 0, kOsnapBits, &TileCraftSettings::osnapDormer, nullptr, nullptr},
};
constexpr const char* kSections[] = {"SETTINGS", "DISTANCE", "SUN", "OSNAP"};

// The settings file's title names the drawing entry. Without the INI file
// only the drawing's own values are read.
void open(cTileCraftDocCntx& context, const char* section, bool useIni = true) {
  const cTileCraftContext& module = tileCraftContext();
  const std::string title = pathWithoutExt(fileNameExt(module.IniFile));
  context.Open(module.IniFile, kDrawingPrefix, title.empty() ? module.ModuleTitle() : title, section, true,
               useIni);
}

// A name the host takes as a layer name; otherwise the error box says so.
bool acceptedLayerName(const std::string& name) {
  if (name.empty() || acdbSNValid(name.c_str(), 0) == RTNORM) return true;
  msgBoxOwnerError(ttx("LspTxRhfUnallowChar") + "\n\"" + name + "\"", nullptr);
  return false;
}

// Reads one key; a value outside the key's range (inf, nan, a distance of
// 0 or 1e300, a group of 5) is read as the default and added to refused.
void readKey(cTileCraftDocCntx& context, const SettingKey& k, ov::fw::RefusedSettings& refused) {
  TileCraftSettings& s = context.Settings;
  std::string text;
  context.GetString(k.key, k.defaultText, text);
  double value = 0;
  if (k.kind == K::Double) {
    value = s.stored.*k.storedReal;
    // A stored text that is no finite number ("inf", "abc") is in no range.
    if (!context.ParseDouble(value, text)) value = std::numeric_limits<double>::quiet_NaN();
  } else {
    std::int32_t integer = k.integer ? s.*k.integer : s.stored.*k.storedInteger;
    if (k.kind == K::Int2)
      context.GetInt2(k.key, k.defaultText, integer);
    else
      context.GetInt(k.key, k.defaultText, integer);
    value = integer;
  }
  if (!(value >= k.low && value <= k.high)) {
    refused.add(k.section, k.key, text);
    context.ParseDouble(value, k.defaultText);
  }
  if (k.kind == K::Double)
    s.stored.*k.storedReal = value;
  else
    (k.integer ? s.*k.integer : s.stored.*k.storedInteger) = static_cast<int>(value);
}

void writeKey(cTileCraftDocCntx& context, const SettingKey& k) {
  const TileCraftSettings& s = context.Settings;
  if (k.kind == K::Double) {
    context.WriteDouble(k.key, s.stored.*k.storedReal, true);
    return;
  }
  const int value = k.integer ? s.*k.integer : s.stored.*k.storedInteger;
  if (k.kind == K::Int2)
    context.WriteInt2(k.key, value, true);
  else
    context.WriteInt(k.key, value, true);
}

}  // namespace

void readTileCraftSettings(cTileCraftDocCntx& context) {
  ov::fw::RefusedSettings refused;
  for (const char* section : kSections) {
    open(context, section);
    for (const SettingKey& k : kKeys)
      if (std::string(k.section) == section) readKey(context, k, refused);
    context.Close();
  }
  context.Settings.working = context.Settings.stored;
  if (!refused.empty()) msgBoxOwnerError(refused.message(), nullptr);
}

void writeTileCraftSettings(cTileCraftDocCntx& context) {
  for (const char* section : kSections) {
    open(context, section);
    for (const SettingKey& k : kKeys)
      if (std::string(k.section) == section) writeKey(context, k);
    context.Close();
  }
}

void readTileCraftLayerNames(cTileCraftDocCntx& context) {
  // The drawing's names only: the INI file holds whatever drawing wrote last.
  open(context, "TEMP_LAYER", false);
  for (RoofElement& element : context.Elements) {
    std::string name;
    context.GetString(element.key, "", name);
    if (!acceptedLayerName(name)) name.clear();
    element.chosenName = name;
    // A drawing opened again shows the layer chosen for it, as the session
    // that chose it did: by its name, as a plain drawing layer.
    cLayerData& record = element.layer.Record();
    if (name.empty() || CString(name).CompareNoCase(record.layerName.c_str()) == 0) continue;
    record.layerKey.clear();
    record.layerName = name;
    cLayerDesc::GetDrawingLayerColor(record.displayColor, name);
  }
  context.Close();
}

void writeTileCraftLayerNames(cTileCraftDocCntx& context) {
  open(context, "TEMP_LAYER");
  for (const RoofElement& element : context.Elements)
    context.WriteString(element.key, element.chosenName, true);
  context.Close();
}

void ensureTileCraftLayers(cTileCraftDocCntx& context) {
  const cTileCraftContext& module = tileCraftContext();
  for (RoofElement& element : context.Elements) {
    cLayerDesc& layer = element.layer;
    if (!layer.LayerName().empty() && layer.LayerKey().empty()) continue;
    layer.InitByObject(element.key, module.ModuleTitle(), module.IniFolder, kCommandKey, false);
  }
}

void chooseElementLayer(RoofElement& element) {
  cLayerDesc& layer = element.layer;
  cLayerChoice choice;
  if (!layer.Choose(choice) || choice.chosen == 0) return;
  if (choice.layerKey.empty() && !acceptedLayerName(choice.layerName)) return;
  // A plain drawing layer chosen by its name: the descriptor is that layer
  // from now on (its name without a key), so the dialog shows it and the
  // next run in this drawing keeps it.
  if (choice.layerKey.empty()) {
    layer.Record().layerKey.clear();
    layer.Record().layerName = choice.layerName;
  }
  element.chosenName = choice.currentLayer ? std::string() : choice.layerName;
}
