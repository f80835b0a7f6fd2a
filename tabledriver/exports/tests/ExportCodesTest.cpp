// The result codes of every export family, the checks in their documented
// order, through the driver loaded as the kernel loads it.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <sstream>

#include "framework/tests/TestSupport.h"
#include "platform/base/ScriptedDriver.h"
#include "platform/cad/ads/EntityList.h"
#include "platform/cad/db/BlockTableRecord.h"
#include "platform/kernel/KbxInterface.h"
#include "platform/win/Module.h"
#include "tabledriver/exports/tests/Exported.h"
#include "tabledriver/store/Dictionaries.h"
#include "tabledriver/store/tests/StoreFixture.h"

namespace {

using kbx::test::exported;

// One call with its expected code. The call is kept as a function so that it runs when its turn
// comes, not when the list is built; many cases depend on what earlier ones changed.
struct Case {
  const char* what;
  // The lambdas capture the test's locals by reference and so must run before the test returns.
  std::function<int()> call;
  int expected;
};

// Each test starts from the same small stock: alias A on a.mdb with the table T and its one column
// Nr, and alias B on b.mdb without tables.
class ExportCodesTest : public kbx::test::StoreFixture {
 protected:
  void SetUp() override {
    StoreFixture::SetUp();
    driver = LoadLibrary(OV_TABLEVAULT_MODULE);
    ASSERT_TRUE(driver);
    // The driver is started in the order it needs: InitDll, then the kernel's record, then ReInit
    // to read the drawing. Aliases can be registered after that.
    ASSERT_EQ(exported<DSM_InitDll>(driver, "DSM$InitDll")(reinterpret_cast<HINSTANCE>(driver)), 1);
    exported<DSM_SetModuleData>(driver, "DSM$SetModuleData")(&kernel, &module);
    exported<DSM_NoArguments>(driver, "DSM$ReInit")();
    auto reg = exported<DSM_RegisterAlias>(driver, "DSM$RegisterAlias");
    // Flag 0 accepts a database that no alias uses yet. With flag 1 an unknown database is refused
    // with 7, as AliasExports shows.
    ASSERT_EQ(reg("DICT", "A", "a.mdb", 0), 0);
    ASSERT_EQ(reg("DICT", "B", "b.mdb", 0), 0);  // without tables
    // Owned by the fixture and freed in TearDown. The driver stores copies of the nodes, so the
    // tests can pass this list again.
    columns = new DsmColumnDef;
    columns->columnName = "Nr";
    columns->fieldType = KBX_FIELDTYPE_INT_4;
    // T is not listed yet, so this goes through CreateTable and enters the table in A's list as
    // well as storing its column.
    ASSERT_EQ(exported<DSM_CreateTableColumns>(driver, "DSM$CreateTableColumns")("DICT", "A", "T", columns),
              0);
    // A list that is not empty, for calls that would otherwise stop at the check for a missing
    // list. Its contents matter only where a call gets as far as using them.
    names.AddTail("Nr");
  }
  void TearDown() override {
    // The column list belongs to this program and not to the driver, so it can go before the
    // driver is shut down and unloaded.
    FreeColumnDefs(&columns);
    exported<DSM_NoArguments>(driver, "DSM$QuitDSM")();
    FreeLibrary(driver);
    StoreFixture::TearDown();
  }
  // Runs the cases strictly in order. EXPECT lets the rest run after a mismatch, so one wrong code
  // can bring others after it; the first one reported is the one to look at.
  void expectCodes(const std::vector<Case>& cases) {
    for (const Case& c : cases) EXPECT_EQ(c.call(), c.expected) << c.what;
  }
  HMODULE driver = nullptr;
  // SetModuleData hands the addresses of these records to the driver. They are members because
  // they have to last until QuitDSM in TearDown.
  KbxSystemHead kernel;
  KbxDsmModule module;
  DsmColumnDef* columns = nullptr;
  CStringList names;
  // Stays empty, for the check that a list without entries is treated like a null pointer.
  CStringList empty;
};

TEST_F(ExportCodesTest, AliasExports) {
  // The function types carry the signatures, since a name looked up in a loaded module brings no
  // type with it.
  auto findDb = exported<DSM_FindDBAlias>(driver, "DSM$FindDBAlias");
  auto findAlias = exported<DSM_FindDSMAlias>(driver, "DSM$FindDSMAlias");
  auto findDatabase = exported<DSM_FindDSMDatabase>(driver, "DSM$FindDSMDatabase");
  auto connect = exported<DSM_GetDatabaseConnect>(driver, "DSM$GetDatabaseConnect");
  auto registered = exported<DSM_GetRegisteredAlias>(driver, "DSM$GetRegisteredAlias");
  auto info = exported<DSM_GetAliasInfo>(driver, "DSM$GetAliasInfo");
  auto reg = exported<DSM_RegisterAlias>(driver, "DSM$RegisterAlias");
  auto rename = exported<DSM_RenameAlias>(driver, "DSM$RenameAlias");
  auto remove = exported<DSM_RemoveAlias>(driver, "DSM$RemoveAlias");
  // Output variables shared by the cases. Their contents are not checked until after the list has
  // run.
  CString text, text2;
  CStringList list;
  int flags = 0;
  // Calls with two wrong arguments pin the order of the checks: ("X", "") answers 5 for the empty
  // alias, and only ("X", "A") gets as far as 4 for the module. The cases on C build on each
  // other: it is registered on A's database, updated as "c" with -1, refused the name of B with
  // 10, renamed in letter case alone and removed at the end. An alias can thus take its own name
  // again, but not that of another.
  expectCodes({
      {"FindDBAlias found", [&] { return findDb("a"); }, 1},
      {"FindDBAlias missing", [&] { return findDb("Z"); }, 0},
      {"FindDSMAlias empty alias before module", [&] { return findAlias("X", ""); }, 5},
      {"FindDSMAlias module", [&] { return findAlias("X", "A"); }, 4},
      {"FindDSMAlias unknown", [&] { return findAlias("dict", "Z"); }, 9},
      {"FindDSMAlias found", [&] { return findAlias("dict", "a"); }, 0},
      {"FindDSMDatabase empty db before module", [&] { return findDatabase(&text, "X", ""); }, 22},
      {"FindDSMDatabase module", [&] { return findDatabase(&text, "X", "a.mdb"); }, 4},
      {"FindDSMDatabase unknown", [&] { return findDatabase(&text, "DICT", "z.mdb"); }, 9},
      {"FindDSMDatabase found", [&] { return findDatabase(&text, "DICT", "A.MDB"); }, 0},
      {"GetDatabaseConnect unknown db", [&] { return connect(&text, &text2, "DICT", "z.mdb"); }, 0},
      {"GetDatabaseConnect module", [&] { return connect(&text, &text2, "X", "z.mdb"); }, 4},
      {"GetRegisteredAlias module", [&] { return registered(&list, "X"); }, 4},
      {"GetAliasInfo module", [&] { return info(&list, &text, &text2, &flags, "X", "A"); }, 4},
      {"GetAliasInfo unknown", [&] { return info(&list, &text, &text2, &flags, "DICT", "Z"); }, 9},
      {"RegisterAlias empty alias first", [&] { return reg("X", "", "", 1); }, 5},
      {"RegisterAlias module", [&] { return reg("X", "C", "", 1); }, 4},
      {"RegisterAlias empty db", [&] { return reg("DICT", "C", "", 1); }, 6},
      {"RegisterAlias flag 1 unknown db", [&] { return reg("DICT", "C", "c.mdb", 1); }, 7},
      {"RegisterAlias flag 1 known db", [&] { return reg("DICT", "C", "A.mdb", 5); }, 0},
      {"RegisterAlias update", [&] { return reg("DICT", "c", "a.mdb", 0); }, -1},
      // The separators of the stored keys would let two aliases share tables
      // and rows; a control character or more than 255 bytes no key of the
      // drawing takes. Such a name is no empty one.
      {"RegisterAlias with +", [&] { return reg("DICT", "A+X", "a.mdb", 0); }, 8},
      {"RegisterAlias with $", [&] { return reg("DICT", "P$Q", "a.mdb", 0); }, 8},
      {"RegisterAlias with a tab", [&] { return reg("DICT", "Tab\tAlias", "a.mdb", 0); }, 8},
      {"RegisterAlias of 300 bytes", [&] { return reg("DICT", std::string(300, 'L').c_str(), "a.mdb", 0); },
       8},
      {"RegisterAlias of 255 bytes", [&] { return reg("DICT", std::string(255, 'L').c_str(), "a.mdb", 0); },
       0},
      {"RemoveAlias of 255 bytes", [&] { return remove("DICT", std::string(255, 'L').c_str()); }, 0},
      {"RenameAlias onto a name with $", [&] { return rename("DICT", "C", "C$1"); }, 8},
      {"RenameAlias onto a name with a line feed", [&] { return rename("DICT", "C", "C\n1"); }, 8},
      {"RenameAlias empty new", [&] { return rename("X", "A", ""); }, 5},
      {"RenameAlias module", [&] { return rename("X", "A", "D"); }, 4},
      {"RenameAlias unknown", [&] { return rename("DICT", "Z", "D"); }, 9},
      {"RenameAlias onto another alias", [&] { return rename("DICT", "C", "b"); }, 10},
      {"RenameAlias case only", [&] { return rename("DICT", "C", "c"); }, 0},
      {"RemoveAlias empty", [&] { return remove("X", ""); }, 5},
      {"RemoveAlias module", [&] { return remove("X", "c"); }, 4},
      {"RemoveAlias unknown", [&] { return remove("DICT", "Z"); }, 9},
      {"RemoveAlias", [&] { return remove("DICT", "c"); }, 0},
      {"FindDBAlias removed", [&] { return findDb("c"); }, 0},
  });
  ASSERT_EQ(registered(&list, "DICT"), 0);
  // The alias of 255 bytes and C were both removed by the cases above, so only A and B are left.
  ASSERT_EQ(list.GetCount(), 2);
  EXPECT_EQ(list.GetHead(), "B");  // newest first
  ASSERT_EQ(info(&list, &text, &text2, &flags, "DICT", "A"), 0);
  EXPECT_EQ(text, "a.mdb");
  // The table made in SetUp has survived the registering and renaming of the other aliases on the
  // same database.
  EXPECT_EQ(list.GetHead(), "T");
  // Pointed at another database, an alias loses its tables.
  EXPECT_EQ(reg("DICT", "A", "other.mdb", 4), -1);
  // Reads A back after the call that answered -1, the code of an update. The flag is replaced with
  // the new value while the tables are dropped.
  ASSERT_EQ(info(&list, &text, &text2, &flags, "DICT", "A"), 0);
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(flags, 4);
}

TEST_F(ExportCodesTest, TableAndColumnExports) {
  auto tables = exported<DSM_GetDBTables>(driver, "DSM$GetDBTables");
  // The Direct forms have the same signature with the database in the alias's place, so one
  // function type serves both.
  auto directTables = exported<DSM_GetDBTables>(driver, "DSM$DirectGetDBTables");
  auto definition = exported<DSM_GetTableDefinition>(driver, "DSM$GetTableDefinition");
  auto tableColumns = exported<DSM_GetTableColumns>(driver, "DSM$GetTableColumns");
  auto directColumns = exported<DSM_GetTableColumns>(driver, "DSM$DirectGetTableColumns");
  auto column = exported<DSM_GetColumnDefinition>(driver, "DSM$GetColumnDefinition");
  auto create = exported<DSM_CreateDBTables>(driver, "DSM$CreateDBTables");
  auto directCreate = exported<DSM_CreateDBTables>(driver, "DSM$DirectCreateDBTables");
  auto createColumns = exported<DSM_CreateTableColumns>(driver, "DSM$CreateTableColumns");
  auto directCreateColumns = exported<DSM_CreateTableColumns>(driver, "DSM$DirectCreateTableColumns");
  auto deleteTables = exported<DSM_DeleteTables>(driver, "DSM$DeleteTables");
  auto directDeleteTables = exported<DSM_DeleteTables>(driver, "DSM$DirectDeleteTables");
  auto deleteColumns = exported<DSM_DeleteTableColumns>(driver, "DSM$DeleteTableColumns");
  auto directDeleteColumns = exported<DSM_DeleteTableColumns>(driver, "DSM$DirectDeleteTableColumns");
  CStringList list;
  DsmTableDef* defs = nullptr;
  DsmColumnDef* cols = nullptr;
  // A value no row count can have, so the 0 checked after the list must have been written by the
  // export.
  int rows = -1;
  DsmTableDef table;
  table.tableName = "U";
  // Points to the fixture's list and makes no copy; the fixture remains its owner.
  table.columns = columns;
  // The paired forms differ in their codes: an empty name gives 5 by alias and 7 by database, an
  // unknown one 9 and 22. Without name and list CreateDBTables answers 15, but its Direct form 7.
  // "No tables" is 11, while a table that is not listed in an alias with tables is 13. The
  // successful CreateDBTables puts U into B, which the checks after the list need. In the last
  // case list still holds the column names that the GetTableColumns case read.
  expectCodes({
      {"GetDBTables empty alias", [&] { return tables(&list, &defs, "X", "", 0); }, 5},
      {"DirectGetDBTables empty db", [&] { return directTables(&list, &defs, "X", "", 0); }, 7},
      {"GetDBTables module", [&] { return tables(&list, &defs, "X", "A", 0); }, 4},
      {"GetDBTables unknown", [&] { return tables(&list, &defs, "DICT", "Z", 0); }, 9},
      {"DirectGetDBTables unknown", [&] { return directTables(&list, &defs, "DICT", "z.mdb", 0); }, 22},
      {"GetDBTables no tables", [&] { return tables(&list, &defs, "DICT", "B", 0); }, 11},
      {"GetDBTables", [&] { return directTables(&list, &defs, "DICT", "a.mdb", 0); }, 0},
      {"GetTableDefinition empty table", [&] { return definition(&defs, &rows, "X", "A", ""); }, 13},
      {"GetTableDefinition not listed", [&] { return definition(&defs, &rows, "DICT", "A", "Z"); }, 13},
      {"GetTableDefinition no tables", [&] { return definition(&defs, &rows, "DICT", "B", "T"); }, 11},
      {"GetTableColumns empty db first", [&] { return directColumns(&list, &cols, &rows, "X", "", ""); }, 7},
      {"GetTableColumns empty table", [&] { return tableColumns(&list, &cols, &rows, "X", "A", ""); }, 13},
      {"GetTableColumns module", [&] { return tableColumns(&list, &cols, &rows, "X", "A", "T"); }, 4},
      {"GetTableColumns", [&] { return tableColumns(&list, &cols, &rows, "DICT", "A", "t"); }, 0},
      {"GetColumnDefinition empty column", [&] { return column(&cols, "X", "A", "T", ""); }, 21},
      {"GetColumnDefinition missing", [&] { return column(&cols, "DICT", "A", "T", "Z"); }, 21},
      {"GetColumnDefinition any case", [&] { return column(&cols, "DICT", "A", "T", "NR"); }, 0},
      {"CreateDBTables no list first", [&] { return create("X", "", nullptr); }, 15},
      {"DirectCreateDBTables empty db first", [&] { return directCreate("X", "", nullptr); }, 7},
      {"CreateDBTables unknown", [&] { return create("DICT", "Z", &table); }, 9},
      {"DirectCreateDBTables unknown", [&] { return directCreate("DICT", "z.mdb", &table); }, 22},
      {"CreateDBTables", [&] { return create("DICT", "B", &table); }, 0},
      {"CreateTableColumns no list first", [&] { return createColumns("X", "", "", nullptr); }, 17},
      {"CreateTableColumns empty table", [&] { return createColumns("X", "A", "", columns); }, 13},
      {"DirectCreateTableColumns unknown", [&] { return directCreateColumns("DICT", "z", "T", columns); },
       22},
      {"DeleteTables empty list", [&] { return deleteTables("X", "A", &empty); }, 15},
      {"DirectDeleteTables module", [&] { return directDeleteTables("X", "a.mdb", &names); }, 4},
      {"DeleteTableColumns empty list", [&] { return deleteColumns("X", "A", "T", &empty); }, 17},
      {"DirectDeleteTableColumns unknown", [&] { return directDeleteColumns("DICT", "z", "T", &names); }, 22},
      {"DeleteTableColumns exact names only", [&] { return deleteColumns("DICT", "A", "T", &list); }, 0},
  });
  // U was created in B by a case above with the fixture's column list, hence the single name
  // expected.
  ASSERT_EQ(tableColumns(&list, &cols, &rows, "DICT", "B", "U"), 0);
  EXPECT_EQ(list.GetCount(), 1);
  EXPECT_EQ(rows, 0);  // no row dictionary yet
  // The stored column is "Nr". Finding a column ignores letter case, as the "NR" case shows, but
  // deleting one does not.
  CStringList lower;
  lower.AddTail("nr");
  // The code does not tell that nothing was deleted, since it reports only the arguments and the
  // saving. The definition is therefore read again.
  EXPECT_EQ(deleteColumns("DICT", "B", "U", &lower), 0);
  ASSERT_EQ(tableColumns(&list, &cols, &rows, "DICT", "B", "U"), 0);
  EXPECT_EQ(list.GetCount(), 1);  // other letter case: nothing deleted
  CStringList doomed;
  doomed.AddTail("U");
  // U is B's only table, so its deletion brings back the answer 11 of an alias without tables.
  EXPECT_EQ(deleteTables("DICT", "B", &doomed), 0);
  EXPECT_EQ(tables(&list, &defs, "DICT", "B", 0), 11);
  FreeTableDefs(&defs);
  // Frees the columns of the last read; each earlier list was freed by the export that was given
  // the variable next.
  FreeColumnDefs(&cols);
}

TEST_F(ExportCodesTest, RowAndLoadExports) {
  auto add = exported<DSM_AddTableRow>(driver, "DSM$AddTableRow");
  auto directAdd = exported<DSM_AddTableRow>(driver, "DSM$DirectAddTableRow");
  auto remove = exported<DSM_DeleteTableRow>(driver, "DSM$DeleteTableRow");
  auto update = exported<DSM_UpdateTableData>(driver, "DSM$UpdateTableData");
  auto updateLines = exported<DSM_UpdateRowColData>(driver, "DSM$UpdateRowColData");
  auto load = exported<DSM_LoadTableData>(driver, "DSM$LoadTableData");
  auto directLoad = exported<DSM_LoadTableData>(driver, "DSM$DirectLoadTableData");
  auto records = exported<DSM_LoadTableRecords>(driver, "DSM$LoadTableRecords");
  auto rowData = exported<DSM_LoadRowData>(driver, "DSM$LoadRowData");
  auto directRowData = exported<DSM_LoadRowData>(driver, "DSM$DirectLoadRowData");
  auto rowRecords = exported<DSM_LoadRowRecords>(driver, "DSM$LoadRowRecords");
  // Wraps a row number as a 32-bit integer variant, the form in which DeleteTableRow is given its
  // row here.
  auto variant = [](int n) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = n;
    return v;
  };
  KbxRecordset* rs = nullptr;
  KbxRecordLine* lines = nullptr;
  int count = 0;
  // A recordset with nothing filled in, to reach the check for an empty database.
  KbxRecordset bare;
  // The update exports take the address of a recordset pointer, so the local object needs a
  // pointer variable of its own.
  KbxRecordset* barePtr = &bare;
  // The row cases are a sequence: three rows are added, row 1 is deleted and another row is added.
  // The empty database has no single code: DirectAddTableRow answers 6, DirectLoadTableData 7, and
  // DirectLoadRowData has no such check, so it answers 13 for an empty table and otherwise 22 for
  // an unknown database. An empty selection of columns is refused with 17 even before the module
  // name is looked at. The empty filter gives -20 in both record exports.
  expectCodes({
      {"AddTableRow empty alias", [&] { return add("X", "", ""); }, 5},
      {"AddTableRow empty table", [&] { return add("X", "A", ""); }, 13},
      {"AddTableRow unknown", [&] { return add("DICT", "Z", "T"); }, 9},
      {"DirectAddTableRow empty db", [&] { return directAdd("X", "", "T"); }, 6},
      {"DirectAddTableRow unknown", [&] { return directAdd("DICT", "z", "T"); }, 22},
      {"AddTableRow 0", [&] { return add("DICT", "A", "T"); }, 0},
      {"AddTableRow 1", [&] { return directAdd("DICT", "a.mdb", "T"); }, 0},
      {"AddTableRow 2", [&] { return add("DICT", "A", "T"); }, 0},
      {"DeleteTableRow module", [&] { return remove("X", "A", "T", variant(0)); }, 4},
      {"DeleteTableRow 1", [&] { return remove("DICT", "A", "T", variant(1)); }, 0},
      {"AddTableRow after a delete", [&] { return add("DICT", "A", "T"); }, 0},
      {"UpdateTableData none", [&] { return update(nullptr, 8); }, 15},
      {"UpdateTableData empty db", [&] { return update(&barePtr, 8); }, 7},
      {"UpdateRowColData no line", [&] { return updateLines("DICT", "A", "T", nullptr, 8); }, 27},
      {"LoadTableData unknown", [&] { return load(&rs, "DICT", "Z", "T", ""); }, 9},
      {"DirectLoadTableData empty db", [&] { return directLoad(&rs, "DICT", "", "T", ""); }, 7},
      {"LoadTableData no tables", [&] { return load(&rs, "DICT", "B", "T", ""); }, 11},
      {"LoadTableData not listed", [&] { return load(&rs, "DICT", "A", "Z", ""); }, 13},
      {"LoadTableData", [&] { return load(&rs, "DICT", "A", "T", "caller"); }, 0},
      {"LoadTableRecords bad filter", [&] { return records(&rs, "DICT", "A", "T", "", "", 0); }, -20},
      {"LoadRowData empty selection", [&] { return rowData(&lines, &count, "X", "A", "T", &empty); }, 17},
      {"DirectLoadRowData empty table", [&] { return directRowData(&lines, &count, "X", "", "", &names); },
       13},
      {"DirectLoadRowData unknown", [&] { return directRowData(&lines, &count, "DICT", "", "T", &names); },
       22},
      {"LoadRowRecords bad filter", [&] { return rowRecords(&lines, &count, "DICT", "A", "T", "Nr", "", 0); },
       -20},
  });
  // Loaded again because the refused LoadTableRecords case was given the same pointer after the
  // first load.
  ASSERT_EQ(load(&rs, "DICT", "A", "T", "caller"), 0);
  // Four rows added less one deleted.
  EXPECT_EQ(rs->rowCount, 3);  // rows 0, 1, 2: the gap left by the delete was renumbered away
  EXPECT_EQ(rs->callerText, "caller");
  // The loaded recordset belongs to the caller, as do the record lines freed after it.
  FreeRecordset(&rs);
  FreeRecordLines(&lines);
}

