// The dispatch layer over a record's module list: the driver loaded twice
// as "DICT" and a module without exports as "MAP-OD".
#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <string>
#include <tuple>
#include <vector>

#include "platform/base/ScriptedDriver.h"
#include "platform/cad/ads/EntityList.h"
#include "platform/win/Module.h"
#include "tabledriver/kernel/KernelDispatch.h"
#include "tabledriver/kernel/QuestionDialog.h"
#include "tabledriver/store/tests/StoreFixture.h"
#include "tabledriver/values/KernelLookups.h"
#include "tabledriver/values/Recordsets.h"
#include "tabledriver/values/ViewRequests.h"

namespace {

// The kernel's browser windows: the tables they show, and windows that a
// close does not remove.
struct Browser {
  std::string dsm, alias, table;
  bool stuck = false;
};
std::list<Browser> g_browsers;  // a window keeps its address while others close
int g_closes = 0;

}  // namespace

extern "C" int KBX$DBB_FindBrowserByAliasTable(void** browser, const char* dsm, const char* alias,
                                               const char* table) {
  for (Browser& b : g_browsers)
    if (b.dsm == dsm && b.alias == alias && b.table == table) {
      *browser = &b;
      return 1;
    }
  return 0;
}

extern "C" int KBX$DBB_FindBrowserByDatabaseTable(void**, const char*, const char*, const char*) { return 0; }

extern "C" int KBX$DBB_CloseTableWnd(void* browser) {
  ++g_closes;
  auto it =
      std::find_if(g_browsers.begin(), g_browsers.end(), [&](const Browser& b) { return &b == browser; });
  if (it != g_browsers.end() && !it->stuck) g_browsers.erase(it);
  return 1;
}

