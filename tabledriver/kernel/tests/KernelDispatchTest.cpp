// The dispatch layer over a record's module list: the driver loaded twice
// as "DICT" and a module without exports as "MAP-OD".
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <list>
#include <string>
#include <tuple>
#include <vector>

#include "platform/base/InteractionDriver.h"
#include "platform/base/ScriptedDriver.h"
#include "platform/base/Transcript.h"
#include "platform/cad/ads/EntityList.h"
#include "platform/win/Keyboard.h"
#include "platform/win/Module.h"
#include "tabledriver/kernel/KernelDispatch.h"
#include "tabledriver/kernel/LinkDialog.h"
#include "tabledriver/kernel/Monitor.h"
#include "tabledriver/kernel/QuestionDialog.h"
#include "tabledriver/kernel/RecordsetInterface.h"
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

namespace {

// What the monitor asked the browser to open: "module alias table option2 reused|new".
std::vector<std::string> g_opened;

}  // namespace

extern "C" int KBX$DBB_FindBrowserByDatabase(void** browser, const char* dsm, const char*) {
  for (Browser& b : g_browsers)
    if (b.dsm == dsm) {
      *browser = &b;
      return 1;
    }
  return 0;
}

extern "C" int KBX$DBB_OpenBrowser(void** browser, KbxViewRequest* request, const char*, CWnd*, const RECT*) {
  const bool reused = request->pBrowser != nullptr;
  g_opened.push_back(std::string(request->moduleName) + " " + request->recordset->alias.GetString() + " " +
                     request->table.GetString() + " " + std::to_string(request->option2) +
                     (reused ? " reused" : " new"));
  if (!reused)
    g_browsers.push_back(
        {request->moduleName.GetString(), request->recordset->alias.GetString(), request->table.GetString()});
  *browser = reused ? static_cast<void*>(request->pBrowser) : &g_browsers.back();
  request->pBrowser = nullptr;  // not a window here
  FreeViewRequest(nullptr, &request, 0);
  return 1;
}