// A row dictionary from a foreign or damaged drawing holding a key of
// digits too long for a number: it is no row, and writing a recordset of
// the table back answers a code and leaves it as it is.
TEST_F(ExportCodesTest, ARowKeyOfTooManyDigitsIsNoRow) {
  auto add = exported<DSM_AddTableRow>(driver, "DSM$AddTableRow");
  auto load = exported<DSM_LoadTableData>(driver, "DSM$LoadTableData");
  auto update = exported<DSM_UpdateTableData>(driver, "DSM$UpdateTableData");
  auto records = exported<DSM_UpdateTableData>(driver, "DSM$UpdateTableRecords");
  // Two proper rows, which get the keys "0" and "1".
  ASSERT_EQ(add("DICT", "A", "T"), 0);
  ASSERT_EQ(add("DICT", "A", "T"), 0);
  ads_name rows, foreign;
  // The table's rows lie in a dictionary whose name ends in the alias and the table, here A and T.
  ASSERT_TRUE(OpenNamedDictionary(rows, "OVAX$KBX$DICT$A$T", 0));
  // The record needs some content to be stored; the closing 0 ends the argument list of
  // acutBuildList.
  ov::ResBufPtr items(acutBuildList(301, "fremd", 0));
  ASSERT_EQ(MakeXrecord(items.get(), foreign), RTNORM);
  // Eleven digits, far above 2147483647, the largest value of a 32-bit int. The key looks like a
  // row number but cannot be converted to one.
  ASSERT_EQ(acdbDictAdd(rows, "99999999999", foreign), RTNORM);
  // Both writers have the same signature and are run on the same table, so the second also shows
  // that the first left a table that can be loaded.
  for (auto write : {update, records}) {
    KbxRecordset* rs = nullptr;
    ASSERT_EQ(load(&rs, "DICT", "A", "T", ""), 0);
    // The foreign key is not counted, and loading does not fail because of it.
    ASSERT_EQ(rs->rowCount, 2);
    int code = -1;
    EXPECT_NO_THROW(code = write(&rs, 8));
    EXPECT_EQ(code, 0);
    FreeRecordset(&rs);
    // The foreign entry must survive the write: neither deleted as a surplus row nor renumbered to
    // "2".
    EXPECT_EQ(DictionaryKeys(rows), (std::vector<std::string>{"0", "1", "99999999999"}));
  }
}

