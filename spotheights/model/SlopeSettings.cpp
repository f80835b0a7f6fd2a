#include "spotheights/model/SlopeSettings.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string_view>
#include <variant>

#include "framework/NumberText.h"
#include "platform/cad/ads/ResBuf.h"
#include "platform/cad/db/BlockTableRecord.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/Dictionary.h"
#include "platform/cad/db/Entity.h"
#include "platform/cad/db/SymbolTables.h"
#include "platform/cad/db/Text.h"
#include "platform/cad/ed/Osnap.h"
#include "platform/cad/ed/Output.h"
#include "platform/win/CodePage.h"
#include "platform/win/Error.h"
#include "platform/win/FileSystem.h"
#include "platform/win/WhiteSpace.h"
#include "spotheights/model/IniFile.h"
#include "spotheights/model/PathHelpers.h"
#include "spotheights/model/Texts.h"

CSlopeSettings g_settings;

namespace {

constexpr const char* kDictName = "OVAX_3DFALL_DICT";

using S = CSlopeSettings;
enum class Kind { Bool, Int, UInt, Double, Text };

// The values a number may take. A file value outside them (edited by hand
// or by another program) would make unreadable texts or arrows, so it
// falls back to the default with a message.
struct Bounds {
  double low, high;
};
constexpr Bounds kDecimals{0, 4};    // the choices of the annotation dialog
constexpr Bounds kArrowTypes{0, 2};  // the three arrow shapes
constexpr Bounds kSlopeTypes{0, 3};  // %, per mille, 1:n, ratio
// Heights, scales and factors: a zero text height or scale factor is
// refused when the drawing is read again, and a huge one overflows the
// coordinates it multiplies. Their fields show two decimals, so a value
// below 0.01 would show as 0.00: a size the user cannot see is none.
constexpr Bounds kPositive{0.01, 1e6};
// Offsets, heights, angles and limits: any finite number a drawing holds.
constexpr Bounds kFinite{-kLargestCoordinate, kLargestCoordinate};
// Point numbers stay far from the end of the 32-bit numbers that the drawing
// keeps and the names print, however many points a run adds.
constexpr Bounds kStartNumbers{0, kLargestStartNumber};
constexpr Bounds kPages{0, 5};                // the palette's six pages
constexpr Bounds kQuarterTurns{0, 2};         // line + 90, + 180, + 270
constexpr Bounds kSwitch{0, 1};               // projection or 3D
constexpr Bounds kAnyCount{0, 4294967295.0};  // 0 or any other value

// One key of 3Dfall.INI: its section, type, field and default.
struct SettingKey {
  const char* section;
  const char* key;
  Kind kind;
  std::variant<std::int32_t S::*, std::uint32_t S::*, double S::*, std::string S::*> field;
  double number;     // default of numbers and booleans
  const char* text;  // default of texts
  const Bounds* bounds = nullptr;
};

// The keys in the order the file gets them (the LAYER section is written
// from the descriptors between ARROW and DELETE).
const SettingKey kKeys[] = {
    {"MAIN", "TxtOnTabs", Kind::Bool, &S::TxtOnTabs, 0, nullptr},
    {"MAIN", "CurTab", Kind::Int, &S::CurTab, 0, nullptr, &kPages},
    {"CREATE", "OpenInputDialog", Kind::Bool, &S::OpenInputDialog, 1, nullptr},
    {"CREATE", "DrawPointsInOneDirection", Kind::Bool, &S::DrawPointsInOneDirection, 0, nullptr},
    {"CREATE", "PerpendicularOnProjection", Kind::Bool, &S::PerpendicularOnProjection, 0, nullptr},
    {"CREATE", "Point", Kind::Bool, &S::Point, 0, nullptr},
    {"CREATE", "Connection", Kind::Bool, &S::Connection, 0, nullptr},
    {"CREATE", "ConnectPointsWithLines", Kind::Bool, &S::ConnectPointsWithLines, 1, nullptr},
    {"CREATE", "IncreasePointNumber", Kind::Bool, &S::IncreasePointNumber, 1, nullptr},
    {"CREATE", "StartingNumber", Kind::UInt, &S::StartingNumber, 100, nullptr, &kStartNumbers},
    {"EDIT", "NewHeight", Kind::Double, &S::NewHeight, 5, nullptr, &kFinite},
    {"EDIT", "PtAnntScale", Kind::Double, &S::PtAnntScale, 1, nullptr, &kPositive},
    {"EDIT", "PtAnntAngle", Kind::Double, &S::PtAnntAngle, 0, nullptr, &kFinite},
    {"EDIT", "Plus", Kind::UInt, &S::Plus, 0, nullptr, &kQuarterTurns},
    {"EDIT", "ChgAngle", Kind::Bool, &S::ChgAngle, 0, nullptr},
    {"EDIT", "ChgScale", Kind::Bool, &S::ChgScale, 0, nullptr},
    {"ANNOTATION", "SlopePrefix", Kind::Text, &S::SlopePrefix, 0, "l="},
    {"ANNOTATION", "SlopeSuffix", Kind::Text, &S::SlopeSuffix, 0, ""},
    {"ANNOTATION", "SlopeHeight", Kind::Double, &S::SlopeHeight, 0.2, nullptr, &kPositive},
    {"ANNOTATION", "SlopeDecimals", Kind::UInt, &S::SlopeDecimals, 2, nullptr, &kDecimals},
    {"ANNOTATION", "SlopeFont", Kind::Text, &S::SlopeFont, 0, "Standard"},
    {"ANNOTATION", "DistancePrefix", Kind::Text, &S::DistancePrefix, 0, "-"},
    {"ANNOTATION", "DistanceSuffix", Kind::Text, &S::DistanceSuffix, 0, "-"},
    {"ANNOTATION", "DistanceHeight", Kind::Double, &S::DistanceHeight, 1, nullptr, &kPositive},
    {"ANNOTATION", "DistanceDecimals", Kind::UInt, &S::DistanceDecimals, 3, nullptr, &kDecimals},
    {"ANNOTATION", "DistanceFont", Kind::Text, &S::DistanceFont, 0, "Standard"},
    {"ANNOTATION", "DistanceType", Kind::UInt, &S::DistanceType, 1, nullptr, &kSwitch},
    {"ANNOTATION", "3D2D", Kind::UInt, &S::Objects3D2D, 0, nullptr, &kAnyCount},
    {"ANNOTATION", "HeightPrefix", Kind::Text, &S::HeightPrefix, 0, "h="},
    {"ANNOTATION", "HeightSuffix", Kind::Text, &S::HeightSuffix, 0, "m"},
    {"ANNOTATION", "HeightHeight", Kind::Double, &S::HeightHeight, 0.1, nullptr, &kPositive},
    {"ANNOTATION", "HeightDecimals", Kind::UInt, &S::HeightDecimals, 4, nullptr, &kDecimals},
    {"ANNOTATION", "HeightFont", Kind::Text, &S::HeightFont, 0, "Standard"},
    {"ANNOTATION", "NamePrefix", Kind::Text, &S::NamePrefix, 0, "P"},
    {"ANNOTATION", "NameSuffix", Kind::Text, &S::NameSuffix, 0, "a"},
    {"ANNOTATION", "NameFont", Kind::Text, &S::NameFont, 0, "Standard"},
    {"ANNOTATION", "NameHeight", Kind::Double, &S::NameHeight, 0.1, nullptr, &kPositive},
    {"ANNOTATION", "PointBlockName", Kind::Text, &S::PointBlockName, 0, "OVAX_SLO_POINT"},
    {"ANNOTATION", "PointBlockPath", Kind::Text, &S::PointBlockPath, 0, ""},
    {"ANNOTATION", "PointBlockScale", Kind::Double, &S::PointBlockScale, 1, nullptr, &kPositive},
    {"ANNOTATION", "PointFixedBlockName", Kind::Text, &S::PointFixedBlockName, 0, "OVAX_SLO_POINT"},
    {"ANNOTATION", "PointFixedBlockPath", Kind::Text, &S::PointFixedBlockPath, 0, ""},
    {"ANNOTATION", "PointFixedBlockScale", Kind::Double, &S::PointFixedBlockScale, 1, nullptr, &kPositive},
    {"ANNOTATION", "NameXDir", Kind::Double, &S::NameXDir, 0.1, nullptr, &kFinite},
    {"ANNOTATION", "NameYDir", Kind::Double, &S::NameYDir, 0.1, nullptr, &kFinite},
    {"ANNOTATION", "HeightXDir", Kind::Double, &S::HeightXDir, 0.1, nullptr, &kFinite},
    {"ANNOTATION", "HeightYDir", Kind::Double, &S::HeightYDir, 0.1, nullptr, &kFinite},
    {"ANNOTATION", "RiseArc", Kind::Double, &S::RiseArc, 0.02, nullptr, &kPositive},
    {"ANNOTATION", "GblFactor", Kind::Double, &S::GblFactor, 1, nullptr, &kPositive},
    {"ANNOTATION", "FromBlAnnt", Kind::Bool, &S::FromBlAnnt, 0, nullptr},
    {"ANNOTATION", "KeepTextPos", Kind::Bool, &S::KeepTextPos, 0, nullptr},
    {"LIMITS", "MinSlope", Kind::Double, &S::MinSlope, 0, nullptr, &kFinite},
    {"LIMITS", "MaxSlope", Kind::Double, &S::MaxSlope, 45, nullptr, &kFinite},
    {"LIMITS", "MinHeight", Kind::Double, &S::MinHeight, 0, nullptr, &kFinite},
    {"LIMITS", "MaxHeight", Kind::Double, &S::MaxHeight, 500, nullptr, &kFinite},
    {"LIMITS", "HighlightSlopes", Kind::Bool, &S::HighlightSlopes, 1, nullptr},
    {"LIMITS", "HighlightHeights", Kind::Bool, &S::HighlightHeights, 1, nullptr},
    {"LIMITS", "HighlightLines", Kind::Bool, &S::HighlightLines, 1, nullptr},
    {"LIMITS", "CheckInDlgs", Kind::Bool, &S::CheckInDlgs, 1, nullptr},
    {"ARROW", "ArrowScale", Kind::Double, &S::ArrowScale, 1, nullptr, &kPositive},
    {"ARROW", "ArrowType", Kind::UInt, &S::ArrowType, 0, nullptr, &kArrowTypes},
    {"ARROW", "SlopeType", Kind::UInt, &S::SlopeType, 0, nullptr, &kSlopeTypes},
    {"ARROW", "ArrowXDir", Kind::Double, &S::ArrowXDir, 0, nullptr, &kFinite},
    {"ARROW", "ArrowYDir", Kind::Double, &S::ArrowYDir, 0.2, nullptr, &kFinite},
    {"ARROW", "SlopeXDir", Kind::Double, &S::SlopeXDir, 0, nullptr, &kFinite},
    {"ARROW", "SlopeYDir", Kind::Double, &S::SlopeYDir, 0.2, nullptr, &kFinite},
    {"DELETE", "DeleteFreePts", Kind::Bool, &S::DeleteFreePts, 1, nullptr},
};

// The section order of reading (writing follows the table).
const char* const kReadOrder[] = {"MAIN", "CREATE", "EDIT", "LIMITS", "ANNOTATION", "ARROW", "DELETE"};

// The nine descriptors with their keys, in the order readSettings makes them.
struct LayerKey {
  const char* key;
  std::unique_ptr<cLayerDesc> S::*field;
};
const LayerKey kLayersMade[] = {
    {"SlopeLayer", &S::SlopeLayer},
    {"SlopeSymbolLayer", &S::SlopeSymbolLayer},
    {"DistanceLayer", &S::DistanceLayer},
    {"LineLayer", &S::LineLayer},
    {"PointHeightLayer", &S::PointHeightLayer},
    {"PointNameLayer", &S::PointNameLayer},
    {"PointSymbolLayer", &S::PointSymbolLayer},
    {"2DLineLayer", &S::LineLayer2D},
    {"2DPointSymbolLayer", &S::PointSymbolLayer2D},
};
// The order of the LAYER section.
const LayerKey kLayersWritten[] = {
    {"SlopeLayer", &S::SlopeLayer},
    {"SlopeSymbolLayer", &S::SlopeSymbolLayer},
    {"DistanceLayer", &S::DistanceLayer},
    {"LineLayer", &S::LineLayer},
    {"2DLineLayer", &S::LineLayer2D},
    {"PointHeightLayer", &S::PointHeightLayer},
    {"PointNameLayer", &S::PointNameLayer},
    {"PointSymbolLayer", &S::PointSymbolLayer},
    {"2DPointSymbolLayer", &S::PointSymbolLayer2D},
};

// A number key's value as the file has it: its default when the key is
// missing or empty; otherwise the whole value must be one number (a whole
// one for the integer keys) within the key's bounds, or the default is used
// with a message that shows the value as the file has it.
double readNumberKey(const CIniFile& file, const SettingKey& k) {
  std::string text = file.readText(k.section, k.key, "");
  // Only the first 64 characters of a number count.
  if (text.size() > 64) text.resize(64);
  if (ov::trimBlanks(text).empty()) return k.number;
  double value = 0.0;
  const bool whole =
      ov::fw::readWholeNumber(text.c_str(), value) && (k.kind == Kind::Double || value == std::floor(value));
  if (whole && value >= k.bounds->low && value <= k.bounds->high) return value;
  reportOutOfRange(k.key, text, k.number);
  return k.number;
}

}  // namespace

