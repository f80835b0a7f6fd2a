/*
 * Implements polylines and meshes whose vertices are separate database entities, along with the
 * vertex, face record and SEQEND classes they own. Each owner keeps its children in an
 * AcDbComplexEntityData: objects in a pending list while the owner has no database, ids once it is
 * resident, with ovBecameResident moving them from one to the other. The ov::db helpers do the
 * shared work on that data, so the owners' overrides call the base class and then pass sub_ on.
 * Geometry queries read both lists through subObjects, and the polylines turn the result into a
 * CurvePath that explode cuts into lines and arcs. The describe methods bind members to group
 * codes for reading and writing.
 */
#include "platform/cad/db/Polyline2d.h"

#include <cmath>

#include "platform/cad/db/Arc.h"
#include "platform/cad/db/CurvePath.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/FieldTable.h"
#include "platform/cad/db/FiniteInput.h"
#include "platform/cad/db/Internal.h"
#include "platform/cad/db/Line.h"

// Four classes share the name POLYLINE and six share VERTEX, so the name alone does not tell which
// class a record belongs to. The bits in group 70 tell them apart, which is why the describe
// methods below force or refuse some of them.
OV_RX_DEFINE(AcDbSequenceEnd, AcDbEntity, "SEQEND")
OV_RX_DEFINE(AcDb2dPolyline, AcDbCurve, "POLYLINE")
OV_RX_DEFINE(AcDb3dPolyline, AcDbCurve, "POLYLINE")
OV_RX_DEFINE(AcDbPolyFaceMesh, AcDbEntity, "POLYLINE")
OV_RX_DEFINE(AcDbPolygonMesh, AcDbEntity, "POLYLINE")
OV_RX_DEFINE(AcDbVertex, AcDbEntity, "VERTEX")
OV_RX_DEFINE(AcDb2dVertex, AcDbVertex, "VERTEX")
OV_RX_DEFINE(AcDb3dPolylineVertex, AcDbVertex, "VERTEX")
OV_RX_DEFINE(AcDbPolyFaceMeshVertex, AcDbVertex, "VERTEX")
OV_RX_DEFINE(AcDbFaceRecord, AcDbVertex, "VERTEX")
OV_RX_DEFINE(AcDbPolygonMeshVertex, AcDbVertex, "VERTEX")

using ov::db::CurvePath;
using ov::db::PathSegment;
using ov::db::peek;

// Empty because a SEQEND adds no fields of its own; it only marks the end of its owner's children.
void AcDbSequenceEnd::describe(ov::db::TableBuilder<AcDbSequenceEnd>&) {}

// The entity is returned open for read, so the caller must close it. The pointer starts as null,
// and a failed open gives null back.
AcDbEntity* AcDbObjectIterator::entity() const {
  AcDbEntity* e = nullptr;
  acdbOpenObject(e, objectId(), AcDb::kForRead);
  return e;
}

// ---- shared handling of owned sub-entities ----------------------------------------

AcDbComplexEntityData::AcDbComplexEntityData(const AcDbComplexEntityData& other)
    : ids(other.ids), seqend(other.seqend) {
  // Resident children are copied as ids only, so the copy names the same database objects as the
  // source. Pending children have no id to share and would otherwise have two owners, so each one
  // is cloned.
  for (const auto& p : other.pending) pending.emplace_back(static_cast<AcDbEntity*>(p->ovCopy()));
}

AcDbComplexEntityData& AcDbComplexEntityData::operator=(const AcDbComplexEntityData& other) {
  // Needed because pending.clear() below would destroy the very objects that a self-assignment is
  // about to clone.
  if (this == &other) return *this;
  ids = other.ids;
  seqend = other.seqend;
  pending.clear();
  for (const auto& p : other.pending) pending.emplace_back(static_cast<AcDbEntity*>(p->ovCopy()));
  return *this;
}

