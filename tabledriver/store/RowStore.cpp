#include "tabledriver/store/RowStore.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/base/HandOver.h"
#include "platform/cad/ads/EntityList.h"
#include "platform/cad/ads/WildcardMatch.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/Dictionary.h"
#include "platform/win/CodePage.h"
#include "platform/win/WhiteSpace.h"
#include "tabledriver/store/Dictionaries.h"
#include "tabledriver/store/DrawingStore.h"
#include "tabledriver/store/KbxSystem.h"
#include "tabledriver/values/FieldValues.h"
#include "tabledriver/values/RecordsetOperations.h"
#include "tabledriver/values/Recordsets.h"
#include "tabledriver/values/TextHelpers.h"

namespace {

using ov::ResBufPtr;

constexpr int kRowTextCode = 301;
constexpr int kColumnCode = 302;

std::string keyOf(int row) { return std::to_string(row); }

resbuf* rowTextItem(resbuf* items) { return items && items->restype == kRowTextCode ? items : nullptr; }

// A row's data items inside its entry's list: from the 301 item on, or null
// for a row without one.
const resbuf* rowItemsIn(const resbuf* entry) {
  for (const resbuf* rb = entry; rb; rb = rb->rbnext)
    if (rb->restype == kRowTextCode) return rb;
  return nullptr;
}

// A copy of a row's data items for a caller to own; a row without its text
// item gets an empty one.
resbuf* copyRowItems(const resbuf* entry) {
  if (const resbuf* items = rowItemsIn(entry)) return ov::rbDuplicate(items);
  return acutBuildList(kRowTextCode, "", 0);
}

// Makes a row's Xrecord of its items (they begin with the row text) through
// the object itself: an entity make would first read the whole list through
// the class's groups, which cost more than the row's data.
int makeRowXrecord(const resbuf* items, ads_name out) {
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

// Makes a row of the items and puts it under the key. RTNORM, or RTERROR
// with the stored row unchanged.
int storeRow(const ads_name dict, const char* key, const resbuf* items) {
  DocumentLock lock;
  ads_name record;
  if (makeRowXrecord(items, record) != RTNORM) return RTERROR;
  if (ReplaceDictionaryEntry(dict, key, record) != RTNORM) {
    acdbEntDel(record);
    return RTERROR;
  }
  return RTNORM;
}

// A (302 . column) item, made straight, without the argument walk of a
// built list: a table's write makes one per cell. Null when out of memory.
resbuf* newColumnMarker(const char* column) {
  resbuf* marker = acutNewRb(kColumnCode);
  if (marker) marker->resval.rstring = ov::rbNewText(column ? column : "");
  return marker;
}

// Takes the column's (302 . column) pair and its value out of the chain.
void removeColumnValue(resbuf* items, const char* column) {
  for (resbuf* rb = items; rb && rb->rbnext; rb = rb->rbnext) {
    resbuf* marker = rb->rbnext;
    if (marker->restype != kColumnCode || !marker->rbnext || !SameName(marker->resval.rstring, column))
      continue;
    resbuf* value = marker->rbnext;
    rb->rbnext = value->rbnext;
    value->rbnext = nullptr;
    acutRelRb(marker);
    return;
  }
}

// The value items of a row by column name: the item after the first
// (302 . name) pair of a name (letter case ignored).
class RowValues {
 public:
  explicit RowValues(const resbuf* items) {
    for (const resbuf* rb = items; rb; rb = rb->rbnext)
      if (rb->restype == kColumnCode && rb->rbnext && rb->resval.rstring)
        pairs_.emplace_back(rb->resval.rstring, rb->rbnext);
  }
  // The column's item, or null when the row holds no pair for it.
  const resbuf* find(const char* column) const {
    for (const auto& [name, item] : pairs_)
      if (SameName(name, column)) return item;
    return nullptr;
  }

 private:
  std::vector<std::pair<const char*, const resbuf*>> pairs_;
};

// One row while a writer works on it: its items (from the 301 item on),
// the stored row they were read from, whether its key is new and whether it
// must be stored again.
struct RowBuffer {
  ResBufPtr items;
  AcDbObjectId stored;  // the stored row written to; null for a new row
  bool isNew = false;
  bool changed = false;
};

// A row of a recordset as the writers see it: the mark of the stored row it
// was read from (empty for a row the kernel made) and its row number.
struct RowSource {
  const char* handle;
  int number;
};

// The stored row a row of a recordset writes to.
struct RowTarget {
  int key = -1;         // the stored row's key now; -1 for a new row
  AcDbObjectId stored;  // the stored row; null for a new row
  int copyOf = -1;      // a new row that starts with the values of the row under this key
};

std::string handleText(AcDbObjectId id) {
  char text[20] = "";
  id.handle().getIntoAsciiBuffer(text);
  return text;
}

// The data items of a stored row (the caller owns them); a row without data
// (or an object of another kind under a row key) reads as an empty row.
resbuf* readStoredItems(AcDbObjectId id) {
  resbuf* data = nullptr;
  AcDbXrecord* row = nullptr;
  if (acdbOpenObject(row, id, AcDb::kForRead) == Acad::eOk) {
    row->rbChain(&data);
    row->close();
  }
  const resbuf* items = rowItemsIn(data);
  if (items && items == data) return data;
  resbuf* result = items ? ov::rbDuplicate(items) : acutBuildList(kRowTextCode, "", 0);
  if (data) acutRelRb(data);
  return result;
}

// Sets a stored row's data to the items in place: the row keeps its handle,
// by which every recordset read from it finds it again. RTNORM, or RTERROR
// with the row unchanged (the items are checked before anything is set).
int rewriteStoredRow(AcDbObjectId id, const resbuf* items) {
  AcDbXrecord* row = nullptr;
  if (acdbOpenObject(row, id, AcDb::kForWrite) != Acad::eOk) return RTERROR;
  const bool set = row->setFromRbChain(items) == Acad::eOk;
  row->close();
  return set ? RTNORM : RTERROR;
}

// A number as "%.15g" writes it; a whole number below 10^15 (every
// automatic number of a table) is written by its digits, without the
// formatting machinery each row would pay for.
std::string numberText(double value) {
  if (value != 0 && value == std::trunc(value) && std::fabs(value) < 1e15) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, static_cast<long long>(value)).ptr;
    return std::string(digits, end);
  }
  char text[64];
  std::snprintf(text, sizeof text, "%.15g", value);
  return text;
}

