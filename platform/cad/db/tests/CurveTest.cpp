// Curves: parameters, distances, closest points, derivatives, offsets,
// explode and intersections of lines, arcs, circles, ellipses, splines and
// bulged polylines.
#include "platform/cad/db/Curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>

#include "platform/cad/db/Arc.h"
#include "platform/cad/db/Ellipse.h"
#include "platform/cad/db/Line.h"
#include "platform/cad/db/Polyline.h"
#include "platform/cad/db/Polyline2d.h"
#include "platform/cad/db/Spline.h"

namespace {

// The closed polyline (0,0) (10,0) ~ (10,10) (0,10): its second segment a
// half circle about (10,5) through (15,5), at elevation 2.
std::unique_ptr<AcDbPolyline> bulgedSquare() {
  auto p = std::make_unique<AcDbPolyline>();
  p->addVertexAt(0, {0, 0});
  // A bulge belongs to the segment that starts at its vertex and is the tangent of a quarter of
  // the arc's angle. 1.0 is tan(45°), so the arc spans 180°, and being positive it runs
  // counter-clockwise. Over the chord of 10 from (10,0) to (10,10) that gives radius 5.
  p->addVertexAt(1, {10, 0}, 1.0);
  p->addVertexAt(2, {10, 10});
  p->addVertexAt(3, {0, 10});
  p->setClosed(true);
  p->setElevation(2.0);
  return p;
}

// The expected numbers throughout the tests are worked out from these shapes, so changing one
// means recalculating them. An unknown name yields null, which the callers don't check for.
std::unique_ptr<AcDbCurve> make(const std::string& name) {
  if (name == "line") return std::make_unique<AcDbLine>(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0));
  if (name == "arc") return std::make_unique<AcDbArc>(AcGePoint3d(0, 0, 0), 10.0, 0.0, std::numbers::pi / 2);
  if (name == "circle")
    return std::make_unique<AcDbCircle>(AcGePoint3d(20, 20, 0), AcGeVector3d(0, 0, 1), 5.0);
  // The half axes are 4 along x and 4 * 0.5 = 2 along y, so the ellipse spans x from 1 to 9 and y
  // from 3 to 7.
  if (name == "ellipse")
    return std::make_unique<AcDbEllipse>(AcGePoint3d(5, 5, 0), AcGeVector3d(0, 0, 1), AcGeVector3d(4, 0, 0),
                                         0.5);
  if (name == "pline") return bulgedSquare();
  // The two segments are 5 and 12 long, the second straight up, so that z takes part in the
  // distances.
  if (name == "pline3d")
    return std::make_unique<AcDb3dPolyline>(AcDb::k3dSimplePoly,
                                            AcGePoint3dArray{{0, 0, 0}, {3, 4, 0}, {3, 4, 12}});
  if (name == "spline")
    return std::make_unique<AcDbSpline>(AcGePoint3dArray{{0, 0, 0}, {5, 5, 0}, {10, 0, 0}, {15, 5, 0}});
  return nullptr;
}

void expectPoint(const AcGePoint3d& p, double x, double y, double z, const std::string& what) {
  EXPECT_NEAR(p.x, x, 1e-9) << what;
  EXPECT_NEAR(p.y, y, 1e-9) << what;
  EXPECT_NEAR(p.z, z, 1e-9) << what;
}

}  // namespace

