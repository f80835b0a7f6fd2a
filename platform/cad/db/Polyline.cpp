#include "platform/cad/db/Polyline.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "platform/cad/db/Arc.h"
#include "platform/cad/db/CurvePath.h"
#include "platform/cad/db/FieldTable.h"
#include "platform/cad/db/FiniteInput.h"
#include "platform/cad/db/Internal.h"
#include "platform/cad/db/Line.h"
#include "platform/cad/db/Polyline2d.h"
#include "platform/cad/db/WorldDraw.h"

OV_RX_DEFINE(AcDbPolyline, AcDbCurve, "LWPOLYLINE")

using ov::db::CurvePath;
using ov::db::PathSegment;

namespace {

double norm2pi(double a) {
  a = std::fmod(a, 2 * std::numbers::pi);
  return a < 0 ? a + 2 * std::numbers::pi : a;
}

// One segment of a polyline in its plane (2D).
struct Seg2 {
  AcGePoint2d a, b;
  double bulge = 0.0;
  double startWidth = 0.0, endWidth = 0.0;
  bool isArc() const { return std::fabs(bulge) > 1e-12; }
  AcGePoint2d center() const {
    const double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
    const double k = (1 - bulge * bulge) / (4 * bulge);
    return {(a.x + b.x) / 2 - dy * k, (a.y + b.y) / 2 + dx * k};
    (void)len;
  }
  double radius() const {
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    return std::fabs(len * (1 + bulge * bulge) / (4 * bulge));
  }
};

// The bulge of the arc around c from s to e in the given turning sense.
double bulgeFor(const AcGePoint2d& c, const AcGePoint2d& s, const AcGePoint2d& e, bool ccw) {
  const double as = std::atan2(s.y - c.y, s.x - c.x), ae = std::atan2(e.y - c.y, e.x - c.x);
  double sweep = ccw ? norm2pi(ae - as) : -norm2pi(as - ae);
  if (std::fabs(sweep) < 1e-14) sweep = ccw ? 2 * std::numbers::pi : -2 * std::numbers::pi;
  return std::tan(sweep / 4);
}

// Offsets one segment to the right by d; false when an arc collapses.
bool offsetSegment(const Seg2& s, double d, Seg2& out) {
  out = s;
  if (!s.isArc()) {
    const double dx = s.b.x - s.a.x, dy = s.b.y - s.a.y, len = std::hypot(dx, dy);
    if (len == 0) return false;
    const double rx = dy / len * d, ry = -dx / len * d;
    out.a.set(s.a.x + rx, s.a.y + ry);
    out.b.set(s.b.x + rx, s.b.y + ry);
    return true;
  }
  const AcGePoint2d c = s.center();
  const double r = s.radius();
  const double r2 = s.bulge > 0 ? r + d : r - d;
  if (r2 <= 1e-12 * std::max(1.0, r)) return false;
  const double f = r2 / r;
  out.a.set(c.x + (s.a.x - c.x) * f, c.y + (s.a.y - c.y) * f);
  out.b.set(c.x + (s.b.x - c.x) * f, c.y + (s.b.y - c.y) * f);
  return true;
}

// Intersections of the carriers (lines unbounded, arcs full circles).
std::vector<AcGePoint2d> carrierIntersections(const Seg2& p, const Seg2& q) {
  std::vector<AcGePoint2d> out;
  auto lineCircle = [&out](const Seg2& l, const Seg2& c) {
    const AcGePoint2d m = c.center();
    const double r = c.radius();
    const double dx = l.b.x - l.a.x, dy = l.b.y - l.a.y, len = std::hypot(dx, dy);
    if (len == 0) return;
    const double ux = dx / len, uy = dy / len;
    const double fx = l.a.x - m.x, fy = l.a.y - m.y;
    const double bq = fx * ux + fy * uy, cq = fx * fx + fy * fy - r * r;
    double disc = bq * bq - cq;
    if (disc < -1e-12 * r * r) return;
    disc = std::max(0.0, disc);
    const double root = std::sqrt(disc);
    for (double t : {-bq - root, -bq + root}) out.emplace_back(l.a.x + ux * t, l.a.y + uy * t);
  };
  if (!p.isArc() && !q.isArc()) {
    const double d1x = p.b.x - p.a.x, d1y = p.b.y - p.a.y, d2x = q.b.x - q.a.x, d2y = q.b.y - q.a.y;
    const double den = d1x * d2y - d1y * d2x;
    if (std::fabs(den) < 1e-14 * std::hypot(d1x, d1y) * std::hypot(d2x, d2y)) return out;
    const double t = ((q.a.x - p.a.x) * d2y - (q.a.y - p.a.y) * d2x) / den;
    out.emplace_back(p.a.x + d1x * t, p.a.y + d1y * t);
    return out;
  }
  if (!p.isArc()) {
    lineCircle(p, q);
    return out;
  }
  if (!q.isArc()) {
    lineCircle(q, p);
    return out;
  }
  const AcGePoint2d c1 = p.center(), c2 = q.center();
  const double r1 = p.radius(), r2 = q.radius();
  const double dx = c2.x - c1.x, dy = c2.y - c1.y, d = std::hypot(dx, dy);
  if (d == 0 || d > r1 + r2 || d < std::fabs(r1 - r2)) return out;
  const double a = (r1 * r1 - r2 * r2 + d * d) / (2 * d);
  const double h = std::sqrt(std::max(0.0, r1 * r1 - a * a));
  const double bx = c1.x + dx * a / d, by = c1.y + dy * a / d;
  out.emplace_back(bx - dy * h / d, by + dx * h / d);
  out.emplace_back(bx + dy * h / d, by - dx * h / d);
  return out;
}

void setStart(Seg2& s, const AcGePoint2d& p) {
  if (s.isArc()) {
    const AcGePoint2d c = s.center();
    const bool ccw = s.bulge > 0;
    s.a = p;
    s.bulge = bulgeFor(c, s.a, s.b, ccw);
  } else {
    s.a = p;
  }
}

void setEnd(Seg2& s, const AcGePoint2d& p) {
  if (s.isArc()) {
    const AcGePoint2d c = s.center();
    const bool ccw = s.bulge > 0;
    s.b = p;
    s.bulge = bulgeFor(c, s.a, s.b, ccw);
  } else {
    s.b = p;
  }
}

}  // namespace

