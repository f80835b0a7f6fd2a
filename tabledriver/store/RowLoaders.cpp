#include "tabledriver/store/RowLoaders.h"

#include <cstdint>
#include <string>
#include <vector>

#include "platform/cad/ads/EntityList.h"
#include "platform/cad/ads/WildcardMatch.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/Dictionary.h"
#include "tabledriver/store/Dictionaries.h"
#include "tabledriver/store/DrawingStore.h"
#include "tabledriver/store/KbxSystem.h"
#include "tabledriver/store/RowIdentity.h"
#include "tabledriver/store/RowStore.h"
#include "tabledriver/values/FieldValues.h"
#include "tabledriver/values/RecordsetOperations.h"
#include "tabledriver/values/Recordsets.h"
#include "tabledriver/values/TextHelpers.h"

namespace {

using ov::ResBufPtr;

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
  cell->modified = 0;  // the drawing's value: nothing to write back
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
  // object; null when there is no such row.
  resbuf* read(const char* key, AcDbObjectId& id) const {
    if (!dict_ || dict_->getAt(key, id) != Acad::eOk) return nullptr;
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

// A row-form line of a stored row, marked as its row; unmodified, as it
// holds what the drawing holds.
KbxRecordLine* rowLine(int key, const KbxSharedText& rowHandle) {
  KbxRecordLine* line = nullptr;
  NewRecordLine(&line, key, KBX_ROW_FORM, "");
  line->rowHandle = rowHandle;
  line->modified = 0;
  return line;
}

// Opens the rows of a table for reading and hands each row (0, 1, ... up
// to the first missing key) with its mark to the reader; the definition's columns are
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
  // Every row stored now has a handle below the seed.
  const std::vector<HandleRange> known{{0, CurrentHandleSeed()}};
  AcDbObjectId id;
  ResBufPtr data(rows.read("0", id));
  if (!data) return 1;
  const std::string dictionary = ConfigValue("APPID_DICT_TABLES");
  CString description;
  DsmColumnDef* columns = ReadTableDefinition(&description, nullptr, dictionary.c_str(), *alias, table);
  // The row's mark once, shared by the cells made of the row.
  for (int key = 0; data; data.reset(rows.read(RowKey(++key).c_str(), id)))
    reader(key, RowValues(RowItemsIn(data.get())), columns,
           KbxSharedText(RowMarkText(id, key, known).c_str()));
  rows.close();
  DsmColumnDef* merged = nullptr;
  if (MergeColumnDefs(&merged, &columns, *first, 0))
    WriteTableDefinition(dictionary.c_str(), *alias, table, description, columns);
  FreeColumnDefs(&merged);
  FreeColumnDefs(&columns);
  return 1;
}

}  // namespace

int LoadRowsData(KbxRecordLine** first, KbxRecordLine** last, int* rowCount, const char* dsm,
                 const char* alias, const char* table, const CStringList& selection) {
  if (!first || !last || !rowCount) return 0;
  *first = *last = nullptr;
  *rowCount = 0;
  std::vector<LoadedColumn> selected;
  int answer =
      readRows(dsm, alias, table, first,
               [&](int key, const RowValues& values, DsmColumnDef* columns, const KbxSharedText& mark) {
                 if (key == 0)
                   for (const DsmColumnDef* c = columns; c; c = c->next)
                     if (isSelected(c->columnName, selection)) selected.push_back({c, c->columnName});
                 KbxRecordLine* line = rowLine(key, mark);
                 for (std::size_t i = 0; i < selected.size(); ++i)
                   AppendRecordCell(line, cellFromRow(selected[i], values, static_cast<int>(i), mark));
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
               [&](int key, const RowValues& values, DsmColumnDef* columns, const KbxSharedText& mark) {
                 if (key == 0) {
                   KbxRecordLine* last = nullptr;
                   for (const DsmColumnDef* c = columns; c; c = c->next) {
                     if (!isSelected(c->columnName, selection)) continue;
                     KbxRecordLine* line = nullptr;
                     NewRecordLine(&line, static_cast<int>(selected.size()), KBX_COLUMN_FORM, c->columnName);
                     line->modified = 0;
                     appendLine(first, &last, line);
                     selected.emplace_back(LoadedColumn{c, c->columnName}, line);
                   }
                 }
                 for (auto& [column, line] : selected)
                   AppendRecordCell(line, cellFromRow(column, values, key, mark));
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
                  [&](int key, const RowValues& values, DsmColumnDef* columns, const KbxSharedText& mark) {
                    if (!filterParsed) {
                      const DsmColumnDef* def = FindColumnDef(columns, filterColumn);
                      ParseValue(filter, filterText, def ? def->fieldType : KBX_FIELDTYPE_TEXT);
                      filterParsed = true;
                      for (const DsmColumnDef* c = columns; c; c = c->next) all.push_back({c, c->columnName});
                    }
                    COleVariant stored;
                    ResbufToVariant(stored, values.find(filterColumn));
                    if (!CompareValues(filter, stored, flags)) return;
                    KbxRecordLine* line = rowLine(key, mark);
                    int index = 0;
                    for (const LoadedColumn& column : all)
                      AppendRecordCell(line, cellFromRow(column, values, index++, mark));
                    appendLine(first, last, line);
                    ++*count;
                  });
}