// Fills empty texts of automatic-number columns: the data form counts up
// from the column's largest value (taken once), the record form from the
// largest row number.
class AutoNumbers {
 public:
  AutoNumbers(const KbxRecordLine* first, bool recordForm, int largestRow)
      : first_(first), recordForm_(recordForm), largestRow_(largestRow) {}
  std::string next(const char* column) {
    if (recordForm_) return std::to_string(++largestRow_);
    auto it = largest_.find(column);
    if (it == largest_.end()) it = largest_.emplace(column, ColumnMaximum(first_, column)).first;
    it->second += 1;
    return numberText(it->second);
  }

 private:
  const KbxRecordLine* first_;
  bool recordForm_;
  int largestRow_;
  std::unordered_map<std::string, double, ov::Utf8NoCaseHash, ov::Utf8NoCaseEqual> largest_;  // by column
};

// What the writers share: the definition read at the start, the row
// dictionary and the rows touched.
class RowWriter {
 public:
  RowWriter(KbxRecordLine* first, const DsmAlias& alias, const char* table)
      : first_(first), alias_(alias), table_(table) {}
  ~RowWriter() { FreeColumnDefs(&columns_); }

  // Reads the table's definition and opens the row dictionary; false when
  // it cannot be opened.
  bool open() {
    columns_ =
        ReadTableDefinition(&description_, nullptr, ConfigValue("APPID_DICT_TABLES").c_str(), alias_, table_);
    return OpenRowDictionary(dict_, alias_.aliasName, table_, 1) != 0;
  }

  // Writes the definition back with the recordset's columns merged into it.
  void mergeDefinition() {
    if (!columns_) return;
    DsmColumnDef* merged = nullptr;
    if (MergeColumnDefs(&merged, &columns_, first_, 0))
      WriteTableDefinition(ConfigValue("APPID_DICT_TABLES").c_str(), alias_, table_, description_, columns_);
    FreeColumnDefs(&merged);
  }