namespace ov::db {

// Appends a sub-entity: resident owners add it to the database at once,
// others keep it until they become resident.
Acad::ErrorStatus appendSubEntity(AcDbEntity& owner, AcDbComplexEntityData& sub, AcDbEntity* child,
                                  AcDbObjectId& id) {
  // Cleared first so that every early return, and the pending case too, leaves the caller with a
  // null id.
  id = AcDbObjectId();
  if (!child) return Acad::eNullEntityPointer;
  if (child->ovStub()) return Acad::eAlreadyInDb;
  // A child takes the owner's properties when it joins; propagate repeats this for children
  // already held.
  child->setPropertiesFrom(&owner, false);
  if (!owner.ovStub()) {
    // From here the pending list owns the child. It gets its id later, when residentSubEntities
    // runs.
    sub.pending.emplace_back(child);
    return Acad::eOk;
  }
  if (!owner.isWriteEnabled()) return Acad::eNotOpenForWrite;
  Acad::ErrorStatus es = owner.database()->ovAdd(id, child, owner.objectId());
  // The id, not the status, decides whether the child was taken. With a null id nothing is
  // recorded and the child stays with the caller; with a valid id it is recorded even if es is not
  // eOk, and es is still passed on.
  if (id.isNull()) return es;
  // The new object comes back from ovAdd open, so it is closed here and the owner keeps just the
  // id.
  child->close();
  sub.ids.push_back(id);
  return es;
}

// Makes pending sub-entities and the SEQEND resident.
Acad::ErrorStatus residentSubEntities(AcDbEntity& owner, AcDbComplexEntityData& sub, bool withSeqend) {
  // The owner must already be in a database when this runs, since db is used without a test.
  AcDbDatabase* db = owner.database();
  for (auto& p : sub.pending) {
    // A clone goes into the database and the pending original is freed by the clear() below, so
    // the two lists never own the same object.
    AcDbEntity* child = static_cast<AcDbEntity*>(p->ovCopy());
    // The wanted handle is handed over explicitly, and before ovAdd, which is where the clone
    // enters the database.
    child->ovSetWantedHandle(p->ovWantedHandle());
    child->setPropertiesFrom(&owner, false);
    AcDbObjectId id;
    db->ovAdd(id, child, owner.objectId());
    if (id.isNull()) {
      // A null id means the database did not take the clone, so it still belongs to this function.
      delete child;
      continue;
    }
    child->close();
    sub.ids.push_back(id);
  }
  sub.pending.clear();
  // The null test keeps an owner that already has a SEQEND from getting a second one.
  if (withSeqend && sub.seqend.isNull()) {
    auto* end = new AcDbSequenceEnd();
    end->setPropertiesFrom(&owner, false);
    db->ovAdd(sub.seqend, end, owner.objectId());
    end->close();
  }
  return Acad::eOk;
}

// Copies the owner's properties to everything it owns: resident children, the SEQEND and pending
// children. The lambda ignores null because seqend has no object until the owner is resident. Only
// resident objects are touched first, as pending ones are not in a database yet.
void propagate(const AcDbEntity& owner, AcDbComplexEntityData& sub) {
  auto apply = [&owner](AcDbEntity* e) {
    if (!e) return;
    ov::db::touch(e);
    e->setPropertiesFrom(&owner, false);
  };
  for (AcDbObjectId id : sub.ids) apply(peek<AcDbEntity>(id));
  apply(peek<AcDbEntity>(sub.seqend));
  for (auto& p : sub.pending) p->setPropertiesFrom(&owner, false);
}

// Sets the erased flag straight on the child's stub instead of calling its erase(). A child
// already in the wanted state is left alone, so the database is not notified twice for the same
// change. The touch must come before the flag is altered.
void setOwnedErased(AcDbObjectId id, bool erasing) {
  AcDbObject* o = peek<AcDbObject>(id);
  if (!o || o->ovStub()->erased == erasing) return;
  ov::db::touch(o);
  o->ovStub()->erased = erasing;
  if (AcDbDatabase* db = o->database()) db->ovNotifyErased(o, erasing);
}

// Works in both directions: erasing is true to erase the children with their owner and false to
// bring them back.
void eraseSubEntities(AcDbComplexEntityData& sub, bool erasing) {
  for (AcDbObjectId id : sub.ids) setOwnedErased(id, erasing);
  setOwnedErased(sub.seqend, erasing);
}

// The loop takes each id by reference, so a visitor that rewrites ids changes the stored ones and
// not a copy. Every child is reported as hard-owned, and a null seqend is not reported.
void visitSubEntities(AcDbComplexEntityData& sub, const ReferenceVisitor& visit) {
  for (AcDbObjectId& id : sub.ids) visit(id, RefKind::HardOwner);
  if (!sub.seqend.isNull()) visit(sub.seqend, RefKind::HardOwner);
}

// Appends to ids without clearing it, so what the base class put there stays. The SEQEND goes
// last, after the vertices.
void ownedSubEntities(const AcDbComplexEntityData& sub, AcDbObjectIdArray& ids) {
  ids.insert(ids.end(), sub.ids.begin(), sub.ids.end());
  if (!sub.seqend.isNull()) ids.push_back(sub.seqend);
}

// The sub-entities to read: resident ones (not erased) or pending ones.
template <class T>
std::vector<const T*> subObjects(const AcDbComplexEntityData& sub) {
  // Resident children come first, then pending ones, each in the order they were added. Objects
  // that are not a T are left out, which lets a polyface mesh keep vertices and face records in
  // one list and ask for either. The pointers do not own anything and hold only while sub is
  // unchanged.
  std::vector<const T*> out;
  for (AcDbObjectId id : sub.ids)
    if (auto* v = peek<T>(id); v && !id.isErased()) out.push_back(v);
  for (const auto& p : sub.pending)
    if (auto* v = T::cast(p.get())) out.push_back(v);
  return out;
}

// For children whose positions are in world coordinates, so each can transform itself. The 2D
// polyline does not use it, because its vertices need the polyline's plane and elevation.
void transformSubEntities(AcDbComplexEntityData& sub, const AcGeMatrix3d& xform) {
  for (AcDbObjectId id : sub.ids) {
    if (auto* e = peek<AcDbEntity>(id)) {
      ov::db::touch(e);
      e->transformBy(xform);
    }
  }
  for (auto& p : sub.pending) p->transformBy(xform);
}

}  // namespace ov::db

// ---- vertices -------------------------------------------------------------------

Acad::ErrorStatus AcDbVertex::transformBy(const AcGeMatrix3d& xform) {
  // The position is moved here, and the base class deals with what every entity has in common.
  position_.transformBy(xform);
  return AcDbEntity::transformBy(xform);
}

void AcDbVertex::describe(ov::db::TableBuilder<AcDbVertex>& t) { t.subclass("AcDbVertex"); }

AcDb2dVertex::AcDb2dVertex(const AcGePoint3d& position, double bulge, double startWidth, double endWidth,
                           double tangent)
    : bulge_(bulge), startWidth_(startWidth), endWidth_(endWidth), tangent_(tangent) {
  position_ = position;
}

// The bits are tested from 16 down, so a vertex with several set gets the first match: flags of 24
// (16 + 8) give a spline control vertex, not a fit vertex.
AcDb::Vertex2dType AcDb2dVertex::vertexType() const {
  if (flags_ & 16) return AcDb::k2dSplineCtlVertex;
  if (flags_ & 8) return AcDb::k2dSplineFitVertex;
  if (flags_ & 1) return AcDb::k2dCurveFitVertex;
  return AcDb::k2dVertex;
}

// 2D vertices live in their polyline's plane; the polyline transforms them.
Acad::ErrorStatus AcDb2dVertex::transformBy(const AcGeMatrix3d& xform) {
  return AcDbEntity::transformBy(xform);
}

void AcDb2dVertex::describe(ov::db::TableBuilder<AcDb2dVertex>& t) {
  using namespace ov::db;
  t.subclass("AcDb2dVertex");
  // Only the position is required. Widths and bulge default to zero, which means a straight
  // segment without width.
  t.point(10, "position", &AcDb2dVertex::position_, {}, kRequired);
  t.real(40, "start width", &AcDb2dVertex::startWidth_, 0.0, kFileOptional);
  t.real(41, "end width", &AcDb2dVertex::endWidth_, 0.0, kFileOptional);
  t.real(42, "bulge", &AcDb2dVertex::bulge_, 0.0, kFileOptional);
  t.int16(70, "flags", &AcDb2dVertex::flags_, 0);
  t.angle(50, "tangent", &AcDb2dVertex::tangent_, 0.0, kOptional);
}

