// The complex polylines: a header entity that owns vertex entities and a
// SEQEND (2D and 3D polylines, polyface and polygon meshes). Vertices are
// objects of their own; a polyline that is not in a database yet keeps
// its vertices pending and adds them when it is appended.
#pragma once

#include <memory>

#include "platform/cad/db/Curve.h"
#include "platform/cad/db/FiniteInput.h"

class AcDbVertex;
class AcDbObjectIterator;

// Adds no data to AcDbEntity. Its owner keeps its id in AcDbComplexEntityData::seqend, apart from
// the sub-entity ids in ids, so code that handles everything an owner holds has to deal with both.
class AcDbSequenceEnd : public AcDbEntity {
  OV_DB_DECLARE(AcDbSequenceEnd)

 public:
  AcDbSequenceEnd() = default;
};

// Walks a polyline's vertices or a block reference's attributes.
class AcDbObjectIterator {
 public:
  // The list is taken by value and moved in, so the walk runs over a snapshot: ids added to the
  // owner later do not show up in an iterator already made.
  explicit AcDbObjectIterator(AcDbObjectIdArray ids) : ids_(std::move(ids)) {}
  // The size is cast to signed before 1 is taken off, so an empty list gives -1 and done() is true
  // at once instead of the index wrapping round. With five ids, start(true) sets pos_ to 4.
  void start(bool atEnd = false) { pos_ = atEnd ? static_cast<long>(ids_.size()) - 1 : 0; }
  // Tests both ends because the walk can go either way: running forwards ends at size(), running
  // backwards ends at -1.
  bool done() const { return pos_ < 0 || pos_ >= static_cast<long>(ids_.size()); }
  // Checks no bounds. A step off either end leaves pos_ outside the list, where done() answers
  // true, and a step the other way from there comes back onto the nearest id.
  void step(bool backwards = false, bool /*skipErased*/ = true) { pos_ += backwards ? -1 : 1; }
  // The done() test comes first so that a negative pos_ is not cast to a huge index; outside the
  // list the result is a default-constructed id.
  AcDbObjectId objectId() const { return done() ? AcDbObjectId() : ids_[static_cast<std::size_t>(pos_)]; }
  // The object of the current id opened for read (callers close it).
  AcDbEntity* entity() const;

 private:
  AcDbObjectIdArray ids_;
  long pos_ = 0;
};

// What complex entities share: owned sub-entities by id, and pending ones.
class AcDbComplexEntityData {
 public:
  AcDbComplexEntityData() = default;
  // A member-wise copy would copy the shared pointers in pending, leaving two owners with the same
  // vertex objects, and would list the same resident ids under both. Keep this in mind when adding
  // a field, since a hand-written copy does not pick it up by itself.
  AcDbComplexEntityData(const AcDbComplexEntityData& other);
  AcDbComplexEntityData& operator=(const AcDbComplexEntityData& other);
  AcDbObjectIdArray ids;                             // resident sub-entities in order
  std::vector<std::shared_ptr<AcDbEntity>> pending;  // added before the owner became resident
  AcDbObjectId seqend;
};

class AcDb2dVertex;
class AcDb3dPolylineVertex;

// The vertices hold OCS positions, so a caller that wants world coordinates goes through
// vertexPosition() and not the vertex's own position().
class AcDb2dPolyline : public AcDbCurve {
  OV_DB_DECLARE(AcDb2dPolyline)

 public:
  AcDb2dPolyline() = default;
  AcDb2dPolyline(AcDb::Poly2dType type, const AcGePoint3dArray& vertices, double elevation = 0.0,
                 bool closed = false, double defStartWidth = 0.0, double defEndWidth = 0.0,
                 const std::vector<double>* bulges = nullptr);
  AcDb::Poly2dType polyType() const;
  Acad::ErrorStatus setPolyType(AcDb::Poly2dType type);
  // Closed is bit 1 of flags_, the same bit that AcDb3dPolyline tests and that AcDbPolygonMesh
  // uses for its M direction.
  bool isClosed() const override { return (flags_ & 1) != 0; }
  Acad::ErrorStatus makeClosed();
  Acad::ErrorStatus makeOpen();
  double elevation() const { return elevation_; }
  Acad::ErrorStatus setElevation(double e);
  AcGeVector3d normal() const { return normal_; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& n);
  double defaultStartWidth() const { return defStart_; }
  double defaultEndWidth() const { return defEnd_; }
  // Appends a vertex (owned by the polyline from then on).
  Acad::ErrorStatus appendVertex(AcDb2dVertex* vertex);
  Acad::ErrorStatus appendVertex(AcDbObjectId& id, AcDb2dVertex* vertex);
  AcDbObjectIterator* vertexIterator() const;
  // The position of a vertex in world coordinates.
  AcGePoint3d vertexPosition(const AcDb2dVertex& vertex) const;
  int ovFlags() const { return flags_; }

  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus explode(AcDbVoidPtrArray& entities) const override;
  ov::db::CurvePath ovPath() const override;
  void ovOwnedObjects(AcDbObjectIdArray& ids) const override;
  void ovVisitReferences(const ov::db::ReferenceVisitor& visit) override;
  Acad::ErrorStatus ovBecameResident() override;
  Acad::ErrorStatus erase(bool erasing = true) override;
  // Hands out the lists themselves, so a change made through this reference bypasses
  // appendVertex().
  AcDbComplexEntityData& ovComplex() { return sub_; }
  const AcDbComplexEntityData& ovComplex() const { return sub_; }
  // The vertices: resident ones read, pending ones as they are.
  std::vector<const AcDbVertex*> ovVertexObjects(std::vector<AcDbObject*>& toClose) const;

