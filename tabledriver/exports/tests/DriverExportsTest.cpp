// The driver loaded as the kernel loads it, its exports called in the
// kernel's order on a drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "platform/base/ScriptedDriver.h"
#include "platform/base/Transcript.h"
#include "platform/cad/ads/EntityList.h"
#include "platform/cad/db/Database.h"
#include "platform/kernel/KbxInterface.h"
#include "platform/mfc/Window.h"
#include "platform/win/Module.h"
#include "platform/win/Window.h"
#include "tabledriver/exports/tests/Exported.h"
#include "tabledriver/store/DrawingStore.h"
#include "tabledriver/store/KbxSystem.h"
#include "tabledriver/store/tests/StoreFixture.h"
#include "testing/TestSupport.h"

namespace {

using kbx::test::exported;

using ov::TranscriptKind;

// The kernel's monitor window: records the messages it gets.
class Monitor : public CWnd {
 public:
  // Messages with another id are not recorded, but every message still goes to the base class,
  // which the window needs for its normal handling.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == messageId) received.emplace_back(wParam, lParam);
    return CWnd::WindowProc(message, wParam, lParam);
  }
  // Set by the test after the window is created, so the messages of creation are not taken for
  // updates.
  UINT messageId = 0;
  std::vector<std::pair<WPARAM, LPARAM>> received;
};

class DriverExportsTest : public kbx::test::StoreFixture {
 protected:
  void SetUp() override {
    StoreFixture::SetUp();
    // The transcript is shared, so output from the fixture's own set-up is dropped before the
    // driver is loaded.
    ov::transcript().clear();
    driver = LoadLibrary(OV_TABLEVAULT_MODULE);
    ASSERT_TRUE(driver);
  }
  void TearDown() override {
    // Null when a load failed in SetUp or in a test that swaps the module; the assertion has ended
    // the test by then, but TearDown still runs.
    if (driver) {
      exported<DSM_NoArguments>(driver, "DSM$QuitDSM")();
      FreeLibrary(driver);
    }
    // The environment belongs to the process, so a fault left set here would strike the next test
    // as well.
    unsetenv("OVKBX_INJECT_FAULT");
    StoreFixture::TearDown();
  }
  // Looks the export up on each call, as some tests replace the driver and an address from the
  // unloaded module would be stale.
  int initDll() { return exported<DSM_InitDll>(driver, "DSM$InitDll")(reinterpret_cast<HINSTANCE>(driver)); }
  int moduleData(const char* dsm, DsmAlias** head) {
    return exported<DSM_GetModuleData>(driver, "DSM$GetModuleData")(dsm, head);
  }
  HMODULE driver = nullptr;
  ov::ScopedScriptedDriver boxes;
  // The driver gets the addresses of these two in SetModuleData. As members they outlive the
  // QuitDSM call in TearDown.
  KbxSystemHead kernel;  // the kernel's record
  KbxDsmModule module;   // its entry for the driver
};

