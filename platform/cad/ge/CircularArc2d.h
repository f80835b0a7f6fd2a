// AcGeCircArc2d: a circular arc (or full circle) in the plane. Angles are
// measured from the reference vector in the arc's own sense (counter-
// clockwise, or clockwise for a clockwise arc); the parameter of a point is
// its angle, and the arc runs from startAng() up to endAng().
#pragma once

#include <memory>

#include "platform/cad/ge/Codes.h"
#include "platform/cad/ge/Curve.h"
#include "platform/cad/ge/Point2d.h"
#include "platform/cad/ge/Tolerance.h"
#include "platform/cad/ge/Vector2d.h"

class AcGeLine2d;
class AcGeLinearEnt2d;

class AcGeCircArc2d : public AcGeCurve2d {
 public:
  AcGeCircArc2d();  // the unit circle about the origin
  AcGeCircArc2d(const AcGePoint2d& center, double radius);
  AcGeCircArc2d(const AcGePoint2d& center, double radius, double startAngle, double endAngle,
                const AcGeVector2d& refVec = AcGeVector2d::kXAxis, bool isClockWise = false);
  // The arc from startPoint through point to endPoint; it turns the way the
  // three points do, its reference vector points at startPoint and its
  // angles run from 0 to the sweep. Points on one line give a degenerate
  // arc of radius 0 at startPoint (the set() with an error output tells).
  AcGeCircArc2d(const AcGePoint2d& startPoint, const AcGePoint2d& point, const AcGePoint2d& endPoint);
  // The arc from startPoint to endPoint with a bulge: with bulgeFlag set,
  // the tangent of a quarter of the sweep (a polyline vertex's bulge),
  // otherwise the arc's height over its chord. A positive bulge turns
  // counter-clockwise, a negative one clockwise. The reference vector
  // points at startPoint and the angles run from 0 to the sweep. A zero
  // bulge or equal end points give a degenerate arc of radius 0.
  AcGeCircArc2d(const AcGePoint2d& startPoint, const AcGePoint2d& endPoint, double bulge,
                bool bulgeFlag = true);

  AcGeCircArc2d& set(const AcGePoint2d& center, double radius);
  AcGeCircArc2d& set(const AcGePoint2d& center, double radius, double startAngle, double endAngle,
                     const AcGeVector2d& refVec = AcGeVector2d::kXAxis, bool isClockWise = false);
  AcGeCircArc2d& set(const AcGePoint2d& startPoint, const AcGePoint2d& point, const AcGePoint2d& endPoint);
  AcGeCircArc2d& set(const AcGePoint2d& startPoint, const AcGePoint2d& point, const AcGePoint2d& endPoint,
                     AcGe::ErrorCondition& error);
  AcGeCircArc2d& set(const AcGePoint2d& startPoint, const AcGePoint2d& endPoint, double bulge,
                     bool bulgeFlag = true);
  AcGeCircArc2d& set(const AcGePoint2d& startPoint, const AcGePoint2d& endPoint, double bulge, bool bulgeFlag,
                     AcGe::ErrorCondition& error);

  AcGePoint2d center() const { return center_; }
  double radius() const { return radius_; }
  double startAng() const { return startAng_; }
  double endAng() const { return endAng_; }
  // The unit vector from the center at which angles are 0.
  AcGeVector2d refVec() const { return refVec_; }
  bool isClockWise() const { return clockWise_; }
  AcGePoint2d startPoint() const { return evalPoint(startAng_); }
  AcGePoint2d endPoint() const { return evalPoint(endAng_); }

  AcGeCircArc2d& setCenter(const AcGePoint2d& center);
  AcGeCircArc2d& setRadius(double radius);
  // The end angle is brought to at most one turn past the start angle.
  AcGeCircArc2d& setAngles(double startAngle, double endAngle);
  AcGeCircArc2d& setRefVec(const AcGeVector2d& refVec);

  // True when the point lies inside the full circle (not on it).
  bool isInside(const AcGePoint2d& pnt, const AcGeTol& tol = AcGeContext::gTol) const;
  // The points the arc shares with a line, ray or segment: 0, 1 (touching
  // within tol.equalPoint()) or 2, in the order of the line's parameter.
  bool intersectWith(const AcGeLinearEnt2d& line, int& intn, AcGePoint2d& p1, AcGePoint2d& p2,
                     const AcGeTol& tol = AcGeContext::gTol) const;
  // The points two arcs share: 0, 1 (touching) or 2. Concentric arcs share
  // none, equal circles included.
  bool intersectWith(const AcGeCircArc2d& arc, int& intn, AcGePoint2d& p1, AcGePoint2d& p2,
                     const AcGeTol& tol = AcGeContext::gTol) const;
  // The tangent at a point of the arc, pointing the way the arc runs;
  // false when the point is not on the arc.
  bool tangent(const AcGePoint2d& pnt, AcGeLine2d& line, const AcGeTol& tol = AcGeContext::gTol) const;

  AcGe::EntityId type() const override { return AcGe::kCircArc2d; }
  bool isKindOf(AcGe::EntityId id) const override {
    return id == AcGe::kCircArc2d || AcGeCurve2d::isKindOf(id);
  }
  std::unique_ptr<AcGeEntity2d> copy() const override { return std::make_unique<AcGeCircArc2d>(*this); }
  bool isOn(const AcGePoint2d& pnt, const AcGeTol& tol = AcGeContext::gTol) const override;
  // A point at the center is equally near to all the arc: its start point.
  AcGePoint2d closestPointTo(const AcGePoint2d& pnt, const AcGeTol& tol = AcGeContext::gTol) const override;
  // The angle of the point, from the start angle up to one turn past it;
  // points nearer to the start than to the end of the arc's gap give an
  // angle a little below the start.
  double paramOf(const AcGePoint2d& pnt, const AcGeTol& tol = AcGeContext::gTol) const override;
  AcGePoint2d evalPoint(double param) const override;
  double length(double fromParam, double toParam, double tol = AcGeContext::gTol.equalPoint()) const override;
  // A length-preserving or uniformly scaling matrix keeps the arc circular;
  // a mirroring turns its sense.
  AcGeCircArc2d& transformBy(const AcGeMatrix2d& mat) override;

 private:
  // The unit vector at angle 90 degrees in the arc's sense.
  AcGeVector2d perpVec() const;
  // True when the point, taken on the circle, lies within the arc's angles
  // or within tol.equalPoint() of an end point.
  bool isWithinSweep(const AcGePoint2d& pnt, const AcGeTol& tol) const;
  void setDegenerate(const AcGePoint2d& at);

  AcGePoint2d center_;
  double radius_ = 1.0;
  double startAng_ = 0.0;
  double endAng_ = AcGe::kTwoPi;
  AcGeVector2d refVec_ = AcGeVector2d::kXAxis;
  bool clockWise_ = false;
};