namespace {

class KernelDispatchTest : public kbx::test::StoreFixture {
 protected:
  void SetUp() override {
    StoreFixture::SetUp();
    addModule("MAP-OD", OV_EMPTY_MODULE);
    addModule("DICT", OV_TABLEVAULT_MODULE);
    addModule("DICT", OV_TABLEVAULT_MODULE);  // a second record of the same driver
    g_browsers.clear();
    g_closes = 0;
  }
  void TearDown() override {
    SetKernelLookups({});
    KBX$QuitDSM();
    StoreFixture::TearDown();
  }
  void addModule(const char* name, const char* path) {
    auto* m = new KbxDsmModule;
    m->moduleName = name;
    m->library = LoadLibrary(path);
    ASSERT_TRUE(m->library) << path;
    if (auto init = reinterpret_cast<DSM_InitDll>(GetProcAddress(m->library, "DSM$InitDll"))) {
      ASSERT_EQ(init(reinterpret_cast<HINSTANCE>(m->library)), 1);
      reinterpret_cast<DSM_SetModuleData>(GetProcAddress(m->library, "DSM$SetModuleData"))(&kernel, m);
      reinterpret_cast<DSM_NoArguments>(GetProcAddress(m->library, "DSM$ReInit"))();
    }
    m->next = theKbxSystem.pModules;
    theKbxSystem.pModules = m;
  }
  KbxSystemHead kernel;
};

TEST_F(KernelDispatchTest, UnknownModulesAnswer2AndMissingFunctions3InTheDocumentedOrder) {
  const std::vector<std::tuple<const char*, int, int>> cases = {
      {"unknown module", KBX$FindDSMAlias("ODBC", "A"), 2},
      {"unknown module before the empty alias", KBX$FindDSMAlias("ODBC", ""), 2},
      {"empty alias of a known module", KBX$FindDSMAlias("dict", ""), 5},
      {"module without the function", KBX$FindDSMAlias("MAP-OD", "A"), 3},
      {"empty module name", KBX$RemoveAlias("", ""), 2},
      {"empty alias", KBX$RemoveAlias("DICT", ""), 5},
      {"no table list before the module", KBX$CreateDBTables("ODBC", "A", nullptr), 15},
      {"registered", KBX$RegisterAlias("DICT", "Kataster", "k.mdb", 0), 0},
      {"found", KBX$FindDSMAlias("DICT", "Kataster"), 0},
      {"removed from every module", KBX$RemoveAlias("*", "Nirgends"), 0},
  };
  for (const auto& [what, actual, expected] : cases) EXPECT_EQ(actual, expected) << what;
  CStringList names;
  EXPECT_EQ(KBX$GetInstalledDsm(&names), 1);
  EXPECT_EQ(names.GetCount(), 3);
  EXPECT_EQ(names.GetHead(), "MAP-OD");  // each at the head: the list's last first
  EXPECT_EQ(KBX$FindDBAlias(&names, "kataster"), 1);
  EXPECT_EQ(names.GetCount(), 2);     // both records of the driver
  EXPECT_EQ(KBX$UpdateMonitor(), 0);  // no monitor
}

TEST_F(KernelDispatchTest, EveryModuleAddsToTheCountersAndQuitRunsOnce) {
  // A linked line and its copy (the source exists): one inconsistent entity per check.
  const double from[3] = {0, 0, 0}, to[3] = {1, 0, 0};
  ov::ResBufPtr line(acutBuildList(RTDXF0, "LINE", 10, from, 11, to, -3, 1001, "OVAX$KBX$LINXDEF$L", 1000,
                                   "LINX", 1000, "FFFF0", 1071, 1, 0));
  ov::ResBufPtr regapp(acutBuildList(RTSTR, "OVAX$KBX$LINXDEF$L", 0));
  acdbRegApp("OVAX$KBX$LINXDEF$L");
  ASSERT_EQ(acdbEntMake(line.get()), RTNORM);
  ads_name first;
  acdbEntLast(first);
  ov::ResBufPtr made(acdbEntGet(first));
  std::string handle;
  for (const resbuf* rb = made.get(); rb; rb = rb->rbnext)
    if (rb->restype == 5) handle = rb->resval.rstring;
  ov::ResBufPtr copy(acutBuildList(RTDXF0, "LINE", 10, from, 11, to, -3, 1001, "OVAX$KBX$LINXDEF$L", 1000,
                                   "LINX", 1000, handle.c_str(), 1071, 1, 0));
  ASSERT_EQ(acdbEntMake(copy.get()), RTNORM);
  int count = 7, bad = 7;
  // The copy's source exists: not its own link owner, and left as it is.
  ads_name copied;
  acdbEntLast(copied);
  ov::ResBufPtr copiedList(acdbEntGet(copied));
  std::string copyHandle;
  for (const resbuf* rb = copiedList.get(); rb; rb = rb->rbnext)
    if (rb->restype == 5) copyHandle = rb->resval.rstring;
  CString source;
  EXPECT_EQ(KBX$CheckLinkOwner(&source, copyHandle.c_str()), 0);
  EXPECT_EQ(source, handle.c_str());
  EXPECT_EQ(KBX$GetDsmInstance("dict"), theKbxSystem.pModules->library);
  EXPECT_EQ(KBX$GetDsmInstance("ODBC"), nullptr);
  EXPECT_EQ(KBX$ProofConsistency(&count, &bad, "*", -1), 0);
  EXPECT_EQ(count, 1);  // reset; the line whose own handle names nothing is repaired once
  EXPECT_EQ(bad, 2);    // the copy of an existing line, counted by each driver record
  EXPECT_EQ(KBX$QuitDSM(), 1);
  for (KbxDsmModule* m = theKbxSystem.pModules; m; m = m->next) EXPECT_EQ(m->library, nullptr);
  EXPECT_EQ(KBX$QuitDSM(), 1);                  // nothing left to quit
  EXPECT_EQ(KBX$FindDSMAlias("DICT", "A"), 3);  // the records stay, their libraries are gone
}

TEST_F(KernelDispatchTest, DeletingTablesClosesTheirBrowsers) {
  ASSERT_EQ(KBX$RegisterAlias("DICT", "A", "a.mdb", 0), 0);
  g_browsers = {{"DICT", "A", "T"}, {"DICT", "A", "T"}, {"DICT", "A", "U", true}, {"DICT", "A", "V"}};
  CStringList tables;
  tables.AddTail("T");
  tables.AddTail("U");
  // Tables the alias never had: the module answers 0 and the browsers close all the same.
  EXPECT_EQ(KBX$DeleteTables("DICT", "A", &tables), 0);
  ASSERT_EQ(g_browsers.size(), 2u);  // the stuck window of U and the other table's window
  EXPECT_EQ(g_browsers.front().table, "U");
  EXPECT_EQ(g_browsers.back().table, "V");
  EXPECT_EQ(g_closes, 3);  // two for T, one for U (its close did not remove it)
}

TEST_F(KernelDispatchTest, ForwardersCheckTheirArgumentsBeforeTheModule) {
  CStringList empty;
  CString alias;
  DsmLinkDef* links = nullptr;
  KbxRecordLine* lines = nullptr;
  int count = 0;
  auto text = [](const char* s) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocString(s);
    return v;
  };
  const std::vector<std::tuple<const char*, int, int>> cases = {
      {"column list before the module", KBX$DeleteTableColumns("ODBC", "A", "T", &empty), 17},
      {"no recordset", KBX$UpdateTableData(nullptr, 8), 15},
      {"no lines", KBX$UpdateRowColData("ODBC", "A", "T", nullptr, 8), 15},
      {"empty selection", KBX$LoadRowData(&lines, &count, "ODBC", "A", "T", &empty), 17},
      {"dialog without module name", KBX$DLG_EditAlias(&alias, "", "", 0), 4},
      {"module without the function", KBX$AddTableRow("MAP-OD", "A", "T"), 3},
      {"unknown module", KBX$Get_LinkDefList(&links, "ODBC"), 2},
      {"forwarded", KBX$Get_LinkDefList(&links, "dict"), 0},
      // The variant goes to the module as a copy; both are cleared.
      {"variant forwarded", KBX$DBL_SetEntityLinkValue("DICT", "Nirgends", "1F", text("7"), 0), 24},
      {"variant, unknown module", KBX$DBL_FindEntityByLinkValue(&empty, "ODBC", "L", text("7"), &empty), 2},
  };
  for (const auto& [what, actual, expected] : cases) EXPECT_EQ(actual, expected) << what;
}