 protected:
  void ovPropagateProperties() override;

 private:
  // AcDbPolyline can reach the fields below directly, so a change to their meaning has to be
  // checked against that class as well.
  friend class AcDbPolyline;
  int flags_ = 0;
  double elevation_ = 0.0;
  double thickness_ = 0.0;
  double defStart_ = 0.0, defEnd_ = 0.0;
  int curveType_ = 0;  // 75
  // With the default normal of +Z the object axes coincide with the world axes.
  AcGeVector3d normal_{0, 0, 1};
  AcDbComplexEntityData sub_;
};

// Unlike the 2D polyline it has no normal, elevation or widths, because its vertices hold world
// coordinates.
class AcDb3dPolyline : public AcDbCurve {
  OV_DB_DECLARE(AcDb3dPolyline)

 public:
  AcDb3dPolyline() = default;
  AcDb3dPolyline(AcDb::Poly3dType type, const AcGePoint3dArray& vertices, bool closed = false);
  AcDb::Poly3dType polyType() const;
  bool isClosed() const override { return (flags_ & 1) != 0; }
  bool isPlanar() const override;
  Acad::ErrorStatus makeClosed();
  Acad::ErrorStatus makeOpen();
  Acad::ErrorStatus appendVertex(AcDb3dPolylineVertex* vertex);
  Acad::ErrorStatus appendVertex(AcDbObjectId& id, AcDb3dPolylineVertex* vertex);
  AcDbObjectIterator* vertexIterator() const;
  int ovFlags() const { return flags_; }

  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus explode(AcDbVoidPtrArray& entities) const override;
  ov::db::CurvePath ovPath() const override;
  void ovOwnedObjects(AcDbObjectIdArray& ids) const override;
  void ovVisitReferences(const ov::db::ReferenceVisitor& visit) override;
  Acad::ErrorStatus ovBecameResident() override;
  Acad::ErrorStatus erase(bool erasing = true) override;
  AcDbComplexEntityData& ovComplex() { return sub_; }
  const AcDbComplexEntityData& ovComplex() const { return sub_; }

 protected:
  void ovPropagateProperties() override;

 private:
  // Starts with bit 1 clear, so a new polyline is open: 8 reads as open, 9 as closed. The four
  // owners here start from different values (0, 8, 64 and 16).
  int flags_ = 8;
  int curveType_ = 0;
  AcDbComplexEntityData sub_;
};

// Polyface mesh: vertices (positions) and face records (four vertex
// numbers from 1; negative for an invisible edge, 0 for an unused corner).
class AcDbPolyFaceMesh : public AcDbEntity {
  OV_DB_DECLARE(AcDbPolyFaceMesh)

 public:
  AcDbPolyFaceMesh() = default;
  short numVertices() const;
  short numFaces() const;
  Acad::ErrorStatus appendVertex(class AcDbPolyFaceMeshVertex* vertex);
  Acad::ErrorStatus appendFaceRecord(class AcDbFaceRecord* face);
  AcDbObjectIterator* vertexIterator() const;

  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  void ovOwnedObjects(AcDbObjectIdArray& ids) const override;
  void ovVisitReferences(const ov::db::ReferenceVisitor& visit) override;
  Acad::ErrorStatus ovBecameResident() override;
  Acad::ErrorStatus erase(bool erasing = true) override;
  AcDbComplexEntityData& ovComplex() { return sub_; }
  const AcDbComplexEntityData& ovComplex() const { return sub_; }

 protected:
  void ovPropagateProperties() override;