// A line of the drawing; its handle.
std::string makeLine(double x) {
  // A line of length 1 that starts at (x, 0). Different values of x keep two lines apart.
  const double from[3] = {x, 0, 0}, to[3] = {x, 1, 0};
  ov::ResBufPtr list(acutBuildList(RTDXF0, "LINE", 10, from, 11, to, 0));
  EXPECT_EQ(acdbEntMake(list.get()), RTNORM);
  // The line was just made, so it is the last entity of the drawing.
  ads_name last;
  acdbEntLast(last);
  ov::ResBufPtr made(acdbEntGet(last));
  // Group code 5 holds the handle as text, the form in which the link exports take an entity.
  for (const resbuf* rb = made.get(); rb; rb = rb->rbnext)
    if (rb->restype == 5) return rb->resval.rstring;
  // Reached only when the list has no handle.
  return "";
}

// The handle of the drawing's named-object dictionary.
std::string nodHandle() {
  // The named-object dictionary is an object and not an entity, so it has a handle but cannot be
  // linked.
  ads_name nod;
  EXPECT_EQ(acdbNamedObjDict(nod), RTNORM);
  ov::ResBufPtr list(acdbEntGet(nod));
  for (const resbuf* rb = list.get(); rb; rb = rb->rbnext)
    if (rb->restype == 5) return rb->resval.rstring;
  return "";
}

