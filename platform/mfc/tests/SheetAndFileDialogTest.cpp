#include <filesystem>
#include <fstream>

#include "platform/mfc/DataExchange.h"
#include "platform/mfc/FileDialog.h"
#include "platform/mfc/PropertySheet.h"
#include "platform/mfc/tests/MfcTestSupport.h"
#include "testing/TestSupport.h"

namespace {

// A page with one number that must lie in 1..9.
class NumberPage : public CPropertyPage {
 public:
  NumberPage(UINT id, const char* caption) : CPropertyPage(id) {
    SetTemplate(caption, 200, 100);
    AddControl(100, "Edit", "", WS_VISIBLE | WS_TABSTOP, 10, 10, 50, 12);
  }
  int value = 1;
  std::vector<std::string> log;
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Text(dx, 100, value);
    DDV_MinMaxInt(dx, value, 1, 9);
  }
  BOOL OnSetActive() override {
    log.push_back("active");
    return CPropertyPage::OnSetActive();
  }
  BOOL OnApply() override {
    log.push_back("apply " + std::to_string(value));
    return CPropertyPage::OnApply();
  }
  void OnReset() override { log.push_back("reset"); }
};

using SheetTest = MfcTest;

TEST_F(SheetTest, PagesAreCreatedWhenShownAndAppliedTogether) {
  // Page one gets a bad value: leaving it is refused until it is mended.
  driver_->set("100", "12")
      .select("12320", "Second")
      .box(IDOK)
      .set("100", "3")
      .select("12320", "Second")
      .set("100", "7")
      .click("OK");
  NumberPage first(301, "First"), second(302, "Second");
  CPropertySheet sheet("Settings");
  sheet.AddPage(&first);
  sheet.AddPage(&second);
  EXPECT_EQ(sheet.DoModal(), IDOK);
  EXPECT_EQ(first.value, 3);
  EXPECT_EQ(second.value, 7);
  EXPECT_EQ(first.log, (std::vector<std::string>{"active", "apply 3"}));
  EXPECT_EQ(second.log, (std::vector<std::string>{"active", "apply 7"}));
  EXPECT_TRUE(
      ov::transcript().contains(ov::TranscriptKind::MessageBox, "Please enter an integer between 1 and 9."));
}

TEST_F(SheetTest, CancelResetsOnlyThePagesThatWereShown) {
  driver_->click("Cancel");
  NumberPage first(301, "First"), second(302, "Second");
  CPropertySheet sheet("Settings", nullptr, 1);
  sheet.AddPage(&first);
  sheet.AddPage(&second);
  EXPECT_EQ(sheet.DoModal(), IDCANCEL);
  EXPECT_TRUE(first.log.empty());
  EXPECT_EQ(second.log, (std::vector<std::string>{"active", "reset"}));
}

TEST_F(SheetTest, APageWorksAsAChildOfAPlainDialog) {
  CDialog host(400);
  host.SetTemplate("Host", 250, 150, WS_POPUP | WS_VISIBLE);
  ASSERT_TRUE(host.Create(400));
  NumberPage page(301, "Embedded");
  ASSERT_TRUE(page.Create(301, &host));
  page.ShowWindow(SW_SHOW);
  ov::DialogAction set;
  set.kind = ov::DialogAction::Kind::Set;
  set.control = "100";
  set.value = "4";
  std::string error;
  ASSERT_TRUE(host.applyAction(set, error)) << error;
  EXPECT_TRUE(page.UpdateData(TRUE));
  EXPECT_EQ(page.value, 4);
}

