// Interim: the editor keeps the selection sets it makes itself, until the
// ADS layer's selection-set store is available to hold them.
#include "platform/cad/ed/SelectionSets.h"

#include <map>
#include <memory>

#include "platform/cad/ads/SelectionFilter.h"
#include "platform/cad/db/BlockTableRecord.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/ObjectTags.h"
#include "platform/cad/db/Tag.h"

namespace ov {

namespace {

std::map<std::int64_t, AcDbObjectIdArray>& sets() {
  static std::map<std::int64_t, AcDbObjectIdArray> all;
  return all;
}
std::int64_t g_next = 1;

// Every entity of model space and of every paper space, in drawing order.
AcDbObjectIdArray everyEntity(AcDbDatabase* db) {
  AcDbObjectIdArray out;
  AcDbBlockTable* table = nullptr;
  if (!db || db->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return out;
  const AcDbObjectIdArray blocks = table->ovRecords();
  table->close();
  for (const AcDbObjectId& id : blocks) {
    AcDbBlockTableRecord* block = nullptr;
    if (acdbOpenObject(block, id, AcDb::kForRead) != Acad::eOk) continue;
    const bool isSpace = block->ovIsSpace();
    const AcDbObjectIdArray ids = block->ovEntities();
    block->close();
    if (!isSpace) continue;
    for (const AcDbObjectId& e : ids)
      if (!e.isErased()) out.push_back(e);
  }
  return out;
}

}  // namespace

AcDbObjectIdArray selectionSetMembers(const std::int64_t ss[2]) {
  if (!ss || ss[0] != 0) return {};
  const auto it = sets().find(ss[1]);
  return it == sets().end() ? AcDbObjectIdArray{} : it->second;
}

bool makeSelectionSet(const AcDbObjectIdArray& ids, std::int64_t ss[2]) {
  ss[0] = 0;
  ss[1] = g_next++;
  sets()[ss[1]] = ids;
  return true;
}

bool passesFilter(AcDbObjectId id, const resbuf* filter) {
  if (!filter) return true;
  AcDbObject* obj = nullptr;
  if (acdbOpenObject(obj, id, AcDb::kForRead) != Acad::eOk) return false;
  db::XDataSelection all;
  all.all = true;
  const db::TagList tags = db::objectTags(*obj, db::TagTarget::List, &all);
  obj->close();
  ResBufPtr list(db::tagsToResbuf(tags));
  return matchesFilter(list.get(), filter);
}

int selectAll(const resbuf* filter, std::int64_t ss[2]) {
  std::string error;
  SelectionFilter compiled;
  if (filter && !compiled.compile(filter, error)) return RTERROR;
  AcDbObjectIdArray chosen;
  for (const AcDbObjectId& id : everyEntity(acdbHostApplicationServices()->workingDatabase()))
    if (passesFilter(id, filter)) chosen.push_back(id);
  if (chosen.empty()) return RTERROR;
  return makeSelectionSet(chosen, ss) ? RTNORM : RTERROR;
}

}  // namespace ov