// Same order as for 2D vertices, without the curve-fit case. The default flags of 32 match neither
// test and give a simple vertex, while 48 (32 + 16) gives a control vertex.
AcDb::Vertex3dType AcDb3dPolylineVertex::vertexType() const {
  if (flags_ & 16) return AcDb::k3dControlVertex;
  if (flags_ & 8) return AcDb::k3dFitVertex;
  return AcDb::k3dSimpleVertex;
}

void AcDb3dPolylineVertex::describe(ov::db::TableBuilder<AcDb3dPolylineVertex>& t) {
  using namespace ov::db;
  t.subclass("AcDb3dPolylineVertex");
  t.point(10, "position", &AcDb3dPolylineVertex::position_, {}, kRequired);
  t.int16(70, "flags", &AcDb3dPolylineVertex::flags_, 32);
}

void AcDbPolyFaceMeshVertex::describe(ov::db::TableBuilder<AcDbPolyFaceMeshVertex>& t) {
  using namespace ov::db;
  t.subclass("AcDbPolyFaceMeshVertex");
  t.point(10, "position", &AcDbPolyFaceMeshVertex::position_, {}, kRequired);
  // The default of 192 is 128 + 64. A face record below carries 128 alone, so bit 64 is what
  // separates the two kinds of VERTEX in a polyface mesh.
  t.int16(70, "flags", &AcDbPolyFaceMeshVertex::flags_, 192);
}

// Delegates to the default constructor so the other members are set up before the four corners are
// filled in.
AcDbFaceRecord::AcDbFaceRecord(short v0, short v1, short v2, short v3) : AcDbFaceRecord() {
  index_[0] = v0;
  index_[1] = v1;
  index_[2] = v2;
  index_[3] = v3;
}

// Corners run from 0 to 3. With a corner out of range, index is left as it was.
Acad::ErrorStatus AcDbFaceRecord::getVertexAt(int corner, short& index) const {
  if (corner < 0 || corner > 3) return Acad::eInvalidIndex;
  index = index_[corner];
  return Acad::eOk;
}

Acad::ErrorStatus AcDbFaceRecord::setVertexAt(int corner, short index) {
  if (corner < 0 || corner > 3) return Acad::eInvalidIndex;
  index_[corner] = index;
  return Acad::eOk;
}

void AcDbFaceRecord::describe(ov::db::TableBuilder<AcDbFaceRecord>& t) {
  using namespace ov::db;
  t.subclass("AcDbFaceRecord");
  // Unlike the real vertices, a face record does not require a position, since its content is the
  // four vertex numbers.
  t.point(10, "position", &AcDbFaceRecord::position_, {});
  t.int16(70, "flags", &AcDbFaceRecord::flags_, 128);
  // Corner i is stored under group 71 + i, so corner 0 uses 71 and corner 3 uses 74. The lambdas
  // capture i by value, which lets each field keep its own corner after the loop has moved on.
  for (int i = 0; i < 4; ++i) {
    t.field(
        71 + i, FieldKind::Int16, "vertex number", Tag::int16(71 + i, 0), kOptional,
        [i](const AcDbFaceRecord& f, FieldContext&) { return Tag::int16(71 + i, f.index_[i]); },
        [i](AcDbFaceRecord& f, const Tag& v, FieldContext&) {
          f.index_[i] = static_cast<short>(v.n);
          return true;
        });
  }
}

void AcDbPolygonMeshVertex::describe(ov::db::TableBuilder<AcDbPolygonMeshVertex>& t) {
  using namespace ov::db;
  t.subclass("AcDbPolygonMeshVertex");
  t.point(10, "position", &AcDbPolygonMeshVertex::position_, {}, kRequired);
  t.int16(70, "flags", &AcDbPolygonMeshVertex::flags_, 64);
}

// ---- 2D polyline ------------------------------------------------------------------

AcDb2dPolyline::AcDb2dPolyline(AcDb::Poly2dType type, const AcGePoint3dArray& vertices, double elevation,
                               bool closed, double defStartWidth, double defEndWidth,
                               const std::vector<double>* bulges)
    : elevation_(elevation), defStart_(defStartWidth), defEnd_(defEndWidth) {
  // Comes before the closed bit is set; setPolyType changes only bits 2 and 4, so the two do not
  // disturb each other.
  setPolyType(type);
  if (closed) flags_ |= 1;
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    // The bulge list may be absent or shorter than the vertex list; vertices beyond its end get 0.
    // Three vertices with bulges {1.0} give a half circle followed by straight segments.
    const double b = bulges && i < bulges->size() ? (*bulges)[i] : 0.0;
    // The z of the given points is replaced by the polyline's elevation, so all vertices start in
    // one plane.
    auto* v =
        new AcDb2dVertex(AcGePoint3d(vertices[i].x, vertices[i].y, elevation), b, defStartWidth, defEndWidth);
    sub_.pending.emplace_back(v);
  }
}

AcDb::Poly2dType AcDb2dPolyline::polyType() const {
  // Any curve type other than 5 counts as cubic once bit 4 is set.
  if (flags_ & 4) return curveType_ == 5 ? AcDb::k2dQuadSplinePoly : AcDb::k2dCubicSplinePoly;
  if (flags_ & 2) return AcDb::k2dFitCurvePoly;
  return AcDb::k2dSimplePoly;
}

// Changes the header only; the vertices are neither refitted nor removed. Both type bits are
// cleared first, so an earlier type cannot linger, while the closed bit survives. For example, a
// closed fit curve has flags 3; switching to a quadratic spline clears 2 and adds 4, giving 5 with
// curve type 5.
Acad::ErrorStatus AcDb2dPolyline::setPolyType(AcDb::Poly2dType type) {
  flags_ &= ~(2 | 4);
  curveType_ = 0;
  if (type == AcDb::k2dFitCurvePoly) flags_ |= 2;
  if (type == AcDb::k2dQuadSplinePoly) flags_ |= 4, curveType_ = 5;
  if (type == AcDb::k2dCubicSplinePoly) flags_ |= 4, curveType_ = 6;
  return Acad::eOk;
}

