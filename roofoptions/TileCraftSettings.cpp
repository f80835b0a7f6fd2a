#include "roofoptions/TileCraftSettings.h"

#include <string>

namespace {

constexpr const char* kDrawingPrefix = "Ovax_";

// One key of the settings: where it lives, how it is read and written, its
// default and the value it holds.
struct SettingKey {
  enum class Kind { Int, Int2, Double };
  const char* section;
  const char* key;
  Kind kind;
  const char* defaultText;
  int TileCraftSettings::*integer;
  int TileCraftValues::*storedInteger;
  double TileCraftValues::*storedReal;
};

using K = SettingKey::Kind;
// The keys in file order; reading and writing walk the same table.
const SettingKey kKeys[] = {
    {"SETTINGS", "RHDlgPosX", K::Int2, "30", &TileCraftSettings::dlgPosX, nullptr, nullptr},
    {"SETTINGS", "RHDlgPosY", K::Int2, "10", &TileCraftSettings::dlgPosY, nullptr, nullptr},
    {"SETTINGS", "GROUP", K::Int2, "2", nullptr, &TileCraftValues::group, nullptr},
    {"SETTINGS", "SHADOW", K::Int, "1", nullptr, &TileCraftValues::shadow, nullptr},
    {"SETTINGS", "DACHUEBERSTAND", K::Int, "0", nullptr, &TileCraftValues::overhang, nullptr},
    {"SETTINGS", "TRIFIRST", K::Int, "1", nullptr, &TileCraftValues::triFirst, nullptr},
    {"SETTINGS", "SHADOWSYNC", K::Int, "1", nullptr, &TileCraftValues::shadowSync, nullptr},
    {"DISTANCE", "HATCHDIST_GLOBAL", K::Double, "1.0", nullptr, nullptr, &TileCraftValues::hatchDistance},
    {"DISTANCE", "DACHUEBERSTAND", K::Double, "0.5", nullptr, nullptr, &TileCraftValues::overhangDistance},
    {"SUN", "ASK4SUN", K::Int, "1", nullptr, &TileCraftValues::ask4Sun, nullptr},
    {"SUN", "SUNANGLE", K::Double, "0.0", nullptr, nullptr, &TileCraftValues::sunAngle},
    {"OSNAP", "FIRST", K::Int2, "32", &TileCraftSettings::osnapFirst, nullptr, nullptr},
    {"OSNAP", "LINEDEF", K::Int2, "1", &TileCraftSettings::osnapLines, nullptr, nullptr},
    {"OSNAP", "GAUBE", K::Int2, "512", &TileCraftSettings::osnapDormer, nullptr, nullptr},
};
constexpr const char* kSections[] = {"SETTINGS", "DISTANCE", "SUN", "OSNAP"};

// The settings file's title names the drawing entry.
void open(cTileCraftDocCntx& context, const char* section) {
  const cTileCraftContext& module = tileCraftContext();
  context.OpenNamedByIni(module.IniFile, kDrawingPrefix, section, module.ModuleTitle());
}

void readKey(cTileCraftDocCntx& context, const SettingKey& k) {
  TileCraftSettings& s = context.Settings;
  if (k.kind == K::Double) {
    context.GetDouble(k.key, k.defaultText, s.stored.*k.storedReal);
    return;
  }
  std::int32_t value = k.integer ? s.*k.integer : s.stored.*k.storedInteger;
  if (k.kind == K::Int2)
    context.GetInt2(k.key, k.defaultText, value);
  else
    context.GetInt(k.key, k.defaultText, value);
  (k.integer ? s.*k.integer : s.stored.*k.storedInteger) = value;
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
  for (const char* section : kSections) {
    open(context, section);
    for (const SettingKey& k : kKeys)
      if (std::string(k.section) == section) readKey(context, k);
    context.Close();
  }
  context.Settings.working = context.Settings.stored;
}

void writeTileCraftSettings(cTileCraftDocCntx& context) {
  for (const char* section : kSections) {
    open(context, section);
    for (const SettingKey& k : kKeys)
      if (std::string(k.section) == section) writeKey(context, k);
    context.Close();
  }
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
  // A plain drawing layer chosen by its name: the descriptor is that layer
  // from now on (its name without a key), so the dialog shows it and the
  // next run in this drawing keeps it.
  if (choice.layerKey.empty()) {
    layer.Record().layerKey.clear();
    layer.Record().layerName = choice.layerName;
  }
  element.chosenName = choice.currentLayer ? std::string() : choice.layerName;
}