// Each row is checked both ways: parameter to point and back, then parameter to distance and back.
TEST(Curve, ParametersDistancesPointsAndDerivatives) {
  struct Case {
    const char* curve;
    // The meaning of a parameter depends on the curve. On the line it is the length from the
    // start, on arc and circle the angle, and on polylines the vertex index plus a fraction of the
    // segment. So pline at 3.25 lies a quarter of the way down the closing edge, at y = 10 - 2.5 =
    // 7.5.
    double param;
    double x, y, z;     // point at the parameter
    double dist;        // distance along the curve to it
    // The derivative is per unit of parameter, so its length shows the scale: 1 on the line, the
    // radius on an arc, the segment's length on a polyline. At 1.5 on the bulged segment that is
    // the half circle's 5 * pi.
    double dx, dy, dz;  // first derivative there
  } cases[] = {
      {"line", 4.0, 4, 0, 0, 4.0, 1, 0, 0},
      {"arc", std::numbers::pi / 4, 10 / std::sqrt(2.0), 10 / std::sqrt(2.0), 0, 2.5 * std::numbers::pi,
       -10 / std::sqrt(2.0), 10 / std::sqrt(2.0), 0},
      {"circle", std::numbers::pi, 15, 20, 0, 5 * std::numbers::pi, 0, -5, 0},
      {"ellipse", std::numbers::pi / 2, 5, 7, 0, -1, -4, 0, 0},
      // Polyline parameters count vertices; a bulged segment is run at a
      // constant rate of its arc.
      {"pline", 0.5, 5, 0, 2, 5.0, 10, 0, 0},
      {"pline", 1.5, 15, 5, 2, 10 + 2.5 * std::numbers::pi, 0, 5 * std::numbers::pi, 0},
      {"pline", 3.25, 0, 7.5, 2, 20 + 5 * std::numbers::pi + 2.5, 0, -10, 0},
      {"pline3d", 1.5, 3, 4, 6, 11, 0, 0, 12},
  };
  for (const Case& c : cases) {
    auto curve = make(c.curve);
    const std::string what = std::string(c.curve) + " at " + std::to_string(c.param);
    AcGePoint3d p;
    ASSERT_EQ(curve->getPointAtParam(c.param, p), Acad::eOk) << what;
    expectPoint(p, c.x, c.y, c.z, what);
    double param = 0.0;
    ASSERT_EQ(curve->getParamAtPoint(p, param), Acad::eOk) << what;
    EXPECT_NEAR(param, c.param, 1e-9) << what;
    AcGeVector3d d;
    ASSERT_EQ(curve->getFirstDeriv(c.param, d), Acad::eOk) << what;
    // The derivatives are held to a looser tolerance than points, parameters and distances.
    EXPECT_NEAR(d.x, c.dx, 1e-6) << what;
    EXPECT_NEAR(d.y, c.dy, 1e-6) << what;
    EXPECT_NEAR(d.z, c.dz, 1e-6) << what;
    // The ellipse row carries -1 for its distance, as the arc length of an ellipse has no
    // elementary formula. The distance checks are skipped for it.
    if (c.dist < 0) continue;
    double dist = 0.0;
    ASSERT_EQ(curve->getDistAtParam(c.param, dist), Acad::eOk) << what;
    EXPECT_NEAR(dist, c.dist, 1e-9) << what;
    ASSERT_EQ(curve->getParamAtDist(c.dist, param), Acad::eOk) << what;
    EXPECT_NEAR(param, c.param, 1e-9) << what;
  }
}

TEST(Curve, RangesAndPointsOffTheCurve) {
  auto pline = make("pline");
  // Starting at -1, outside the expected values, shows up a call that fails to write its result.
  double start = -1, end = -1;
  pline->getStartParam(start);
  pline->getEndParam(end);
  EXPECT_EQ(start, 0.0);
  // Being closed, the polyline has as many segments as vertices, so the range ends at 4 and not at
  // 3.
  EXPECT_EQ(end, 4.0);
  AcGePoint3d p;
  EXPECT_EQ(pline->getPointAtParam(4.5, p), Acad::eInvalidInput);
  double param;
  // The point lies inside the outline at the right elevation but on no segment. It is refused, not
  // moved to the nearest point as getClosestPointTo would do.
  EXPECT_EQ(pline->getParamAtPoint({5, 5, 2}, param), Acad::eInvalidInput);
  EXPECT_EQ(pline->getParamAtDist(-1.0, param), Acad::eInvalidInput);
  double length = 0;
  pline->getDistAtParam(end, length);
  // Three straight edges of 10 and a half circle of radius 5.
  EXPECT_NEAR(length, 30 + 5 * std::numbers::pi, 1e-9);
  double area = 0;
  pline->getArea(area);
  // The square of 10 by 10 plus half a disc of radius 5, which is 25 * pi / 2.
  EXPECT_NEAR(area, 100 + 12.5 * std::numbers::pi, 1e-9);
  auto arc = make("arc");
  arc->getStartParam(start);
  arc->getEndParam(end);
  EXPECT_EQ(start, 0.0);
  EXPECT_NEAR(end, std::numbers::pi / 2, 1e-15);
}

