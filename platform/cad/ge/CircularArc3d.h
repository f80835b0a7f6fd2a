// AcGeCircArc3d: a circular arc (or full circle) in space. It lies in the
// plane through its center with its normal, and runs counter-clockwise about
// the normal from startAng() to endAng(), both measured from the reference
// vector (a unit vector in that plane); the parameter of a point is its angle.
#pragma once

#include <memory>

#include "platform/cad/ge/Codes.h"
#include "platform/cad/ge/Curve.h"
#include "platform/cad/ge/Point2d.h"
#include "platform/cad/ge/Point3d.h"
#include "platform/cad/ge/Tolerance.h"
#include "platform/cad/ge/Vector3d.h"

class AcGeCircArc2d;
class AcGeLine3d;
class AcGeLinearEnt3d;
class AcGePlane;

class AcGeCircArc3d : public AcGeCurve3d {
 public:
  AcGeCircArc3d();  // the unit circle about the origin in the XY plane
  // A full circle; its reference vector is normal.perpVector().
  AcGeCircArc3d(const AcGePoint3d& center, const AcGeVector3d& normal, double radius);
  // The reference vector is made perpendicular to the normal and unit.
  AcGeCircArc3d(const AcGePoint3d& center, const AcGeVector3d& normal, const AcGeVector3d& refVec,
                double radius, double startAngle, double endAngle);
  // The arc from startPoint through point to endPoint. Its normal is the
  // one about which the three points turn counter-clockwise, its reference
  // vector points at startPoint and its angles run from 0 to the sweep.
  // Points on one line give a degenerate arc of radius 0 at startPoint
  // (the set() with an error output tells).
  AcGeCircArc3d(const AcGePoint3d& startPoint, const AcGePoint3d& point, const AcGePoint3d& endPoint);

  AcGeCircArc3d& set(const AcGePoint3d& center, const AcGeVector3d& normal, double radius);
  AcGeCircArc3d& set(const AcGePoint3d& center, const AcGeVector3d& normal, const AcGeVector3d& refVec,
                     double radius, double startAngle, double endAngle);
  AcGeCircArc3d& set(const AcGePoint3d& startPoint, const AcGePoint3d& point, const AcGePoint3d& endPoint);
  AcGeCircArc3d& set(const AcGePoint3d& startPoint, const AcGePoint3d& point, const AcGePoint3d& endPoint,
                     AcGe::ErrorCondition& error);

  AcGePoint3d center() const { return center_; }
  AcGeVector3d normal() const { return normal_; }
  AcGeVector3d refVec() const { return refVec_; }
  double radius() const { return radius_; }
  double startAng() const { return startAng_; }
  double endAng() const { return endAng_; }
  AcGePoint3d startPoint() const { return evalPoint(startAng_); }
  AcGePoint3d endPoint() const { return evalPoint(endAng_); }
  // The plane of the arc: origin at the center, u along the reference
  // vector, v = normal x u.
  void getPlane(AcGePlane& plane) const;

  AcGeCircArc3d& setCenter(const AcGePoint3d& center);
  AcGeCircArc3d& setAxes(const AcGeVector3d& normal, const AcGeVector3d& refVec);
  AcGeCircArc3d& setRadius(double radius);
  // The end angle is brought to at most one turn past the start angle.
  AcGeCircArc3d& setAngles(double startAngle, double endAngle);

  // True when the point lies in the arc's plane inside the full circle.
  bool isInside(const AcGePoint3d& pnt, const AcGeTol& tol = AcGeContext::gTol) const;
  // The points the arc shares with a line, ray or segment: 0, 1 or 2. A
  // line in the arc's plane meets it as in the plane (touching within
  // tol.equalPoint() gives 1); a line that crosses the plane meets it at
  // most at its crossing.
  bool intersectWith(const AcGeLinearEnt3d& line, int& intn, AcGePoint3d& p1, AcGePoint3d& p2,
                     const AcGeTol& tol = AcGeContext::gTol) const;
  // The points two arcs share: 0, 1 or 2. Arcs in one plane meet as in the
  // plane (concentric ones never); arcs in crossing planes meet on the line
  // the planes share.
  bool intersectWith(const AcGeCircArc3d& arc, int& intn, AcGePoint3d& p1, AcGePoint3d& p2,
                     const AcGeTol& tol = AcGeContext::gTol) const;
  // The tangent at a point of the arc, pointing the way the arc runs;
  // false when the point is not on the arc.
  bool tangent(const AcGePoint3d& pnt, AcGeLine3d& line, const AcGeTol& tol = AcGeContext::gTol) const;

  AcGe::EntityId type() const override { return AcGe::kCircArc3d; }
  bool isKindOf(AcGe::EntityId id) const override {
    return id == AcGe::kCircArc3d || AcGeCurve3d::isKindOf(id);
  }
  std::unique_ptr<AcGeEntity3d> copy() const override { return std::make_unique<AcGeCircArc3d>(*this); }
  // A point on the normal through the center is equally near to all the
  // arc: its start point.
  AcGePoint3d closestPointTo(const AcGePoint3d& pnt, const AcGeTol& tol = AcGeContext::gTol) const override;
  AcGePoint3d projClosestPointTo(const AcGePoint3d& pnt, const AcGeVector3d& projectDirection,
                                 const AcGeTol& tol = AcGeContext::gTol) const override;
  // The angle of the point's foot in the arc's plane, from the start angle
  // up to one turn past it; points nearer to the start than to the end of
  // the arc's gap give an angle a little below the start.
  double paramOf(const AcGePoint3d& pnt, const AcGeTol& tol = AcGeContext::gTol) const override;
  AcGePoint3d evalPoint(double param) const override;
  double length(double fromParam, double toParam, double tol = AcGeContext::gTol.equalPoint()) const override;
  // A length-preserving or uniformly scaling matrix keeps the arc circular;
  // a mirroring turns its normal so that the points keep their angles.
  AcGeCircArc3d& transformBy(const AcGeMatrix3d& mat) override;
  std::unique_ptr<AcGeEntity3d> project(const AcGePlane& projectionPlane,
                                        const AcGeVector3d& projectDirection,
                                        const AcGeTol& tol = AcGeContext::gTol) const override;

 private:
  // The arc in its own plane's coordinates (center at the origin,
  // reference vector along X, counter-clockwise).
  AcGeCircArc2d toPlaneArc() const;
  AcGePoint2d toPlane(const AcGePoint3d& pnt) const;
  AcGePoint3d fromPlane(const AcGePoint2d& pnt) const;
  AcGeVector3d perpVec() const { return normal_.crossProduct(refVec_); }
  void setDegenerate(const AcGePoint3d& at);

  AcGePoint3d center_;
  AcGeVector3d normal_ = AcGeVector3d::kZAxis;
  AcGeVector3d refVec_ = AcGeVector3d::kXAxis;
  double radius_ = 1.0;
  double startAng_ = 0.0;
  double endAng_ = AcGe::kTwoPi;
};