  // The stored row each row of the recordset writes to:
  // - a row read from the drawing writes to the row it was read from, found
  //   by its mark wherever its key is now (a write of another recordset of
  //   the table, or the renumbering after a deleted row, moves rows);
  // - a mark that names no stored row of the table any more (the row was
  //   deleted after the recordset was read) refuses the whole write (false):
  //   by its number the row would land on another row's values;
  // - a row the kernel made writes to the row under its number, unless a row
  //   read from the drawing claims that one;
  // - a row claimed already (a copied line, a number given twice) becomes a
  //   new row that starts with the claimed row's values.
  bool resolve(const std::vector<RowSource>& sources, std::vector<RowTarget>& targets) {
    targets.assign(sources.size(), RowTarget());
    std::set<int> claimed;
    auto claim = [&](RowTarget& target, int key, AcDbObjectId stored) {
      if (claimed.insert(key).second) {
        target.key = key;
        target.stored = stored;
      } else {
        target.copyOf = key;
      }
    };
    for (std::size_t i = 0; i < sources.size(); ++i) {
      const char* handle = sources[i].handle;
      if (!handle || !*handle) continue;
      const StoredRow* stored = storedRow(handle);
      if (!stored) return false;
      claim(targets[i], stored->key, stored->id);
    }
    for (std::size_t i = 0; i < sources.size(); ++i) {
      const char* handle = sources[i].handle;
      if (handle && *handle) continue;
      const AcDbObjectId stored = storedAt(sources[i].number);
      if (!stored.isNull()) claim(targets[i], sources[i].number, stored);
    }
    return true;
  }

  // The row a target names (its stored values), a copy of the claimed row's
  // values, or a new row with the row text.
  RowBuffer load(const RowTarget& target, const char* rowText) {
    RowBuffer row;
    if (!target.stored.isNull()) {
      row.items.reset(readStoredItems(target.stored));
      row.stored = target.stored;
      return row;
    }
    row.isNew = row.changed = true;
    const AcDbObjectId copied = target.copyOf >= 0 ? storedAt(target.copyOf) : AcDbObjectId();
    if (!copied.isNull()) {
      row.items.reset(readStoredItems(copied));
    } else {
      row.items.reset(acutBuildList(kRowTextCode, rowText ? rowText : "", 0));
    }
    return row;
  }

  // The row stored under the key, or a new one with that row text.
  RowBuffer load(int key, const char* rowText) {
    RowTarget target;
    target.stored = storedAt(key);
    target.key = target.stored.isNull() ? -1 : key;
    return load(target, rowText);
  }

  void setRowText(RowBuffer& row, const char* text) {
    resbuf* item = rowTextItem(row.items.get());
    if (!item) return;
    if (std::string_view(item->resval.rstring ? item->resval.rstring : "") == (text ? text : "")) return;
    ov::rbSetString(item, text ? text : "");
    row.changed = true;
  }

  // Fills an empty text the column's flags ask for and writes the cell
  // when it holds a text or was edited; the cell keeps the written text.
  void writeCell(RowBuffer& row, KbxRecordCell& cell, const char* column, AutoNumbers& numbers,
                 bool recordForm) {
    std::string text(ov::trimBlanks(cell.valueText.GetString()));
    const DsmColumnDef* def = FindColumnDef(columns_, column);
    if (cell.flags & KBX_COLUMN_AUTONUMBER) {
      if (text.empty() || (recordForm && ParseInt32(text.c_str()) <= 0)) text = numbers.next(column);
    } else if (cell.flags & KBX_COLUMN_GUID) {
      if (text.empty()) text = NewGuidText().GetString();
    } else if (cell.flags & KBX_COLUMN_DEFAULT) {
      if (text.empty() && (row.isNew || recordForm) && def) text = def->defaultValue.GetString();
    }
    const bool edited = cell.modified != 0;
    cell.modified = 0;
    if (text.empty() && !edited) return;  // nothing to write: the stored value stays
    // The cell keeps the written text: most are written as they stand.
    if (std::string_view(cell.valueText.GetString()) != text) cell.valueText = text.c_str();
    row.changed = true;
    if (text.empty()) {
      removeColumnValue(row.items.get(), column);
      return;
    }
    const int fieldType = def ? def->fieldType : VarTypeToFieldType(cell.value.vt);
    ParseValue(cell.value, text.c_str(), fieldType);
    resbuf* item = nullptr;
    VariantToXrecordItem(&item, cell.value);
    resbuf* head = row.items.get();
    if (item)
      SetColumnValue(&head, column, item);
    else
      removeColumnValue(row.items.get(), column);
  }

