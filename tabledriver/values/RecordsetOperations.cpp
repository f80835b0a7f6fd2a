/*
 * Finds, reads, edits, sorts, filters and reshapes recordsets, which are linked lines of linked
 * cells. In row form a line is a row, in column form a column, and rowForm decides which axis is
 * walked. Two kinds of number run side by side: a position counts links from the head, while the
 * index field is stored in the node and can differ until RenumberRecordset aligns them. Searches
 * fill a KbxCursor. Code that relinks cells must also keep the line's cellCount and lastCell
 * right, because later calls read them.
 */
#include "tabledriver/values/RecordsetOperations.h"

#include <algorithm>
#include <vector>

#include "tabledriver/values/FieldValues.h"
#include "tabledriver/values/Guard.h"
#include "tabledriver/values/Recordsets.h"
#include "tabledriver/values/TextHelpers.h"

namespace {

// A null list counts as column form, so callers that go on to dereference it must test for null
// themselves.
bool rowForm(const KbxRecordLine* first) { return first && first->orientation == KBX_ROW_FORM; }

// Counts links and ignores the index field; a negative position or one past the end gives nullptr.
KbxRecordCell* cellAt(KbxRecordLine* line, int position) {
  if (!line || position < 0) return nullptr;
  KbxRecordCell* cell = line->firstCell;
  for (int i = 0; cell && i < position; ++i) cell = cell->next;
  return cell;
}

KbxRecordLine* lineAt(KbxRecordLine* first, int position) {
  if (position < 0) return nullptr;
  KbxRecordLine* line = first;
  for (int i = 0; line && i < position; ++i) line = line->next;
  return line;
}

// The position of the named column: a cell of the first line (row form)
// or a line (column form); -1 when unknown.
int columnPosition(const KbxRecordLine* first, const char* column) {
  // Row form takes the names from the first line alone, so the other lines must hold their cells
  // in the same order.
  int position = 0;
  if (rowForm(first)) {
    for (const KbxRecordCell* c = first->firstCell; c; c = c->next, ++position)
      if (SameName(c->columnName, column)) return position;
    return -1;
  }
  for (const KbxRecordLine* l = first; l; l = l->next, ++position)
    if (SameName(l->name, column)) return position;
  return -1;
}

// The cell of (row position, column position).
KbxRecordCell* cellOf(KbxRecordLine* first, int row, int column) {
  // The two numbers swap roles with the form: row 2, column 0 is the first cell of the third line
  // in row form, but the third cell of the first line in column form.
  return rowForm(first) ? cellAt(lineAt(first, row), column) : cellAt(lineAt(first, column), row);
}

void setValueText(KbxRecordCell* cell) { cell->valueText = FormatValueText(cell->value, cell->decimals); }

// A GUID flag wins over an autonumber flag, and both win over the default. An autonumber stays
// empty here; AddColumn numbers its cells itself.
CString newCellText(const DsmColumnDef* def) {
  if (!def) return CString();
  if (def->flags & KBX_COLUMN_GUID) return NewGuidText();
  if (def->flags & KBX_COLUMN_AUTONUMBER) return CString();
  return def->defaultValue;
}

}  // namespace

// Row form walks the lines, while column form trusts the first line's cellCount. CountColumns does
// the reverse.
int CountRows(const KbxRecordLine* first) {
  return Guarded("CountRows", 0, [&]() -> int {
    if (!first) return 0;
    if (!rowForm(first)) return first->cellCount;
    int n = 0;
    for (const KbxRecordLine* l = first; l; l = l->next) ++n;
    return n;
  });
}

int CountColumns(const KbxRecordLine* first) {
  return Guarded("CountColumns", 0, [&]() -> int {
    if (!first) return 0;
    if (rowForm(first)) return first->cellCount;
    int n = 0;
    for (const KbxRecordLine* l = first; l; l = l->next) ++n;
    return n;
  });
}

// Gives tail and length in one walk, which is what callers need to refresh lastCell and cellCount.
// An empty list gives nullptr and 0.
int LastRecordCell(KbxRecordCell** last, KbxRecordCell* first) {
  return Guarded("LastRecordCell", 0, [&]() -> int {
    int n = 0;
    *last = nullptr;
    for (KbxRecordCell* c = first; c; c = c->next, ++n) *last = c;
    return n;
  });
}

int LastRecordLine(KbxRecordLine** last, KbxRecordLine* first) {
  return Guarded("LastRecordLine", 0, [&]() -> int {
    int n = 0;
    *last = nullptr;
    for (KbxRecordLine* l = first; l; l = l->next, ++n) *last = l;
    return n;
  });
}

// Answers 0 even when the cursor was placed. That is why the finders put ", 1" after the call: the
// comma operator drops the 0 and reports a hit.
int PlaceCursor(KbxCursor* cursor, KbxRecordLine* line, KbxRecordCell* cell, int rowIndex, int columnIndex) {
  return Guarded("PlaceCursor", 0, [&]() -> int {
    *cursor = KbxCursor{line, cell, rowIndex, columnIndex};
    return 0;
  });
}

int HasColumn(const KbxRecordLine* first, const char* column) { return columnPosition(first, column) >= 0; }