extern "C" int KBX$DBB_OpenView(int, KbxViewRequest* request, CWnd*, CWnd*) {
  g_opened.push_back(std::string("view ") + request->table.GetString());
  FreeViewRequest(nullptr, &request, 0);
  return 1;
}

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
    // The browser functions below, found in the test program as in the kernel's module.
    theKbxSystem.kernelInstance = reinterpret_cast<HINSTANCE>(GetModuleHandle(nullptr));
    addModule("MAP-OD", OV_EMPTY_MODULE);
    addModule("DICT", OV_TABLEVAULT_MODULE);
    addModule("DICT", OV_TABLEVAULT_MODULE);  // a second record of the same driver
    g_browsers.clear();
    g_closes = 0;
    g_opened.clear();
  }
  void TearDown() override {
    SetKernelLookups({});
    KBX$QuitDSM();
    StoreFixture::TearDown();
  }
  void addModule(const char* name, const char* path) {
    auto* m = new KbxDsmModule;
    m->moduleName = name;
    m->displayName = name;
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

// The handle of the last entity made.
std::string lastHandle() {
  ads_name last;
  acdbEntLast(last);
  ov::ResBufPtr list(acdbEntGet(last));
  for (const resbuf* rb = list.get(); rb; rb = rb->rbnext)
    if (rb->restype == 5) return rb->resval.rstring;
  return {};
}

std::string makeLine(int extendedData) {
  const double from[3] = {0, 0, 0}, to[3] = {1, 0, 0};
  ov::ResBufPtr line(extendedData
                         ? acutBuildList(RTDXF0, "LINE", 10, from, 11, to, -3, 1001, "IRD", 1070, 1, 0)
                         : acutBuildList(RTDXF0, "LINE", 10, from, 11, to, 0));
  EXPECT_EQ(acdbEntMake(line.get()), RTNORM);
  return lastHandle();
}

TEST_F(KernelDispatchTest, RecordsFindTheirEntitiesAndMapObjectDataIsRecognised) {
  DsmColumnDef column;
  column.columnName = "Nr";
  column.fieldType = KBX_FIELDTYPE_INT_4;
  ASSERT_EQ(KBX$RegisterAlias("DICT", "A", "a.mdb", 0), 0);
  ASSERT_EQ(KBX$CreateTableColumns("DICT", "A", "T", &column), 0);
  ASSERT_EQ(KBX$Create_LinkDef("L", "DICT", "A", "T", "Nr"), 0);
  acdbRegApp("IRD");
  const std::string plain = makeLine(0), linked = makeLine(0), marked = makeLine(1);
  ASSERT_EQ(KBX$DBL_SetEntityLinkValue("DICT", "L", linked.c_str(), COleVariant(2L).Detach(), 1), 0);
  ASSERT_EQ(KBX$DBL_SetEntityLinkValue("DICT", "L", plain.c_str(), COleVariant(3L).Detach(), 1), 0);

  // The record of key 2 finds the linked line among the listed ones.
  KbxRecordLine* first = nullptr;
  int rows = 0;
  ASSERT_EQ(KBX$RS_AddRow(&first, &rows, &column), 0);
  ASSERT_EQ(KBX$RS_AddRow(&first, &rows, &column), 0);
  DsmLinkDef link;
  link.linkName = "L";
  link.keyColumn = "Nr";
  ASSERT_EQ(KBX$DBL_SetRecordKey(COleVariant("2").Detach(), &link, first, KbxCursor{nullptr, nullptr, 0, -1}),
            0);
  CStringList handles;
  for (const std::string& h : {plain, marked, linked}) handles.AddTail(h.c_str());
  CString found;
  EXPECT_EQ(KBX$DBL_FindEntityForRecord(&found, &link, first, KbxCursor{nullptr, nullptr, 0, -1}, &handles),
            0);
  EXPECT_EQ(found, linked.c_str());
  // Row 1 keeps its default key 0, which no listed entity holds.
  EXPECT_EQ(KBX$DBL_FindEntityForRecord(&found, &link, first, KbxCursor{nullptr, nullptr, 1, -1}, &handles),
            28);
  EXPECT_EQ(found, "");
  FreeRecordLines(&first);

  int objectData = -1, installed = -1, saved = -1;
  EXPECT_EQ(KBX$MAP_CheckEntityData(marked.c_str(), &objectData, &installed), 0);
  EXPECT_EQ(objectData, 1);
  EXPECT_EQ(installed, 1);
  EXPECT_EQ(KBX$MAP_CheckEntityData(linked.c_str(), &objectData, &installed), 0);
  EXPECT_EQ(objectData, 0);
  EXPECT_EQ(KBX$MAP_CheckEntityData("FFFFF", &objectData, &installed), 39);
  EXPECT_EQ(KBX$MAP_SaveEntityData(&saved, "FFFFF"), 39);
  EXPECT_EQ(KBX$MAP_SaveEntityData(&saved, marked.c_str()), 0);  // the module lacks the function
  EXPECT_EQ(saved, 0);
  EXPECT_EQ(KBX$MAP_RestoreEntityData(marked.c_str(), nullptr, 0), 33);
  // Without the object-data module: 2 before the handle is looked at.
  theKbxSystem.pModules->next->next->moduleName = "OTHER";
  EXPECT_EQ(KBX$MAP_SaveEntityData(&saved, "FFFFF"), 2);
  EXPECT_EQ(KBX$MAP_RestoreEntityData("FFFFF", &saved, 0), 2);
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

// A table T (Nr INT_4, Name TEXT) of the alias A, and the texts the link dialog shows.
void makeLinkTable() {
  theKbxSystem.msgTexts = new KbxTextFile;
  for (const auto& [key, value] :
       {std::pair{"LINK_CREATE_LINKNAME", "Link1"}, {"LINK_EDIT_TITLE_B", "Ansehen"}}) {
    theKbxSystem.msgTexts->keys.AddTail(key);
    theKbxSystem.msgTexts->values.AddTail(value);
  }
  DsmColumnDef name;
  name.columnName = "Name";
  DsmColumnDef nr;
  nr.columnName = "Nr";
  nr.fieldType = KBX_FIELDTYPE_INT_4;
  nr.next = &name;
  ASSERT_EQ(KBX$RegisterAlias("DICT", "A", "a.mdb", 0), 0);
  ASSERT_EQ(KBX$CreateTableColumns("DICT", "A", "T", &nr), 0);
  nr.next = nullptr;
}

CString keyOf(const char* link) {
  CString alias, table, key;
  KBX$Get_Link_Definition(&alias, &table, &key, "DICT", link);
  return key;
}

TEST_F(KernelDispatchTest, LinkDialogArgumentsAreCheckedBeforeAnyWindowOpens) {
  makeLinkTable();
  CString link;
  const std::vector<std::tuple<const char*, int, int>> cases = {
      {"no module", KBX$DLG_CreateLinkDef(&link, "", "A", "T", ""), 4},
      {"no alias", KBX$DLG_CreateLinkDef(&link, "DICT", "", "T", ""), 5},
      {"no table", KBX$DLG_CreateLinkDef(&link, "DICT", "A", "", ""), 13},
      {"unknown module", KBX$DLG_CreateLinkDef(&link, "ODBC", "A", "T", ""), 2},
      {"unknown alias", KBX$DLG_CreateLinkDef(&link, "DICT", "Z", "T", ""), 9},
      {"edit without module", KBX$DLG_EditLinkDef("", "L", "", 1, 1), 4},
      {"edit without link", KBX$DLG_EditLinkDef("DICT", "", "", 1, 1), 38},
      {"edit, unknown module", KBX$DLG_EditLinkDef("ODBC", "L", "", 1, 1), 2},
      {"edit, no such link", KBX$DLG_EditLinkDef("DICT", "Fehlt", "", 1, 1), 1},
  };
  for (const auto& [what, actual, expected] : cases) EXPECT_EQ(actual, expected) << what;
}

TEST_F(KernelDispatchTest, TheLinkDialogMarksTheKeyOnItsImageThenCreatesAndEdits) {
  makeLinkTable();
  ov::ScopedScriptedDriver ui;
  CString link;
  // A click on a row's text marks nothing: apply stays disabled.
  ui->addScript("@select keys Nr\n@click OK\n");
  EXPECT_THROW(KBX$DLG_CreateLinkDef(&link, "DICT", "A", "T", ""), ov::NoAnswerError);
  ui->addScript("@select keys Nr:image\n@click OK\n");
  EXPECT_EQ(KBX$DLG_CreateLinkDef(&link, "DICT", "A", "T", ""), 0);
  EXPECT_EQ(link, "Link1");  // the default name
  EXPECT_EQ(keyOf("Link1"), "Nr");

  // Editing: another key column replaces the stored one (an update counts as stored).
  ui->addScript("@select keys Name:image\n@click OK\n");
  EXPECT_EQ(KBX$DLG_EditLinkDef("DICT", "Link1", "", 1, 0), 0);
  EXPECT_EQ(keyOf("Link1"), "Name");
  // Without option 1 the link names cannot be changed; closing stores nothing.
  ui->addScript("@set links Link2\n");
  EXPECT_THROW(KBX$DLG_EditLinkDef("DICT", "Link1", "", 1, 0), ov::NoAnswerError);
  ui->addScript("@click Cancel\n");
  EXPECT_EQ(KBX$DLG_EditLinkDef("DICT", "Link1", "", 0, 1), 1);

  // A typed name with the key marked is a new definition; choosing an
  // existing one loads its key and leaves apply disabled.
  link = "";
  ui->addScript("@set links Link2\n@select keys Nr:image\n@click OK\n");
  EXPECT_EQ(KBX$DLG_CreateLinkDef(&link, "DICT", "A", "T", "Neu"), 0);
  EXPECT_EQ(link, "Link2");
  EXPECT_EQ(keyOf("Link2"), "Nr");
  link = "Link2";
  ui->addScript("@select links Link1\n@click OK\n");
  EXPECT_THROW(KBX$DLG_CreateLinkDef(&link, "DICT", "A", "T", ""), ov::NoAnswerError);
}

TEST(MfcEditTest, EscapePutsTheFirstTextBackAndEnterKeepsTheTyped) {
  CWnd owner;
  ASSERT_TRUE(owner.CreateEx(0, "Window", "tree", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 200), nullptr, 0));
  const std::vector<std::tuple<UINT, int, const char*>> cases = {
      {VK_ESCAPE, CMfcEdit::kEscapeScanCode, "Kataster"},
      {VK_RETURN, CMfcEdit::kEnterScanCode, "Neu"},
      {'A', 30, "Neu"},
  };
  for (const auto& [key, scanCode, after] : cases) {
    CMfcEdit edit;
    ASSERT_TRUE(
        edit.Create("Kataster", 20, WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 100, 20), &owner, 1016));
    EXPECT_EQ(GetFocus(), edit.GetSafeHwnd());
    edit.SetWindowText("Neu");
    edit.SendMessage(WM_KEYUP, key, (static_cast<LPARAM>(scanCode) << 16) | 1);
    CString text;
    edit.GetWindowText(text);
    EXPECT_EQ(text, after) << scanCode;
    EXPECT_EQ(GetFocus() == owner.GetSafeHwnd(), scanCode != 30) << scanCode;
    EXPECT_EQ(edit.CtlColor(nullptr, 0), edit.m_brush.GetSafeHandle());
    owner.SetFocus();
    edit.DestroyWindow();
  }
}