void reportOutOfRange(const char* key, const std::string& stored, double fallback) {
  const std::string text = moduleText("ERR", "SettingOutOfRange", "is out of range; the default is used:");
  char shown[64];
  std::snprintf(shown, sizeof shown, "%g", fallback);
  acutPrintf("\n%s=%s %s %s\n", key, stored.c_str(), text.c_str(), shown);
}

bool settingInRange(const char* key, double value, double& low, double& high) {
  low = -std::numeric_limits<double>::infinity();
  high = std::numeric_limits<double>::infinity();
  for (const SettingKey& k : kKeys) {
    if (std::string_view(k.key) != key || !k.bounds) continue;
    low = k.bounds->low;
    high = k.bounds->high;
  }
  return value >= low && value <= high;
}

namespace {

void readKey(const CIniFile& file, const SettingKey& k) {
  switch (k.kind) {
    case Kind::Bool:
      g_settings.*std::get<std::int32_t S::*>(k.field) =
          file.readBool(k.section, k.key, k.number != 0) ? 1 : 0;
      break;
    case Kind::Int:
    case Kind::UInt: {
      const double value = readNumberKey(file, k);
      if (auto* field = std::get_if<std::uint32_t S::*>(&k.field))
        g_settings.** field = static_cast<std::uint32_t>(value);
      else
        g_settings.*std::get<std::int32_t S::*>(k.field) = static_cast<std::int32_t>(value);
      break;
    }
    case Kind::Double:
      g_settings.*std::get<double S::*>(k.field) = readNumberKey(file, k);
      break;
    case Kind::Text: {
      std::string& field = g_settings.*std::get<std::string S::*>(k.field);
      field = file.readText(k.section, k.key, k.text);
      // A point block needs a name: points drawn with none would show no
      // block, and the next session would find no points at all.
      const auto* text = std::get_if<std::string S::*>(&k.field);
      const bool blockName = *text == &S::PointBlockName || *text == &S::PointFixedBlockName;
      if (blockName && field.find_first_not_of(" \t") == std::string::npos) {
        acutPrintf(
            "\n%s= %s %s\n", k.key,
            moduleText("ERR", "NoBlockName", "names no block; the standard point block is used:").c_str(),
            k.text);
        field = k.text;
      }
      break;
    }
  }
}

// A minimum height above the maximum would mark every point: the minimum
// goes back to its default, and the maximum too when that is still above it.
void orderHeightLimits(const CIniFile& file) {
  for (const char* key : {"MinHeight", "MaxHeight"}) {
    if (g_settings.MinHeight <= g_settings.MaxHeight) return;
    for (const SettingKey& k : kKeys)
      if (std::string_view(k.key) == key) {
        reportOutOfRange(k.key, file.readText(k.section, k.key, ""), k.number);
        g_settings.*std::get<double S::*>(k.field) = k.number;
      }
  }
}

bool writeKey(const CIniFile& file, const SettingKey& k) {
  switch (k.kind) {
    case Kind::Bool:
      return file.writeBool(k.section, k.key, g_settings.*std::get<std::int32_t S::*>(k.field) != 0);
    case Kind::Int:
      return file.writeInt(k.section, k.key, g_settings.*std::get<std::int32_t S::*>(k.field), 10);
    case Kind::UInt:
      if (auto* field = std::get_if<std::uint32_t S::*>(&k.field))
        return file.writeUInt(k.section, k.key, g_settings.**field, 10);
      else
        return file.writeUInt(k.section, k.key,
                              static_cast<std::uint32_t>(g_settings.*std::get<std::int32_t S::*>(k.field)),
                              10);
    case Kind::Double:
      return file.writeDouble(k.section, k.key, g_settings.*std::get<double S::*>(k.field), 0);
    case Kind::Text:
      return file.writeText(k.section, k.key, (g_settings.*std::get<std::string S::*>(k.field)).c_str());
  }
  return false;
}

AcDbDatabase* workingDb() { return acdbHostApplicationServices()->workingDatabase(); }

}  // namespace