 private:
  // Owner flags and vertex flags are separate sets of bits. This 64 belongs to the mesh; on a
  // vertex, 64 alone means a polygon mesh vertex, and this mesh's own vertices carry 192.
  int flags_ = 64;
  AcGeVector3d normal_{0, 0, 1};
  AcDbComplexEntityData sub_;
};

// Polygon mesh: an M by N grid of vertices.
class AcDbPolygonMesh : public AcDbEntity {
  OV_DB_DECLARE(AcDbPolygonMesh)

 public:
  AcDbPolygonMesh() = default;
  AcDbPolygonMesh(AcDb::PolyMeshType type, short mSize, short nSize, const AcGePoint3dArray& vertices,
                  bool mClosed = false, bool nClosed = false);
  short mSize() const { return m_; }
  short nSize() const { return n_; }
  bool isMClosed() const { return (flags_ & 1) != 0; }
  // N has its own bit, so the two directions close independently. Starting from 16, a mesh closed
  // both ways has 16 + 1 + 32 = 49.
  bool isNClosed() const { return (flags_ & 32) != 0; }
  // The stored integer is cast without a range check, so a value outside the enumeration comes
  // through unchanged.
  AcDb::PolyMeshType polyMeshType() const { return static_cast<AcDb::PolyMeshType>(surfaceType_); }
  Acad::ErrorStatus appendVertex(class AcDbPolygonMeshVertex* vertex);
  AcDbObjectIterator* vertexIterator() const;

  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  void ovOwnedObjects(AcDbObjectIdArray& ids) const override;
  void ovVisitReferences(const ov::db::ReferenceVisitor& visit) override;
  Acad::ErrorStatus ovBecameResident() override;
  Acad::ErrorStatus erase(bool erasing = true) override;
  AcDbComplexEntityData& ovComplex() { return sub_; }
  const AcDbComplexEntityData& ovComplex() const { return sub_; }

 protected:
  void ovPropagateProperties() override;

 private:
  int flags_ = 16;
  // The grid has M times N vertices, so a 4 by 3 mesh needs 12. The default of 0 by 0 is an empty
  // grid.
  short m_ = 0, n_ = 0;
  short mDensity_ = 0, nDensity_ = 0;
  int surfaceType_ = 0;
  AcGeVector3d normal_{0, 0, 1};
  AcDbComplexEntityData sub_;
};

// Vertices. Group 70 tells the kinds apart in files and entity lists:
// 0/1/2/8/16 2D, 32 3D polyline, 64 polygon mesh, 128 face record, 192
// polyface mesh vertex (with 16 / 1 for spline frame and fit vertices).
class AcDbVertex : public AcDbEntity {
  OV_RX_DECLARE(AcDbVertex)

 public:
  // The position as the file holds it (OCS for 2D vertices, WCS else).
  AcGePoint3d position() const { return position_; }
  // The check comes before the assignment, so a refused point leaves the old position in place.
  // The setters of AcDb2dVertex follow the same pattern.
  Acad::ErrorStatus setPosition(const AcGePoint3d& p) {
    if (!ov::db::allFiniteInput(p)) return Acad::eInvalidInput;
    position_ = p;
    return Acad::eOk;
  }
  int ovVertexFlags() const { return flags_; }
  // Replaces the whole value, including the bits that tell the vertex kind. To mark a 3D polyline
  // vertex as a spline frame point, pass 32 | 16 = 48; passing 16 alone would make it read as a 2D
  // vertex.
  void ovSetVertexFlags(int flags) { flags_ = flags; }
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;

  static void describe(ov::db::TableBuilder<AcDbVertex>& t);

 protected:
  // Construction and copying are protected, so a bare AcDbVertex cannot be made or sliced off from
  // outside; the derived types supply the kind bits.
  AcDbVertex() = default;
  AcDbVertex(const AcDbVertex&) = default;
  AcDbVertex& operator=(const AcDbVertex&) = default;
  AcGePoint3d position_;
  int flags_ = 0;
};

// The default constructor leaves flags_ at 0, which is itself a 2D kind, so unlike the other
// vertex types it sets no bit.
class AcDb2dVertex : public AcDbVertex {
  OV_DB_DECLARE(AcDb2dVertex)

