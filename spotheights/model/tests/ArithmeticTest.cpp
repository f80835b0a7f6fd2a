// The numbers of the spot-height work: slope units, typed numbers, the
// arc segmentation, the y-fit, keyword codes, the direction point and the
// name texts of points.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/cad/db/Ellipse.h"
#include "spotheights/model/PickJigs.h"
#include "spotheights/model/PickRun.h"
#include "spotheights/model/PlanArc.h"
#include "spotheights/model/SlopeCalc.h"
#include "spotheights/model/tests/SlopeFixture.h"

namespace ov::test {
namespace {

class ArithmeticTest : public SlopeFixture {};

TEST_F(ArithmeticTest, SlopeUnitsShowParseAndLabelARatio) {
  struct Case {
    unsigned type;
    double ratio;
    const char* shown;
    const char* typed;
    double parsed;
    const char* label;
  };
  const Case cases[] = {{0, 0.025, "2.50", "2.5", 0.025, "[%]"},
                        {1, 0.025, "25.00", "25", 0.025, "[\xE2\x80\xB0]"},
                        {2, 0.025, "40.00", "40", 0.025, "[1:n]"},
                        {3, 0.025, "0.03", "0.025", 0.025, "[n:1]"}};
  for (const Case& c : cases) {
    g_settings.SlopeType = c.type;
    std::string text, label;
    formatSlope(c.ratio, text, 2);
    slopeUnitLabel(label, c.type);
    double ratio = -1.0;
    EXPECT_TRUE(CSlopeCalc::parseSlope(c.typed, ratio)) << c.type;
    EXPECT_EQ(text, c.shown) << c.type;
    EXPECT_NEAR(ratio, c.parsed, 1e-12) << c.type;
    EXPECT_EQ(label, c.label);
  }
  // 1:n: level slopes show as 1:0 and 1:0 reads back as level; a negative
  // n falls as steeply as its positive rises (1:-20 is -5 %), typed or shown.
  g_settings.SlopeType = 2;
  std::string text;
  for (const double level : {0.0, 1e-12, -1e-12}) {
    formatSlope(level, text, 2);
    EXPECT_EQ(text, "0.00") << level;
    double ratio = 5.0;
    EXPECT_TRUE(CSlopeCalc::parseSlope(text, ratio));
    EXPECT_EQ(ratio, 0.0) << level;
  }
  double ratio = 5.0;
  EXPECT_TRUE(CSlopeCalc::parseSlope("0", ratio));
  EXPECT_EQ(ratio, 0.0);
  const struct {
    double shown, ratio;
  } oneToN[] = {{-3.0, -1.0 / 3.0}, {-20.0, -0.05}, {20.0, 0.05}, {0.0, 0.0}, {1e-12, 0.0}, {-1e-12, 0.0}};
  for (const auto& c : oneToN) {
    EXPECT_TRUE(slopeFromDisplay(c.shown, ratio));
    EXPECT_NEAR(ratio, c.ratio, 1e-15) << c.shown;
    EXPECT_TRUE(CSlopeCalc::parseSlope(std::to_string(c.shown), ratio));
    EXPECT_NEAR(ratio, c.ratio, 1e-15) << c.shown;
  }
  g_settings.SlopeType = 7;
  ratio = 5.0;
  EXPECT_FALSE(CSlopeCalc::parseSlope("2", ratio));
  EXPECT_EQ(ratio, 5.0);
  g_settings.SlopeType = 0;
}

TEST_F(ArithmeticTest, TypedNumbersMustBeNumbersToTheirEnd) {
  const std::pair<const char*, bool> cases[] = {{"", true},    {" 12", true},  {"12 ", false}, {"1,5", false},
                                                {"1e3", true}, {"-0.5", true}, {"abc", false}};
  for (const auto& [text, accepted] : cases) {
    double value = 99.0;
    EXPECT_EQ(CSlopeCalc::parseDouble(text, value), accepted) << text;
    if (!accepted) {
      EXPECT_EQ(value, 99.0) << text;
    }
  }
  double value = 0.0;
  CSlopeCalc::parseDouble("1e3", value);
  EXPECT_EQ(value, 1000.0);
}

TEST_F(ArithmeticTest, ArcsAreSegmentedByTheirRiseAndNeverWithoutBound) {
  AcGeCircArc3d arc(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1), AcGeVector3d(1, 0, 0), 10.0, 0.0,
                    M_PI / 2.0);
  const AcGePoint3d start(10, 0, 1), end(0, 10, 3);
  const std::pair<double, std::size_t> cases[] = {
      {0.02, 13}, {5.0, 3}, {0.0, 1001}, {-1.0, 1001}, {std::nan(""), 1001}};
  for (const auto& [rise, count] : cases) {
    std::vector<AcGePoint3d> points;
    ASSERT_TRUE(CSlopeConnection::segmentArc(points, start, end, arc, rise)) << rise;
    EXPECT_EQ(points.size(), count) << rise;
    for (const AcGePoint3d& p : points) ASSERT_TRUE(std::isfinite(p.z));
    EXPECT_TRUE(points.front().isEqualTo(start));
    EXPECT_TRUE(points.back().isEqualTo(end));
    // Heights grow evenly along the arc: the middle sample is half way up.
    if (count % 2 == 1) {
      EXPECT_NEAR(points[count / 2].z, 2.0, 1e-9);
    }
  }
}

TEST_F(ArithmeticTest, FittingToASlopeMovesAlongThePlanLineOrLeavesThePoint) {
  // Checked by the slope it makes and the line it stays on, not by the formula.
  struct Case {
    AcGePoint3d a, b;
    double slope;
  } fits[] = {
      {{0, 0, 0}, {3, 4, 1}, 0.1},              // rise 1 at 10 %: 10 from a
      {{0, 0, 0}, {3, 4, 1}, -0.1},             // a falling slope: the same place
      {{9, 12, 100}, {12, 16, 100.2}, 0.0667},  // on y = 4/3 x
      {{5, 5, 10}, {-1, 5, 9}, 0.05},           // b to the left of a
      {{0, 0, 5}, {0, -2, 4}, 0.25},            // straight down in plan
  };
  for (const Case& c : fits) {
    AcGePoint3d b = c.b;
    ASSERT_TRUE(fitYToSlope(c.a, b, c.slope)) << c.b.x << "," << c.b.y;
    const double run = std::hypot(b.x - c.a.x, b.y - c.a.y);
    EXPECT_NEAR(std::fabs(b.z - c.a.z) / run, std::fabs(c.slope), 1e-12);
    EXPECT_DOUBLE_EQ(b.z, c.b.z);
    // Still on the line from a through b, on the same side of a.
    EXPECT_NEAR((b.x - c.a.x) * (c.b.y - c.a.y) - (b.y - c.a.y) * (c.b.x - c.a.x), 0.0, 1e-9);
    EXPECT_GT((b.x - c.a.x) * (c.b.x - c.a.x) + (b.y - c.a.y) * (c.b.y - c.a.y), 0.0);
  }
  const Case none[] = {
      {{0, 0, 0}, {3, 4, 0}, 0.1},  // level: only a itself would fit
      {{0, 0, 0}, {3, 4, 1}, 0.0},  // no slope
      {{0, 0, 0}, {0, 0, 1}, 0.1},  // b on a in plan: no line
      {{0, 0, 0}, {3, 4, 1}, NAN},
  };
  for (const Case& c : none) {
    AcGePoint3d b = c.b;
    EXPECT_FALSE(fitYToSlope(c.a, b, c.slope)) << c.b.x << "," << c.b.y << " " << c.slope;
    EXPECT_TRUE(b.isEqualTo(c.b));
  }
}

TEST_F(ArithmeticTest, KeywordCodesAreTheCapitalsOfTheirTexts) {
  buildKeywordCodes();
  const std::pair<KeywordCode, const char*> defaults[] = {
      {KeywordCode::Direction, "d"},  {KeywordCode::Perpendicular, "pe"}, {KeywordCode::Point, "po"},
      {KeywordCode::Connection, "c"}, {KeywordCode::Line, "l"},           {KeywordCode::Arc, "a"},
      {KeywordCode::Undo, "u"}};
  for (const auto& [code, text] : defaults) EXPECT_EQ(keywordCode(code), text);
  EXPECT_EQ(keywordCodeOf("xAxBxCxDxExFxG", "Z"), "abcdegf");
  EXPECT_EQ(keywordCodeOf("point", "PO"), "po");
}

TEST_F(ArithmeticTest, TheDirectionPointContinuesTheLastTwoPoints) {
  const AcGePoint3d p = directionPoint(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 1), AcGePoint3d(1, 2, 0));
  EXPECT_NEAR(p.x, 2.5811388, 1e-7);
  EXPECT_NEAR(p.y, 0.0, 1e-12);
  EXPECT_NEAR(p.z, 2.5811388, 1e-7);
}

