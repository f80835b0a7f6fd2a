/*
 * Implements points, 3D faces, traces, 2D solids and modeller bodies: their edits, transforms,
 * extents and DXF fields. Points and faces keep their positions in world coordinates, while a
 * trace keeps its corners in the coordinate system given by its normal and converts them on the
 * way in and out. A point keeps its seldom used values in a separate block that is made on demand.
 * The describe methods tie members to group codes for reading and writing, and some of their
 * readers depend on the order in which the tags arrive.
 */
#include "platform/cad/db/SimpleEntities.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "platform/cad/db/FieldTable.h"
#include "platform/cad/db/FiniteInput.h"
#include "platform/cad/db/Internal.h"

// AcDbSolid names AcDbTrace as its parent, so a solid also passes isKindOf and cast for a trace.
// The other classes here derive from AcDbEntity directly.
OV_RX_DEFINE(AcDbPoint, AcDbEntity, "POINT")
OV_RX_DEFINE(AcDbFace, AcDbEntity, "3DFACE")
OV_RX_DEFINE(AcDbTrace, AcDbEntity, "TRACE")
OV_RX_DEFINE(AcDbSolid, AcDbTrace, "SOLID")
OV_RX_DEFINE(AcDbRegion, AcDbEntity, "REGION")
OV_RX_DEFINE(AcDb3dSolid, AcDbEntity, "3DSOLID")

// ---- point ----------------------------------------------------------------------

namespace {

// The defaults to the bit (a -0 is kept as written).
bool isZero(double v) { return std::bit_cast<std::uint64_t>(v) == 0; }
// The comparison is exact: a normal that is off by the last bit, or has a -0 in x or y, is not the
// default and gets a Rare block.
bool isDefaultNormal(const AcGeVector3d& v) { return isZero(v.x) && isZero(v.y) && v.z == 1.0; }

}  // namespace

// The Rare block is copied, not shared, so changing one point's thickness leaves its copy as it
// was. A point without a block gives a copy without one.
AcDbPoint::AcDbPoint(const AcDbPoint& other)
    : AcDbEntity(other),
      position_(other.position_),
      rare_(other.rare_ ? std::make_unique<Rare>(*other.rare_) : nullptr) {}

AcDbPoint& AcDbPoint::operator=(const AcDbPoint& other) {
  if (this == &other) return *this;
  AcDbEntity::operator=(other);
  position_ = other.position_;
  rare_ = other.rare_ ? std::make_unique<Rare>(*other.rare_) : nullptr;
  return *this;
}

// Makes the block with default values at the first call. The setters call it only when a block
// exists or the value is not the default, so plain points never allocate one.
AcDbPoint::Rare& AcDbPoint::rare() {
  if (!rare_) rare_ = std::make_unique<Rare>();
  return *rare_;
}