TEST_F(DriverExportsTest, StartsDescribesItselfAndKeepsItsOwnRecord) {
  ASSERT_EQ(initDll(), 1);
  EXPECT_TRUE(
      ov::transcript().contains(TranscriptKind::Output, "TableVault: Tabellen in der Zeichnung bereit"));
  // An arbitrary value that is only compared: it must come back as kernelInstance in the driver's
  // record.
  kernel.moduleInstance = reinterpret_cast<HINSTANCE>(0x1234);
  void* record = exported<DSM_SetModuleData>(driver, "DSM$SetModuleData")(&kernel, &module);
  ASSERT_TRUE(record);
  EXPECT_NE(record, &theKbxSystem);  // the driver's record, not this program's
  EXPECT_EQ(static_cast<KbxSystemHead*>(record)->kernelInstance, kernel.moduleInstance);
  // RegisterWindowMessage gives the same id for the same text, so both sides agree on the message
  // without passing the number.
  EXPECT_EQ(static_cast<KbxSystemHead*>(record)->monitorMessage,
            RegisterWindowMessage("OVHV_KBX_MONITOR_MESSAGE"));

  CString name, text1, text2, extension;
  CStringList list;
  // An old entry that GetModuleInfo has to clear, as the check for an empty list below shows.
  list.AddTail("alt");
  EXPECT_EQ(exported<DSM_GetModuleInfo>(driver, "DSM$GetModuleInfo")(&name, &text1, &text2, &list), 1);
  EXPECT_EQ(name, "DICT");
  EXPECT_EQ(text1, "Tabellen in der Zeichnung");
  EXPECT_TRUE(list.IsEmpty());
  int mask = 0;
  exported<DSM_GetModuleFeatures>(driver, "DSM$GetModuleFeatures")(&extension, &mask);
  EXPECT_EQ(extension, "dwg");
  EXPECT_EQ(mask, 0xA8);
  // Only the exports are visible.
  EXPECT_EQ(GetProcAddress(driver, "theKbxSystem"), nullptr);
  // The mangled C++ name of LoadModuleFiles(), an internal function that must not be visible from
  // outside.
  EXPECT_EQ(GetProcAddress(driver, "_Z15LoadModuleFilesv"), nullptr);
}

TEST_F(DriverExportsTest, ReInitReadsTheDrawingAndGetModuleDataListsIt) {
  // The alias is written with the store code linked into this test program, then read back by the
  // driver, which has a record of its own. The drawing is the only way the data can pass between
  // them.
  auto* alias = new DsmAlias;
  alias->dsmName = "DICT";
  alias->aliasName = "Kataster";
  alias->databaseName = "k.mdb";
  alias->tables.AddTail("Flurstücke");
  theKbxSystem.pAliases = alias;
  ASSERT_EQ(SaveAliasRegistry("OVAX$KBX$ALIASDICT"), 0);
  FreeAliasList(&theKbxSystem.pAliases);
  reopen();

  ASSERT_EQ(initDll(), 1);
  exported<DSM_SetModuleData>(driver, "DSM$SetModuleData")(&kernel, &module);
  EXPECT_EQ(exported<DSM_NoArguments>(driver, "DSM$ReInit")(), 1);
  // A pointer that is not null, so the null found after the refused call must have been written by
  // it.
  DsmAlias* head = reinterpret_cast<DsmAlias*>(1);
  EXPECT_EQ(moduleData("ODBC", &head), 4);
  EXPECT_EQ(head, nullptr);
  // The module name is accepted in another letter case than the stored "DICT".
  ASSERT_EQ(moduleData("dict", &head), 0);
  ASSERT_TRUE(head);
  EXPECT_EQ(head->aliasName, "Kataster");
  EXPECT_EQ(head->tables.GetHead(), "Flurstücke");
  EXPECT_EQ(head->next, nullptr);
  ov::ResBufPtr apps(acdbTblSearch("APPID", "OVAX$KBX$DICT", 0));
  EXPECT_TRUE(apps);  // registered at reload

  // Start values other than zero, which tell adding nothing apart from setting to zero.
  int count = 5, bad = 2;
  EXPECT_EQ(exported<DSM_ProofConsistency>(driver, "DSM$ProofConsistency")(&count, &bad, "DICT", 1), 0);
  EXPECT_EQ(count, 5);  // added to, never reset
  EXPECT_EQ(bad, 2);
  EXPECT_EQ(exported<DSM_ProofConsistency>(driver, "DSM$ProofConsistency")(&count, &bad, "X", 1), 4);
  EXPECT_EQ(exported<DSM_NoArguments>(driver, "DSM$SaveDSM")(), 1);
  EXPECT_EQ(exported<DSM_NoArguments>(driver, "DSM$QuitDSM")(), 1);
  EXPECT_EQ(exported<DSM_NoArguments>(driver, "DSM$QuitDSM")(), 1);  // safe twice
}

