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

std::shared_ptr<AcGeLinearEnt2d> seg(P2 a, P2 b) { return std::make_shared<AcGeLineSeg2d>(a, b); }
std::shared_ptr<AcGeLinearEnt2d> line(P2 a, P2 b) { return std::make_shared<AcGeLine2d>(a, b); }
std::shared_ptr<AcGeLinearEnt2d> ray(P2 a, P2 b) { return std::make_shared<AcGeRay2d>(a, b); }

TEST(GeLinearEnt2d, IntersectionTable) {
  struct Case {
    std::string name;
    std::shared_ptr<AcGeLinearEnt2d> a, b;
    bool meets;
    P2 at;
  };
  const double e = 1e-9;     // beyond the default tolerance
  const double h = 0.5e-10;  // within it
  const std::vector<Case> cases = {
      {"crossing lines", line({0, 0}, {1, 1}), line({0, 2}, {2, 0}), true, {1, 1}},
      {"crossing segments", seg({0, 0}, {4, 4}), seg({0, 4}, {4, 0}), true, {2, 2}},
      {"parallel lines", line({0, 0}, {1, 0}), line({0, 1}, {1, 1}), false, {}},
      {"coincident lines", line({0, 0}, {1, 0}), line({5, 0}, {-1, 0}), false, {}},
      {"overlapping segments", seg({0, 0}, {3, 0}), seg({2, 0}, {5, 0}), false, {}},
      {"collinear segments end to end", seg({0, 0}, {3, 0}), seg({3, 0}, {5, 0}), false, {}},
      {"segments meeting at a corner", seg({0, 0}, {3, 0}), seg({3, 0}, {3, 4}), true, {3, 0}},
      {"segment ending on another", seg({0, 0}, {4, 0}), seg({2, 3}, {2, 0}), true, {2, 0}},
      {"segment stopping short", seg({0, 0}, {4, 0}), seg({2, 3}, {2, e}), false, {}},
      {"segment short within tolerance", seg({0, 0}, {4, 0}), seg({2, 3}, {2, h}), true, {2, 0}},
      {"crossing beyond the segment end", seg({0, 0}, {4, 0}), line({5, -1}, {5, 1}), false, {}},
      {"crossing just past the end", seg({0, 0}, {4, 0}), line({4 + e, -1}, {4 + e, 1}), false, {}},
      {"crossing past the end within tolerance",
       seg({0, 0}, {4, 0}),
       line({4 + h, -1}, {4 + h, 1}),
       true,
       {4, 0}},
      {"ray towards the line", ray({0, 0}, {1, 1}), line({3, 0}, {3, 1}), true, {3, 3}},
      {"ray away from the line", ray({0, 0}, {-1, -1}), line({3, 0}, {3, 1}), false, {}},
      {"ray starting on the line", ray({3, 5}, {4, 6}), line({3, 0}, {3, 1}), true, {3, 5}},
      {"two rays meeting", ray({0, 0}, {1, 1}), ray({4, 0}, {3, 1}), true, {2, 2}},
      {"two rays diverging", ray({0, 0}, {-1, 1}), ray({4, 0}, {5, 1}), false, {}},
      // The value dialog's cut of a segment with x = c and y = c.
      {"segment cut by x = c", seg({1, 1}, {5, 3}), line({3, 0}, {3, 1}), true, {3, 2}},
      {"segment missing x = c", seg({1, 1}, {5, 3}), line({6, 0}, {6, 1}), false, {}},
      {"ray cut by y = c", ray({0, 0}, {2, 1}), line({0, 4}, {1, 4}), true, {8, 4}},
  };
  for (const Case& c : cases) {
    P2 at(99, 99), back(99, 99);
    EXPECT_EQ(c.a->intersectWith(*c.b, at), c.meets) << c.name;
    EXPECT_EQ(c.b->intersectWith(*c.a, back), c.meets) << c.name << " (swapped)";
    if (!c.meets) continue;
    EXPECT_TRUE(near(at, c.at, 1e-9)) << c.name;
    EXPECT_TRUE(near(back, c.at, 1e-9)) << c.name;
  }
}

