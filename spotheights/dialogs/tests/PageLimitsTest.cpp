// The observe-limits page: options written at once, limits taken when an
// edit is left (in the slope unit shown), and what a text that is no
// number, an empty text and a rounded display leave in the settings.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/base/ScriptedDriver.h"
#include "platform/base/Transcript.h"
#include "platform/mfc/Dialog.h"
#include "platform/win/Window.h"
#include "spotheights/dialogs/PageLimits.h"
#include "spotheights/model/SlopeSettings.h"

namespace {

// Drives CPageLimits inside a plain host dialog and checks what its fields write into the global
// g_settings. SetUp saves the settings and puts in known limits, each test picks the slope type
// before open() builds the windows, and enter() then plays the user's edits. Results are read from
// g_settings, from the text shown and from the message boxes noted in the transcript. TearDown
// puts the settings back and clears the windows and the transcript, because these are shared with
// later tests.
class PageLimitsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Filled by position, so this list must keep the member order of saved_. SlopeType is saved
    // but gets no starting value here, so a test that depends on the unit sets it before open().
    saved_ = {g_settings.SlopeType, g_settings.SlopeDecimals, g_settings.HeightDecimals,
              g_settings.MinSlope,  g_settings.MaxSlope,      g_settings.MinHeight,
              g_settings.MaxHeight, g_settings.HighlightLines};
    g_settings.SlopeDecimals = 2;
    g_settings.HeightDecimals = 2;
    g_settings.MinSlope = 0.0;
    g_settings.MaxSlope = 45.0;
    g_settings.MinHeight = 0.0;
    g_settings.MaxHeight = 500.0;
    g_settings.HighlightLines = 1;
    host_.SetTemplate("Host", 330, 200, WS_POPUP | WS_VISIBLE);
  }
  void TearDown() override {
    g_settings.SlopeType = saved_.slopeType;
    g_settings.SlopeDecimals = saved_.slopeDecimals;
    g_settings.HeightDecimals = saved_.heightDecimals;
    g_settings.MinSlope = saved_.minSlope;
    g_settings.MaxSlope = saved_.maxSlope;
    g_settings.MinHeight = saved_.minHeight;
    g_settings.MaxHeight = saved_.maxHeight;
    g_settings.HighlightLines = saved_.lines;
    ov::destroyAllWindows();
    ov::transcript().clear();
  }
  // The host comes first because it is the page's parent. A failed ASSERT_TRUE leaves only this
  // helper; the calling test still runs on.
  void open() {
    ASSERT_TRUE(host_.Create(1));
    ASSERT_TRUE(page_.Create(CPageLimits::kTemplateId, &host_));
    page_.ShowWindow(SW_SHOW);
  }
  // The user types into a field and leaves it.
  void enter(int id, const std::string& text) {
    ov::DialogAction set;
    set.kind = ov::DialogAction::Kind::Set;
    set.control = std::to_string(id);
    set.value = text;
    std::string error;
    // The action goes to the host although the field belongs to the page; the control is found by
    // its id.
    ASSERT_TRUE(host_.applyAction(set, error)) << error;
  }
  std::string shown(int id) const {
    CString text;
    page_.GetDlgItemText(id, text);
    return text.GetString();
  }

  struct {
    std::uint32_t slopeType, slopeDecimals, heightDecimals;
    double minSlope, maxSlope, minHeight, maxHeight;
    std::int32_t lines;
  } saved_{};
  ov::ScopedScriptedDriver driver_;
  CDialog host_{1};
  CPageLimits page_;
};

TEST_F(PageLimitsTest, ShowsTheBandsInTheirUnitsAndTakesOptionsAtOnce) {
  g_settings.SlopeType = 0;
  g_settings.MinSlope = 0.02;
  open();
  EXPECT_EQ(shown(CPageLimits::kSlopesLabel), "Slopes [%]");
  EXPECT_EQ(shown(CPageLimits::kMinSlope), "2.00");
  EXPECT_EQ(shown(CPageLimits::kMaxSlope), "4500.00");
  EXPECT_EQ(shown(CPageLimits::kMaxHeight), "500.00");
  EXPECT_EQ(page_.IsDlgButtonChecked(CPageLimits::kHighlightLines), static_cast<UINT>(BST_CHECKED));
  // No second field is entered afterwards: the check box must reach the settings without being
  // left.
  enter(CPageLimits::kHighlightLines, "off");
  EXPECT_EQ(g_settings.HighlightLines, 0);
}