// Reads the cells' texts, not their values. The running maximum starts at 0, so -5 and -2 give 0,
// as does an unknown column.
double ColumnMaximum(const KbxRecordLine* first, const char* column) {
  double maximum = 0;
  int position = columnPosition(first, column);
  if (position < 0) return 0;
  auto* start = const_cast<KbxRecordLine*>(first);
  if (rowForm(first)) {
    for (KbxRecordLine* l = start; l; l = l->next)
      if (KbxRecordCell* c = cellAt(l, position)) maximum = std::max(maximum, ParseReal(c->valueText));
    return maximum;
  }
  for (KbxRecordCell* c = lineAt(start, position)->firstCell; c; c = c->next)
    maximum = std::max(maximum, ParseReal(c->valueText));
  return maximum;
}

KbxRecordLine* FindLineByName(KbxRecordLine* first, const char* name) {
  for (KbxRecordLine* l = first; l; l = l->next)
    if (SameName(l->name, name)) return l;
  return nullptr;
}

// The wanted value is converted once to the type of the column's first cell, so the text "42"
// becomes a number before it is compared with integers. The cursor receives list positions, and a
// miss leaves it empty.
int FindRecordByValue(KbxCursor* cursor, KbxRecordLine* first, const char* column, const VARIANT& value) {
  *cursor = KbxCursor{};
  if (!first) return 0;
  int position = columnPosition(first, column);
  if (position < 0) return 0;
  KbxRecordCell* model = cellOf(first, 0, position);
  if (!model) return 0;
  COleVariant wanted;
  // A value that cannot take the column's type finds nothing.
  if (FAILED(VariantChangeType(&wanted, &value, 0, model->value.vt))) return 0;
  if (rowForm(first)) {
    int row = 0;
    for (KbxRecordLine* l = first; l; l = l->next, ++row) {
      KbxRecordCell* c = cellAt(l, position);
      if (c && SameVariant(c->value, wanted)) return PlaceCursor(cursor, l, c, row, position), 1;
    }
  } else {
    KbxRecordLine* line = lineAt(first, position);
    int row = 0;
    for (KbxRecordCell* c = line->firstCell; c; c = c->next, ++row)
      if (SameVariant(c->value, wanted)) return PlaceCursor(cursor, line, c, row, position), 1;
  }
  *cursor = KbxCursor{};
  return 0;
}

// Matches the stored index, not the position, and places the cursor on a whole row: no cell, and
// column -1. In column form the first line's cells stand for the rows.
int FindRecordByNumber(KbxCursor* cursor, KbxRecordLine* first, int rowNumber) {
  *cursor = KbxCursor{};
  if (!first || rowNumber < 0) return 0;
  if (rowForm(first)) {
    for (KbxRecordLine* l = first; l; l = l->next)
      if (l->index == rowNumber) return PlaceCursor(cursor, l, nullptr, rowNumber, -1), 1;
    return 0;
  }
  for (KbxRecordCell* c = first->firstCell; c; c = c->next)
    if (c->index == rowNumber) return PlaceCursor(cursor, first, nullptr, rowNumber, -1), 1;
  return 0;
}

// Searches by the index fields but hands back positions. With row-form lines indexed 0, 5 and 7,
// row number 5 places the cursor at row position 1.
int FindCellByIndex(KbxCursor* cursor, KbxRecordLine* first, int rowNumber, int columnIndex) {
  *cursor = KbxCursor{};
  if (!first || rowNumber < 0 || columnIndex < 0) return 0;
  const int lineKey = rowForm(first) ? rowNumber : columnIndex;
  const int cellKey = rowForm(first) ? columnIndex : rowNumber;
  int linePosition = 0;
  for (KbxRecordLine* l = first; l; l = l->next, ++linePosition) {
    if (l->index != lineKey) continue;
    int cellPosition = 0;
    for (KbxRecordCell* c = l->firstCell; c; c = c->next, ++cellPosition) {
      if (c->index != cellKey) continue;
      if (rowForm(first)) return PlaceCursor(cursor, l, c, linePosition, cellPosition), 1;
      return PlaceCursor(cursor, l, c, cellPosition, linePosition), 1;
    }
    return 0;
  }
  return 0;
}

// Turns the name into an index, because FindCellByIndex matches index fields, which need not equal
// the position that columnPosition returns.
int FindCellByName(KbxCursor* cursor, KbxRecordLine* first, int rowNumber, const char* column) {
  *cursor = KbxCursor{};
  int position = columnPosition(first, column);
  if (position < 0) return 0;
  KbxRecordCell* model = cellOf(first, rowForm(first) ? 0 : 0, position);
  int columnIndex = rowForm(first) ? (model ? model->index : position) : lineAt(first, position)->index;
  return FindCellByIndex(cursor, first, rowNumber, columnIndex);
}

// The given cell gets the text first, even without a recordset, and that alone makes the answer 1.
// The text then goes to the row's other cells so that they agree.
int SetRowTextAtCursor(KbxRecordLine* first, KbxRecordLine* line, KbxRecordCell* cell, int rowIndex,
                       int columnIndex, const char* text) {
  if (cell) cell->rowText = text;
  if (!first) return cell ? 1 : 0;
  (void)columnIndex;
  if (rowForm(first)) {
    KbxRecordLine* target = line ? line : lineAt(first, rowIndex);
    if (!target) return cell ? 1 : 0;
    // A row's text is written back with its line: the line is changed.
    target->name = text;
    target->modified = 1;
    for (KbxRecordCell* c = target->firstCell; c; c = c->next) c->rowText = text;
    return 1;
  }
  if (rowIndex < 0) return cell ? 1 : 0;
  for (KbxRecordLine* l = first; l; l = l->next)
    if (KbxRecordCell* c = cellAt(l, rowIndex)) c->rowText = text;
  return 1;
}