TEST_F(KernelDispatchTest, ViewRequestsAskTheStorageModuleForAliasDatabaseAndDefinition) {
  DsmColumnDef column;
  column.columnName = "Nr";
  column.fieldType = KBX_FIELDTYPE_INT_4;
  ASSERT_EQ(KBX$RegisterAlias("DICT", "Kataster", "k.mdb", 0), 0);
  ASSERT_EQ(KBX$CreateTableColumns("DICT", "Kataster", "T", &column), 0);
  theKbxSystem.msgTexts = new KbxTextFile;
  theKbxSystem.msgTexts->keys.AddHead("DBB_Table_Title");
  theKbxSystem.msgTexts->values.AddHead("Tabelle");
  InstallKernelLookups();

  // Only module, database and table given: the alias, its database and the
  // table's stored definition come from the driver.
  KbxViewRequest* request = nullptr;
  CreateViewRequest(&request, "DICT", "k.mdb", "T", nullptr, nullptr, "", 0, 0);
  KbxRecordset* set = request->recordset;
  EXPECT_EQ(set->alias, "Kataster");
  EXPECT_EQ(request->title, "Tabelle");
  ASSERT_TRUE(set->tableDefs);
  EXPECT_EQ(set->tableDefs->tableName, "T");
  ASSERT_TRUE(set->tableDefs->columns);
  EXPECT_EQ(set->tableDefs->columns->fieldType, KBX_FIELDTYPE_INT_4);
  FreeViewRequest(nullptr, &request, 0);

  // A recordset of an alias gets the alias's database; a table the alias
  // lacks leaves it without a definition.
  KbxRecordset* named = nullptr;
  CreateRecordset(&named, "DICT", "Kataster", "", "Fehlt", nullptr);
  EXPECT_EQ(named->tableDefs, nullptr);
  CreateViewRequest(&request, "", "", "", &named, nullptr, "Eigene", 1, 1);
  EXPECT_EQ(request->database, "k.mdb");
  EXPECT_EQ(named->database, "k.mdb");
  EXPECT_EQ(request->title, "Eigene");
  EXPECT_EQ(named->tableDefs, nullptr);
  FreeViewRequest(nullptr, &request, 0);
}

TEST_F(KernelDispatchTest, ConfirmationsAskBeforeTheyRemove) {
  ov::ScopedScriptedDriver ui;
  DsmColumnDef column;
  column.columnName = "Nr";
  ASSERT_EQ(KBX$RegisterAlias("DICT", "A", "a.mdb", 0), 0);
  ASSERT_EQ(KBX$CreateTableColumns("DICT", "A", "T", &column), 0);
  g_browsers = {{"DICT", "A", "T"}};
  EXPECT_EQ(KBX$DLG_DeleteTable("DICT", "Z", "T", ""), 9);  // asks nothing
  ui->addScript("@click Cancel\n");
  EXPECT_EQ(KBX$DLG_DeleteTable("DICT", "A", "T", ""), -100);
  CStringList names;
  DsmTableDef* tables = nullptr;
  EXPECT_EQ(KBX$GetDBTables(&names, &tables, "DICT", "A", 0), 0);  // still there
  EXPECT_EQ(g_browsers.size(), 1u);
  ui->addScript("@click OK\n");
  EXPECT_EQ(KBX$DLG_DeleteTable("DICT", "A", "T", ""), 0);
  EXPECT_EQ(KBX$GetDBTables(&names, &tables, "DICT", "A", 0), 11);
  EXPECT_TRUE(g_browsers.empty());
  // Cancelling the alias question answers -100; continuing with the box checked removes it from every module.
  ui->addScript("@click Cancel\n");
  EXPECT_EQ(KBX$DLG_RemoveAlias("DICT", "A", "", 1), -100);
  EXPECT_EQ(KBX$FindDSMAlias("DICT", "A"), 0);
  ui->addScript("@click check\n@click OK\n");
  EXPECT_EQ(KBX$DLG_RemoveAlias("DICT", "A", "", 1), 0);
  EXPECT_EQ(KBX$FindDSMAlias("DICT", "A"), 9);
  EXPECT_EQ(KBX$DLG_RemoveLinkDef("DICT", "", "", 1), 38);
  ui->addScript("@click Cancel\n");
  EXPECT_EQ(KBX$DLG_RemoveLinkDef("DICT", "L", "", 1), -100);
  FreeTableDefs(&tables);
}

}  // namespace