  // Stores a changed row: a stored row's data is set in place; a new row is
  // made and, with a key, put under it (without, it waits for placeRows).
  // False when it could not be stored (a stored row then stays as it was).
  bool store(RowBuffer& row, int key = -1) {
    if (!row.changed) return true;
    if (!row.stored.isNull()) return rewriteStoredRow(row.stored, row.items.get()) == RTNORM;
    ads_name made;
    if (makeRowXrecord(row.items.get(), made) != RTNORM) return false;
    AcDbObjectId id;
    acdbGetObjectId(id, made);
    if (key >= 0 && ReplaceDictionaryEntry(dict_, keyOf(key).c_str(), made) != RTNORM) {
      acdbEntDel(made);
      return false;
    }
    row.stored = id;
    forgetStoredRows();
    return true;
  }

  // Puts the rows under the keys 0, 1, ... in their order (a null row
  // leaves its key as it is): the rows that move are taken out first, then
  // each goes under its key, replacing a row that no row of the recordset
  // claims. False when a row could not be put under its key.
  bool placeRows(const std::vector<AcDbObjectId>& rows) {
    std::vector<std::string> taken;
    for (std::size_t p = 0; p < rows.size(); ++p) {
      const std::string key = keyOf(static_cast<int>(p));
      const StoredRow* stored = rows[p].isNull() ? nullptr : storedRow(handleText(rows[p]));
      if (stored && stored->key != static_cast<int>(p)) acdbDictRemove(dict_, keyOf(stored->key).c_str());
    }
    bool ok = true;
    for (std::size_t p = 0; p < rows.size(); ++p) {
      if (rows[p].isNull()) continue;
      const std::string key = keyOf(static_cast<int>(p));
      if (storedAt(static_cast<int>(p)) == rows[p]) continue;
      RemoveDictionaryEntry(dict_, key.c_str());
      ads_name row;
      if (acdbGetAdsName(row, rows[p]) != Acad::eOk || acdbDictAdd(dict_, key.c_str(), row) != RTNORM)
        ok = false;
    }
    forgetStoredRows();
    return ok;
  }

  // Removes the entries from the key upward while they exist.
  void removeFrom(int key) {
    while (RemoveDictionaryEntry(dict_, keyOf(key).c_str()) == RTNORM) ++key;
    forgetStoredRows();
  }

  int entryCount() const { return CountDictionaryEntries(dict_); }

  bool exists(int key) { return !storedAt(key).isNull(); }

 private:
  KbxRecordLine* first_;
  const DsmAlias& alias_;
  const char* table_;
  DsmColumnDef* columns_ = nullptr;
  ads_name dict_ = {0, 0};
  CString description_;

  struct StoredRow {
    int key;
    AcDbObjectId id;
  };
  // The rows stored, by their handles; read when first asked for, again
  // after the keys changed. Only decimal keys of at most nine digits are row
  // keys (as the dictionaries count them): a longer one from a foreign
  // drawing is no row.
  std::optional<std::map<std::string, StoredRow>> byHandle_;

  const StoredRow* storedRow(const std::string& handle) {
    if (!byHandle_) {
      byHandle_.emplace();
      for (const std::string& key : DictionaryKeys(dict_)) {
        const int number = DecimalKeyNumber(key);
        const AcDbObjectId id = number < 0 ? AcDbObjectId() : storedAt(number);
        if (!id.isNull()) byHandle_->emplace(handleText(id), StoredRow{number, id});
      }
    }
    auto it = byHandle_->find(handle);
    return it == byHandle_->end() ? nullptr : &it->second;
  }
  void forgetStoredRows() { byHandle_.reset(); }