TEST(Curve, ClosestPoints) {
  struct Case {
    const char* curve;
    double px, py, pz;
    // With extend a line counts as endless and an arc as its full circle. From (15, 1) the line's
    // nearest point is its end (10, 0) without it and (15, 0) with it. From (-5, -1) the arc gives
    // its end (0, 10), at squared distance 146 against 226 for (10, 0); extended, it gives the
    // point scaled from length sqrt(26) to radius 10.
    bool extend;
    double x, y, z;
  } cases[] = {
      {"line", 5, 3, 0, false, 5, 0, 0},
      {"line", 15, 1, 0, false, 10, 0, 0},
      {"line", 15, 1, 0, true, 15, 0, 0},
      {"arc", 20, 20, 0, false, 10 / std::sqrt(2.0), 10 / std::sqrt(2.0), 0},
      {"arc", -5, -1, 0, false, 0, 10, 0},  // beyond the arc: the nearer end
      {"arc", -5, -1, 0, true, -5 * 10 / std::sqrt(26.0), -10 / std::sqrt(26.0), 0},  // on the full circle
      {"pline", 20, 5, 7, false, 15, 5, 2},
      {"pline", 5, -3, 2, false, 5, 0, 2},
      {"ellipse", 5, 20, 0, false, 5, 7, 0},
  };
  for (const Case& c : cases) {
    auto curve = make(c.curve);
    AcGePoint3d q;
    ASSERT_EQ(curve->getClosestPointTo({c.px, c.py, c.pz}, q, c.extend), Acad::eOk);
    // For the polyline the expected z is 2 even when the search starts at z = 7, as the result
    // must lie on the curve.
    expectPoint(q, c.x, c.y, c.z,
                std::string(c.curve) + " from " + std::to_string(c.px) + "," + std::to_string(c.py));
  }
}

