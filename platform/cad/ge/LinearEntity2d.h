// Straight curves in the plane: the unbounded line, the segment and the
// ray, all built on one base point and one vector. The parameter t names
// the point base + t * vector: a segment runs over [0, 1] from its start
// to its end, a ray over [0, infinity), a line over all numbers.
#pragma once

#include <memory>

#include "platform/cad/ge/Curve.h"
#include "platform/cad/ge/Point2d.h"
#include "platform/cad/ge/Tolerance.h"
#include "platform/cad/ge/Vector2d.h"

class AcGeLine2d;

class AcGeLinearEnt2d : public AcGeCurve2d {
 public:
  bool isKindOf(AcGe::EntityId id) const override {
    return id == AcGe::kLinearEnt2d || AcGeCurve2d::isKindOf(id);
  }

  AcGePoint2d pointOnLine() const { return point_; }
  // The unit direction of growing parameter.
  AcGeVector2d direction() const;
  // The unbounded line that carries this entity.
  AcGeLine2d getLine() const;

  // The one point two straight entities share. False for parallel ones,
  // coincident and overlapping ones included, and when the crossing of the
  // carrying lines lies beyond an end of a bounded one (by more than
  // tol.equalPoint(): crossing segments that touch at an end point do
  // meet; collinear ones that touch end to end do not).
  bool intersectWith(const AcGeLinearEnt2d& line, AcGePoint2d& intPnt,
                     const AcGeTol& tol = AcGeContext::gTol) const;
  bool isParallelTo(const AcGeLinearEnt2d& line, const AcGeTol& tol = AcGeContext::gTol) const;
  bool isPerpendicularTo(const AcGeLinearEnt2d& line, const AcGeTol& tol = AcGeContext::gTol) const;
  // True when both lie on one unbounded line.
  bool isColinearTo(const AcGeLinearEnt2d& line, const AcGeTol& tol = AcGeContext::gTol) const;

  AcGePoint2d closestPointTo(const AcGePoint2d& pnt, const AcGeTol& tol = AcGeContext::gTol) const override;
  double paramOf(const AcGePoint2d& pnt, const AcGeTol& tol = AcGeContext::gTol) const override;
  AcGePoint2d evalPoint(double param) const override { return point_ + vector_ * param; }
  double length(double fromParam, double toParam, double tol = AcGeContext::gTol.equalPoint()) const override;
  AcGeLinearEnt2d& transformBy(const AcGeMatrix2d& mat) override;

  // The parameter interval; open sides are infinite.
  virtual bool isBoundedBelow() const = 0;  // t >= 0
  virtual bool isBoundedAbove() const = 0;  // t <= 1

 protected:
  AcGeLinearEnt2d(const AcGePoint2d& point, const AcGeVector2d& vector) : point_(point), vector_(vector) {}

  // True when the parameter lies in the interval, widened by tol.equalPoint()
  // measured along the entity.
  bool isParamInside(double param, const AcGeTol& tol) const;
  double clampParam(double param) const;

  AcGePoint2d point_;
  AcGeVector2d vector_ = AcGeVector2d::kXAxis;
};

class AcGeLine2d : public AcGeLinearEnt2d {
 public:
  AcGeLine2d() : AcGeLinearEnt2d(AcGePoint2d::kOrigin, AcGeVector2d::kXAxis) {}
  AcGeLine2d(const AcGePoint2d& point, const AcGeVector2d& vector) : AcGeLinearEnt2d(point, vector) {}
  AcGeLine2d(const AcGePoint2d& pnt1, const AcGePoint2d& pnt2) : AcGeLinearEnt2d(pnt1, pnt2 - pnt1) {}

  static const AcGeLine2d kXAxis;
  static const AcGeLine2d kYAxis;

  AcGeLine2d& set(const AcGePoint2d& point, const AcGeVector2d& vector);
  AcGeLine2d& set(const AcGePoint2d& pnt1, const AcGePoint2d& pnt2);

  AcGe::EntityId type() const override { return AcGe::kLine2d; }
  bool isKindOf(AcGe::EntityId id) const override {
    return id == AcGe::kLine2d || AcGeLinearEnt2d::isKindOf(id);
  }
  std::unique_ptr<AcGeEntity2d> copy() const override { return std::make_unique<AcGeLine2d>(*this); }
  bool isBoundedBelow() const override { return false; }
  bool isBoundedAbove() const override { return false; }
};

class AcGeLineSeg2d : public AcGeLinearEnt2d {
 public:
  AcGeLineSeg2d() : AcGeLinearEnt2d(AcGePoint2d::kOrigin, AcGeVector2d::kXAxis) {}
  AcGeLineSeg2d(const AcGePoint2d& start, const AcGePoint2d& end) : AcGeLinearEnt2d(start, end - start) {}
  AcGeLineSeg2d(const AcGePoint2d& start, const AcGeVector2d& vector) : AcGeLinearEnt2d(start, vector) {}

  AcGeLineSeg2d& set(const AcGePoint2d& start, const AcGePoint2d& end);
  AcGeLineSeg2d& set(const AcGePoint2d& start, const AcGeVector2d& vector);

  AcGePoint2d startPoint() const { return point_; }
  AcGePoint2d endPoint() const { return point_ + vector_; }
  AcGePoint2d midPoint() const { return point_ + vector_ * 0.5; }
  double length() const { return vector_.length(); }
  using AcGeLinearEnt2d::length;

  AcGe::EntityId type() const override { return AcGe::kLineSeg2d; }
  bool isKindOf(AcGe::EntityId id) const override {
    return id == AcGe::kLineSeg2d || AcGeLinearEnt2d::isKindOf(id);
  }
  std::unique_ptr<AcGeEntity2d> copy() const override { return std::make_unique<AcGeLineSeg2d>(*this); }
  bool isBoundedBelow() const override { return true; }
  bool isBoundedAbove() const override { return true; }
};

class AcGeRay2d : public AcGeLinearEnt2d {
 public:
  AcGeRay2d() : AcGeLinearEnt2d(AcGePoint2d::kOrigin, AcGeVector2d::kXAxis) {}
  AcGeRay2d(const AcGePoint2d& point, const AcGeVector2d& vector) : AcGeLinearEnt2d(point, vector) {}
  // The ray from pnt1 through pnt2.
  AcGeRay2d(const AcGePoint2d& pnt1, const AcGePoint2d& pnt2) : AcGeLinearEnt2d(pnt1, pnt2 - pnt1) {}

  AcGeRay2d& set(const AcGePoint2d& point, const AcGeVector2d& vector);
  AcGeRay2d& set(const AcGePoint2d& pnt1, const AcGePoint2d& pnt2);

  AcGe::EntityId type() const override { return AcGe::kRay2d; }
  bool isKindOf(AcGe::EntityId id) const override {
    return id == AcGe::kRay2d || AcGeLinearEnt2d::isKindOf(id);
  }
  std::unique_ptr<AcGeEntity2d> copy() const override { return std::make_unique<AcGeRay2d>(*this); }
  bool isBoundedBelow() const override { return true; }
  bool isBoundedAbove() const override { return false; }
};
