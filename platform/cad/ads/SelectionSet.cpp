#include "platform/cad/ads/SelectionSet.h"

#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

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

// Tests objects against a compiled filter on the part of their entity lists
// the filter looks at: the groups it tests and, when it tests extended
// data, (-3) with the applications' (1001) items. Building only these keeps
// whole-drawing selections from computing and converting every field of
// every entity. The groups come one by one from their fields where each has
// one (the type, simple fields), else from the object's whole list.
class FilterTester {
 public:
  explicit FilterTester(const ov::SelectionFilter& filter) : filter_(filter) {}

  bool passes(const AcDbObject& obj) {
    learnClass(obj);
    if (!typeMayMatch_) return false;
    ov::db::TagList& tags = tags_;  // kept from object to object: a selection tests thousands
    tags.clear();
    if (!fieldGroups(obj, tags)) {
      if (!topLevelMayPass(obj)) return false;
      tags = wholeList(obj);
      return filter_.matches(ov::ResBufPtr(ov::db::tagsToResbuf(tags)).get());
    }
    // The answer depends on the tested groups alone, and a drawing's
    // objects come in long runs with the same type, layer and applications:
    // the same groups as the object before get its answer without a list.
    if (lastKnown_ && tags == lastTags_) return lastAnswer_;
    lastAnswer_ = filter_.matches(ov::ResBufPtr(ov::db::tagsToResbuf(tags)).get());
    lastKnown_ = true;
    std::swap(tags_, lastTags_);
    return lastAnswer_;
  }

 private:
  // What the filter needs of the object's class, learnt once per class: a
  // drawing's entities come in long runs of one class.
  void learnClass(const AcDbObject& obj) {
    const AcRxClass* cls = obj.isA();
    if (cls == class_) return;
    class_ = cls;
    const ov::db::ClassTable* table = ov::db::tableFor(obj);
    type_ = table ? table->dxfName : std::string();
    typeMayMatch_ = filter_.mayMatchType(type_);
    typeAlone_ = table && !table->findField(0);
  }

  bool fieldGroups(const AcDbObject& obj, ov::db::TagList& tags) {
    for (int code : filter_.testedGroups()) {
      if (code == 0) {
        if (!typeAlone_) return false;
        tags.push_back(ov::db::Tag::string(0, type_));
        continue;
      }
      if (!ov::db::fieldGroupTags(obj, code, group_)) return false;
      for (ov::db::Tag& t : group_) tags.push_back(std::move(t));
    }
    if (filter_.testsExtendedData()) {
      const std::vector<std::string_view> apps = obj.ovXDataStore().appNames();
      if (!apps.empty()) tags.push_back(ov::db::Tag::marker(-3));
      for (std::string_view app : apps) tags.push_back(ov::db::Tag::string(1001, std::string(app)));
    }
    return true;
  }

  // False when a top-level test of a group read alone from its field fails:
  // the object is ruled out before its whole list is built.
  bool topLevelMayPass(const AcDbObject& obj) {
    for (int code : filter_.topLevelGroups()) {
      if (!ov::db::fieldGroupTags(obj, code, group_)) continue;
      const ov::ResBufPtr items(ov::db::tagsToResbuf(group_));
      if (!filter_.topLevelTestsPass(code, items.get())) return false;
    }
    return true;
  }

  ov::db::TagList wholeList(const AcDbObject& obj) const {
    ov::db::XDataSelection all;
    all.all = true;
    const bool xdata = filter_.testsExtendedData();
    ov::db::TagList tags = ov::db::objectTags(obj, ov::db::TagTarget::List, xdata ? &all : nullptr,
                                              [this](int code) { return filter_.testsGroup(code); });
    const auto xdataStart =
        std::find_if(tags.begin(), tags.end(), [](const ov::db::Tag& t) { return t.code == -3; });
    const auto xdataKept = std::remove_if(
        xdataStart, tags.end(), [](const ov::db::Tag& t) { return t.code != -3 && t.code != 1001; });
    tags.erase(xdataKept, tags.end());
    tags.erase(std::remove_if(tags.begin(), xdataStart,
                              [this](const ov::db::Tag& t) { return !filter_.testsGroup(t.code); }),
               xdataStart);
    return tags;
  }

  const ov::SelectionFilter& filter_;
  const AcRxClass* class_ = nullptr;
  std::string type_;
  bool typeMayMatch_ = true;
  bool typeAlone_ = false;  // group 0 of the class's lists is the type alone
  ov::db::TagList group_;
  ov::db::TagList tags_;
  ov::db::TagList lastTags_;  // the tested groups of the last object answered from them
  bool lastAnswer_ = false;
  bool lastKnown_ = false;
};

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
  std::unordered_set<AcDbObjectId> seen;
  for (AcDbObjectId id : ids)
    if (!id.isNull() && seen.insert(id).second) unique.push_back(id);
  newSet(std::move(unique), ss);
  return true;
}

bool passesFilter(AcDbObjectId id, const resbuf* filter) {
  auto* obj = ov::db::peek<AcDbObject>(id);
  if (!obj) return false;
  if (!filter) return true;
  SelectionFilter compiled;
  std::string error;
  return compiled.compile(filter, error) && FilterTester(compiled).passes(*obj);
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
  FilterTester tester(compiled);
  for (AcDbObjectId space : spaces) {
    for (AcDbObjectId id : db->ovEntitiesOf(space)) {
      auto* obj = ov::db::peek<AcDbObject>(id);
      if (!obj || id.isErased()) continue;
      if (filter && !tester.passes(*obj)) continue;
      found.push_back(id);
    }
  }
  if (found.empty()) return RTERROR;
  newSet(std::move(found), ss);
  return RTNORM;
}

int liveSelectionSets() { return static_cast<int>(sets().byNumber.size()); }

}  // namespace ov