// The handle of the model space's BLOCK (begin) or ENDBLK marker.
std::string modelSpaceMarker(bool begin) {
  AcDbBlockTableRecord* space = nullptr;
  const AcDbObjectId spaceId = acdbHostApplicationServices()->workingDatabase()->modelSpaceId();
  // The record is opened for reading and has to be closed again; the id is taken before that, as
  // space must not be used afterwards.
  EXPECT_EQ(acdbOpenObject(space, spaceId, AcDb::kForRead), Acad::eOk);
  if (!space) return "";
  const AcDbObjectId marker = begin ? space->ovBlockBeginId() : space->ovBlockEndId();
  space->close();
  // Room for the 16 hexadecimal digits of a 64-bit handle and the terminating zero.
  char text[20] = "";
  marker.handle().getIntoAsciiBuffer(text);
  return text;
}

// Gives the entity the link data of another (what the host's COPY leaves).
void copyLinkData(const std::string& from, const std::string& to) {
  // Appends the link data of one entity to the other's own list and writes that back. The target
  // keeps its geometry and handle, so the data it now carries still speaks of the source.
  ads_name source, target;
  acdbHandEnt(from.c_str(), source);
  acdbHandEnt(to.c_str(), target);
  // The pattern "*" asks for the data of every application; without a list acdbEntGetX would
  // return none.
  ov::ResBufPtr apps(acutBuildList(RTSTR, "*", 0));
  ov::ResBufPtr data(acdbEntGetX(source, apps.get()));
  ov::ResBufPtr list(acdbEntGet(target));
  for (resbuf* rb = data.get(); rb && rb->rbnext; rb = rb->rbnext) {
    // Code -3 introduces the extended data. The loop looks one node ahead and takes everything
    // from there on.
    if (rb->rbnext->restype != -3) continue;
    // Duplicated because each list frees its own nodes; linking the same nodes into both would
    // free them twice.
    ov::rbLast(list.get())->rbnext = ov::rbDuplicate(rb->rbnext);
    break;
  }
  // Ends only this helper. The calling test goes on and fails at its next check of the copy.
  ASSERT_EQ(acdbEntMod(list.get()), RTNORM);
}

