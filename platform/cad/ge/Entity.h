// The roots of the geometric entity classes, 2D and 3D: what every entity
// answers (its kind, whether a point lies on it) and does (transform, copy).
#pragma once

#include <memory>

#include "platform/cad/ge/Codes.h"
#include "platform/cad/ge/Point2d.h"
#include "platform/cad/ge/Point3d.h"
#include "platform/cad/ge/Tolerance.h"

class AcGeMatrix2d;
class AcGeMatrix3d;

class AcGeEntity2d {
 public:
  virtual ~AcGeEntity2d() = default;

  virtual AcGe::EntityId type() const = 0;
  // True for the entity's own kind and every kind it derives from.
  virtual bool isKindOf(AcGe::EntityId id) const { return id == AcGe::kEntity2d; }
  virtual std::unique_ptr<AcGeEntity2d> copy() const = 0;
  virtual bool isOn(const AcGePoint2d& pnt, const AcGeTol& tol = AcGeContext::gTol) const = 0;
  virtual AcGeEntity2d& transformBy(const AcGeMatrix2d& mat) = 0;

 protected:
  AcGeEntity2d() = default;
  AcGeEntity2d(const AcGeEntity2d&) = default;
  AcGeEntity2d& operator=(const AcGeEntity2d&) = default;
};

class AcGeEntity3d {
 public:
  virtual ~AcGeEntity3d() = default;

  virtual AcGe::EntityId type() const = 0;
  // True for the entity's own kind and every kind it derives from.
  virtual bool isKindOf(AcGe::EntityId id) const { return id == AcGe::kEntity3d; }
  virtual std::unique_ptr<AcGeEntity3d> copy() const = 0;
  virtual bool isOn(const AcGePoint3d& pnt, const AcGeTol& tol = AcGeContext::gTol) const = 0;
  virtual AcGeEntity3d& transformBy(const AcGeMatrix3d& mat) = 0;

 protected:
  AcGeEntity3d() = default;
  AcGeEntity3d(const AcGeEntity3d&) = default;
  AcGeEntity3d& operator=(const AcGeEntity3d&) = default;
};