 public:
  AcDb2dVertex() = default;
  AcDb2dVertex(const AcGePoint3d& position, double bulge = 0.0, double startWidth = 0.0,
               double endWidth = 0.0, double tangent = 0.0);
  AcDb::Vertex2dType vertexType() const;
  // The bulge is the tangent of a quarter of the arc's included angle: 0 is a straight segment, 1
  // a half circle (tan 45°), and a negative value runs clockwise.
  double bulge() const { return bulge_; }
  Acad::ErrorStatus setBulge(double b) {
    if (!ov::db::allFiniteInput(b)) return Acad::eInvalidInput;
    bulge_ = b;
    return Acad::eOk;
  }
  double startWidth() const { return startWidth_; }
  double endWidth() const { return endWidth_; }
  Acad::ErrorStatus setStartWidth(double w) {
    if (!ov::db::allFiniteInput(w)) return Acad::eInvalidInput;
    startWidth_ = w;
    return Acad::eOk;
  }
  Acad::ErrorStatus setEndWidth(double w) {
    if (!ov::db::allFiniteInput(w)) return Acad::eInvalidInput;
    endWidth_ = w;
    return Acad::eOk;
  }
  double tangent() const { return tangent_; }
  bool isTangentUsed() const { return (flags_ & 2) != 0; }
  // Stores the direction only. Bit 2 is left alone, so isTangentUsed() does not become true until
  // useTangent() is called.
  Acad::ErrorStatus setTangent(double tangent) {
    if (!ov::db::allFiniteInput(tangent)) return Acad::eInvalidInput;
    tangent_ = tangent;
    return Acad::eOk;
  }
  Acad::ErrorStatus useTangent() {
    flags_ |= 2;
    return Acad::eOk;
  }
  // Clears bit 2 and keeps the others, so 3 becomes 1. The value in tangent_ stays, and
  // useTangent() brings it back into use.
  Acad::ErrorStatus ignoreTangent() {
    flags_ &= ~2;
    return Acad::eOk;
  }
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;

 private:
  double bulge_ = 0.0;
  double startWidth_ = 0.0, endWidth_ = 0.0;
  double tangent_ = 0.0;
};

class AcDb3dPolylineVertex : public AcDbVertex {
  OV_DB_DECLARE(AcDb3dPolylineVertex)

 public:
  // flags_ is a member of the base class, so it is assigned in the body; a derived constructor
  // cannot name it in its initializer list.
  AcDb3dPolylineVertex() { flags_ = 32; }
  // Delegates to the default constructor first, so that the kind bit is set on this path too. The
  // two mesh vertex types do the same.
  explicit AcDb3dPolylineVertex(const AcGePoint3d& position) : AcDb3dPolylineVertex() {
    position_ = position;
  }
  AcDb::Vertex3dType vertexType() const;
};

class AcDbPolyFaceMeshVertex : public AcDbVertex {
  OV_DB_DECLARE(AcDbPolyFaceMeshVertex)

 public:
  // 192 is 128 + 64, so it shares a bit with face records and another with polygon mesh vertices.
  // Telling the kinds apart takes both bits: (flags & 192) == 192 here, 128 for a face record, 64
  // for a polygon mesh vertex.
  AcDbPolyFaceMeshVertex() { flags_ = 192; }
  explicit AcDbPolyFaceMeshVertex(const AcGePoint3d& position) : AcDbPolyFaceMeshVertex() {
    position_ = position;
  }
};

// Derives from AcDbVertex so that it can be kept in the same sub-entity list as the positions, but
// its data is the corner numbers.
class AcDbFaceRecord : public AcDbVertex {
  OV_DB_DECLARE(AcDbFaceRecord)

 public:
  AcDbFaceRecord() { flags_ = 128; }
  AcDbFaceRecord(short v0, short v1, short v2, short v3);
  // The vertex number (1-based, negative for an invisible edge, 0 unused).
  Acad::ErrorStatus getVertexAt(int corner, short& index) const;
  // corner picks one of the four entries of index_ and so runs from 0 to 3, while the vertex
  // numbers stored there count from 1.
  Acad::ErrorStatus setVertexAt(int corner, short index);
  // Vertex numbers do not change when the mesh moves, so there is nothing to transform. Answering
  // eOk lets a caller transform vertices and face records alike.
  Acad::ErrorStatus transformBy(const AcGeMatrix3d&) override { return Acad::eOk; }

 private:
  // A new record has no corner in use. {1, 2, -3, 0} is a triangle over vertices 1, 2 and 3 with
  // one invisible edge. Being short, an entry can name vertices up to 32767 only.
  short index_[4] = {0, 0, 0, 0};
};

class AcDbPolygonMeshVertex : public AcDbVertex {
  OV_DB_DECLARE(AcDbPolygonMeshVertex)

 public:
  AcDbPolygonMeshVertex() { flags_ = 64; }
  explicit AcDbPolygonMeshVertex(const AcGePoint3d& position) : AcDbPolygonMeshVertex() {
    position_ = position;
  }
};
