// Where the fold strokes of a sheet go, across its width and along its height.
#include <gtest/gtest.h>

#include <vector>

#include "frames/core/VeroduduvuData.h"

namespace {

CVeroduduvuData dinTemplate(double width, double height, bool widening = false) {
  CVeroduduvuData d;
  d.paperSize.width = width;
  d.paperSize.height = height;
  CFaltMarkenData& f = d.faltMarken;
  f.foldedWidth = 210;
  f.bindingMargin = 20;
  f.minBindingMargin = 16;
  f.minRestWidth = 40;
  f.foldedHeight = 297;
  f.minRestHeight = 16;
  f.restWidening = widening;
  return d;
}

TEST(FoldMarks, WidthRules) {
  struct Case {
    double width;
    bool widening;
    double f;
    bool result;
    std::vector<double> marks;
  };
  const Case cases[] = {
      {420, false, 1, true, {125, 230}},                         // one panel and its rest
      {1189, false, 1, true, {210, 319.5, 429, 619, 809, 999}},  // rest folded in two
      {595, false, 1, true, {210, 402.5}},                       // rest shared by the last two
      {200, false, 1, false, {}},                                // no full panel
      {629, false, 1, true, {210, 229.5, 249, 439}},             // short rest as it is
      {629, true, 1, true, {209.5, 229.5, 249.5, 439}},          // short rest widened
      {1189, false, 0.5, true, {105, 159.75, 214.5, 309.5, 404.5, 499.5}},
      {230, false, 1, false, {}},  // one panel whose rest is below the minimum
  };
  for (const Case& c : cases) {
    CVeroduduvuData d = dinTemplate(c.width, 297, c.widening);
    d.widthMarks.emplace_back(-1, -1, 0);
    EXPECT_EQ(d.CalcFoldMarksWidth(c.f), c.result) << c.width;
    ASSERT_EQ(d.widthMarks.size(), c.marks.size()) << c.width;
    for (std::size_t i = 0; i < c.marks.size(); ++i) {
      EXPECT_NEAR(d.widthMarks[i].x, c.marks[i], 1e-9) << c.width << " mark " << i;
      EXPECT_EQ(d.widthMarks[i].y, 0);
    }
  }
}

TEST(FoldMarks, HeightRules) {
  struct Case {
    double height;
    int result;
    std::vector<double> marks;
  };
  const Case cases[] = {
      {297, 0, {-1}},          // no fold: the list keeps what it held
      {594, 1, {297}},         // none on the top edge
      {841, 1, {297, 594}},    //
      {600, 1, {297, 448.5}},  // short rest and last panel halved
  };
  for (const Case& c : cases) {
    CVeroduduvuData d = dinTemplate(420, c.height);
    d.heightMarks.emplace_back(0, -1, 0);
    EXPECT_EQ(d.CalcFoldMarksHeight(1), c.result) << c.height;
    ASSERT_EQ(d.heightMarks.size(), c.marks.size()) << c.height;
    for (std::size_t i = 0; i < c.marks.size(); ++i) EXPECT_NEAR(d.heightMarks[i].y, c.marks[i], 1e-9);
  }
}

TEST(FoldMarks, MarksFollowThePosition) {
  CVeroduduvuData d = dinTemplate(420, 841);
  d.position = {1000, 2000};
  ASSERT_TRUE(d.CalcFoldMarksWidth(1));
  EXPECT_EQ(d.widthMarks[0].x, 1125);
  EXPECT_EQ(d.widthMarks[0].y, 2000);
  ASSERT_EQ(d.CalcFoldMarksHeight(1), 1);
  EXPECT_EQ(d.heightMarks[0].x, 1000);
  EXPECT_EQ(d.heightMarks[0].y, 2297);
}

// A margin as wide as the panel, or a folded height of 0 (the settings'
// default "0;0"), gives no marks instead of dividing by zero or looping.
TEST(FoldMarks, DegenerateFormatsGiveNoMarks) {
  CVeroduduvuData equal = dinTemplate(1189, 841);
  equal.faltMarken.bindingMargin = 210;
  EXPECT_FALSE(equal.CalcFoldMarksWidth(1));
  EXPECT_TRUE(equal.widthMarks.empty());

  CVeroduduvuData wider = dinTemplate(1189, 841);
  wider.faltMarken.bindingMargin = 300;
  EXPECT_FALSE(wider.CalcFoldMarksWidth(1));

  CVeroduduvuData zero = dinTemplate(1189, 841);
  CFaltMarkenData& f = zero.faltMarken;
  f.foldedWidth = f.foldedHeight = f.bindingMargin = f.minBindingMargin = f.minRestWidth = f.minRestHeight =
      0;
  EXPECT_FALSE(zero.CalcFoldMarksWidth(1));
  EXPECT_EQ(zero.CalcFoldMarksHeight(1), 0);
  zero.faltMarken.foldedHeight = -5;
  EXPECT_EQ(zero.CalcFoldMarksHeight(1), 0);
  EXPECT_TRUE(zero.heightMarks.empty());
}

}  // namespace
