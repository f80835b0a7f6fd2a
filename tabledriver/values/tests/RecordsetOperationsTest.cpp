/*
 * Checks the operations on chains of record lines: sorting, finding, setting cells, adding,
 * filtering, deleting, appending and transposing. The tests build small chains with a helper and
 * then check both the links and the indexes, since callers address rows by index while the
 * operations walk the links. Expected return values are row counts, 1 or 0 for found or not, -1
 * for a filter that cannot run, or an error code, depending on the operation. Each test frees the
 * chains it ends up owning.
 */
#include "tabledriver/values/RecordsetOperations.h"

#include <gtest/gtest.h>

#include "tabledriver/values/FieldValues.h"
#include "tabledriver/values/Recordsets.h"

namespace {

// Row-form lines with the INT_4 column "Nr" and the text column "Name".
KbxRecordLine* rows(std::initializer_list<std::pair<const char*, const char*>> values) {
  KbxRecordset* set = nullptr;
  CreateRecordset(&set, "DICT", "A", "a.mdb", "T", nullptr);
  int index = 0;
  for (const auto& [nr, name] : values) {
    // The line and cell pointers are only used to hand each new node to its parent; once appended,
    // the nodes are reached through the recordset.
    KbxRecordLine* line = nullptr;
    NewRecordLine(&line, index++, KBX_ROW_FORM, nullptr);
    COleVariant number, text;
    ParseValue(number, nr, KBX_FIELDTYPE_INT_4);
    ParseValue(text, name, KBX_FIELDTYPE_TEXT);
    KbxRecordCell* cell = nullptr;
    NewRecordCell(&cell, "", "Nr", number, 0, 4, 0, 0);
    AppendRecordCell(line, cell);
    NewRecordCell(&cell, "", "Name", text, 1, 250, 0, 0);
    AppendRecordCell(line, cell);
    AppendRecordLine(set, line);
  }
  KbxRecordLine* first = set->firstLine;
  // The lines are detached before the recordset is freed, so that FreeRecordset cannot reach them.
  // The caller owns the returned chain and ends it with FreeRecordLines.
  set->firstLine = set->lastLine = nullptr;
  FreeRecordset(&set);
  return first;
}

// Lists the stored indexes in chain order. After a sort these are still the numbers given at
// creation, so they show where each row came from.
std::vector<int> order(const KbxRecordLine* first) {
  std::vector<int> out;
  for (const KbxRecordLine* l = first; l; l = l->next) out.push_back(l->index);
  return out;
}

TEST(RecordsetOperationsTest, SortsByNumberOrTextWithTheirTieRules) {
  // The rows are 0: "2", 1: "10", 2: "2". Sorted as numbers, the two equal rows come out as 2
  // before 0 in both directions, giving 2, 0, 1 upwards and 1, 2, 0 downwards. Sorted as text,
  // "10" precedes "2" and the equal rows stay 0 before 2. With both direction flags set, the order
  // is the ascending one.
  struct Case {
    int flags;
    std::vector<int> expected;
  } cases[] = {
      {KBX_SORT_NUMERIC | KBX_SORT_DESCENDING, {1, 2, 0}},  // equal numbers: the latest first
      {0, {1, 0, 2}},                                       // text: "10" < "2", equal texts keep their order
      {KBX_SORT_NUMERIC, {2, 0, 1}},
      {KBX_SORT_BY_TYPE, {2, 0, 1}},  // an INT_4 column sorts as numbers
      {KBX_SORT_DESCENDING | KBX_SORT_ASCENDING, {1, 0, 2}},
  };
  for (const Case& c : cases) {
    // Sorting relinks the chain through the head pointer, so every case starts from freshly built
    // rows.
    KbxRecordLine* first = rows({{"2", "a"}, {"10", "b"}, {"2", "c"}});
    EXPECT_EQ(SortByColumn(&first, "nr", c.flags), 1);
    EXPECT_EQ(order(first), c.expected) << c.flags;
    FreeRecordLines(&first);
  }
  KbxRecordLine* first = rows({{"1", "a"}});
  // An unknown column is answered with 0; the rows remain the caller's to free.
  EXPECT_EQ(SortByColumn(&first, "Fehlt", 0), 0);
  FreeRecordLines(&first);
}

TEST(RecordsetOperationsTest, FindsRowsByValueNumberAndCell) {
  KbxRecordLine* first = rows({{"5", "a"}, {"7", "b"}, {"9", "c"}});
  KbxCursor cursor;
  // The column name is matched without regard to case, and the text "7" finds the integer 7
  // because the search value is taken in the column's type.
  EXPECT_EQ(FindRecordByValue(&cursor, first, "NR", COleVariant("7")), 1);  // text 7 as INT_4
  EXPECT_EQ(cursor.rowIndex, 1);
  EXPECT_EQ(cursor.columnIndex, 0);
  EXPECT_EQ(cursor.line, first->next);
  // The cursor still points at row 1 from the search before. A miss has to clear it, or a caller
  // that ignores the return value would work on the wrong row.
  EXPECT_EQ(FindRecordByValue(&cursor, first, "Fehlt", COleVariant("7")), 0);
  EXPECT_EQ(cursor.line, nullptr);
  EXPECT_EQ(cursor.rowIndex, -1);
  EXPECT_EQ(FindRecordByValue(&cursor, first, "Nr", COleVariant("sieben")), 0);
  EXPECT_EQ(FindCellByName(&cursor, first, 2, "name"), 1);
  EXPECT_EQ(cursor.cell->valueText, "c");
  // A negative row number counts as not found.
  EXPECT_EQ(FindRecordByNumber(&cursor, first, -1), 0);
  EXPECT_EQ(ColumnMaximum(first, "Nr"), 9);
  EXPECT_EQ(CountRows(first), 3);
  EXPECT_EQ(CountColumns(first), 2);
  FreeRecordLines(&first);
}

TEST(RecordsetOperationsTest, SettingAValueKeepsTheCellsTypeAndMarksIt) {
  KbxRecordLine* first = rows({{"5", "a"}, {"7", "b"}});
  // The marks are cleared first, so any mark seen below was set by SetCellValue.
  for (KbxRecordLine* l = first; l; l = l->next) {
    l->modified = 0;
    for (KbxRecordCell* c = l->firstCell; c; c = c->next) c->modified = 0;
  }
  // Row 1, column 0 is addressed by index. The text "12" is converted to the cell's own VT_I4 and
  // the display text is renewed with it; the mark goes on the cell and on its line, while the
  // neighbouring line stays unmarked.
  EXPECT_EQ(SetCellValue(first, nullptr, nullptr, 1, 0, "Nr", COleVariant("12")), 1);
  KbxRecordCell* cell = first->next->firstCell;
  EXPECT_EQ(cell->value.vt, VT_I4);
  EXPECT_EQ(cell->value.lVal, 12);
  EXPECT_EQ(cell->valueText, "12");
  EXPECT_EQ(cell->modified, 1);
  EXPECT_EQ(first->next->modified, 1);
  EXPECT_EQ(first->modified, 0);
  // Column -1 means the row itself and not a cell: the text becomes the line's name and is
  // repeated in the row text of its cells, checked here on the last one.
  EXPECT_EQ(SetRowTextAtCursor(first, nullptr, nullptr, 0, -1, "1F"), 1);
  EXPECT_EQ(first->name, "1F");
  EXPECT_EQ(first->lastCell->rowText, "1F");
  FreeRecordLines(&first);
}

TEST(RecordsetOperationsTest, AddsFilterAndDeletesRows) {
  DsmColumnDef* columns = nullptr;
  NewColumnDef(&columns, "Nr", "", KBX_FIELDTYPE_INT_4, 4, 0, KBX_COLUMN_AUTONUMBER, "");
  NewColumnDef(&columns->next, "Name", "", KBX_FIELDTYPE_TEXT, 250, 0, KBX_COLUMN_DEFAULT, "neu");
  KbxRecordLine* first = nullptr;
  KbxRecordLine* added = nullptr;
  int count = 0;
  // The chain is still empty, so the new row also becomes its head. Position -1 adds at the end,
  // as the second call shows with index 1.
  AddRecord(&first, &added, &count, -1, columns);
  ASSERT_EQ(added, first);
  EXPECT_EQ(first->lastCell->valueText, "neu");
  EXPECT_EQ(first->firstCell->valueText, "");  // numbered when written
  AddRecord(&first, &added, &count, -1, columns);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(added->index, 1);
  KbxRecordLine* found = nullptr;
  // Both rows hold the default "neu", which matches "NE*" only because the comparison is made in
  // upper case.
  EXPECT_EQ(FilterRecords(&found, &first, "Name", "NE*",
                          KBX_COMPARE_TEXT | KBX_COMPARE_UPPER | KBX_COMPARE_WILDCARD),
            2);
  // A missing column gives -1, which keeps it apart from 0 for a filter that matched nothing.
  EXPECT_EQ(FilterRecords(&found, &first, "Fehlt", "x", 0), -1);
  // The found rows are a chain of their own: they are freed here while the deletions below go on
  // using first.
  FreeRecordLines(&found);
  KbxCursor cursor{nullptr, nullptr, 0, -1};
  EXPECT_EQ(DeleteRecordAtCursor(&first, &count, &cursor), 1);
  EXPECT_EQ(count, 1);
  // The remaining row had index 1 and moves up to 0, so indexes stay without gaps after a
  // deletion.
  EXPECT_EQ(first->index, 0);
  // The row index is set again, so that the second deletion does not depend on where the first
  // left the cursor.
  cursor.rowIndex = 0;
  EXPECT_EQ(DeleteRecordAtCursor(&first, &count, &cursor), 1);
  EXPECT_EQ(first, nullptr);
  EXPECT_EQ(count, 0);
  FreeColumnDefs(&columns);
}

TEST(RecordsetOperationsTest, AppendsFilteredRowsCellsAndColumnDefinitions) {
  KbxRecordset* source = nullptr;
  CreateRecordset(&source, "DICT", "A", "a.mdb", "T", nullptr);
  source->firstLine = rows({{"1", "x"}, {"2", "y"}, {"3", "x"}});
  KbxRecordset* target = nullptr;
  CreateRecordset(&target, "DICT", "A", "a.mdb", "T", nullptr);
  target->firstLine = rows({{"9", "z"}});
  // The line was hung in directly, past AppendRecordLine, so the count is set by hand; the two
  // matching rows then bring it to 3.
  target->rowCount = 1;
  EXPECT_EQ(AppendFilteredRecords(&target, &source, "Name", "x", KBX_COMPARE_TEXT), 2);
  EXPECT_EQ(target->rowCount, 3);
  EXPECT_EQ(target->lastLine->firstCell->valueText, "3");
  EXPECT_EQ(AppendFilteredRecords(&target, &source, "Fehlt", "x", 0), -1);
  // A null target is refused with -1; no recordset is made for it.
  KbxRecordset* none = nullptr;
  EXPECT_EQ(AppendFilteredRecords(&none, &source, "Name", "x", 0), -1);

  // Cells numbered after the highest index present; codes as the table gives them.
  KbxRecordLine* line = target->firstLine;
  KbxRecordCell* cells = nullptr;
  // Both copies carry index 0 from their source cell. The line already has cells 0 and 1, so
  // appending must renumber the copies to 2 and 3 and bring the count to 4.
  CopyRecordCell(&cells, line->firstCell);
  CopyRecordCell(&cells->next, line->firstCell);
  EXPECT_EQ(AppendCellsToLine(&line, cells), 0);
  EXPECT_EQ(line->cellCount, 4);
  EXPECT_EQ(line->lastCell->index, 3);
  EXPECT_EQ(line->lastCell->next, nullptr);
  KbxRecordLine* noLine = nullptr;
  // A missing line is reported before missing cells: both are null here and the answer is 27,
  // while a valid line without cells gives 17.
  EXPECT_EQ(AppendCellsToLine(&noLine, nullptr), 27);
  EXPECT_EQ(AppendCellsToLine(&line, nullptr), 17);
  KbxRecordLine* more = rows({{"4", "w"}});
  // The appended line was built in a chain of its own and has index 0; it must become 3 to follow
  // the three lines already there.
  EXPECT_EQ(AppendNodes(&source->firstLine, more), 0);
  EXPECT_EQ(order(source->firstLine), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(AppendNodes(&source->firstLine, nullptr), 27);

  DsmTableDef table;
  DsmColumnDef* columns = nullptr;
  NewColumnDef(&columns, "Nr", "", KBX_FIELDTYPE_INT_4, 4, 0, 0, "");
  NewColumnDef(&columns->next, "Name", "", KBX_FIELDTYPE_TEXT, 250, 0, 0, "");
  // The codes tell the cases apart: 15 for no table, 17 for a table or an argument without
  // columns, 21 for a name that is empty or not found.
  EXPECT_EQ(AppendColumnDefs(nullptr, columns), 15);
  EXPECT_EQ(RemoveColumnDef(&table, "Nr"), 17);
  EXPECT_EQ(AppendColumnDefs(&table, nullptr), 17);
  EXPECT_EQ(AppendColumnDefs(&table, columns), 0);
  EXPECT_EQ(RemoveColumnDef(&table, ""), 21);
  EXPECT_EQ(RemoveColumnDef(&table, "Fehlt"), 21);
  // Removing the first definition must move the table's head to "Name"; the lookup ignores case.
  EXPECT_EQ(RemoveColumnDef(&table, "nr"), 0);
  ASSERT_TRUE(table.columns);
  EXPECT_EQ(table.columns->columnName, "Name");
  EXPECT_EQ(table.columns->next, nullptr);
  FreeColumnDefs(&table.columns);
  FreeRecordset(&source);
  FreeRecordset(&target);
}

TEST(RecordsetOperationsTest, TransposingTurnsColumnsIntoLinesAndBack) {
  KbxRecordLine* first = rows({{"1", "a"}, {"2", "b"}});
  // The line names have no column of their own, so they have to travel with the cells to be there
  // again after transposing twice.
  SetLineName(first, "r0");
  SetLineName(first->next, "r1");
  KbxRecordLine* columns = rows({{"7", "old"}});  // freed first
  // The answer is the number of lines made, one per column. Line "Name" then holds "a" and "b",
  // with the old row number as the cell index.
  EXPECT_EQ(TransposeRecordset(&columns, first), 2);
  ASSERT_TRUE(columns && columns->next);
  EXPECT_EQ(columns->orientation, KBX_COLUMN_FORM);
  EXPECT_EQ(columns->next->name, "Name");
  EXPECT_EQ(columns->next->firstCell->valueText, "a");
  EXPECT_EQ(columns->next->lastCell->valueText, "b");
  EXPECT_EQ(columns->next->lastCell->index, 1);
  KbxRecordLine* back = nullptr;
  // The second pass reads the column form and restores rows: the cells regain their column names
  // and the second line its name "r1".
  EXPECT_EQ(TransposeRecordset(&back, columns), 2);
  ASSERT_TRUE(back && back->next);
  EXPECT_EQ(back->orientation, KBX_ROW_FORM);
  EXPECT_EQ(back->next->name, "r1");
  EXPECT_EQ(back->next->lastCell->valueText, "b");
  EXPECT_EQ(back->next->lastCell->columnName, "Name");
  FreeRecordLines(&first);
  FreeRecordLines(&columns);
  FreeRecordLines(&back);
}

}  // namespace