TEST_F(ExportCodesTest, LinkExports) {
  auto create = exported<DSM_Create_LinkDef>(driver, "DSM$Create_LinkDef");
  auto remove = exported<DSM_Remove_LinkDef>(driver, "DSM$Remove_LinkDef");
  auto getDef = exported<DSM_Get_LinkDef>(driver, "DSM$Get_LinkDef");
  auto definition = exported<DSM_Get_Link_Definition>(driver, "DSM$Get_Link_Definition");
  auto tableLinks = exported<DSM_Get_DBLinkDefs>(driver, "DSM$Get_DBLinkDefs");
  auto setValue = exported<DSM_DBL_SetEntityLinkValue>(driver, "DSM$DBL_SetEntityLinkValue");
  auto getValue = exported<DSM_DBL_GetEntityLinkValue>(driver, "DSM$DBL_GetEntityLinkValue");
  auto linked = exported<DSM_DBL_GetLinkedEntities>(driver, "DSM$DBL_GetLinkedEntities");
  auto names = exported<DSM_DBL_GetEntitiesLinkDefs>(driver, "DSM$DBL_GetEntitiesLinkDefs");
  auto find = exported<DSM_DBL_FindEntityByLinkValue>(driver, "DSM$DBL_FindEntityByLinkValue");
  auto connect = exported<DSM_DBL_ConnectEntity2Recordset>(driver, "DSM$DBL_ConnectEntity2Recordset");
  auto connectAll = exported<DSM_DBL_ConnectEntities2Recordset>(driver, "DSM$DBL_ConnectEntities2Recordset");
  // Two lines at x = 0 and x = 5: a gets a link of its own, b later gets a copy of a's.
  const std::string a = makeLine(0), b = makeLine(5);
  auto number = [](int n) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = n;
    return v;
  };
  // VariantInit leaves the type at VT_EMPTY, which stands here for a missing link value.
  VARIANT none;
  VariantInit(&none);
  DsmLinkDef* def = nullptr;
  CString alias, table, key;
  CStringList list, second;
  COleVariant value;
  // A line without any cell, so it cannot supply the key column that connecting asks for.
  KbxRecordLine line;
  // Get_LinkDef answers 23 while there is no definition at all and 24 once others exist. L is
  // created with the key written "NR", and "l" then counts as the same link and answers 254.
  // "L#1-2" is created and removed again, which leaves L as the only definition for the rest of
  // the test. The refused entity handles all answer 39, whether empty, not found or naming
  // something that takes no link. An empty value is 30, the same code as reading an entity without
  // a link.
  expectCodes({
      {"Create_LinkDef empty key first", [&] { return create("L", "X", "", "", ""); }, 25},
      {"Create_LinkDef empty alias", [&] { return create("L", "X", "", "", "Nr"); }, 5},
      {"Create_LinkDef empty table", [&] { return create("L", "X", "A", "", "Nr"); }, 13},
      {"Create_LinkDef module", [&] { return create("L", "X", "A", "T", "Nr"); }, 4},
      {"Create_LinkDef unknown alias", [&] { return create("L", "DICT", "Z", "T", "Nr"); }, 9},
      {"Create_LinkDef no tables", [&] { return create("L", "DICT", "B", "T", "Nr"); }, 11},
      {"Create_LinkDef unknown key", [&] { return create("L", "DICT", "A", "T", "Zz"); }, 21},
      {"Get_LinkDef none yet", [&] { return getDef(&def, "DICT", "L"); }, 23},
      {"Create_LinkDef key in other case", [&] { return create("L", "DICT", "A", "T", "NR"); }, 0},
      {"Create_LinkDef again", [&] { return create("l", "DICT", "A", "T", "Nr"); }, 254},
      // Names the drawing cannot store as a key or an application name, and
      // the pattern that stands for every link.
      {"Create_LinkDef empty link", [&] { return create("", "DICT", "A", "T", "Nr"); }, 24},
      {"Create_LinkDef link with a tab", [&] { return create("Tab\tLink", "DICT", "A", "T", "Nr"); }, 24},
      {"Create_LinkDef all links", [&] { return create("*", "DICT", "A", "T", "Nr"); }, 24},
      {"Create_LinkDef link with ?", [&] { return create("L?", "DICT", "A", "T", "Nr"); }, 24},
      {"Create_LinkDef link of 250 bytes",
       [&] { return create(std::string(250, 'L').c_str(), "DICT", "A", "T", "Nr"); }, 24},
      {"Create_LinkDef link with # and -", [&] { return create("L#1-2", "DICT", "A", "T", "Nr"); }, 0},
      {"Remove_LinkDef link with # and -", [&] { return remove("DICT", "l#1-2", 0); }, 0},
      {"Get_LinkDef all links", [&] { return getDef(&def, "DICT", "*"); }, 24},
      {"Get_LinkDef unknown", [&] { return getDef(&def, "DICT", "Z"); }, 24},
      {"Get_Link_Definition module", [&] { return definition(&alias, &table, &key, "X", "L"); }, 4},
      {"Get_DBLinkDefs empty table", [&] { return tableLinks(&list, "DICT", "A", ""); }, 13},
      {"SetEntityLinkValue empty handle", [&] { return setValue("X", "", "", number(1), 0); }, 39},
      {"SetEntityLinkValue empty link", [&] { return setValue("X", "", a.c_str(), number(1), 0); }, 24},
      {"SetEntityLinkValue module", [&] { return setValue("X", "L", a.c_str(), number(1), 0); }, 4},
      {"SetEntityLinkValue unknown link", [&] { return setValue("DICT", "Z", a.c_str(), number(1), 0); }, 24},
      {"SetEntityLinkValue empty value", [&] { return setValue("DICT", "L", a.c_str(), none, 0); }, 30},
      {"SetEntityLinkValue missing entity", [&] { return setValue("DICT", "L", "FFFF", number(1), 0); }, 39},
      // Tables and dictionaries have handles but take no links, with or without the flag.
      {"SetEntityLinkValue on a table", [&] { return setValue("DICT", "L", "1", number(1), 0); }, 39},
      {"SetEntityLinkValue on a table, flag 1", [&] { return setValue("DICT", "L", "1", number(1), 1); }, 39},
      {"SetEntityLinkValue on the model space's block begin",
       [&] { return setValue("DICT", "L", modelSpaceMarker(true).c_str(), number(1), 1); }, 39},
      {"SetEntityLinkValue on the model space's block end",
       [&] { return setValue("DICT", "L", modelSpaceMarker(false).c_str(), number(1), 1); }, 39},
      {"SetEntityLinkValue on a dictionary",
       [&] { return setValue("DICT", "L", nodHandle().c_str(), number(1), 1); }, 39},
      {"GetEntityLinkValue unlinked", [&] { return getValue(&value, "DICT", "L", a.c_str()); }, 30},
      {"SetEntityLinkValue", [&] { return setValue("DICT", "L", a.c_str(), number(7), 0); }, 0},
      {"GetEntityLinkValue", [&] { return getValue(&value, "DICT", "L", a.c_str()); }, 0},
      {"ConnectEntity no recordset", [&] { return connect("DICT", "L", nullptr, a.c_str()); }, 27},
      {"ConnectEntity no key column", [&] { return connect("DICT", "L", &line, a.c_str()); }, 29},
      {"ConnectEntities none linked", [&] { return connectAll("DICT", "Z", &line, &list); }, 24},
      {"GetLinkedEntities empty link", [&] { return linked(&list, &second, "DICT", "", 1); }, 24},
  });
  // Filled by the GetEntityLinkValue case. The type is checked too: the number comes back as a
  // number and not as text.
  EXPECT_EQ(value.vt, VT_I4);
  EXPECT_EQ(value.lVal, 7);
  // Code 39 alone does not prove that nothing was written, so the table and the dictionary are
  // read back.
  for (const std::string& handle : {std::string("1"), nodHandle()}) {
    ads_name object;
    ASSERT_EQ(acdbHandEnt(handle.c_str(), object), RTNORM);
    ov::ResBufPtr apps(acutBuildList(RTSTR, "*", 0));
    ov::ResBufPtr data(acdbEntGetX(object, apps.get()));
    // Group code 1001 names the application that extended data belongs to, so without it there is
    // none on the object.
    EXPECT_EQ(ov::rbToString(data.get()).find("1001"), std::string::npos) << handle;
  }
  // A copy of a linked line is refused without the flag and takes its own handle with it.
  copyLinkData(a, b);
  // The data on b came from a, so with flag 0 it is not overwritten. The same call with flag 1
  // answers 0 below.
  EXPECT_EQ(setValue("DICT", "L", b.c_str(), number(8), 0), 39);
  // With 3 both lists are filled: consistent entities go to the first, inconsistent ones to the
  // second.
  ASSERT_EQ(linked(&list, &second, "DICT", "L", 3), 0);
  EXPECT_EQ(list.GetCount(), 1);  // the source exists: the copy stays inconsistent
  EXPECT_EQ(second.GetCount(), 1);
  EXPECT_EQ(setValue("DICT", "L", b.c_str(), number(8), 1), 0);
  // Now that b carries a link of its own, it has moved from the second list to the first.
  ASSERT_EQ(linked(&list, &second, "DICT", "L", 3), 0);
  EXPECT_EQ(list.GetCount(), 2);
  EXPECT_TRUE(second.IsEmpty());
  CStringList found, candidates;
  // Line a still has the value 7 and b has 8, so the search must find b alone.
  EXPECT_EQ(find(&found, "DICT", "L", number(8), &candidates), 0);
  ASSERT_EQ(found.GetCount(), 1);
  EXPECT_EQ(found.GetHead(), b.c_str());
  // Passed in empty: the export then looks for the linked entities itself.
  CStringList handles;
  ASSERT_EQ(names(&list, "DICT", &handles), 0);
  EXPECT_EQ(handles.GetCount(), 2);  // filled with the linked entities
  // There is only one definition, L, so the two entries stand for the two linked lines.
  EXPECT_EQ(list.GetCount(), 2);
  // Module, alias and table are each given in another letter case than they are stored in.
  ASSERT_EQ(tableLinks(&list, "dict", "a", "t"), 0);
  EXPECT_EQ(list.GetCount(), 1);
  {
    // A definition named "*" that a foreign drawing brings reads no link's data.
    ads_name links, foreign;
    ASSERT_TRUE(OpenNamedDictionary(links, "OVAX$KBX$LINXDICT", 0));
    // The five strings are the link name, module, alias, table and key, in the order of the
    // arguments of Create_LinkDef.
    ov::ResBufPtr items(acutBuildList(1, "*", 1, "DICT", 1, "A", 1, "T", 1, "Nr", 0));
    ASSERT_EQ(MakeXrecord(items.get(), foreign), RTNORM);
    ASSERT_EQ(acdbDictAdd(links, "*", foreign), RTNORM);
    // The entry was added to the drawing directly, so the driver has to read the definitions again
    // before it can know it.
    exported<DSM_NoArguments>(driver, "DSM$ReInit")();
    COleVariant value;
    // The link L on b must still be readable with the foreign definition loaded.
    EXPECT_EQ(getValue(&value, "DICT", "L", b.c_str()), 0);
    // Taken as a pattern, "*" would match the data of L on this line. It is refused as a link name
    // instead, for reading as for writing.
    EXPECT_EQ(getValue(&value, "DICT", "*", b.c_str()), 24);
    EXPECT_EQ(setValue("DICT", "*", b.c_str(), number(9), 1), 24);
    EXPECT_EQ(remove("DICT", "*", 0), 0);  // but it can be removed
  }
  // The module name in other letter case still removes, and the flag takes the data off the lines.
  EXPECT_EQ(remove("dict", "L", 1), 0);
  // The answer is 23 and not 24: L and the foreign "*" are both gone, so no definition is left.
  EXPECT_EQ(getDef(&def, "DICT", "L"), 23);
  ads_name entity;
  acdbHandEnt(a.c_str(), entity);
  // Only the driver's own link data is asked for, so other data on the line would not disturb the
  // check.
  ov::ResBufPtr apps(acutBuildList(RTSTR, "OVAX$KBX$LINXDEF$*", 0));
  ov::ResBufPtr left(acdbEntGetX(entity, apps.get()));
  EXPECT_EQ(ov::rbToString(left.get()).find("1001"), std::string::npos);
}

