// The kernel's recordset and record-link functions: their checks in order,
// the codes they turn the operations' answers into, and the recordset after.
#include "tabledriver/kernel/RecordsetInterface.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "tabledriver/values/RecordsetOperations.h"
#include "tabledriver/values/Recordsets.h"

namespace {

// A recordset of the table (Nr INT_4, Name TEXT) made through the kernel's
// own functions: one row per pair.
class RecordsetInterfaceTest : public ::testing::Test {
 protected:
  // Fills the rows the way a caller would: AddRow appends a line at the end of the list, so
  // LastRecordLine finds the one just added. Values are then placed by that line and a column
  // name, with both indexes at -1. The tests count on the result, Nr 1, 2, 3 beside Anna, Berta,
  // Carl, at row indexes 0 to 2.
  void SetUp() override {
    NewColumnDef(&columns, "Nr", "", KBX_FIELDTYPE_INT_4, 4, 0, 0, "0");
    // Chained behind Nr, which makes Nr column 0 and Name column 1; the column moves rely on this
    // order. The last arguments are the defaults, "0" and an empty text, that an inserted row
    // shows later.
    NewColumnDef(&columns->next, "Name", "", KBX_FIELDTYPE_TEXT, 250, 0, 0, "");
    for (const auto& [nr, name] :
         std::vector<std::pair<int, const char*>>{{1, "Anna"}, {2, "Berta"}, {3, "Carl"}}) {
      ASSERT_EQ(KBX$RS_AddRow(&first, &rowCount, columns), 0);
      KbxRecordLine* last = nullptr;
      LastRecordLine(&last, first);
      ASSERT_EQ(
          KBX$RS_SetValue(first, last, nullptr, -1, -1, "Nr", COleVariant(static_cast<long>(nr)).Detach()),
          0);
      ASSERT_EQ(KBX$RS_SetValue(first, last, nullptr, -1, -1, "Name", COleVariant(name).Detach()), 0);
    }
    // The link names Nr as its key column, so record keys are read from and written to the number
    // column.
    link.linkName = "L";
    link.keyColumn = "Nr";
  }
  void TearDown() override {
    FreeRecordLines(&first);
    FreeColumnDefs(&columns);
  }
  // The texts of one column from the first row to the last, picked by name alone since the cursor
  // is empty. It checks with EXPECT because ASSERT returns without a value and cannot be used in a
  // function that returns one.
  std::vector<std::string> column(const char* name) {
    CStringList texts;
    EXPECT_EQ(KBX$RS_GetColumnTexts(&texts, first, KbxCursor{}, name), 0);
    std::vector<std::string> out;
    for (POSITION p = texts.GetHeadPosition(); p;) out.push_back(texts.GetNext(p).GetString());
    return out;
  }
  // Without line and cell pointers a function has to find the row through its index, which counts
  // from 0; the column stays open at -1.
  static KbxCursor row(int index) { return KbxCursor{nullptr, nullptr, index, -1}; }
  // Detach takes the string out of the temporary COleVariant, whose destructor would otherwise
  // free it before the called function reads it.
  static VARIANT text(const char* s) { return COleVariant(s).Detach(); }