TEST_F(DriverExportsTest, TheMonitorHearsOfUpdatesOnlyWhileItIsShown) {
  ASSERT_EQ(initDll(), 1);
  auto update = exported<DSM_NoArguments>(driver, "DSM$UpdateMonitor");
  EXPECT_EQ(update(), 0);  // before the kernel's record is known
  Monitor* monitor = new Monitor;
  ASSERT_TRUE(monitor->CreateEx(0, "Window", "Monitor", WS_POPUP, RECT{0, 0, 200, 250}, nullptr, 0));
  // The window and the kernel record get the same id; with different ones the monitor would
  // receive the message but not record it.
  monitor->messageId = kernel.monitorMessage = RegisterWindowMessage("OVHV_KBX_MONITOR_MESSAGE");
  kernel.pMonitor = monitor;
  exported<DSM_SetModuleData>(driver, "DSM$SetModuleData")(&kernel, &module);
  // The window was created without WS_VISIBLE, so it exists but is not shown, and the update
  // answers 0.
  EXPECT_EQ(update(), 0);  // hidden
  monitor->ShowWindow(SW_SHOW);
  EXPECT_EQ(update(), 1);
  // Exactly one message arrived, so the two updates that answered 0 posted none. It carries 2 and
  // the address of the module entry given to SetModuleData.
  ASSERT_EQ(monitor->received.size(), 1u);
  EXPECT_EQ(monitor->received[0].first, 2u);
  EXPECT_EQ(monitor->received[0].second, reinterpret_cast<LPARAM>(&module));
  // The window is destroyed while its C++ object still exists, because destroying it sends
  // messages through WindowProc.
  monitor->DestroyWindow();
  delete monitor;
}

TEST_F(DriverExportsTest, AFaultInAGuardShowsOneBoxAndAnswersAFailure) {
  ASSERT_EQ(initDll(), 1);
  // The name selects the export that is to fault. The normal module ignores the variable, hence
  // the answer 0 below.
  setenv("OVKBX_INJECT_FAULT", "DSM$GetModuleData", 1);
  DsmAlias* head = nullptr;
  EXPECT_EQ(moduleData("DICT", &head), 0) << "the driver itself has no fault seam";
  exported<DSM_NoArguments>(driver, "DSM$QuitDSM")();
  FreeLibrary(driver);
  // The fault variable is still set, so the same call that succeeded before now faults in the test
  // build and answers 3.
  driver = LoadLibrary(OV_TABLEVAULT_TEST_MODULE);  // the test build
  ASSERT_TRUE(driver);
  ASSERT_EQ(initDll(), 1);
  boxes->box(ov::kIdOk);
  EXPECT_EQ(moduleData("DICT", &head), 3);
  std::vector<std::string> shown = ov::transcript().texts(TranscriptKind::MessageBox);
  ASSERT_FALSE(shown.empty());
  EXPECT_NE(shown[0].find("OVHV KBX System: Im Tabellentreiber ist ein Ausnahmefehler aufgetreten:\n\n"
                          "EXCEPTION_ACCESS_VIOLATION\n\nDer Vorgang wurde abgebrochen."),
            std::string::npos)
      << shown[0];
  EXPECT_EQ(moduleData("DICT", &head), 3);  // the second fault is silent
  // The count of boxes is the same as after the first fault, while the code is still 3: silence
  // concerns the box and not the answer.
  EXPECT_EQ(ov::transcript().texts(TranscriptKind::MessageBox).size(), shown.size());
  // InitDll answers 1 for success, so its failure value is 0 and not the 3 of the other guard.
  setenv("OVKBX_INJECT_FAULT", "LoadModuleFiles", 1);
  EXPECT_EQ(initDll(), 0);  // a failed start is no success
}