Acad::ErrorStatus AcDbPoint::setPosition(const AcGePoint3d& p) {
  if (!ov::db::allFiniteInput(p)) return Acad::eInvalidInput;
  position_ = p;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPoint::setThickness(double t) {
  if (!ov::db::allFiniteInput(t)) return Acad::eInvalidInput;
  // Zero has to be stored once a block exists: after a thickness of 5, setting 0 must overwrite
  // the 5. Without a block, zero is already what thickness() answers.
  if (rare_ || !isZero(t)) rare().thickness = t;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPoint::setNormal(const AcGeVector3d& n) {
  if (!ov::db::allFiniteInput(n)) return Acad::eInvalidInput;
  if (n.isZeroLength()) return Acad::eInvalidInput;
  // Scaling to unit length comes before the test for the default, so (0, 0, 5) becomes (0, 0, 1)
  // and needs no block.
  const AcGeVector3d unit = n.normal();
  if (rare_ || !isDefaultNormal(unit)) rare().normal = unit;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPoint::setEcsRotation(double a) {
  if (!ov::db::allFiniteInput(a)) return Acad::eInvalidInput;
  if (rare_ || !isZero(a)) rare().ecsRotation = a;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPoint::transformBy(const AcGeMatrix3d& xform) {
  position_.transformBy(xform);
  AcGeVector3d n = normal();
  n.transformBy(xform);
  // A transform that flattens the normal to zero length leaves the old normal in place, while the
  // position has already moved.
  if (!n.isZeroLength()) setNormal(n);
  return AcDbEntity::transformBy(xform);
}

Acad::ErrorStatus AcDbPoint::getGeomExtents(AcDbExtents& extents) const {
  extents.addPoint(position_);
  return Acad::eOk;
}

void AcDbPoint::describe(ov::db::TableBuilder<AcDbPoint>& t) {
  using namespace ov::db;
  t.subclass("AcDbPoint");
  t.point(10, "position", &AcDbPoint::position_, {}, kRequired);
  t.field(
      39, FieldKind::Real, "thickness", Tag::real(39, 0.0), kOptional,
      [](const AcDbPoint& p, FieldContext&) { return Tag::real(39, p.thickness()); },
      [](AcDbPoint& p, const Tag& v, FieldContext&) {
        // Going through the setter keeps a thickness of zero from making a Rare block.
        p.setThickness(v.x);
        return true;
      });
  t.withPut([](const AcDbPoint& p, GroupSink& s, bool skipDefault) {
    const double v = p.thickness();
    if (!(skipDefault && v == 0.0)) s.real(39, v);
  });
  t.field(
      210, FieldKind::Point3d, "normal", Tag::point(210, {0, 0, 1}), kFileOptional,
      [](const AcDbPoint& p, FieldContext&) {
        const AcGeVector3d v = p.normal();
        return Tag::point(210, {v.x, v.y, v.z});
      },
      [](AcDbPoint& p, const Tag& t, FieldContext& c) {
        AcGeVector3d v;
        if (!readNormal(t, c, v)) return false;
        // The normal is stored as readNormal gives it, without the scaling that setNormal does,
        // and a default one again makes no block.
        if (p.rare_ || !isDefaultNormal(v)) p.rare().normal = v;
        return true;
      });
  t.withPut([](const AcDbPoint& p, GroupSink& s, bool skipDefault) {
    const AcGeVector3d v = p.normal();
    if (!(skipDefault && v.x == 0 && v.y == 0 && v.z == 1)) s.point(210, TagKind::Point3d, v.x, v.y, v.z);
  });
  t.field(
      50, FieldKind::Angle, "x-axis angle", Tag::real(50, 0.0), kOptional,
      [](const AcDbPoint& p, FieldContext&) { return Tag::real(50, p.ecsRotation()); },
      [](AcDbPoint& p, const Tag& v, FieldContext&) {
        p.setEcsRotation(v.x);
        return true;
      });
}

// ---- 3D face ---------------------------------------------------------------------

AcDbFace::AcDbFace(const AcGePoint3d& p0, const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& p3,
                   bool e0, bool e1, bool e2, bool e3)
    : invisible_(static_cast<std::int16_t>((e0 ? 0 : 1) | (e1 ? 0 : 2) | (e2 ? 0 : 4) | (e3 ? 0 : 8))),
      v_{p0, p1, p2, p3} {}

// Passing p2 twice gives every face four corners, so the other methods need no case for triangles.
AcDbFace::AcDbFace(const AcGePoint3d& p0, const AcGePoint3d& p1, const AcGePoint3d& p2, bool e0, bool e1,
                   bool e2, bool e3)
    : AcDbFace(p0, p1, p2, p2, e0, e1, e2, e3) {}

Acad::ErrorStatus AcDbFace::setVertexAt(int index, const AcGePoint3d& p) {
  if (!ov::db::allFiniteInput(p)) return Acad::eInvalidInput;
  if (index < 0 || index > 3) return Acad::eInvalidIndex;
  v_[index] = p;
  return Acad::eOk;
}

// On a bad index, visible keeps the value the caller gave it.
Acad::ErrorStatus AcDbFace::isEdgeVisibleAt(int index, bool& visible) const {
  if (index < 0 || index > 3) return Acad::eInvalidIndex;
  // With invisible_ at 5 (bits 0 and 2), index 2 tests 4 and finds the edge hidden, while index 1
  // tests 2 and finds it visible.
  visible = (invisible_ & (1 << index)) == 0;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbFace::makeEdgeVisibleAt(int index) {
  if (index < 0 || index > 3) return Acad::eInvalidIndex;
  // Clears one bit and keeps the rest: showing edge 2 turns 5 into 1.
  invisible_ &= ~(1 << index);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbFace::makeEdgeInvisibleAt(int index) {
  if (index < 0 || index > 3) return Acad::eInvalidIndex;
  invisible_ |= 1 << index;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbFace::transformBy(const AcGeMatrix3d& xform) {
  for (AcGePoint3d& p : v_) p.transformBy(xform);
  return AcDbEntity::transformBy(xform);
}

Acad::ErrorStatus AcDbFace::getGeomExtents(AcDbExtents& extents) const {
  for (const AcGePoint3d& p : v_) extents.addPoint(p);
  return Acad::eOk;
}

void AcDbFace::describe(ov::db::TableBuilder<AcDbFace>& t) {
  using namespace ov::db;
  t.subclass("AcDbFace");
  t.field(
      10, FieldKind::Point3d, "corner 0", Tag::point(10, {}), kRequired,
      [](const AcDbFace& f, FieldContext&) { return Tag::point(10, f.v_[0]); },
      [](AcDbFace& f, const Tag& v, FieldContext&) {
        f.v_[0] = v.asPoint();
        return true;
      });
  t.withPut([](const AcDbFace& f, GroupSink& s, bool skipDefault) {
    const AcGePoint3d& p = f.v_[0];
    if (!(skipDefault && p.x == 0 && p.y == 0 && p.z == 0)) s.point(10, TagKind::Point3d, p.x, p.y, p.z);
  });
  t.field(
      11, FieldKind::Point3d, "corner 1", Tag::point(11, {}), kRequired,
      [](const AcDbFace& f, FieldContext&) { return Tag::point(11, f.v_[1]); },
      [](AcDbFace& f, const Tag& v, FieldContext&) {
        f.v_[1] = v.asPoint();
        return true;
      });
  t.withPut([](const AcDbFace& f, GroupSink& s, bool skipDefault) {
    const AcGePoint3d& p = f.v_[1];
    if (!(skipDefault && p.x == 0 && p.y == 0 && p.z == 0)) s.point(11, TagKind::Point3d, p.x, p.y, p.z);
  });
  t.field(
      12, FieldKind::Point3d, "corner 2", Tag::point(12, {}), kRequired,
      [](const AcDbFace& f, FieldContext&) { return Tag::point(12, f.v_[2]); },
      [](AcDbFace& f, const Tag& v, FieldContext&) {
        f.v_[2] = v.asPoint();
        f.v_[3] = v.asPoint();  // three corners: the fourth repeats the third
        return true;
      });
  t.withPut([](const AcDbFace& f, GroupSink& s, bool skipDefault) {
    const AcGePoint3d& p = f.v_[2];
    if (!(skipDefault && p.x == 0 && p.y == 0 && p.z == 0)) s.point(12, TagKind::Point3d, p.x, p.y, p.z);
  });
  // Not required, because group 12 has already filled the fourth corner. A 13 must be read after
  // the 12, which would otherwise overwrite it.
  t.field(
      13, FieldKind::Point3d, "corner 3", Tag::point(13, {}), 0,
      [](const AcDbFace& f, FieldContext&) { return Tag::point(13, f.v_[3]); },
      [](AcDbFace& f, const Tag& v, FieldContext&) {
        f.v_[3] = v.asPoint();
        return true;
      });
  t.withPut([](const AcDbFace& f, GroupSink& s, bool skipDefault) {
    const AcGePoint3d& p = f.v_[3];
    if (!(skipDefault && p.x == 0 && p.y == 0 && p.z == 0)) s.point(13, TagKind::Point3d, p.x, p.y, p.z);
  });
  t.int16(70, "invisible edges", &AcDbFace::invisible_, 0, kOptional);
}

// ---- trace and solid --------------------------------------------------------------

AcDbTrace::AcDbTrace(const AcGePoint3d& p0, const AcGePoint3d& p1, const AcGePoint3d& p2,
                     const AcGePoint3d& p3)
    : ocs_{p0, p1, p2, p3} {}

// Corners are stored relative to normal_ and answered in world coordinates; on a bad index p is
// left alone.
Acad::ErrorStatus AcDbTrace::getPointAt(int index, AcGePoint3d& p) const {
  if (index < 0 || index > 3) return Acad::eInvalidIndex;
  p = ov::db::ocsToWcs(ocs_[index], normal_);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbTrace::setPointAt(int index, const AcGePoint3d& p) {
  if (!ov::db::allFiniteInput(p)) return Acad::eInvalidInput;
  if (index < 0 || index > 3) return Acad::eInvalidIndex;
  // The conversion uses the current normal. A later setNormal keeps the corner's world position,
  // so the two calls may come in either order.
  ocs_[index] = ov::db::wcsToOcs(p, normal_);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbTrace::setNormal(const AcGeVector3d& n) {
  if (!ov::db::allFiniteInput(n)) return Acad::eInvalidInput;
  if (n.isZeroLength()) return Acad::eInvalidInput;
  AcGePoint3d w[4];
  // The corners are taken to world coordinates under the old normal before it is replaced, then
  // stored again under the new one. Changing normal_ alone would move the trace in space.
  for (int i = 0; i < 4; ++i) w[i] = ov::db::ocsToWcs(ocs_[i], normal_);
  normal_ = n.normal();
  for (int i = 0; i < 4; ++i) ocs_[i] = ov::db::wcsToOcs(w[i], normal_);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbTrace::transformBy(const AcGeMatrix3d& xform) {
  AcGePoint3d w[4];
  // World positions are worked out while normal_ still matches ocs_; after the assignment below,
  // the stored corners could no longer be read correctly.
  for (int i = 0; i < 4; ++i) w[i] = xform * ov::db::ocsToWcs(ocs_[i], normal_);
  AcGeVector3d n = normal_;
  n.transformBy(xform);
  // Nothing has been changed yet, so a transform that flattens the normal leaves the trace as it
  // was.
  if (n.isZeroLength()) return Acad::eCannotScaleNonUniformly;
  normal_ = n.normal();
  for (int i = 0; i < 4; ++i) ocs_[i] = ov::db::wcsToOcs(w[i], normal_);
  return AcDbEntity::transformBy(xform);
}

Acad::ErrorStatus AcDbTrace::getGeomExtents(AcDbExtents& extents) const {
  // Each corner is converted first, since the box is in world coordinates and the stored values
  // are not.
  for (const AcGePoint3d& p : ocs_) extents.addPoint(ov::db::ocsToWcs(p, normal_));
  return Acad::eOk;
}

void AcDbTrace::describe(ov::db::TableBuilder<AcDbTrace>& t) {
  using namespace ov::db;
  t.subclass("AcDbTrace");
  // Corners 0 to 3 use groups 10 to 13, and only the last may be absent. The lambdas capture i by
  // value because each needs its own corner number.
  for (int i = 0; i < 4; ++i) {
    t.field(
        10 + i, FieldKind::Point3d, "corner", Tag::point(10 + i, {}),
        i < 3 ? static_cast<unsigned>(kRequired) : 0u,
        [i](const AcDbTrace& x, FieldContext&) { return Tag::point(10 + i, x.ocs_[i]); },
        [i](AcDbTrace& x, const Tag& v, FieldContext&) {
          x.ocs_[i] = v.asPoint();
          // The third corner also fills the fourth, so a file with three corners gives a triangle;
          // a 13 read afterwards replaces the copy.
          if (i == 2) x.ocs_[3] = v.asPoint();
          return true;
        });
  }
  t.real(39, "thickness", &AcDbTrace::thickness_, 0.0, kOptional);
  t.normal(210, &AcDbTrace::normal_);
}

// A solid adds no fields of its own; its corners, thickness and normal are described by AcDbTrace.
void AcDbSolid::describe(ov::db::TableBuilder<AcDbSolid>&) {}

// ---- modeller bodies (kept as read) -------------------------------------------------

namespace {

// Shared by regions and 3D solids. The pointers to the private members are formed in each class's
// own describe, which has access to them, so this function needs no friendship.
template <class T>
void opaqueBody(ov::db::TableBuilder<T>& t, const char* marker, int T::*version, ov::db::TagList T::*data) {
  using namespace ov::db;
  t.subclass("AcDbModelerGeometry");
  t.int16(70, "version", version, 1);
  t.group(
      marker, {1, 3}, 0,
      [data](const T& x, FieldContext&, TagList& out) {
        // Tags go out whole and in the order they were read, so the split between groups 1 and 3
        // survives a round trip.
        for (const Tag& tag : x.*data) out.push_back(tag);
      },
      [data](T& x, const Tag& v, ReadState& st, FieldContext&) {
        // The first tag of a read empties the old data, so reading into a filled body replaces its
        // text.
        if (st.phase == 0) {
          (x.*data).clear();
          st.phase = 1;
        }
        // Only string tags are kept. The test comes after the clearing, so a refused first tag
        // still leaves the body empty.
        if (v.kind != TagKind::String) return false;
        (x.*data).push_back(v);
        return true;
      });
}

}  // namespace

void AcDbRegion::describe(ov::db::TableBuilder<AcDbRegion>& t) {
  opaqueBody(t, "body data", &AcDbRegion::version_, &AcDbRegion::data_);
}

void AcDb3dSolid::describe(ov::db::TableBuilder<AcDb3dSolid>& t) {
  // The modeller fields come first and the class's own subclass marker follows them; a region has
  // no such second marker.
  opaqueBody(t, "body data", &AcDb3dSolid::version_, &AcDb3dSolid::data_);
  t.subclass("AcDb3dSolid");
}

Acad::ErrorStatus AcDbPoint::getOsnapPoints(AcDb::OsnapMode osnapMode, std::intptr_t, const AcGePoint3d&,
                                            const AcGePoint3d&, const AcGeMatrix3d&,
                                            AcGePoint3dArray& snapPoints, AcDbIntArray&) const {
  // A point offers itself only to node snap. Other modes add nothing and still answer eOk, and
  // points already in the array are kept.
  if (osnapMode == AcDb::kOsModeNode) snapPoints.push_back(position());
  return Acad::eOk;
}
