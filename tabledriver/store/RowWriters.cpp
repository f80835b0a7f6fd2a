#include "tabledriver/store/RowWriters.h"

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/cad/ads/EntityList.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/Dictionary.h"
#include "platform/cad/ed/Output.h"
#include "platform/win/CodePage.h"
#include "platform/win/WhiteSpace.h"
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

// Whether a value text means a value the column's type can hold. Integers
// beyond the type's range would be stored clamped (so every automatic
// number past the largest would be the same), reals beyond the double range
// as infinity, which no drawing file can keep. A text that reads as no
// number at all is stored as the value parsing leaves.
bool fitsFieldType(const std::string& text, int fieldType) {
  long long lowest = 0, highest = 0;
  switch (fieldType) {
    case KBX_FIELDTYPE_INT_2:
      lowest = SHRT_MIN, highest = SHRT_MAX;
      break;
    case KBX_FIELDTYPE_UINT_1:
      highest = UCHAR_MAX;
      break;
    case KBX_FIELDTYPE_UINT_2:
      highest = USHRT_MAX;
      break;
    case KBX_FIELDTYPE_INT_4:
    case KBX_FIELDTYPE_INT_8:
    case KBX_FIELDTYPE_UINT_4:
    case KBX_FIELDTYPE_UINT_8:
      // Every integer type is read as a 32-bit integer.
      lowest = fieldType == KBX_FIELDTYPE_INT_4 || fieldType == KBX_FIELDTYPE_INT_8 ? INT_MIN : 0;
      highest = INT_MAX;
      break;
    case KBX_FIELDTYPE_REAL_4:
    case KBX_FIELDTYPE_REAL_8: {
      const double value = ParseReal(text.c_str());
      if (!std::isfinite(value)) return false;
      return fieldType == KBX_FIELDTYPE_REAL_8 || std::fabs(value) <= FLT_MAX;
    }
    default:
      return true;
  }
  errno = 0;
  char* end = nullptr;
  const long long value = std::strtoll(text.c_str(), &end, 10);
  if (end == text.c_str()) return true;  // no number: parsed as 0
  return errno != ERANGE && value >= lowest && value <= highest;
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
  long long largestRow_;
  std::unordered_map<std::string, double, ov::Utf8NoCaseHash, ov::Utf8NoCaseEqual> largest_;  // by column
};

// A cell of a row in column form, under its column, and whether it was edited.
struct PlannedCell {
  KbxRecordCell* cell;
  const char* column;
  bool edited;
};

// A row of the recordset as the writer sees it, and the stored row it
// writes to.
struct PlannedRow {
  RowMark mark;               // without the known rows
  const char* markText = "";  // the mark as the recordset holds it
  int number = 0;             // the row number the kernel gave it
  const char* rowText = "";
  KbxRecordLine* line = nullptr;   // row form: its line, whose cells are the row's
  std::vector<PlannedCell> cells;  // column form: the row's cells
  int key = -1;                    // the stored row's key now; -1 for a new row
  AcDbObjectId stored;             // the stored row written to; null for a new row
  int copyOf = -1;                 // a new row that starts with the values of the row under this key
  bool known = false;  // a row read from the table (or written by the recordset) that it still holds
  bool made = false;   // made by this write
};

// The rows of a recordset: one per line in row form, one per cell position
// in column form (its cells from every line, gathered here: a row's cells
// lie in every line).
std::vector<PlannedRow> planRows(KbxRecordLine* first) {
  std::vector<PlannedRow> rows;
  if (!first) return rows;
  if (first->orientation == KBX_ROW_FORM) {
    for (KbxRecordLine* line = first; line; line = line->next) {
      PlannedRow row;
      row.mark = ParseRowMark(line->rowHandle, false);
      row.markText = line->rowHandle;
      row.number = line->index;
      row.rowText = line->name;
      row.line = line;
      rows.push_back(std::move(row));
    }
    return rows;
  }
  for (KbxRecordLine* line = first; line; line = line->next) {
    std::size_t p = 0;
    for (KbxRecordCell* cell = line->firstCell; cell; cell = cell->next, ++p) {
      if (p == rows.size()) {
        PlannedRow row;
        row.mark = ParseRowMark(cell->rowHandle, false);
        row.markText = cell->rowHandle;
        row.number = cell->index;
        row.rowText = cell->rowText;
        rows.push_back(std::move(row));
      }
      rows[p].cells.push_back({cell, line->name, line->modified && cell->modified});
    }
  }
  return rows;
}