Acad::ErrorStatus AcDb2dPolyline::makeClosed() {
  flags_ |= 1;
  return Acad::eOk;
}

Acad::ErrorStatus AcDb2dPolyline::makeOpen() {
  flags_ &= ~1;
  return Acad::eOk;
}

Acad::ErrorStatus AcDb2dPolyline::setElevation(double e) {
  if (!ov::db::allFiniteInput(e)) return Acad::eInvalidInput;
  elevation_ = e;
  return Acad::eOk;
}

// The zero-length test is needed because such a vector has no direction to normalize. The stored
// normal is always of unit length, so (0, 0, 5) becomes (0, 0, 1); on an error the old one is
// kept.
Acad::ErrorStatus AcDb2dPolyline::setNormal(const AcGeVector3d& n) {
  if (!ov::db::allFiniteInput(n)) return Acad::eInvalidInput;
  if (n.isZeroLength()) return Acad::eInvalidInput;
  normal_ = n.normal();
  return Acad::eOk;
}

Acad::ErrorStatus AcDb2dPolyline::appendVertex(AcDb2dVertex* vertex) {
  AcDbObjectId id;
  return appendVertex(id, vertex);
}

// On success the polyline takes the vertex over. The id stays null while the polyline has no
// database, even though the result is eOk.
Acad::ErrorStatus AcDb2dPolyline::appendVertex(AcDbObjectId& id, AcDb2dVertex* vertex) {
  return ov::db::appendSubEntity(*this, sub_, vertex, id);
}

// Walks the resident ids only, so pending vertices do not appear. The caller deletes the iterator.
AcDbObjectIterator* AcDb2dPolyline::vertexIterator() const { return new AcDbObjectIterator(sub_.ids); }

// Uses the vertex's x and y but the polyline's own elevation, so the z stored in the vertex has no
// influence. The point is then taken from the polyline's plane to world coordinates.
AcGePoint3d AcDb2dPolyline::vertexPosition(const AcDb2dVertex& vertex) const {
  const AcGePoint3d p = vertex.position();
  return ov::db::ocsToWcs(AcGePoint3d(p.x, p.y, elevation_), normal_);
}

std::vector<const AcDbVertex*> AcDb2dPolyline::ovVertexObjects(std::vector<AcDbObject*>&) const {
  return ov::db::subObjects<AcDbVertex>(sub_);
}

namespace {

// A vertex reduced to what a path needs: its world position and the bulge of the segment that
// starts there.
struct PathVertex {
  AcGePoint3d p;
  double bulge = 0.0;
};

CurvePath pathFromVertices(const std::vector<PathVertex>& vs, bool closed, const AcGeVector3d& normal,
                           bool planar) {
  CurvePath path;
  path.closed = closed;
  path.normal = normal;
  path.planar = planar;
  const std::size_t n = vs.size();
  if (n == 0) return path;
  // A single vertex still gives a path with one zero-length segment, so its position is not lost.
  // Both parameters are 0, which is how explodePath recognizes it.
  if (n == 1) {
    path.segments.push_back(PathSegment::line(vs[0].p, vs[0].p, 0.0, 0.0));
    return path;
  }
  // A closed chain has one more segment, from the last vertex back to the first, which the modulo
  // below provides. Four vertices give 4 segments when closed and 3 when open; in the open case
  // the last vertex's bulge is not used. Segment i covers parameters i to i + 1, so whole
  // parameters fall on vertices.
  const std::size_t count = closed ? n : n - 1;
  for (std::size_t i = 0; i < count; ++i)
    path.segments.push_back(PathSegment::bulged(vs[i].p, vs[(i + 1) % n].p, vs[i].bulge, normal,
                                                static_cast<double>(i), static_cast<double>(i + 1)));
  return path;
}

// Makes one new line or arc per segment and appends it to out, where it belongs to the caller.
// Segments of any other kind are passed over.
void explodePath(const CurvePath& path, const AcDbEntity& from, AcDbVoidPtrArray& out) {
  for (const PathSegment& s : path.segments) {
    AcDbEntity* piece = nullptr;
    if (s.kind == PathSegment::Line) {
      // Skips the placeholder of a single-vertex path, where both parameters are 0. Ordinary
      // segments differ by 1, so this does not drop them.
      if (s.u1 == s.u0) continue;
      piece = new AcDbLine(s.pointAt(s.t0), s.pointAt(s.t1));
    } else if (s.kind == PathSegment::Arc) {
      // Taking the normal from the segment's own axes makes angles grow from its x axis towards
      // its y axis, whichever way the bulge turned.
      const AcGeVector3d n = s.xAxis.crossProduct(s.yAxis).normal();
      const AcGePoint3d oc = ov::db::wcsToOcs(s.center, n);
      (void)oc;
      // An AcDbArc measures its angles from the x axis of the plane that its normal defines, not
      // from the segment's xAxis. Both end points are therefore projected on that plane's axes and
      // converted with atan2; an end lying along py from the center gets pi/2.
      const AcGeVector3d px = ov::db::ocsDirToWcs(AcGeVector3d(1, 0, 0), n);
      const AcGeVector3d py = ov::db::ocsDirToWcs(AcGeVector3d(0, 1, 0), n);
      const AcGePoint3d a = s.pointAt(s.t0), b = s.pointAt(s.t1);
      const double as = std::atan2((a - s.center).dotProduct(py), (a - s.center).dotProduct(px));
      const double ae = std::atan2((b - s.center).dotProduct(py), (b - s.center).dotProduct(px));
      piece = new AcDbArc(s.center, n, s.radius, as, ae);
    } else {
      continue;
    }
    piece->setPropertiesFrom(&from);
    out.push_back(piece);
  }
}

}  // namespace

