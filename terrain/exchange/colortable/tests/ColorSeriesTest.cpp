// The step rule, the edits of a step list, spreading, and the stored value
// of a series read and written.
#include "terrain/exchange/colortable/ColorSeries.h"

#include <gtest/gtest.h>

namespace ov::terrain {
namespace {

// Returns the heights in list order, so one comparison checks the number, order and values of the
// steps; colours need their own check.
std::vector<double> heights(const ColorSteps& steps) {
  std::vector<double> h;
  for (const ColorStep& s : steps) h.push_back(s.height);
  return h;
}

// Below 10 the walk stops at the first step and still gives that step's colour 3. From 10 to just
// under 20 it stops at the step 20 and gives the colour of the step before, again 3. From 20 on no
// step lies above the value, so the last colour 5 comes with stopped false.
TEST(ColorSeries, TheStepRuleTellsWhetherTheWalkStoppedOrRanOut) {
  const ColorSteps steps{{10, 3}, {20, 5}};
  struct Case {
    double value;
    int colour;
    bool stopped;
  } cases[] = {{5, 3, true}, {10, 3, true}, {15, 3, true}, {19.999, 3, true}, {20, 5, false}, {25, 5, false}};
  for (const Case& c : cases) {
    const StepColour got = step_colour(steps, c.value);
    EXPECT_EQ(got.colour, c.colour) << c.value;
    EXPECT_EQ(got.stopped, c.stopped) << c.value;
  }
  EXPECT_FALSE(step_colour({}, 1.0).stopped);
  EXPECT_EQ(step_colour({}, 1.0).colour, 0);
}

TEST(ColorSeries, SettingRemovingAndReplacingKeepTheHeightsInOrder) {
  ColorSteps steps{{10, 3}, {20, 5}};
  color_steps_set(steps, 20, 7);  // an equal height changes only the colour
  EXPECT_EQ(heights(steps), (std::vector<double>{10, 20}));
  EXPECT_EQ(steps[1].colour, 7);
  color_steps_set(steps, 5, 1);  // in front of the first
  color_steps_set(steps, 15, 2);
  color_steps_set(steps, 30, 4);
  EXPECT_EQ(heights(steps), (std::vector<double>{5, 10, 15, 20, 30}));
  color_steps_remove(steps, 9);  // past the end: nothing
  color_steps_remove(steps, 0);
  EXPECT_EQ(heights(steps), (std::vector<double>{10, 15, 20, 30}));
  // Index 0 is the step 10 by now. It goes, and 25 lands between 20 and 30, so an index held for
  // the replaced step points to another step afterwards.
  color_steps_replace_at(steps, 0, 25, 9);  // moves to its place
  EXPECT_EQ(heights(steps), (std::vector<double>{15, 20, 25, 30}));
  color_steps_replace_at(steps, 1, 30, 6);  // onto another step's height: one step left there
  EXPECT_EQ(heights(steps), (std::vector<double>{15, 25, 30}));
  EXPECT_EQ(steps[2].colour, 6);
  // Index 3 equals the size, the first index past the end; a step inserted at height 1 would make
  // four.
  color_steps_replace_at(steps, 3, 1, 1);
  EXPECT_EQ(steps.size(), 3u);
}

// Four steps over 100 to 120 are 20 / 4 = 5 apart: the start itself gets no step, the end does.
TEST(ColorSeries, SpreadingPlacesTheStepsEvenlyUpToTheEnd) {
  ColorSeries series{"s", 0, 0, 9, {{1, 1}, {2, 2}, {3, 3}, {4, 4}}};
  EXPECT_FALSE(spread_color_series(series, 120, 100));
  EXPECT_FALSE(spread_color_series(series, 100, 100));
  EXPECT_EQ(series.min, 0);
  ASSERT_TRUE(spread_color_series(series, 100, 120));
  EXPECT_EQ(heights(series.steps), (std::vector<double>{105, 110, 115, 120}));
  EXPECT_EQ(series.steps[3].colour, 4);
  EXPECT_EQ(series.min, 100);
  EXPECT_EQ(series.max, 120);
  ColorSeries thirds{"t", 0, 0, 0, {{0, 1}, {0.5, 2}, {1, 3}}};
  ASSERT_TRUE(spread_color_series(thirds, 0.1, 0.7));
  // Compared exactly: 0.1 and 0.7 have no exact double, so adding up thirds of the distance could
  // end just beside 0.7, and a value of 0.7 might then miss the last step.
  EXPECT_EQ(thirds.steps[2].height, 0.7);
}

// The commas decide first: "0,0,9" has two and ends the reading, "0,0,9," has three and is merely
// a value without steps.
TEST(ColorSeries, StoredValues) {
  struct Case {
    const char* value;
    SeriesLine outcome;
    std::vector<double> heights;
  } cases[] = {
      {"0,0,9,1,251,2,252,3,253,4,254,5,7\n", SeriesLine::Series, {1, 2, 3, 4, 5}},
      {"0,0,9", SeriesLine::EndsReading, {}},
      {"0,0", SeriesLine::EndsReading, {}},
      {"", SeriesLine::EndsReading, {}},
      {"0,0,9,", SeriesLine::NoSteps, {}},
      {"0,0,9,104.5", SeriesLine::NoSteps, {}},
      {"0,0,9,104.5,3,200", SeriesLine::Series, {104.5}},  // the lone height is dropped
      {"0,0,9,20,3,10,5,", SeriesLine::Series, {20, 10}},  // line order, not sorted
      // Colours the palette has not: they would colour nothing (or by layer
      // or block), so the series is no series.
      {"0,0,9,1,1000", SeriesLine::BadColour, {1}},
      {"0,0,9,1,5,2,-3", SeriesLine::BadColour, {1, 2}},
      {"0,0,9,1,0", SeriesLine::BadColour, {1}},
      {"0,0,9,1,256", SeriesLine::BadColour, {1}},
      {"0,0,9,1,1,2,255", SeriesLine::Series, {1, 2}},
  };
  for (const Case& c : cases) {
    ColorSeries series;
    EXPECT_EQ(parse_color_series_value(c.value, series), c.outcome) << c.value;
    // The steps are compared for refused values too: "0,0,9,1,5,2,-3" leaves the heights 1 and 2,
    // the bad step included, so a caller has to go by the outcome and not by the steps.
    EXPECT_EQ(heights(series.steps), c.heights) << c.value;
  }
  ColorSeries grey;
  ASSERT_EQ(parse_color_series_value("7,0,9,1,251,2,252,3,253,4,254,5,7", grey), SeriesLine::Series);
  EXPECT_EQ(grey.kind, 0);
  EXPECT_EQ(grey.max, 9);
  EXPECT_EQ(grey.steps[4].colour, 7);
  grey.kind = 0;
  EXPECT_EQ(format_color_series_value(grey), "0,0,9,1,251,2,252,3,253,4,254,5,7");
}

// A star anywhere wins, so "2*" gives 99 and not 2. Otherwise the whole text must be the number,
// which rules out "12abc", and twenty digits must be refused rather than wrapped into the range.
TEST(ColorSeries, TypedColoursAreStarOrAPaletteIndex) {
  struct Case {
    const char* text;
    bool taken;
    int colour;
  } cases[] = {{"1", true, 1},       {"255", true, 255},
               {" 17 ", true, 17},   {"*", true, 99},
               {"2*", true, 99},     {"0", false, -7},
               {"256", false, -7},   {"300", false, -7},
               {"-3", false, -7},    {"1000", false, -7},
               {"", false, -7},      {"abc", false, -7},
               {"12abc", false, -7}, {"99999999999999999999", false, -7}};
  for (const Case& c : cases) {
    // No accepted text gives -7, so finding it afterwards shows that a refused text left the
    // colour alone.
    int colour = -7;
    EXPECT_EQ(read_typed_colour(c.text, 99, colour), c.taken) << c.text;
    EXPECT_EQ(colour, c.colour) << c.text;
  }
}

TEST(ColorSeries, NumbersAreWrittenSoTheyReadBackUnchanged) {
  // Six significant digits or fewer keep the short form; more are not cut.
  EXPECT_EQ(format_series_number(104.444), "104.444");
  EXPECT_EQ(format_series_number(100000), "100000");
  EXPECT_EQ(format_series_number(1e-05), "1e-05");
  EXPECT_EQ(format_series_number(-3.5), "-3.5");
  // Seven digits: "%lg" would cut this to 104.444, another number.
  EXPECT_EQ(format_series_number(104.4444), "104.4444");
  // 0.1 + 0.2 needs 17 significant digits to come back as the same double.
  for (double v : {104.4444, 0.1 + 0.2, 1234567.891, -1e-300, 1.0 / 3.0})
    EXPECT_EQ(std::strtod(format_series_number(v).c_str(), nullptr), v) << v;
}

TEST(ColorSeries, NamesThatRelief_iniCannotGiveBack) {
  // 21 characters here and 20 below mark the length limit from both sides; ';' is refused only in
  // front, as "a;b" shows.
  for (const char* bad : {"", "123456789012345678901", "a=b", "a:b", "[x", "x]", ";x", "a\nb"})
    EXPECT_NE(color_series_name_problem(bad), nullptr) << bad;
  for (const char* good : {"default", "12345678901234567890", "Höhen blau", "a;b"})
    EXPECT_EQ(color_series_name_problem(good), nullptr) << good;
}

}  // namespace
}  // namespace ov::terrain