// Calls fn(cell, column, edited) for every cell of a row; a cell counts as
// edited when it and its line are marked modified.
template <typename Fn>
void forEachCell(const PlannedRow& row, Fn&& fn) {
  if (row.line) {
    for (KbxRecordCell* cell = row.line->firstCell; cell; cell = cell->next)
      fn(*cell, static_cast<const char*>(cell->columnName), row.line->modified && cell->modified);
    return;
  }
  for (const PlannedCell& planned : row.cells) fn(*planned.cell, planned.column, planned.edited);
}

bool anyMarked(const std::vector<PlannedRow>& rows) {
  return std::any_of(rows.begin(), rows.end(), [](const PlannedRow& r) { return !r.mark.handle.empty(); });
}

// A write of one recordset: reads the table's definition, finds the stored
// row of every row, decides what each cell writes (refusing values no row
// can hold) and only then changes the drawing.
class RowWrite {
 public:
  RowWrite(KbxRecordLine* first, const DsmAlias& alias, const char* table, bool recordForm)
      : first_(first), alias_(alias), table_(table), recordForm_(recordForm), rows_(planRows(first)) {
    // The record form writes rows of lines only.
    if (recordForm && first && first->orientation != KBX_ROW_FORM) rows_.clear();
  }
  ~RowWrite() { FreeColumnDefs(&columns_); }
  RowWrite(const RowWrite&) = delete;
  RowWrite& operator=(const RowWrite&) = delete;

  // 1 written, 0 not (see WriteRowsData).
  int run() {
    if (!open()) return 0;
    marked_ = anyMarked(rows_);
    if (!resolve()) return 0;
    if (recordForm_) assignRecordKeys();
    if (!validate()) return 0;
    numbers_.emplace(autoNumbers());
    if (definitionMerged_)
      WriteTableDefinition(ConfigValue("APPID_DICT_TABLES").c_str(), alias_, table_, description_, columns_);
    bool ok = recordForm_ ? writeRecords() : writeData();
    remark();
    for (KbxRecordLine* line = first_; line; line = line->next) {
      line->modified = 0;
      for (KbxRecordCell* cell = line->firstCell; cell; cell = cell->next) cell->modified = 0;
    }
    return ok ? 1 : 0;
  }

 private:
  bool open() {
    columns_ =
        ReadTableDefinition(&description_, nullptr, ConfigValue("APPID_DICT_TABLES").c_str(), alias_, table_);
    if (!OpenRowDictionary(dict_, alias_.aliasName, table_, 1)) return false;
    index_.emplace(dict_);
    if (columns_) {
      DsmColumnDef* merged = nullptr;
      definitionMerged_ = MergeColumnDefs(&merged, &columns_, first_, 0) != 0;
      FreeColumnDefs(&merged);
    }
    for (const PlannedRow& row : rows_)
      if (!row.mark.handle.empty()) {
        learnt_ = ParseRowMark(row.markText);
        break;
      }
    writeStart_ = CurrentHandleSeed();
    return true;
  }

  // The stored row of every row:
  // - a marked row writes to the row of its mark, wherever its key is now;
  //   a mark that names no stored row any more (the row was deleted since)
  //   refuses the whole write: by its number it would land on another row;
  // - a row claimed already (a copied line) becomes a new row that starts
  //   with the claimed row's values;
  // - in a recordset of rows the kernel made (none marked), a row writes to
  //   the row under its number (a number given twice as above); in a
  //   recordset read from the table a row the kernel added is a new row, as
  //   the row under its number may be one that another recordset added.
  bool resolve() {
    std::set<int> claimed;
    auto claim = [&](PlannedRow& row, int key, AcDbObjectId stored) {
      if (claimed.insert(key).second) {
        row.key = key;
        row.stored = stored;
        row.known = true;
      } else {
        row.copyOf = key;
      }
    };
    for (PlannedRow& row : rows_) {
      if (row.mark.handle.empty()) continue;
      const StoredRowIndex::Row* stored = index_->byHandle(row.mark.handle);
      if (!stored) return false;
      claim(row, stored->key, stored->id);
    }
    if (marked_) return true;
    for (PlannedRow& row : rows_) {
      const AcDbObjectId stored = index_->at(row.number);
      if (!stored.isNull()) claim(row, row.number, stored);
    }
    return true;
  }

