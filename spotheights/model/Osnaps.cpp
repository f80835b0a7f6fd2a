/*
 * Supplies three custom object snaps for the slope model: on a point's block, on a connection's
 * curve, and at the foot of a perpendicular taken in plan. Each snap joins a mode (names, tooltip,
 * glyph), a protocol class, and info objects attached to drawing classes under that protocol
 * class, through which the editor asks an entity for snap points. activate attaches the info
 * objects and then registers the mode; deactivate removes the mode first. The info objects are
 * owned by the SnapState globals and the protocol classes by their own globals, so both have to
 * outlive their attachment. releaseOsnapClasses is the final step.
 */
#include "spotheights/model/Osnaps.h"

#include <cmath>
#include <memory>

#include "platform/cad/ads/CoordinateSystems.h"
#include "platform/cad/ads/ResBuf.h"
#include "platform/cad/ads/SysVars.h"
#include "platform/cad/app/Rx.h"
#include "platform/cad/db/Arc.h"
#include "platform/cad/db/BlockReference.h"
#include "platform/cad/db/Line.h"
#include "platform/cad/db/Polyline2d.h"
#include "platform/cad/ed/Osnap.h"
#include "platform/cad/ge/LinearEntity3d.h"
#include "platform/cad/ge/Polyline3d.h"
#include "spotheights/model/CurvePoints.h"
#include "spotheights/model/SlopeConnection.h"
#include "spotheights/model/SlopeModel.h"
#include "spotheights/model/SlopePoint.h"
#include "spotheights/model/SlopeSettings.h"

namespace {

enum class GlyphShape { Point, Connection, Perpendicular };

// Keeps the display position given by setLocation until viewportDraw turns it into world
// coordinates and draws one of three figures there. The figure faces the viewer and keeps its size
// on screen at any zoom.
class CSnapGlyph : public AcGiGlyph {
 public:
  CSnapGlyph(GlyphShape shape, const char* name) : shape_(shape), name_(name) {}
  Acad::ErrorStatus setLocation(const AcGePoint3d& dcsPoint) override {
    location_ = dcsPoint;
    return Acad::eOk;
  }
  void viewportDraw(AcGiViewportDraw* draw) override;