CSlopeSettings::CSlopeSettings() { pointTolerance.setEqualPoint(1e-6); }

CSlopeSettings::~CSlopeSettings() { releaseOsnapModes(); }

void CSlopeSettings::releaseOsnapModes() {
  delete perpOsnapMode;
  delete pointOsnapMode;
  delete connectionOsnapMode;
  perpOsnapMode = pointOsnapMode = connectionOsnapMode = nullptr;
}

std::string CSlopeSettings::iniFilePath() {
  iniPath = userIniFolder + "3Dfall.INI";
  return iniPath;
}

std::string CSlopeSettings::msgFilePath() {
  msgPath = moduleFolder + "3Dfall.MSG";
  return msgPath;
}

std::string CSlopeSettings::layerText(const std::unique_ptr<cLayerDesc>& layer) {
  return layer ? layer->LayerName() : std::string();
}

bool CSlopeSettings::writeDictInt(const char* key, std::int32_t value) {
  AcDbDatabase* db = workingDb();
  if (!db) return false;
  AcDbDictionary* nod = nullptr;
  if (db->getNamedObjectsDictionary(nod, AcDb::kForWrite) != Acad::eOk) return false;
  AcDbDictionary* dict = nullptr;
  AcDbObject* found = nullptr;
  const Acad::ErrorStatus es = nod->getAt(kDictName, found, AcDb::kForWrite);
  if (es == Acad::eKeyNotFound) {
    dict = new AcDbDictionary;
    AcDbObjectId id;
    if (nod->setAt(kDictName, dict, id) != Acad::eOk) {
      delete dict;
      nod->close();
      return false;
    }
  } else if (es != Acad::eOk || !(dict = AcDbDictionary::cast(found))) {
    if (found) found->close();
    nod->close();
    return false;
  }
  nod->close();
  auto* record = new AcDbXrecord;
  AcDbObjectId recordId;
  if (dict->setAt(key, record, recordId) != Acad::eOk) {
    delete record;
    dict->close();
    return false;
  }
  ov::ResBufPtr chain(acutBuildList(AcDb::kDxfInt32, static_cast<int>(value), 0));
  record->setFromRbChain(chain.get());
  record->close();
  dict->close();
  return true;
}

