// The exchange dialog driven as a user drives it, with the simulated
// SketchUp: the whole exchange, every result of the driving, the sender
// check of the provider's message, and the shortcut editor.
#include <gtest/gtest.h>

#include <filesystem>

#include "framework/tests/TestSupport.h"
#include "platform/base/Services.h"
#include "platform/cad/ads/EntityList.h"
#include "platform/cad/ads/SelectionSet.h"
#include "platform/cad/db/Transaction.h"
#include "platform/cad/ed/Selection.h"
#include "platform/mfc/Button.h"
#include "platform/peers/sketchup/SimulatedSketchUp.h"
#include "platform/win/Keyboard.h"
#include "platform/win/Registry.h"
#include "sketchup/MainDialog.h"
#include "sketchup/SketchLinkPictures.h"
#include "sketchup/SketchLinkSettings.h"
#include "sketchup/SketchLinkShell.h"
#include "sketchup/SketchUpDriver.h"
#include "sketchup/tests/ExchangeFixture.h"

namespace skl::test {
namespace {

namespace fs = std::filesystem;
using V = std::vector<std::string>;
using ov::TranscriptKind;

// Runs the modal exchange dialog from a script and checks what it leaves behind. A test prepares
// the drawing and a marker file standing for SketchUp.exe, then queues clicks, box answers and
// outside events in boxes_. The whole script must be queued before DoModal, which returns only
// once a click has closed the dialog. Afterwards the test compares the recorded boxes, the
// transcript of calls, the registry, the files under home_ and the entities of the drawing. Each
// dialog gets its settings from context_, so that has to be filled before the dialog is built.
class ExchangeDialogTest : public ExchangeFixture {
 protected:
  void SetUp() override {
    ExchangeFixture::SetUp();
    ov::sketchup::installSimulatedSketchUp();
    registerSketchLinkPictures(nullptr);
    setModuleFolderForTests(std::string(OV_MODULE_DIR) + "/");
    fs::create_directories(home_ / "temp");
    ov::services().setTempDir(home_ / "temp");
    context_.settingsPath = home_ / "SketchLink.ini";
  }
  void TearDown() override {
    ov::sketchup::quitSimulatedSketchUps();
    // Caps Lock is state outside the fixture, and one test leaves it on; the next test must not
    // inherit it.
    ov::setCapsLock(false);
    ExchangeFixture::TearDown();
  }
  // SketchUp at "<home>/Google SketchUp 6/SketchUp.exe" with its marker line.
  std::string installSketchUp(const std::string& line, bool withProvider, bool preferences = true) {
    const fs::path folder = fs::path(home_.path()) / "Google SketchUp 6";
    fs::create_directories(folder);
    // The executable is only a text file: the release comes first in the line, then an optional
    // word for the behaviour to simulate, as in "6.0 busy".
    ov::test::writeBytes((folder / "SketchUp.exe").string(), "OV-PEER SketchUp " + line + "\n");
    if (withProvider) {
      fs::create_directories(folder / "Plugins/OvhvTools");
      ov::test::writeBytes((folder / "Plugins/OvhvTools.rb").string(), "");
      ov::test::writeBytes((folder / "Plugins/OvhvTools/Bridge.rb").string(), "");
    }
    // Only the first character counts, so a "7.0" line also gets its preferences under SketchUp6.
    const std::string root = line[0] == '5' ? "@Last Software\\SketchUp5" : "Google\\SketchUp6";
    HKEY key = nullptr;
    if (preferences) {
      // Only the key is created, without values, so settings found there later were written by the
      // exchange.
      RegCreateKeyEx(HKEY_CURRENT_USER, ("Software\\" + root + "\\Preferences").c_str(), 0, nullptr, 0,
                     KEY_WRITE, nullptr, &key, nullptr);
      RegCloseKey(key);
    }
    context_.pathToSkp = (folder / "SketchUp.exe").string();
    return context_.pathToSkp;
  }
  DWORD dword(const std::string& path, const char* name) {
    HKEY key = nullptr;
    DWORD value = 0, size = sizeof value;
    // 99 stands for a missing key or value; it differs from the 4 and 1 the tests expect, so an
    // absent setting cannot pass as a written one.
    if (RegOpenKeyEx(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return 99;
    if (RegQueryValueEx(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS)
      value = 99;
    RegCloseKey(key);
    return value;
  }
  bool handOffKeyExists() {
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, kHandOffKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
  }
  V boxTexts() {
    V out;
    for (const auto& b : boxes_->boxes) out.push_back(b.text);
    return out;
  }
  INT_PTR run() {
    CMainDialog dialog(context_, *db());
    return dialog.DoModal();
  }
  SketchLinkContext context_;
  ov::test::ScopedRecordingDriver boxes_;
};

TEST_F(ExchangeDialogTest, TheWholeExchangeReplacesTheDrawingWithTheReturnedModel) {
  // Unit 4 is millimetres, so the line's start 1000,2000 must be exported as 1,2 in metres.
  db()->setInsunits(4);
  addLine(db()->modelSpaceId(), {1000, 2000, 0}, {3000, 4000, 0});
  installSketchUp("6.4.112", false);
  // A program planted where an unquoted "Google SketchUp 6" path would end.
  ov::test::writeBytes(home_ / "Google", "#!/bin/sh\ntouch \"$OV_HOME/planted-ran\"\n");
  // The planted file must be executable; otherwise the check that it never ran would hold for the
  // wrong reason.
  fs::permissions(home_ / "Google", fs::perms::owner_all);
  ov::setCapsLock(true);
  boxes_->click("12082").click("12078");
  boxes_->box(ov::kIdYes).box(ov::kIdOk);    // install the provider; installed
  // The answers are used in order: the return has to come after both provider boxes and before the
  // box that reports the import.
  boxes_->outside("return").box(ov::kIdOk);  // the model comes back; imported
  EXPECT_EQ(run(), IDOK);

  EXPECT_EQ(boxTexts(),
            (V{"OV·HORTAVO Bridge for SketchUp is not installed.\n\nDo you want to install OV·HORTAVO "
               "Bridge for SketchUp now?",
               "OV·HORTAVO Bridge for SketchUp was successfully installed",
               "Objects were successfully imported!"}));
  // Exported in metres, with SketchUp's preferences set to metres and the origin kept.
  AcDbDatabase exported(false, true);
  // The database was built without default contents because readDwgFile fills it; a failed read
  // ends the test here, as the next check needs the model space.
  ASSERT_EQ(exported.readDwgFile((home_ / "temp/to_skp.dwg").c_str()), Acad::eOk);
  EXPECT_EQ(describe(exported.modelSpaceId()), V{"line 1,2-3,4"});
  EXPECT_EQ(dword("Software\\Google\\SketchUp6\\Preferences", "ImportDwgUnits"), 4u);
  EXPECT_EQ(dword("Software\\Google\\SketchUp6\\Preferences", "DwgImportPreserveOrigin"), 1u);
  // Typed: Alt+F, I, with Caps Lock off meanwhile and on again after.
  const V keys = ov::transcript().texts(TranscriptKind::Call);
  V sent;
  // "SendInput" has nine characters and one separator follows, so substr(10) leaves just the key's
  // name and direction.
  for (const std::string& k : keys)
    if (k.rfind("SendInput", 0) == 0) sent.push_back(k.substr(10));
  EXPECT_EQ(sent, (V{"Caps Lock down", "Caps Lock up", "Alt down", "F down", "F up", "Alt up", "I down",
                     "I up", "Caps Lock down", "Caps Lock up"}));
  // The low bit of GetKeyState is the toggle state, not whether the key is held down.
  EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 1);
  // Back at the original coordinates; nothing of the exchange left behind.
  EXPECT_EQ(describe(db()->modelSpaceId()), V{"line 1000,2000-3000,4000"});
  EXPECT_TRUE(blockId(*db(), "OVAX_FROMSKP").isNull());
  EXPECT_FALSE(handOffKeyExists());
  EXPECT_FALSE(fs::exists(home_ / "planted-ran"));
  EXPECT_NE(ov::test::readBytes(context_.settingsPath).find("SkpImportShortcut=446 49\r\n"),
            std::string::npos);
}

// Each failure of the driving shows its text and brings the dialog back.
TEST_F(ExchangeDialogTest, EveryDrivingResultShowsItsText) {
  // Some behaviours share a text, so a matching box alone doesn't tell which of them occurred.
  const struct {
    const char* line;
    std::string text;
  } cases[] = {
      {"6.0 nodwg", "Error on data exchange with SketchUp."},
      {"6.0 nostart", "Run SketchUp.exe failed!"},
      {"6.0 busy", "Wait for SketchUp timed out."},
      {"6.0 idlefails", "Function WaitForInputIdle failed.\n" + vuridaZrrorText(5)},
      {"6.0 guifails", "Function GetGUIThreadInfo failed.\n" + vuridaZrrorText(5)},
      {"6.0 nomainwindow", "Cannot find the main window of SketchUp."},
      {"6.0 locked", "Cannot find the main window of SketchUp."},
      {"6.0 refuseinput", "Function SendInput failed.\n" + vuridaZrrorText(5)},
      {"6.0 noimportdialog", "Cannot find the SketchUp's import dialog."},
      {"6.0 hangs", "Cannot find the SketchUp's import dialog."},
      {"7.0", "Error on data exchange with SketchUp."},
  };
  addLine(db()->modelSpaceId(), {0, 0, 0}, {1, 1, 0});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // Boxes, transcript and running programs outlive a pass of the loop. Without this reset,
    // boxTexts() would also return the earlier cases' texts, and the key check for "locked" could
    // find their keystrokes.
    ov::sketchup::quitSimulatedSketchUps();
    boxes_->boxes.clear();
    ov::transcript().clear();
    installSketchUp(c.line, true);
    context_.skpImportShortcut = "446 49";
    // The last click is needed because the dialog returns after the failure box; it closes the
    // dialog, hence IDCANCEL.
    boxes_->click("12082").click("12078").box(ov::kIdOk).click("12094");
    EXPECT_EQ(run(), IDCANCEL);
    EXPECT_EQ(boxTexts(), V{c.text});
    EXPECT_FALSE(handOffKeyExists());
    // When the main window can't be found, no key may be sent, since it would go to whatever
    // window has the focus.
    if (std::string(c.line).find("locked") != std::string::npos) {
      for (const std::string& k : ov::transcript().texts(TranscriptKind::Call))
        EXPECT_EQ(k.rfind("SendInput", 0), std::string::npos) << k;
    }
  }
}

TEST_F(ExchangeDialogTest, OnlyTheReturnOfOurOwnExchangeIsImported) {
  db()->setInsunits(6);
  addLine(db()->modelSpaceId(), {0, 0, 0}, {1, 1, 0});
  installSketchUp("6.0 rogue", true);
  // The first argument builds a default drawing, so the model space exists at once; the databases
  // filled by readDwgFile pass false.
  AcDbDatabase model(true, true);
  addLine(model.modelSpaceId(), {5, 5, 0}, {6, 6, 0});
  ASSERT_EQ(model.saveAs((home_ / "model.dxf").c_str()), Acad::eOk);
  // The rogue message came at the import, before anything was written: the
  // dialog waits on; the real return imports.
  boxes_->click("12082").click("12078").outside("return " + (home_ / "model.dxf") + " 6").box(ov::kIdOk);
  EXPECT_EQ(run(), IDOK);
  EXPECT_EQ(boxTexts(), V{"Objects were successfully imported!"});
  // The drawing is in metres (unit 6) and the return is given with 6 as well, so 5,5 must arrive
  // unscaled.
  EXPECT_EQ(describe(db()->modelSpaceId()), V{"line 5,5-6,6"});
}

TEST_F(ExchangeDialogTest, MissingSketchUpOrProviderFilesStopBeforeTheExport) {
  addLine(db()->modelSpaceId(), {0, 0, 0}, {1, 1, 0});
  // With neither a SketchUp nor a stored shortcut the OK button is disabled, as
  // NoSketchUpLeavesNothingToStart shows; the shortcut lets the click reach the check of the path.
  context_.skpImportShortcut = "446 49";
  context_.pathToSkp = home_ / "nowhere/SketchUp.exe";
  boxes_->click("12082").click("12078").box(ov::kIdOk).click("12094");
  EXPECT_EQ(run(), IDCANCEL);
  EXPECT_EQ(boxTexts(), V{"SketchUp is not installed at \"" + context_.pathToSkp + "\"!"});
  EXPECT_FALSE(fs::exists(home_ / "temp/to_skp.dwg"));
}

// What the dialog shows once it is initialised.
class ProbedDialog : public CMainDialog {
 public:
  using CMainDialog::CMainDialog;
  BOOL OnInitDialog() override {
    // The base class fills the controls, so they are read only after it. They are copied to
    // members because the windows are gone once DoModal returns.
    const BOOL result = CMainDialog::OnInitDialog();
    blockChecked = IsDlgButtonChecked(12081);
    CString text;
    GetDlgItemText(12087, text);
    chosen = text.GetString();
    referencesEnabled = GetDlgItem(12096)->IsWindowEnabled();
    blocksChecked = IsDlgButtonChecked(12097);
    okEnabled = GetDlgItem(12078)->IsWindowEnabled();
    pickPicture = static_cast<CButton*>(GetDlgItem(12084))->GetBitmap() != nullptr;
    GetDlgItemText(12100, text);
    shortcut = text.GetString();
    return result;
  }
  // The starting values are the opposite of what ASingleBlockReferenceChoosesItsBlock expects, so
  // that test fails if the probe never runs.
  UINT blockChecked = 0, blocksChecked = 0;
  BOOL referencesEnabled = TRUE, okEnabled = FALSE;
  bool pickPicture = false;
  std::string chosen, shortcut;
};

TEST_F(ExchangeDialogTest, ASingleBlockReferenceChoosesItsBlock) {
  const AcDbObjectId tree = addBlock(*db(), "Tree");
  addBlock(*db(), "Bench");
  append(tree, new AcDbPoint({0, 0, 0}));
  const AcDbObjectId reference = addReference(*db(), tree, {3, 3, 0});
  ads_name name, ss;
  acdbGetAdsName(name, reference);
  // A null set name makes acedSSAdd create a new set holding this one entity; acedSSSetFirst then
  // makes it the current selection, as if picked before the command.
  acedSSAdd(name, nullptr, ss);
  acedSSSetFirst(ss, nullptr);
  acedSSFree(ss);
  installSketchUp("5.0", true);
  ProbedDialog dialog(context_, *db());
  boxes_->click("12094");
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(dialog.blockChecked, 1u);
  EXPECT_EQ(dialog.chosen, "Tree");
  EXPECT_FALSE(dialog.referencesEnabled);
  EXPECT_EQ(dialog.blocksChecked, 1u);
  EXPECT_TRUE(dialog.okEnabled);
  EXPECT_TRUE(dialog.pickPicture);
  // Release 5's default shortcut, as the display names show it.
  EXPECT_EQ(dialog.shortcut, "Alt + F   I   3");
}

TEST_F(ExchangeDialogTest, NoSketchUpLeavesNothingToStart) {
  addLine(db()->modelSpaceId(), {0, 0, 0}, {1, 1, 0});
  context_.skpImportShortcut = "446 0 49";
  ProbedDialog stored(context_, *db());
  boxes_->click("12094");
  stored.DoModal();
  EXPECT_EQ(stored.shortcut, "Alt + F   I");  // the token with key 0 is dropped
  // With no stored shortcut and no SketchUp path there is no release to take a default from, so
  // the text stays empty and OK is disabled.
  context_.skpImportShortcut.clear();
  ProbedDialog dialog(context_, *db());
  boxes_->click("12094");
  dialog.DoModal();
  EXPECT_EQ(dialog.shortcut, "");
  EXPECT_FALSE(dialog.okEnabled);
}

TEST_F(ExchangeDialogTest, BrowsingAcceptsOnlySketchUpExe) {
  const std::string skp = installSketchUp("6.0", true);
  ov::test::writeBytes(home_ / "SKETCHUP.EXE", "OV-PEER SketchUp 5.0\n");
  // This file has a valid marker line and is still refused, while SKETCHUP.EXE is accepted: the
  // name decides, without regard to case.
  ov::test::writeBytes(home_ / "sketchup6.exe", "OV-PEER SketchUp 6.0\n");
  boxes_->click("12093").file(home_ / "sketchup6.exe").box(ov::kIdOk);
  boxes_->click("12093").file(home_ / "SKETCHUP.EXE").click("12094");
  ProbedDialog dialog(context_, *db());
  dialog.DoModal();
  EXPECT_EQ(boxTexts(), V{"You have selected a wrong file. Please specify path to \"SketchUp.exe\""});
  EXPECT_EQ(dialog.session().skpPath, home_ / "SKETCHUP.EXE");
  EXPECT_EQ(dialog.session().version, 0);
}

TEST_F(ExchangeDialogTest, TheShortcutEditorEditsACopy) {
  addLine(db()->modelSpaceId(), {0, 0, 0}, {1, 1, 0});
  installSketchUp("6.0", true);
  context_.skpImportShortcut = "446 49";
  // Add Ctrl+Shift+Alt+K and F twice, move the last one up, remove the first, OK.
  boxes_->click("12095");
  boxes_->set("12103", "Ctrl+Shift+Alt+K").click("12070").set("12103", "F").click("12070");
  boxes_->set("12103", "F").click("12070");
  // The list goes from 446 49 74b 46 46 to 446 74b 49 46 46 when item 2 moves up, and removing
  // item 0 leaves 74b 49 46 46. While the editor is open, 12078 and 12094 act on it and not on the
  // main dialog.
  boxes_->select("12102", "#2").click("12074").select("12102", "#0").click("12073").click("12078");
  // A second run closed without saving changes nothing.
  boxes_->click("12095").select("12102", "#0").click("12073").click("12094");
  // This click closes the main dialog; the one before it closed only the editor.
  boxes_->click("12094");
  ProbedDialog dialog(context_, *db());
  dialog.DoModal();
  EXPECT_EQ(formatShortcut(dialog.session().shortcut), "74b 49 46 46");
  // The 7 combines all three modifiers and 46 is F. In 822 below, 22 is Page Down and the 8 adds
  // no modifier name.
  EXPECT_EQ(shortcutDisplayText({0x746}), "Ctrl + Shift + Alt + F");
  EXPECT_EQ(shortcutDisplayText({0x74B, 0x822}), "Ctrl + Shift + Alt + K   Page Down");
}

}  // namespace
}  // namespace skl::test