// The tree below an item, one line per item, indented by level.
std::string treeText(CTreeCtrl& tree, HTREEITEM item, int depth = 0) {
  std::string out;
  for (HTREEITEM i = item; i; i = tree.GetNextSiblingItem(i)) {
    out += std::string(static_cast<std::size_t>(depth) * 2, ' ') + tree.GetItemText(i).GetString() + "\n";
    out += treeText(tree, tree.GetChildItem(i), depth + 1);
  }
  return out;
}

TEST_F(KernelDispatchTest, TheMonitorFollowsTheModulesAndActsOnItsItems) {
  ov::ScopedScriptedDriver ui;
  makeLinkTable();
  for (const auto& [key, value] : {std::pair{"MON_TITLE", "Monitor"},
                                   {"MON_ACTIVE_DB", "Aktiv"},
                                   {"MON_ACTIVE_TABLES", "Tabellen"},
                                   {"MON_ACTIVE_DBFILE", "Datei"},
                                   {"MON_DATASYSTEMS", "Systeme"},
                                   {"CM_DBALIAS_OPEN", "Oeffnen"},
                                   {"CM_DBALIAS_EDIT", "Bearbeiten"},
                                   {"CM_DBALIAS_RENAME", "Umbenennen"},
                                   {"CM_DBALIAS_DETACH", "Entfernen"}}) {
    theKbxSystem.msgTexts->keys.AddTail(key);
    theKbxSystem.msgTexts->values.AddTail(value);
  }
  ASSERT_EQ(KBX$Create_LinkDef("L", "DICT", "A", "T", "Nr"), 0);
  ASSERT_EQ(KBX$RegisterAlias("DICT", "Versteckt", "v.mdb", 4), 0);  // second flag word: not shown
  const std::string ini = (std::filesystem::temp_directory_path() / "ov_kbx_monitor.ini").string();
  KbxCopyText(theKbxSystem.iniPath, ini.c_str());
  theKbxSystem.drawingName = "plan.dxf";

  ASSERT_EQ(KBX$ShowMonitor(), 1);
  auto* monitor = static_cast<CKbxMonitor*>(theKbxSystem.pMonitor);
  ASSERT_TRUE(monitor);
  CString title;
  monitor->GetWindowText(title);
  EXPECT_EQ(title, "Monitor : plan.dxf");
  CTreeCtrl& tree = monitor->Tree();
  KbxDsmModule* dict = theKbxSystem.pModules;  // the record the driver reports to
  HTREEITEM module = monitor->FindChildByData(tree.GetRootItem(), reinterpret_cast<DWORD_PTR>(dict));
  ASSERT_TRUE(module);
  EXPECT_EQ(treeText(tree, tree.GetChildItem(module)),
            "Aktiv\n  A\n    Datei a.mdb\n    Tabellen\n      T\n        L\n");

  // The driver's update after a change refreshes that module's subtree.
  kernel.pMonitor = monitor;
  kernel.monitorMessage = theKbxSystem.monitorMessage;
  ASSERT_EQ(KBX$RegisterAlias("DICT", "B", "b.mdb", 0), 0);
  HTREEITEM active = monitor->FindChildByData(module, CKbxMonitor::kActiveDatabases);
  EXPECT_TRUE(monitor->FindChildByText(active, "B"));

  // Renaming in place: Escape keeps the name; by the alias's context menu, a
  // typed name renames the alias once the focus moves on.
  HTREEITEM b = monitor->FindChildByText(active, "B");
  tree.SelectItem(b);
  monitor->SendMessage(WM_COMMAND, 40067, 0);
  ASSERT_TRUE(monitor->m_renameEdit);
  monitor->m_renameEdit->SetWindowText("X");
  monitor->m_renameEdit->SendMessage(WM_KEYUP, VK_ESCAPE, (1 << 16) | 1);
  EXPECT_EQ(monitor->m_renameEdit, nullptr);
  EXPECT_EQ(KBX$FindDSMAlias("DICT", "B"), 0);
  const std::string modulePath = "Systeme/" + std::string(tree.GetItemText(module)) + "/Aktiv/";
  tree.SelectItem(tree.GetRootItem());
  ui->addScript("@rclick 1210 " + modulePath + "B\n@answer Umbenennen\n@set 1016 C\n");
  ui->actOn(*monitor);
  EXPECT_EQ(tree.GetItemText(tree.GetSelectedItem()), "B");  // the right-click selected it
  EXPECT_EQ(KBX$FindDSMAlias("DICT", "B"), 0);               // still typing
  ui->addScript("@select 1210 " + modulePath + "A\n");
  ui->actOn(*monitor);
  EXPECT_EQ(KBX$FindDSMAlias("DICT", "C"), 0);
  EXPECT_EQ(KBX$FindDSMAlias("DICT", "B"), 9);
  EXPECT_TRUE(ov::transcript().contains(
      ov::TranscriptKind::Call, "40036 Oeffnen | 40053 Bearbeiten | 40067 Umbenennen | 40054 Entfernen"));
  CImageList* menuImages = nullptr;
  EXPECT_EQ(monitor->MenuOf(monitor->FindChildByText(active, "C"))->GetMenuImage(40067, &menuImages), 15);
  EXPECT_TRUE(menuImages);

  // A cancelled table delete keeps the table; removing with the box checked removes from every module.
  ui->addScript("@rclick 1210 " + modulePath + "A/Tabellen/T\n@answer 40072\n@click Cancel\n");
  ui->actOn(*monitor);
  EXPECT_EQ(tree.GetItemText(tree.GetSelectedItem()), "T");
  CStringList names;
  DsmTableDef* tables = nullptr;
  EXPECT_EQ(KBX$GetDBTables(&names, &tables, "DICT", "A", 0), 0);
  EXPECT_EQ(names.GetCount(), 1);
  FreeTableDefs(&tables);
  ui->addScript("@rclick 1210 " + modulePath + "C\n@answer Entfernen\n@click check\n@click OK\n");
  ui->actOn(*monitor);
  EXPECT_EQ(KBX$FindDSMAlias("DICT", "C"), 9);
  EXPECT_FALSE(monitor->FindChildByText(active, "C"));
  EXPECT_EQ(ui->pending(), 0u);

  // Opening: the alias's tables in a new browser, one table in the browser of its database
  // (showing only: bit 1 of the second option word cleared), a view; an alias the kernel
  // marked in its state word is refused with a box.
  HTREEITEM aliasA = monitor->FindChildByText(active, "A");
  tree.SelectItem(aliasA);
  monitor->SendMessage(WM_COMMAND, 40036, 0);
  tree.SelectItem(monitor->FindChildByText(monitor->FindChildByData(aliasA, CKbxMonitor::kTables), "T"));
  monitor->SendMessage(WM_COMMAND, 40040, 0);
  monitor->SendMessage(WM_COMMAND, 40075, 0);
  monitor->SendMessage(WM_COMMAND, 40047, 0);
  EXPECT_EQ(g_opened, (std::vector<std::string>{"DICT A T 7631 new", "DICT A T 7630 reused",
                                                "DICT A T 7631 reused", "view T"}));
  DsmAlias* aliases = nullptr;
  reinterpret_cast<DSM_GetModuleData>(GetProcAddress(dict->library, "DSM$GetModuleData"))("DICT", &aliases);
  for (DsmAlias* a = aliases; a; a = a->next)
    if (a->aliasName == "A") a->reserved = 1;
  tree.SelectItem(aliasA);
  ui->addScript("@box OK\n");
  monitor->SendMessage(WM_COMMAND, 40036, 0);
  EXPECT_EQ(g_opened.size(), 4u);
  for (DsmAlias* a = aliases; a; a = a->next) a->reserved = 0;

  // Too small a window snaps back; the geometry goes to the settings file.
  monitor->MoveWindow(70, 80, 30, 20);
  CRect window;
  monitor->GetWindowRect(&window);
  EXPECT_GE(window.Width(), 50);
  EXPECT_GE(window.Height(), 50);
  monitor->MoveWindow(70, 80, 300, 200);
  EXPECT_EQ(theKbxSystem.monitorX, 70);
  EXPECT_EQ(theKbxSystem.monitorWidth, 300);
  KbxTextFile* saved = ReadKeyValueFile(ini.c_str());
  ASSERT_TRUE(saved);
  EXPECT_EQ(LookupText("MONITOR_HEIGHT", saved), "200");
  FreeTextFile(&saved);
  std::filesystem::remove(ini);

  // Closing hides it; showing it again refreshes it.
  EXPECT_EQ(KBX$CloseMonitor(), 1);
  EXPECT_FALSE(monitor->IsWindowVisible());
  EXPECT_EQ(KBX$CloseMonitor(), 0);
  EXPECT_EQ(KBX$ShowMonitor(), 1);
  EXPECT_TRUE(monitor->IsWindowVisible());
  kernel.pMonitor = nullptr;
}

