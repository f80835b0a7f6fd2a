#include "platform/cad/ads/SelectionSet.h"

#include <algorithm>
#include <map>

#include "platform/cad/ads/EntityList.h"
#include "platform/cad/ads/SelectionFilter.h"
#include "platform/cad/db/BlockTableRecord.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/EntityName.h"
#include "platform/cad/db/ObjectPeek.h"
#include "platform/cad/db/ObjectTags.h"
#include "platform/cad/db/SymbolTables.h"
#include "platform/win/CodePage.h"

namespace {

// First word of a set's name; database serials are positive, so a set's
// name is never taken for an entity's.
constexpr std::int64_t kSetMarker = -0x5353;

struct Sets {
  std::map<std::int64_t, AcDbObjectIdArray> byNumber;
  std::int64_t next = 1;
};

Sets& sets() {
  static Sets s;
  return s;
}

AcDbObjectIdArray* setOf(const ads_name ss) {
  if (!ss || ss[0] != kSetMarker) return nullptr;
  auto& map = sets().byNumber;
  auto it = map.find(ss[1]);
  return it == map.end() ? nullptr : &it->second;
}

std::int64_t newSet(AcDbObjectIdArray ids, ads_name out) {
  Sets& s = sets();
  const std::int64_t number = s.next++;
  s.byNumber[number] = std::move(ids);
  out[0] = kSetMarker;
  out[1] = number;
  return number;
}

// The part of an object's entity list a compiled filter looks at: the groups
// it tests and, when it tests extended data, (-3) with the applications'
// (1001) items. Building only these keeps whole-drawing selections from
// computing and converting every field of every entity.
ov::ResBufPtr listForFilter(const AcDbObject& obj, const ov::SelectionFilter& filter) {
  ov::db::XDataSelection all;
  all.all = true;
  const bool xdata = filter.testsExtendedData();
  ov::db::TagList tags = ov::db::objectTags(obj, ov::db::TagTarget::List, xdata ? &all : nullptr,
                                            [&filter](int code) { return filter.testsGroup(code); });
  const auto xdataStart =
      std::find_if(tags.begin(), tags.end(), [](const ov::db::Tag& t) { return t.code == -3; });
  const auto xdataKept = std::remove_if(xdataStart, tags.end(),
                                        [](const ov::db::Tag& t) { return t.code != -3 && t.code != 1001; });
  tags.erase(xdataKept, tags.end());
  tags.erase(std::remove_if(tags.begin(), xdataStart,
                            [&filter](const ov::db::Tag& t) { return !filter.testsGroup(t.code); }),
             xdataStart);
  return ov::ResBufPtr(ov::db::tagsToResbuf(tags));
}

// Whether the object may pass the filter as far as its type and the groups
// of the filter's top-level tests tell, each read alone from its field: most
// entities of a whole-drawing selection are ruled out here without building
// their lists.
bool mayPass(const AcDbObject& obj, const ov::SelectionFilter& filter) {
  if (!filter.mayMatchType(ov::db::dxfTypeName(obj))) return false;
  ov::db::TagList tags;
  for (int code : filter.topLevelGroups()) {
    if (!ov::db::fieldGroupTags(obj, code, tags)) continue;
    const ov::ResBufPtr items(ov::db::tagsToResbuf(tags));
    if (!filter.topLevelTestsPass(code, items.get())) return false;
  }
  return true;
}

AcDbObjectId entityOf(const ads_name name) {
  if (!name) return {};
  const AcDbObjectId id = ov::db::nameToId(name);
  return ov::db::peek<AcDbEntity>(id) ? id : AcDbObjectId();
}

}  // namespace

int acedSSAdd(const ads_name ename, const ads_name sname, ads_name result) {
  if (!result) return RTERROR;
  const bool hasEntity = ename && (ename[0] || ename[1]);
  const bool hasSet = sname && (sname[0] || sname[1]);
  AcDbObjectId id;
  if (hasEntity) {
    id = entityOf(ename);
    if (id.isNull()) return RTERROR;
  }
  if (!hasSet) {
    newSet(hasEntity ? AcDbObjectIdArray{id} : AcDbObjectIdArray{}, result);
    return RTNORM;
  }
  AcDbObjectIdArray* set = setOf(sname);
  if (!set) return RTERROR;
  if (hasEntity && std::find(set->begin(), set->end(), id) == set->end()) set->push_back(id);
  result[0] = sname[0];
  result[1] = sname[1];
  return RTNORM;
}

