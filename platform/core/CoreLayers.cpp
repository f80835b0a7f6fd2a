#include "platform/core/CoreLayers.h"

#include "platform/cad/db/Color.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/SymbolTables.h"

namespace ov::core {
namespace {

AcDbDatabase* workingDb() { return acdbHostApplicationServices()->workingDatabase(); }

AcCmColor colorOf(std::uint32_t code) {
  AcCmColor color;
  const std::uint8_t top = static_cast<std::uint8_t>(code >> 24);
  if (top == 0x01 || top == 0x02 || top == 0x04) {
    color.setRGB(static_cast<std::uint8_t>(code >> 16), static_cast<std::uint8_t>(code >> 8),
                 static_cast<std::uint8_t>(code));
  } else {
    const int index = static_cast<int>(code & 0xFFFF);
    // A layer has a colour of its own: by layer and by block make it white.
    color.setColorIndex(index >= 1 && index <= 255 ? index : 7);
  }
  return color;
}

// The line type's id, loaded from the catalogue when the drawing lacks it;
// Continuous when neither has it.
AcDbObjectId linetypeId(AcDbDatabase* db, const CoreConfig& config, const std::string& name) {
  const AcDbObjectId existing = db->ovRecordId(db->linetypeTableId(), name);
  if (!existing.isNull()) return existing;
  const auto entry = config.linetype(name);
  if (!entry) return db->continuousLinetype();
  AcDbLinetypeTable* table = nullptr;
  if (db->getLinetypeTable(table, AcDb::kForWrite) != Acad::eOk) return db->continuousLinetype();
  auto* record = new AcDbLinetypeTableRecord;
  record->setName(entry->name.c_str());
  record->setComments(entry->description.c_str());
  record->setNumDashes(static_cast<int>(entry->dashes.size()));
  double length = 0;
  for (std::size_t i = 0; i < entry->dashes.size(); ++i) {
    record->setDashLengthAt(static_cast<int>(i), entry->dashes[i]);
    length += entry->dashes[i] < 0 ? -entry->dashes[i] : entry->dashes[i];
  }
  record->setPatternLength(length);
  AcDbObjectId id;
  if (table->add(id, record) != Acad::eOk) {
    delete record;
    table->close();
    return db->continuousLinetype();
  }
  record->close();
  table->close();
  return id;
}

}  // namespace

bool drawingLayerExists(std::string_view name) {
  AcDbDatabase* db = workingDb();
  return db && !db->ovRecordId(db->layerTableId(), name).isNull();
}

bool createDrawingLayer(const CoreConfig& config, const LayerEntry& entry, bool& created) {
  created = false;
  AcDbDatabase* db = workingDb();
  if (!db || entry.layer.empty()) return false;
  if (drawingLayerExists(entry.layer)) return true;
  const AcDbObjectId linetype = linetypeId(db, config, entry.linetype);
  AcDbLayerTable* table = nullptr;
  if (db->getLayerTable(table, AcDb::kForWrite) != Acad::eOk) return false;
  auto* record = new AcDbLayerTableRecord;
  if (record->setName(entry.layer.c_str()) != Acad::eOk) {
    delete record;
    table->close();
    return false;
  }
  record->setColor(colorOf(entry.colour));
  record->setLinetypeObjectId(linetype);
  // A catalogue may give any number; a layer takes only a lineweight the
  // drawing can keep (others leave the layer at Default).
  if (ov::db::isValidLineWeight(entry.lineweight))
    record->setLineWeight(static_cast<AcDb::LineWeight>(entry.lineweight));
  record->setIsPlottable(entry.plot != 0);
  record->setIsOff((entry.state & 1) != 0);
  record->setIsFrozen((entry.state & 2) != 0);
  record->setIsLocked((entry.state & 4) != 0);
  AcDbObjectId id;
  const Acad::ErrorStatus es = table->add(id, record);
  if (es != Acad::eOk)
    delete record;
  else
    record->close();
  table->close();
  created = es == Acad::eOk;
  return created;
}

bool setCurrentLayer(std::string_view name) {
  AcDbDatabase* db = workingDb();
  if (!db) return false;
  const AcDbObjectId id = db->ovRecordId(db->layerTableId(), name);
  return !id.isNull() && db->setClayer(id) == Acad::eOk;
}

}  // namespace ov::core