namespace {

// Picks the cell in a fixed order: the cell passed in, then the named column, then columnIndex. An
// unknown name is no failure by itself, since the search goes on with columnIndex; passing -1
// there makes the name binding.
KbxRecordCell* findCell(KbxRecordLine* first, KbxRecordLine* line, KbxRecordCell* cell, int rowIndex,
                        int columnIndex, const char* column) {
  if (cell) return cell;
  if (!first) return nullptr;
  int position = column && *column ? columnPosition(first, column) : -1;
  if (position >= 0) {
    if (rowForm(first)) return cellAt(line ? line : lineAt(first, rowIndex), position);
    return cellAt(lineAt(first, position), rowIndex);
  }
  return cellOf(first, rowIndex, columnIndex);
}

}  // namespace

// On a miss the output is cleared, so no earlier value survives in it.
int GetCellValue(COleVariant& out, KbxRecordLine* first, KbxRecordLine* line, KbxRecordCell* cell,
                 int rowIndex, int columnIndex, const char* column, int asText) {
  KbxRecordCell* found = findCell(first, line, cell, rowIndex, columnIndex, column);
  if (!found) {
    out.Clear();
    return 0;
  }
  if (asText)
    out = COleVariant(found->valueText.GetString());
  else
    out = found->value;
  return 1;
}

int SetCellValue(KbxRecordLine* first, KbxRecordLine* line, KbxRecordCell* cell, int rowIndex,
                 int columnIndex, const char* column, const VARIANT& value) {
  KbxRecordCell* found = findCell(first, line, cell, rowIndex, columnIndex, column);
  if (!found) return 0;
  // With equal types the value is stored first and the text derived from it; the other branch
  // works the opposite way.
  if (value.vt == found->value.vt) {
    found->value = value;
    setValueText(found);
  } else {
    // The cell keeps its type: the new value goes through its text.
    found->valueText = FormatValueText(value, found->decimals);
    // The type has to be read before ParseValue writes to the same variant.
    int fieldType = VarTypeToFieldType(found->value.vt);
    ParseValue(found->value, found->valueText, fieldType);
  }
  MarkCellModified(first, found);
  return 1;
}

// Finds the owning line by comparing cell pointers through the list. A cell outside the list still
// gets its own mark, but no line is touched.
void MarkCellModified(KbxRecordLine* first, KbxRecordCell* cell) {
  if (!cell) return;
  cell->modified = 1;
  for (KbxRecordLine* l = first; l; l = l->next)
    for (KbxRecordCell* c = l->firstCell; c; c = c->next)
      if (c == cell) {
        l->modified = 1;
        return;
      }
}

// Sets marks and never clears them. With all at 0 it only lifts cell marks to their lines;
// otherwise lines without cells are marked too.
void MarkModified(KbxRecordLine* first, int all) {
  for (KbxRecordLine* l = first; l; l = l->next) {
    for (KbxRecordCell* c = l->firstCell; c; c = c->next) {
      if (all) c->modified = 1;
      if (c->modified) l->modified = 1;
    }
    if (all) l->modified = 1;
  }
}

// Makes each index equal to the node's position again. The second dimension comes from the last
// line: three row-form lines of four cells give 3 rows and 4 columns. A null list gives 0 and 0.
int RenumberRecordset(int* rows, int* columns, KbxRecordLine* first) {
  return Guarded("RenumberRecordset", 0, [&]() -> int {
    int lines = 0;
    int lastCells = 0;
    for (KbxRecordLine* l = first; l; l = l->next, ++lines) {
      l->index = lines;
      lastCells = 0;
      for (KbxRecordCell* c = l->firstCell; c; c = c->next, ++lastCells) c->index = lastCells;
    }
    if (rows) *rows = first ? (rowForm(first) ? lines : lastCells) : 0;
    if (columns) *columns = first ? (rowForm(first) ? lastCells : lines) : 0;
    return 0;
  });
}

