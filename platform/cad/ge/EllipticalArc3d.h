// AcGeEllipArc3d: an elliptic arc (or full ellipse) in space:
//   P(t) = center + majorRadius cos(t) majorAxis + minorRadius sin(t) minorAxis
// with unit, perpendicular axes; the normal is majorAxis x minorAxis. The
// parameter t is the parametric (eccentric) angle from the major axis,
// counter-clockwise about the normal, and the arc runs from startAng() up
// to endAng().
#pragma once

#include <memory>

#include "platform/cad/ge/Codes.h"
#include "platform/cad/ge/Curve.h"
#include "platform/cad/ge/Point3d.h"
#include "platform/cad/ge/Tolerance.h"
#include "platform/cad/ge/Vector3d.h"

class AcGeCircArc3d;
class AcGePlane;

class AcGeEllipArc3d : public AcGeCurve3d {
 public:
  AcGeEllipArc3d();  // the unit circle about the origin in the XY plane
  // The same points and parameters as the circular arc.
  explicit AcGeEllipArc3d(const AcGeCircArc3d& arc);
  // The minor axis is made perpendicular to the major one and both unit.
  AcGeEllipArc3d(const AcGePoint3d& center, const AcGeVector3d& majorAxis, const AcGeVector3d& minorAxis,
                 double majorRadius, double minorRadius, double startAngle = 0.0,
                 double endAngle = AcGe::kTwoPi);

  AcGeEllipArc3d& set(const AcGeCircArc3d& arc);
  AcGeEllipArc3d& set(const AcGePoint3d& center, const AcGeVector3d& majorAxis, const AcGeVector3d& minorAxis,
                      double majorRadius, double minorRadius, double startAngle = 0.0,
                      double endAngle = AcGe::kTwoPi);

  AcGePoint3d center() const { return center_; }
  AcGeVector3d majorAxis() const { return majorAxis_; }
  AcGeVector3d minorAxis() const { return minorAxis_; }
  AcGeVector3d normal() const { return majorAxis_.crossProduct(minorAxis_); }
  double majorRadius() const { return majorRadius_; }
  double minorRadius() const { return minorRadius_; }
  // minorRadius / majorRadius.
  double radiusRatio() const;
  double startAng() const { return startAng_; }
  double endAng() const { return endAng_; }
  AcGePoint3d startPoint() const { return evalPoint(startAng_); }
  AcGePoint3d endPoint() const { return evalPoint(endAng_); }
  bool isCircular(const AcGeTol& tol = AcGeContext::gTol) const;

  AcGeEllipArc3d& setCenter(const AcGePoint3d& center);
  AcGeEllipArc3d& setAxes(const AcGeVector3d& majorAxis, const AcGeVector3d& minorAxis);
  AcGeEllipArc3d& setMajorRadius(double radius);
  AcGeEllipArc3d& setMinorRadius(double radius);
  // The end angle is brought to at most one turn past the start angle.
  AcGeEllipArc3d& setAngles(double startAngle, double endAngle);

  AcGe::EntityId type() const override { return AcGe::kEllipArc3d; }
  bool isKindOf(AcGe::EntityId id) const override {
    return id == AcGe::kEllipArc3d || AcGeCurve3d::isKindOf(id);
  }
  std::unique_ptr<AcGeEntity3d> copy() const override { return std::make_unique<AcGeEllipArc3d>(*this); }
  AcGePoint3d closestPointTo(const AcGePoint3d& pnt, const AcGeTol& tol = AcGeContext::gTol) const override;
  AcGePoint3d projClosestPointTo(const AcGePoint3d& pnt, const AcGeVector3d& projectDirection,
                                 const AcGeTol& tol = AcGeContext::gTol) const override;
  // The parametric angle of the point's foot in the ellipse's plane, from
  // the start angle up to one turn past it (a little below the start for
  // points nearer to the start than to the end of the gap).
  double paramOf(const AcGePoint3d& pnt, const AcGeTol& tol = AcGeContext::gTol) const override;
  AcGePoint3d evalPoint(double param) const override;
  // Arc length by numerical integration.
  double length(double fromParam, double toParam, double tol = AcGeContext::gTol.equalPoint()) const override;
  // Any affine matrix maps an ellipse onto an ellipse; the axes and
  // parameters are recomputed for the image.
  AcGeEllipArc3d& transformBy(const AcGeMatrix3d& mat) override;
  std::unique_ptr<AcGeEntity3d> project(const AcGePlane& projectionPlane,
                                        const AcGeVector3d& projectDirection,
                                        const AcGeTol& tol = AcGeContext::gTol) const override;

 private:
  // Sets the arc from its center and two conjugate half-diameters u, v
  // (P(t) = c + cos t u + sin t v) and its parameters in that form; false
  // when u and v are dependent (the image would be a segment).
  bool setFromConjugate(const AcGePoint3d& center, const AcGeVector3d& u, const AcGeVector3d& v,
                        double startAngle, double endAngle, const AcGeTol& tol);
  // The derivative of the point by the parameter.
  AcGeVector3d tangentAt(double param) const;

  AcGePoint3d center_;
  AcGeVector3d majorAxis_ = AcGeVector3d::kXAxis;
  AcGeVector3d minorAxis_ = AcGeVector3d::kYAxis;
  double majorRadius_ = 1.0;
  double minorRadius_ = 1.0;
  double startAng_ = 0.0;
  double endAng_ = AcGe::kTwoPi;
};