// A fault while a recordset is written back (the writers read what foreign
// drawings hold) answers a failed write and leaves the export.
TEST_F(DriverExportsTest, AFaultWhileRowsAreWrittenAnswersAFailedWrite) {
  // SetUp loaded the normal module, which ignores injected faults; the test build replaces it
  // before anything is initialised.
  FreeLibrary(driver);
  driver = LoadLibrary(OV_TABLEVAULT_TEST_MODULE);
  ASSERT_TRUE(driver);
  ASSERT_EQ(initDll(), 1);
  // One answer is enough for the four faults below, since only the first fault shows a box.
  boxes->box(ov::kIdOk);
  KbxRecordset bare;
  bare.moduleName = "DICT";
  bare.database = "d.mdb";
  bare.table = "T";
  KbxRecordset* recordset = &bare;
  KbxRecordLine line;
  for (const char* name : {"DSM$UpdateTableData", "DSM$UpdateTableRecords"}) {
    setenv("OVKBX_INJECT_FAULT", name, 1);
    // Starts at a value no expectation uses, so 43 has to come from the call. An exception that
    // escapes the export is reported separately by EXPECT_NO_THROW.
    int code = -1;
    EXPECT_NO_THROW(code = exported<DSM_UpdateTableData>(driver, name)(&recordset, 8)) << name;
    EXPECT_EQ(code, 43) << name;
  }
  for (const char* name : {"DSM$UpdateRowColData", "DSM$UpdateRowColRecords"}) {
    setenv("OVKBX_INJECT_FAULT", name, 1);
    int code = -1;
    EXPECT_NO_THROW(code = exported<DSM_UpdateRowColData>(driver, name)("DICT", "A", "T", &line, 8)) << name;
    EXPECT_EQ(code, 43) << name;
  }
}

// The driver copied into a scratch folder with the module files given.
class DriverFolderTest : public DriverExportsTest {
 protected:
  // Swaps the loaded driver for a copy in the scratch folder, with the given files beside it. The
  // old module is released first, as a later round overwrites the very file it was loaded from.
  void loadFrom(std::initializer_list<std::pair<const char*, std::string>> files) {
    FreeLibrary(driver);
    std::filesystem::copy_file(OV_TABLEVAULT_MODULE, folder / "tablevault.kbx",
                               std::filesystem::copy_options::overwrite_existing);
    for (const auto& [name, content] : files) ov::test::writeBytes(folder / name, content);
    driver = LoadLibrary((folder / "tablevault.kbx").string().c_str());
    // Ends only this helper. The calling test goes on, and TearDown copes with the null driver.
    ASSERT_TRUE(driver);
  }
  // Takes the file that lies next to the built module, so the tests start from the real contents.
  std::string moduleFile(const char* name) {
    return ov::test::readBytes(std::filesystem::path(OV_TABLEVAULT_MODULE).parent_path() / name);
  }
  // Has to stand before folder: members are initialised in order of declaration, and folder takes
  // its path from scratch.
  const ov::test::ScratchFolder scratch;
  const std::filesystem::path folder = scratch.path();
};

TEST_F(DriverFolderTest, WithoutItsMessageOrConfigurationFileTheDriverSaysSoAndStartsNot) {
  for (const char* missing : {"tablevault.msg", "tablevault.cfg"}) {
    SCOPED_TRACE(missing);
    const char* present = std::string(missing) == "tablevault.msg" ? "tablevault.cfg" : "tablevault.msg";
    // The first round leaves tablevault.cfg in the folder as its present file, and the second
    // round needs it gone. In the first round there is nothing to remove, which is no error.
    std::filesystem::remove(folder / missing);
    loadFrom({{present, moduleFile(present)}});
    ov::transcript().clear();
    boxes->box(ov::kIdOk);
    EXPECT_EQ(initDll(), 0);
    const std::vector<std::string> shown = ov::transcript().texts(TranscriptKind::MessageBox);
    ASSERT_FALSE(shown.empty());
    EXPECT_NE(shown[0].find("Error / Fehler: File not found / Datei nicht gefunden\n\n"), std::string::npos);
    EXPECT_NE(shown[0].find(missing), std::string::npos) << shown[0];
    // Other boxes may be shown as well, but the missing file is reported once.
    EXPECT_EQ(
        std::count_if(shown.begin(), shown.end(),
                      [](const std::string& s) { return s.find("File not found") != std::string::npos; }),
        1);
  }
}