TEST(DriverModuleSymbols, TheModuleExportsExactlyTheSixtyFourDriverNames) {
  // The complete list of names the kernel can look up. An export that is added or removed has to
  // be entered here, and the count below changed with it.
  const std::set<std::string> expected = {"DSM$AddTableRow",
                                          "DSM$CreateDBTables",
                                          "DSM$CreateTableColumns",
                                          "DSM$Create_LinkDef",
                                          "DSM$DBL_ConnectEntities2Recordset",
                                          "DSM$DBL_ConnectEntity2Recordset",
                                          "DSM$DBL_FindEntityByLinkValue",
                                          "DSM$DBL_GetEntitiesLinkDefs",
                                          "DSM$DBL_GetEntityLinkValue",
                                          "DSM$DBL_GetLinkedEntities",
                                          "DSM$DBL_SetEntityLinkValue",
                                          "DSM$DLG_CreateAlias",
                                          "DSM$DLG_EditAlias",
                                          "DSM$DeleteTableColumns",
                                          "DSM$DeleteTableRow",
                                          "DSM$DeleteTables",
                                          "DSM$DirectAddTableRow",
                                          "DSM$DirectCreateDBTables",
                                          "DSM$DirectCreateTableColumns",
                                          "DSM$DirectDeleteTableColumns",
                                          "DSM$DirectDeleteTableRow",
                                          "DSM$DirectDeleteTables",
                                          "DSM$DirectGetDBTables",
                                          "DSM$DirectGetTableColumns",
                                          "DSM$DirectLoadColumnData",
                                          "DSM$DirectLoadRowData",
                                          "DSM$DirectLoadTableData",
                                          "DSM$FindDBAlias",
                                          "DSM$FindDSMAlias",
                                          "DSM$FindDSMDatabase",
                                          "DSM$GetAliasInfo",
                                          "DSM$GetColumnDefinition",
                                          "DSM$GetDBTables",
                                          "DSM$GetDatabaseConnect",
                                          "DSM$GetModuleData",
                                          "DSM$GetModuleFeatures",
                                          "DSM$GetModuleInfo",
                                          "DSM$GetRegisteredAlias",
                                          "DSM$GetTableColumns",
                                          "DSM$GetTableDefinition",
                                          "DSM$Get_DBLinkDefs",
                                          "DSM$Get_LinkDef",
                                          "DSM$Get_LinkDefList",
                                          "DSM$Get_Link_Definition",
                                          "DSM$InitDll",
                                          "DSM$LoadColumnData",
                                          "DSM$LoadRowData",
                                          "DSM$LoadRowRecords",
                                          "DSM$LoadTableData",
                                          "DSM$LoadTableRecords",
                                          "DSM$ProofConsistency",
                                          "DSM$QuitDSM",
                                          "DSM$ReInit",
                                          "DSM$RegisterAlias",
                                          "DSM$RemoveAlias",
                                          "DSM$Remove_LinkDef",
                                          "DSM$RenameAlias",
                                          "DSM$SaveDSM",
                                          "DSM$SetModuleData",
                                          "DSM$UpdateMonitor",
                                          "DSM$UpdateRowColData",
                                          "DSM$UpdateRowColRecords",
                                          "DSM$UpdateTableData",
                                          "DSM$UpdateTableRecords"};
  // A set drops duplicates, so a name entered twice in place of another shows up as a smaller
  // count.
  ASSERT_EQ(expected.size(), 64u);
  // The -D option lists the dynamic symbols, which are the ones a loader can find. With
  // --defined-only, symbols the module merely uses are left out.
  const ov::test::ProgramRun nm =
      ov::test::runProgram(std::string("nm -D --defined-only ") + OV_TABLEVAULT_MODULE);
  ASSERT_EQ(nm.status, 0) << nm.output;
  std::set<std::string> driverNames, others;
  std::istringstream lines(nm.output);
  // Each line gives three words: address, kind and name. Undefined symbols have no address and
  // would shift the reading by one word, which is why they are filtered out above.
  for (std::string address, kind, name; lines >> address >> kind >> name;) {
    // The other prefixes are the mangled beginnings of names in namespace std, which inline
    // templates can leave in the module.
    if (name.rfind("DSM$", 0) == 0)
      driverNames.insert(name);
    else if (name.rfind("_ZNSt", 0) != 0 && name.rfind("_ZNKSt", 0) != 0 && name.rfind("_ZSt", 0) != 0 &&
             name.rfind("_ZZNSt", 0) != 0)
      others.insert(name);  // only the standard library's inline instantiations may show
  }
  // Compares in both directions, so a missing export fails as well as an unexpected one with the
  // DSM$ prefix.
  EXPECT_EQ(driverNames, expected);
  // The message is evaluated only when the check fails, and then the set has a first element to
  // show.
  EXPECT_TRUE(others.empty()) << *others.begin();
}

}  // namespace
