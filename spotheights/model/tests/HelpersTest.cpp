// The true-colour dialog on a colour value and the calls of the product
// core's and the outside modules' LISP functions.
#include <gtest/gtest.h>

#include "framework/ColorValue.h"
#include "platform/base/Transcript.h"
#include "platform/cad/ads/SelectionSet.h"
#include "spotheights/model/DrawingHelpers.h"
#include "spotheights/model/tests/SlopeFixture.h"

namespace ov::test {
namespace {

class HelpersTest : public SlopeFixture {};

TEST_F(HelpersTest, TheColourDialogShowsTheTabsOfTheValuesKindWhenRestricted) {
  struct Case {
    std::uint32_t code;
    bool restrict;
    const char* tabs;
  } cases[] = {{5, true, "tabs 1)"},
               {0x02FF8000, true, "tabs 2)"},
               {0x01000080, true, "tabs 2)"},
               {0x04CC0605, true, "tabs 4)"},
               {0x04CC0605, false, "tabs 7)"}};
  for (const Case& c : cases) {
    driver_->outside("");
    transcript().clear();
    cColorValue value = cColorValue::FromCode(c.code);
    EXPECT_TRUE(chooseTrueColor(value, c.restrict));
    EXPECT_EQ(value.GetCode(), c.code);  // cancelled: unchanged
    EXPECT_TRUE(transcript().contains(TranscriptKind::Dialog, c.tabs)) << c.code;
  }
  // An invalid value starts as index 0 (by block); a chosen colour becomes
  // the value.
  driver_->outside("rgb 255,128,0");
  cColorValue value = cColorValue::FromCode(0x7F000000);
  ASSERT_FALSE(value.IsValid());
  EXPECT_TRUE(chooseTrueColor(value, true));
  EXPECT_TRUE(transcript().contains(TranscriptKind::Dialog, "(ByBlock, no meta colours"));
  EXPECT_EQ(value.GetCode(), 0x02FF8000u);
}

TEST_F(HelpersTest, LispWrappersTakeTheAnswersTheyNeed) {
  EXPECT_FALSE(lispXLoaded("Ovax_TextHeight"));
  ASSERT_TRUE(lispXLoad("Ovax_TextHeight"));
  EXPECT_TRUE(lispXLoaded("Ovax_TextHeight"));

  driver_->outside("2.5").outside("");
  double height = 1.0;
  EXPECT_TRUE(lispTextHeightIF(height, "3Dfall.INI", "TextHeight", 7));
  EXPECT_DOUBLE_EQ(height, 2.5);
  EXPECT_FALSE(lispTextHeightIF(height, "3Dfall.INI", "TextHeight", 7));  // cancelled
  EXPECT_DOUBLE_EQ(height, 2.5);

  ads_name none = {0, 0};
  transcript().clear();
  EXPECT_TRUE(lispHighlight(none, "3Dfall.INI", "HIGHLIGHT"));
  EXPECT_TRUE(
      transcript().contains(TranscriptKind::Call, "ovax_Highlight Ovax_3Dfall 3Dfall.INI [HIGHLIGHT]"));
}

}  // namespace
}  // namespace ov::test