// An empty recordset gets a row-form line built from the definitions, row form clones its last
// line, and column form adds a cell to its lines. In column form newLine stays nullptr, since no
// line is made.
int AddRecord(KbxRecordLine** first, KbxRecordLine** newLine, int* rowCount, int rowNumber,
              const DsmColumnDef* columns) {
  if (newLine) *newLine = nullptr;
  // A negative rowNumber means append: with a count of 3 the new row gets index 3, and the count
  // rises to 4 at the end.
  const int index = rowNumber >= 0 ? rowNumber : (rowCount ? *rowCount : 0);
  // A new row is stored nowhere yet: it carries no stored row's mark.
  auto fillCell = [&](KbxRecordCell* cell, const DsmColumnDef* def, int fieldType) {
    cell->rowText = "";
    cell->rowHandle = "";
    // Added with OR, so flags the cell already carries are kept.
    if (def) cell->flags |= def->flags;
    cell->valueText = newCellText(def);
    ParseValue(cell->value, cell->valueText, fieldType);
    cell->modified = 1;
  };
  if (!*first) {
    KbxRecordLine* line = nullptr;
    NewRecordLine(&line, index, KBX_ROW_FORM, nullptr);
    int position = 0;
    for (const DsmColumnDef* def = columns; def; def = def->next, ++position) {
      KbxRecordCell* cell = nullptr;
      NewRecordCell(&cell, "", def->columnName, COleVariant(), position, def->width, def->decimals,
                    def->flags);
      fillCell(cell, def, def->fieldType);
      AppendRecordCell(line, cell);
    }
    *first = line;
    if (newLine) *newLine = line;
  } else if (rowForm(*first)) {
    KbxRecordLine* last = nullptr;
    LastRecordLine(&last, *first);
    KbxRecordLine* line = nullptr;
    CopyRecordLine(&line, last);
    line->index = index;
    line->name = "";
    line->rowHandle = "";
    for (KbxRecordCell* c = line->firstCell; c; c = c->next) {
      const DsmColumnDef* def = FindColumnDef(const_cast<DsmColumnDef*>(columns), c->columnName);
      int fieldType = def ? def->fieldType : VarTypeToFieldType(c->value.vt);
      fillCell(c, def, fieldType);
    }
    last->next = line;
    if (newLine) *newLine = line;
  } else {
    for (KbxRecordLine* l = *first; l; l = l->next) {
      KbxRecordCell* copy = nullptr;
      if (CopyRecordCell(&copy, l->lastCell) != 0) continue;
      // cellCount is read before the append, so a column of three cells gives its new cell index
      // 3.
      copy->index = rowNumber >= 0 ? rowNumber : l->cellCount;
      const DsmColumnDef* def = FindColumnDef(const_cast<DsmColumnDef*>(columns), l->name);
      fillCell(copy, def, def ? def->fieldType : VarTypeToFieldType(copy->value.vt));
      AppendRecordCell(l, copy);
    }
  }
  if (rowCount) ++*rowCount;
  return 1;
}

// Takes cursor->rowIndex as a list position and does not use the cursor's pointers. The cursor is
// emptied afterwards, because those pointers may refer to freed nodes.
int DeleteRecordAtCursor(KbxRecordLine** first, int* rowCount, KbxCursor* cursor) {
  return Guarded("DeleteRecordAtCursor", 0, [&]() -> int {
    if (!*first || !cursor || cursor->rowIndex < 0) return 0;
    const int row = cursor->rowIndex;
    if (rowForm(*first)) {
      // Walking the links rather than the nodes lets the removal of row 0 rewrite the caller's
      // head like any other link.
      KbxRecordLine** link = first;
      for (int i = 0; *link && i < row; ++i) link = &(*link)->next;
      if (!*link) return 0;
      KbxRecordLine* doomed = *link;
      *link = doomed->next;
      // Cut loose first, so that freeing the chain takes this line alone.
      doomed->next = nullptr;
      FreeRecordLines(&doomed);
    } else {
      for (KbxRecordLine* l = *first; l; l = l->next) {
        KbxRecordCell** link = &l->firstCell;
        for (int i = 0; *link && i < row; ++i) link = &(*link)->next;
        if (!*link) continue;
        KbxRecordCell* doomed = *link;
        *link = doomed->next;
        doomed->next = nullptr;
        FreeRecordCells(&doomed);
        --l->cellCount;
        // AddRecord copies lastCell in column form, so it must not go on pointing at the freed
        // cell.
        LastRecordCell(&l->lastCell, l->firstCell);
      }
    }
    int rows = 0;
    RenumberRecordset(&rows, nullptr, *first);
    if (rowCount) *rowCount = rows;
    *cursor = KbxCursor{};
    return 1;
  });
}