CurvePath AcDb2dPolyline::ovPath() const {
  std::vector<PathVertex> vs;
  for (const AcDbVertex* v : ov::db::subObjects<AcDbVertex>(sub_)) {
    auto* v2 = AcDb2dVertex::cast(v);
    // In a fitted or spline polyline the control vertices only shape the curve and do not lie on
    // it, so they are left out. In a simple polyline every 2D vertex counts, whatever its flags.
    if (!v2 || (polyType() != AcDb::k2dSimplePoly && v2->vertexType() == AcDb::k2dSplineCtlVertex)) continue;
    vs.push_back(PathVertex{vertexPosition(*v2), v2->bulge()});
  }
  return pathFromVertices(vs, isClosed(), normal_, true);
}

// Each vertex goes from the old plane to world coordinates, through xform, and into the new plane.
// A transform that flattens the normal to zero is refused before anything has been changed.
Acad::ErrorStatus AcDb2dPolyline::transformBy(const AcGeMatrix3d& xform) {
  AcGeVector3d n = normal_;
  n.transformBy(xform);
  if (n.isZeroLength()) return Acad::eCannotScaleNonUniformly;
  const AcGeVector3d newNormal = n.normal();
  // A negative determinant means reflection, which reverses the turning direction of arcs as seen
  // along the new normal. The bulge changes sign to match: a half circle of 1 becomes -1.
  const bool mirrored = xform.det() < 0;
  const double scale = xform.scale();
  auto moveVertex = [&](AcDb2dVertex* v) {
    // vertexPosition reads normal_ and elevation_, so both must keep their old values until the
    // last vertex has been moved. That is why the new ones are held in locals and assigned at the
    // end.
    AcGePoint3d w = vertexPosition(*v);
    w.transformBy(xform);
    const AcGePoint3d o = ov::db::wcsToOcs(w, newNormal);
    v->setPosition(AcGePoint3d(o.x, o.y, o.z));
    if (mirrored) v->setBulge(-v->bulge());
    // Widths are lengths in the plane and grow with the drawing: under a uniform scale of 2, a
    // width of 0.5 becomes 1.
    v->setStartWidth(v->startWidth() * scale);
    v->setEndWidth(v->endWidth() * scale);
    v->ovTransformXData(xform);
    return o.z;
  };
  double newElevation = elevation_;
  bool first = true;
  for (AcDbObjectId id : sub_.ids) {
    if (auto* v = peek<AcDb2dVertex>(id)) {
      ov::db::touch(v);
      const double z = moveVertex(v);
      // The new elevation is the z that the first vertex gets in the new plane, looking at
      // resident vertices first and then at pending ones.
      if (first) newElevation = z, first = false;
    }
  }
  for (auto& p : sub_.pending) {
    if (auto* v = AcDb2dVertex::cast(p.get())) {
      const double z = moveVertex(v);
      if (first) newElevation = z, first = false;
    }
  }
  // Without a vertex to measure, the point at the old plane's origin and elevation is transformed
  // instead. Raising an empty polyline at elevation 2 by 3 along its normal gives 5.
  if (first)
    newElevation =
        ov::db::wcsToOcs(xform * ov::db::ocsToWcs(AcGePoint3d(0, 0, elevation_), normal_), newNormal).z;
  normal_ = newNormal;
  elevation_ = newElevation;
  return AcDbEntity::transformBy(xform);
}

Acad::ErrorStatus AcDb2dPolyline::explode(AcDbVoidPtrArray& entities) const {
  explodePath(ovPath(), *this, entities);
  return Acad::eOk;
}

void AcDb2dPolyline::ovOwnedObjects(AcDbObjectIdArray& ids) const {
  AcDbCurve::ovOwnedObjects(ids);
  ov::db::ownedSubEntities(sub_, ids);
}

// The vertices and the SEQEND are held in sub_, which the base class does not know about, so they
// are visited here.
void AcDb2dPolyline::ovVisitReferences(const ov::db::ReferenceVisitor& visit) {
  AcDbCurve::ovVisitReferences(visit);
  ov::db::visitSubEntities(sub_, visit);
}

Acad::ErrorStatus AcDb2dPolyline::ovBecameResident() {
  return ov::db::residentSubEntities(*this, sub_, true);
}

// The children follow only if the polyline itself changed state, so a refused erase does not leave
// it without vertices.
Acad::ErrorStatus AcDb2dPolyline::erase(bool erasing) {
  Acad::ErrorStatus es = AcDbCurve::erase(erasing);
  if (es == Acad::eOk) ov::db::eraseSubEntities(sub_, erasing);
  return es;
}

void AcDb2dPolyline::ovPropagateProperties() { ov::db::propagate(*this, sub_); }

namespace {

// Groups a POLYLINE header shares whatever its kind.
template <class T>
void polylineHeader(ov::db::TableBuilder<T>& t, int T::*flags, int defaultFlags) {
  using namespace ov::db;
  // Group 66 is written as a constant 1 and ignored on reading, since the children are tracked in
  // sub_ and not by this value.
  t.field(
      66, FieldKind::Int16, "vertices follow", Tag::int16(66, 1), kFileOptional | kNoCompare,
      [](const T&, FieldContext&) { return Tag::int16(66, 1); },
      [](T&, const Tag&, FieldContext&) { return true; });
  (void)flags;
  (void)defaultFlags;
}

}  // namespace

