/*
 * Wraps the working database and the product core's LISP functions in small calls that mostly
 * answer true or false. Look-ups open a symbol table, ask for a name and close the table again,
 * since an object left open would block later opens. New objects pass to the database once
 * appended and belong to the calling side until then. The LISP wrappers add their arguments in
 * order, invoke, read the answers in order, and set their output parameters only when the answers
 * needed have been read.
 */
#include "spotheights/model/DrawingHelpers.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "framework/LispCall.h"
#include "platform/cad/ads/CoordinateSystems.h"
#include "platform/cad/db/BlockReference.h"
#include "platform/cad/db/BlockTableRecord.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/Polyline2d.h"
#include "platform/cad/db/SymbolTables.h"
#include "platform/cad/db/Text.h"
#include "platform/win/CodePage.h"
#include "spotheights/model/SlopeSettings.h"

namespace {

// The z axis of the current user system in world coordinates.
AcGeVector3d ucsNormal() {
  // The last argument marks z as a direction, so the origin of the user system is not added: with
  // an unrotated system at (10, 20, 5) the result is (0, 0, 1), not (10, 20, 6). If the conversion
  // fails, the world z axis is used.
  ads_point z = {0.0, 0.0, 1.0}, world = {0.0, 0.0, 1.0};
  if (!acdbUcs2Wcs(z, world, true)) return AcGeVector3d(0.0, 0.0, 1.0);
  return AcGeVector3d(world[0], world[1], world[2]);
}

}  // namespace

AcDbDatabase* workingDatabase() { return acdbHostApplicationServices()->workingDatabase(); }

bool getLayerId(const std::string& name, AcDbObjectId& id) {
  AcDbDatabase* db = workingDatabase();
  AcDbLayerTable* table = nullptr;
  // An empty name fails here without opening the table.
  if (!db || name.empty() || db->getLayerTable(table, AcDb::kForRead) != Acad::eOk) return false;
  const bool found = table->getAt(name.c_str(), id) == Acad::eOk;
  table->close();
  return found;
}

// True means that this call changed the lock. A layer already in the wanted state gives false,
// just as a missing one does, and CLayerUnlockList relies on this.
bool setLayerLocked(const std::string& name, bool lock) {
  AcDbObjectId id;
  if (!getLayerId(name, id)) return false;
  AcDbLayerTableRecord* layer = nullptr;
  if (acdbOpenObject(layer, id, AcDb::kForWrite) != Acad::eOk) return false;
  const bool changed = layer->isLocked() != lock;
  if (changed) layer->setIsLocked(lock);
  layer->close();
  return changed;
}

// Unlike setLayerLocked, true here says that the layer opened, whether or not its lock changed.
bool setLayerLockedById(AcDbObjectId id, bool lock) {
  AcDbLayerTableRecord* layer = nullptr;
  if (acdbOpenObject(layer, id, AcDb::kForWrite) != Acad::eOk) return false;
  layer->setIsLocked(lock);
  layer->close();
  return true;
}

bool getCurrentLayerName(std::string& name) {
  AcDbDatabase* db = workingDatabase();
  if (!db) return false;
  AcDbLayerTableRecord* layer = nullptr;
  if (acdbOpenObject(layer, db->clayer(), AcDb::kForRead) != Acad::eOk) return false;
  layer->getName(name);
  layer->close();
  return true;
}

int areModuleLayersUnlocked() {
  AcDbDatabase* db = workingDatabase();
  AcDbLayerTable* table = nullptr;
  if (!db || db->getLayerTable(table, AcDb::kForRead) != Acad::eOk) return -1;
  AcDbLayerTableIterator* it = nullptr;
  if (table->newIterator(it) != Acad::eOk) {
    table->close();
    return -1;
  }
  const CSlopeSettings& s = g_settings;
  const std::string names[] = {
      CSlopeSettings::layerText(s.SlopeSymbolLayer), CSlopeSettings::layerText(s.DistanceLayer),
      CSlopeSettings::layerText(s.SlopeLayer),       CSlopeSettings::layerText(s.LineLayer),
      CSlopeSettings::layerText(s.PointSymbolLayer), CSlopeSettings::layerText(s.PointHeightLayer),
      CSlopeSettings::layerText(s.PointNameLayer),   CSlopeSettings::layerText(s.PointSymbolLayer2D),
      CSlopeSettings::layerText(s.LineLayer2D)};
  int answer = 1;
  // The walk goes on after a locked module layer, so a later record that cannot be read still
  // turns the answer from 0 into -1.
  for (; !it->done(); it->step()) {
    AcDbLayerTableRecord* layer = nullptr;
    if (it->getRecord(layer, AcDb::kForRead) != Acad::eOk) {
      answer = -1;
      break;
    }
    std::string name;
    layer->getName(name);
    const bool module = std::find(std::begin(names), std::end(names), name) != std::end(names);
    if (module && layer->isLocked()) answer = 0;
    layer->close();
  }
  delete it;
  table->close();
  return answer;
}