// Collects the column's texts with their row positions, chooses the row order, then relinks the
// existing nodes. The index fields stay as they were, so FindRecordByNumber answers by the old
// numbers until RenumberRecordset runs.
int SortByColumn(KbxRecordLine** first, const char* column, int flags) {
  if (!*first) return 1;
  int position = columnPosition(*first, column);
  if (position < 0) return 0;
  bool numeric = flags & KBX_SORT_NUMERIC;
  // Overrides KBX_SORT_NUMERIC in both directions: the type of the column's first cell alone
  // decides, and a column without cells counts as text.
  if (flags & KBX_SORT_BY_TYPE) {
    KbxRecordCell* model = cellOf(*first, 0, position);
    int type = model ? VarTypeToFieldType(model->value.vt) : KBX_FIELDTYPE_TEXT;
    numeric = (type >= KBX_FIELDTYPE_INT_1 && type <= KBX_FIELDTYPE_REAL_8) ||
              (type >= KBX_FIELDTYPE_UINT_1 && type <= KBX_FIELDTYPE_UINT_8);
  }
  // Ascending wins when both flags are set, and is also used when neither is.
  const bool descending = (flags & KBX_SORT_DESCENDING) && !(flags & KBX_SORT_ASCENDING);
  struct Key {
    CString text;
    int row;
  };
  std::vector<Key> keys;
  if (rowForm(*first)) {
    int row = 0;
    for (KbxRecordLine* l = *first; l; l = l->next, ++row) {
      KbxRecordCell* c = cellAt(l, position);
      keys.push_back({CString(c ? c->valueText.GetString() : ""), row});
    }
  } else {
    int row = 0;
    for (KbxRecordCell* c = lineAt(*first, position)->firstCell; c; c = c->next, ++row)
      keys.push_back({CString(c->valueText.GetString()), row});
  }
  // Repeated selection: texts take the earliest of equal keys, numbers the latest.
  auto better = [&](const Key& candidate, const Key& chosen) {
    // Later keys are compared with the one chosen so far, so <= and >= let an equal number replace
    // it. Ascending 5, 3, 3 in rows 0, 1, 2 gives rows 2, 1, 0 as numbers but 1, 2, 0 as texts.
    if (numeric) {
      double a = ParseReal(candidate.text), b = ParseReal(chosen.text);
      return descending ? a >= b : a <= b;
    }
    int order = candidate.text.Compare(chosen.text);
    return descending ? order > 0 : order < 0;
  };
  std::vector<int> order;
  std::vector<Key> rest = keys;
  while (!rest.empty()) {
    std::size_t pick = 0;
    for (std::size_t i = 1; i < rest.size(); ++i)
      if (better(rest[i], rest[pick])) pick = i;
    order.push_back(rest[pick].row);
    // erase keeps the remaining keys in row order, which the rule for equal keys depends on.
    rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(pick));
  }
  if (rowForm(*first)) {
    // Collected before relinking, which overwrites the next pointers. An order of 2, 0, 1 links
    // the third line to the first and that to the second. order[0] exists because the list is not
    // empty here.
    std::vector<KbxRecordLine*> lines;
    for (KbxRecordLine* l = *first; l; l = l->next) lines.push_back(l);
    for (std::size_t i = 0; i < order.size(); ++i)
      lines[static_cast<std::size_t>(order[i])]->next =
          i + 1 < order.size() ? lines[static_cast<std::size_t>(order[i + 1])] : nullptr;
    *first = lines[static_cast<std::size_t>(order[0])];
    return 1;
  }
  // The columns are rearranged by the same order, so that a row's cells move together; rows that a
  // shorter column lacks are skipped.
  for (KbxRecordLine* l = *first; l; l = l->next) {
    std::vector<KbxRecordCell*> cells;
    for (KbxRecordCell* c = l->firstCell; c; c = c->next) cells.push_back(c);
    std::vector<KbxRecordCell*> sorted;
    for (int row : order)
      if (static_cast<std::size_t>(row) < cells.size())
        sorted.push_back(cells[static_cast<std::size_t>(row)]);
    for (std::size_t i = 0; i < sorted.size(); ++i)
      sorted[i]->next = i + 1 < sorted.size() ? sorted[i + 1] : nullptr;
    l->firstCell = sorted.empty() ? nullptr : sorted.front();
    l->lastCell = sorted.empty() ? nullptr : sorted.back();
  }
  return 1;
}

// Appends copies of the matching lines to *result and leaves the source alone. -1 means the input
// cannot be filtered, which includes column form, while 0 means that nothing matched.
int FilterRecords(KbxRecordLine** result, KbxRecordLine** first, const char* column, const char* valueText,
                  int flags) {
  if (!*first || !(*first)->firstCell || !column || !*column || !valueText || !*valueText) return -1;
  int position = columnPosition(*first, column);
  if (position < 0 || !rowForm(*first)) return -1;
  KbxRecordCell* model = cellAt(*first, position);
  COleVariant filter;
  // The filter text takes the type of the column's first cell, so that values are compared with
  // values.
  ParseValue(filter, valueText, VarTypeToFieldType(model ? model->value.vt : static_cast<VARTYPE>(VT_BSTR)));
  // Starts behind whatever *result already holds, so the caller must initialise it, with nullptr
  // for a fresh list.
  KbxRecordLine** tail = result;
  while (*tail) tail = &(*tail)->next;
  int copies = 0;
  for (KbxRecordLine* l = *first; l; l = l->next) {
    KbxRecordCell* c = cellAt(l, position);
    if (!c || !CompareValues(filter, c->value, flags)) continue;
    CopyRecordLine(tail, l);
    tail = &(*tail)->next;
    ++copies;
  }
  return copies;
}

// Row form keeps a row's text in the line's name, column form in the cells' rowText, where the
// first line's cells are enough to search.
int FindRecordByRowText(KbxCursor* cursor, KbxRecordLine* first, const char* text) {
  *cursor = KbxCursor{};
  if (!first || !text) return 0;
  if (rowForm(first)) {
    int row = 0;
    for (KbxRecordLine* l = first; l; l = l->next, ++row)
      if (l->name == text) return PlaceCursor(cursor, l, nullptr, row, -1), 1;
    return 0;
  }
  int position = 0;
  for (KbxRecordCell* c = first->firstCell; c; c = c->next, ++position)
    if (c->rowText == text) return PlaceCursor(cursor, first, c, -1, position), 1;
  return 0;
}