TEST_F(ArithmeticTest, TheArcPreviewIsAnEllipseOverThePlanArcRisingAlongTheChord) {
  AcDbEllipse ellipse;
  const AcGePoint3d start(0, 0, 10), end(10, 0, 9), middle(5, 5, 0);
  ASSERT_TRUE(setArcPreview(&ellipse, start, end, middle));
  AcGePoint3d from, to;
  ellipse.getStartPoint(from);
  ellipse.getEndPoint(to);
  // The ends are the run's points, whichever way the arc runs.
  const bool forward = from.isEqualTo(start, AcGeTol(1e-9, 1e-9));
  EXPECT_TRUE(forward ? to.isEqualTo(end, AcGeTol(1e-9, 1e-9))
                      : from.isEqualTo(end, AcGeTol(1e-9, 1e-9)) && to.isEqualTo(start, AcGeTol(1e-9, 1e-9)));
  double startParam = 0, endParam = 0;
  ellipse.getStartParam(startParam);
  ellipse.getEndParam(endParam);
  for (int i = 0; i <= 8; ++i) {
    AcGePoint3d p;
    ellipse.getPointAtParam(startParam + (endParam - startParam) * i / 8.0, p);
    EXPECT_NEAR(std::hypot(p.x - 5.0, p.y), 5.0, 1e-9) << i;  // over the plan circle
    EXPECT_NEAR(p.z, 10.0 - p.x / 10.0, 1e-9) << i;           // rising evenly along the chord
    EXPECT_GE(p.y, -1e-9) << i;                               // on the side of the middle point
  }
  // Collinear plan points give no arc and leave the preview as it was.
  const AcGePoint3d centre = ellipse.center();
  EXPECT_FALSE(setArcPreview(&ellipse, start, end, AcGePoint3d(5, 0, 3)));
  EXPECT_TRUE(ellipse.center().isEqualTo(centre));
}