TEST(GeLinearEnt2d, ClosestPointStopsAtTheEnds) {
  struct Case {
    std::string name;
    std::shared_ptr<AcGeLinearEnt2d> entity;
    P2 from, closest;
  };
  const std::vector<Case> cases = {
      {"segment inside", seg({0, 0}, {10, 0}), {4, 3}, {4, 0}},
      {"segment before its start", seg({0, 0}, {10, 0}), {-4, 3}, {0, 0}},
      {"segment beyond its end", seg({0, 0}, {10, 0}), {14, -3}, {10, 0}},
      {"ray behind its base", ray({0, 0}, {1, 0}), {-4, 3}, {0, 0}},
      {"ray far along", ray({0, 0}, {1, 0}), {400, 3}, {400, 0}},
      {"line anywhere", line({0, 0}, {1, 0}), {-4, 3}, {-4, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(near(c.entity->closestPointTo(c.from), c.closest)) << c.name;
  }
  const AcGeLineSeg2d s(P2(0, 0), P2(10, 0));
  EXPECT_TRUE(s.isOn({10 + 0.5e-10, 0}));
  EXPECT_FALSE(s.isOn({10 + 1e-9, 0}));
  EXPECT_TRUE(s.isOn({10 + 1e-9, 0}, AcGeTol(1e-6, 1e-10)));
  EXPECT_DOUBLE_EQ(s.paramOf({12.5, 7}), 1.25);
}

TEST(GeLinearEnt2d, SegmentMeasures) {
  const AcGeLineSeg2d s(P2(1, 1), P2(4, 5));
  EXPECT_DOUBLE_EQ(s.length(), 5.0);
  EXPECT_DOUBLE_EQ(s.length(0.0, 0.5), 2.5);
  EXPECT_TRUE(near(s.midPoint(), P2(2.5, 3)));
  EXPECT_TRUE(near(s.direction(), V2(0.6, 0.8)));
  EXPECT_TRUE(near(s.evalPoint(s.paramOf({4, 5})), P2(4, 5)));
  EXPECT_TRUE(s.isColinearTo(AcGeLine2d({7, 9}, V2(-3, -4))));
  EXPECT_TRUE(s.isPerpendicularTo(AcGeLine2d({0, 0}, V2(4, -3))));
  AcGeLineSeg2d moved = s;
  moved.transformBy(AcGeMatrix2d::rotation(kPi, P2(1, 1)));
  EXPECT_TRUE(near(moved.endPoint(), P2(-2, -3)));
}

std::shared_ptr<AcGeLinearEnt3d> seg3(P3 a, P3 b) { return std::make_shared<AcGeLineSeg3d>(a, b); }
std::shared_ptr<AcGeLinearEnt3d> line3(P3 a, P3 b) { return std::make_shared<AcGeLine3d>(a, b); }
std::shared_ptr<AcGeLinearEnt3d> ray3(P3 a, V3 v) { return std::make_shared<AcGeRay3d>(a, v); }

TEST(GeLinearEnt3d, IntersectionTable) {
  struct Case {
    std::string name;
    std::shared_ptr<AcGeLinearEnt3d> a, b;
    bool meets;
    P3 at;
  };
  const std::vector<Case> cases = {
      {"crossing lines", line3({0, 0, 0}, {2, 2, 2}), line3({0, 2, 0}, {2, 0, 2}), true, {1, 1, 1}},
      {"skew lines", line3({0, 0, 0}, {1, 0, 0}), line3({0, 0, 1}, {0, 1, 1}), false, {}},
      {"nearly touching skew lines",
       line3({0, 0, 0}, {1, 0, 0}),
       line3({0, 0, 1e-9}, {0, 1, 1e-9}),
       false,
       {}},
      {"skew within tolerance",
       line3({0, 0, 0}, {1, 0, 0}),
       line3({3, 0, 0.5e-10}, {3, 1, 0.5e-10}),
       true,
       {3, 0, 0}},
      {"parallel lines", line3({0, 0, 0}, {1, 1, 1}), line3({1, 0, 0}, {2, 1, 1}), false, {}},
      {"overlapping segments", seg3({0, 0, 0}, {2, 2, 2}), seg3({1, 1, 1}, {3, 3, 3}), false, {}},
      {"segments meeting at an end", seg3({0, 0, 0}, {1, 2, 3}), seg3({1, 2, 3}, {5, 0, 0}), true, {1, 2, 3}},
      {"segment short of the other", seg3({0, 0, 0}, {1, 0, 0}), seg3({2, -1, 0}, {2, 1, 0}), false, {}},
      // The perpendicular snap: a vertical line through a plan point hits
      // the 3D segment above it.
      {"vertical line and 3D segment",
       line3({2, 1, 0}, {2, 1, 10}),
       seg3({0, 0, 0}, {4, 2, 8}),
       true,
       {2, 1, 4}},
      {"vertical line beside the segment",
       line3({2, 1.5, 0}, {2, 1.5, 10}),
       seg3({0, 0, 0}, {4, 2, 8}),
       false,
       {}},
      // Two grade rays rising towards each other from (0,0,0) and (10,0,0)
      // at slopes 1:2 and 1:3.
      {"grade rays", ray3({0, 0, 0}, {2, 0, 1}), ray3({10, 0, 0}, {-3, 0, 1}), true, {4, 0, 2}},
      {"grade rays falling apart", ray3({0, 0, 0}, {-2, 0, 1}), ray3({10, 0, 0}, {3, 0, 1}), false, {}},
  };
  for (const Case& c : cases) {
    P3 at(99, 99, 99), back(99, 99, 99);
    EXPECT_EQ(c.a->intersectWith(*c.b, at), c.meets) << c.name;
    EXPECT_EQ(c.b->intersectWith(*c.a, back), c.meets) << c.name << " (swapped)";
    if (!c.meets) continue;
    EXPECT_TRUE(near(at, c.at, 1e-9)) << c.name;
    EXPECT_TRUE(near(back, c.at, 1e-9)) << c.name;
  }
}

TEST(GeLinearEnt3d, GradeRaysFromRotatedPlanDirections) {
  // From A the plan direction towards B tilted up by atan(slope) about the
  // horizontal axis perpVector() gives; from B likewise towards A.
  const P3 a(0, 0, 1), b(10, 10, 1);
  V3 dA = (b - a).orthoProject(V3::kZAxis).normal();
  V3 dB = -dA;
  const V3 nA = -dA.perpVector(), nB = -dB.perpVector();
  dA.rotateBy(std::atan(0.5), nA);
  dB.rotateBy(std::atan(0.5), nB);
  P3 top;
  ASSERT_TRUE(AcGeRay3d(a, dA).intersectWith(AcGeRay3d(b, dB), top));
  EXPECT_TRUE(near(top, P3(5, 5, 1 + 0.5 * std::sqrt(50.0)), 1e-9));
}

TEST(GeLinearEnt3d, ClosestPointsAndParameters) {
  const AcGeLineSeg3d s(P3(0, 0, 0), P3(0, 0, 10));
  EXPECT_TRUE(near(s.closestPointTo({3, 4, -5}), P3(0, 0, 0)));
  EXPECT_TRUE(near(s.closestPointTo({3, 4, 15}), P3(0, 0, 10)));
  EXPECT_TRUE(near(s.closestPointTo({3, 4, 5}), P3(0, 0, 5)));
  EXPECT_TRUE(near(AcGeRay3d(P3(0, 0, 0), V3(0, 0, 2)).closestPointTo({3, 4, -5}), P3(0, 0, 0)));
  EXPECT_TRUE(near(AcGeLine3d(P3(0, 0, 0), V3(0, 0, 2)).closestPointTo({3, 4, -5}), P3(0, 0, -5)));
  EXPECT_DOUBLE_EQ(s.paramOf({1, 1, 2.5}), 0.25);
  EXPECT_DOUBLE_EQ(s.length(), 10.0);
  EXPECT_TRUE(near(s.midPoint(), P3(0, 0, 5)));
  EXPECT_TRUE(near(AcGeLine3d(P3(1, 1, 1), P3(1, 1, 4)).direction(), V3::kZAxis));

  // The direction option of the line jig: the point beyond B on the line
  // A-B at |P - B| from B.
  const P3 pa(0, 0, 0), pb(3, 0, 4);
  const AcGeLine3d through(pa, pb);
  const P3 beyond = through.evalPoint(through.paramOf(pb) + 10.0 / (pb - pa).length());
  EXPECT_TRUE(near(beyond, P3(9, 0, 12)));
  EXPECT_TRUE(through.isOn(beyond));
}

TEST(GeLinearEnt3d, ClosestPointSeenAlongAViewDirection) {
  const AcGeLineSeg3d s(P3(0, 0, 0), P3(10, 0, 10));
  // Seen from above, the pick point (4, 3, 100) lies over x = 4.
  EXPECT_TRUE(near(s.projClosestPointTo({4, 3, 100}, V3::kZAxis), P3(4, 0, 4)));
  EXPECT_TRUE(near(s.projClosestPointTo({40, 3, 100}, V3::kZAxis), P3(10, 0, 10)));
  // A segment seen along itself is one point: the nearest in space.
  EXPECT_TRUE(near(s.projClosestPointTo({1, 1, 1}, V3(1, 0, 1)), s.closestPointTo({1, 1, 1})));
}

TEST(GeLinearEnt3d, ProjectionKeepsTheKind) {
  const AcGeLineSeg3d s(P3(1, 2, 3), P3(4, 6, 9));
  const auto flat = s.orthoProject(AcGePlane::kXYPlane);
  ASSERT_TRUE(flat);
  ASSERT_EQ(flat->type(), AcGe::kLineSeg3d);
  const auto& seg = static_cast<const AcGeLineSeg3d&>(*flat);
  EXPECT_TRUE(near(seg.startPoint(), P3(1, 2, 0)));
  EXPECT_TRUE(near(seg.endPoint(), P3(4, 6, 0)));
  EXPECT_TRUE(flat->isKindOf(AcGe::kLinearEnt3d));
  EXPECT_TRUE(flat->isKindOf(AcGe::kCurve3d));
  EXPECT_FALSE(flat->isKindOf(AcGe::kLine3d));
  // A vertical segment projects to a point: no entity.
  EXPECT_FALSE(AcGeLineSeg3d(P3(1, 1, 0), P3(1, 1, 5)).orthoProject(AcGePlane::kXYPlane));
  // A direction in the plane projects nothing.
  EXPECT_FALSE(s.project(AcGePlane::kXYPlane, V3::kXAxis));
}

}  // namespace