  // Record form: a row keeps its number; a new row of a recordset read from
  // the table takes its number when no row is stored there, else the next
  // number after the table's last row.
  void assignRecordKeys() {
    std::set<int> used;
    int last = -1;
    for (const StoredRowIndex::Row& r : index_->inKeyOrder()) last = std::max(last, r.key);
    for (PlannedRow& row : rows_) {
      if (row.key >= 0) used.insert(row.key);
      // A line claiming a row twice writes to it, under its number.
      if (row.copyOf >= 0) {
        row.key = row.copyOf;
        row.stored = index_->at(row.copyOf);
        row.copyOf = -1;
      }
    }
    for (PlannedRow& row : rows_) {
      if (row.key >= 0) continue;
      if (!marked_ || (row.number >= 0 && index_->at(row.number).isNull() && !used.count(row.number))) {
        row.key = row.number;
      } else {
        while (used.count(last + 1) || !index_->at(last + 1).isNull()) ++last;
        row.key = ++last;
      }
      used.insert(row.key);
    }
  }

  // The text a cell writes, into text: an edited cell, and every cell of
  // a new row, with an empty text filled as the column's flags ask. False
  // when the cell writes nothing (the stored value stays).
  bool decide(bool isNew, const KbxRecordCell& cell, const char* column, bool edited, AutoNumbers& numbers,
              std::string& text) {
    if (!isNew && !edited) return false;
    text.assign(ov::trimBlanks(cell.valueText.GetString()));
    const DsmColumnDef* def = columnDef(column);
    if (cell.flags & KBX_COLUMN_AUTONUMBER) {
      if (text.empty() || (recordForm_ && ParseInt32(text.c_str()) <= 0)) text = numbers.next(column);
    } else if (cell.flags & KBX_COLUMN_GUID) {
      if (text.empty()) text = NewGuidText().GetString();
    } else if (cell.flags & KBX_COLUMN_DEFAULT) {
      if (text.empty() && (isNew || recordForm_) && def) text = def->defaultValue.GetString();
    }
    return !text.empty() || edited;
  }

  AutoNumbers autoNumbers() const {
    int largest = -1;
    for (const PlannedRow& row : rows_) largest = std::max(largest, recordForm_ ? row.key : -1);
    return AutoNumbers(first_, recordForm_, largest);
  }

  // Decides every cell's text as the write will, in the same order, and
  // refuses (naming the column on the command line) a text that means no
  // value the column can hold; nothing has been changed then.
  bool validate() {
    AutoNumbers numbers = autoNumbers();
    std::string text;
    bool fits = true;
    for (const PlannedRow& row : rows_) {
      forEachCell(row, [&](const KbxRecordCell& cell, const char* column, bool edited) {
        if (!fits || !decide(row.stored.isNull(), cell, column, edited, numbers, text) || text.empty())
          return;
        const DsmColumnDef* def = columnDef(column);
        if (fitsFieldType(text, def ? def->fieldType : VarTypeToFieldType(cell.value.vt))) return;
        acutPrintf(
            "\nTabelle %s, Spalte %s: der Wert %s liegt ausserhalb des Bereichs der Spalte; "
            "es wurde nichts geschrieben.",
            table_, column, text.c_str());
        fits = false;
      });
      if (!fits) return false;
    }
    return true;
  }

  // The row's items as they are to be stored: the stored row's, a copy of
  // the claimed row's, or new with the row text; with its cells' texts set.
  // Whether anything changed.
  bool build(PlannedRow& row, ResBufPtr& items) {
    bool changed = row.stored.isNull();
    if (!row.stored.isNull()) {
      items.reset(ReadStoredRowItems(row.stored));
    } else {
      const AcDbObjectId copied = row.copyOf >= 0 ? index_->at(row.copyOf) : AcDbObjectId();
      items.reset(copied.isNull() ? acutBuildList(kRowTextCode, row.rowText ? row.rowText : "", 0)
                                  : ReadStoredRowItems(copied));
    }
    // Row form: an edited line's name is its row's text; in column form a
    // row's text is given when it is made.
    if (row.line && (row.line->modified || row.stored.isNull()))
      changed = setRowText(items.get(), row.rowText) || changed;
    std::string text;
    forEachCell(row, [&](const KbxRecordCell& shown, const char* column, bool edited) {
      if (!decide(row.stored.isNull(), shown, column, edited, *numbers_, text)) return;
      auto& cell = const_cast<KbxRecordCell&>(shown);
      // The cell keeps the written text: most are written as they stand.
      if (std::string_view(cell.valueText.GetString()) != text) cell.valueText = text.c_str();
      changed = true;
      if (text.empty()) {
        RemoveColumnValue(items.get(), column);
        return;
      }
      const DsmColumnDef* def = columnDef(column);
      ParseValue(cell.value, text.c_str(), def ? def->fieldType : VarTypeToFieldType(cell.value.vt));
      resbuf* item = nullptr;
      VariantToXrecordItem(&item, cell.value);
      resbuf* head = items.get();
      if (item)
        SetColumnValue(&head, column, item);
      else
        RemoveColumnValue(items.get(), column);
    });
    return changed;
  }