bool CSlopeSettings::readDictInt(const char* key, std::int32_t& value, std::int32_t def) {
  value = def;
  AcDbDatabase* db = workingDb();
  if (!db) return false;
  AcDbDictionary* nod = nullptr;
  if (db->getNamedObjectsDictionary(nod, AcDb::kForRead) != Acad::eOk) return false;
  AcDbObjectId dictId;
  const Acad::ErrorStatus es = nod->getAt(kDictName, dictId);
  nod->close();
  if (es != Acad::eOk) return false;
  AcDbDictionary* dict = nullptr;
  if (acdbOpenObject(dict, dictId, AcDb::kForRead) != Acad::eOk) return false;
  AcDbObjectId recordId;
  const Acad::ErrorStatus found = dict->getAt(key, recordId);
  dict->close();
  if (found != Acad::eOk) return false;
  AcDbXrecord* record = nullptr;
  if (acdbOpenObject(record, recordId, AcDb::kForRead) != Acad::eOk) return false;
  resbuf* chain = nullptr;
  record->rbChain(&chain);
  record->close();
  ov::ResBufPtr owned(chain);
  if (chain && chain->restype == AcDb::kDxfInt32) value = static_cast<std::int32_t>(chain->resval.rlong);
  return true;
}

void readSettings(const char* file) {
  const std::string path = file ? std::string(file) : g_settings.iniFilePath();
  const CIniFile ini(path.c_str());
  for (const char* section : kReadOrder)
    for (const SettingKey& k : kKeys)
      if (std::string_view(k.section) == section) readKey(ini, k);
  orderHeightLimits(ini);

  std::string folder = path;
  std::string title = path;
  removeExtension(title);
  stripPath(title);
  const std::size_t slash = folder.find_last_of("\\/");
  folder = slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
  for (const LayerKey& layer : kLayersMade)
    g_settings.*layer.field = std::make_unique<cLayerDesc>(layer.key, title, folder, kModuleKey, true);
}

