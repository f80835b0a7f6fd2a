// Straight curves in space: the unbounded line, the segment and the ray,
// all built on one base point and one vector. The parameter t names the
// point base + t * vector: a segment runs over [0, 1] from its start to its
// end, a ray over [0, infinity), a line over all numbers.
#pragma once

#include <memory>

#include "platform/cad/ge/Curve.h"
#include "platform/cad/ge/Point3d.h"
#include "platform/cad/ge/Tolerance.h"
#include "platform/cad/ge/Vector3d.h"

class AcGeLine3d;
class AcGePlane;

class AcGeLinearEnt3d : public AcGeCurve3d {
 public:
  bool isKindOf(AcGe::EntityId id) const override {
    return id == AcGe::kLinearEnt3d || AcGeCurve3d::isKindOf(id);
  }

  AcGePoint3d pointOnLine() const { return point_; }
  // The unit direction of growing parameter.
  AcGeVector3d direction() const;
  // The unbounded line that carries this entity.
  AcGeLine3d getLine() const;

  // The one point two straight entities share. False for parallel ones,
  // coincident and overlapping ones included, for skew ones (whose closest
  // points lie more than tol.equalPoint() apart), and when the crossing lies
  // beyond an end of a bounded one (by more than tol.equalPoint(): crossing
  // segments that touch at an end point do meet; collinear ones that touch
  // end to end do not). The point lies on this entity.
  bool intersectWith(const AcGeLinearEnt3d& line, AcGePoint3d& intPnt,
                     const AcGeTol& tol = AcGeContext::gTol) const;
  // Where the entity crosses the plane (see AcGePlane::intersectWith).
  bool intersectWith(const AcGePlane& plane, AcGePoint3d& intPnt,
                     const AcGeTol& tol = AcGeContext::gTol) const;
  bool isParallelTo(const AcGeLinearEnt3d& line, const AcGeTol& tol = AcGeContext::gTol) const;
  bool isPerpendicularTo(const AcGeLinearEnt3d& line, const AcGeTol& tol = AcGeContext::gTol) const;
  // True when both lie on one unbounded line.
  bool isColinearTo(const AcGeLinearEnt3d& line, const AcGeTol& tol = AcGeContext::gTol) const;

  AcGePoint3d closestPointTo(const AcGePoint3d& pnt, const AcGeTol& tol = AcGeContext::gTol) const override;
  AcGePoint3d projClosestPointTo(const AcGePoint3d& pnt, const AcGeVector3d& projectDirection,
                                 const AcGeTol& tol = AcGeContext::gTol) const override;
  double paramOf(const AcGePoint3d& pnt, const AcGeTol& tol = AcGeContext::gTol) const override;
  AcGePoint3d evalPoint(double param) const override { return point_ + vector_ * param; }
  double length(double fromParam, double toParam, double tol = AcGeContext::gTol.equalPoint()) const override;
  AcGeLinearEnt3d& transformBy(const AcGeMatrix3d& mat) override;
  std::unique_ptr<AcGeEntity3d> project(const AcGePlane& projectionPlane,
                                        const AcGeVector3d& projectDirection,
                                        const AcGeTol& tol = AcGeContext::gTol) const override;

  // The parameter interval; open sides are infinite.
  virtual bool isBoundedBelow() const = 0;  // t >= 0
  virtual bool isBoundedAbove() const = 0;  // t <= 1

 protected:
  AcGeLinearEnt3d(const AcGePoint3d& point, const AcGeVector3d& vector) : point_(point), vector_(vector) {}

  // True when the parameter lies in the interval, widened by tol.equalPoint()
  // measured along the entity.
  bool isParamInside(double param, const AcGeTol& tol) const;
  double clampParam(double param) const;

  AcGePoint3d point_;
  AcGeVector3d vector_ = AcGeVector3d::kXAxis;
};