void AcDb2dPolyline::describe(ov::db::TableBuilder<AcDb2dPolyline>& t) {
  using namespace ov::db;
  t.subclass("AcDb2dPolyline");
  polylineHeader(t, &AcDb2dPolyline::flags_, 0);
  t.field(
      10, FieldKind::Point3d, "elevation point", Tag::point(10, {}), 0,
      [](const AcDb2dPolyline& p, FieldContext&) {
        // The elevation travels as the z of a point whose x and y are always 0.
        return Tag::point(10, {0, 0, p.elevation_});
      },
      [](AcDb2dPolyline& p, const Tag& v, FieldContext&) {
        // A point given with two coordinates has no z to read, so the elevation falls back to 0.
        p.elevation_ = v.kind == TagKind::Point2d ? 0.0 : v.z;
        return true;
      });
  t.real(39, "thickness", &AcDb2dPolyline::thickness_, 0.0, kOptional);
  t.field(
      70, FieldKind::Int16, "flags", Tag::int16(70, 0), 0,
      [](const AcDb2dPolyline& p, FieldContext&) { return Tag::int16(70, p.flags_); },
      [](AcDb2dPolyline& p, const Tag& v, FieldContext& c) {
        // Bits 8, 16 and 64 belong to 3D polylines, polygon meshes and polyface meshes. Flags of 9
        // (8 + 1) are therefore refused here rather than stored in the wrong class.
        if (v.n & (8 | 16 | 64)) return c.fail("POLYLINE flags of another kind for a 2D polyline");
        p.flags_ = static_cast<int>(v.n);
        return true;
      });
  t.real(40, "default start width", &AcDb2dPolyline::defStart_, 0.0, kFileOptional);
  t.real(41, "default end width", &AcDb2dPolyline::defEnd_, 0.0, kFileOptional);
  t.normal(210, &AcDb2dPolyline::normal_);
  // These groups carry nothing for a 2D polyline: they are written as zero and their values are
  // dropped on reading.
  for (int code : {71, 72, 73, 74})
    t.field(
        code, FieldKind::Int16, "unused count", Tag::int16(code, 0), kFileOptional | kNoCompare,
        [code](const AcDb2dPolyline&, FieldContext&) { return Tag::int16(code, 0); },
        [](AcDb2dPolyline&, const Tag&, FieldContext&) { return true; });
  t.int16(75, "curve type", &AcDb2dPolyline::curveType_, 0, kFileOptional);
}

// ---- 3D polyline ------------------------------------------------------------------

AcDb3dPolyline::AcDb3dPolyline(AcDb::Poly3dType type, const AcGePoint3dArray& vertices, bool closed) {
  // Uses the same bits and curve types as the 2D polyline: bit 4 with 5 for quadratic or 6 for
  // cubic, and bit 1 for closed.
  if (type == AcDb::k3dQuadSplinePoly) flags_ |= 4, curveType_ = 5;
  if (type == AcDb::k3dCubicSplinePoly) flags_ |= 4, curveType_ = 6;
  if (closed) flags_ |= 1;
  for (const AcGePoint3d& p : vertices) sub_.pending.emplace_back(new AcDb3dPolylineVertex(p));
}

AcDb::Poly3dType AcDb3dPolyline::polyType() const {
  if (flags_ & 4) return curveType_ == 5 ? AcDb::k3dQuadSplinePoly : AcDb::k3dCubicSplinePoly;
  return AcDb::k3dSimplePoly;
}

bool AcDb3dPolyline::isPlanar() const {
  std::vector<AcGePoint3d> pts;
  for (const AcDbVertex* v : ov::db::subObjects<AcDbVertex>(sub_)) pts.push_back(v->position());
  // Up to three points always share a plane, so there is nothing to test.
  if (pts.size() < 4) return true;
  AcGeVector3d n;
  // Looks for the first point off the line through points 0 and 1. The loop relies on n starting
  // as the zero vector and stops once a cross product gives a direction.
  for (std::size_t i = 2; i < pts.size() && n.isZeroLength(); ++i)
    n = (pts[1] - pts[0]).crossProduct(pts[i] - pts[0]);
  if (n.isZeroLength()) return true;
  n.normalize();
  // The dot product with the unit normal is the distance from the plane, and the tolerance depends
  // on how far the point is from point 0. With (0,0,0), (1,0,0), (1,1,0) and (0,0,1) the normal is
  // (0,0,1) and the last point is 1 off the plane.
  for (const AcGePoint3d& p : pts)
    if (std::fabs((p - pts[0]).dotProduct(n)) > ov::db::geomTolerance(p.distanceTo(pts[0]))) return false;
  return true;
}

Acad::ErrorStatus AcDb3dPolyline::makeClosed() {
  flags_ |= 1;
  return Acad::eOk;
}

Acad::ErrorStatus AcDb3dPolyline::makeOpen() {
  flags_ &= ~1;
  return Acad::eOk;
}

Acad::ErrorStatus AcDb3dPolyline::appendVertex(AcDb3dPolylineVertex* vertex) {
  AcDbObjectId id;
  return appendVertex(id, vertex);
}

Acad::ErrorStatus AcDb3dPolyline::appendVertex(AcDbObjectId& id, AcDb3dPolylineVertex* vertex) {
  return ov::db::appendSubEntity(*this, sub_, vertex, id);
}

AcDbObjectIterator* AcDb3dPolyline::vertexIterator() const { return new AcDbObjectIterator(sub_.ids); }

CurvePath AcDb3dPolyline::ovPath() const {
  std::vector<PathVertex> vs;
  for (const AcDbVertex* v : ov::db::subObjects<AcDbVertex>(sub_)) {
    auto* v3 = AcDb3dPolylineVertex::cast(v);
    if (!v3 || (polyType() != AcDb::k3dSimplePoly && v3->vertexType() == AcDb::k3dControlVertex)) continue;
    vs.push_back(PathVertex{v3->position(), 0.0});
  }
  // The path needs a normal even for a straight or very short chain, so z is the fallback.
  // Otherwise it is the normal of the first triangle with an area, formed with vertices 0 and 1.
  AcGeVector3d n(0, 0, 1);
  for (std::size_t i = 2; i < vs.size(); ++i) {
    const AcGeVector3d c = (vs[1].p - vs[0].p).crossProduct(vs[i].p - vs[0].p);
    if (!c.isZeroLength()) {
      n = c.normal();
      break;
    }
  }
  return pathFromVertices(vs, isClosed(), n, isPlanar());
}

// The vertices hold world positions and there is no plane or elevation to update, so moving them
// is enough.
Acad::ErrorStatus AcDb3dPolyline::transformBy(const AcGeMatrix3d& xform) {
  ov::db::transformSubEntities(sub_, xform);
  return AcDbEntity::transformBy(xform);
}

Acad::ErrorStatus AcDb3dPolyline::explode(AcDbVoidPtrArray& entities) const {
  explodePath(ovPath(), *this, entities);
  return Acad::eOk;
}

void AcDb3dPolyline::ovOwnedObjects(AcDbObjectIdArray& ids) const {
  AcDbCurve::ovOwnedObjects(ids);
  ov::db::ownedSubEntities(sub_, ids);
}