namespace {

// Moves along one axis: lines of a row-form recordset for rows, cells for
// columns (mirrored in column form).
int moveCursor(KbxCursor* cursor, KbxRecordLine* first, int offset, bool byRow) {
  if (!cursor || !first) return 0;
  if (offset == 0) return 1;
  const bool alongLines = byRow == rowForm(first);
  int& index = byRow ? cursor->rowIndex : cursor->columnIndex;
  // A move before the start stops at 0: index 1 with offset -5 gives target 0. A move past the end
  // fails instead and leaves the cursor as it was.
  const int target = std::max(0, index + offset);
  if (alongLines) {
    // The links run forward only, so a step back restarts at the head. A step forward goes on from
    // the current line and trusts index to be its position: from 2 with offset 3 it follows three
    // links to reach 5.
    KbxRecordLine* from = offset > 0 && cursor->line ? cursor->line : first;
    int position = offset > 0 && cursor->line ? std::max(index, 0) : 0;
    for (; from && position < target; from = from->next) ++position;
    if (!from) return 0;
    cursor->line = from;
    cursor->cell = nullptr;
    index = target;
    return 1;
  }
  KbxRecordLine* line = cursor->line ? cursor->line : first;
  KbxRecordCell* from = offset > 0 && cursor->cell ? cursor->cell : line->firstCell;
  int position = offset > 0 && cursor->cell ? std::max(index, 0) : 0;
  for (; from && position < target; from = from->next) ++position;
  if (!from) return 0;
  cursor->line = line;
  cursor->cell = from;
  index = target;
  return 1;
}

}  // namespace

int MoveRecord(KbxCursor* cursor, KbxRecordLine* first, int offset) {
  return moveCursor(cursor, first, offset, true);
}

int MoveColumn(KbxCursor* cursor, KbxRecordLine* first, int offset) {
  return moveCursor(cursor, first, offset, false);
}

// Brings pointers and indexes back into agreement: a node still held gives its index to the
// cursor, then both nodes are looked up again by index. Held nodes must still exist, because they
// are read first.
int SyncCursor(KbxCursor* cursor, KbxRecordLine* first) {
  return Guarded("SyncCursor", 0, [&]() -> int {
    if (!cursor || !first) return 0;
    const bool rows = rowForm(first);
    if (cursor->line) (rows ? cursor->rowIndex : cursor->columnIndex) = cursor->line->index;
    if (cursor->cell) (rows ? cursor->columnIndex : cursor->rowIndex) = cursor->cell->index;
    const int lineKey = rows ? cursor->rowIndex : cursor->columnIndex;
    const int cellKey = rows ? cursor->columnIndex : cursor->rowIndex;
    // Emptied before the search, so a number that is not in the recordset leaves nullptr although
    // the answer is 1.
    cursor->line = nullptr;
    cursor->cell = nullptr;
    for (KbxRecordLine* l = first; l; l = l->next)
      if (l->index == lineKey) {
        cursor->line = l;
        for (KbxRecordCell* c = l->firstCell; c; c = c->next)
          if (c->index == cellKey) cursor->cell = c;
        break;
      }
    return 1;
  });
}

// Tries the cell, then the column's name, then columnIndex, which is matched with the index
// fields. The first row speaks for the column, so a column without cells has no type and the
// answer is 0.
int GetColumnFieldType(int* type, KbxRecordLine* first, KbxRecordCell* cell, int columnIndex,
                       const char* column) {
  *type = 0;
  const KbxRecordCell* found = cell;
  if (!found && first) {
    int position = column && *column ? columnPosition(first, column) : -1;
    if (position >= 0) found = cellOf(first, 0, position);
  }
  if (!found && first && columnIndex >= 0) {
    if (rowForm(first)) {
      for (KbxRecordCell* c = first->firstCell; c && !found; c = c->next)
        if (c->index == columnIndex) found = c;
    } else {
      for (KbxRecordLine* l = first; l && !found; l = l->next)
        if (l->index == columnIndex) found = l->firstCell;
    }
  }
  if (!found) return 0;
  *type = VarTypeToFieldType(found->value.vt);
  return 1;
}

// Texts are added behind those already in the list. In column form a column too short for the row
// adds an empty text, so the texts still line up with the columns.
int GetRowTexts(CStringList* texts, KbxRecordLine* first, KbxRecordLine* line, int rowIndex) {
  return Guarded("GetRowTexts", 0, [&]() -> int {
    if (!texts || !first) return 0;
    if (rowForm(first)) {
      KbxRecordLine* row = line ? line : lineAt(first, rowIndex);
      if (!row) return 0;
      for (KbxRecordCell* c = row->firstCell; c; c = c->next) texts->AddTail(c->valueText);
      return 1;
    }
    if (rowIndex < 0) return 0;
    for (KbxRecordLine* l = first; l; l = l->next) {
      KbxRecordCell* c = cellAt(l, rowIndex);
      texts->AddTail(c ? c->valueText.GetString() : "");
    }
    return 1;
  });
}

