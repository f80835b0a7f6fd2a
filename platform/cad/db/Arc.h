// Circles and circular arcs. They are kept in their plane's coordinate
// system (as the drawing file and entity lists give them): centre and
// angles in OCS, with the normal; the accessors speak world coordinates.
#pragma once

#include "platform/cad/db/Curve.h"

// Holds the plane, centre and radius that arcs share. Whatever changes normal_ must also recompute
// ocsCenter_, or the circle moves in the world. Derived classes reach the fields directly and so
// bypass the checks in the setters.
class AcDbCircle : public AcDbCurve {
  OV_DB_DECLARE(AcDbCircle)

 public:
  AcDbCircle() = default;
  AcDbCircle(const AcGePoint3d& center, const AcGeVector3d& normal, double radius);
  // Computed from ocsCenter_ and normal_ on each call, so keep the result when it is needed
  // repeatedly.
  AcGePoint3d center() const;
  Acad::ErrorStatus setCenter(const AcGePoint3d& p);
  double radius() const { return radius_; }
  Acad::ErrorStatus setRadius(double r);
  AcGeVector3d normal() const { return normal_; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& n);
  double thickness() const { return thickness_; }
  Acad::ErrorStatus setThickness(double t);
  double circumference() const;
  bool isClosed() const override { return true; }
  bool isPeriodic() const override { return true; }

  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus getOffsetCurves(double distance, AcDbVoidPtrArray& curves) const override;
  bool worldDraw(AcGiWorldDraw* mode) override;
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  Acad::ErrorStatus getOsnapPoints(AcDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark,
                                   const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                   const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                   AcDbIntArray& geomIds) const override;
  ov::db::CurvePath ovPath() const override;

 protected:
  // In plane coordinates, not world ones. It equals the world centre when the normal is +Z.
  AcGePoint3d ocsCenter_;
  // Zero only until a radius is given: setRadius and the file reader both demand a value above
  // zero.
  double radius_ = 0.0;
  double thickness_ = 0.0;
  // Kept at unit length by the constructor, setNormal and transforms.
  AcGeVector3d normal_{0, 0, 1};
};

// Adds a start and an end angle to the circle and overrides what depends on having ends. The arc
// runs counterclockwise about the normal from start to end.
class AcDbArc : public AcDbCircle {
  OV_DB_DECLARE(AcDbArc)

 public:
  AcDbArc() = default;
  AcDbArc(const AcGePoint3d& center, double radius, double startAngle, double endAngle);
  AcDbArc(const AcGePoint3d& center, const AcGeVector3d& normal, double radius, double startAngle,
          double endAngle);
  double startAngle() const { return start_; }
  Acad::ErrorStatus setStartAngle(double a);
  double endAngle() const { return end_; }
  Acad::ErrorStatus setEndAngle(double a);
  double totalAngle() const;
  // Radius times sweep in radians: radius 2 over a quarter turn gives π.
  double length() const { return radius_ * totalAngle(); }
  // Stays false even when equal angles make the sweep a full turn.
  bool isClosed() const override { return false; }
  bool isPeriodic() const override { return false; }

  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus getOffsetCurves(double distance, AcDbVoidPtrArray& curves) const override;
  bool worldDraw(AcGiWorldDraw* mode) override;
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  Acad::ErrorStatus getOsnapPoints(AcDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark,
                                   const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                   const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                   AcDbIntArray& geomIds) const override;
  ov::db::CurvePath ovPath() const override;

 private:
  // Radians from the plane's x axis, brought into one turn whenever set. start_ may be larger than
  // end_ when the arc crosses angle zero.
  double start_ = 0.0;
  double end_ = 0.0;
};
