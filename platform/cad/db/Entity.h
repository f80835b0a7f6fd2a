// AcDbEntity: an object with graphics, owned by a block table record.
// Keeps the properties every entity has (layer, colour, linetype and its
// scale, lineweight, visibility) and declares the geometric operations
// (transform, extents, explode, intersections) the entity classes answer.
#pragma once

#include <vector>

#include "platform/cad/db/Color.h"
#include "platform/cad/db/Object.h"
#include "platform/cad/db/OsnapMode.h"
#include "platform/cad/ge/Matrix3d.h"
#include "platform/cad/ge/Plane.h"
#include "platform/cad/ge/Point3d.h"

class AcDbEntity;
class AcGiWorldDraw;

// Objects handed out by explode and offsets (new, not in a database).
using AcDbVoidPtrArray = std::vector<AcRxObject*>;

// An axis-aligned box; empty until the first point is added.
class AcDbExtents {
 public:
  AcDbExtents() = default;
  AcDbExtents(const AcGePoint3d& minPoint, const AcGePoint3d& maxPoint)
      : min_(minPoint), max_(maxPoint), empty_(false) {}
  const AcGePoint3d& minPoint() const { return min_; }
  const AcGePoint3d& maxPoint() const { return max_; }
  bool isEmpty() const { return empty_; }
  void addPoint(const AcGePoint3d& p);
  void addExt(const AcDbExtents& other);
  Acad::ErrorStatus set(const AcGePoint3d& minPoint, const AcGePoint3d& maxPoint);
  void transformBy(const AcGeMatrix3d& xform);

 private:
  AcGePoint3d min_, max_;
  bool empty_ = true;
};

class AcDbEntity : public AcDbObject {
  OV_RX_DECLARE(AcDbEntity)

 public:
  AcDbEntity() = default;

  // The block table record that owns the entity.
  AcDbObjectId blockId() const;

  // Layer by name (looked up in the entity's database, or in the working
  // database while the entity belongs to none) or by id.
  std::string layer() const;
  AcDbObjectId layerId() const { return layer_; }
  Acad::ErrorStatus setLayer(const char* name, bool doSubents = true);
  Acad::ErrorStatus setLayer(AcDbObjectId id, bool doSubents = true);

  AcCmColor color() const { return color_; }
  Acad::ErrorStatus setColor(const AcCmColor& color, bool doSubents = true);
  int colorIndex() const { return color_.colorIndex(); }
  Acad::ErrorStatus setColorIndex(int index, bool doSubents = true);

  // Linetype by name ("BYLAYER", "BYBLOCK", "_BYLAYER" or a table name).
  std::string linetype() const;
  AcDbObjectId linetypeId() const { return linetype_; }
  Acad::ErrorStatus setLinetype(const char* name, bool doSubents = true);
  Acad::ErrorStatus setLinetype(AcDbObjectId id, bool doSubents = true);
  double linetypeScale() const { return ovRareScale(); }
  Acad::ErrorStatus setLinetypeScale(double scale, bool doSubents = true);
  AcDb::LineWeight lineWeight() const { return static_cast<AcDb::LineWeight>(lineweight_); }
  Acad::ErrorStatus setLineWeight(AcDb::LineWeight weight, bool doSubents = true);
  AcDb::Visibility visibility() const { return visible_ ? AcDb::kVisible : AcDb::kInvisible; }
  Acad::ErrorStatus setVisibility(AcDb::Visibility v, bool doSubents = true);

  // The database's current layer, colour, linetype, its scale and
  // lineweight (the working database when none is given).
  void setDatabaseDefaults(AcDbDatabase* db = nullptr);
  // Takes layer, colour, linetype, scale, lineweight and visibility over.
  Acad::ErrorStatus setPropertiesFrom(const AcDbEntity* other, bool doSubents = true);

  // Geometry. The base class moves only extended-data positions.
  virtual Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform);
  virtual Acad::ErrorStatus getTransformedCopy(const AcGeMatrix3d& xform, AcDbEntity*& copy) const;
  virtual Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const;
  // New entities (owned by the caller) that together replace this one.
  virtual Acad::ErrorStatus explode(AcDbVoidPtrArray& entities) const;
  // Points where this entity meets another (both taken as curves where
  // they are; see AcDbCurve). Non-curves answer eNotApplicable.
  virtual Acad::ErrorStatus intersectWith(const AcDbEntity* other, AcDb::Intersect mode,
                                          AcGePoint3dArray& points, std::intptr_t thisGsMarker = 0,
                                          std::intptr_t otherGsMarker = 0) const;
  virtual Acad::ErrorStatus intersectWith(const AcDbEntity* other, AcDb::Intersect mode,
                                          const AcGePlane& projPlane, AcGePoint3dArray& points,
                                          std::intptr_t thisGsMarker = 0,
                                          std::intptr_t otherGsMarker = 0) const;

  // The points an object snap of that mode finds on the entity near the
  // pick (perpendicular: from lastPoint). Entities without such points
  // answer none; the base class answers eNotApplicable.
  virtual Acad::ErrorStatus getOsnapPoints(AcDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark,
                                           const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                           const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                           AcDbIntArray& geomIds) const;

  // Draws the entity through the drawing it is handed (a jig's entity is
  // shown so); the base draws nothing. True: no view-dependent drawing.
  virtual bool worldDraw(AcGiWorldDraw* mode);

  // Display requests: nothing is drawn here.
  void recordGraphicsModified(bool = true) {}
  Acad::ErrorStatus draw() { return Acad::eOk; }
  // Nothing is drawn here: the transcript records "highlight HANDLE" and
  // "unhighlight HANDLE" (transient graphics).
  Acad::ErrorStatus highlight() const;
  Acad::ErrorStatus unhighlight() const;

  // ---- project extensions -------------------------------------------------
  void ovVisitReferences(const ov::db::ReferenceVisitor& visit) override;
  // Properties never set (layer, colour, linetype, its scale, lineweight)
  // take the database's defaults when the entity is appended.
  bool ovHasUnsetProperties() const { return unset_ != 0; }
  void ovApplyDefaults(AcDbDatabase* db);
  // Makes names that refer to another database point at this one's records
  // of the same name (entities built for one drawing, appended to another).
  void ovRebindProperties(AcDbDatabase* db);

  static void describe(ov::db::TableBuilder<AcDbEntity>& t);

 protected:
  AcDbEntity(const AcDbEntity&) = default;
  AcDbEntity& operator=(const AcDbEntity&) = default;

  // Applies a property to the entity's own sub-entities (vertices, attributes).
  virtual void ovPropagateProperties() {}

  AcDbObjectId layer_;
  AcCmColor color_;
  AcDbObjectId linetype_;  // null: by layer
  // The small fields in the bytes they need (entities come by the million;
  // the lineweight is a group of 16 bits in files).
  std::int16_t lineweight_ = AcDb::kLnWtByLayer;  // an AcDb::LineWeight
  bool visible_ = true;
  // Bits of properties not set yet: 1 layer, 2 colour, 4 linetype, 8
  // linetype scale, 16 lineweight.
  std::uint8_t unset_ = 31;
};
