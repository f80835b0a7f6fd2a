// AcDbCurve: the interface of entities that are curves. Parameters follow
// the host's conventions: a line runs from 0 at its start to its length, an
// arc or circle from its start to its end angle (radians; the end above the
// start), an ellipse over its own parameter, a polyline from 0 at its first
// vertex in steps of 1 per segment, a ray from 0 along its direction, a
// construction line both ways from its base point. Offsets with a positive
// distance lie to the right of the direction of travel (seen along the
// normal, so outward for a counter-clockwise arc or circle).
#pragma once

#include "platform/cad/db/Entity.h"
#include "platform/cad/ge/Plane.h"

namespace AcDb {
enum Planarity { kNonPlanar = 0, kPlanar = 1, kLinear = 2 };
}

namespace ov::db {
class CurvePath;
}

class AcDbCurve : public AcDbEntity {
  OV_RX_DECLARE(AcDbCurve)

 public:
  virtual bool isClosed() const;
  virtual bool isPeriodic() const { return false; }
  virtual bool isPlanar() const { return true; }
  virtual Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& type) const;

  virtual Acad::ErrorStatus getStartParam(double& param) const;
  virtual Acad::ErrorStatus getEndParam(double& param) const;
  virtual Acad::ErrorStatus getStartPoint(AcGePoint3d& point) const;
  virtual Acad::ErrorStatus getEndPoint(AcGePoint3d& point) const;
  // eInvalidInput for a parameter, distance or point off the curve.
  virtual Acad::ErrorStatus getPointAtParam(double param, AcGePoint3d& point) const;
  virtual Acad::ErrorStatus getParamAtPoint(const AcGePoint3d& point, double& param) const;
  virtual Acad::ErrorStatus getDistAtParam(double param, double& dist) const;
  virtual Acad::ErrorStatus getParamAtDist(double dist, double& param) const;
  virtual Acad::ErrorStatus getDistAtPoint(const AcGePoint3d& point, double& dist) const;
  virtual Acad::ErrorStatus getPointAtDist(double dist, AcGePoint3d& point) const;
  virtual Acad::ErrorStatus getFirstDeriv(double param, AcGeVector3d& deriv) const;
  virtual Acad::ErrorStatus getFirstDeriv(const AcGePoint3d& point, AcGeVector3d& deriv) const;
  virtual Acad::ErrorStatus getSecondDeriv(double param, AcGeVector3d& deriv) const;
  virtual Acad::ErrorStatus getSecondDeriv(const AcGePoint3d& point, AcGeVector3d& deriv) const;
  // The nearest curve point; with extend, on the curve extended beyond its
  // ends (lines and rays unbounded, arcs their full circle).
  virtual Acad::ErrorStatus getClosestPointTo(const AcGePoint3d& point, AcGePoint3d& result,
                                              bool extend = false) const;
  // The same, seen along a projection direction.
  virtual Acad::ErrorStatus getClosestPointTo(const AcGePoint3d& point, const AcGeVector3d& direction,
                                              AcGePoint3d& result, bool extend = false) const;
  // New curves (owned by the caller) at the distance; see the file comment.
  virtual Acad::ErrorStatus getOffsetCurves(double distance, AcDbVoidPtrArray& curves) const;
  virtual Acad::ErrorStatus getOffsetCurvesGivenPlaneNormal(const AcGeVector3d& normal, double distance,
                                                            AcDbVoidPtrArray& curves) const;
  // Area enclosed (closed curves; open ones as if closed by a line).
  virtual Acad::ErrorStatus getArea(double& area) const;

  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  Acad::ErrorStatus getOsnapPoints(AcDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark,
                                   const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                   const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                   AcDbIntArray& geomIds) const override;
  Acad::ErrorStatus intersectWith(const AcDbEntity* other, AcDb::Intersect mode, AcGePoint3dArray& points,
                                  std::intptr_t thisGsMarker = 0,
                                  std::intptr_t otherGsMarker = 0) const override;
  Acad::ErrorStatus intersectWith(const AcDbEntity* other, AcDb::Intersect mode, const AcGePlane& projPlane,
                                  AcGePoint3dArray& points, std::intptr_t thisGsMarker = 0,
                                  std::intptr_t otherGsMarker = 0) const override;

  // ---- project extensions -------------------------------------------------
  // The curve as a chain of lines and arcs (or sampled pieces) with the
  // curve's own parameters; the engine behind every query above.
  virtual ov::db::CurvePath ovPath() const = 0;

 protected:
  AcDbCurve() = default;
  AcDbCurve(const AcDbCurve&) = default;
  AcDbCurve& operator=(const AcDbCurve&) = default;
};