// The kernel stand-in's own browser list, reached the way the kernel layer
// reaches it: by name in the kernel's module.
TEST_F(KernelDispatchTest, TheKernelsBrowsersOpenFromTheMonitorAndCloseWithTheirTable) {
  ov::ScopedScriptedDriver ui;
  HMODULE kbx = LoadLibrary(OV_KERNEL_MODULE);
  ASSERT_TRUE(kbx);
  theKbxSystem.kernelInstance = reinterpret_cast<HINSTANCE>(kbx);
  const auto find = reinterpret_cast<KBX_DBB_FindBrowserByAliasTable>(
      GetProcAddress(kbx, "KBX$DBB_FindBrowserByAliasTable"));
  ASSERT_TRUE(find);
  makeLinkTable();
  ASSERT_EQ(KBX$CreateTableColumns("DICT", "A", "U", nullptr), 17);
  DsmColumnDef column;
  column.columnName = "Nr";
  ASSERT_EQ(KBX$CreateTableColumns("DICT", "A", "U", &column), 0);

  ASSERT_EQ(KBX$ShowMonitor(), 1);
  auto* monitor = static_cast<CKbxMonitor*>(theKbxSystem.pMonitor);
  CTreeCtrl& tree = monitor->Tree();
  HTREEITEM module =
      monitor->FindChildByData(tree.GetRootItem(), reinterpret_cast<DWORD_PTR>(theKbxSystem.pModules));
  HTREEITEM aliasA =
      monitor->FindChildByText(monitor->FindChildByData(module, CKbxMonitor::kActiveDatabases), "A");
  tree.SelectItem(aliasA);
  monitor->SendMessage(WM_COMMAND, 40036, 0);  // both tables in one new browser
  void* browserT = nullptr;
  void* browserU = nullptr;
  EXPECT_EQ(find(&browserT, "DICT", "A", "T"), 1);
  EXPECT_EQ(find(&browserU, "DICT", "A", "U"), 1);
  EXPECT_EQ(browserT, browserU);
  tree.SelectItem(monitor->FindChildByText(monitor->FindChildByData(aliasA, CKbxMonitor::kTables), "T"));
  monitor->SendMessage(WM_COMMAND, 40040, 0);  // in the browser of its database
  monitor->SendMessage(WM_COMMAND, 40047, 0);
  EXPECT_TRUE(ov::transcript().contains(ov::TranscriptKind::Call,
                                        R"(KBX$DBB_OpenBrowser "DICT" "a.mdb" "T" 127 7631 new browser)"));
  EXPECT_TRUE(ov::transcript().contains(
      ov::TranscriptKind::Call, R"(KBX$DBB_OpenBrowser "DICT" "a.mdb" "U" 127 7631 in the open browser)"));
  EXPECT_TRUE(ov::transcript().contains(
      ov::TranscriptKind::Call, R"(KBX$DBB_OpenBrowser "DICT" "a.mdb" "T" 127 7630 in the open browser)"));
  EXPECT_TRUE(
      ov::transcript().contains(ov::TranscriptKind::Call, R"(KBX$DBB_OpenView 0 "DICT" "a.mdb" "T")"));

  // Deleting table T closes the browser that shows it (with U).
  ui->addScript("@click OK\n");
  EXPECT_EQ(KBX$DLG_DeleteTable("DICT", "A", "T", ""), 0);
  EXPECT_EQ(find(&browserT, "DICT", "A", "T"), 0);
  EXPECT_EQ(find(&browserU, "DICT", "A", "U"), 0);
  EXPECT_TRUE(ov::transcript().contains(ov::TranscriptKind::Call, "KBX$DBB_CloseTableWnd DICT a.mdb"));
  const auto close = reinterpret_cast<KBX_DBB_CloseTableWnd>(GetProcAddress(kbx, "KBX$DBB_CloseTableWnd"));
  EXPECT_EQ(close(browserT), 0);  // no open browser

  // A kernel without browser functions: nothing opens, and the request is not lost (sanitizer build).
  theKbxSystem.kernelInstance = nullptr;
  tree.SelectItem(aliasA);
  monitor->SendMessage(WM_COMMAND, 40036, 0);
  EXPECT_EQ(find(&browserU, "DICT", "A", "U"), 0);
  FreeLibrary(kbx);
}

}  // namespace
