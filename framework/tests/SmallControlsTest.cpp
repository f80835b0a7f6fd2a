// The controls and dialogs every module shares: the edit that hands Enter
// and Escape to its owner, the hidden dummy dialog and the true-colour dialog.
#include <gtest/gtest.h>

#include <vector>

#include "framework/ChooseTrueColor.h"
#include "framework/ColorValue.h"
#include "framework/DummyDialog.h"
#include "framework/EditEx.h"
#include "platform/base/ScriptedDriver.h"
#include "platform/base/Transcript.h"
#include "platform/win/Keyboard.h"
#include "platform/win/Window.h"

namespace {

// A dialog with one CEditEx that records the notifications it gets.
class KeyDialog : public CDialog {
 public:
  // The template only describes the field; the edit member has no window until OnInitDialog
  // attaches it. editStyle is added to the visible and tab-stop bits, so 0 adds no style of its
  // own.
  KeyDialog(DWORD editStyle, bool enterAlways) : edit(enterAlways) {
    SetTemplate("Keys", 100, 40);
    AddControl(100, "Edit", "", WS_VISIBLE | WS_TABSTOP | editStyle, 4, 4, 60, 14);
  }
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    // Control 100 exists by now, so the member can take over its window; from here on the field's
    // keys pass through CEditEx.
    edit.SubclassDlgItem(100, this);
    return TRUE;
  }
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    const auto* notify = reinterpret_cast<const EditKeyNotify*>(lParam);
    // Only the header is read before this check, because other notifications bring different data
    // behind it.
    if (notify->header.code == kEditKeyNotification) {
      // Key and sender id are pushed together, so both vectors stay the same length and in order
      // of arrival.
      keys.push_back(notify->virtualKey);
      ids.push_back(static_cast<int>(wParam));
      EXPECT_EQ(notify->header.hwndFrom, edit.m_hWnd);
      EXPECT_EQ(notify->flags, 0u);
      return TRUE;
    }
    return CDialog::OnNotify(wParam, lParam, result);
  }
  // A script's keys on the field, as the user presses them.
  void press(const char* script) {
    // This local driver hides the member vector of the same name; the notifications still land in
    // the member, through OnNotify.
    ov::ScriptedDriver keys;
    keys.addScript(script);
    keys.actOn(*this);
  }
  std::string text() const {
    CString t;
    edit.GetWindowText(t);
    return std::string(t);
  }
  CEditEx edit;
  std::vector<WPARAM> keys;
  std::vector<int> ids;
};

TEST(EditEx, EnterAndEscapeGoToTheOwnerAndNeverEndTheDialog) {
  struct Case {
    DWORD style;
    bool enterAlways;
    std::vector<WPARAM> notified;
  } const cases[] = {
      {0, false, {VK_RETURN, VK_ESCAPE}},
      {ES_MULTILINE | ES_WANTRETURN, false, {VK_ESCAPE}},  // the field keeps Enter
      {ES_MULTILINE | ES_WANTRETURN, true, {VK_RETURN, VK_ESCAPE}},
  };
  for (const Case& c : cases) {
    KeyDialog dialog(c.style, c.enterAlways);
    ASSERT_TRUE(dialog.Create(0, nullptr));
    dialog.ShowWindow(SW_SHOW);
    // In the second case Enter goes into the text and only Escape is reported, so keys holds one
    // entry. The C typed last shows that the field still takes input after Escape.
    dialog.press("@type 100 ab\n@key 100 Return\n@key . Escape\n@key . C\n");
    EXPECT_EQ(dialog.keys, c.notified) << c.style;
    EXPECT_EQ(dialog.ids, std::vector<int>(c.notified.size(), 100));
    EXPECT_FALSE(dialog.isEnded());  // the dialog's own Enter and Escape never saw them
    // Only the two ends are compared, since a field that keeps Enter has a line break between ab
    // and C.
    EXPECT_EQ(dialog.text().substr(0, 2), "ab");
    EXPECT_EQ(dialog.text().back(), 'C');
    dialog.DestroyWindow();
  }
}

TEST(DummyDialog, IsCreatedOverTheMainWindowAndGoneAtOnce) {
  ov::transcript().clear();
  const HWND main = GetMainWindow();
  cDummy::CreateAndDestroy(1101);
  for (HWND child = GetWindow(main, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    EXPECT_NE(GetDlgCtrlID(child), IDOK) << "a dummy dialog was left behind";
  cDummy dummy(101);
  ASSERT_TRUE(dummy.Create(CWnd::FromHandle(main)));
  EXPECT_EQ(dummy.GetTemplateId(), 101u);
  dummy.DestroyWindow();
}

TEST(ChooseTrueColor, TabsFollowTheValuesKindWhenRestrictedAndCancelKeepsTheValue) {
  ov::ScopedScriptedDriver driver;
  struct Case {
    std::uint32_t code;
    bool restrict;
    bool meta;
    const char* tabs;
  } const cases[] = {{5, true, false, "tabs 1)"},
                     {0x02FF8000, true, false, "tabs 2)"},
                     {0x01000080, true, false, "tabs 2)"},
                     {0x04CC0605, true, false, "tabs 4)"},
                     {0x04CC0605, false, true, "tabs 7)"}};
  for (const Case& c : cases) {
    driver->outside("");
    // Emptied on each round, so an entry from the case before cannot satisfy the checks below.
    ov::transcript().clear();
    cColorValue value = cColorValue::FromCode(c.code);
    EXPECT_FALSE(chooseTrueColor(value, c.restrict, c.meta));
    EXPECT_EQ(value.GetCode(), c.code);
    // Unrestricted, the dialog reports 7, which is 1 + 2 + 4, the sum of the single-tab numbers
    // seen in the other cases. The closing bracket in the pattern makes the whole number match.
    EXPECT_TRUE(ov::transcript().contains(ov::TranscriptKind::Dialog, c.tabs)) << c.code;
    EXPECT_EQ(ov::transcript().contains(ov::TranscriptKind::Dialog, "no meta colours"), !c.meta) << c.code;
  }
  // An invalid value starts as index 0 (by block); a chosen colour becomes the value.
  driver->outside("rgb 255,128,0");
  cColorValue value = cColorValue::FromCode(0x7F000000);
  ASSERT_FALSE(value.IsValid());
  EXPECT_TRUE(chooseTrueColor(value, true, false));
  EXPECT_TRUE(ov::transcript().contains(ov::TranscriptKind::Dialog, "(ByBlock, no meta colours"));
  // 255,128,0 is FF 80 00 in hexadecimal, below the leading byte 02.
  EXPECT_EQ(value.GetCode(), 0x02FF8000u);
}

}  // namespace