CLayerUnlockList::~CLayerUnlockList() {
  // Locks by name, so a layer that was deleted or renamed in the meantime is passed over.
  for (const std::string& name : names_) setLayerLocked(name, true);
}

bool CLayerUnlockList::unlockAndRemember(const std::string& name) {
  // Only a layer that this call unlocked is remembered. One that was already unlocked stays so at
  // the end, and asking twice for the same layer stores it once.
  if (!setLayerLocked(name, false)) return false;
  names_.push_back(name);
  return true;
}

bool getTextStyleId(const std::string& name, AcDbObjectId& id) {
  AcDbDatabase* db = workingDatabase();
  AcDbTextStyleTable* table = nullptr;
  if (!db || name.empty() || db->getTextStyleTable(table, AcDb::kForRead) != Acad::eOk) return false;
  const bool found = table->getAt(name.c_str(), id) == Acad::eOk;
  table->close();
  return found;
}

// Names are added behind those already in the vector, and a style that does not open is left out.
// True says that the table could be opened, even if no name was added.
bool listTextStyles(std::vector<std::string>& names) {
  AcDbDatabase* db = workingDatabase();
  AcDbTextStyleTable* table = nullptr;
  if (!db || db->getTextStyleTable(table, AcDb::kForRead) != Acad::eOk) return false;
  AcDbTextStyleTableIterator* it = nullptr;
  if (table->newIterator(it) == Acad::eOk) {
    for (; !it->done(); it->step()) {
      AcDbTextStyleTableRecord* style = nullptr;
      if (it->getRecord(style, AcDb::kForRead) != Acad::eOk) continue;
      std::string name;
      style->getName(name);
      names.push_back(name);
      style->close();
    }
    delete it;
  }
  table->close();
  return true;
}