TEST(Curve, OffsetsOfLinesArcsAndBulgedPolylines) {
  AcDbVoidPtrArray out;
  // A positive distance goes to the right of the running direction. The line runs along +x, so it
  // moves to y = -2.
  ASSERT_EQ(make("line")->getOffsetCurves(2.0, out), Acad::eOk);
  auto* line = AcDbLine::cast(out.at(0));
  ASSERT_NE(line, nullptr);
  expectPoint(line->startPoint(), 0, -2, 0, "line offset to the right");
  expectPoint(line->endPoint(), 10, -2, 0, "line offset to the right");
  // The offset curves belong to the caller. The array is cleared after each delete so that at(0)
  // can't name a freed curve in the next step.
  delete out[0];
  out.clear();
  ASSERT_EQ(make("arc")->getOffsetCurves(1.0, out), Acad::eOk);
  // The arc runs counter-clockwise, so its right side is the outside and the radius grows from 10
  // to 11.
  EXPECT_DOUBLE_EQ(AcDbArc::cast(out.at(0))->radius(), 11.0);
  delete out[0];
  out.clear();
  // Ten inward would shrink the radius to 0, which is refused with an error instead of giving a
  // degenerate arc.
  EXPECT_EQ(make("arc")->getOffsetCurves(-10.0, out), Acad::eNegativeValueNotAllowed);

  // The closed counter-clockwise polyline grows outward with a positive
  // distance: straight edges meet at the extended corners, the half circle
  // keeps its centre.
  struct Case {
    double distance;
    std::vector<std::array<double, 3>> vertices;  // x, y, bulge
  } cases[] = {
      {1.0, {{0, -1, 0}, {-1, -1, 0}, {-1, 11, 0}, {10, 11, 0}}},
      {-1.0, {{0, 1, 0}, {1, 1, 0}, {1, 9, 0}, {10, 9, 0}}},
  };
  (void)cases;
  auto pline = bulgedSquare();
  ASSERT_EQ(pline->getOffsetCurves(1.0, out), Acad::eOk);
  auto* grown = AcDbPolyline::cast(out.at(0));
  ASSERT_NE(grown, nullptr);
  ASSERT_EQ(grown->numVerts(), 4u);
  // Each row holds x, y and bulge. The half circle now runs from (10, -1) to (10, 11), a diameter
  // of 12 about the same centre (10, 5), and its bulge stays 1 because the angle has not changed.
  const double expected[4][3] = {{-1, -1, 0}, {10, -1, 1}, {10, 11, 0}, {-1, 11, 0}};
  for (unsigned i = 0; i < 4; ++i) {
    AcGePoint2d p;
    double b;
    grown->getPointAt(i, p);
    grown->getBulgeAt(i, b);
    EXPECT_NEAR(p.x, expected[i][0], 1e-9) << i;
    EXPECT_NEAR(p.y, expected[i][1], 1e-9) << i;
    EXPECT_NEAR(b, expected[i][2], 1e-9) << i;
  }
  EXPECT_TRUE(grown->isClosed());
  EXPECT_DOUBLE_EQ(grown->elevation(), 2.0);
  double area = 0;
  grown->getArea(area);
  // The straight part spans x from -1 to 10 and y from -1 to 11, and the half disc has radius 6,
  // giving 36 * pi / 2.
  EXPECT_NEAR(area, 11 * 12 + 18 * std::numbers::pi, 1e-9);
  delete out[0];
  out.clear();
  ASSERT_EQ(pline->getOffsetCurves(-1.0, out), Acad::eOk);
  auto* shrunk = AcDbPolyline::cast(out.at(0));
  shrunk->getArea(area);
  // Inward, the straight part is 9 by 8 and the half disc has radius 4, giving 16 * pi / 2.
  EXPECT_NEAR(area, 9 * 8 + 8 * std::numbers::pi, 1e-9);
  delete out[0];
  out.clear();

  // An open polyline: a straight piece, then a quarter circle turning left.
  AcDbPolyline open;
  open.addVertexAt(0, {0, 0});
  // A quarter circle spans 90°, so its bulge is tan(22.5°). It runs about (10, 5) with radius 5,
  // and the straight piece meets it without a kink.
  open.addVertexAt(1, {10, 0}, std::tan(std::numbers::pi / 8));
  open.addVertexAt(2, {15, 5});
  ASSERT_EQ(open.getOffsetCurves(-1.0, out), Acad::eOk);  // to the left: inside the bend
  auto* left = AcDbPolyline::cast(out.at(0));
  ASSERT_EQ(left->numVerts(), 3u);
  AcGePoint3d end;
  left->getEndPoint(end);
  // The inner arc keeps the centre (10, 5) and has radius 4, so it ends at (14, 5).
  expectPoint(end, 14, 5, 0, "end of the inner offset");
  AcGePoint2d corner;
  left->getPointAt(1, corner);
  // Since line and arc touch smoothly at (10, 0), their offsets meet directly above it, with no
  // corner to extend.
  EXPECT_NEAR(corner.x, 10, 1e-9);
  EXPECT_NEAR(corner.y, 1, 1e-9);
  delete out[0];
}