// A page on its own is part of its dialog: Enter in the page presses the
// dialog's default button and Escape its Cancel; the page stays open.
TEST_F(SheetTest, APageLeavesEnterAndEscapeToTheDialogThatHoldsIt) {
  class Host : public CDialog {
   public:
    Host() : CDialog(400) {
      SetTemplate("Host", 250, 150, WS_POPUP | WS_VISIBLE);
      AddControl(IDOK, "Button", "OK", WS_VISIBLE | BS_DEFPUSHBUTTON, 10, 120, 50, 14);
      AddControl(IDCANCEL, "Button", "Cancel", WS_VISIBLE, 70, 120, 50, 14);
    }
    void OnOK() override { pressed.push_back("OK"); }
    void OnCancel() override { pressed.push_back("Cancel"); }
    std::vector<std::string> pressed;
  } host;
  ASSERT_TRUE(host.Create(400));
  NumberPage page(301, "Embedded");
  ASSERT_TRUE(page.Create(301, &host));
  page.ShowWindow(SW_SHOW);
  for (const char* key : {"Enter", "Escape"}) {
    ov::DialogAction press;
    press.kind = ov::DialogAction::Kind::Key;
    press.control = "100";
    press.value = key;
    std::string error;
    ASSERT_TRUE(host.applyAction(press, error)) << error;
  }
  EXPECT_EQ(host.pressed, (std::vector<std::string>{"OK", "Cancel"}));
  EXPECT_TRUE(page.IsWindowVisible());
}

class FileDialogTest : public MfcTest {
 protected:
  void SetUp() override {
    MfcTest::SetUp();
    std::ofstream(dir_ + "/Plan.pvd") << "x";
  }
  ov::test::ScratchFolder scratch_;
  const std::string& dir_ = scratch_.path();
};

TEST_F(FileDialogTest, OpenRefusesMissingFilesAndAsksAgain) {
  driver_->file(dir_ + "/missing.pvd").box(IDOK).file(dir_ + "/plan");
  CFileDialog dlg(TRUE, "pvd", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                  "Plan templates (*.pvd)|*.pvd||");
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.GetPathName(), (dir_ + "/plan.pvd").c_str());  // the default extension added
  EXPECT_EQ(dlg.GetFileName(), "plan.pvd");
  EXPECT_EQ(dlg.GetFileExt(), "pvd");
  EXPECT_EQ(dlg.GetFileTitle(), "plan");
  EXPECT_EQ(dlg.GetFolderPath(), dir_.c_str());
  EXPECT_TRUE(ov::transcript().contains(ov::TranscriptKind::MessageBox, "missing.pvd\nFile not found."));
}

TEST_F(FileDialogTest, SaveAsksBeforeReplacingAFile) {
  driver_->file("Plan.pvd").box(IDNO).file("Plan.pvd").box(IDYES);
  CFileDialog dlg(FALSE, "pvd", "Plan.pvd", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                  "Plan templates (*.pvd)|*.pvd||");
  dlg.m_ofn.lpstrInitialDir = dir_.c_str();
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.GetPathName(), (dir_ + "/Plan.pvd").c_str());
  EXPECT_EQ(ov::transcript().texts(ov::TranscriptKind::MessageBox).size(), 4u);  // two boxes, two answers

  driver_->cancelFile();
  CFileDialog cancelled(FALSE);
  EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
}

int CALLBACK_setStart(HWND hwnd, UINT message, LPARAM, LPARAM data) {
  if (message == BFFM_INITIALIZED) ::SendMessage(hwnd, BFFM_SETSELECTION, TRUE, data);
  return 0;
}

TEST_F(FileDialogTest, TheFolderBrowserAnswersExistingFolders) {
  driver_->file(dir_).file(dir_ + "/nothing-here");
  BROWSEINFO info;
  info.lpszTitle = "Choose the product folder";
  info.lpfn = CALLBACK_setStart;
  info.lParam = reinterpret_cast<LPARAM>("/start/here");
  PIDLIST_ABSOLUTE chosen = SHBrowseForFolder(&info);
  ASSERT_NE(chosen, nullptr);
  char path[MAX_PATH];
  ASSERT_TRUE(SHGetPathFromIDList(chosen, path));
  EXPECT_EQ(std::string(path), dir_);
  CoTaskMemFree(chosen);
  EXPECT_TRUE(ov::transcript().contains(ov::TranscriptKind::FileDialog, "at \"/start/here\""));
  EXPECT_THROW(SHBrowseForFolder(&info), ov::NoAnswerError);
}

}  // namespace