  static bool setRowText(resbuf* items, const char* text) {
    resbuf* item = items && items->restype == kRowTextCode ? items : nullptr;
    if (!item) return false;
    if (std::string_view(item->resval.rstring ? item->resval.rstring : "") == (text ? text : ""))
      return false;
    ov::rbSetString(item, text ? text : "");
    return true;
  }

  // Stores a row: a stored row's data is set in place; a new row is made
  // and, with a key, put under it. False when it could not be stored (a
  // stored row then stays as it was).
  bool store(PlannedRow& row, const resbuf* items, int key) {
    if (!row.stored.isNull()) return RewriteStoredRow(row.stored, items) == RTNORM;
    ads_name made;
    if (MakeRowXrecord(items, made) != RTNORM) return false;
    AcDbObjectId id;
    acdbGetObjectId(id, made);
    if (key >= 0 && ReplaceDictionaryEntry(dict_, RowKey(key).c_str(), made) != RTNORM) {
      acdbEntDel(made);
      return false;
    }
    row.stored = id;
    row.made = true;
    index_->forget();
    return true;
  }

  // Writes every row, then sets the keys: the recordset's order when it
  // gave its rows one (it was sorted, or holds rows the kernel made),
  // else the table's order with the new rows after it; the rows it
  // deleted go, the rows another recordset added stay.
  bool writeData() {
    bool ok = true;
    for (PlannedRow& row : rows_) {
      ResBufPtr items;
      if (build(row, items)) ok = store(row, items.get(), -1) && ok;
    }
    std::unordered_set<std::uint64_t> held;
    for (const PlannedRow& row : rows_)
      if (!row.stored.isNull()) held.insert(row.stored.handle().value());
    std::vector<AcDbObjectId> order;
    const std::vector<StoredRowIndex::Row> current = index_->inKeyOrder();
    auto another = [&](const StoredRowIndex::Row& r) {
      return marked_ && !held.count(r.id.handle().value()) && !knows(r.id);
    };
    if (reordered()) {
      for (const PlannedRow& row : rows_) order.push_back(row.stored);
      for (const StoredRowIndex::Row& r : current)
        if (another(r)) order.push_back(r.id);
    } else {
      for (const StoredRowIndex::Row& r : current)
        if (held.count(r.id.handle().value()) || another(r)) order.push_back(r.id);
      for (const PlannedRow& row : rows_)
        if (!row.known) order.push_back(row.stored);
    }
    ok = placeRows(order) && ok;
    for (const StoredRowIndex::Row& r : current)
      if (r.key >= static_cast<int>(order.size())) RemoveDictionaryEntry(dict_, RowKey(r.key).c_str());
    index_->forget();
    std::size_t p = 0;
    for (PlannedRow& row : rows_) {
      const int position = static_cast<int>(p++);
      if (row.line) row.line->index = position;
      for (PlannedCell& planned : row.cells) planned.cell->index = position;
    }
    return ok;
  }

  // Whether the recordset gave its rows an order of their own: the rows it
  // read no longer stand in the order they were read in, or a row it added
  // stands before one of them. A recordset of rows the kernel made gives
  // the table its order.
  bool reordered() const {
    if (!marked_) return true;
    int position = -1;
    bool added = false;
    for (const PlannedRow& row : rows_) {
      if (!row.known) {
        added = true;
        continue;
      }
      if (added || row.mark.position < position) return true;
      position = row.mark.position;
    }
    return false;
  }

  // Puts the rows under the keys 0, 1, ... in their order (a null row
  // leaves its key as it is): the rows that move are taken out first, then
  // each goes under its key, replacing a row that no row of the order
  // holds. False when a row could not be put under its key.
  bool placeRows(const std::vector<AcDbObjectId>& rows) {
    for (std::size_t p = 0; p < rows.size(); ++p) {
      const StoredRowIndex::Row* stored = rows[p].isNull() ? nullptr : index_->byHandle(HandleText(rows[p]));
      if (stored && stored->key != static_cast<int>(p)) acdbDictRemove(dict_, RowKey(stored->key).c_str());
    }
    bool ok = true;
    for (std::size_t p = 0; p < rows.size(); ++p) {
      if (rows[p].isNull()) continue;
      const std::string key = RowKey(static_cast<int>(p));
      if (index_->at(static_cast<int>(p)) == rows[p]) continue;
      RemoveDictionaryEntry(dict_, key.c_str());
      ads_name row;
      if (acdbGetAdsName(row, rows[p]) != Acad::eOk || acdbDictAdd(dict_, key.c_str(), row) != RTNORM)
        ok = false;
    }
    index_->forget();
    return ok;
  }