// A name takes precedence over columnIndex. In column form, a negative columnIndex without a name
// selects the line passed in.
int GetColumnTexts(CStringList* texts, KbxRecordLine* first, KbxRecordLine* line, int columnIndex,
                   const char* column) {
  if (!texts || !first) return 0;
  const bool named = column && *column;
  int position = named ? columnPosition(first, column) : columnIndex;
  if (!rowForm(first)) {
    KbxRecordLine* target =
        named ? FindLineByName(first, column) : (position < 0 ? line : lineAt(first, position));
    if (!target) return 0;
    for (KbxRecordCell* c = target->firstCell; c; c = c->next) texts->AddTail(c->valueText);
    return 1;
  }
  for (KbxRecordLine* l = first; l; l = l->next) {
    KbxRecordCell* c = cellAt(l, position);
    texts->AddTail(c ? c->valueText.GetString() : "");
  }
  return 1;
}

// Refuses column form because a line's name is the column name there, and columnPosition searches
// by it. Unlike SetRowTextAtCursor, it sets no modified mark.
int SetLineName(KbxRecordLine* line, const char* text) {
  if (!line || !text || line->orientation != KBX_ROW_FORM) return 0;
  line->name = text;
  for (KbxRecordCell* c = line->firstCell; c; c = c->next) c->rowText = text;
  return 1;
}

// Row form gets one more cell in each line; column form and an empty recordset get a new
// column-form line, and only then is newLine filled.
int AddColumn(KbxRecordLine** first, KbxRecordLine** newLine, int* columnCount, const DsmColumnDef* def) {
  if (newLine) *newLine = nullptr;
  if (!first || !def) return 0;
  const bool autoNumber = def->flags & KBX_COLUMN_AUTONUMBER;
  auto makeCell = [&](int index, int number) {
    // Existing rows are numbered from 1 here, where newCellText would leave an autonumber empty.
    CString text = autoNumber ? CString(std::to_string(number).c_str()) : newCellText(def);
    KbxRecordCell* cell = nullptr;
    NewRecordCell(&cell, "", def->columnName, COleVariant(), index, def->width, def->decimals, def->flags);
    cell->valueText = text;
    ParseValue(cell->value, text, def->fieldType);
    cell->modified = 1;
    return cell;
  };
  if (*first && rowForm(*first)) {
    int number = 1;
    for (KbxRecordLine* l = *first; l; l = l->next, ++number) {
      int next = 0;
      // One past the highest index in the line, so cells indexed 0, 1 and 4 are followed by 5.
      for (KbxRecordCell* c = l->firstCell; c; c = c->next) next = std::max(next, c->index + 1);
      AppendRecordCell(l, makeCell(next, number));
      l->modified = 1;
    }
    if (columnCount) *columnCount = CountColumns(*first);
    return 1;
  }
  const int rows = CountRows(*first);
  int lines = 0;
  KbxRecordLine* last = nullptr;
  if (*first) lines = LastRecordLine(&last, *first);
  KbxRecordLine* line = nullptr;
  NewRecordLine(&line, lines, KBX_COLUMN_FORM, def->columnName);
  for (int row = 0; row < rows; ++row) AppendRecordCell(line, makeCell(row, row + 1));
  if (last)
    last->next = line;
  else
    *first = line;
  if (newLine) *newLine = line;
  if (columnCount) *columnCount = lines + 1;
  return 1;
}

int ProbeRecordset(const KbxRecordLine* first) {
  return Guarded("ProbeRecordset", 0, [&]() -> int {
    // Touching the first word is the whole probe: a recordset that cannot
    // be read faults here, under the guard, and not in the caller.
    if (first) {
      // volatile keeps the compiler from dropping a read whose result is not used.
      const volatile int* word = &first->index;
      (void)*word;
    }
    return 0;
  });
}

int FindRecordByLinkValue(KbxCursor* cursor, const DsmLinkDef* link, KbxRecordLine* first,
                          const VARIANT& value) {
  *cursor = KbxCursor{};
  if (!link || link->keyColumn.IsEmpty()) return 0;
  return FindRecordByValue(cursor, first, link->keyColumn, value);
}

// The cursor is passed by value, so the caller's own stays where it is and only the answer comes
// back.
int FindRecordByLinkKey(KbxCursor cursor, const DsmLinkDef* link, KbxRecordLine* first,
                        const VARIANT& value) {
  return FindRecordByLinkValue(&cursor, link, first, value);
}

int GetLinkKeyValue(COleVariant& out, KbxRecordLine* first, KbxRecordLine* line, KbxRecordCell* cell,
                    int rowIndex, int columnIndex, const DsmLinkDef* link, int asText) {
  if (!link || !first) {
    out.Clear();
    return 0;
  }
  return GetCellValue(out, first, line, cell, rowIndex, columnIndex, link->keyColumn, asText);
}

// Goes through SetCellValue, so the cell keeps its type and the change is marked.
int SetLinkKeyValue(KbxRecordLine* first, KbxRecordLine* line, KbxRecordCell* cell, int rowIndex,
                    int columnIndex, const DsmLinkDef* link, const VARIANT& value) {
  if (!link || !first) return 0;
  return SetCellValue(first, line, cell, rowIndex, columnIndex, link->keyColumn, value);
}