TEST(Curve, ExplodeABulgedPolyline) {
  AcDbVoidPtrArray pieces;
  ASSERT_EQ(bulgedSquare()->explode(pieces), Acad::eOk);
  // One piece for each segment, the closing one included.
  ASSERT_EQ(pieces.size(), 4u);
  EXPECT_NE(AcDbLine::cast(pieces[0]), nullptr);
  auto* arc = AcDbArc::cast(pieces[1]);
  ASSERT_NE(arc, nullptr);
  // The elevation of 2 has to turn up as the z of the pieces, which carry no elevation of their
  // own to inherit.
  expectPoint(arc->center(), 10, 5, 2, "arc centre");
  EXPECT_DOUBLE_EQ(arc->radius(), 5.0);
  AcGePoint3d s, e;
  arc->getStartPoint(s);
  arc->getEndPoint(e);
  expectPoint(s, 10, 0, 2, "arc start");
  expectPoint(e, 10, 10, 2, "arc end");
  // The pieces outlive the polyline they came from and belong to no drawing, so the test has to
  // free them.
  for (AcRxObject* p : pieces) delete p;
}

TEST(Curve, IntersectionsBetweenTheKinds) {
  struct Case {
    // The operands are kept as functions, so each case builds its curves only when it runs.
    std::function<std::unique_ptr<AcDbCurve>()> a, b;
    // kExtendThis lengthens only a, kExtendBoth both. The flat line from x = 0 to 1 reaches the
    // upright one at x = 5 with kExtendThis if that spans y = -1 to 1, but needs kExtendBoth if it
    // spans 1 to 2. An operand that isn't extended keeps its limits: the line at y = 5 meets the
    // arc only at x = sqrt(100 - 25), not at the negative root, which lies off the quarter circle.
    AcDb::Intersect mode;
    std::vector<std::array<double, 2>> expected;  // in any order
  } cases[] = {
      {[] { return std::make_unique<AcDbLine>(AcGePoint3d(0, 5, 2), AcGePoint3d(20, 5, 2)); },
       [] { return make("pline"); },
       AcDb::kOnBothOperands,
       {{0, 5}, {15, 5}}},
      {[] { return std::make_unique<AcDbLine>(AcGePoint3d(-5, 5, 2), AcGePoint3d(-1, 5, 2)); },
       [] { return make("pline"); },
       AcDb::kOnBothOperands,
       {}},
      {[] { return std::make_unique<AcDbLine>(AcGePoint3d(-5, 5, 2), AcGePoint3d(-1, 5, 2)); },
       [] { return make("pline"); },
       AcDb::kExtendThis,
       {{0, 5}, {15, 5}}},
      {[] { return std::make_unique<AcDbLine>(AcGePoint3d(0, 20, 0), AcGePoint3d(30, 20, 0)); },
       [] { return make("circle"); },
       AcDb::kOnBothOperands,
       {{15, 20}, {25, 20}}},
      {[] { return std::make_unique<AcDbLine>(AcGePoint3d(0, 5, 0), AcGePoint3d(4, 5, 0)); },
       [] { return make("arc"); },
       AcDb::kExtendThis,
       {{std::sqrt(75.0), 5}}},
      {[] { return make("arc"); },
       [] { return std::make_unique<AcDbCircle>(AcGePoint3d(10, 10, 0), AcGeVector3d(0, 0, 1), 10.0); },
       AcDb::kOnBothOperands,
       {{10, 0}, {0, 10}}},
      {[] { return std::make_unique<AcDbLine>(AcGePoint3d(0, 5, 0), AcGePoint3d(10, 5, 0)); },
       [] { return make("ellipse"); },
       AcDb::kOnBothOperands,
       {{1, 5}, {9, 5}}},
      {[] { return std::make_unique<AcDbLine>(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)); },
       [] { return std::make_unique<AcDbLine>(AcGePoint3d(5, -1, 0), AcGePoint3d(5, 1, 0)); },
       AcDb::kOnBothOperands,
       {}},
      {[] { return std::make_unique<AcDbLine>(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)); },
       [] { return std::make_unique<AcDbLine>(AcGePoint3d(5, -1, 0), AcGePoint3d(5, 1, 0)); },
       AcDb::kExtendThis,
       {{5, 0}}},
      {[] { return std::make_unique<AcDbLine>(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)); },
       [] { return std::make_unique<AcDbLine>(AcGePoint3d(5, 1, 0), AcGePoint3d(5, 2, 0)); },
       AcDb::kExtendBoth,
       {{5, 0}}},
      {[] { return std::make_unique<AcDbLine>(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)); },
       [] { return std::make_unique<AcDbLine>(AcGePoint3d(5, 1, 0), AcGePoint3d(5, 2, 0)); },
       AcDb::kExtendThis,
       {}},
      {[] { return std::make_unique<AcDbLine>(AcGePoint3d(7.5, -5, 0), AcGePoint3d(7.5, 10, 0)); },
       [] { return make("spline"); },
       AcDb::kOnBothOperands,
       {{7.5, -1}}},
  };
  int index = 0;
  for (const Case& c : cases) {
    auto a = c.a();
    auto b = c.b();
    AcGePoint3dArray points;
    ASSERT_EQ(a->intersectWith(b.get(), c.mode, points), Acad::eOk);
    // Comparing the counts first also catches a point reported twice, which the search that
    // follows would let through.
    ASSERT_EQ(points.size(), c.expected.size()) << "case " << index;
    for (const auto& e : c.expected) {
      // A y of -1 marks a point whose place isn't checked; it still counts towards the expected
      // number.
      if (e[1] == -1) continue;  // spline: only the count is known exactly
      bool found = false;
      for (const AcGePoint3d& p : points)
        found = found || (std::fabs(p.x - e[0]) < 1e-7 && std::fabs(p.y - e[1]) < 1e-7);
      EXPECT_TRUE(found) << "case " << index << ": " << e[0] << "," << e[1];
    }
    ++index;
  }
}