 private:
  GlyphShape shape_;
  std::string name_;
  AcGePoint3d location_;
};

void CSnapGlyph::viewportDraw(AcGiViewportDraw* draw) {
  const double G = acdbCustomOsnapManager()->osnapGlyphSize();
  AcGePoint2d pixels;
  draw->viewport().getNumPixelsInUnitSquare(location_, pixels);
  // Written as a negated comparison so that a NaN also ends the drawing, before the division
  // below.
  if (!(pixels.y > 0.0)) return;
  // U is the glyph size in drawing units: a size of 10 pixels at 5 pixels per unit gives 2 units.
  const double U = G / pixels.y;
  resbuf value{};
  if (acedGetVar("VIEWDIR", &value) != RTNORM || value.restype != RT3DPOINT) return;
  AcGeVector3d V(value.resval.rpoint[0], value.resval.rpoint[1], value.resval.rpoint[2]);
  if (V.length() == 0.0) return;
  V = V.normal();
  ads_point v = {V.x, V.y, V.z}, world = {0, 0, 0};
  // VIEWDIR is given in the user coordinate system. The true flag converts it as a direction, so
  // the origin of that system is not added.
  if (!acdbUcs2Wcs(v, world, true)) return;
  V = AcGeVector3d(world[0], world[1], world[2]);
  ads_point at = {location_.x, location_.y, location_.z}, atWorld = {0, 0, 0};
  resbuf from{}, to{};
  from.restype = to.restype = RTSHORT;
  // Code 2 is the display system of the current viewport and code 0 the world system. If the
  // conversion fails, C keeps the location as it was given.
  from.resval.rint = 2;
  to.resval.rint = 0;
  AcGePoint3d C = location_;
  if (acedTrans(at, &from, &to, 0, atWorld) == RTNORM) C = AcGePoint3d(atWorld[0], atWorld[1], atWorld[2]);
  AcGiGeometry& g = draw->geometry();
  const double s = 0.8 * U;
  // u lies in the plane of the screen because it is perpendicular to the view direction; the
  // figures below are built from u and its rotations about V.
  const AcGeVector3d u = V.perpVector().normal();
  switch (shape_) {
    case GlyphShape::Point:
      for (double r : {U, 0.8 * U, 0.3 * U}) g.circle(C, r, V);
      break;
    case GlyphShape::Connection:
      // Two filled quarter sectors opposite each other: counted from u, they cover 45 to 135 and
      // 225 to 315 degrees.
      for (double start : {M_PI / 4.0, 5.0 * M_PI / 4.0}) {
        AcGeVector3d dir = u;
        dir.rotateBy(start, V);
        g.circularArc(C, s, V, dir, M_PI / 2.0, kAcGiArcSector);
      }
      break;
    case GlyphShape::Perpendicular: {
      AcGeVector3d w = u;
      w.rotateBy(M_PI / 2.0, V);
      g.circle(C, 0.3 * s, V);
      // Two strokes shape the sign: one runs 3s along u from a point s away from the centre, the
      // other rises 3s along w from the middle of the first. With U = 2, s is 1.6 and each stroke
      // is 4.8 long.
      const AcGePoint3d P = C + w * s;
      const AcGePoint3d first[2] = {P, P + u * (3.0 * s)};
      g.polyline(2, first);
      const AcGePoint3d Q = P + u * (1.5 * s);
      const AcGePoint3d second[2] = {Q, Q + w * (3.0 * s)};
      g.polyline(2, second);
      break;
    }
  }
}

// Holds its own copies of the strings and the glyph, so the raw pointers its getters return stay
// valid as long as the mode lives. It keeps a function rather than a class pointer, so the
// protocol class is looked up at each call and made if it is missing.
class CSnapMode : public AcDbCustomOsnapMode {
 public:
  CSnapMode(const char* local, const char* global, std::string tooltip, const AcRxClass* (*protocol)(),
            GlyphShape shape, const char* glyphName)
      : local_(local),
        global_(global),
        tooltip_(std::move(tooltip)),
        protocol_(protocol),
        glyph_(std::make_unique<CSnapGlyph>(shape, glyphName)) {}
  const char* localModeString() const override { return local_.c_str(); }
  const char* globalModeString() const override { return global_.c_str(); }
  const AcRxClass* entityOsnapClass() const override { return protocol_(); }
  AcGiGlyph* glyph() const override { return glyph_.get(); }
  const char* tooltipString() const override { return tooltip_.c_str(); }

