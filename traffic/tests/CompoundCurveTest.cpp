// The compound corner curve: candidates, their filters and choice, and the
// construction in a drawing with its keep question.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "framework/tests/CoreFixture.h"
#include "platform/base/ScriptedDriver.h"
#include "platform/cad/db/BlockTableRecord.h"
#include "platform/cad/db/Line.h"
#include "platform/cad/db/Polyline.h"
#include "platform/cad/db/Text.h"
#include "platform/win/MessageBox.h"
#include "traffic/DrawingToolkit.h"
#include "traffic/TrafficDocContext.h"
#include "traffic/TrafficTexts.h"
#include "traffic/curves/CompoundCurve.h"
#include "traffic/curves/CompoundCurveDialog.h"
#include "traffic/curves/CornerCandidates.h"
#include "traffic/tests/ModelSpace.h"
#include "traffic/tests/Points.h"

namespace {

using trf::CornerChoice;

using trf::test::P;

// Checks the corner curve from the geometry up to the finished drawing. The first tests run on
// bare vertex lists: candidates pair a segment of the entry edge with one of the exit edge,
// filters drop those that cannot carry the curve, and a sort brings the best to the front. The
// fixture's tests then draw two real lines, run the construction with a queued answer and read
// back curve, label and edge ends. The last test covers the parsing of typed numbers in the
// dialog.
CornerChoice choose(const std::vector<AcGePoint3d>& a, int sa, const std::vector<AcGePoint3d>& b, int sb,
                    std::vector<trf::CornerCandidate>& list, trf::CurveParameters params = {1, 10.0}) {
  const trf::EdgeGeometry entry{&a, sa}, exit{&b, sb};
  return trf::chooseCorner(entry, exit, false, params, list);
}

TEST(CornerCandidates, FiltersAndChoice) {
  std::vector<trf::CornerCandidate> list;
  // An L corner whose ends stop short of it: one candidate.
  EXPECT_EQ(choose({P(0, -30), P(0, -5)}, 0, {P(30, 0), P(5, 0)}, 0, list), CornerChoice::Chosen);
  // Stops the test here if the count is wrong, since the next lines index the list.
  ASSERT_EQ(list.size(), 1u);
  // Vertex 1 is the near one: (0, -5) is 5 away from the corner at the origin, (0, -30) is 30
  // away.
  EXPECT_EQ(list[0].entryNear(), 1);
  EXPECT_EQ(list[0].exitNear(), 1);
  // Swapped: only reflex corners are left.
  EXPECT_EQ(choose({P(30, 0), P(5, 0)}, 0, {P(0, -30), P(0, -5)}, 0, list), CornerChoice::Reflex);
  // Parallel edges have no intersection, so there is no corner to round.
  EXPECT_EQ(choose({P(0, 0), P(10, 0)}, 0, {P(0, 5), P(10, 5)}, 0, list), CornerChoice::Parallel);
  // Two crossing lines: two corners on the picked segments, the side decides.
  EXPECT_EQ(choose({P(0, -20), P(0, 20)}, 0, {P(-20, 0), P(20, 0)}, 0, list), CornerChoice::AskSide);
  // A radius too large for the edges.
  EXPECT_EQ(choose({P(0, -30), P(0, -5)}, 0, {P(30, 0), P(5, 0)}, 0, list, {1, 40.0}),
            CornerChoice::TooLarge);
  // A three-centre curve needs more than 36 degrees of deflection.
  trf::CurveParameters three{3, 1.0};
  // The exit line runs through the origin with slope 3, so it deflects from the vertical entry by
  // atan(1 / 3), about 18.4 degrees, which is below the limit.
  EXPECT_EQ(choose({P(0, -30), P(0, -5)}, 0, {P(10, 30), P(5, 15)}, 0, list, three), CornerChoice::NoCurve);
}

TEST(CornerCandidates, LayoutOfTheThreeCentreCurveFollowsItsRatios) {
  double tin = 0, tout = 0;
  // The classic 2R : R : 3R form at a right angle: 1.1236 R + 0.2714 R and 1.0375 R + 0.6922 R.
  ASSERT_TRUE(trf::tangentLengths({3, 10.0}, std::numbers::pi / 2, tin, tout));
  // With R = 10 the entry side needs 11.236 + 2.714 = 13.95 and the exit side 10.375 + 6.922 =
  // 17.297. The two differ because the outer radii do.
  EXPECT_NEAR(tin, 13.95, 1e-3);
  EXPECT_NEAR(tout, 17.297, 1e-3);
  // Bad parameters give no curve at all instead of NaN.
  for (double bad : {0.0, -1.0, std::nan("")}) {
    // NaN is in the list because a plain test for zero or less lets it through: every ordering
    // comparison with NaN is false.
    EXPECT_FALSE(trf::tangentLengths({1, bad}, std::numbers::pi / 2, tin, tout));
    // Here the radius is good and one of the ratios is bad, so the ratios have to be checked as
    // well.
    EXPECT_FALSE(trf::tangentLengths({3, 10.0, 1.0, 1.0, 2.0, bad, 3.0}, std::numbers::pi / 2, tin, tout));
  }
}

TEST(CornerCandidates, PartialSortGivesTheSameFrontAsTheWholeExchangeSort) {
  // A fixed seed keeps a failure repeatable.
  std::mt19937 random(7);
  std::vector<AcGePoint3d> a(40), b(40);
  for (int i = 0; i < 40; ++i) {
    a[i] = P(i, 0);
    b[i] = P(0, i);
  }
  const trf::EdgeGeometry entry{&a, 17}, exit{&b, 5};
  std::vector<trf::CornerCandidate> whole;
  for (std::uint64_t i = 0; i < trf::candidateCount(entry, exit, false); ++i)
    whole.push_back(trf::candidateAt(entry, exit, false, i));
  std::shuffle(whole.begin(), whole.end(), random);
  // Copied after the shuffle, so both sorts start from the same order and ties cannot be resolved
  // differently because of the input.
  std::vector<trf::CornerCandidate> front = whole;
  trf::exchangeSort(whole, entry, exit, whole.size());
  // Two settled places are enough for this comparison; the order behind them is left open and is
  // not compared.
  trf::exchangeSort(front, entry, exit, 2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(front[i].entrySeg, whole[i].entrySeg);
    EXPECT_EQ(front[i].exitSeg, whole[i].exitSeg);
    EXPECT_EQ(front[i].orientation, whole[i].orientation);
  }
}

// The filters as written: every candidate as a record in one list, each
// filter removing by the last element.
std::vector<trf::CornerCandidate> referenceFilter(const trf::EdgeGeometry& entry,
                                                  const trf::EdgeGeometry& exit,
                                                  const trf::CurveParameters& params) {
  std::vector<trf::CornerCandidate> list;
  for (std::uint64_t i = 0; i < trf::candidateCount(entry, exit, false); ++i)
    list.push_back(trf::candidateAt(entry, exit, false, i));
  // The last element takes the place of a refused one and the index stays put, because the moved
  // element has not been examined yet. Removing b from a, b, c, d leaves a, d, c, with d examined
  // next. This changes the order, which the streamed version has to reproduce exactly.
  const auto pass = [&](auto refuse) {
    std::size_t i = 0;
    while (i < list.size()) {
      if (refuse(list[i])) {
        list[i] = list.back();
        list.pop_back();
      } else {
        ++i;
      }
    }
  };
  const auto length = [](const std::vector<AcGePoint3d>& v, int a, int b) { return v[a].distanceTo(v[b]); };
  pass([](const trf::CornerCandidate& c) { return c.parallel; });
  pass([&](const trf::CornerCandidate& c) {
    // Segment length plus the signed distance from its near end to the corner is the room from the
    // far end to the corner: 25 + 5 = 30 for the L corner. Nothing left means the corner lies at
    // or behind the far end.
    if (length(*entry.vertices, c.entryNear(), c.entryFar()) + c.entryDist <= 1e-11 ||
        length(*exit.vertices, c.exitNear(), c.exitFar()) + c.exitDist <= 1e-11)
      return true;
    // A positive distance means that the segment would have to be extended to reach the corner,
    // which is allowed just at a free end.
    return (!c.exitFree && c.exitDist > 0) || (!c.entryFree && c.entryDist > 0);
  });
  // Reflex corners go before the tangent lengths are worked out, so the next pass sees angles
  // below pi.
  pass([](const trf::CornerCandidate& c) { return c.angle >= std::numbers::pi; });
  pass([&](const trf::CornerCandidate& c) {
    double tin = 0, tout = 0;
    if (!trf::tangentLengths(params, c.angle, tin, tout)) return true;
    // Both tangent points must lie strictly between far end and corner. Negating the whole
    // condition also refuses a NaN length, which would slip past a test for too long.
    return !(tin < length(*entry.vertices, c.entryNear(), c.entryFar()) + c.entryDist &&
             tout < length(*exit.vertices, c.exitNear(), c.exitFar()) + c.exitDist);
  });
  return list;
}

TEST(CornerCandidates, StreamedFiltersKeepTheSurvivorsAndTheirOrder) {
  std::mt19937 random(11);
  std::uniform_real_distribution<double> coordinate(-50, 50);
  for (int round = 0; round < 20; ++round) {
    std::vector<AcGePoint3d> a(25), b(25);
    for (auto& p : a) p = P(coordinate(random), coordinate(random));
    for (auto& p : b) p = P(coordinate(random), coordinate(random));
    const trf::EdgeGeometry entry{&a, 3}, exit{&b, 20};
    // A small radius needs short tangents, so the length filter does not empty the list of random
    // corners.
    const trf::CurveParameters params{1, 0.5};
    const auto expected = referenceFilter(entry, exit, params);
    std::vector<trf::CornerCandidate> streamed;
    trf::filterCandidates(entry, exit, false, params, streamed);
    // Equal sizes are required before the loop indexes both lists.
    ASSERT_EQ(streamed.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(streamed[i].entrySeg, expected[i].entrySeg);
      EXPECT_EQ(streamed[i].exitSeg, expected[i].exitSeg);
      // Same segments at the same position are not enough, since one pair of segments can form
      // several corners that differ in orientation.
      EXPECT_EQ(streamed[i].orientation, expected[i].orientation);
    }
  }
}

class CompoundCurveTest : public ov::test::CoreFixture {
 protected:
  void SetUp() override {
    CoreFixture::SetUp();
    trf::installTextDefaults();
  }
  AcDbObjectId line(AcGePoint3d p, AcGePoint3d q) {
    AcDbObjectId id;
    auto* l = new AcDbLine(p, q);
    trf::appendToModelSpace(id, l);
    l->close();
    return id;
  }
  // An L corner: entry (0,-30)-(0,-5), exit (30,0)-(5,0).
  void corner(trf::cTrafficDocCntx& context, bool swapped = false) {
    entry_ = line(P(0, -30), P(0, -5));
    exit_ = line(P(30, 0), P(5, 0));
    // The state holds its own copy of the vertices beside the ids, so both must describe the same
    // lines in the same order, entry first.
    trf::CurveEdge a{0, {P(0, -30), P(0, -5)}}, b{0, {P(30, 0), P(5, 0)}};
    context.sharedIds =
        swapped ? std::vector<AcDbObjectId>{exit_, entry_} : std::vector<AcDbObjectId>{entry_, exit_};
    context.elCurve.entry = swapped ? b : a;
    context.elCurve.exit = swapped ? a : b;
  }
  // Model space's entities of one class, open for reading.
  template <class T>
  std::vector<T*> opened() {
    // The entities come back open, and the caller has to close each one; an object left open for
    // reading cannot be opened for writing.
    std::vector<T*> out;
    for (AcDbObjectId id : trf::test::modelSpaceIds<T>(db())) {
      T* entity = nullptr;
      if (acdbOpenObject(entity, id, AcDb::kForRead) == Acad::eOk) out.push_back(entity);
    }
    return out;
  }
  AcGePoint3d lineEnd(AcDbObjectId id, bool end) {
    AcDbLine* l = nullptr;
    acdbOpenObject(l, id, AcDb::kForRead);
    const AcGePoint3d p = end ? l->endPoint() : l->startPoint();
    l->close();
    return p;
  }
  AcDbObjectId entry_, exit_;
};

TEST_F(CompoundCurveTest, CircularArcWithRadiusLinesLabelAndTiedEdges) {
  trf::cTrafficDocCntx context;
  corner(context);
  context.elCurve.kind = 1;
  context.elCurve.radius1 = 10;
  ov::ScopedScriptedDriver driver;
  driver->box(IDYES);
  ASSERT_TRUE(trf::constructCompoundCurve(context));

  auto polylines = opened<AcDbPolyline>();
  // One polyline is the curve, drawn first; the other holds the radius lines.
  ASSERT_EQ(polylines.size(), 2u);
  AcDbPolyline* curve = polylines[0];
  ASSERT_EQ(curve->numVerts(), 2u);
  AcGePoint3d p;
  double bulge = 0;
  curve->getPointAt(0, p);
  EXPECT_NEAR(p.x, 0, 1e-9);
  EXPECT_NEAR(p.y, -10, 1e-9);
  curve->getPointAt(1, p);
  EXPECT_NEAR(p.x, 10, 1e-9);
  EXPECT_NEAR(p.y, 0, 1e-9);
  curve->getBulgeAt(0, bulge);
  // The curve turns right by 90 degrees from north to east, so the bulge is the negative tangent
  // of a quarter of that, 22.5 degrees.
  EXPECT_NEAR(bulge, -std::tan(std::numbers::pi / 8), 1e-12);
  polylines[1]->getPointAt(1, p);  // the radius lines meet at the centre
  EXPECT_NEAR(p.x, 10, 1e-9);
  EXPECT_NEAR(p.y, -10, 1e-9);
  for (auto* pl : polylines) pl->close();
  auto texts = opened<AcDbText>();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(std::string(texts[0]->textString()), "R=10.000");
  texts[0]->close();
  // The near ends of both edges lie on the tangent points now.
  EXPECT_NEAR(lineEnd(entry_, true).y, -10, 1e-9);
  // Both edges were shortened by 5 here: the tangent length is 10 at a right angle with R = 10,
  // while the lines had stopped 5 short of the corner.
  EXPECT_NEAR(lineEnd(exit_, true).x, 10, 1e-9);
}

TEST_F(CompoundCurveTest, ThreeCentreCurveAndNoUndoesEverything) {
  trf::cTrafficDocCntx context;
  corner(context);
  context.elCurve.kind = 3;
  context.elCurve.radius1 = 10;
  ov::ScopedScriptedDriver driver;
  driver->box(IDNO);
  EXPECT_FALSE(trf::constructCompoundCurve(context));
  // Erased again; the tie-in undone.
  EXPECT_TRUE(opened<AcDbPolyline>().empty());
  EXPECT_TRUE(opened<AcDbText>().empty());
  // The ends are back at their original 5 from the corner, not at the tangent points.
  EXPECT_NEAR(lineEnd(entry_, true).y, -5, 1e-12);
  EXPECT_NEAR(lineEnd(exit_, true).x, 5, 1e-12);
  const auto boxes = ov::transcript().texts(ov::TranscriptKind::MessageBox);
  ASSERT_FALSE(boxes.empty());

  driver->box(IDYES);
  // The same context is used again, so this also shows that a refused run leaves its state fit for
  // another one.
  ASSERT_TRUE(trf::constructCompoundCurve(context));
  auto polylines = opened<AcDbPolyline>();
  ASSERT_FALSE(polylines.empty());
  AcGePoint3d first, last;
  polylines[0]->getPointAt(0, first);
  // Three arcs in a row need four vertices, so the curve ends at vertex 3.
  polylines[0]->getPointAt(3, last);
  EXPECT_NEAR(first.y, -13.95, 1e-3);
  EXPECT_NEAR(last.x, 17.297, 1e-3);
  for (auto* pl : polylines) pl->close();
  for (auto* t : opened<AcDbText>()) t->close();
}

TEST_F(CompoundCurveTest, SwappedEdgesAreRefusedWithTheSixLineMessage) {
  trf::cTrafficDocCntx context;
  corner(context, true);
  context.elCurve.radius1 = 10;
  ov::ScopedScriptedDriver driver;
  driver->box(IDOK);
  EXPECT_FALSE(trf::constructCompoundCurve(context));
  const auto boxes = ov::transcript().texts(ov::TranscriptKind::MessageBox);
  ASSERT_EQ(boxes.size(), 2u);  // the box and its answer
  EXPECT_NE(boxes[0].find("Keine Konstruktion möglich!\nIn einen übergestreckten Winkel,\n"),
            std::string::npos)
      << boxes[0];
  // A refusal is shown as an information box with OK as its one button, and no keep question
  // follows.
  EXPECT_NE(boxes[0].find("[OK] (information)"), std::string::npos) << boxes[0];
  EXPECT_TRUE(opened<AcDbPolyline>().empty());
}

}  // namespace

