// The engine behind AcDbCurve: a curve as a chain of segments (straight,
// circular, or a general parametric piece such as an ellipse or spline)
// carrying the curve's own parameters. Points, derivatives, lengths,
// closest points, extents and intersections are computed here once for all
// curve classes.
#pragma once

#include <functional>
#include <limits>
#include <vector>

#include "platform/cad/ge/Point3d.h"
#include "platform/cad/ge/Vector3d.h"

namespace ov::db {

// The parameter at the end a segment does not have (rays, construction lines).
inline constexpr double kInfinity = std::numeric_limits<double>::infinity();

struct PathSegment {
  enum Kind { Line, Arc, General };
  Kind kind = Line;
  double t0 = 0.0, t1 = 1.0;  // curve parameters at the segment's ends
  // Line: origin + dir * u for u from u0 to u1 (dir of unit length; u0 and
  // u1 may be infinite: rays and construction lines, then t = u).
  AcGePoint3d origin;
  AcGeVector3d dir{1, 0, 0};
  double u0 = 0.0, u1 = 0.0;
  // Arc: centre + radius * (cos a * xAxis + sin a * yAxis), a from a0 to a1
  // (a1 > a0; counter-clockwise about xAxis x yAxis).
  AcGePoint3d center;
  double radius = 0.0;
  AcGeVector3d xAxis{1, 0, 0}, yAxis{0, 1, 0};
  double a0 = 0.0, a1 = 0.0;
  // General: point and first derivative as functions of the curve parameter.
  std::function<AcGePoint3d(double)> eval;
  std::function<AcGeVector3d(double)> deriv;

  static PathSegment line(const AcGePoint3d& from, const AcGePoint3d& to, double t0, double t1);
  // An arc from a0 to a1 (radians, a1 > a0) about the normal of xAxis x yAxis.
  static PathSegment arc(const AcGePoint3d& center, double radius, const AcGeVector3d& xAxis,
                         const AcGeVector3d& yAxis, double a0, double a1, double t0, double t1);
  // The segment from `from` to `to` with a polyline bulge about normal.
  static PathSegment bulged(const AcGePoint3d& from, const AcGePoint3d& to, double bulge,
                            const AcGeVector3d& normal, double t0, double t1);

  AcGePoint3d pointAt(double t) const;
  AcGeVector3d derivAt(double t) const;
  double length() const;  // infinite for unbounded lines
  bool bounded() const;
};

class CurvePath {
 public:
  std::vector<PathSegment> segments;
  bool closed = false;
  AcGeVector3d normal{0, 0, 1};  // plane of a planar curve
  bool planar = true;

  bool empty() const { return segments.empty(); }
  double startParam() const { return segments.empty() ? 0.0 : segments.front().t0; }
  double endParam() const { return segments.empty() ? 0.0 : segments.back().t1; }
  // The segment holding the parameter (-1 outside the range; tolerance 1e-9
  // relative to the range).
  int segmentAt(double t) const;
  bool pointAt(double t, AcGePoint3d& p) const;
  bool derivAt(double t, AcGeVector3d& d) const;
  bool secondDerivAt(double t, AcGeVector3d& d) const;
  double length() const;
  bool distAtParam(double t, double& dist) const;
  bool paramAtDist(double dist, double& t) const;
  // The nearest point and its parameter; with extend the first and last
  // segments continue beyond the ends (lines unbounded, arcs full circles;
  // then the parameter may lie outside the range).
  void closest(const AcGePoint3d& p, bool extend, double& t, AcGePoint3d& q) const;
  // The parameter of a point on the curve (within tol).
  bool paramAtPoint(const AcGePoint3d& p, double& t, double tol) const;
  void extents(AcGePoint3d& lo, AcGePoint3d& hi, bool& any) const;
  // Points common to both paths. extendThis/extendOther as in closest().
  std::vector<AcGePoint3d> intersect(const CurvePath& other, bool extendThis, bool extendOther) const;
  // The same after projecting both paths onto the plane (along its normal);
  // the points returned lie on this path.
  std::vector<AcGePoint3d> intersectProjected(const CurvePath& other, const AcGePoint3d& planeOrigin,
                                              const AcGeVector3d& planeNormal, bool extendThis,
                                              bool extendOther) const;
  // Signed area seen along the normal (counter-clockwise positive).
  double area() const;
  // A polyline approximation (for general segments and areas).
  std::vector<AcGePoint3d> sample(int perSegment = 64) const;
  // A copy in which every segment is a general piece or line, projected.
  CurvePath projected(const AcGePoint3d& planeOrigin, const AcGeVector3d& planeNormal) const;
};

// Tolerance for geometric membership relative to the sizes involved.
double geomTolerance(double size);

}  // namespace ov::db