bool getBlockId(const std::string& name, AcDbObjectId& id) {
  AcDbDatabase* db = workingDatabase();
  AcDbBlockTable* table = nullptr;
  if (!db || name.empty() || db->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return false;
  const bool found = table->getAt(name.c_str(), id) == Acad::eOk;
  table->close();
  return found;
}

bool appendEntityToBlock(const char* blockName, AcDbEntity* entity, AcDbObjectId& id) {
  AcDbDatabase* db = workingDatabase();
  AcDbBlockTable* table = nullptr;
  if (!db || !entity || db->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return false;
  AcDbBlockTableRecord* record = nullptr;
  const Acad::ErrorStatus es =
      table->getAt(blockName ? blockName : ACDB_MODEL_SPACE, record, AcDb::kForWrite);
  table->close();
  if (es != Acad::eOk) return false;
  // After success the database owns the entity, which is still open; the caller has to close it
  // and must not delete it.
  const bool added = record->appendAcDbEntity(id, entity) == Acad::eOk;
  record->close();
  return added;
}

bool addBlockRecord(const std::string& name, AcDbBlockTableRecord* record, AcDbObjectId& id) {
  AcDbDatabase* db = workingDatabase();
  AcDbBlockTable* table = nullptr;
  if (!db || !record || db->getBlockTable(table, AcDb::kForWrite) != Acad::eOk) return false;
  record->setName(name.c_str());
  // An existing block of that name wins: id is set to it and the answer is true, but the given
  // record, already renamed, is not added and remains the caller's.
  if (table->getAt(name.c_str(), id) == Acad::eOk) {
    table->close();
    return true;
  }
  const bool added = table->add(id, record) == Acad::eOk;
  table->close();
  return added;
}

bool insertBlockWithAttributes(AcDbObjectId blockId, const AcGePoint3d& position, AcDbObjectId& referenceId) {
  auto* reference = new AcDbBlockReference(position, blockId);
  // The normal follows the user system in force at the time of insertion, while the position is
  // passed on as given.
  reference->setNormal(ucsNormal());
  AcDbDatabase* db = workingDatabase();
  AcDbBlockTable* table = nullptr;
  if (!db || db->getBlockTable(table, AcDb::kForRead) != Acad::eOk) {
    delete reference;
    return false;
  }
  AcDbBlockTableRecord* space = nullptr;
  const Acad::ErrorStatus es = table->getAt(ACDB_MODEL_SPACE, space, AcDb::kForWrite);
  table->close();
  if (es != Acad::eOk || space->appendAcDbEntity(referenceId, reference) != Acad::eOk) {
    // A good status here means that the space was opened and the append failed, so it has to be
    // closed. The reference never reached the database and can be deleted.
    if (es == Acad::eOk) space->close();
    delete reference;
    return false;
  }
  space->close();
  AcDbBlockTableRecord* block = nullptr;
  // The reference is already in the drawing, so if the block cannot be opened it simply stays
  // without attributes and the answer is still true.
  if (acdbOpenObject(block, blockId, AcDb::kForRead) == Acad::eOk) {
    AcDbBlockTableRecordIterator* it = nullptr;
    if (block->newIterator(it) == Acad::eOk) {
      for (; !it->done(); it->step()) {
        AcDbEntity* entity = nullptr;
        if (it->getEntity(entity, AcDb::kForRead) != Acad::eOk) continue;
        auto* definition = AcDbAttributeDefinition::cast(entity);
        // A constant attribute is drawn from the block definition itself, so the reference gets no
        // copy of it.
        if (definition && !definition->isConstant()) {
          auto* attribute = new AcDbAttribute;
          attribute->setPropertiesFrom(definition);
          attribute->setInvisible(definition->isInvisible());
          const AcGePoint3d at = definition->position();
          // The definition's position is relative to the block, so the insertion point is added: a
          // definition at (1, 2, 0) on a reference at (10, 20, 5) gives (11, 22, 5).
          attribute->setPosition(AcGePoint3d(at.x + position.x, at.y + position.y, at.z + position.z));
          attribute->setHeight(definition->height());
          attribute->setRotation(definition->rotation());
          attribute->setTag(definition->tagConst());
          attribute->setFieldLength(definition->fieldLength());
          attribute->setTextString(definition->textStringConst());
          attribute->setTextStyle(definition->textStyle());
          // An attribute that was refused still belongs to this function and is deleted; an
          // accepted one belongs to the drawing and is only closed.
          if (reference->appendAttribute(attribute) != Acad::eOk)
            delete attribute;
          else
            attribute->close();
        }
        entity->close();
      }
      delete it;
    }
    block->close();
  }
  // Open since it was created, because the attributes had to be appended to it.
  reference->close();
  return true;
}

bool getAttributeText(AcDbObjectId referenceId, const std::string& tag, std::string& text,
                      AcGePoint3d& position) {
  AcDbBlockReference* reference = nullptr;
  if (acdbOpenObject(reference, referenceId, AcDb::kForRead) != Acad::eOk) return false;
  const std::string_view tags[1] = {tag};
  // The two strings and points are passed as spans of length one, so text and position keep their
  // values when the tag is not found.
  const bool found = readAttributeTexts(reference, tags, std::span(&text, 1), std::span(&position, 1)) == 1;
  reference->close();
  return found;
}

std::size_t readAttributeTexts(const AcDbBlockReference* reference, std::span<const std::string_view> tags,
                               std::span<std::string> texts, std::span<AcGePoint3d> positions,
                               std::span<double> rotations, std::span<double> heights) {
  // At most 64 tags: one bit each for those found.
  std::size_t left = std::min<std::size_t>(tags.size(), 64);
  std::uint64_t found = 0;
  AcDbObjectIterator* it = reference->attributeIterator();
  for (; it && !it->done() && left > 0; it->step()) {
    AcDbAttribute* attribute = nullptr;
    if (acdbOpenObject(attribute, it->objectId(), AcDb::kForRead) != Acad::eOk) continue;
    // A set bit keeps the first match from being overwritten by a later attribute. With tags A and
    // B, meeting B first makes found binary 10 and left 1. There is no break after a match, so a
    // tag listed twice is filled in both places from the same attribute.
    for (std::size_t i = 0; i < tags.size() && i < 64; ++i)
      if (!(found >> i & 1) && ov::utf8EqualNoCase(attribute->tag(), tags[i])) {
        texts[i] = attribute->textString();
        positions[i] = attribute->position();
        if (i < rotations.size()) rotations[i] = attribute->rotation();
        if (i < heights.size()) heights[i] = attribute->height();
        found |= std::uint64_t{1} << i;
        --left;
      }
    attribute->close();
  }
  delete it;
  // One bit per tag found, so binary 101 answers 2.
  return static_cast<std::size_t>(std::popcount(found));
}

bool eraseEntity(AcDbObjectId id) {
  // A null id is turned away before any attempt to open it.
  if (id.isNull()) return false;
  AcDbObject* object = nullptr;
  if (acdbOpenObject(object, id, AcDb::kForWrite) != Acad::eOk) return false;
  object->erase();
  object->close();
  return true;
}

bool isLiveEntity(AcDbObjectId id) { return !id.isNull() && !id.isErased(); }

void applyLayerRule(AcDbEntity* entity, const std::string& layerText) {
  AcDbObjectId layer;
  // Without such a layer the entity keeps the one it has, and the caller is not told. The entity
  // must be open for write.
  if (entity && getLayerId(layerText, layer)) entity->setLayer(layer);
}

bool lispGetUserIniFile(const char* file) {
  ov::fw::LispCall call("ovax_getUserIniFile");
  // A null file goes in as an empty text, so the function gets the same number of arguments either
  // way.
  call.text(kModuleKey).text(file ? file : "");
  std::string answer;
  // The answered text is only tested for being there and not empty; it is not handed back.
  return call.invoke() == RTNORM && call.nextText(answer) && !answer.empty();
}

bool lispGetUserIniPath(std::string& path) {
  ov::fw::LispCall call("ovax_getUserIniPath");
  call.text(kModuleKey);
  std::string answer;
  // An empty text counts as success here, unlike in lispGetUserIniFile.
  if (call.invoke() != RTNORM || !call.nextText(answer)) return false;
  path = answer;
  return true;
}

bool lispPathInfo(const char* file, std::string& path) {
  ov::fw::LispCall call("Ovax_pathInfo");
  call.text(file ? file : "");
  std::string answer;
  if (call.invoke() != RTNORM || !call.nextText(answer)) return false;
  path = answer;
  return true;
}

bool lispXLoad(const char* moduleKey) {
  ov::fw::LispCall call("Ovax_xLoad");
  call.text(moduleKey ? moduleKey : "");
  // The answer's value is not read, only whether there is one.
  return call.invoke() == RTNORM && call.answered() && !call.atEnd();
}

bool lispXLoaded(const char* moduleKey) {
  ov::fw::LispCall call("ovax_xLoaded");
  call.text(moduleKey ? moduleKey : "");
  short state = 0;
  // A failed call and any number other than 2 both count as not loaded.
  return call.invoke() == RTNORM && call.nextShort(state) && state == 2;
}

bool lispTextHeightIF(double& height, const char* file, const char* key, std::int32_t colour) {
  ov::fw::LispCall call("Ovax_TextHeightIF");
  // The current height goes in as the first argument, and the same variable receives the chosen
  // one.
  call.real(height).text(file ? file : "").text(key ? key : "").longValue(colour).text("Ovax_3Dfall");
  short status = 0;
  double chosen = 0.0;
  // Two checks are needed: invoke tells whether the call ran, and the first answered number must
  // be RTNORM as well before a height is read. On any failure the caller's height is unchanged.
  if (call.invoke() != RTNORM || !call.nextShort(status) || status != RTNORM || !call.nextReal(chosen))
    return false;
  height = chosen;
  return true;
}

bool lispHighlight(const ads_name selection, const char* file, const char* section) {
  ov::fw::LispCall call("ovax_Highlight");
  call.text("Ovax_3Dfall").selectionSet(selection).text(file ? file : "").text(section ? section : "");
  // True says only that the call ran; no answer is read.
  return call.invoke() == RTNORM;
}

bool lispRunZibo(const char* file, const char* text, const char* moduleKey, std::string& block,
                 std::string& name) {
  ov::fw::LispCall call("Ovax_ZIbo");
  call.text(file ? file : "").text(text ? text : "").text(name).text(moduleKey ? moduleKey : "");
  std::string first, second;
  // Both texts must arrive before either is stored, so block and name change together or not at
  // all, and name keeps the text it went in with on failure.
  if (call.invoke() != RTNORM || !call.nextText(first) || !call.nextText(second)) return false;
  block = first;
  name = second;
  return true;
}