void AcDb3dPolyline::ovVisitReferences(const ov::db::ReferenceVisitor& visit) {
  AcDbCurve::ovVisitReferences(visit);
  ov::db::visitSubEntities(sub_, visit);
}

Acad::ErrorStatus AcDb3dPolyline::ovBecameResident() {
  return ov::db::residentSubEntities(*this, sub_, true);
}

Acad::ErrorStatus AcDb3dPolyline::erase(bool erasing) {
  Acad::ErrorStatus es = AcDbCurve::erase(erasing);
  if (es == Acad::eOk) ov::db::eraseSubEntities(sub_, erasing);
  return es;
}

void AcDb3dPolyline::ovPropagateProperties() { ov::db::propagate(*this, sub_); }

void AcDb3dPolyline::describe(ov::db::TableBuilder<AcDb3dPolyline>& t) {
  using namespace ov::db;
  t.subclass("AcDb3dPolyline");
  polylineHeader(t, &AcDb3dPolyline::flags_, 8);
  t.field(
      10, FieldKind::Point3d, "elevation point", Tag::point(10, {}), 0,
      [](const AcDb3dPolyline&, FieldContext&) {
        return Tag::point(10, {0, 0, 0});
      },
      [](AcDb3dPolyline&, const Tag&, FieldContext&) { return true; });
  t.field(
      70, FieldKind::Int16, "flags", Tag::int16(70, 8), 0,
      [](const AcDb3dPolyline& p, FieldContext&) { return Tag::int16(70, p.flags_); },
      [](AcDb3dPolyline& p, const Tag& v, FieldContext&) {
        // Bit 8 marks the 3D kind and is added whatever was read, so a value of 1 (closed) is
        // stored as 9.
        p.flags_ = static_cast<int>(v.n) | 8;
        return true;
      });
  // Widths, and the normal and counts below, have no meaning for a 3D polyline. They are written
  // with fixed values and ignored on reading.
  for (int code : {40, 41})
    t.field(
        code, FieldKind::Real, "default width", Tag::real(code, 0.0), kFileOptional | kNoCompare,
        [code](const AcDb3dPolyline&, FieldContext&) { return Tag::real(code, 0.0); },
        [](AcDb3dPolyline&, const Tag&, FieldContext&) { return true; });
  t.field(
      210, FieldKind::Point3d, "normal", Tag::point(210, {0, 0, 1}), kFileOptional | kNoCompare,
      [](const AcDb3dPolyline&, FieldContext&) {
        return Tag::point(210, {0, 0, 1});
      },
      [](AcDb3dPolyline&, const Tag&, FieldContext&) { return true; });
  for (int code : {71, 72, 73, 74})
    t.field(
        code, FieldKind::Int16, "unused count", Tag::int16(code, 0), kFileOptional | kNoCompare,
        [code](const AcDb3dPolyline&, FieldContext&) { return Tag::int16(code, 0); },
        [](AcDb3dPolyline&, const Tag&, FieldContext&) { return true; });
  t.int16(75, "curve type", &AcDb3dPolyline::curveType_, 0, kFileOptional);
}

// ---- meshes ---------------------------------------------------------------------

short AcDbPolyFaceMesh::numVertices() const {
  // Counts resident vertices that are not erased as well as pending ones; face records are
  // filtered out by type.
  return static_cast<short>(ov::db::subObjects<AcDbPolyFaceMeshVertex>(sub_).size());
}

short AcDbPolyFaceMesh::numFaces() const {
  return static_cast<short>(ov::db::subObjects<AcDbFaceRecord>(sub_).size());
}

Acad::ErrorStatus AcDbPolyFaceMesh::appendVertex(AcDbPolyFaceMeshVertex* vertex) {
  // A refused vertex stays with the caller.
  if (numFaces() > 0) return Acad::eInvalidInput;  // vertices come before the faces
  AcDbObjectId id;
  return ov::db::appendSubEntity(*this, sub_, vertex, id);
}

Acad::ErrorStatus AcDbPolyFaceMesh::appendFaceRecord(AcDbFaceRecord* face) {
  AcDbObjectId id;
  return ov::db::appendSubEntity(*this, sub_, face, id);
}

AcDbObjectIterator* AcDbPolyFaceMesh::vertexIterator() const { return new AcDbObjectIterator(sub_.ids); }

Acad::ErrorStatus AcDbPolyFaceMesh::transformBy(const AcGeMatrix3d& xform) {
  ov::db::transformSubEntities(sub_, xform);
  return AcDbEntity::transformBy(xform);
}

// Points are added to extents without resetting it, so a box that already has content is enlarged.
// The error is returned only when it is still empty at the end.
Acad::ErrorStatus AcDbPolyFaceMesh::getGeomExtents(AcDbExtents& extents) const {
  for (const AcDbPolyFaceMeshVertex* v : ov::db::subObjects<AcDbPolyFaceMeshVertex>(sub_))
    extents.addPoint(v->position());
  return extents.isEmpty() ? Acad::eInvalidExtents : Acad::eOk;
}

void AcDbPolyFaceMesh::ovOwnedObjects(AcDbObjectIdArray& ids) const {
  AcDbEntity::ovOwnedObjects(ids);
  ov::db::ownedSubEntities(sub_, ids);
}

void AcDbPolyFaceMesh::ovVisitReferences(const ov::db::ReferenceVisitor& visit) {
  AcDbEntity::ovVisitReferences(visit);
  ov::db::visitSubEntities(sub_, visit);
}

Acad::ErrorStatus AcDbPolyFaceMesh::ovBecameResident() {
  return ov::db::residentSubEntities(*this, sub_, true);
}

Acad::ErrorStatus AcDbPolyFaceMesh::erase(bool erasing) {
  Acad::ErrorStatus es = AcDbEntity::erase(erasing);
  if (es == Acad::eOk) ov::db::eraseSubEntities(sub_, erasing);
  return es;
}

void AcDbPolyFaceMesh::ovPropagateProperties() { ov::db::propagate(*this, sub_); }

