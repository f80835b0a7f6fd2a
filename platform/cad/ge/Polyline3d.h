// AcGePolyline3d: straight segments through a list of points in space. The
// parameter of vertex i is i; between vertices it grows linearly.
#pragma once

#include <memory>

#include "platform/cad/ge/Curve.h"
#include "platform/cad/ge/Point3d.h"
#include "platform/cad/ge/Tolerance.h"

class AcGePlane;

class AcGePolyline3d : public AcGeCurve3d {
 public:
  AcGePolyline3d() = default;
  explicit AcGePolyline3d(const AcGePoint3dArray& points) : points_(points) {}

  int numFitPoints() const { return static_cast<int>(points_.size()); }
  // The vertex at index i (0 <= i < numFitPoints()).
  AcGePoint3d fitPointAt(int index) const;
  AcGePolyline3d& setFitPointAt(int index, const AcGePoint3d& point);
  const AcGePoint3dArray& points() const { return points_; }

  AcGe::EntityId type() const override { return AcGe::kPolyline3d; }
  bool isKindOf(AcGe::EntityId id) const override {
    return id == AcGe::kPolyline3d || AcGeCurve3d::isKindOf(id);
  }
  std::unique_ptr<AcGeEntity3d> copy() const override { return std::make_unique<AcGePolyline3d>(*this); }
  // An empty polyline holds no point.
  bool isOn(const AcGePoint3d& pnt, const AcGeTol& tol = AcGeContext::gTol) const override;
  // An empty polyline answers the point itself.
  AcGePoint3d closestPointTo(const AcGePoint3d& pnt, const AcGeTol& tol = AcGeContext::gTol) const override;
  AcGePoint3d projClosestPointTo(const AcGePoint3d& pnt, const AcGeVector3d& projectDirection,
                                 const AcGeTol& tol = AcGeContext::gTol) const override;
  // The parameter of the closest point.
  double paramOf(const AcGePoint3d& pnt, const AcGeTol& tol = AcGeContext::gTol) const override;
  // Parameters outside [0, n - 1] extend the first or last segment.
  AcGePoint3d evalPoint(double param) const override;
  double length(double fromParam, double toParam, double tol = AcGeContext::gTol.equalPoint()) const override;
  AcGePolyline3d& transformBy(const AcGeMatrix3d& mat) override;
  std::unique_ptr<AcGeEntity3d> project(const AcGePlane& projectionPlane,
                                        const AcGeVector3d& projectDirection,
                                        const AcGeTol& tol = AcGeContext::gTol) const override;

 private:
  AcGePoint3dArray points_;
};