int acedSSDel(const ads_name ename, const ads_name ss) {
  AcDbObjectIdArray* set = setOf(ss);
  if (!set || !ename) return RTERROR;
  const AcDbObjectId id = ov::db::nameToId(ename);
  auto it = std::find(set->begin(), set->end(), id);
  if (id.isNull() || it == set->end()) return RTERROR;
  set->erase(it);
  return RTNORM;
}

int acedSSLength(const ads_name ss, std::int32_t* len) {
  AcDbObjectIdArray* set = setOf(ss);
  if (!set || !len) return RTERROR;
  *len = static_cast<std::int32_t>(set->size());
  return RTNORM;
}

int acedSSName(const ads_name ss, std::int32_t i, ads_name entres) {
  AcDbObjectIdArray* set = setOf(ss);
  if (!set || !entres || i < 0 || i >= static_cast<std::int32_t>(set->size())) return RTERROR;
  ov::db::idToName((*set)[static_cast<std::size_t>(i)], entres);
  return RTNORM;
}

int acedSSMemb(const ads_name ename, const ads_name ss) {
  AcDbObjectIdArray* set = setOf(ss);
  if (!set || !ename) return RTERROR;
  const AcDbObjectId id = ov::db::nameToId(ename);
  return !id.isNull() && std::find(set->begin(), set->end(), id) != set->end() ? RTNORM : RTERROR;
}

int acedSSFree(const ads_name sname) {
  if (!setOf(sname)) return RTERROR;
  sets().byNumber.erase(sname[1]);
  return RTNORM;
}

namespace ov {

AcDbObjectIdArray selectionSetMembers(const std::int64_t ss[2]) {
  AcDbObjectIdArray* set = setOf(ss);
  return set ? *set : AcDbObjectIdArray();
}

bool makeSelectionSet(const AcDbObjectIdArray& ids, std::int64_t ss[2]) {
  if (!ss) return false;
  AcDbObjectIdArray unique;
  for (AcDbObjectId id : ids)
    if (!id.isNull() && std::find(unique.begin(), unique.end(), id) == unique.end()) unique.push_back(id);
  newSet(std::move(unique), ss);
  return true;
}

bool passesFilter(AcDbObjectId id, const resbuf* filter) {
  auto* obj = ov::db::peek<AcDbObject>(id);
  if (!obj) return false;
  if (!filter) return true;
  SelectionFilter compiled;
  std::string error;
  return compiled.compile(filter, error) && compiled.matches(listForFilter(*obj, compiled).get());
}

int selectAll(const resbuf* filter, std::int64_t ss[2]) {
  if (ss) ss[0] = ss[1] = 0;
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  if (!db || !ss) return RTERROR;
  SelectionFilter compiled;
  std::string error;
  if (filter && !compiled.compile(filter, error)) return RTERROR;
  AcDbObjectIdArray spaces{db->modelSpaceId()};
  for (AcDbObjectId id : ov::db::peek<AcDbBlockTable>(db->blockTableId())->ovRecords()) {
    auto* btr = ov::db::peek<AcDbBlockTableRecord>(id);
    if (btr && !id.isErased() && btr->ovIsSpace() && !btr->ovIsModelSpace()) spaces.push_back(id);
  }
  AcDbObjectIdArray found;
  for (AcDbObjectId space : spaces) {
    for (AcDbObjectId id : db->ovEntitiesOf(space)) {
      auto* obj = ov::db::peek<AcDbObject>(id);
      if (!obj || id.isErased()) continue;
      if (filter && !mayPass(*obj, compiled)) continue;
      if (filter && !compiled.matches(listForFilter(*obj, compiled).get())) continue;
      found.push_back(id);
    }
  }
  if (found.empty()) return RTERROR;
  newSet(std::move(found), ss);
  return RTNORM;
}

int liveSelectionSets() { return static_cast<int>(sets().byNumber.size()); }

}  // namespace ov