namespace {

TEST(CompoundCurveDialog, ParsePositiveKeepsTypedDecimalsAndCutsFurtherOnes) {
  struct Case {
    const char* text;
    double scale;
    bool ok;
    double value;
  };
  // The scale is the power of ten for the decimals kept. In binary 4.1 * 100 is 409.99999999999994
  // and 0.29 * 100 is 28.999999999999996, so plain truncation would give 4.09 and 0.28. Further
  // decimals are cut, not rounded: 1.25 at scale 10 becomes 1.2. Text after the number is ignored.
  const Case cases[] = {
      {"4.1", 100, true, 4.1},
      {"0.29", 100, true, 0.29},
      {"12.3456", 100, true, 12.34},
      {"  12.5m", 100, true, 12.5},
      {"1.25", 10, true, 1.2},
      {"1.2", 10, true, 1.2},
      {"-5", 100, false, 7.0},
      {"abc", 100, false, 7.0},
      {"0", 100, false, 7.0},
      {"1e2", 100, true, 100.0},
      {"0.12345678", 1e7, true, 0.1234567},
  };
  for (const Case& c : cases) {
    // Starting from 0 shows that a refused text really writes the fallback 7.0.
    double value = 0;
    EXPECT_EQ(trf::DlgElCurve::ParsePositive(value, c.text, 7.0, c.scale), c.ok) << c.text;
    EXPECT_DOUBLE_EQ(value, c.value) << c.text;
  }
}

}  // namespace
