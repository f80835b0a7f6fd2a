// The traffic dialogs' small controls.
#include <gtest/gtest.h>

#include "platform/base/Transcript.h"
#include "platform/mfc/Dialog.h"
#include "platform/win/Keyboard.h"
#include "platform/win/Window.h"
#include "traffic/SmallControls.h"

namespace {

TEST(EditReal, ValidateAcceptsOnlyPlainNonNegativeNumbers) {
  struct Case {
    const char* text;
    bool zeroAllowed;
    bool valid;
    double value;
  };
  const Case cases[] = {
      {"  12.5  ", false, true, 12.5}, {".5", false, true, 0.5},    {"5.", false, true, 5.0},
      {"0.001", false, true, 0.001},   {"0", true, true, 0.0},      {"0.000", true, true, 0.0},
      {"0", false, false, 0},          {"0.0009", false, false, 0}, {"1,5", true, false, 0},
      {"1e3", true, false, 0},         {"-1", true, false, 0},      {"1.2.3", true, false, 0},
      {".", true, false, 0},           {"", true, false, 0},        {"1 2", true, false, 0},
  };
  for (const Case& c : cases) {
    double value = 42;
    EXPECT_EQ(trf::cEditReal::ParseText(c.text, c.zeroAllowed, value), c.valid) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
}

// A dialog with one CEditEx that records the notifications it gets.
class KeyDialog : public CDialog {
 public:
  explicit KeyDialog(DWORD editStyle) {
    SetTemplate("Keys", 100, 40);
    AddControl(100, "Edit", "", WS_TABSTOP | editStyle, 4, 4, 60, 14);
  }
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    edit.SubclassDlgItem(100, this);
    return TRUE;
  }
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    const auto* notify = reinterpret_cast<const trf::EditKeyNotify*>(lParam);
    if (notify->header.code == trf::kEditKeyNotification) {
      keys.push_back(notify->virtualKey);
      ids.push_back(static_cast<int>(wParam));
      return TRUE;
    }
    return CDialog::OnNotify(wParam, lParam, result);
  }
  bool press(UINT key) {
    MSG msg{};
    msg.hwnd = edit.m_hWnd;
    msg.message = WM_KEYDOWN;
    msg.wParam = key;
    return edit.PreTranslateMessage(&msg);
  }
  trf::CEditEx edit;
  std::vector<WPARAM> keys;
  std::vector<int> ids;
};

TEST(EditEx, EnterAndEscapeGoToTheParentUnlessEnterIsWanted) {
  KeyDialog plain(0);
  ASSERT_TRUE(plain.Create(0, nullptr));
  EXPECT_TRUE(plain.press(VK_RETURN));
  EXPECT_TRUE(plain.press(VK_ESCAPE));
  EXPECT_FALSE(plain.press('A'));
  EXPECT_EQ(plain.keys, (std::vector<WPARAM>{VK_RETURN, VK_ESCAPE}));
  EXPECT_EQ(plain.ids, (std::vector<int>{100, 100}));
  plain.DestroyWindow();

  KeyDialog multiLine(ES_MULTILINE | ES_WANTRETURN);
  ASSERT_TRUE(multiLine.Create(0, nullptr));
  multiLine.press(VK_RETURN);
  EXPECT_TRUE(multiLine.press(VK_ESCAPE));
  EXPECT_EQ(multiLine.keys, (std::vector<WPARAM>{VK_ESCAPE}));
  multiLine.DestroyWindow();
}

}  // namespace