// A configuration file that lacks a name the driver stores under (or gives
// it empty) stops the start as a missing file does: every change would go
// under an empty name.
TEST_F(DriverFolderTest, AConfigurationWithoutItsKeysStartsTheDriverNot) {
  const std::string full = moduleFile("tablevault.cfg");
  // Drops the lines that begin with the key and a space. The space keeps a longer key that merely
  // starts with the same letters; rfind with position 0 is a test for the beginning of the line.
  auto without = [&](const std::string& key) {
    std::string cfg;
    std::istringstream lines(full);
    for (std::string line; std::getline(lines, line);)
      if (line.rfind(key + " ", 0) != 0) cfg += line + "\n";
    return cfg;
  };
  // The three ways a key can fail: the file has none, one line is missing, or the line is there
  // with an empty value. With several keys missing, the first box names APPID_DICT.
  const struct {
    const char* name;
    std::string cfg;
    const char* key;  // named in the box
  } cases[] = {
      {"no keys at all", "; Konfiguration\n", "APPID_DICT"},
      {"no APPIDNAME", without("APPIDNAME"), "APPIDNAME"},
      {"APPID_LINX empty", without("APPID_LINX") + "APPID_LINX #\n", "APPID_LINX"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both files exist here, so the start can only fail on the contents of the configuration.
    loadFrom({{"tablevault.msg", moduleFile("tablevault.msg")}, {"tablevault.cfg", c.cfg}});
    ov::transcript().clear();
    boxes->box(ov::kIdOk);
    EXPECT_EQ(initDll(), 0);
    const std::vector<std::string> shown = ov::transcript().texts(TranscriptKind::MessageBox);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(
        std::count_if(shown.begin(), shown.end(),
                      [](const std::string& s) { return s.find("Key not found") != std::string::npos; }),
        1);
    EXPECT_NE(shown[0].find("Error / Fehler: Key not found / Schlüssel nicht gefunden\n\n"),
              std::string::npos)
        << shown[0];
    EXPECT_NE(shown[0].find("tablevault.cfg"), std::string::npos) << shown[0];
    EXPECT_NE(shown[0].find(c.key), std::string::npos) << shown[0];
    EXPECT_FALSE(
        ov::transcript().contains(TranscriptKind::Output, "TableVault: Tabellen in der Zeichnung bereit"));
  }
}

// A registry that the drawing does not take is answered, not dropped.
TEST_F(DriverFolderTest, AChangeWhoseDefinitionsCannotBeSavedIsAnsweredAsFailed) {
  std::string cfg = moduleFile("tablevault.cfg");
  const std::size_t at = cfg.find("OVAX$KBX$ALIASDICT");
  ASSERT_NE(at, std::string::npos) << cfg;
  // Lengthens the configured name from 18 to 318 characters. The name is not empty, so the driver
  // starts and fails only when it saves.
  cfg.insert(at, std::string(300, 'X'));  // longer than any dictionary key may be
  loadFrom({{"tablevault.msg", moduleFile("tablevault.msg")}, {"tablevault.cfg", cfg}});
  ASSERT_EQ(initDll(), 1);
  exported<DSM_SetModuleData>(driver, "DSM$SetModuleData")(&kernel, &module);
  exported<DSM_NoArguments>(driver, "DSM$ReInit")();
  // The same kind of call answers 0 in a drawing that takes the registry, so the 1 comes from
  // saving.
  EXPECT_EQ(exported<DSM_RegisterAlias>(driver, "DSM$RegisterAlias")("DICT", "A", "a.mdb", 0), 1);
}

}  // namespace
