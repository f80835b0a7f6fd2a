#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/cad/ge/Geometry.h"
#include "platform/cad/ge/tests/GeTestSupport.h"

namespace {

using ge_test::kPi;
using ge_test::near;

using P3 = AcGePoint3d;
using V3 = AcGeVector3d;

TEST(GeEllipArc3d, ACircularArcIsAnEllipseOfRatioOne) {
  const AcGeCircArc3d arc(P3(1, 2, 3), V3(0, 1, 1), V3(1, 0, 0), 2.0, 0.5, 2.5);
  const AcGeEllipArc3d ellipse(arc);
  EXPECT_DOUBLE_EQ(ellipse.radiusRatio(), 1.0);
  EXPECT_TRUE(ellipse.isCircular());
  EXPECT_TRUE(near(ellipse.normal(), arc.normal(), 1e-15));
  for (double t : {0.5, 1.0, 2.5}) EXPECT_TRUE(near(ellipse.evalPoint(t), arc.evalPoint(t), 1e-12));
  EXPECT_NEAR(ellipse.length(0.5, 2.5), 4.0, 1e-12);
}

TEST(GeEllipArc3d, LengthParameterAndClosestPoint) {
  const AcGeEllipArc3d ellipse(P3(0, 0, 0), V3::kXAxis, V3::kYAxis, 2.0, 1.0);
  // The perimeter of the 2:1 ellipse.
  EXPECT_NEAR(ellipse.length(0.0, 2 * kPi), 9.688448220547675, 1e-10);
  EXPECT_NEAR(ellipse.length(0.0, kPi / 2), 9.688448220547675 / 4, 1e-10);
  EXPECT_NEAR(ellipse.paramOf(ellipse.evalPoint(2.0)), 2.0, 1e-12);
  EXPECT_TRUE(near(ellipse.closestPointTo(P3(0, 3, 0)), P3(0, 1, 0), 1e-12));
  EXPECT_TRUE(near(ellipse.closestPointTo(P3(3, 0, 5)), P3(2, 0, 0), 1e-12));
  EXPECT_TRUE(ellipse.isOn(ellipse.evalPoint(1.234)));
  EXPECT_FALSE(ellipse.isOn(P3(1, 1, 0)));
  // A half ellipse: points in the gap find the nearer end.
  const AcGeEllipArc3d upper(P3(0, 0, 0), V3::kXAxis, V3::kYAxis, 2.0, 1.0, 0.0, kPi);
  EXPECT_TRUE(near(upper.closestPointTo(P3(3, -0.5, 0)), P3(2, 0, 0), 1e-12));
  EXPECT_TRUE(near(upper.endPoint(), P3(-2, 0, 0), 1e-12));
}

TEST(GeEllipArc3d, PlanArcProjectedOntoASlopedPlane) {
  // A plan arc from S' = (0,0) through (5,-5) to E' = (10,0), projected
  // along Z onto the plane through S = (0,0,2) that holds the chord to
  // E = (10,0,6) and the horizontal normal of the chord: the height climbs
  // evenly along the chord while the plan view stays the circle.
  const AcGeCircArc3d plan(P3(0, 0, 0), P3(5, -5, 0), P3(10, 0, 0));
  ASSERT_TRUE(near(plan.normal(), V3::kZAxis));
  const P3 s(0, 0, 2), e(10, 0, 6);
  const V3 chord = s - e;
  const AcGePlane sloped(s, chord, chord.crossProduct(V3::kZAxis));
  const std::unique_ptr<AcGeEntity3d> projected = plan.project(sloped, V3::kZAxis);
  ASSERT_TRUE(projected);
  ASSERT_EQ(projected->type(), AcGe::kEllipArc3d);
  const auto& ellipse = static_cast<const AcGeEllipArc3d&>(*projected);
  EXPECT_TRUE(near(ellipse.startPoint(), s, 1e-12));
  EXPECT_TRUE(near(ellipse.endPoint(), e, 1e-12));
  EXPECT_NEAR(ellipse.minorRadius(), 5.0, 1e-12);
  EXPECT_NEAR(ellipse.majorRadius(), 5.0 * std::sqrt(1.16), 1e-12);
  EXPECT_TRUE(ellipse.majorAxis().isParallelTo(V3(1, 0, 0.4)));
  EXPECT_TRUE(ellipse.majorAxis().isPerpendicularTo(ellipse.minorAxis()));
  for (double f : {0.1, 0.5, 0.9}) {
    const double t = ellipse.startAng() + f * (ellipse.endAng() - ellipse.startAng());
    const P3 p = ellipse.evalPoint(t);
    EXPECT_NEAR(p.z, 2 + 0.4 * p.x, 1e-12);
    EXPECT_TRUE(plan.isOn(P3(p.x, p.y, 0), AcGeTol(1e-9, 1e-10)));
  }
  EXPECT_TRUE(near(ellipse.evalPoint(0.5 * (ellipse.startAng() + ellipse.endAng())), P3(5, -5, 4), 1e-12));

  // Onto the XY plane the projection stays a circle.
  const auto flat = plan.orthoProject(AcGePlane::kXYPlane);
  ASSERT_TRUE(flat);
  EXPECT_TRUE(static_cast<const AcGeEllipArc3d&>(*flat).isCircular());
  // A direction within the target plane projects nothing.
  EXPECT_FALSE(plan.project(sloped, chord));
  // An arc seen edge-on collapses to a segment: nothing either.
  EXPECT_FALSE(plan.project(AcGePlane::kYZPlane, V3::kYAxis));
}

TEST(GeEllipArc3d, StretchingACircleMakesAnEllipse) {
  AcGeEllipArc3d ellipse(AcGeCircArc3d(P3(1, 1, 0), V3::kZAxis, 1.0));
  AcGeMatrix3d stretch;
  stretch.setCoordSystem(P3::kOrigin, V3(1, 0, 0), V3(0, 3, 0), V3(0, 0, 1));
  ellipse.transformBy(stretch);
  EXPECT_TRUE(near(ellipse.center(), P3(1, 3, 0)));
  EXPECT_NEAR(ellipse.majorRadius(), 3.0, 1e-12);
  EXPECT_NEAR(ellipse.minorRadius(), 1.0, 1e-12);
  EXPECT_NEAR(ellipse.radiusRatio(), 1.0 / 3.0, 1e-12);
  EXPECT_TRUE(ellipse.majorAxis().isParallelTo(V3::kYAxis));
  EXPECT_TRUE(near(ellipse.normal(), V3::kZAxis, 1e-12));
  EXPECT_TRUE(ellipse.isOn(P3(2, 3, 0)));
}

TEST(GePolyline3d, OnTestsFollowTheGivenTolerance) {
  const AcGePolyline3d polyline({P3(0, 0, 0), P3(10, 0, 0), P3(10, 10, 5)});
  const AcGeTol loose(1e-5, 1e-10);
  EXPECT_TRUE(polyline.isOn(P3(5, 0.5e-5, 0), loose));
  EXPECT_FALSE(polyline.isOn(P3(5, 0.5e-5, 0)));
  EXPECT_FALSE(polyline.isOn(P3(5, 2e-5, 0), loose));
  EXPECT_TRUE(polyline.isOn(P3(10, 5, 2.5)));
  EXPECT_FALSE(polyline.isOn(P3(10, 12, 6)));
  EXPECT_FALSE(AcGePolyline3d().isOn(P3::kOrigin));
}

TEST(GePolyline3d, ParametersLengthsAndClosestPoints) {
  const AcGePolyline3d polyline({P3(0, 0, 0), P3(10, 0, 0), P3(10, 10, 5)});
  EXPECT_EQ(polyline.numFitPoints(), 3);
  EXPECT_TRUE(near(polyline.fitPointAt(2), P3(10, 10, 5)));
  EXPECT_TRUE(near(polyline.evalPoint(1.5), P3(10, 5, 2.5)));
  EXPECT_DOUBLE_EQ(polyline.paramOf(P3(10, 5, 2.5)), 1.5);
  EXPECT_NEAR(polyline.length(0.0, 2.0), 10 + std::sqrt(125.0), 1e-12);
  EXPECT_NEAR(polyline.length(1.5, 0.5), 5 + std::sqrt(125.0) / 2, 1e-12);
  EXPECT_TRUE(near(polyline.closestPointTo(P3(-5, 1, 0)), P3(0, 0, 0)));
  EXPECT_TRUE(near(polyline.closestPointTo(P3(20, 20, 5)), P3(10, 10, 5)));
  // Seen from above, a pick at (11, 4) lies over the climbing segment.
  EXPECT_TRUE(near(polyline.projClosestPointTo(P3(11, 4, 50), V3::kZAxis), P3(10, 4, 2), 1e-12));
  const auto flat = polyline.orthoProject(AcGePlane::kXYPlane);
  ASSERT_TRUE(flat);
  EXPECT_TRUE(near(static_cast<const AcGePolyline3d&>(*flat).fitPointAt(2), P3(10, 10, 0)));
}

}  // namespace
