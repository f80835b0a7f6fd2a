#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/cad/ge/Geometry.h"
#include "platform/cad/ge/tests/GeTestSupport.h"

namespace {

using ge_test::kPi;
using ge_test::near;

using P2 = AcGePoint2d;
using V2 = AcGeVector2d;
using P3 = AcGePoint3d;
using V3 = AcGeVector3d;

TEST(GeCircArc2d, ThreePointArcsTurnTheWayThePointsDo) {
  const AcGeCircArc2d ccw(P2(1, 0), P2(0, 1), P2(-1, 0));
  EXPECT_FALSE(ccw.isClockWise());
  EXPECT_TRUE(near(ccw.center(), P2(0, 0)));
  EXPECT_NEAR(ccw.radius(), 1.0, 1e-15);
  EXPECT_DOUBLE_EQ(ccw.startAng(), 0.0);
  EXPECT_NEAR(ccw.endAng(), kPi, 1e-15);
  EXPECT_TRUE(near(ccw.evalPoint(kPi / 2), P2(0, 1)));

  const AcGeCircArc2d cw(P2(-1, 0), P2(0, 1), P2(1, 0));
  EXPECT_TRUE(cw.isClockWise());
  EXPECT_NEAR(cw.endAng(), kPi, 1e-15);
  EXPECT_TRUE(near(cw.evalPoint(kPi / 2), P2(0, 1)));
  EXPECT_TRUE(near(cw.endPoint(), P2(1, 0)));

  // More than half a turn: 0 -> pi -> 3 pi / 2.
  const AcGeCircArc2d big(P2(1, 0), P2(-1, 0), P2(0, -1));
  EXPECT_NEAR(big.endAng(), 1.5 * kPi, 1e-12);
  EXPECT_TRUE(big.isOn(P2(0, 1)));
  EXPECT_FALSE(big.isOn(P2(std::sqrt(0.5), -std::sqrt(0.5))));
}

TEST(GeCircArc2d, DegenerateDefinitionsReportAnError) {
  struct Case {
    P2 a, b, c;
    AcGe::ErrorCondition error;
  };
  const Case cases[] = {
      {{0, 0}, {1, 1}, {2, 2}, AcGe::kLinearlyDependentArg1Arg2Arg3},
      {{0, 0}, {0, 0}, {2, 2}, AcGe::kEqualArg1Arg2},
      {{0, 0}, {1, 2}, {0, 0}, AcGe::kEqualArg1Arg3},
      {{0, 0}, {1, 2}, {1, 2}, AcGe::kEqualArg2Arg3},
      {{0, 0}, {1, 2}, {3, 0}, AcGe::kOk},
  };
  for (const Case& c : cases) {
    AcGeCircArc2d arc;
    AcGe::ErrorCondition error = AcGe::kOk;
    arc.set(c.a, c.b, c.c, error);
    EXPECT_EQ(error, c.error) << ge_test::text(c.b);
    if (error != AcGe::kOk) {
      EXPECT_EQ(arc.radius(), 0.0);
    }
  }
  AcGe::ErrorCondition error = AcGe::kOk;
  AcGeCircArc2d arc;
  arc.set(P2(0, 0), P2(2, 0), 0.0, true, error);
  EXPECT_NE(error, AcGe::kOk);
  arc.set(P2(1, 1), P2(1, 1), 0.5, true, error);
  EXPECT_NE(error, AcGe::kOk);
}

TEST(GeCircArc2d, BulgeArcsIncludingNegativeBulges) {
  struct Case {
    std::string name;
    double bulge;
    bool bulgeFlag;
    bool clockWise;
    double radius;
    P2 center;
    P2 middle;  // the arc's point at half its sweep
  };
  const double q = std::tan(kPi / 8);       // a quarter turn
  const double tq = std::tan(3 * kPi / 8);  // three quarters
  const double r2 = std::sqrt(2.0);
  // All from (0, 0) to (2, 0): a positive bulge turns counter-clockwise and
  // so swings to the right of the chord direction.
  const std::vector<Case> cases = {
      {"half turn", 1.0, true, false, 1.0, {1, 0}, {1, -1}},
      {"half turn, negative", -1.0, true, true, 1.0, {1, 0}, {1, 1}},
      {"quarter", q, true, false, r2, {1, 1}, {1, 1 - r2}},
      {"quarter, negative", -q, true, true, r2, {1, -1}, {1, -1 + r2}},
      {"three quarters", tq, true, false, r2, {1, -1}, {1, -1 - r2}},
      {"three quarters, negative", -tq, true, true, r2, {1, 1}, {1, 1 + r2}},
      {"arc height 1", 1.0, false, false, 1.0, {1, 0}, {1, -1}},
      {"arc height -0.5", -0.5, false, true, 1.25, {1, -0.75}, {1, 0.5}},
  };
  for (const Case& c : cases) {
    AcGe::ErrorCondition error = AcGe::kArg1TooBig;
    AcGeCircArc2d arc;
    arc.set(P2(0, 0), P2(2, 0), c.bulge, c.bulgeFlag, error);
    ASSERT_EQ(error, AcGe::kOk) << c.name;
    EXPECT_EQ(arc.isClockWise(), c.clockWise) << c.name;
    EXPECT_NEAR(arc.radius(), c.radius, 1e-12) << c.name;
    EXPECT_TRUE(near(arc.center(), c.center)) << c.name;
    EXPECT_TRUE(near(arc.startPoint(), P2(0, 0))) << c.name;
    EXPECT_TRUE(near(arc.endPoint(), P2(2, 0))) << c.name;
    const double sweep = arc.endAng() - arc.startAng();
    EXPECT_TRUE(near(arc.evalPoint(arc.startAng() + sweep / 2), c.middle)) << c.name;
    EXPECT_NEAR(arc.length(arc.startAng(), arc.endAng()), c.radius * sweep, 1e-12) << c.name;
    EXPECT_TRUE(arc.isOn(c.middle)) << c.name;
  }
}

TEST(GeCircArc2d, LineIntersectionCountsTangencyAsOnePoint) {
  const AcGeCircArc2d circle(P2(0, 0), 5.0);
  const AcGeCircArc2d upper(P2(0, 0), 5.0, 0.0, kPi);
  struct Case {
    std::string name;
    const AcGeCircArc2d* arc;
    std::shared_ptr<AcGeLinearEnt2d> line;
    int count;
    P2 first, second;
  };
  auto line = [](double y) { return std::make_shared<AcGeLine2d>(P2(0, y), V2(1, 0)); };
  const double nearTangentX = std::sqrt(25.0 - std::pow(5.0 - 1e-6, 2));
  const std::vector<Case> cases = {
      {"secant", &circle, line(3), 2, {-4, 3}, {4, 3}},
      {"tangent", &circle, line(5), 1, {0, 5}, {}},
      {"tangent within tolerance", &circle, line(5 - 0.5e-10), 1, {0, 5}, {}},
      {"tangent within tolerance, outside", &circle, line(5 + 0.5e-10), 1, {0, 5}, {}},
      {"just inside the tolerance band",
       &circle,
       line(5 - 1e-6),
       2,
       {-nearTangentX, 5 - 1e-6},
       {nearTangentX, 5 - 1e-6}},
      {"just outside", &circle, line(5 + 1e-9), 0, {}, {}},
      {"segment reaching one side",
       &circle,
       std::make_shared<AcGeLineSeg2d>(P2(0, 3), P2(10, 3)),
       1,
       {4, 3},
       {}},
      {"segment inside the circle", &circle, std::make_shared<AcGeLineSeg2d>(P2(-3, 3), P2(3, 3)), 0, {}, {}},
      {"segment ending on the circle",
       &circle,
       std::make_shared<AcGeLineSeg2d>(P2(0, 0), P2(3, 4)),
       1,
       {3, 4},
       {}},
      {"ray from inside", &circle, std::make_shared<AcGeRay2d>(P2(0, 0), V2(0, -1)), 1, {0, -5}, {}},
      {"crossing below the arc", &upper, line(-3), 0, {}, {}},
      {"vertical line, one point on the arc",
       &upper,
       std::make_shared<AcGeLine2d>(P2(0, 0), V2(0, 1)),
       1,
       {0, 5},
       {}},
      {"through both end points", &upper, line(0), 2, {-5, 0}, {5, 0}},
  };
  for (const Case& c : cases) {
    int count = -1;
    P2 p1, p2;
    EXPECT_EQ(c.arc->intersectWith(*c.line, count, p1, p2), c.count > 0) << c.name;
    ASSERT_EQ(count, c.count) << c.name;
    if (count >= 1) {
      EXPECT_TRUE(near(p1, c.first, 1e-9)) << c.name;
    }
    if (count == 2) {
      EXPECT_TRUE(near(p2, c.second, 1e-9)) << c.name;
    }
  }
}

TEST(GeCircArc2d, ArcArcIntersections) {
  const AcGeCircArc2d base(P2(0, 0), 5.0);
  struct Case {
    std::string name;
    AcGeCircArc2d self, other;
    int count;
    std::vector<P2> points;  // in any order
  };
  const std::vector<Case> cases = {
      {"two points", base, AcGeCircArc2d(P2(8, 0), 5.0), 2, {{4, 3}, {4, -3}}},
      {"touching from outside", base, AcGeCircArc2d(P2(10, 0), 5.0), 1, {{5, 0}}},
      {"touching within tolerance", base, AcGeCircArc2d(P2(10 + 0.5e-10, 0), 5.0), 1, {{5, 0}}},
      {"touching from inside", base, AcGeCircArc2d(P2(2, 0), 3.0), 1, {{5, 0}}},
      {"touching from inside, small first", AcGeCircArc2d(P2(2, 0), 3.0), base, 1, {{5, 0}}},
      {"apart", base, AcGeCircArc2d(P2(20, 0), 5.0), 0, {}},
      {"contained", base, AcGeCircArc2d(P2(1, 0), 1.0), 0, {}},
      {"concentric", base, AcGeCircArc2d(P2(0, 0), 3.0), 0, {}},
      {"equal circles", base, base, 0, {}},
      {"one point within the upper half",
       AcGeCircArc2d(P2(0, 0), 5.0, 0.0, kPi),
       AcGeCircArc2d(P2(8, 0), 5.0),
       1,
       {{4, 3}}},
      {"crossing outside both sweeps",
       AcGeCircArc2d(P2(0, 0), 5.0, kPi, 2 * kPi),
       AcGeCircArc2d(P2(8, 0), 5.0, 0.0, kPi),
       0,
       {}},
  };
  for (const Case& c : cases) {
    int count = -1;
    P2 p1, p2;
    EXPECT_EQ(c.self.intersectWith(c.other, count, p1, p2), c.count > 0) << c.name;
    ASSERT_EQ(count, c.count) << c.name;
    const P2 found[2] = {p1, p2};
    for (int i = 0; i < count; ++i) {
      bool expected = false;
      for (const P2& p : c.points) expected = expected || near(found[i], p, 1e-9);
      EXPECT_TRUE(expected) << c.name << ": " << ge_test::text(found[i]);
    }
  }
}

TEST(GeCircArc2d, ClosestPointAndParameterBeyondTheEnds) {
  const AcGeCircArc2d upper(P2(0, 0), 1.0, 0.0, kPi);
  struct Case {
    P2 from, closest;
  };
  const Case cases[] = {
      {{0, 2}, {0, 1}},      {{3, 3}, {std::sqrt(0.5), std::sqrt(0.5)}},
      {{2, -0.1}, {1, 0}},    // in the gap, near the start
      {{0.1, -2}, {1, 0}},    // below, slightly to the start's side
      {{-2, -0.1}, {-1, 0}},  // in the gap, near the end
      {{0, 0}, {1, 0}},       // the center: the start point
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(near(upper.closestPointTo(c.from), c.closest, 1e-12)) << ge_test::text(c.from);
  }
  // Parameters of points in the gap fall to the nearer end's side.
  EXPECT_NEAR(upper.paramOf(P2(std::cos(-0.1), std::sin(-0.1))), -0.1, 1e-12);
  EXPECT_NEAR(upper.paramOf(P2(std::cos(kPi + 0.1), std::sin(kPi + 0.1))), kPi + 0.1, 1e-12);
  EXPECT_NEAR(upper.paramOf(P2(0, 7)), kPi / 2, 1e-12);
  EXPECT_FALSE(upper.isOn(P2(std::cos(-1e-9), std::sin(-1e-9))));
  EXPECT_TRUE(upper.isOn(P2(std::cos(-0.5e-10), std::sin(-0.5e-10))));
}

TEST(GeCircArc2d, TangentPointsTheWayTheArcRuns) {
  AcGeLine2d tangent;
  const AcGeCircArc2d ccw(P2(0, 0), 2.0, 0.0, kPi);
  ASSERT_TRUE(ccw.tangent(P2(2, 0), tangent));
  EXPECT_TRUE(near(tangent.direction(), V2(0, 1)));
  EXPECT_TRUE(near(tangent.pointOnLine(), P2(2, 0)));
  const AcGeCircArc2d cw(P2(0, 0), 2.0, 0.0, kPi, V2::kXAxis, true);
  ASSERT_TRUE(cw.tangent(P2(2, 0), tangent));
  EXPECT_TRUE(near(tangent.direction(), V2(0, -1)));
  EXPECT_FALSE(ccw.tangent(P2(0, -2), tangent));
  EXPECT_FALSE(ccw.tangent(P2(3, 0), tangent));
}

TEST(GeCircArc2d, MirroringTurnsTheSenseAndKeepsThePoints) {
  const AcGeCircArc2d arc(P2(1, 1), P2(3, 3), P2(5, 1));
  AcGeCircArc2d mirrored = arc;
  const AcGeMatrix2d m = AcGeMatrix2d::mirroring(P2(0, 0), V2(1, 0));
  mirrored.transformBy(m);
  EXPECT_NE(mirrored.isClockWise(), arc.isClockWise());
  for (double t : {0.0, 0.3, 1.0, arc.endAng()}) {
    EXPECT_TRUE(near(mirrored.evalPoint(t), m * arc.evalPoint(t), 1e-12));
  }
  AcGeCircArc2d scaled = arc;
  scaled.transformBy(AcGeMatrix2d::scaling(3.0));
  EXPECT_NEAR(scaled.radius(), 3 * arc.radius(), 1e-12);
}

TEST(GeCircArc3d, ThreePointArcsAndTheirNormal) {
  // Counter-clockwise in plan: normal up, parameter the angle from the start.
  const AcGeCircArc3d ccw(P3(10, 0, 0), P3(0, 10, 0), P3(-10, 0, 0));
  EXPECT_TRUE(near(ccw.normal(), V3::kZAxis));
  EXPECT_DOUBLE_EQ(ccw.startAng(), 0.0);
  EXPECT_NEAR(ccw.endAng(), kPi, 1e-12);
  EXPECT_TRUE(near(ccw.refVec(), V3::kXAxis));
  // Half the parameter of the end point is the middle of the arc.
  EXPECT_TRUE(near(ccw.evalPoint(ccw.paramOf(P3(-10, 0, 0)) / 2), P3(0, 10, 0), 1e-12));
  EXPECT_NEAR(ccw.length(ccw.startAng(), ccw.endAng()), 10 * kPi, 1e-12);

  // Clockwise in plan: the normal points down; rebuilt from the end it is up.
  const AcGeCircArc3d cw(P3(-10, 0, 0), P3(0, 10, 0), P3(10, 0, 0));
  EXPECT_TRUE(near(cw.normal(), -V3::kZAxis));
  const AcGeCircArc3d rebuilt(P3(10, 0, 0), P3(0, 10, 0), P3(-10, 0, 0));
  EXPECT_TRUE(near(rebuilt.normal(), V3::kZAxis));

  // A slanted arc lies in the plane of its points.
  const P3 a(1, 0, 0), b(0, 1, 1), c(-1, 0, 2);
  const AcGeCircArc3d slanted(a, b, c);
  for (const P3& p : {a, b, c}) EXPECT_TRUE(slanted.isOn(p, AcGeTol(1e-9, 1e-10))) << ge_test::text(p);
  EXPECT_TRUE(near(slanted.startPoint(), a, 1e-12));
  EXPECT_TRUE(near(slanted.endPoint(), c, 1e-12));

  AcGe::ErrorCondition error = AcGe::kOk;
  AcGeCircArc3d line;
  line.set(P3(0, 0, 0), P3(1, 1, 1), P3(3, 3, 3), error);
  EXPECT_EQ(error, AcGe::kLinearlyDependentArg1Arg2Arg3);
}

TEST(GeCircArc3d, AnglesFromThePerpendicularAxisDescribeTheSameArc) {
  // An arc entity keeps its angles from its normal's arbitrary axis; adding
  // the angle from that axis to the reference vector gives the same points.
  const AcGeCircArc3d plan(P3(3, 1, 0), P3(1, 4, 0), P3(-2, 0, 0));
  const V3 axis = plan.normal().perpVector();
  const double offset = axis.angleTo(plan.refVec(), plan.normal());
  const AcGeCircArc3d entity(plan.center(), plan.normal(), axis, plan.radius(), plan.startAng() + offset,
                             plan.endAng() + offset);
  EXPECT_TRUE(near(entity.startPoint(), plan.startPoint(), 1e-9));
  EXPECT_TRUE(near(entity.endPoint(), plan.endPoint(), 1e-9));
}

TEST(GeCircArc3d, LineIntersections) {
  const AcGeCircArc3d circle(P3(0, 0, 0), V3::kZAxis, 5.0);
  struct Case {
    std::string name;
    std::shared_ptr<AcGeLinearEnt3d> line;
    int count;
    P3 first, second;
  };
  const std::vector<Case> cases = {
      {"crossing the plane on the circle",
       std::make_shared<AcGeLine3d>(P3(3, 4, -2), V3(0, 0, 1)),
       1,
       {3, 4, 0},
       {}},
      {"crossing the plane inside", std::make_shared<AcGeLine3d>(P3(3, 3, -2), V3(0, 0, 1)), 0, {}, {}},
      {"slanted, through the circle",
       std::make_shared<AcGeLine3d>(P3(0, 5, 0), V3(1, 1, 1)),
       1,
       {0, 5, 0},
       {}},
      {"segment not reaching the plane",
       std::make_shared<AcGeLineSeg3d>(P3(3, 4, 1), P3(3, 4, 2)),
       0,
       {},
       {}},
      {"in the plane, secant",
       std::make_shared<AcGeLine3d>(P3(0, 3, 0), V3(1, 0, 0)),
       2,
       {-4, 3, 0},
       {4, 3, 0}},
      {"in the plane, tangent", std::make_shared<AcGeLine3d>(P3(0, 5, 0), V3(1, 0, 0)), 1, {0, 5, 0}, {}},
      {"parallel to the plane above it", std::make_shared<AcGeLine3d>(P3(0, 3, 1), V3(1, 0, 0)), 0, {}, {}},
      {"in the plane, segment", std::make_shared<AcGeLineSeg3d>(P3(0, 3, 0), P3(9, 3, 0)), 1, {4, 3, 0}, {}},
  };
  for (const Case& c : cases) {
    int count = -1;
    P3 p1, p2;
    EXPECT_EQ(circle.intersectWith(*c.line, count, p1, p2), c.count > 0) << c.name;
    ASSERT_EQ(count, c.count) << c.name;
    if (count >= 1) {
      EXPECT_TRUE(near(p1, c.first, 1e-9)) << c.name;
    }
    if (count == 2) {
      EXPECT_TRUE(near(p2, c.second, 1e-9)) << c.name;
    }
  }
}

TEST(GeCircArc3d, ArcIntersectionsInOneAndInCrossingPlanes) {
  const AcGeCircArc3d flat(P3(0, 0, 0), V3::kZAxis, 5.0);
  int count = -1;
  P3 p1, p2;
  // Crossing planes: the circles share the two points on the X axis.
  const AcGeCircArc3d upright(P3(0, 0, 0), V3::kYAxis, 5.0);
  ASSERT_TRUE(flat.intersectWith(upright, count, p1, p2));
  ASSERT_EQ(count, 2);
  EXPECT_NEAR(std::fabs(p1.x), 5.0, 1e-9);
  EXPECT_NEAR(p1.x + p2.x, 0.0, 1e-9);
  EXPECT_FALSE(flat.intersectWith(AcGeCircArc3d(P3(0, 0, 0), V3::kYAxis, 3.0), count, p1, p2));
  EXPECT_EQ(count, 0);
  // Touching across planes.
  ASSERT_TRUE(flat.intersectWith(AcGeCircArc3d(P3(8, 0, 0), V3::kYAxis, 3.0), count, p1, p2));
  EXPECT_EQ(count, 1);
  EXPECT_TRUE(near(p1, P3(5, 0, 0), 1e-9));

  // One plane, the other arc with the opposite normal: from angle pi/2 to
  // pi about -Z it runs from (8, -5) to (3, 0) and holds only (4, -3).
  const AcGeCircArc3d flipped(P3(8, 0, 0), -V3::kZAxis, V3::kXAxis, 5.0, kPi / 2, kPi);
  ASSERT_TRUE(flat.intersectWith(flipped, count, p1, p2));
  ASSERT_EQ(count, 1);
  EXPECT_TRUE(near(p1, P3(4, -3, 0), 1e-9));
  // Parallel planes apart: nothing.
  EXPECT_FALSE(flat.intersectWith(AcGeCircArc3d(P3(1, 0, 1), V3::kZAxis, 5.0), count, p1, p2));
}

TEST(GeCircArc3d, ClosestPointsAndTolerance) {
  const AcGeCircArc3d upper(P3(0, 0, 0), V3::kZAxis, V3::kXAxis, 1.0, 0.0, kPi);
  EXPECT_TRUE(near(upper.closestPointTo(P3(0, 3, 7)), P3(0, 1, 0), 1e-12));
  EXPECT_TRUE(near(upper.closestPointTo(P3(3, -0.2, 7)), P3(1, 0, 0), 1e-12));
  EXPECT_TRUE(near(upper.closestPointTo(P3(-3, -0.2, 7)), P3(-1, 0, 0), 1e-12));
  // On the axis every point is as near: the start point.
  EXPECT_TRUE(near(upper.closestPointTo(P3(0, 0, 4)), P3(1, 0, 0), 1e-12));
  EXPECT_TRUE(upper.isOn(P3(0, 1, 0.5e-10)));
  EXPECT_FALSE(upper.isOn(P3(0, 1, 1e-9)));
  EXPECT_FALSE(upper.isOn(P3(0, -1, 0)));

  // An arc standing in the XZ plane, seen along Y.
  const AcGeCircArc3d standing(P3(0, 0, 0), -V3::kYAxis, V3::kXAxis, 1.0, 0.0, kPi);
  const P3 seen = standing.projClosestPointTo(P3(0.5, 7, 3), V3::kYAxis);
  EXPECT_TRUE(near(seen, P3::kOrigin + V3(0.5, 0, 3).normal(), 1e-12));
  AcGeLine3d tangent;
  ASSERT_TRUE(standing.tangent(P3(0, 0, 1), tangent));
  EXPECT_TRUE(near(tangent.direction(), -V3::kXAxis, 1e-12));
}

TEST(GeCircArc3d, TransformKeepsPointsAndAngles) {
  const AcGeCircArc3d arc(P3(1, 2, 3), V3(0, 1, 1), V3(1, 0, 0), 2.0, 0.25, 2.0);
  const std::vector<std::pair<std::string, AcGeMatrix3d>> cases = {
      {"mirroring", AcGeMatrix3d::mirroring(AcGePlane(P3(0, 0, 0), V3(1, 1, 0)))},
      {"rotation", AcGeMatrix3d::rotation(0.8, V3(1, -1, 2), P3(4, 4, 4))},
      {"scaling", AcGeMatrix3d::scaling(2.5, P3(1, 0, 0))},
  };
  for (const auto& [name, m] : cases) {
    AcGeCircArc3d moved = arc;
    moved.transformBy(m);
    for (double t : {0.25, 1.0, 2.0})
      EXPECT_TRUE(near(moved.evalPoint(t), m * arc.evalPoint(t), 1e-12)) << name;
  }
  AcGeCircArc3d mirrored = arc;
  mirrored.transformBy(AcGeMatrix3d::mirroring(AcGePlane::kXYPlane));
  EXPECT_TRUE(near(mirrored.normal(), -(AcGeMatrix3d::mirroring(AcGePlane::kXYPlane) * arc.normal()), 1e-12));
}

}  // namespace