 private:
  std::string local_, global_, tooltip_;
  const AcRxClass* (*protocol_)();
  std::unique_ptr<CSnapGlyph> glyph_;
};

// The three protocol classes, registered by name the first time their snap
// is switched on and taken out of the registry when the module unloads.
std::unique_ptr<AcRxClass> g_pointInfoClass, g_connectionInfoClass, g_perpInfoClass;

AcRxClass* protocolClass(std::unique_ptr<AcRxClass>& slot, const char* name) {
  if (!slot) {
    slot = std::make_unique<AcRxClass>(name, AcDbCustomOsnapInfo::desc());
    // A class made at run time takes its place in the runtime class tree only when the hierarchy
    // is built again.
    acrxBuildClassHierarchy();
  }
  return slot.get();
}
const AcRxClass* pointInfoClass() { return protocolClass(g_pointInfoClass, "PointOsnapInfo"); }
const AcRxClass* connectionInfoClass() { return protocolClass(g_connectionInfoClass, "ConnectionOsnapInfo"); }
const AcRxClass* perpInfoClass() { return protocolClass(g_perpInfoClass, "PerpOsnapInfo"); }

// The perpendicular-on-projection point of a 3D line for the last point.
bool perpendicularOnProjection(const AcGePoint3d& S, const AcGePoint3d& E, const AcGePoint3d& last,
                               bool bounded, AcGePoint3d& out) {
  // Both ends are dropped to z = 0, so the foot is found in plan and the height of the last point
  // has no influence. For S (0,0,0), E (10,0,10) and last (4,3,7) the foot is (4,0,0), and the
  // vertical through it meets the 3D line at (4,0,4).
  const AcGeLine3d plan(AcGePoint3d(S.x, S.y, 0.0), AcGePoint3d(E.x, E.y, 0.0));
  const AcGePoint3d F = plan.closestPointTo(last);
  const AcGeLine3d vertical(F, AcGePoint3d(F.x, F.y, 10.0));
  // With last at (15,3,0) the foot lies beyond E: the bounded test finds nothing, the unbounded
  // one gives (15,0,15).
  if (bounded) return AcGeLineSeg3d(S, E).intersectWith(vertical, out);
  return AcGeLine3d(S, E).intersectWith(vertical, out);
}

// Base of the info objects; it reports the protocol class of its snap as its runtime class, so a
// derived class has only getOsnapInfo to add.
class CInfo : public AcDbCustomOsnapInfo {
 public:
  explicit CInfo(const AcRxClass* (*protocol)()) : protocol_(protocol) {}
  AcRxClass* isA() const override { return const_cast<AcRxClass*>(protocol_()); }