// ---- vertices -------------------------------------------------------------------

Acad::ErrorStatus AcDbPolyline::addVertexAt(unsigned index, const AcGePoint2d& point, double bulge,
                                            double startWidth, double endWidth) {
  if (!ov::db::allFiniteInput(point, bulge, startWidth, endWidth)) return Acad::eInvalidInput;
  if (index > vertices_.size()) return Acad::eInvalidIndex;
  if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(bulge)) return Acad::eInvalidInput;
  Vertex v;
  v.point = point;
  v.bulge = bulge;
  // A negative width stands for the polyline's default (constant) width.
  v.startWidth = startWidth < 0 ? constWidth_ : startWidth;
  v.endWidth = endWidth < 0 ? constWidth_ : endWidth;
  vertices_.insert(vertices_.begin() + index, v);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::removeVertexAt(unsigned index) {
  if (index >= vertices_.size()) return Acad::eInvalidIndex;
  vertices_.erase(vertices_.begin() + index);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getPointAt(unsigned index, AcGePoint2d& point) const {
  if (index >= vertices_.size()) return Acad::eInvalidIndex;
  point = vertices_[index].point;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getPointAt(unsigned index, AcGePoint3d& point) const {
  if (index >= vertices_.size()) return Acad::eInvalidIndex;
  const AcGePoint2d& p = vertices_[index].point;
  point = ov::db::ocsToWcs(AcGePoint3d(p.x, p.y, elevation_), normal_);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::setPointAt(unsigned index, const AcGePoint2d& point) {
  if (!ov::db::allFiniteInput(point)) return Acad::eInvalidInput;
  if (index >= vertices_.size()) return Acad::eInvalidIndex;
  vertices_[index].point = point;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getBulgeAt(unsigned index, double& bulge) const {
  if (index >= vertices_.size()) return Acad::eInvalidIndex;
  bulge = vertices_[index].bulge;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::setBulgeAt(unsigned index, double bulge) {
  if (!ov::db::allFiniteInput(bulge)) return Acad::eInvalidInput;
  if (index >= vertices_.size()) return Acad::eInvalidIndex;
  vertices_[index].bulge = bulge;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getWidthsAt(unsigned index, double& startWidth, double& endWidth) const {
  if (index >= vertices_.size()) return Acad::eInvalidIndex;
  startWidth = vertices_[index].startWidth;
  endWidth = vertices_[index].endWidth;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::setWidthsAt(unsigned index, double startWidth, double endWidth) {
  if (!ov::db::allFiniteInput(startWidth, endWidth)) return Acad::eInvalidInput;
  if (index >= vertices_.size()) return Acad::eInvalidIndex;
  if (startWidth < 0 || endWidth < 0) return Acad::eNegativeValueNotAllowed;
  vertices_[index].startWidth = startWidth;
  vertices_[index].endWidth = endWidth;
  return Acad::eOk;
}

bool AcDbPolyline::hasBulges() const {
  for (const Vertex& v : vertices_)
    if (v.bulge != 0.0) return true;
  return false;
}

bool AcDbPolyline::hasWidth() const {
  for (const Vertex& v : vertices_)
    if (v.startWidth != 0.0 || v.endWidth != 0.0) return true;
  return false;
}

Acad::ErrorStatus AcDbPolyline::getConstantWidth(double& width) const {
  width = vertices_.empty() ? constWidth_ : vertices_.front().startWidth;
  for (const Vertex& v : vertices_)
    if (v.startWidth != width || v.endWidth != width) return Acad::eInvalidInput;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::setConstantWidth(double width) {
  if (!ov::db::allFiniteInput(width)) return Acad::eInvalidInput;
  if (width < 0) return Acad::eNegativeValueNotAllowed;
  constWidth_ = width;
  for (Vertex& v : vertices_) v.startWidth = v.endWidth = width;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::setNormal(const AcGeVector3d& n) {
  if (!ov::db::allFiniteInput(n)) return Acad::eInvalidInput;
  if (n.isZeroLength()) return Acad::eInvalidInput;
  normal_ = n.normal();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::convertFrom(AcDbEntity*& source, bool) {
  auto* pline = AcDb2dPolyline::cast(source);
  if (!pline) return Acad::eIllegalEntityType;
  if (pline->polyType() != AcDb::k2dSimplePoly && pline->polyType() != AcDb::k2dFitCurvePoly)
    return Acad::eIllegalEntityType;
  vertices_.clear();
  std::vector<AcDbObject*> toClose;
  for (const AcDbVertex* v : pline->ovVertexObjects(toClose)) {
    auto* v2 = AcDb2dVertex::cast(v);
    if (!v2 || v2->vertexType() == AcDb::k2dSplineCtlVertex) continue;
    Vertex w;
    w.point.set(v2->position().x, v2->position().y);
    w.bulge = v2->bulge();
    w.startWidth = v2->startWidth();
    w.endWidth = v2->endWidth();
    vertices_.push_back(w);
  }
  for (AcDbObject* o : toClose) o->close();
  closed_ = pline->isClosed();
  elevation_ = pline->elevation();
  normal_ = pline->normal();
  thickness_ = pline->thickness_;
  setPropertiesFrom(pline);
  return Acad::eOk;
}

// ---- geometry -------------------------------------------------------------------

bool AcDbPolyline::worldDraw(AcGiWorldDraw* mode) {
  if (!mode) return false;
  std::vector<AcGePoint3d> points(numVerts());
  for (unsigned i = 0; i < numVerts(); ++i) getPointAt(i, points[i]);
  if (closed_ && !points.empty()) points.push_back(points.front());
  mode->geometry().polyline(static_cast<std::uint32_t>(points.size()), points.data(), &normal_);
  return true;
}

Acad::ErrorStatus AcDbPolyline::transformBy(const AcGeMatrix3d& xform) {
  if (!xform.isUniScaledOrtho() && hasBulges()) return Acad::eCannotScaleNonUniformly;
  // Transform the vertices in world coordinates and bring them into the
  // transformed plane.
  AcGeVector3d n = normal_;
  n.transformBy(xform);
  const bool mirrored = xform.det() < 0;
  if (n.isZeroLength()) return Acad::eCannotScaleNonUniformly;
  AcGeVector3d newNormal = n.normal();
  std::vector<AcGePoint3d> world;
  for (const Vertex& v : vertices_) {
    AcGePoint3d p = ov::db::ocsToWcs(AcGePoint3d(v.point.x, v.point.y, elevation_), normal_);
    p.transformBy(xform);
    world.push_back(p);
  }
  const double scale = xform.scale();
  normal_ = newNormal;
  for (std::size_t i = 0; i < vertices_.size(); ++i) {
    const AcGePoint3d o = ov::db::wcsToOcs(world[i], normal_);
    vertices_[i].point.set(o.x, o.y);
    if (i == 0) elevation_ = o.z;
    vertices_[i].startWidth *= scale;
    vertices_[i].endWidth *= scale;
    if (mirrored) vertices_[i].bulge = -vertices_[i].bulge;
  }
  // A mirror seen along the transformed normal reverses the turning sense;
  // the normal derived from the transformed axes keeps it, so undo that.
  if (mirrored) {
    AcGeVector3d x = ov::db::ocsDirToWcs(AcGeVector3d(1, 0, 0), AcGeVector3d(0, 0, 1));
    (void)x;
  }
  constWidth_ *= scale;
  thickness_ *= scale;
  return AcDbEntity::transformBy(xform);
}

namespace {

std::vector<Seg2> segmentsOf(const std::vector<AcDbPolyline::Vertex>& vs, bool closed) {
  std::vector<Seg2> segs;
  const std::size_t n = vs.size();
  if (n < 2) return segs;
  const std::size_t count = closed ? n : n - 1;
  for (std::size_t i = 0; i < count; ++i) {
    Seg2 s;
    s.a = vs[i].point;
    s.b = vs[(i + 1) % n].point;
    s.bulge = vs[i].bulge;
    s.startWidth = vs[i].startWidth;
    s.endWidth = vs[i].endWidth;
    segs.push_back(s);
  }
  return segs;
}

}  // namespace

Acad::ErrorStatus AcDbPolyline::explode(AcDbVoidPtrArray& entities) const {
  for (const Seg2& s : segmentsOf(vertices_, closed_)) {
    if (s.a.x == s.b.x && s.a.y == s.b.y) continue;
    AcDbEntity* piece = nullptr;
    if (!s.isArc()) {
      const AcGePoint3d a = ov::db::ocsToWcs(AcGePoint3d(s.a.x, s.a.y, elevation_), normal_);
      const AcGePoint3d b = ov::db::ocsToWcs(AcGePoint3d(s.b.x, s.b.y, elevation_), normal_);
      auto* line = new AcDbLine(a, b);
      line->setNormal(normal_);
      line->setThickness(thickness_);
      piece = line;
    } else {
      const AcGePoint2d c = s.center();
      const double as = std::atan2(s.a.y - c.y, s.a.x - c.x), ae = std::atan2(s.b.y - c.y, s.b.x - c.x);
      const AcGePoint3d center = ov::db::ocsToWcs(AcGePoint3d(c.x, c.y, elevation_), normal_);
      auto* arc = s.bulge > 0 ? new AcDbArc(center, normal_, s.radius(), as, ae)
                              : new AcDbArc(center, normal_, s.radius(), ae, as);
      arc->setThickness(thickness_);
      piece = arc;
    }
    piece->setPropertiesFrom(this);
    entities.push_back(piece);
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getOffsetCurves(double distance, AcDbVoidPtrArray& curves) const {
  std::vector<Seg2> source;
  for (const Seg2& s : segmentsOf(vertices_, closed_))
    if (s.a.x != s.b.x || s.a.y != s.b.y) source.push_back(s);
  if (source.empty()) return Acad::eDegenerateGeometry;
  std::vector<Seg2> off;
  std::vector<AcGePoint2d> corners;  // the original vertex after each kept segment
  for (const Seg2& s : source) {
    Seg2 o;
    if (!offsetSegment(s, distance, o)) continue;
    off.push_back(o);
    corners.push_back(s.b);
  }
  if (off.empty()) return Acad::eDegenerateGeometry;
  // Join neighbours: trim or extend to their carriers' intersection nearest
  // the original corner; where they do not meet, a straight piece fills.
  std::vector<Seg2> joined;
  const std::size_t n = off.size();
  std::vector<bool> gapAfter(n, false);
  const std::size_t joins = closed_ ? n : n - 1;
  for (std::size_t i = 0; i < joins; ++i) {
    Seg2& p = off[i];
    Seg2& q = off[(i + 1) % n];
    if (std::hypot(p.b.x - q.a.x, p.b.y - q.a.y) < 1e-12 * std::max(1.0, std::fabs(distance))) continue;
    const std::vector<AcGePoint2d> xs = carrierIntersections(p, q);
    if (xs.empty()) {
      gapAfter[i] = true;
      continue;
    }
    const AcGePoint2d& corner = corners[i];
    AcGePoint2d best = xs.front();
    for (const AcGePoint2d& x : xs)
      if (std::hypot(x.x - corner.x, x.y - corner.y) < std::hypot(best.x - corner.x, best.y - corner.y))
        best = x;
    setEnd(p, best);
    setStart(q, best);
  }
  auto* result = static_cast<AcDbPolyline*>(clone());
  result->vertices_.clear();
  for (std::size_t i = 0; i < n; ++i) {
    const Seg2& s = off[i];
    Vertex v;
    v.point = s.a;
    v.bulge = s.bulge;
    v.startWidth = s.startWidth;
    v.endWidth = s.endWidth;
    result->vertices_.push_back(v);
    if (gapAfter[i]) {
      Vertex g;
      g.point = s.b;
      result->vertices_.push_back(g);
    }
  }
  if (!closed_) {
    Vertex last;
    last.point = off.back().b;
    result->vertices_.push_back(last);
  }
  curves.push_back(result);
  return Acad::eOk;
}

CurvePath AcDbPolyline::ovPath() const {
  CurvePath path;
  path.closed = closed_;
  path.normal = normal_;
  const std::size_t n = vertices_.size();
  if (n == 0) return path;
  if (n == 1) {
    const AcGePoint3d p =
        ov::db::ocsToWcs(AcGePoint3d(vertices_[0].point.x, vertices_[0].point.y, elevation_), normal_);
    path.segments.push_back(PathSegment::line(p, p, 0.0, 0.0));
    return path;
  }
  const std::size_t count = closed_ ? n : n - 1;
  for (std::size_t i = 0; i < count; ++i) {
    const Vertex& a = vertices_[i];
    const Vertex& b = vertices_[(i + 1) % n];
    const AcGePoint3d pa = ov::db::ocsToWcs(AcGePoint3d(a.point.x, a.point.y, elevation_), normal_);
    const AcGePoint3d pb = ov::db::ocsToWcs(AcGePoint3d(b.point.x, b.point.y, elevation_), normal_);
    path.segments.push_back(
        PathSegment::bulged(pa, pb, a.bulge, normal_, static_cast<double>(i), static_cast<double>(i + 1)));
  }
  return path;
}

void AcDbPolyline::describe(ov::db::TableBuilder<AcDbPolyline>& t) {
  using namespace ov::db;
  t.subclass("AcDbPolyline");
  t.field(
      90, FieldKind::Int32, "vertex count", Tag::int32(90, 0), kReadOnly,
      [](const AcDbPolyline& p, FieldContext&) {
        return Tag::int32(90, static_cast<std::int32_t>(p.vertices_.size()));
      },
      nullptr);
  t.field(
      70, FieldKind::Int16, "flags", Tag::int16(70, 0), 0,
      [](const AcDbPolyline& p, FieldContext&) {
        return Tag::int16(70, (p.closed_ ? 1 : 0) | (p.plinegen_ ? 128 : 0));
      },
      [](AcDbPolyline& p, const Tag& v, FieldContext&) {
        p.closed_ = (v.n & 1) != 0;
        p.plinegen_ = (v.n & 128) != 0;
        return true;
      });
  t.field(
      43, FieldKind::Real, "constant width", Tag::real(43, 0.0), kFileOptional,
      [](const AcDbPolyline& p, FieldContext&) {
        double w = 0.0;
        return Tag::real(43, p.getConstantWidth(w) == Acad::eOk ? w : 0.0);
      },
      [](AcDbPolyline& p, const Tag& v, FieldContext& c) {
        if (v.x < 0) return c.fail("negative width");
        p.constWidth_ = v.x;
        for (Vertex& vx : p.vertices_) vx.startWidth = vx.endWidth = v.x;
        return true;
      });
  t.real(38, "elevation", &AcDbPolyline::elevation_, 0.0, kFileOptional);
  t.real(39, "thickness", &AcDbPolyline::thickness_, 0.0, kFileOptional);
  t.group(
      "vertices", {10, 40, 41, 42, 91}, 0,
      [](const AcDbPolyline& p, FieldContext& c, TagList& out) {
        double cw = 0.0;
        const bool constant = p.getConstantWidth(cw) == Acad::eOk;
        for (const Vertex& v : p.vertices_) {
          out.push_back(Tag::point2d(10, v.point.x, v.point.y));
          const bool file = c.target == TagTarget::File;
          if (!file || !constant) {
            out.push_back(Tag::real(40, v.startWidth));
            out.push_back(Tag::real(41, v.endWidth));
          }
          if (!file || v.bulge != 0.0 || c.includeDefaults) out.push_back(Tag::real(42, v.bulge));
          if (!file) out.push_back(Tag::int32(91, 0));
        }
      },
      [](AcDbPolyline& p, const Tag& v, ReadState& st, FieldContext&) {
        if (st.phase == 0) {
          p.vertices_.clear();
          st.phase = 1;
        }
        if (v.code == 10) {
          if (!v.isPoint()) return false;
          Vertex vx;
          vx.point.set(v.x, v.y);
          vx.startWidth = vx.endWidth = p.constWidth_;
          p.vertices_.push_back(vx);
          return true;
        }
        if (v.code == 91) return true;
        if (p.vertices_.empty() || !v.isNumber()) return false;
        Vertex& last = p.vertices_.back();
        if (v.code == 40) last.startWidth = v.asReal();
        if (v.code == 41) last.endWidth = v.asReal();
        if (v.code == 42) last.bulge = v.asReal();
        return std::isfinite(v.asReal()) && (v.code == 42 || v.asReal() >= 0);
      },
      [](AcDbPolyline& p, ReadState& st, FieldContext& c) {
        if (st.phase == 0 && p.vertices_.empty()) return c.fail("polyline without vertices");
        return true;
      });
  t.normal(210, &AcDbPolyline::normal_);
}

// Every vertex is an end and every segment has its middle.
Acad::ErrorStatus AcDbPolyline::getOsnapPoints(AcDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark,
                                               const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                               const AcGeMatrix3d&, AcGePoint3dArray& snapPoints,
                                               AcDbIntArray&) const {
  AcDbIntArray ids;
  const unsigned segments = numVerts() < 2 ? 0 : (isClosed() ? numVerts() : numVerts() - 1);
  switch (osnapMode) {
    case AcDb::kOsModeEnd:
      for (unsigned i = 0; i < numVerts(); ++i) {
        AcGePoint3d p;
        if (getPointAt(i, p) == Acad::eOk) snapPoints.push_back(p);
      }
      break;
    case AcDb::kOsModeMid:
      for (unsigned i = 0; i < segments; ++i) {
        double from = 0, to = 0;
        AcGePoint3d p;
        if (getDistAtParam(i, from) == Acad::eOk && getDistAtParam(i + 1, to) == Acad::eOk &&
            getPointAtDist((from + to) / 2, p) == Acad::eOk)
          snapPoints.push_back(p);
      }
      break;
    default:
      return AcDbCurve::getOsnapPoints(osnapMode, gsSelectionMark, pickPoint, lastPoint, AcGeMatrix3d(),
                                       snapPoints, ids);
  }
  return Acad::eOk;
}