  // The row under the key now, or null.
  AcDbObjectId storedAt(int key) const {
    AcDbObjectId dictId, id;
    AcDbDictionary* d = nullptr;
    if (key < 0 || acdbGetObjectId(dictId, dict_) != Acad::eOk ||
        acdbOpenObject(d, dictId, AcDb::kForRead) != Acad::eOk)
      return AcDbObjectId();
    if (d->getAt(keyOf(key).c_str(), id) != Acad::eOk) id = AcDbObjectId();
    d->close();
    return id;
  }
};

// The rows of a recordset in data form, each by the line (row form) or the
// first cell at its position (column form) that names it.
std::vector<RowSource> dataRows(KbxRecordLine* first) {
  std::vector<RowSource> sources;
  if (first && first->orientation == KBX_ROW_FORM) {
    for (KbxRecordLine* line = first; line; line = line->next)
      sources.push_back({line->rowHandle, line->index});
    return sources;
  }
  for (KbxRecordLine* line = first; line; line = line->next) {
    std::size_t p = 0;
    for (KbxRecordCell* cell = line->firstCell; cell; cell = cell->next, ++p)
      if (p >= sources.size()) sources.push_back({cell->rowHandle, cell->index});
  }
  return sources;
}

// Every row is read before the first is stored, and the rows go under their
// keys once all are written: a line's stored row may lie under a key an
// earlier line of the same pass takes (after a sort, or after the kernel
// renumbered its rows).
bool writeRowForm(RowWriter& writer, KbxRecordLine* first, const std::vector<RowTarget>& targets,
                  int storedCount) {
  AutoNumbers numbers(first, false, 0);
  std::vector<RowBuffer> rows;
  int p = 0;
  for (KbxRecordLine* line = first; line; line = line->next, ++p) {
    const RowTarget& target = targets[static_cast<std::size_t>(p)];
    RowBuffer row = writer.load(target, line->name);
    if (p >= storedCount) row.isNew = true;
    if (target.key != p) row.changed = true;
    line->index = p;
    rows.push_back(std::move(row));
  }
  bool ok = true;
  std::vector<AcDbObjectId> placed;
  p = 0;
  for (KbxRecordLine* line = first; line; line = line->next, ++p) {
    RowBuffer& row = rows[static_cast<std::size_t>(p)];
    if (row.changed || line->modified) {
      writer.setRowText(row, line->name);
      const bool all = row.changed;
      for (KbxRecordCell* cell = line->firstCell; cell; cell = cell->next)
        if (all || cell->modified) writer.writeCell(row, *cell, cell->columnName, numbers, false);
      line->modified = 0;
      ok = writer.store(row) && ok;
      // A stored row's items are done with: released now, the next row's
      // items take the same buffers instead of fresh memory.
      row.items.reset();
    }
    placed.push_back(row.stored);
    line->rowHandle = row.stored.isNull() ? "" : handleText(row.stored).c_str();
    for (KbxRecordCell* cell = line->firstCell; cell; cell = cell->next) cell->rowHandle = line->rowHandle;
  }
  return writer.placeRows(placed) && ok;
}

bool writeColumnForm(RowWriter& writer, KbxRecordLine* first, const std::vector<RowTarget>& targets,
                     int storedCount) {
  AutoNumbers numbers(first, false, 0);
  // A row made takes the row text of the first cell at its position.
  std::vector<const char*> rowTexts;
  for (KbxRecordLine* line = first; line; line = line->next) {
    std::size_t p = 0;
    for (KbxRecordCell* cell = line->firstCell; cell; cell = cell->next, ++p)
      if (p >= rowTexts.size()) rowTexts.push_back(cell->rowText);
  }
  std::vector<RowBuffer> rows;
  for (std::size_t p = 0; p < targets.size(); ++p) {
    RowBuffer row = writer.load(targets[p], rowTexts[p]);
    if (static_cast<int>(p) >= storedCount) row.isNew = true;
    if (targets[p].key != static_cast<int>(p)) row.changed = true;
    rows.push_back(std::move(row));
  }
  first->modified = 1;
  for (KbxRecordLine* line = first; line; line = line->next) {
    if (!line->modified) continue;
    bool anyChanged = false;
    int p = 0;
    for (KbxRecordCell* cell = line->firstCell; cell; cell = cell->next, ++p) {
      RowBuffer& row = rows[static_cast<std::size_t>(p)];
      if (cell->index != p) {
        cell->index = p;
        row.changed = true;
      }
      anyChanged = anyChanged || row.changed;
      if (!anyChanged && !cell->modified) continue;
      writer.writeCell(row, *cell, line->name, numbers, false);
    }
    line->modified = 0;
  }
  bool ok = true;
  std::vector<AcDbObjectId> placed;
  for (RowBuffer& row : rows) {
    ok = writer.store(row) && ok;
    placed.push_back(row.stored);
  }
  for (KbxRecordLine* line = first; line; line = line->next) {
    std::size_t p = 0;
    for (KbxRecordCell* cell = line->firstCell; cell; cell = cell->next, ++p)
      cell->rowHandle = placed[p].isNull() ? "" : handleText(placed[p]).c_str();
  }
  return writer.placeRows(placed) && ok;
}