int AppendFilteredRecords(KbxRecordset** target, KbxRecordset** source, const char* column,
                          const char* valueText, int flags) {
  if (!source || !*source || !(*source)->firstLine || !target || !*target) return -1;
  // The copies are gathered in a chain of their own. If target and source were the same recordset,
  // appending directly would let the filter meet its own copies.
  KbxRecordLine* copies = nullptr;
  const int count = FilterRecords(&copies, &(*source)->firstLine, column, valueText, flags);
  if (count <= 0) {
    FreeRecordLines(&copies);
    return count;
  }
  KbxRecordLine** tail = &(*target)->firstLine;
  while (*tail) tail = &(*tail)->next;
  *tail = copies;
  (*target)->rowCount += count;
  LastRecordLine(&(*target)->lastLine, (*target)->firstLine);
  return count;
}

// Links the given nodes themselves, not copies. RemoveColumnDef frees such nodes with delete, so
// they must come from new and belong to no other list.
int AppendColumnDefs(DsmTableDef* table, DsmColumnDef* columns) {
  return Guarded("AppendColumnDefs", KBX_ERR_COLUMN_LIST, [&]() -> int {
    if (!table) return KBX_ERR_TABLE_LIST;
    if (!columns) return KBX_ERR_COLUMN_LIST;
    DsmColumnDef** tail = &table->columns;
    while (*tail) tail = &(*tail)->next;
    *tail = columns;
    return 0;
  });
}

// Removes and frees the first column whose name matches without regard to case; pointers to that
// definition are invalid afterwards. 0 is success.
int RemoveColumnDef(DsmTableDef* table, const char* column) {
  return Guarded("RemoveColumnDef", KBX_ERR_COLUMN, [&]() -> int {
    if (!table) return KBX_ERR_TABLE_LIST;
    if (!table->columns) return KBX_ERR_COLUMN_LIST;
    if (!column || !*column) return KBX_ERR_COLUMN;
    for (DsmColumnDef** at = &table->columns; *at; at = &(*at)->next) {
      if ((*at)->columnName.CompareNoCase(column) != 0) continue;
      DsmColumnDef* gone = *at;
      *at = gone->next;
      delete gone;
      return 0;
    }
    return KBX_ERR_COLUMN;
  });
}

namespace {

// Appends a chain, numbering the appended nodes after the highest index present.
template <typename Node>
void appendNumbered(Node** chain, Node* append) {
  // Starting at -1 gives the first node of an empty chain index 0. Indexes 0, 3, 1 are followed by
  // 4, whatever the chain's length.
  int highest = -1;
  Node** tail = chain;
  for (; *tail; tail = &(*tail)->next) highest = std::max(highest, (*tail)->index);
  *tail = append;
  for (Node* n = append; n; n = n->next) n->index = ++highest;
}

}  // namespace

// The line takes over the cells themselves. Its cellCount and lastCell are computed afresh,
// because appendNumbered changes only links and indexes.
int AppendCellsToLine(KbxRecordLine** line, KbxRecordCell* cells) {
  return Guarded("AppendCellsToLine", KBX_ERR_RECORDSET, [&]() -> int {
    if (!line || !*line) return KBX_ERR_RECORDSET;
    if (!cells) return KBX_ERR_COLUMN_LIST;
    appendNumbered(&(*line)->firstCell, cells);
    (*line)->cellCount = LastRecordCell(&(*line)->lastCell, (*line)->firstCell);
    return 0;
  });
}

int AppendNodes(KbxRecordLine** chain, KbxRecordLine* append) {
  return Guarded("AppendNodes", KBX_ERR_RECORDSET, [&]() -> int {
    if (!chain || !append) return KBX_ERR_RECORDSET;
    appendNumbered(chain, append);
    return 0;
  });
}

// Handles the bare chain only; for cells that belong to a line, AppendCellsToLine also refreshes
// the count and tail.
int AppendNodes(KbxRecordCell** chain, KbxRecordCell* append) {
  return Guarded("AppendNodes", KBX_ERR_RECORDSET, [&]() -> int {
    if (!chain || !append) return KBX_ERR_RECORDSET;
    appendNumbered(chain, append);
    return 0;
  });
}

// Swaps lines and cells by copying, so three lines of two cells become two lines of three. *result
// is freed first, so it must not hold the list being read.
int TransposeRecordset(KbxRecordLine** result, const KbxRecordLine* first) {
  if (!result) return 0;
  FreeRecordLines(result);
  if (!first) return 0;
  // The lines to make: one per cell position of the first line.
  const bool fromRows = rowForm(first);
  int made = 0;
  KbxRecordLine** tail = result;
  for (const KbxRecordCell* model = first->firstCell; model; model = model->next, ++made) {
    auto* line = new KbxRecordLine;
    line->index = made;
    line->orientation = fromRows ? KBX_COLUMN_FORM : KBX_ROW_FORM;
    line->name = fromRows ? model->columnName.GetString() : model->rowText.GetString();
    if (!fromRows) line->rowHandle = model->rowHandle;
    int position = 0;
    for (const KbxRecordLine* l = first; l; l = l->next, ++position) {
      const KbxRecordCell* source = cellAt(const_cast<KbxRecordLine*>(l), made);
      // A missing cell is left out, but position still counts its line: if the second of three
      // lines lacks it, the copies are indexed 0 and 2.
      if (!source) continue;
      KbxRecordCell* copy = nullptr;
      CopyRecordCell(&copy, source);
      copy->index = position;
      AppendRecordCell(line, copy);
    }
    *tail = line;
    tail = &line->next;
  }
  return made;
}