namespace {

bool writeEveryKey(const CIniFile& ini) {
  for (const SettingKey& k : kKeys) {
    if (std::string_view(k.section) == "DELETE") {
      for (const LayerKey& layer : kLayersWritten) {
        const auto& desc = g_settings.*layer.field;
        if (!ini.writeText("LAYER", layer.key, desc ? desc->LayerKey().c_str() : "")) return false;
      }
    }
    if (!writeKey(ini, k)) return false;
  }
  return true;
}

}  // namespace

bool writeSettings(const char* file) {
  const std::string path = file ? std::string(file) : g_settings.iniFilePath();
  const CIniFile ini(path.c_str());
  const bool existed = GetFileAttributes(path.c_str()) != INVALID_FILE_ATTRIBUTES;
  // The first failed write ends the writing, its cause kept as the last
  // error; a file this writing began is not left half written.
  if (writeEveryKey(ini)) return true;
  const DWORD cause = GetLastError();
  if (!existed) DeleteFile(path.c_str());
  SetLastError(cause);
  return false;
}

std::string settingsNotSavedText(const char* file) {
  char cause[512] = "";
  FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, GetLastError(), 0, cause,
                sizeof cause, nullptr);
  std::string reason = cause;
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r')) reason.pop_back();
  const std::string path = file ? std::string(file) : g_settings.iniPath;
  return moduleText("ERR", "SettingsNotSaved", "Cannot write the settings file") + " " + path +
         (reason.empty() ? std::string() : " (" + reason + ")") + ".";
}