void appendLine(KbxRecordLine** first, KbxRecordLine** last, KbxRecordLine* line) {
  if (*last)
    (*last)->next = line;
  else
    *first = line;
  *last = line;
}

bool isSelected(const char* column, const CStringList& selection) {
  for (POSITION p = selection.GetHeadPosition(); p;) {
    const CString& wanted = selection.GetNext(p);
    if (SameName(column, wanted) || acutWcMatchEx(column, wanted, true) == RTNORM) return true;
  }
  return false;
}

// A column a load makes cells of, with its name once for all of them.
struct LoadedColumn {
  const DsmColumnDef* def;
  KbxSharedText name;
};

// A cell of the column's value in the row, as NewRecordCell makes it; the
// value is read straight into the cell (a copy of every text value cost a
// block made and freed).
KbxRecordCell* cellFromRow(const LoadedColumn& column, const RowValues& values, int index,
                           const KbxSharedText& rowHandle) {
  const DsmColumnDef& def = *column.def;
  auto* cell = new KbxRecordCell;
  ResbufToVariant(cell->value, values.find(def.columnName));
  cell->index = index;
  cell->width = def.width;
  cell->decimals = def.decimals;
  cell->flags = def.flags;
  cell->valueText = FormatValueText(cell->value, def.decimals);
  cell->columnName = column.name;
  cell->rowHandle = rowHandle;
  return cell;
}

// Reads rows by key through the row dictionary itself: a row's data and its
// handle, without the whole entity list of its entry that a dictionary
// search builds (a load reads every row).
class StoredRows {
 public:
  explicit StoredRows(const ads_name dict) {
    AcDbObjectId id;
    if (acdbGetObjectId(id, dict) == Acad::eOk) acdbOpenObject(dict_, id, AcDb::kForRead);
  }
  ~StoredRows() { close(); }
  StoredRows(const StoredRows&) = delete;
  StoredRows& operator=(const StoredRows&) = delete;

  // The data of the row under the key (the caller owns it), with the row's
  // handle; null when there is no such row.
  resbuf* read(const char* key, CString& handle) const {
    AcDbObjectId id;
    if (!dict_ || dict_->getAt(key, id) != Acad::eOk) return nullptr;
    char text[20] = "";
    id.handle().getIntoAsciiBuffer(text);
    handle = text;
    resbuf* data = nullptr;
    AcDbXrecord* row = nullptr;
    if (acdbOpenObject(row, id, AcDb::kForRead) == Acad::eOk) {
      row->rbChain(&data);
      row->close();
    }
    // A row without data (or an entry of another kind) still answers, with
    // no values.
    return data ? data : acutBuildList(kRowTextCode, "", 0);
  }
  void close() {
    if (dict_) dict_->close();
    dict_ = nullptr;
  }

 private:
  AcDbDictionary* dict_ = nullptr;
};

// A row-form line of a stored row, marked with its entry's handle.
KbxRecordLine* rowLine(int key, const KbxSharedText& rowHandle) {
  KbxRecordLine* line = nullptr;
  NewRecordLine(&line, key, KBX_ROW_FORM, "");
  line->rowHandle = rowHandle;
  return line;
}