 private:
  const AcRxClass* (*protocol_)();
};

// Offers the insertion point of a block reference that the model knows as a point. It is attached
// to AcDbEntity and so may be asked about any kind of entity; for others, or without a model, it
// adds no point and still reports success.
class PointOsnapInfoForEntity : public CInfo {
 public:
  PointOsnapInfoForEntity() : CInfo(pointInfoClass) {}
  Acad::ErrorStatus getOsnapInfo(AcDbEntity* picked, std::intptr_t, const AcGePoint3d&, const AcGePoint3d&,
                                 const AcGeMatrix3d&, std::vector<AcGePoint3d>& points, AcDbIntArray&,
                                 std::vector<AcGeCurve3d*>&, AcDbIntArray&) override {
    const CSlopeModel* model = currentModel();
    auto* reference = AcDbBlockReference::cast(picked);
    if (model && reference && model->findPointByBlockId(reference->objectId()))
      points.push_back(reference->position());
    return Acad::eOk;
  }
};

// Offers the nearest point on a curve that belongs to a connection. A 3D polyline is computed here
// from its vertices, while lines and arcs are asked for their own nearest snap; other curves add
// nothing.
class ConnectionOsnapInfoForEntity : public CInfo {
 public:
  ConnectionOsnapInfoForEntity() : CInfo(connectionInfoClass) {}
  Acad::ErrorStatus getOsnapInfo(AcDbEntity* picked, std::intptr_t marker, const AcGePoint3d& pick,
                                 const AcGePoint3d& last, const AcGeMatrix3d& view,
                                 std::vector<AcGePoint3d>& points, AcDbIntArray&, std::vector<AcGeCurve3d*>&,
                                 AcDbIntArray&) override {
    if (!picked || connectionIndexOfCurve(picked->objectId()) < 0) return Acad::eOk;
    if (auto* poly = AcDb3dPolyline::cast(picked)) {
      std::vector<AcGePoint3d> vertices;
      if (!collectPolylineVertices(poly, vertices)) return Acad::eOk;
      // The third row of the view matrix is the viewing direction. Projecting along it finds the
      // point that looks nearest to the cursor on screen, which can differ from the nearest point
      // in space; a zero direction falls back to the latter.
      const AcGeVector3d direction(view(2, 0), view(2, 1), view(2, 2));
      const AcGePolyline3d curve(vertices);
      points.push_back(direction.length() > 0.0 ? curve.projClosestPointTo(pick, direction)
                                                : curve.closestPointTo(pick));
      return Acad::eOk;
    }
    if (!AcDbLine::cast(picked) && !AcDbArc::cast(picked)) return Acad::eOk;
    // Marks where this call's points begin, so the removal below cannot touch points that were in
    // the array before.
    const std::size_t before = points.size();
    AcGePoint3dArray nearest;
    AcDbIntArray ids;
    picked->getOsnapPoints(AcDb::kOsModeNear, marker, pick, last, view, nearest, ids);
    points.insert(points.end(), nearest.begin(), nearest.end());
    if (auto* line = AcDbLine::cast(picked)) {
      AcGePoint3d perp;
      // A nearest point that coincides with the perpendicular foot is left out. The line is taken
      // as unbounded here, and at most one point is removed; the loop must end after erase, which
      // shifts the remaining points.
      if (perpendicularOnProjection(line->startPoint(), line->endPoint(), last, false, perp))
        for (std::size_t i = before; i < points.size(); ++i)
          if (points[i].isEqualTo(perp)) {
            points.erase(points.begin() + static_cast<std::ptrdiff_t>(i));
            break;
          }
    }
    return Acad::eOk;
  }
};

// Answers without points for entities in general. Lines get their own object under the same
// protocol class, and the lookup prefers the one attached to the more derived class.
class PerpOsnapInfoForEntity : public CInfo {
 public:
  PerpOsnapInfoForEntity() : CInfo(perpInfoClass) {}
  Acad::ErrorStatus getOsnapInfo(AcDbEntity*, std::intptr_t, const AcGePoint3d&, const AcGePoint3d&,
                                 const AcGeMatrix3d&, std::vector<AcGePoint3d>&, AcDbIntArray&,
                                 std::vector<AcGeCurve3d*>&, AcDbIntArray&) override {
    return Acad::eOk;
  }
};

class PerpOsnapInfoForLine : public CInfo {
 public:
  PerpOsnapInfoForLine() : CInfo(perpInfoClass) {}
  Acad::ErrorStatus getOsnapInfo(AcDbEntity* picked, std::intptr_t, const AcGePoint3d&,
                                 const AcGePoint3d& last, const AcGeMatrix3d&,
                                 std::vector<AcGePoint3d>& points, AcDbIntArray&, std::vector<AcGeCurve3d*>&,
                                 AcDbIntArray&) override {
    auto* line = AcDbLine::cast(picked);
    // Only lines that serve as connections in the current model take part.
    if (!line || connectionIndexOfCurve(line->objectId()) < 0) return Acad::eOk;
    AcGePoint3d perp;
    // Bounded, so a foot beyond either end of the line offers no point.
    if (perpendicularOnProjection(line->startPoint(), line->endPoint(), last, true, perp))
      points.push_back(perp);
    return Acad::eOk;
  }
};

// Owns the info objects of one snap. addX receives only raw pointers, so an object must stay here
// for as long as it is attached.
struct SnapState {
  bool on = false;
  std::unique_ptr<CInfo> forEntity;
  std::unique_ptr<CInfo> forLine;
};
SnapState g_point, g_connection, g_perp;

void activate(SnapState& state, AcDbCustomOsnapMode* mode, const AcRxClass* (*protocol)(),
              std::unique_ptr<CInfo> forEntity, std::unique_ptr<CInfo> forLine, const char* keyword) {
  // A repeated call changes nothing; the info objects made for it are destroyed on return without
  // having been attached.
  if (state.on) return;
  state.on = true;
  auto* cls = const_cast<AcRxClass*>(protocol());
  state.forEntity = std::move(forEntity);
  AcDbEntity::desc()->addX(cls, state.forEntity.get());
  if (forLine) {
    state.forLine = std::move(forLine);
    AcDbLine::desc()->addX(cls, state.forLine.get());
  }
  // Without a mode the info objects are still attached, but the manager learns of no snap. As the
  // state is then already on, a mode set later takes effect only after a deactivation.
  if (mode) {
    acdbCustomOsnapManager()->addCustomOsnapMode(mode);
    acdbCustomOsnapManager()->activateOsnapMode(keyword);
  }
}

void deactivate(SnapState& state, AcDbCustomOsnapMode* mode, std::unique_ptr<AcRxClass>& cls, bool onLine) {
  if (!state.on) return;
  state.on = false;
  // The mode goes first, so the manager no longer offers the snap while its info object is being
  // detached.
  if (mode) acdbCustomOsnapManager()->removeCustomOsnapMode(mode);
  if (!cls) return;
  if (onLine) {
    AcDbLine::desc()->delX(cls.get());
    state.forLine.reset();
  } else {
    // Detached before the reset, since the entity class would otherwise keep a pointer to a
    // destroyed object.
    AcDbEntity::desc()->delX(cls.get());
    state.forEntity.reset();
  }
}

}  // namespace