  DsmColumnDef* columns = nullptr;
  // Head of the row list. Functions that can change which row comes first take its address, and
  // TearDown frees from here, so it must always be the current head.
  KbxRecordLine* first = nullptr;
  // Kept up to date by the functions that add, insert or delete rows, which receive its address.
  int rowCount = 0;
  DsmLinkDef link;
};

using Names = std::vector<std::string>;

// The same gap can give different codes: an unknown column is 21 for GetFieldType but 1 for
// SortByColumn, and a missing column is 36 for GetValue but 21 for FindValue.
TEST_F(RecordsetInterfaceTest, ChecksComeInOrderAndAnswersBecomeCodes) {
  KbxCursor at;
  CStringList texts;
  int type = -1;
  double maximum = -1;
  COleVariant value;
  // All calls run while this list is built, from top to bottom, before the loop compares anything.
  // The order therefore matters: "1F" has to be set on row 1 before FindRowText can find it. In
  // the first case both the text and the recordset are missing, and 31 shows that the text is
  // checked first.
  const std::vector<std::tuple<const char*, int, int>> cases = {
      {"empty text before the recordset", KBX$RS_SetRowText(nullptr, KbxCursor{}, ""), 31},
      {"no recordset", KBX$RS_SetRowText(nullptr, row(0), "1F"), 27},
      {"no row", KBX$RS_SetRowText(first, KbxCursor{}, "1F"), 32},
      {"row text set", KBX$RS_SetRowText(first, row(1), "1F"), 0},
      {"found by row text", KBX$RS_FindRowText(&at, first, "1F"), 0},
      {"unknown row text", KBX$RS_FindRowText(&at, first, "2A"), 33},
      {"no column given", KBX$RS_GetFieldType(&type, first, KbxCursor{}, ""), 36},
      {"unknown column", KBX$RS_GetFieldType(&type, first, KbxCursor{}, "Zz"), 21},
      {"row beyond the rows", KBX$RS_GetRowTexts(&texts, first, row(9)), 34},
      {"no row position", KBX$RS_GetRowTexts(&texts, first, KbxCursor{}), 32},
      {"maximum of an unknown column", KBX$RS_GetColumnMaximum(&maximum, first, "Zz"), 21},
      {"maximum", KBX$RS_GetColumnMaximum(&maximum, first, "nr"), 0},
      {"negative row", KBX$RS_FindRow(&at, first, -1), 32},
      {"missing row", KBX$RS_FindRow(&at, first, 7), 34},
      {"cell without a column", KBX$RS_FindCell(&at, first, 0, -1), 36},
      {"missing cell", KBX$RS_FindCell(&at, first, 0, 5), 33},
      {"cell by name", KBX$RS_FindCellByName(&at, first, 2, "Name"), 0},
      {"value without a position", KBX$RS_GetValue(&value, first, nullptr, nullptr, -1, -1, "", 0), 36},
      {"find without a column", KBX$RS_FindValue(&at, first, "", text("2")), 21},
      {"find without a value", KBX$RS_FindValue(&at, first, "Nr", VARIANT{}), 17},
      {"value not there", KBX$RS_FindValue(&at, first, "Nr", text("9")), 33},
      {"add to nothing without definitions", KBX$RS_AddRow(&at.line, &rowCount, nullptr), 17},
      {"column without definition", KBX$RS_AddColumn(&first, nullptr, nullptr), 17},
      {"sort by an unknown column", KBX$RS_SortByColumn(&first, "Zz", 0), 1},
      {"the probe", KBX$RS_Probe(&first, 0, 0), 1},
      {"name of a line", KBX$RS_SetLineName(first, "7A"), 0},
  };
  for (const auto& [what, actual, expected] : cases) EXPECT_EQ(actual, expected) << what;
  // The largest of 1, 2 and 3, asked for as "nr": column names match without regard to case.
  EXPECT_EQ(maximum, 3);
  EXPECT_EQ(KBX$RS_GetFieldType(&type, first, KbxCursor{}, "Nr"), 0);
  EXPECT_EQ(type, KBX_FIELDTYPE_INT_4);
  EXPECT_EQ(KBX$RS_GetRowTexts(&texts, first, row(1)), 0);
  // The same list went through two failing GetRowTexts calls before, so a count of 2 also shows
  // that nothing of them remains. The ASSERT stops the test before GetTail could run on an empty
  // list.
  ASSERT_EQ(texts.GetCount(), 2);
  EXPECT_EQ(texts.GetTail(), "Berta");
  EXPECT_EQ(first->firstCell->rowText, "7A");  // a line's name goes to its cells
}

// One recordset is carried through all steps, so each expected list builds on the changes before
// it.
TEST_F(RecordsetInterfaceTest, RowsAndColumnsChangeAndPositionsFollow) {
  // A text value on the number column keeps the cell a number.
  KbxCursor at;
  // The text "2" matches the number 2 in the second row, hence index 1.
  ASSERT_EQ(KBX$RS_FindValue(&at, first, "Nr", text("2")), 0);
  EXPECT_EQ(at.rowIndex, 1);
  EXPECT_EQ(KBX$RS_SetValue(first, nullptr, nullptr, 1, -1, "Nr", text("12")), 0);
  VARIANT read;
  // A VARIANT starts with an undefined type, and VariantClear may only be given an initialized
  // one.
  VariantInit(&read);
  ASSERT_EQ(KBX$RS_GetValue(&read, first, nullptr, nullptr, 1, -1, "Nr", 0), 0);
  EXPECT_EQ(read.vt, VT_I4);
  EXPECT_EQ(read.lVal, 12);
  VariantClear(&read);

  // Moving: on from the cursor, never before the first row.
  ASSERT_EQ(KBX$RS_FindRow(&at, first, 0), 0);
  EXPECT_EQ(KBX$RS_MoveRow(&at, first, 2), 0);
  EXPECT_EQ(at.rowIndex, 2);
  EXPECT_EQ(at.line->index, 2);
  // From row 2 one step further would be row 3, which does not exist, so the answer is 34. Going
  // too far back is no error: the next call with -9 stops at the first row and returns 0.
  EXPECT_EQ(KBX$RS_MoveRow(&at, first, 1), 34);
  EXPECT_EQ(KBX$RS_MoveRow(&at, first, -9), 0);
  EXPECT_EQ(at.line, first);
  EXPECT_EQ(KBX$RS_MoveColumn(&at, first, 1), 0);  // from no column to the first
  EXPECT_EQ(at.cell->columnName, "Nr");
  EXPECT_EQ(KBX$RS_MoveColumn(&at, first, 1), 0);
  EXPECT_EQ(at.cell->columnName, "Name");
  // Past the last column the code is 33, where a row too far gave 34.
  EXPECT_EQ(KBX$RS_MoveColumn(&at, first, 1), 33);

  // A new automatic-number column numbers the rows; a new row takes the defaults.
  DsmColumnDef* counter = nullptr;
  NewColumnDef(&counter, "Lfd", "", KBX_FIELDTYPE_INT_4, 4, 0, KBX_COLUMN_AUTONUMBER, "");
  int columnCount = 0;
  EXPECT_EQ(KBX$RS_AddColumn(&first, &columnCount, counter), 0);
  // The count started at 0 and comes back as 3, so it is set to the total number of columns and
  // not raised by one.
  EXPECT_EQ(columnCount, 3);
  EXPECT_EQ(column("Lfd"), (Names{"1", "2", "3"}));
  // The definition still belongs to the test after AddColumn. The new column outlives it, as the
  // count of three columns at the end shows.
  FreeColumnDefs(&counter);
  KbxRecordLine* inserted = nullptr;
  EXPECT_EQ(KBX$RS_InsertRow(&first, &inserted, &rowCount, 7, columns), 0);
  ASSERT_TRUE(inserted);
  // The row keeps the requested index 7 although only indexes 0 to 2 were in use, and it goes
  // behind the others: its default "0" ends the Nr list.
  EXPECT_EQ(inserted->index, 7);
  EXPECT_EQ(rowCount, 4);
  EXPECT_EQ(column("Nr"), (Names{"1", "12", "3", "0"}));

  // Sorting by name, descending; deleting the row at a position; counting.
  EXPECT_EQ(KBX$RS_SortByColumn(&first, "Name", 0x01), 0);
  EXPECT_EQ(column("Name"), (Names{"Carl", "Berta", "Anna", ""}));
  // Positions follow the sorted order: row 1 is Berta because she is second after Carl.
  EXPECT_EQ(KBX$RS_DeleteAtPosition(&first, &rowCount, row(1)), 0);
  EXPECT_EQ(column("Name"), (Names{"Carl", "Anna", ""}));
  int rows = 0, cols = 0;
  EXPECT_EQ(KBX$RS_Count(&rows, &cols, first), 0);
  // Three rows at the start, one inserted and one deleted.
  EXPECT_EQ(rows, 3);
  EXPECT_EQ(cols, 3);
}

TEST_F(RecordsetInterfaceTest, RecordKeysGoThroughTheLinksKeyColumn) {
  VARIANT key;
  VariantInit(&key);
  // Starts on row 5, which the three rows do not reach, so the index checked at the end must come
  // from a call that moved the cursor.
  KbxCursor at{first, nullptr, 5, 5};
  DsmLinkDef keyless;
  // These calls also run in list order. Writing 20 replaces the 2 in row 1, so the later calls
  // read and find 20, while 21 exists nowhere. Row 2 still holds 3 for the positioning.
  const std::vector<std::tuple<const char*, int, int>> cases = {
      {"no link definition", KBX$DBL_GetRecordKey(&key, nullptr, first, row(0)), 38},
      {"no row", KBX$DBL_GetRecordKey(&key, &link, first, KbxCursor{}), 32},
      {"no key column", KBX$DBL_GetRecordKey(&key, &keyless, first, row(0)), 29},
      {"key written", KBX$DBL_SetRecordKey(text("20"), &link, first, row(1)), 0},
      {"key read", KBX$DBL_GetRecordKey(&key, &link, first, row(1)), 0},
      {"found, the cursor untouched", KBX$DBL_FindRecordByKey(&at, first, &link, text("20")), 0},
      {"not found", KBX$DBL_FindRecordByKey(&at, first, &link, text("21")), 34},
      {"position without a value", KBX$DBL_PositionOnKey(&at, &link, first, VARIANT{}), 30},
      {"positioned", KBX$DBL_PositionOnKey(&at, &link, first, text("3")), 0},
      {"entity search without handles", KBX$DBL_FindEntityForRecord(nullptr, &link, first, row(0), nullptr),
       31},
  };
  for (const auto& [what, actual, expected] : cases) EXPECT_EQ(actual, expected) << what;
  // The key was written as the text "20" but comes back as a number, because the key column is
  // INT_4.
  EXPECT_EQ(key.vt, VT_I4);
  EXPECT_EQ(key.lVal, 20);
  EXPECT_EQ(at.rowIndex, 2);  // on "3" by the last call only
}

}  // namespace