// Opens the rows of a table for reading and hands each row (0, 1, ... up
// to the first missing key) with its entry's handle to the reader; the definition's columns are
// read first and, merged with the lines made, written back when the merge
// changed them. 1, 0 when the dictionary cannot be opened, -1 for a missing
// argument or alias.
template <typename Reader>
int readRows(const char* dsm, const char* aliasName, const char* table, KbxRecordLine** first,
             Reader&& reader) {
  const DsmAlias* alias = FindAlias(dsm, aliasName);
  if (!alias || !table || !*table) return -1;
  DocumentLock lock;
  DbmodKeeper dbmod;
  ads_name dict;
  if (!OpenRowDictionary(dict, aliasName, table, 1)) return 0;
  // One look-up per row: its values are read in place in its data.
  StoredRows rows(dict);
  CString handle;
  ResBufPtr data(rows.read("0", handle));
  if (!data) return 1;
  const std::string dictionary = ConfigValue("APPID_DICT_TABLES");
  CString description;
  DsmColumnDef* columns = ReadTableDefinition(&description, nullptr, dictionary.c_str(), *alias, table);
  // The row's handle once, shared by the cells made of the row.
  for (int key = 0; data; data.reset(rows.read(keyOf(++key).c_str(), handle)))
    reader(key, RowValues(rowItemsIn(data.get())), columns, KbxSharedText(handle));
  rows.close();
  DsmColumnDef* merged = nullptr;
  if (MergeColumnDefs(&merged, &columns, *first, 0))
    WriteTableDefinition(dictionary.c_str(), *alias, table, description, columns);
  FreeColumnDefs(&merged);
  FreeColumnDefs(&columns);
  return 1;
}

}  // namespace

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
    if (rb->restype != kColumnCode || !rb->rbnext || !SameName(rb->resval.rstring, column)) continue;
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

int WriteRowsData(KbxRecordLine* first, const DsmAlias* alias, const char* table) {
  if (!alias || !table || !*table) return 0;
  DocumentLock lock;
  RowWriter writer(first, *alias, table);
  if (!writer.open()) return 0;
  std::vector<RowTarget> targets;
  if (!writer.resolve(dataRows(first), targets)) return 0;
  writer.mergeDefinition();
  const int stored = writer.entryCount();
  const int rows = CountRows(first);
  bool ok = true;
  if (first)
    ok = first->orientation == KBX_ROW_FORM ? writeRowForm(writer, first, targets, stored)
                                            : writeColumnForm(writer, first, targets, stored);
  // Surplus rows go once every kept row has been read and written.
  for (int key = rows; key < stored; ++key) writer.removeFrom(key);
  writer.removeFrom(std::max(rows, stored));
  return ok ? 1 : 0;
}

int WriteRowsRecords(KbxRecordLine* first, const DsmAlias* alias, const char* table) {
  if (!alias || !table || !*table) return 0;
  DocumentLock lock;
  RowWriter writer(first, *alias, table);
  if (!writer.open()) return 0;
  // A row read from the drawing keeps the number it is stored under now.
  std::vector<RowSource> sources;
  for (KbxRecordLine* line = first; line; line = line->next)
    sources.push_back({line->rowHandle, line->index});
  std::vector<RowTarget> targets;
  if (!writer.resolve(sources, targets)) return 0;
  writer.mergeDefinition();
  std::size_t i = 0;
  for (KbxRecordLine* line = first; line; line = line->next, ++i) {
    const RowTarget& target = targets[i];
    // A row claimed twice keeps its number: both lines write to it.
    if (target.key >= 0) line->index = target.key;
    if (target.copyOf >= 0) line->index = target.copyOf;
  }
  int largest = -1;
  for (const KbxRecordLine* line = first; line; line = line->next) largest = std::max(largest, line->index);
  bool ok = true;
  if (largest >= 0 && !writer.exists(largest)) {
    for (int key = 0; key <= largest; ++key) {
      if (writer.exists(key)) continue;
      RowBuffer gap = writer.load(key, "");
      ok = writer.store(gap, key) && ok;
    }
  }
  if (!first || first->orientation != KBX_ROW_FORM) return ok ? 1 : 0;
  AutoNumbers numbers(first, true, largest);
  for (KbxRecordLine* line = first; line; line = line->next) {
    RowBuffer row = writer.load(line->index, line->name);
    if (!row.changed && !line->modified) continue;
    writer.setRowText(row, line->name);
    const bool all = row.changed;
    for (KbxRecordCell* cell = line->firstCell; cell; cell = cell->next)
      if (all || cell->modified) writer.writeCell(row, *cell, cell->columnName, numbers, true);
    line->modified = 0;
    ok = writer.store(row, line->index) && ok;
    if (!row.stored.isNull()) line->rowHandle = handleText(row.stored).c_str();
  }
  return ok ? 1 : 0;
}