// The mode is created with new and returned raw; activation and deactivation only pass it to the
// snap manager and never delete it.
AcDbCustomOsnapMode* newPointOsnapMode(const std::string& tooltip) {
  return new CSnapMode("POINTend", "_POINTend", tooltip, pointInfoClass, GlyphShape::Point, "point");
}
AcDbCustomOsnapMode* newConnectionOsnapMode(const std::string& tooltip) {
  return new CSnapMode("CONNECTIONend", "_CONNECTIONend", tooltip, connectionInfoClass,
                       GlyphShape::Connection, "connection");
}
AcDbCustomOsnapMode* newPerpOsnapMode(const std::string& tooltip) {
  return new CSnapMode("PERPend", "_PERPend", tooltip, perpInfoClass, GlyphShape::Perpendicular, "Perp");
}

void activatePointOsnap() {
  activate(g_point, g_settings.pointOsnapMode, pointInfoClass, std::make_unique<PointOsnapInfoForEntity>(),
           nullptr, "_point");
}
void activateConnectionOsnap() {
  activate(g_connection, g_settings.connectionOsnapMode, connectionInfoClass,
           std::make_unique<ConnectionOsnapInfoForEntity>(), nullptr, "_connection");
}
void activatePerpOsnap() {
  activate(g_perp, g_settings.perpOsnapMode, perpInfoClass, std::make_unique<PerpOsnapInfoForEntity>(),
           std::make_unique<PerpOsnapInfoForLine>(), "_perp");
}
void deactivatePointOsnap() { deactivate(g_point, g_settings.pointOsnapMode, g_pointInfoClass, false); }
void deactivateConnectionOsnap() {
  deactivate(g_connection, g_settings.connectionOsnapMode, g_connectionInfoClass, false);
}
void deactivatePerpOsnap() { deactivate(g_perp, g_settings.perpOsnapMode, g_perpInfoClass, true); }

// Detaches what is left on both drawing classes, then destroys each protocol class, and only then
// the info objects. Modes are not removed from the manager here, and the on flags end up false, so
// a later deactivate returns at once; snaps therefore have to be deactivated before this call.
void releaseOsnapClasses() {
  for (auto* cls : {&g_pointInfoClass, &g_connectionInfoClass, &g_perpInfoClass}) {
    if (!*cls) continue;
    AcDbEntity::desc()->delX(cls->get());
    AcDbLine::desc()->delX(cls->get());
    cls->reset();
  }
  g_point = SnapState{};
  g_connection = SnapState{};
  g_perp = SnapState{};
}

// Gives -1 without a current model as well, so callers testing for a negative index treat that
// case like a curve that is no connection.
int connectionIndexOfCurve(AcDbObjectId id) {
  const CSlopeModel* model = currentModel();
  return model ? model->indexOfConnectionByLine(id) : -1;
}
