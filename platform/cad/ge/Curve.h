// The curve interfaces, 2D and 3D: a curve maps a parameter interval onto
// points and answers closest points, parameters and lengths.
#pragma once

#include <memory>

#include "platform/cad/ge/Entity.h"
#include "platform/cad/ge/Point2d.h"
#include "platform/cad/ge/Point3d.h"
#include "platform/cad/ge/Tolerance.h"

class AcGePlane;

class AcGeCurve2d : public AcGeEntity2d {
 public:
  bool isKindOf(AcGe::EntityId id) const override {
    return id == AcGe::kCurve2d || AcGeEntity2d::isKindOf(id);
  }

  // The point of the curve nearest to pnt (an end point when the foot of
  // the perpendicular lies beyond the curve's ends).
  virtual AcGePoint2d closestPointTo(const AcGePoint2d& pnt,
                                     const AcGeTol& tol = AcGeContext::gTol) const = 0;
  double distanceTo(const AcGePoint2d& pnt, const AcGeTol& tol = AcGeContext::gTol) const;
  // The parameter of the curve point nearest to pnt on the curve's carrier
  // (the unbounded line or the full circle).
  virtual double paramOf(const AcGePoint2d& pnt, const AcGeTol& tol = AcGeContext::gTol) const = 0;
  virtual AcGePoint2d evalPoint(double param) const = 0;
  // The length between two parameters (in either order).
  virtual double length(double fromParam, double toParam,
                        double tol = AcGeContext::gTol.equalPoint()) const = 0;
  bool isOn(const AcGePoint2d& pnt, const AcGeTol& tol = AcGeContext::gTol) const override;
};

class AcGeCurve3d : public AcGeEntity3d {
 public:
  bool isKindOf(AcGe::EntityId id) const override {
    return id == AcGe::kCurve3d || AcGeEntity3d::isKindOf(id);
  }

  // The point of the curve nearest to pnt (an end point when the foot of
  // the perpendicular lies beyond the curve's ends).
  virtual AcGePoint3d closestPointTo(const AcGePoint3d& pnt,
                                     const AcGeTol& tol = AcGeContext::gTol) const = 0;
  double distanceTo(const AcGePoint3d& pnt, const AcGeTol& tol = AcGeContext::gTol) const;
  // The point of the curve that comes nearest to pnt when both are seen
  // along projectDirection (projected onto a plane perpendicular to it).
  virtual AcGePoint3d projClosestPointTo(const AcGePoint3d& pnt, const AcGeVector3d& projectDirection,
                                         const AcGeTol& tol = AcGeContext::gTol) const = 0;
  // The parameter of the curve point nearest to pnt on the curve's carrier
  // (the unbounded line, the full circle or ellipse).
  virtual double paramOf(const AcGePoint3d& pnt, const AcGeTol& tol = AcGeContext::gTol) const = 0;
  virtual AcGePoint3d evalPoint(double param) const = 0;
  // The length between two parameters (in either order).
  virtual double length(double fromParam, double toParam,
                        double tol = AcGeContext::gTol.equalPoint()) const = 0;
  bool isOn(const AcGePoint3d& pnt, const AcGeTol& tol = AcGeContext::gTol) const override;

  // The curve projected along projectDirection onto the plane: a line
  // stays a line, a segment a segment, a ray a ray, a circular or elliptic
  // arc becomes an elliptic arc (of ratio 1 where it stays a circle), a
  // polyline a polyline. Empty when the direction lies in the plane or the
  // curve would collapse to a point or, for an arc, to a segment.
  virtual std::unique_ptr<AcGeEntity3d> project(const AcGePlane& projectionPlane,
                                                const AcGeVector3d& projectDirection,
                                                const AcGeTol& tol = AcGeContext::gTol) const = 0;
  // The projection along the plane's normal.
  std::unique_ptr<AcGeEntity3d> orthoProject(const AcGePlane& projectionPlane,
                                             const AcGeTol& tol = AcGeContext::gTol) const;
};