TEST(Curve, TransformsKeepTheShape) {
  auto arc = make("arc");
  // A quarter turn about the origin takes the start (10, 0) to (0, 10) and the end (0, 10) to
  // (-10, 0).
  ASSERT_EQ(arc->transformBy(AcGeMatrix3d::rotation(std::numbers::pi / 2, AcGeVector3d::kZAxis)), Acad::eOk);
  AcGePoint3d s, e;
  arc->getStartPoint(s);
  arc->getEndPoint(e);
  expectPoint(s, 0, 10, 0, "rotated arc start");
  expectPoint(e, -10, 0, 0, "rotated arc end");
  // A mirror keeps the points, now run the other way round about the normal.
  auto pline = bulgedSquare();
  // The mirror plane is x = 0, so (15, 5, 2) at parameter 1.5 must come out as (-15, 5, 2). A
  // bulge whose side no longer fitted the normal would put the half circle's middle at x = -5.
  ASSERT_EQ(
      pline->transformBy(AcGeMatrix3d::mirroring(AcGePlane(AcGePoint3d(0, 0, 0), AcGeVector3d(1, 0, 0)))),
      Acad::eOk);
  AcGePoint3d mid;
  pline->getPointAtParam(1.5, mid);
  expectPoint(mid, -15, 5, 2, "mirrored half circle");
  EXPECT_EQ(make("circle")->transformBy(AcGeMatrix3d::scaling(2.0)), Acad::eOk);
  // The matrix starts as the identity, and halving only its y scale would turn the circle into an
  // ellipse. A circle can't hold that, so the transform is refused, while the even scaling before
  // it is accepted.
  AcGeMatrix3d squash;
  squash(1, 1) = 0.5;
  EXPECT_EQ(make("circle")->transformBy(squash), Acad::eCannotScaleNonUniformly);
}