TEST_F(ArithmeticTest, NameTextsFollowThePrefixAndSuffixRules) {
  struct Case {
    const char* typed;
    const char* number;
    const char* stored;
  };
  // A prefix at the start and a suffix at the end are the name's frame: the
  // number is what stands between them, so a point renamed "P200a" shows
  // P200a, not its old number.
  const Case cases[] = {{"12", "12", "P12a"},  {"P12a", "12", "P12a"}, {"P13", "13", "P13a"},
                        {"a1a", "a1", "Pa1a"}, {"Q7", "Q7", "PQ7a"},   {"P200a", "200", "P200a"}};
  for (const Case& c : cases) {
    CSlopePoint point;
    point.setAnnotationText(1, "99");
    point.setAnnotationText(1, c.typed);
    EXPECT_EQ(point.m_number, c.number) << c.typed;
    EXPECT_EQ(point.annotationText(1, false), c.stored) << c.typed;
    EXPECT_EQ(pointNameFor(c.typed), c.stored) << c.typed;
    point.m_number.clear();
    EXPECT_EQ(point.annotationText(1, false), c.stored) << c.typed;
  }
  CSlopePoint point;
  point.setPosition(AcGePoint3d(0, 0, 12.5));
  EXPECT_EQ(point.annotationText(0, false), "h=12.5000m");
  EXPECT_EQ(point.annotationText(0, true), "h=0.0000m");
}

}  // namespace
}  // namespace ov::test
