// The calls of the product core's and the outside modules' LISP functions.
#include <gtest/gtest.h>

#include "platform/base/Transcript.h"
#include "platform/cad/ads/SelectionSet.h"
#include "spotheights/model/DrawingHelpers.h"
#include "spotheights/model/tests/SlopeFixture.h"

namespace ov::test {
namespace {

// Checks the LISP wrappers against answers queued in the fixture's driver and against the
// transcript of calls they leave.
class HelpersTest : public SlopeFixture {};

TEST_F(HelpersTest, LispWrappersTakeTheAnswersTheyNeed) {
  // Must run before the load below, since it shows that asking alone loads nothing.
  EXPECT_FALSE(lispXLoaded("Ovax_TextHeight"));
  ASSERT_TRUE(lispXLoad("Ovax_TextHeight"));
  EXPECT_TRUE(lispXLoaded("Ovax_TextHeight"));

  // Queued in call order: the first call takes 2.5, the second gets the answer that makes it
  // return false.
  driver_->outside("2.5").outside("");
  double height = 1.0;
  EXPECT_TRUE(lispTextHeightIF(height, "3Dfall.INI", "TextHeight", 7));
  EXPECT_DOUBLE_EQ(height, 2.5);
  EXPECT_FALSE(lispTextHeightIF(height, "3Dfall.INI", "TextHeight", 7));  // cancelled
  // A failed call leaves the caller's height untouched.
  EXPECT_DOUBLE_EQ(height, 2.5);

  ads_name none = {0, 0};
  // Emptied so that the match below can only come from the highlight call.
  transcript().clear();
  EXPECT_TRUE(lispHighlight(none, "3Dfall.INI", "HIGHLIGHT"));
  EXPECT_TRUE(
      transcript().contains(TranscriptKind::Call, "ovax_Highlight Ovax_3Dfall 3Dfall.INI [HIGHLIGHT]"));
}

}  // namespace
}  // namespace ov::test
