#include "tabledriver/store/RowStore.h"

#include <memory>

#include "platform/base/HandOver.h"
#include "platform/cad/ads/EntityList.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/Dictionary.h"
#include "tabledriver/store/Dictionaries.h"
#include "tabledriver/store/KbxSystem.h"
#include "tabledriver/values/TextHelpers.h"

namespace {

using ov::ResBufPtr;

// A copy of a row's data items for a caller to own; a row without its text
// item gets an empty one.
resbuf* copyRowItems(const resbuf* entry) {
  if (const resbuf* items = RowItemsIn(entry)) return ov::rbDuplicate(items);
  return acutBuildList(kRowTextCode, "", 0);
}

// Makes a row of the items and puts it under the key. RTNORM, or RTERROR
// with the stored row unchanged.
int storeRow(const ads_name dict, const char* key, const resbuf* items) {
  DocumentLock lock;
  ads_name record;
  if (MakeRowXrecord(items, record) != RTNORM) return RTERROR;
  if (ReplaceDictionaryEntry(dict, key, record) != RTNORM) {
    acdbEntDel(record);
    return RTERROR;
  }
  return RTNORM;
}

// A (302 . column) item, made straight, without the argument walk of a
// built list: a table's write makes one per cell. Null when out of memory.
resbuf* newColumnMarker(const char* column) {
  resbuf* marker = acutNewRb(kRowColumnCode);
  if (marker) marker->resval.rstring = ov::rbNewText(column ? column : "");
  return marker;
}

}  // namespace

std::string RowKey(int row) { return std::to_string(row); }

const resbuf* RowItemsIn(const resbuf* entry) {
  for (const resbuf* rb = entry; rb; rb = rb->rbnext)
    if (rb->restype == kRowTextCode) return rb;
  return nullptr;
}

// The object itself makes the Xrecord: an entity make would first read the
// whole list through the class's groups, which cost more than the row's data.
int MakeRowXrecord(const resbuf* items, ads_name out) {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  if (!db) return RTERROR;
  auto made = std::make_unique<AcDbXrecord>();
  if (made->setFromRbChain(items) != Acad::eOk) return RTERROR;
  AcDbObjectId id;
  AcDbXrecord* record = ov::handOver(std::move(made), [&](AcDbXrecord* raw) {
    return db->addAcDbObject(id, raw) == Acad::eOk || !id.isNull();
  });
  if (!record) return RTERROR;
  record->close();
  return acdbGetAdsName(out, id) == Acad::eOk ? RTNORM : RTERROR;
}

void RemoveColumnValue(resbuf* items, const char* column) {
  for (resbuf* rb = items; rb && rb->rbnext; rb = rb->rbnext) {
    resbuf* marker = rb->rbnext;
    if (marker->restype != kRowColumnCode || !marker->rbnext || !SameName(marker->resval.rstring, column))
      continue;
    resbuf* value = marker->rbnext;
    rb->rbnext = value->rbnext;
    value->rbnext = nullptr;
    acutRelRb(marker);
    return;
  }
}

RowValues::RowValues(const resbuf* items) {
  for (const resbuf* rb = items; rb; rb = rb->rbnext)
    if (rb->restype == kRowColumnCode && rb->rbnext && rb->resval.rstring)
      pairs_.emplace_back(rb->resval.rstring, rb->rbnext);
}

const resbuf* RowValues::find(const char* column) const {
  for (const auto& [name, item] : pairs_)
    if (SameName(name, column)) return item;
  return nullptr;
}

resbuf* ReadStoredRowItems(AcDbObjectId id) {
  resbuf* data = nullptr;
  AcDbXrecord* row = nullptr;
  if (acdbOpenObject(row, id, AcDb::kForRead) == Acad::eOk) {
    row->rbChain(&data);
    row->close();
  }
  const resbuf* items = RowItemsIn(data);
  if (items && items == data) return data;
  resbuf* result = items ? ov::rbDuplicate(items) : acutBuildList(kRowTextCode, "", 0);
  if (data) acutRelRb(data);
  return result;
}

