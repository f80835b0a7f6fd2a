// Straight curves: the line segment, the ray and the construction line.
#pragma once

#include "platform/cad/db/Curve.h"

// A segment held as its two end points. Length and direction are worked out from them when asked
// for, so moving one end needs no other update.
class AcDbLine : public AcDbCurve {
  OV_DB_DECLARE(AcDbLine)

 public:
  AcDbLine() = default;
  AcDbLine(const AcGePoint3d& start, const AcGePoint3d& end) : start_(start), end_(end) {}
  AcGePoint3d startPoint() const { return start_; }
  Acad::ErrorStatus setStartPoint(const AcGePoint3d& p);
  AcGePoint3d endPoint() const { return end_; }
  Acad::ErrorStatus setEndPoint(const AcGePoint3d& p);
  double thickness() const { return thickness_; }
  Acad::ErrorStatus setThickness(double t);
  AcGeVector3d normal() const { return normal_; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& n);
  // A straight segment lies in a plane wherever its ends are, so the points need no check.
  bool isPlanar() const override { return true; }

  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus getOffsetCurves(double distance, AcDbVoidPtrArray& curves) const override;
  ov::db::CurvePath ovPath() const override;

  bool worldDraw(AcGiWorldDraw* mode) override;

 private:
  AcGePoint3d start_, end_;
  double thickness_ = 0.0;
  // setNormal and transformBy store it at unit length. It decides which side getOffsetCurves takes
  // as the right.
  AcGeVector3d normal_{0, 0, 1};
};

// A half-line from base_ along dir_. It holds no normal, so offsetting picks a reference axis from
// the direction.
class AcDbRay : public AcDbCurve {
  OV_DB_DECLARE(AcDbRay)

 public:
  AcDbRay() = default;
  AcGePoint3d basePoint() const { return base_; }
  void setBasePoint(const AcGePoint3d& p);
  AcGeVector3d unitDir() const { return dir_; }
  void setUnitDir(const AcGeVector3d& v);
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus getOffsetCurves(double distance, AcDbVoidPtrArray& curves) const override;
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  ov::db::CurvePath ovPath() const override;

 private:
  AcGePoint3d base_;
  // Starts along X, so a ray whose direction was not set still has a usable one.
  AcGeVector3d dir_{1, 0, 0};
};

// Holds the same data as the ray but extends both ways from base_. Reversing dir_ therefore keeps
// the same set of points and changes only the sense of the parameter and, with Z or X as
// reference, the side of an offset.
class AcDbXline : public AcDbCurve {
  OV_DB_DECLARE(AcDbXline)

 public:
  AcDbXline() = default;
  AcGePoint3d basePoint() const { return base_; }
  void setBasePoint(const AcGePoint3d& p);
  AcGeVector3d unitDir() const { return dir_; }
  void setUnitDir(const AcGeVector3d& v);
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus getOffsetCurves(double distance, AcDbVoidPtrArray& curves) const override;
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  ov::db::CurvePath ovPath() const override;

 private:
  AcGePoint3d base_;
  AcGeVector3d dir_{1, 0, 0};
};
