// The name field: Enter and Escape reach the dialog as value messages, not
// as its OK or Cancel; with Ctrl held they go the usual way.
#include <gtest/gtest.h>

#include "platform/base/ScriptedDriver.h"
#include "platform/base/Transcript.h"
#include "platform/mfc/UserInput.h"
#include "platform/win/Window.h"
#include "spotheights/dialogs/TxtEdit.h"
#include "spotheights/dialogs/tests/ValueFieldFixture.h"

namespace ov::test {
namespace {

class TxtEditTest : public ValueFieldTest<CTxtEdit> {
 protected:
  void SetUp() override {
    ValueFieldTest::SetUp();
    edit_.SetFocus();
  }
};

TEST_F(TxtEditTest, EnterCommitsAndEscapeShowsTheCommittedNameAgain) {
  edit_.setText("P12a");
  edit_.SetSel(0, -1);
  ov::mfc::typeText("P13");
  EXPECT_TRUE(ov::mfc::pressKey(VK_RETURN));
  EXPECT_EQ(shown(), "P13");
  EXPECT_EQ(edit_.committedText(), "P12a");  // only the owner commits a text
  ov::mfc::typeText("x");
  EXPECT_TRUE(ov::mfc::pressKey(VK_ESCAPE));
  EXPECT_EQ(shown(), "P12a");
  EXPECT_EQ(dialog_.received,
            (std::vector<std::pair<std::string, int>>{{"committed", kField}, {"cancelled", kField}}));
  EXPECT_TRUE(IsWindowVisible(dialog_.GetSafeHwnd()));
  // With Ctrl held the field lets the keys pass to the dialog.
  ov::mfc::pressKey(VK_RETURN, true);
  EXPECT_EQ(dialog_.received.size(), 2u);
}

}  // namespace
}  // namespace ov::test
