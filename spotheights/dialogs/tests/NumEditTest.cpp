// The numeric edit on a live dialog: its keystroke filter, the display of
// its number, and what Enter, Escape and a lost focus tell the dialog.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/base/ScriptedDriver.h"
#include "platform/base/Transcript.h"
#include "platform/mfc/Dialog.h"
#include "platform/mfc/UserInput.h"
#include "platform/win/Window.h"
#include "spotheights/dialogs/NumEdit.h"
#include "spotheights/dialogs/tests/ValueFieldFixture.h"

namespace {

using ov::test::kField;
using ov::test::kOther;

class NumEditTest : public ov::test::ValueFieldTest<CNumEdit> {
 protected:
  void SetUp() override {
    ValueFieldTest::SetUp();
    g_notifyValueEdits = true;
  }
  void TearDown() override {
    g_notifyValueEdits = false;
    ValueFieldTest::TearDown();
  }
  // Shows text with the caret or selection from start to end.
  void showText(const char* text, int start, int end) {
    edit_.SetWindowText(text);
    edit_.SetSel(start, end);
  }
};

TEST_F(NumEditTest, TheFilterLetThroughOnlyWhatCanFormANumberWithItsPlaces) {
  struct Case {
    const char* text;
    int start, end, decimals;
    bool negative;
    char typed;
    bool allowed;
  } cases[] = {
      {"", 0, 0, 2, true, '.', true},       // a point into an empty field
      {"5", 0, 0, 2, true, '.', false},     // a point in front of the text
      {"5", 1, 1, 2, true, '.', true},      // ... and after it
      {"5.1", 3, 3, 2, true, '.', false},   // a second point
      {"", 0, 0, 0, true, '.', false},      // no places: no point at all
      {"", 0, 0, 2, false, '-', false},     // no sign allowed
      {"5", 0, 0, 2, true, '-', true},      // a sign at the front ...
      {"5", 1, 1, 2, true, '-', false},     // ... only there
      {"-5", 0, 0, 2, true, '-', false},    // ... and only once
      {"1.23", 4, 4, 2, true, '7', false},  // the places are full
      {"1.23", 3, 4, 2, true, '7', true},   // the last place selected is replaced
      {"1.23", 2, 2, 2, true, '7', false},  // no digit among full places
      {"1.23", 0, 0, 2, true, '7', true},   // before the point always
      {"1.2", 3, 3, 2, true, '7', true},    // a place still free
      {"1.23", 4, 4, 2, true, '\b', true},  // backspace
      {"12", 2, 2, 2, true, ',', false},    // comma, plus, exponent, blank
      {"12", 2, 2, 2, true, '+', false},   {"12", 2, 2, 2, true, 'e', false},
      {"12", 2, 2, 2, true, ' ', false},
  };
  for (const Case& c : cases) {
    edit_.setup(0.0, c.decimals, c.negative);
    showText(c.text, c.start, c.end);
    EXPECT_EQ(edit_.isCharAllowed(static_cast<unsigned char>(c.typed)), c.allowed)
        << "'" << c.typed << "' into \"" << c.text << "\" at " << c.start << "-" << c.end;
  }
}

TEST_F(NumEditTest, TypedKeysAreFilteredAndMarkTheFieldModified) {
  dialog_.GetDlgItem(kOther)->SetFocus();
  edit_.setup(0.0, 2, true);
  ASSERT_EQ(shown(), "0.00");  // the focus shows the stored text
  EXPECT_FALSE(edit_.GetModify());
  showText("", 0, 0);
  ov::mfc::typeText("-1.2a3,4");
  EXPECT_EQ(shown(), "-1.23");
  EXPECT_TRUE(ov::transcript().contains(ov::TranscriptKind::Call, "MessageBeep"));
  EXPECT_TRUE(edit_.GetModify());
  // A new display keeps the flag as the user left it.
  edit_.setValue(4.0);
  EXPECT_EQ(shown(), "4.00");
  EXPECT_TRUE(edit_.GetModify());
  edit_.SetModify(FALSE);
  edit_.setValue(5.0);
  EXPECT_FALSE(edit_.GetModify());
  // The right button does nothing.
  EXPECT_EQ(edit_.SendMessage(WM_RBUTTONDOWN, 0, 0), 0);
}

TEST_F(NumEditTest, EnterCommitsAndEscapeRestoresWithoutClosingTheDialog) {
  edit_.setup(2.5, 2, true);
  showText("", 0, 0);
  ov::mfc::typeText("12.34");
  EXPECT_TRUE(ov::mfc::pressKey(VK_RETURN));
  EXPECT_EQ(dialog_.received, (std::vector<std::pair<std::string, int>>{{"committed", kField}}));
  EXPECT_DOUBLE_EQ(edit_.value(), 12.34);
  EXPECT_DOUBLE_EQ(edit_.previousValue(), 12.34);
  EXPECT_TRUE(IsWindowVisible(dialog_.GetSafeHwnd()));

  edit_.SetSel(5, 5);
  ov::mfc::typeText("\b\b");
  EXPECT_EQ(shown(), "12.");
  EXPECT_TRUE(ov::mfc::pressKey(VK_ESCAPE));
  EXPECT_EQ(shown(), "12.34");
  EXPECT_EQ(dialog_.received.back(), (std::pair<std::string, int>{"cancelled", kField}));
  EXPECT_TRUE(IsWindowVisible(dialog_.GetSafeHwnd()));

  // A number is shown rounded to its places; letters read as 0.
  edit_.setText("3.14159");
  EXPECT_EQ(shown(), "3.14159");
  ov::mfc::pressKey(VK_RETURN);
  EXPECT_EQ(shown(), "3.14");
  edit_.SetWindowText("abc");
  EXPECT_EQ(edit_.value(), 0.0);
}

TEST_F(NumEditTest, LeavingTheFieldCommitsOnlyWhileNotificationsAreOn) {
  CWnd* other = dialog_.GetDlgItem(kOther);
  edit_.setup(1.0, 2, true);
  showText("7.25", 4, 4);
  other->SetFocus();
  PumpMessages();
  EXPECT_EQ(dialog_.received, (std::vector<std::pair<std::string, int>>{{"committed", kField}}));
  EXPECT_DOUBLE_EQ(edit_.previousValue(), 1.0);
  EXPECT_EQ(edit_.text(), "7.25");

  // Off: nothing re-formatted or reported, and what was typed is lost on
  // the next visit.
  g_notifyValueEdits = false;
  edit_.SetFocus();
  showText("9.5", 3, 3);
  other->SetFocus();
  PumpMessages();
  EXPECT_EQ(dialog_.received.size(), 1u);
  EXPECT_EQ(shown(), "9.5");
  edit_.SetFocus();
  EXPECT_EQ(shown(), "7.25");
}

}  // namespace
