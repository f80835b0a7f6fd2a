// Entities without parameters of a curve: points, 3D faces, 2D solids and
// traces.
#pragma once

#include <memory>

#include "platform/cad/db/Entity.h"

class AcDbPoint : public AcDbEntity {
  OV_DB_DECLARE(AcDbPoint)

 public:
  AcDbPoint() = default;
  explicit AcDbPoint(const AcGePoint3d& position) : position_(position) {}
  AcDbPoint(const AcDbPoint& other);
  AcDbPoint& operator=(const AcDbPoint& other);
  AcGePoint3d position() const { return position_; }
  Acad::ErrorStatus setPosition(const AcGePoint3d& p);
  double thickness() const { return rare_ ? rare_->thickness : 0.0; }
  Acad::ErrorStatus setThickness(double t);
  AcGeVector3d normal() const { return rare_ ? rare_->normal : AcGeVector3d(0, 0, 1); }
  Acad::ErrorStatus setNormal(const AcGeVector3d& n);
  double ecsRotation() const { return rare_ ? rare_->ecsRotation : 0.0; }
  Acad::ErrorStatus setEcsRotation(double a);
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  Acad::ErrorStatus getOsnapPoints(AcDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark,
                                   const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                   const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                   AcDbIntArray& geomIds) const override;

 private:
  // Thickness, normal and rotation, made when one is set: survey points
  // come by the hundred thousand, almost all with the defaults.
  struct Rare {
    double thickness = 0.0;
    AcGeVector3d normal{0, 0, 1};
    double ecsRotation = 0.0;
  };
  Rare& rare();

  AcGePoint3d position_;
  std::unique_ptr<Rare> rare_;
};

class AcDbFace : public AcDbEntity {
  OV_DB_DECLARE(AcDbFace)

 public:
  AcDbFace() = default;
  AcDbFace(const AcGePoint3d& p0, const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& p3,
           bool e0visibility = true, bool e1visibility = true, bool e2visibility = true,
           bool e3visibility = true);
  // Three corners: the fourth repeats the third.
  AcDbFace(const AcGePoint3d& p0, const AcGePoint3d& p1, const AcGePoint3d& p2, bool e0visibility = true,
           bool e1visibility = true, bool e2visibility = true, bool e3visibility = true);
  // Inline: a walk over a stored surface reads the corners of millions.
  Acad::ErrorStatus getVertexAt(int index, AcGePoint3d& p) const {
    if (index < 0 || index > 3) return Acad::eInvalidIndex;
    p = v_[index];
    return Acad::eOk;
  }
  Acad::ErrorStatus setVertexAt(int index, const AcGePoint3d& p);
  Acad::ErrorStatus isEdgeVisibleAt(int index, bool& visible) const;
  Acad::ErrorStatus makeEdgeVisibleAt(int index);
  Acad::ErrorStatus makeEdgeInvisibleAt(int index);
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;

 private:
  // First, so that it takes the entity's spare tail bytes.
  std::int16_t invisible_ = 0;  // bit i: edge i hidden
  AcGePoint3d v_[4];
};

// 2D solid and trace: four corners in their plane's coordinates.
class AcDbTrace : public AcDbEntity {
  OV_DB_DECLARE(AcDbTrace)

 public:
  AcDbTrace() = default;
  AcDbTrace(const AcGePoint3d& p0, const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& p3);
  Acad::ErrorStatus getPointAt(int index, AcGePoint3d& p) const;
  Acad::ErrorStatus setPointAt(int index, const AcGePoint3d& p);
  double thickness() const { return thickness_; }
  AcGeVector3d normal() const { return normal_; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& n);
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;

 protected:
  AcGePoint3d ocs_[4];
  double thickness_ = 0.0;
  AcGeVector3d normal_{0, 0, 1};
};

class AcDbSolid : public AcDbTrace {
  OV_DB_DECLARE(AcDbSolid)

 public:
  AcDbSolid() = default;
  AcDbSolid(const AcGePoint3d& p0, const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& p3)
      : AcDbTrace(p0, p1, p2, p3) {}
  AcDbSolid(const AcGePoint3d& p0, const AcGePoint3d& p1, const AcGePoint3d& p2)
      : AcDbTrace(p0, p1, p2, p2) {}
};

// Bodies of the solid modeller (regions and 3D solids): their data is
// opaque here and kept as read.
class AcDbRegion : public AcDbEntity {
  OV_DB_DECLARE(AcDbRegion)

 public:
  AcDbRegion() = default;
  const ov::db::TagList& ovData() const { return data_; }
  Acad::ErrorStatus transformBy(const AcGeMatrix3d&) override { return Acad::eNotApplicable; }

 private:
  int version_ = 1;
  ov::db::TagList data_;
};

class AcDb3dSolid : public AcDbEntity {
  OV_DB_DECLARE(AcDb3dSolid)

 public:
  AcDb3dSolid() = default;
  const ov::db::TagList& ovData() const { return data_; }
  Acad::ErrorStatus transformBy(const AcGeMatrix3d&) override { return Acad::eNotApplicable; }

 private:
  int version_ = 1;
  ov::db::TagList data_;
};