int LoadRowsData(KbxRecordLine** first, KbxRecordLine** last, int* rowCount, const char* dsm,
                 const char* alias, const char* table, const CStringList& selection) {
  if (!first || !last || !rowCount) return 0;
  *first = *last = nullptr;
  *rowCount = 0;
  std::vector<LoadedColumn> selected;
  int answer =
      readRows(dsm, alias, table, first,
               [&](int key, const RowValues& values, DsmColumnDef* columns, const KbxSharedText& handle) {
                 if (key == 0)
                   for (const DsmColumnDef* c = columns; c; c = c->next)
                     if (isSelected(c->columnName, selection)) selected.push_back({c, c->columnName});
                 KbxRecordLine* line = rowLine(key, handle);
                 for (std::size_t i = 0; i < selected.size(); ++i)
                   AppendRecordCell(line, cellFromRow(selected[i], values, static_cast<int>(i), handle));
                 appendLine(first, last, line);
                 ++*rowCount;
               });
  return answer > 0 ? 1 : 0;
}

int LoadColumnsData(KbxRecordLine** first, int* rowCount, const char* dsm, const char* alias,
                    const char* table, const CStringList& selection) {
  if (!first || !rowCount) return 0;
  *first = nullptr;
  *rowCount = 0;
  std::vector<std::pair<LoadedColumn, KbxRecordLine*>> selected;
  int answer =
      readRows(dsm, alias, table, first,
               [&](int key, const RowValues& values, DsmColumnDef* columns, const KbxSharedText& handle) {
                 if (key == 0) {
                   KbxRecordLine* last = nullptr;
                   for (const DsmColumnDef* c = columns; c; c = c->next) {
                     if (!isSelected(c->columnName, selection)) continue;
                     KbxRecordLine* line = nullptr;
                     NewRecordLine(&line, static_cast<int>(selected.size()), KBX_COLUMN_FORM, c->columnName);
                     appendLine(first, &last, line);
                     selected.emplace_back(LoadedColumn{c, c->columnName}, line);
                   }
                 }
                 for (auto& [column, line] : selected)
                   AppendRecordCell(line, cellFromRow(column, values, key, handle));
                 ++*rowCount;
               });
  return answer > 0 ? 1 : 0;
}

int LoadRowsRecords(KbxRecordLine** first, KbxRecordLine** last, int* count, const char* dsm,
                    const char* alias, const char* table, const char* filterColumn, const char* filterText,
                    int flags) {
  if (!first || !last || !count) return -1;
  *count = LastRecordLine(last, *first);
  if (!filterColumn || !*filterColumn || !filterText || !*filterText) return -1;
  COleVariant filter;
  bool filterParsed = false;
  std::vector<LoadedColumn> all;
  return readRows(dsm, alias, table, first,
                  [&](int key, const RowValues& values, DsmColumnDef* columns, const KbxSharedText& handle) {
                    if (!filterParsed) {
                      const DsmColumnDef* def = FindColumnDef(columns, filterColumn);
                      ParseValue(filter, filterText, def ? def->fieldType : KBX_FIELDTYPE_TEXT);
                      filterParsed = true;
                      for (const DsmColumnDef* c = columns; c; c = c->next) all.push_back({c, c->columnName});
                    }
                    COleVariant stored;
                    ResbufToVariant(stored, values.find(filterColumn));
                    if (!CompareValues(filter, stored, flags)) return;
                    KbxRecordLine* line = rowLine(key, handle);
                    int index = 0;
                    for (const LoadedColumn& column : all)
                      AppendRecordCell(line, cellFromRow(column, values, index++, handle));
                    appendLine(first, last, line);
                    ++*count;
                  });
}