TEST_F(PageLimitsTest, LimitsAreTakenWhenTheirFieldIsLeft) {
  // Type 0 reads percent, so 12.5 is stored as 12.5 / 100 = 0.125. Type 2 reads the n of 1:n, so
  // 100 is stored as 1 / 100 = 0.01, and n = 0 gives slope 0.0 instead of an infinite one.
  struct Case {
    std::uint32_t slopeType;
    int field;
    const char* typed;
    double minSlope, maxSlope, maxHeight;  // afterwards
    const char* refusal;                   // the host's message, or null when the value is taken
  } cases[] = {
      {0, CPageLimits::kMaxSlope, "12.5", 0.0, 0.125, 500.0, nullptr},
      {2, CPageLimits::kMinSlope, "100", 0.01, 45.0, 500.0, nullptr},
      {2, CPageLimits::kMaxSlope, "0", 0.0, 0.0, 500.0, nullptr},
      // A text that is no whole number is refused and changes nothing: an
      // empty 1:n text never becomes a ratio at all.
      {2, CPageLimits::kMaxSlope, "", 0.0, 45.0, 500.0, "between -1000000000 and 1000000000."},
      {0, CPageLimits::kMaxSlope, "NAN", 0.0, 45.0, 500.0, "between -1000000000 and 1000000000."},
      {0, CPageLimits::kMaxSlope, "3x", 0.0, 45.0, 500.0, "between -1000000000 and 1000000000."},
      {0, CPageLimits::kMaxHeight, "620.5m", 0.0, 45.0, 500.0, "between 0 and 1000000000."},
      {0, CPageLimits::kMaxHeight, "high", 0.0, 45.0, 500.0, "between 0 and 1000000000."},
      // The maximum height stays at or above the minimum.
      {0, CPageLimits::kMaxHeight, "-1", 0.0, 45.0, 500.0, "between 0 and 1000000000."},
      {0, CPageLimits::kMaxHeight, "0", 0.0, 45.0, 0.0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("typed \"") + c.typed + "\"");
    g_settings.SlopeType = c.slopeType;
    g_settings.MinSlope = 0.0;
    g_settings.MaxSlope = 45.0;
    g_settings.MaxHeight = 500.0;
    open();
    // The answer is queued before the typing, since the message box opens while the edits are
    // being played.
    if (c.refusal) driver_->box(ov::kIdOk);
    enter(c.field, c.typed);
    enter(CPageLimits::kMinHeight, "0");  // the focus leaves the field
    EXPECT_DOUBLE_EQ(g_settings.MinSlope, c.minSlope);
    EXPECT_DOUBLE_EQ(g_settings.MaxSlope, c.maxSlope);
    EXPECT_DOUBLE_EQ(g_settings.MaxHeight, c.maxHeight);
    EXPECT_TRUE(std::isfinite(g_settings.MaxSlope));
    // Compared with the expectation both ways: a refused text must bring the message, and an
    // accepted one must not.
    EXPECT_EQ(ov::transcript().contains(ov::TranscriptKind::MessageBox, "Please enter a number"),
              c.refusal != nullptr);
    if (c.refusal) {
      EXPECT_TRUE(ov::transcript().contains(ov::TranscriptKind::MessageBox, c.refusal));
    }
    // host_ and page_ are created anew in the next pass, so their windows must go first. An old
    // message left in the transcript would also fail an accepted case that follows a refused one,
    // as the last case does.
    ov::destroyAllWindows();
    ov::transcript().clear();
  }
}

TEST_F(PageLimitsTest, PassingThroughAFieldStoresTheValueAsShown) {
  g_settings.SlopeType = 0;
  // 0.12345 is 12.345 percent and shows as 12.35 with two decimals. Typing that same text back
  // stores 12.35 / 100 = 0.1235, so the finer digits are lost.
  g_settings.MaxSlope = 0.12345;
  open();
  EXPECT_EQ(shown(CPageLimits::kMaxSlope), "12.35");
  enter(CPageLimits::kMaxSlope, shown(CPageLimits::kMaxSlope));
  enter(CPageLimits::kMinHeight, "0");
  EXPECT_DOUBLE_EQ(g_settings.MaxSlope, 0.1235);
}

}  // namespace
