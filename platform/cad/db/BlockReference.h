// Block references (INSERT): a placement of a block definition with
// scale, rotation and the attributes it owns.
#pragma once

#include "platform/cad/db/Entity.h"
#include "platform/cad/db/Polyline2d.h"

class AcDbAttribute;

// Scale factors of a block reference.
class AcGeScale3d {
 public:
  AcGeScale3d() = default;
  explicit AcGeScale3d(double s) : sx(s), sy(s), sz(s) {}
  AcGeScale3d(double x, double y, double z) : sx(x), sy(y), sz(z) {}
  double operator[](int i) const { return i == 0 ? sx : (i == 1 ? sy : sz); }
  bool operator==(const AcGeScale3d& o) const { return sx == o.sx && sy == o.sy && sz == o.sz; }
  double sx = 1.0, sy = 1.0, sz = 1.0;
};

class AcDbBlockReference : public AcDbEntity {
  OV_DB_DECLARE(AcDbBlockReference)

 public:
  AcDbBlockReference() = default;
  AcDbBlockReference(const AcGePoint3d& position, AcDbObjectId blockTableRecord);
  AcDbObjectId blockTableRecord() const { return block_; }
  Acad::ErrorStatus setBlockTableRecord(AcDbObjectId id);
  AcGePoint3d position() const;
  Acad::ErrorStatus setPosition(const AcGePoint3d& p);
  AcGeScale3d scaleFactors() const { return scale_; }
  Acad::ErrorStatus setScaleFactors(const AcGeScale3d& s);
  double rotation() const { return rotation_; }
  Acad::ErrorStatus setRotation(double angle);
  AcGeVector3d normal() const { return normal_; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& n);
  // Block coordinates to world coordinates (base point, scale, rotation,
  // normal and position).
  AcGeMatrix3d blockTransform() const;
  Acad::ErrorStatus setBlockTransform(const AcGeMatrix3d& xform);

  Acad::ErrorStatus appendAttribute(AcDbAttribute* attribute);
  Acad::ErrorStatus appendAttribute(AcDbObjectId& id, AcDbAttribute* attribute);
  AcDbObjectIterator* attributeIterator() const;

  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  Acad::ErrorStatus getOsnapPoints(AcDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark,
                                   const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                   const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                   AcDbIntArray& geomIds) const override;
  Acad::ErrorStatus explode(AcDbVoidPtrArray& entities) const override;
  void ovOwnedObjects(AcDbObjectIdArray& ids) const override;
  void ovVisitReferences(const ov::db::ReferenceVisitor& visit) override;
  Acad::ErrorStatus ovBecameResident() override;
  Acad::ErrorStatus erase(bool erasing = true) override;
  AcDbComplexEntityData& ovComplex() { return sub_; }
  const AcDbComplexEntityData& ovComplex() const { return sub_; }

 private:
  AcDbObjectId block_;
  AcGePoint3d ocsPosition_;
  AcGeScale3d scale_;
  double rotation_ = 0.0;
  AcGeVector3d normal_{0, 0, 1};
  AcDbComplexEntityData sub_;
};