// The items are checked before anything is set.
int RewriteStoredRow(AcDbObjectId id, const resbuf* items) {
  AcDbXrecord* row = nullptr;
  if (acdbOpenObject(row, id, AcDb::kForWrite) != Acad::eOk) return RTERROR;
  const bool set = row->setFromRbChain(items) == Acad::eOk;
  row->close();
  return set ? RTNORM : RTERROR;
}

std::string RowDictionaryName(const char* alias, const char* table) {
  return ConfigValue("APPIDNAME") + "$" + (alias ? alias : "") + "$" + (table ? table : "");
}

int OpenRowDictionary(ads_name out, const char* alias, const char* table, int create) {
  return OpenNamedDictionary(out, RowDictionaryName(alias, table).c_str(), create);
}

int CountTableRows(const char* alias, const char* table) {
  ads_name dict;
  if (!OpenRowDictionary(dict, alias, table, 0)) return 0;
  return CountDictionaryEntries(dict);
}

int MoveRowDictionary(const char* oldAlias, const char* newAlias, const char* table) {
  DocumentLock lock;
  ads_name nod;
  if (acdbNamedObjDict(nod) != RTNORM) return 0;
  const std::string from = RowDictionaryName(oldAlias, table);
  const std::string to = RowDictionaryName(newAlias, table);
  if (!ResBufPtr(acdbDictSearch(nod, from.c_str(), 0))) return 0;
  if (from == to) return 1;
  // A name differing only in case is the same entry: rename through a free name.
  if (SameName(from.c_str(), to.c_str())) {
    const std::string step = to + "$renamed";
    return acdbDictRename(nod, from.c_str(), step.c_str()) == RTNORM &&
           acdbDictRename(nod, step.c_str(), to.c_str()) == RTNORM;
  }
  RemoveDictionaryEntry(nod, to.c_str());  // rows left behind by no alias of that name
  return acdbDictRename(nod, from.c_str(), to.c_str()) == RTNORM;
}

int RemoveRowDictionary(const char* alias, const char* table) {
  DocumentLock lock;
  ads_name nod;
  if (acdbNamedObjDict(nod) != RTNORM) return 0;
  return RemoveDictionaryEntry(nod, RowDictionaryName(alias, table).c_str()) == RTNORM;
}

resbuf* ReadRowItems(const ads_name dict, const char* key) {
  ResBufPtr entry(acdbDictSearch(dict, key, 0));
  return entry ? copyRowItems(entry.get()) : nullptr;
}

int StoreRowItems(const ads_name dict, const char* key, const resbuf* items) {
  return storeRow(dict, key, items);
}

resbuf* CreateRowXrecord(const ads_name dict, const char* key, const char* rowText) {
  ResBufPtr items(acutBuildList(kRowTextCode, rowText ? rowText : "", 0));
  if (StoreRowItems(dict, key, items.get()) != RTNORM) return nullptr;
  return acdbDictSearch(dict, key, 0);
}

int SetColumnValue(resbuf** chain, const char* column, resbuf* item) {
  if (!chain || !*chain || !item) return 0;
  resbuf* last = *chain;
  for (resbuf* rb = *chain; rb; rb = rb->rbnext) {
    last = rb;
    if (rb->restype != kRowColumnCode || !rb->rbnext || !SameName(rb->resval.rstring, column)) continue;
    resbuf* old = rb->rbnext;
    item->rbnext = old->rbnext;
    old->rbnext = nullptr;
    acutRelRb(old);
    rb->rbnext = item;
    return 1;
  }
  resbuf* marker = newColumnMarker(column);
  if (!marker) {
    acutRelRb(item);
    return 0;
  }
  marker->rbnext = item;
  last->rbnext = marker;
  return 1;
}