void AcDbPolyFaceMesh::describe(ov::db::TableBuilder<AcDbPolyFaceMesh>& t) {
  using namespace ov::db;
  t.subclass("AcDbPolyFaceMesh");
  polylineHeader(t, &AcDbPolyFaceMesh::flags_, 64);
  t.field(
      10, FieldKind::Point3d, "elevation point", Tag::point(10, {}), 0,
      [](const AcDbPolyFaceMesh&, FieldContext&) {
        return Tag::point(10, {0, 0, 0});
      },
      [](AcDbPolyFaceMesh&, const Tag&, FieldContext&) { return true; });
  t.field(
      70, FieldKind::Int16, "flags", Tag::int16(70, 64), 0,
      [](const AcDbPolyFaceMesh& p, FieldContext&) { return Tag::int16(70, p.flags_); },
      [](AcDbPolyFaceMesh& p, const Tag& v, FieldContext&) {
        p.flags_ = static_cast<int>(v.n) | 64;
        return true;
      });
  // Both counts are worked out from the children when written and ignored when read, so they
  // cannot drift from the actual lists.
  t.field(
      71, FieldKind::Int16, "vertex count", Tag::int16(71, 0), kNoCompare,
      [](const AcDbPolyFaceMesh& p, FieldContext&) { return Tag::int16(71, p.numVertices()); },
      [](AcDbPolyFaceMesh&, const Tag&, FieldContext&) { return true; });
  t.field(
      72, FieldKind::Int16, "face count", Tag::int16(72, 0), kNoCompare,
      [](const AcDbPolyFaceMesh& p, FieldContext&) { return Tag::int16(72, p.numFaces()); },
      [](AcDbPolyFaceMesh&, const Tag&, FieldContext&) { return true; });
  t.normal(210, &AcDbPolyFaceMesh::normal_);
}

// The sizes are stored as given and not derived from the vertices. Bit 1 closes the mesh in M and
// bit 32 in N, so a mesh closed both ways has 33 on top of its other bits.
AcDbPolygonMesh::AcDbPolygonMesh(AcDb::PolyMeshType type, short mSize, short nSize,
                                 const AcGePoint3dArray& vertices, bool mClosed, bool nClosed)
    : m_(mSize), n_(nSize), surfaceType_(type) {
  if (mClosed) flags_ |= 1;
  if (nClosed) flags_ |= 32;
  for (const AcGePoint3d& p : vertices) sub_.pending.emplace_back(new AcDbPolygonMeshVertex(p));
}

Acad::ErrorStatus AcDbPolygonMesh::appendVertex(AcDbPolygonMeshVertex* vertex) {
  AcDbObjectId id;
  return ov::db::appendSubEntity(*this, sub_, vertex, id);
}

AcDbObjectIterator* AcDbPolygonMesh::vertexIterator() const { return new AcDbObjectIterator(sub_.ids); }

Acad::ErrorStatus AcDbPolygonMesh::transformBy(const AcGeMatrix3d& xform) {
  ov::db::transformSubEntities(sub_, xform);
  return AcDbEntity::transformBy(xform);
}

Acad::ErrorStatus AcDbPolygonMesh::getGeomExtents(AcDbExtents& extents) const {
  for (const AcDbPolygonMeshVertex* v : ov::db::subObjects<AcDbPolygonMeshVertex>(sub_))
    extents.addPoint(v->position());
  return extents.isEmpty() ? Acad::eInvalidExtents : Acad::eOk;
}

void AcDbPolygonMesh::ovOwnedObjects(AcDbObjectIdArray& ids) const {
  AcDbEntity::ovOwnedObjects(ids);
  ov::db::ownedSubEntities(sub_, ids);
}

void AcDbPolygonMesh::ovVisitReferences(const ov::db::ReferenceVisitor& visit) {
  AcDbEntity::ovVisitReferences(visit);
  ov::db::visitSubEntities(sub_, visit);
}

Acad::ErrorStatus AcDbPolygonMesh::ovBecameResident() {
  return ov::db::residentSubEntities(*this, sub_, true);
}

Acad::ErrorStatus AcDbPolygonMesh::erase(bool erasing) {
  Acad::ErrorStatus es = AcDbEntity::erase(erasing);
  if (es == Acad::eOk) ov::db::eraseSubEntities(sub_, erasing);
  return es;
}

void AcDbPolygonMesh::ovPropagateProperties() { ov::db::propagate(*this, sub_); }

void AcDbPolygonMesh::describe(ov::db::TableBuilder<AcDbPolygonMesh>& t) {
  using namespace ov::db;
  t.subclass("AcDbPolygonMesh");
  polylineHeader(t, &AcDbPolygonMesh::flags_, 16);
  t.field(
      10, FieldKind::Point3d, "elevation point", Tag::point(10, {}), 0,
      [](const AcDbPolygonMesh&, FieldContext&) {
        return Tag::point(10, {0, 0, 0});
      },
      [](AcDbPolygonMesh&, const Tag&, FieldContext&) { return true; });
  t.field(
      70, FieldKind::Int16, "flags", Tag::int16(70, 16), 0,
      [](const AcDbPolygonMesh& p, FieldContext&) { return Tag::int16(70, p.flags_); },
      [](AcDbPolygonMesh& p, const Tag& v, FieldContext&) {
        // Bit 16 marks a polygon mesh and is always kept: 33 read from a file is stored as 49.
        p.flags_ = static_cast<int>(v.n) | 16;
        return true;
      });
  // Unlike the counts of a polyface mesh, M and N are members that are read back, because the
  // grid's shape cannot be told from a flat vertex list: 12 vertices could be 3 by 4 or 2 by 6.
  t.int16(71, "M", &AcDbPolygonMesh::m_, 0);
  t.int16(72, "N", &AcDbPolygonMesh::n_, 0);
  t.int16(73, "M density", &AcDbPolygonMesh::mDensity_, 0, kFileOptional);
  t.int16(74, "N density", &AcDbPolygonMesh::nDensity_, 0, kFileOptional);
  t.int16(75, "surface type", &AcDbPolygonMesh::surfaceType_, 0, kFileOptional);
  t.normal(210, &AcDbPolygonMesh::normal_);
}