namespace {

// Fills the two layouts from the "height" and "name" attribute definitions
// among the entities of a block (or a drawing's model space), relative to
// centre; the upper one first. False unless both are there.
bool readAttDefLayout(AcDbBlockTableRecord* record, const AcGePoint3d& centre, AttDefLayout& first,
                      AttDefLayout& second) {
  AcDbBlockTableRecordIterator* it = nullptr;
  if (record->newIterator(it) != Acad::eOk) return false;
  bool height = false, name = false;
  for (; !it->done() && !(height && name); it->step()) {
    AcDbEntity* entity = nullptr;
    if (it->getEntity(entity, AcDb::kForRead) != Acad::eOk) continue;
    if (auto* def = AcDbAttributeDefinition::cast(entity)) {
      const std::string tag = ov::utf8Lower(def->tag());
      AttDefLayout* target = tag == "height" ? &first : (tag == "name" ? &second : nullptr);
      if (target) {
        target->position = def->position();
        target->rotation = def->rotation();
        target->tag = def->tag();
        (tag == "height" ? height : name) = !(tag == "height" ? height : name);
      }
    }
    entity->close();
  }
  delete it;
  if (!(height && name)) return false;
  for (AttDefLayout* layout : {&first, &second}) {
    layout->position.x -= centre.x;
    layout->position.y -= centre.y;
  }
  if (first.position.y < second.position.y) std::swap(first, second);
  return true;
}

}  // namespace

bool readBlockAttDefLayout(AcDbDatabase* side, AttDefLayout& first, AttDefLayout& second) {
  if (!side) return false;
  const AcGePoint3d low = side->extmin();
  const AcGePoint3d high = side->extmax();
  const AcGePoint3d centre((low.x + high.x) * 0.5, (low.y + high.y) * 0.5, 0.0);
  AcDbBlockTable* table = nullptr;
  if (side->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return false;
  AcDbBlockTableRecord* space = nullptr;
  const Acad::ErrorStatus es = table->getAt(ACDB_MODEL_SPACE, space, AcDb::kForRead);
  table->close();
  if (es != Acad::eOk) return false;
  const bool found = readAttDefLayout(space, centre, first, second);
  space->close();
  return found;
}

bool readBlockAttDefLayout(AcDbObjectId blockId, AttDefLayout& first, AttDefLayout& second) {
  AcDbBlockTableRecord* block = nullptr;
  if (acdbOpenObject(block, blockId, AcDb::kForRead) != Acad::eOk) return false;
  // The centre of the block's extents is the centre of the drawing's
  // extents it was loaded from.
  AcDbExtents extents;
  AcDbBlockTableRecordIterator* it = nullptr;
  if (block->newIterator(it) == Acad::eOk) {
    for (; !it->done(); it->step()) {
      AcDbEntity* entity = nullptr;
      if (it->getEntity(entity, AcDb::kForRead) != Acad::eOk) continue;
      AcDbExtents own;
      if (entity->getGeomExtents(own) == Acad::eOk && !own.isEmpty()) extents.addExt(own);
      entity->close();
    }
    delete it;
  }
  AcGePoint3d centre;
  if (!extents.isEmpty())
    centre.set((extents.minPoint().x + extents.maxPoint().x) * 0.5,
               (extents.minPoint().y + extents.maxPoint().y) * 0.5, 0.0);
  const bool found = readAttDefLayout(block, centre, first, second);
  block->close();
  return found;
}
