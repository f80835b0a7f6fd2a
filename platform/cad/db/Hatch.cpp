/*
 * Keeps a hatch as loops of 2D points and edges in the plane given by normal_ and elevation_, and
 * goes to world coordinates only where a transform or the extents need them. Loops come from
 * vertices, boundary objects or tags; area and extents share one conversion of a loop to a curve
 * path. A clockwise arc is held with negated angles, a convention the helpers, the tag writer and
 * the tag reader share. Tags are told apart by position, so the writer's order and the reader's
 * phases must change together.
 */
#include "platform/cad/db/Hatch.h"

#include <cmath>
#include <numbers>

#include "platform/cad/db/Arc.h"
#include "platform/cad/db/CurvePath.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/Ellipse.h"
#include "platform/cad/db/FieldTable.h"
#include "platform/cad/db/FiniteInput.h"
#include "platform/cad/db/Internal.h"
#include "platform/cad/db/Line.h"
#include "platform/cad/db/Polyline.h"
#include "platform/cad/db/Spline.h"

OV_RX_DEFINE(AcDbHatch, AcDbEntity, "HATCH")

using ov::db::peek;

namespace {

AcGePoint2d to2d(const AcGePoint3d& p) { return {p.x, p.y}; }

double dist2(const AcGePoint2d& a, const AcGePoint2d& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The end points of an edge (ellipse and spline ends approximate).
void edgeEnds(const AcDbHatch::Edge& e, AcGePoint2d& s, AcGePoint2d& t) {
  switch (e.type) {
    case AcDbHatch::kLine:
      s = e.start;
      t = e.end;
      return;
    case AcDbHatch::kCirArc: {
      // Undoes the negation to get plane angles: a clockwise arc stored as -1 to 0 starts at angle
      // 1 and ends at angle 0.
      const double a0 = e.ccw ? e.startAngle : -e.startAngle, a1 = e.ccw ? e.endAngle : -e.endAngle;
      s.set(e.start.x + e.radius * std::cos(a0), e.start.y + e.radius * std::sin(a0));
      t.set(e.start.x + e.radius * std::cos(a1), e.start.y + e.radius * std::sin(a1));
      return;
    }
    case AcDbHatch::kEllArc: {
      const double mx = e.end.x, my = e.end.y;
      // The minor axis is the major axis turned a quarter turn counterclockwise and scaled by
      // radius, which is a ratio here: major (4, 0) with ratio 0.5 gives (0, 2).
      const double nx = -my * e.radius, ny = mx * e.radius;
      const double a0 = e.ccw ? e.startAngle : -e.startAngle, a1 = e.ccw ? e.endAngle : -e.endAngle;
      s.set(e.start.x + mx * std::cos(a0) + nx * std::sin(a0),
            e.start.y + my * std::cos(a0) + ny * std::sin(a0));
      t.set(e.start.x + mx * std::cos(a1) + nx * std::sin(a1),
            e.start.y + my * std::cos(a1) + ny * std::sin(a1));
      return;
    }
    default:
      s = e.controlPoints.empty() ? AcGePoint2d() : e.controlPoints.front();
      t = e.controlPoints.empty() ? AcGePoint2d() : e.controlPoints.back();
  }
}

void reverseEdge(AcDbHatch::Edge& e) {
  switch (e.type) {
    case AcDbHatch::kLine:
      std::swap(e.start, e.end);
      break;
    case AcDbHatch::kCirArc:
    case AcDbHatch::kEllArc: {
      // Angles are kept negated for clockwise arcs; the reversed arc runs
      // the other way from the old end to the old start.
      const double a0 = e.ccw ? e.startAngle : -e.startAngle;
      const double a1 = e.ccw ? e.endAngle : -e.endAngle;
      // The flag flips first because the new angles take their sign from it. A counterclockwise
      // arc from 0 to 1 becomes a clockwise one stored as -1 to 0, so the stored start stays below
      // the stored end.
      e.ccw = !e.ccw;
      e.startAngle = e.ccw ? a1 : -a1;
      e.endAngle = e.ccw ? a0 : -a0;
      break;
    }
    default:
      std::reverse(e.controlPoints.begin(), e.controlPoints.end());
      std::reverse(e.weights.begin(), e.weights.end());
      // Negating before reversing keeps ascending knots ascending: 0, 0, 1, 1 becomes -1, -1, 0,
      // 0. Points and weights are both reversed so each weight stays with its point.
      for (double& k : e.knots) k = -k;
      std::reverse(e.knots.begin(), e.knots.end());
  }
}

// Edges of a boundary entity in the hatch plane; false for other entities.
bool edgesOf(const AcDbEntity* ent, const AcGeVector3d& normal, std::vector<AcDbHatch::Edge>& out) {
  auto ocs = [&normal](const AcGePoint3d& p) { return to2d(ov::db::wcsToOcs(p, normal)); };
  if (auto* line = AcDbLine::cast(ent)) {
    AcDbHatch::Edge e;
    e.type = AcDbHatch::kLine;
    e.start = ocs(line->startPoint());
    e.end = ocs(line->endPoint());
    out.push_back(e);
    return true;
  }
  if (auto* arc = AcDbArc::cast(ent)) {
    AcDbHatch::Edge e;
    e.type = AcDbHatch::kCirArc;
    e.start = ocs(arc->center());
    e.radius = arc->radius();
    e.startAngle = arc->startAngle();
    // Adding the total angle keeps the end above the start when the arc crosses angle zero: 6 to
    // 0.5 is stored as 6 to about 6.78.
    e.endAngle = arc->startAngle() + arc->totalAngle();
    e.ccw = arc->normal().dotProduct(normal) > 0;
    if (!e.ccw) {
      e.startAngle = -e.startAngle;
      e.endAngle = -e.endAngle;
    }
    out.push_back(e);
    return true;
  }
  if (auto* circle = AcDbCircle::cast(ent)) {
    AcDbHatch::Edge e;
    e.type = AcDbHatch::kCirArc;
    e.start = ocs(circle->center());
    e.radius = circle->radius();
    e.startAngle = 0;
    e.endAngle = 2 * std::numbers::pi;
    out.push_back(e);
    return true;
  }
  if (auto* ell = AcDbEllipse::cast(ent)) {
    AcDbHatch::Edge e;
    e.type = AcDbHatch::kEllArc;
    e.start = ocs(ell->center());
    // The major axis is a direction from the centre, so it is converted without a position, and
    // end holds that vector rather than an end point.
    const AcGeVector3d m = ov::db::wcsDirToOcs(ell->majorAxis(), normal);
    e.end.set(m.x, m.y);
    e.radius = ell->radiusRatio();
    double sp = 0, ep = 0;
    ell->getStartParam(sp);
    ell->getEndParam(ep);
    e.startAngle = sp;
    e.endAngle = ep;
    out.push_back(e);
    return true;
  }
  if (auto* pline = AcDbPolyline::cast(ent)) {
    AcDbVoidPtrArray pieces;
    pline->explode(pieces);
    bool ok = true;
    for (AcRxObject* piece : pieces) {
      // Once a piece has failed, the rest are no longer converted but are still deleted. out may
      // then hold some edges already, so a caller must discard it on false.
      ok = ok && edgesOf(static_cast<AcDbEntity*>(piece), normal, out);
      delete piece;
    }
    return ok;
  }
  if (auto* spline = AcDbSpline::cast(ent)) {
    // Kept as a chain of lines through the curve (enough for areas here).
    ov::db::CurvePath path = spline->ovPath();
    const std::vector<AcGePoint3d> pts = path.sample(64);
    for (std::size_t i = 1; i < pts.size(); ++i) {
      AcDbHatch::Edge e;
      e.type = AcDbHatch::kLine;
      e.start = ocs(pts[i - 1]);
      e.end = ocs(pts[i]);
      out.push_back(e);
    }
    return !pts.empty();
  }
  return false;
}

}  // namespace

// Stored as a unit vector. The loops keep their plane coordinates, so a new normal moves the hatch
// in space, and only boundary objects appended afterwards are projected with it.
Acad::ErrorStatus AcDbHatch::setNormal(const AcGeVector3d& n) {
  if (!ov::db::allFiniteInput(n)) return Acad::eInvalidInput;
  if (n.isZeroLength()) return Acad::eInvalidInput;
  normal_ = n.normal();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::setElevation(double e) {
  if (!ov::db::allFiniteInput(e)) return Acad::eInvalidInput;
  elevation_ = e;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::setPattern(HatchPatternType type, const char* name) {
  if (!name || !*name) return Acad::eInvalidInput;
  patternType_ = type;
  pattern_ = name;
  // The solid flag follows the name and is cleared by any other pattern. It decides whether
  // pattern angle and scale are written as tags and changed by transformBy.
  solid_ = ov::db::sameName(pattern_, "SOLID");
  if (solid_) pattern_ = "SOLID";
  return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::setPatternAngle(double angle) {
  if (!ov::db::allFiniteInput(angle)) return Acad::eInvalidInput;
  angle_ = angle;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::setPatternScale(double scale) {
  if (!ov::db::allFiniteInput(scale)) return Acad::eInvalidInput;
  if (!(scale > 0)) return Acad::eInvalidInput;
  scale_ = scale;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::setPatternSpace(double spacing) {
  if (!ov::db::allFiniteInput(spacing)) return Acad::eInvalidInput;
  if (!(spacing > 0)) return Acad::eInvalidInput;
  spacing_ = spacing;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::setPatternDouble(bool on) {
  double_ = on;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::setHatchStyle(HatchStyle style) {
  style_ = style;
  return Acad::eOk;
}

// Existing loops are not touched. appendLoop records the sources of a loop only if the flag is
// already on, so it has to be set before boundary objects are appended.
Acad::ErrorStatus AcDbHatch::setAssociative(bool on) {
  associative_ = on;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::appendLoop(int loopType, const std::vector<AcGePoint2d>& vertices,
                                        const std::vector<double>& bulges) {
  if (!ov::db::allFiniteInput(vertices, bulges)) return Acad::eInvalidInput;
  if (vertices.size() < 2) return Acad::eInvalidInput;
  Loop loop;
  loop.type = loopType | kPolyline;
  loop.isPolyline = true;
  loop.vertices = vertices;
  loop.bulges = bulges;
  // Other code indexes bulges by vertex, so both lists must be equally long: four vertices with
  // one bulge get three zeros, and surplus bulges are cut off.
  loop.bulges.resize(vertices.size(), 0.0);
  loops_.push_back(std::move(loop));
  return Acad::eOk;
}

// Builds the loop in a local and adds it at the end, so a refused id leaves the hatch unchanged.
// The ids must follow the boundary in order; gaps are not checked here but in evaluateHatch.
Acad::ErrorStatus AcDbHatch::appendLoop(int loopType, const AcDbObjectIdArray& ids) {
  if (ids.empty()) return Acad::eInvalidInput;
  Loop loop;
  loop.type = loopType & ~kPolyline;
  // Chain the boundary objects: each continues where the previous ended,
  // reversed when it is given the other way round.
  std::size_t objects = 0;
  for (AcDbObjectId id : ids) {
    auto* ent = peek<AcDbEntity>(id);
    if (!ent || id.isErased()) return Acad::eInvalidInput;
    if (database() && id.database() != database()) return Acad::eWrongDatabase;
    std::vector<Edge> edges;
    if (!edgesOf(ent, normal_, edges) || edges.empty()) return Acad::eInvalidInput;
    AcGePoint2d newStart, unused, newEnd;
    edgeEnds(edges.front(), newStart, unused);
    edgeEnds(edges.back(), unused, newEnd);
    if (objects == 1) {
      // The first object may run backwards: turn it when its start, not
      // its end, meets the second object.
      AcGePoint2d firstStart, firstEnd;
      edgeEnds(loop.edges.front(), firstStart, unused);
      edgeEnds(loop.edges.back(), unused, firstEnd);
      // Each end of the first object is measured to the nearer end of the second. With a first
      // line (0,0) to (10,0) and a second (0,0) to (0,5), viaEnd is 10 and viaStart is 0, so the
      // first is turned and now ends at (0,0). On a tie it stays.
      const double viaEnd = std::min(dist2(firstEnd, newStart), dist2(firstEnd, newEnd));
      const double viaStart = std::min(dist2(firstStart, newStart), dist2(firstStart, newEnd));
      if (viaStart < viaEnd) {
        // Both the order of the edges and each edge must be turned, or the chain would break
        // inside an object made of several edges.
        std::reverse(loop.edges.begin(), loop.edges.end());
        for (Edge& e : loop.edges) reverseEdge(e);
      }
    }
    if (objects >= 1) {
      AcGePoint2d chainEnd;
      edgeEnds(loop.edges.back(), unused, chainEnd);
      if (dist2(chainEnd, newEnd) < dist2(chainEnd, newStart)) {
        std::reverse(edges.begin(), edges.end());
        for (Edge& e : edges) reverseEdge(e);
      }
    }
    loop.edges.insert(loop.edges.end(), edges.begin(), edges.end());
    if (associative_) loop.sources.push_back(id);
    ++objects;
  }
  loops_.push_back(std::move(loop));
  return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::appendLoop(int loopType, const Loop& loop) {
  Loop l = loop;
  l.type = loopType | (l.isPolyline ? kPolyline : 0);
  loops_.push_back(std::move(l));
  return Acad::eOk;
}

// Later loops move down by one, so removing several by index has to go from the highest to the
// lowest.
Acad::ErrorStatus AcDbHatch::removeLoopAt(int index) {
  if (index < 0 || index >= numLoops()) return Acad::eInvalidIndex;
  loops_.erase(loops_.begin() + index);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::getLoopAt(int index, Loop& loop) const {
  if (index < 0 || index >= numLoops()) return Acad::eInvalidIndex;
  loop = loops_[static_cast<std::size_t>(index)];
  return Acad::eOk;
}

int AcDbHatch::loopTypeAt(int index) const {
  return index >= 0 && index < numLoops() ? loops_[static_cast<std::size_t>(index)].type : 0;
}

namespace {

// The loop as a path in the hatch plane (2D, z = 0).
ov::db::CurvePath loopPath(const AcDbHatch::Loop& loop) {
  ov::db::CurvePath path;
  path.closed = true;
  const AcGeVector3d z(0, 0, 1);
  if (loop.isPolyline) {
    const std::size_t n = loop.vertices.size();
    for (std::size_t i = 0; i < n; ++i) {
      // An open loop leaves out the side from the last vertex to the first: n vertices then give n
      // - 1 segments instead of n.
      if (!loop.closed && i + 1 == n) break;
      const AcGePoint2d& a = loop.vertices[i];
      const AcGePoint2d& b = loop.vertices[(i + 1) % n];
      path.segments.push_back(ov::db::PathSegment::bulged({a.x, a.y, 0}, {b.x, b.y, 0}, loop.bulges[i], z,
                                                          static_cast<double>(i),
                                                          static_cast<double>(i + 1)));
    }
    return path;
  }
  double t = 0;
  for (const AcDbHatch::Edge& e : loop.edges) {
    AcGePoint2d s, f;
    edgeEnds(e, s, f);
    if (e.type == AcDbHatch::kCirArc) {
      // For a clockwise arc the y axis is flipped, which turns the stored negated angles back into
      // the right points: with radius 1, stored -1 gives (cos 1, sin 1) from the centre.
      const AcGeVector3d x(1, 0, 0), y(0, e.ccw ? 1 : -1, 0);
      // The arc must sweep forwards, so an end not above the start gets a full turn added: 5.5 to
      // 1 becomes 5.5 to about 7.28. Equal angles thus mean a whole circle.
      const double a0 = e.startAngle, a1 = e.endAngle > a0 ? e.endAngle : e.endAngle + 2 * std::numbers::pi;
      path.segments.push_back(
          ov::db::PathSegment::arc({e.start.x, e.start.y, 0}, e.radius, x, y, a0, a1, t, t + 1));
    } else {
      path.segments.push_back(ov::db::PathSegment::line({s.x, s.y, 0}, {f.x, f.y, 0}, t, t + 1));
    }
    t += 1;
  }
  return path;
}

}  // namespace

// Only checks that edge loops are closed chains; nothing is computed or stored. Polyline loops are
// skipped, since their neighbouring sides share a vertex.
Acad::ErrorStatus AcDbHatch::evaluateHatch(bool) {
  for (const Loop& loop : loops_) {
    if (loop.isPolyline) continue;
    if (loop.edges.empty()) return Acad::eInvalidInput;
    for (std::size_t i = 0; i < loop.edges.size(); ++i) {
      AcGePoint2d s0, e0, s1, e1;
      edgeEnds(loop.edges[i], s0, e0);
      edgeEnds(loop.edges[(i + 1) % loop.edges.size()], s1, e1);
      // The tolerance grows with the coordinates: an end at (5000, 20) may miss the next start by
      // 0.005, while near the origin the limit is 1e-6. A loop of one edge, such as a circle, is
      // not tested for a gap.
      const double size = std::max({1.0, std::fabs(e0.x), std::fabs(e0.y)});
      if (loop.edges.size() > 1 && dist2(e0, s1) > 1e-6 * size) return Acad::eInvalidInput;
    }
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::getArea(double& area) const {
  area = 0;
  for (const Loop& loop : loops_) {
    // Direction must not matter, so each loop's area is taken as positive and its type decides the
    // sign: an external loop of 100 and an inner one of 20 give 80.
    const double a = std::fabs(loopPath(loop).area());
    area += (loop.type & kExternal) || (loop.type & kOutermost) ? a : -a;
  }
  // When no loop carries an external or outermost bit the sum is negative, such as -100 for a
  // single plain loop, and the result is still 100.
  area = std::fabs(area);
  return Acad::eOk;
}

// Each point goes to the world through the old normal and elevation, then through xform, and back
// through the new normal. normal_ and elevation_ must therefore keep their old values until the
// loops and seeds have been moved.
Acad::ErrorStatus AcDbHatch::transformBy(const AcGeMatrix3d& xform) {
  // Circular arcs would not stay circular under uneven scaling, so such a transform is refused
  // before anything changes.
  if (!xform.isUniScaledOrtho()) return Acad::eCannotScaleNonUniformly;
  AcGeVector3d n = normal_;
  n.transformBy(xform);
  const AcGeVector3d newNormal = n.normal();
  const double scale = xform.scale();
  auto move = [&](AcGePoint2d& p) {
    AcGePoint3d w = xform * ov::db::ocsToWcs(AcGePoint3d(p.x, p.y, elevation_), normal_);
    const AcGePoint3d o = ov::db::wcsToOcs(w, newNormal);
    p.set(o.x, o.y);
    return o.z;
  };
  // Taken from the plane's origin so that a hatch without polyline vertices gets its elevation
  // too. The vertices moved below lie in the same plane and return the same value, apart from
  // rounding.
  double elevation =
      ov::db::wcsToOcs(xform * ov::db::ocsToWcs(AcGePoint3d(0, 0, elevation_), normal_), newNormal).z;
  const bool mirrored = xform.det() < 0;
  // The angle by which the plane's x axis turns.
  AcGeVector3d x = ov::db::ocsDirToWcs(AcGeVector3d(1, 0, 0), normal_);
  x.transformBy(xform);
  const AcGeVector3d xo = ov::db::wcsDirToOcs(x, newNormal);
  // A quarter turn about the normal (0,0,1) takes x to (0,1), so turn is pi/2. The vector's
  // length, which carries the scale, does not affect atan2.
  const double turn = std::atan2(xo.y, xo.x);
  for (Loop& loop : loops_) {
    for (AcGePoint2d& p : loop.vertices) elevation = move(p);
    // A mirror reverses the sense of travel in the plane, so an arc with bulge 0.5 needs -0.5
    // afterwards.
    if (mirrored)
      for (double& b : loop.bulges) b = -b;
    for (Edge& e : loop.edges) {
      if (e.type == kLine) {
        move(e.start);
        move(e.end);
      } else if (e.type == kCirArc) {
        move(e.start);
        e.radius *= scale;
        e.startAngle += turn;
        e.endAngle += turn;
      } else if (e.type == kEllArc) {
        move(e.start);
        // The axis is transformed as a vector, without elevation or translation. Its length takes
        // up the scale, so the ratio in radius stays as it is.
        AcGeVector3d m = ov::db::ocsDirToWcs(AcGeVector3d(e.end.x, e.end.y, 0), normal_);
        m.transformBy(xform);
        const AcGeVector3d mo = ov::db::wcsDirToOcs(m, newNormal);
        e.end.set(mo.x, mo.y);
      } else {
        for (AcGePoint2d& p : e.controlPoints) move(p);
      }
    }
  }
  for (AcGePoint2d& p : seeds_) move(p);
  normal_ = newNormal;
  elevation_ = elevation;
  // A solid fill has no pattern to scale or turn.
  if (!solid_) {
    scale_ *= scale;
    angle_ += turn;
  }
  return AcDbEntity::transformBy(xform);
}

// Adds to whatever extents already holds; the error comes back only if it is still empty after the
// loops.
Acad::ErrorStatus AcDbHatch::getGeomExtents(AcDbExtents& extents) const {
  for (const Loop& loop : loops_) {
    ov::db::CurvePath path = loopPath(loop);
    AcGePoint3d lo, hi;
    bool any = false;
    path.extents(lo, hi, any);
    if (!any) continue;
    // The box starts at a single corner because low and high can change places in the world: under
    // normal (0,0,-1) plane x 2 lies at world x -2. Adding the other three corners covers the
    // loop's plane rectangle at any tilt.
    AcDbExtents e(ov::db::ocsToWcs(AcGePoint3d(lo.x, lo.y, elevation_), normal_),
                  ov::db::ocsToWcs(AcGePoint3d(lo.x, lo.y, elevation_), normal_));
    e.addPoint(ov::db::ocsToWcs(AcGePoint3d(hi.x, hi.y, elevation_), normal_));
    e.addPoint(ov::db::ocsToWcs(AcGePoint3d(lo.x, hi.y, elevation_), normal_));
    e.addPoint(ov::db::ocsToWcs(AcGePoint3d(hi.x, lo.y, elevation_), normal_));
    extents.addExt(e);
  }
  return extents.isEmpty() ? Acad::eInvalidExtents : Acad::eOk;
}

void AcDbHatch::ovVisitReferences(const ov::db::ReferenceVisitor& visit) {
  AcDbEntity::ovVisitReferences(visit);
  // Soft pointers: the hatch refers to its boundary objects but does not own them.
  for (Loop& loop : loops_)
    for (AcDbObjectId& id : loop.sources) visit(id, ov::db::RefKind::SoftPointer);
}

// ---- group codes -----------------------------------------------------------------

namespace {

using ov::db::FieldContext;
using ov::db::ReadState;
using ov::db::Tag;
using ov::db::TagKind;
using ov::db::TagList;
using ov::db::TagTarget;

// Files hold angles in degrees, other targets keep radians: a quarter turn is written as 90 to a
// file and as about 1.571 elsewhere. angleIn must stay the inverse.
double angleOut(double radians, const FieldContext& c) {
  return c.target == TagTarget::File ? radians / ov::db::kDegree : radians;
}

double angleIn(double value, const FieldContext& c) {
  return c.target == TagTarget::File ? value * ov::db::kDegree : value;
}

}  // namespace

void AcDbHatch::describe(ov::db::TableBuilder<AcDbHatch>& t) {
  using namespace ov::db;
  t.subclass("AcDbHatch");
  // The whole hatch is one structured group: its codes repeat with
  // different meanings by position (10 is the elevation point, a vertex, an
  // edge point or a seed point).
  const std::vector<short> codes = {10, 11, 210, 2,  70, 71, 91, 92, 72, 73, 74, 93, 42, 40, 50, 51, 94, 95,
                                    96, 97, 330, 75, 76, 52, 41, 77, 78, 53, 43, 44, 45, 46, 79, 49, 47, 98};
  // The first function writes the tags, the second is given them one at a time and returns false
  // for a tag it cannot place, and the third checks the finished hatch.
  t.group(
      "hatch", codes, 0,
      [](const AcDbHatch& h, FieldContext& c, TagList& out) {
        out.push_back(Tag::point(10, {0, 0, h.elevation_}));
        out.push_back(Tag::point(210, {h.normal_.x, h.normal_.y, h.normal_.z}));
        out.push_back(Tag::string(2, h.pattern_));
        out.push_back(Tag::int16(70, h.solid_ ? 1 : 0));
        out.push_back(Tag::int16(71, h.associative_ ? 1 : 0));
        out.push_back(Tag::int32(91, static_cast<std::int32_t>(h.loops_.size())));
        for (const Loop& loop : h.loops_) {
          // The reader strips the polyline bit from type and keeps it in isPolyline, so it is put
          // back here.
          out.push_back(Tag::int32(92, loop.type | (loop.isPolyline ? kPolyline : 0)));
          if (loop.isPolyline) {
            bool bulged = false;
            // Loops with straight sides only write no 42 tags; the reader gives each vertex a zero
            // bulge to begin with.
            for (double b : loop.bulges) bulged = bulged || b != 0.0;
            out.push_back(Tag::int16(72, bulged ? 1 : 0));
            out.push_back(Tag::int16(73, loop.closed ? 1 : 0));
            out.push_back(Tag::int32(93, static_cast<std::int32_t>(loop.vertices.size())));
            for (std::size_t i = 0; i < loop.vertices.size(); ++i) {
              out.push_back(Tag::point2d(10, loop.vertices[i].x, loop.vertices[i].y));
              if (bulged) out.push_back(Tag::real(42, loop.bulges[i]));
            }
          } else {
            out.push_back(Tag::int32(93, static_cast<std::int32_t>(loop.edges.size())));
            for (const Edge& e : loop.edges) {
              out.push_back(Tag::int16(72, e.type));
              switch (e.type) {
                case kLine:
                  out.push_back(Tag::point2d(10, e.start.x, e.start.y));
                  out.push_back(Tag::point2d(11, e.end.x, e.end.y));
                  break;
                case kCirArc:
                case kEllArc:
                  out.push_back(Tag::point2d(10, e.start.x, e.start.y));
                  if (e.type == kEllArc) out.push_back(Tag::point2d(11, e.end.x, e.end.y));
                  out.push_back(Tag::real(40, e.radius));
                  // The sign is restored before the unit conversion: a clockwise start stored as
                  // -pi/2 goes to a file as 90. The direction flag in 73 has to follow 50 and 51,
                  // since the reader negates the angles when it arrives.
                  out.push_back(Tag::real(50, angleOut(e.ccw ? e.startAngle : -e.startAngle, c)));
                  out.push_back(Tag::real(51, angleOut(e.ccw ? e.endAngle : -e.endAngle, c)));
                  out.push_back(Tag::int16(73, e.ccw ? 1 : 0));
                  break;
                default:
                  out.push_back(Tag::int32(94, e.degree));
                  out.push_back(Tag::int16(73, e.rational ? 1 : 0));
                  out.push_back(Tag::int16(74, e.periodic ? 1 : 0));
                  out.push_back(Tag::int32(95, static_cast<std::int32_t>(e.knots.size())));
                  out.push_back(Tag::int32(96, static_cast<std::int32_t>(e.controlPoints.size())));
                  for (double k : e.knots) out.push_back(Tag::real(40, k));
                  for (const AcGePoint2d& p : e.controlPoints) out.push_back(Tag::point2d(10, p.x, p.y));
                  for (double w : e.weights) out.push_back(Tag::real(42, w));
              }
            }
          }
          out.push_back(Tag::int32(97, static_cast<std::int32_t>(loop.sources.size())));
          for (AcDbObjectId id : loop.sources) out.push_back(Tag::ref(330, id));
        }
        out.push_back(Tag::int16(75, h.style_));
        out.push_back(Tag::int16(76, h.patternType_));
        if (!h.solid_) {
          out.push_back(Tag::real(52, angleOut(h.angle_, c)));
          // One code serves both values, and which one is meant depends on the pattern type
          // written before it in 76.
          out.push_back(Tag::real(41, h.patternType_ == kUserDefined ? h.spacing_ : h.scale_));
          out.push_back(Tag::int16(77, h.double_ ? 1 : 0));
        }
        out.push_back(Tag::int16(78, static_cast<int>(h.patternLines_.size())));
        for (const PatternLine& l : h.patternLines_) {
          out.push_back(Tag::real(53, angleOut(l.angle, c)));
          out.push_back(Tag::real(43, l.base.x));
          out.push_back(Tag::real(44, l.base.y));
          out.push_back(Tag::real(45, l.offset.x));
          out.push_back(Tag::real(46, l.offset.y));
          out.push_back(Tag::int16(79, static_cast<int>(l.dashes.size())));
          for (double d : l.dashes) out.push_back(Tag::real(49, d));
        }
        if (h.pixelSize_ != 0.0) out.push_back(Tag::real(47, h.pixelSize_));
        // Must come before the seed points: the reader takes a 10 as a seed only after 98.
        out.push_back(Tag::int32(98, static_cast<std::int32_t>(h.seeds_.size())));
        for (const AcGePoint2d& p : h.seeds_) out.push_back(Tag::point2d(10, p.x, p.y));
      },
      [](AcDbHatch& h, const Tag& v, ReadState& st, FieldContext& c) {
        // st.phase: 0 head, 1 loops, 2 tail, 3 seeds; st.index: loop; st.sub: edge.
        if (st.count == 0 && st.phase == 0 && st.index < 0) {
          // Meant for the first tag only, as st.count is set below. Without it the loops read
          // would be added to those the hatch already had.
          h.loops_.clear();
          h.patternLines_.clear();
          h.seeds_.clear();
          st.count = 1;
        }
        const int code = v.code;
        auto num = [&v]() { return v.asReal(); };
        if (st.phase == 0) {
          switch (code) {
            case 10:
              h.elevation_ = v.z;
              return v.isPoint();
            case 210: {
              AcGeVector3d n(v.x, v.y, v.z);
              if (n.isZeroLength()) return c.fail("zero-length normal");
              h.normal_ = n.normal();
              return true;
            }
            case 2:
              h.pattern_ = v.text;
              return true;
            case 70:
              h.solid_ = v.n != 0;
              return true;
            case 71:
              h.associative_ = v.n != 0;
              return true;
            case 91:
              st.phase = 1;
              // The count is only held to 0 to 99999 and then dropped; loops are opened by their
              // own 92 tags. From here on 10 no longer means the elevation point.
              return v.isInteger() && v.n >= 0 && v.n < 100000;
            default:
              st.phase = 2;
              break;
          }
        }
        if (st.phase == 1) {
          Loop* loop = h.loops_.empty() ? nullptr : &h.loops_.back();
          // Null until the loop's first 72, so edge codes arriving before it are not taken as edge
          // data.
          Edge* edge = loop && !loop->edges.empty() && st.sub >= 0 ? &loop->edges.back() : nullptr;
          switch (code) {
            case 92:
              h.loops_.emplace_back();
              h.loops_.back().type = static_cast<int>(v.n);
              h.loops_.back().isPolyline = (v.n & kPolyline) != 0;
              h.loops_.back().type &= ~kPolyline;
              st.sub = -1;
              return true;
            case 97:
            case 330:
              // Sources belong to the loop last opened. The count in 97 is not used, and a 330
              // that is not a reference is accepted but leaves no source.
              if (!loop) return false;
              if (code == 330 && v.kind == TagKind::Ref) loop->sources.push_back(v.id);
              return true;
            default:
              break;
          }
          if (loop && loop->isPolyline) {
            switch (code) {
              case 72:
                return true;
              case 73:
                loop->closed = v.n != 0;
                return true;
              case 93:
                return true;
              case 10:
                loop->vertices.emplace_back(v.x, v.y);
                // Keeps bulges as long as vertices; a 42 that follows replaces this zero. Tags 10,
                // 42 with 0.5, 10 give bulges 0.5 and 0.
                loop->bulges.push_back(0.0);
                return true;
              case 42:
                if (loop->bulges.empty()) return false;
                loop->bulges.back() = num();
                return true;
              default:
                break;
            }
          } else if (loop) {
            if (code == 93) return true;
            if (code == 72) {
              if (v.n < 1 || v.n > 4) return c.fail("unknown hatch edge type");
              loop->edges.emplace_back();
              loop->edges.back().type = static_cast<int>(v.n);
              st.sub = static_cast<int>(loop->edges.size()) - 1;
              return true;
            }
            if (edge) {
              switch (edge->type) {
                case kLine:
                  if (code == 10) return edge->start.set(v.x, v.y), true;
                  if (code == 11) return edge->end.set(v.x, v.y), true;
                  break;
                case kCirArc:
                case kEllArc:
                  if (code == 10) return edge->start.set(v.x, v.y), true;
                  if (code == 11) return edge->end.set(v.x, v.y), true;
                  if (code == 40) return edge->radius = num(), true;
                  if (code == 50) return edge->startAngle = angleIn(num(), c), true;
                  if (code == 51) return edge->endAngle = angleIn(num(), c), true;
                  if (code == 73) {
                    edge->ccw = v.n != 0;
                    // The angles have come in as plane angles and are negated now, the form
                    // edgeEnds and loopPath expect.
                    if (!edge->ccw) {
                      edge->startAngle = -edge->startAngle;
                      edge->endAngle = -edge->endAngle;
                    }
                    return true;
                  }
                  break;
                default:
                  if (code == 94) return edge->degree = static_cast<int>(v.n), true;
                  if (code == 73) return edge->rational = v.n != 0, true;
                  if (code == 74) return edge->periodic = v.n != 0, true;
                  if (code == 95 || code == 96) return true;
                  if (code == 40) return edge->knots.push_back(num()), true;
                  if (code == 10) return edge->controlPoints.emplace_back(v.x, v.y), true;
                  if (code == 42) return edge->weights.push_back(num()), true;
                  break;
              }
            }
          }
          // A code no loop takes ends the loops for good and is tried in the tail below, as 75 is
          // after the last loop. A 92 arriving later is refused.
          st.phase = 2;
        }
        if (st.phase == 2) {
          switch (code) {
            case 75:
              h.style_ = static_cast<int>(v.n);
              return true;
            case 76:
              h.patternType_ = static_cast<int>(v.n);
              return true;
            case 52:
              h.angle_ = angleIn(num(), c);
              return true;
            case 41:
              if (!(num() > 0)) return c.fail("hatch scale must be positive");
              // Both are set, as one code carries either: 2.5 is kept as scale and as spacing, and
              // the writer picks by pattern type.
              h.scale_ = num();
              h.spacing_ = num();
              return true;
            case 77:
              h.double_ = v.n != 0;
              return true;
            case 78:
              return true;
            case 53:
              h.patternLines_.emplace_back();
              h.patternLines_.back().angle = angleIn(num(), c);
              return true;
            case 43:
            case 44:
            case 45:
            case 46:
            case 79:
            case 49: {
              // These codes complete the line opened by the last 53 and are refused without one.
              // The dash count in 79 is passed over, since each 49 adds a dash.
              if (h.patternLines_.empty()) return false;
              PatternLine& l = h.patternLines_.back();
              if (code == 43) l.base.x = num();
              if (code == 44) l.base.y = num();
              if (code == 45) l.offset.x = num();
              if (code == 46) l.offset.y = num();
              if (code == 49) l.dashes.push_back(num());
              return true;
            }
            case 47:
              h.pixelSize_ = num();
              return true;
            case 98:
              st.phase = 3;
              return true;
            default:
              return false;
          }
        }
        if (st.phase == 3 && code == 10) {
          h.seeds_.emplace_back(v.x, v.y);
          return true;
        }
        return false;
      },
      [](AcDbHatch& h, ReadState&, FieldContext& c) {
        if (h.pattern_.empty()) return c.fail("hatch without pattern name");
        // The name wins over a 70 of 0, as in setPattern. The flag is not cleared for other names.
        if (ov::db::sameName(h.pattern_, "SOLID")) h.solid_ = true;
        // The same minimum as when loops are appended from vertices or objects. It is tested here
        // because a loop opened by 92 is still empty until its later tags arrive.
        for (const Loop& loop : h.loops_)
          if (loop.isPolyline ? loop.vertices.size() < 2 : loop.edges.empty())
            return c.fail("hatch loop without vertices or edges");
        return true;
      });
}