class AcGeLine3d : public AcGeLinearEnt3d {
 public:
  AcGeLine3d() : AcGeLinearEnt3d(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis) {}
  AcGeLine3d(const AcGePoint3d& point, const AcGeVector3d& vector) : AcGeLinearEnt3d(point, vector) {}
  AcGeLine3d(const AcGePoint3d& pnt1, const AcGePoint3d& pnt2) : AcGeLinearEnt3d(pnt1, pnt2 - pnt1) {}

  static const AcGeLine3d kXAxis;
  static const AcGeLine3d kYAxis;
  static const AcGeLine3d kZAxis;

  AcGeLine3d& set(const AcGePoint3d& point, const AcGeVector3d& vector);
  AcGeLine3d& set(const AcGePoint3d& pnt1, const AcGePoint3d& pnt2);

  AcGe::EntityId type() const override { return AcGe::kLine3d; }
  bool isKindOf(AcGe::EntityId id) const override {
    return id == AcGe::kLine3d || AcGeLinearEnt3d::isKindOf(id);
  }
  std::unique_ptr<AcGeEntity3d> copy() const override { return std::make_unique<AcGeLine3d>(*this); }
  bool isBoundedBelow() const override { return false; }
  bool isBoundedAbove() const override { return false; }
};

class AcGeLineSeg3d : public AcGeLinearEnt3d {
 public:
  AcGeLineSeg3d() : AcGeLinearEnt3d(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis) {}
  AcGeLineSeg3d(const AcGePoint3d& start, const AcGePoint3d& end) : AcGeLinearEnt3d(start, end - start) {}
  AcGeLineSeg3d(const AcGePoint3d& start, const AcGeVector3d& vector) : AcGeLinearEnt3d(start, vector) {}

  AcGeLineSeg3d& set(const AcGePoint3d& start, const AcGePoint3d& end);
  AcGeLineSeg3d& set(const AcGePoint3d& start, const AcGeVector3d& vector);

  AcGePoint3d startPoint() const { return point_; }
  AcGePoint3d endPoint() const { return point_ + vector_; }
  AcGePoint3d midPoint() const { return point_ + vector_ * 0.5; }
  double length() const { return vector_.length(); }
  using AcGeLinearEnt3d::length;

  AcGe::EntityId type() const override { return AcGe::kLineSeg3d; }
  bool isKindOf(AcGe::EntityId id) const override {
    return id == AcGe::kLineSeg3d || AcGeLinearEnt3d::isKindOf(id);
  }
  std::unique_ptr<AcGeEntity3d> copy() const override { return std::make_unique<AcGeLineSeg3d>(*this); }
  bool isBoundedBelow() const override { return true; }
  bool isBoundedAbove() const override { return true; }
};

class AcGeRay3d : public AcGeLinearEnt3d {
 public:
  AcGeRay3d() : AcGeLinearEnt3d(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis) {}
  AcGeRay3d(const AcGePoint3d& point, const AcGeVector3d& vector) : AcGeLinearEnt3d(point, vector) {}
  // The ray from pnt1 through pnt2.
  AcGeRay3d(const AcGePoint3d& pnt1, const AcGePoint3d& pnt2) : AcGeLinearEnt3d(pnt1, pnt2 - pnt1) {}

  AcGeRay3d& set(const AcGePoint3d& point, const AcGeVector3d& vector);
  AcGeRay3d& set(const AcGePoint3d& pnt1, const AcGePoint3d& pnt2);

  AcGe::EntityId type() const override { return AcGe::kRay3d; }
  bool isKindOf(AcGe::EntityId id) const override {
    return id == AcGe::kRay3d || AcGeLinearEnt3d::isKindOf(id);
  }
  std::unique_ptr<AcGeEntity3d> copy() const override { return std::make_unique<AcGeRay3d>(*this); }
  bool isBoundedBelow() const override { return true; }
  bool isBoundedAbove() const override { return false; }
};