  // Writes every row under its number; missing numbers below the largest
  // are filled with empty rows. No row is removed, none renumbered.
  bool writeRecords() {
    bool ok = true;
    int largest = -1;
    std::set<int> mine;
    for (const PlannedRow& row : rows_) {
      largest = std::max(largest, row.key);
      if (row.stored.isNull()) mine.insert(row.key);
    }
    if (largest >= 0 && index_->at(largest).isNull()) {
      ResBufPtr empty(acutBuildList(kRowTextCode, "", 0));
      for (int key = 0; key <= largest; ++key) {
        if (mine.count(key) || !index_->at(key).isNull()) continue;
        ads_name made;
        if (MakeRowXrecord(empty.get(), made) != RTNORM) {
          ok = false;
        } else if (ReplaceDictionaryEntry(dict_, RowKey(key).c_str(), made) != RTNORM) {
          acdbEntDel(made);
          ok = false;
        }
      }
      index_->forget();
    }
    for (PlannedRow& row : rows_) {
      ResBufPtr items;
      // Two lines of one row: the second writes to what the first stored.
      if (row.stored.isNull()) row.stored = index_->at(row.key);
      if (build(row, items)) ok = store(row, items.get(), row.key) && ok;
      if (row.line) row.line->index = row.key;
    }
    return ok;
  }

  // Every row's mark names its stored row now, in the recordset's order.
  // When the table holds no row the recordset does not know of, the
  // recordset knows the whole table from now on.
  void remark() {
    std::unordered_set<std::uint64_t> held;
    for (const PlannedRow& row : rows_)
      if (!row.stored.isNull()) held.insert(row.stored.handle().value());
    bool strangers = false;
    for (const StoredRowIndex::Row& r : index_->inKeyOrder())
      if (!held.count(r.id.handle().value()) && marked_ && !knows(r.id)) strangers = true;
    // The rows this write made are known from now on, the others' rows
    // still not.
    std::vector<HandleRange> known{{0, CurrentHandleSeed()}};
    if (strangers) {
      known = learnt_.known;
      known.emplace_back(writeStart_, CurrentHandleSeed());
    }
    int position = 0;
    for (PlannedRow& row : rows_) {
      const KbxSharedText mark(row.stored.isNull() ? "" : RowMarkText(row.stored, position, known).c_str());
      ++position;
      if (row.line) row.line->rowHandle = mark;
      forEachCell(row, [&](const KbxRecordCell& cell, const char*, bool) {
        const_cast<KbxRecordCell&>(cell).rowHandle = mark;
      });
    }
  }

  KbxRecordLine* first_;
  const DsmAlias& alias_;
  const char* table_;
  bool recordForm_;
  std::vector<PlannedRow> rows_;
  DsmColumnDef* columns_ = nullptr;
  CString description_;
  bool definitionMerged_ = false;
  ads_name dict_ = {0, 0};
  std::optional<StoredRowIndex> index_;
  std::optional<AutoNumbers> numbers_;  // while the rows are written
  // The definition of a column, by the name's text: the cells of a loaded
  // column share one, so a write looks each column up once.
  std::unordered_map<const char*, const DsmColumnDef*> definitions_;
  const DsmColumnDef* columnDef(const char* column) {
    if (definitions_.size() > 256) definitions_.clear();  // names not shared: keep it small
    auto [it, added] = definitions_.try_emplace(column, nullptr);
    if (added) it->second = FindColumnDef(columns_, column);
    return it->second;
  }
  bool marked_ = false;
  RowMark learnt_;                // a mark of the recordset: the rows it knows of
  std::uint64_t writeStart_ = 0;  // the handle seed before this write
  bool knows(AcDbObjectId id) const { return learnt_.knows(id.handle().value()); }
};

int writeRows(KbxRecordLine* first, const DsmAlias* alias, const char* table, bool recordForm) {
  if (!alias || !table || !*table) return 0;
  DocumentLock lock;
  RowWrite write(first, *alias, table, recordForm);
  return write.run();
}

}  // namespace

int WriteRowsData(KbxRecordLine* first, const DsmAlias* alias, const char* table) {
  return writeRows(first, alias, table, false);
}

int WriteRowsRecords(KbxRecordLine* first, const DsmAlias* alias, const char* table) {
  return writeRows(first, alias, table, true);
}
