// PEDIT (linetype generation, spline fit and decurve of one polyline) and
// BREAK (of lightweight, 2D and 3D polylines and splines). Both work on the
// entities' lists: a changed polyline is written anew from its vertices,
// with its layer, colour, linetype and extended data.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/cad/ads/EntityList.h"
#include "platform/cad/db/Curve.h"
#include "platform/cad/db/Spline.h"
#include "platform/cad/ed/EntityRefs.h"
#include "platform/cad/ed/HostVars.h"
#include "platform/cad/ed/commands/CommandHelpers.h"

namespace ov::cmd {

namespace {

// Edits curves by reading them into plain vertex lists, working on those lists, and writing new
// entities that replace the old. readCurve fills a CurveEntity from the entity's result buffers;
// pedit and breakObject change or divide its vertices; writePolyline and writeSpline build new
// lists that carry over the kept groups and the extended data. The source list must therefore live
// until the last piece is written. PEDIT erases the old polyline once the new one is made.
struct Vertex {
  double x = 0, y = 0, z = 0;
};

// Other covers both unsupported types and entities that could not be read, so callers have one
// case to refuse.
enum class CurveKind { Lightweight, Polyline2d, Polyline3d, Spline, Other };

// An entity read for editing: its kind, the groups it keeps (layer,
// colour, linetype, and for a lightweight polyline its elevation and
// linetype generation), its extended data, its curve vertices and flags.
struct CurveEntity {
  CurveKind kind = CurveKind::Other;
  ResBufPtr list;                // the whole list with all extended data
  std::vector<Vertex> vertices;  // on the curve (fit points of a spline)
  std::vector<Vertex> frame;     // a spline-fit polyline's control points
  // Bits used here: 1 closed, 4 spline fit, 8 a 3D polyline, 128 linetype generation through the
  // vertices.
  int flags = 0;                 // group 70 of the entity
  double elevation = 0;
  int fitType = 0;  // group 75 of a 2D polyline
};

// Returns the text of the first group 0, or an empty string for a null list, which then matches no
// type.
std::string typeOf(const resbuf* list) {
  for (const resbuf* rb = list; rb; rb = rb->rbnext)
    if (rb->restype == 0 && rb->resval.rstring) return rb->resval.rstring;
  return {};
}

// Finds the first group with the code ahead of the extended data. The result points into the list
// and is valid as long as the list is.
const resbuf* group(const resbuf* list, int code) {
  for (const resbuf* rb = list; rb; rb = rb->rbnext) {
    if (rb->restype == -3) return nullptr;
    if (rb->restype == code) return rb;
  }
  return nullptr;
}

// Fills in what the entity's type offers. On a failed read the kind stays Other, which the callers
// check before they write.
CurveEntity readCurve(const AcDbObjectId& id) {
  CurveEntity c;
  ads_name ent;
  if (acdbGetAdsName(ent, id) != Acad::eOk) return c;
  // "*" asks for the extended data of every application; without it the rewritten entity would
  // lose that data.
  ResBufPtr apps(acutBuildList(RTSTR, "*", 0));
  c.list.reset(acdbEntGetX(ent, apps.get()));
  if (!c.list) return c;
  const std::string type = typeOf(c.list.get());
  if (const resbuf* f = group(c.list.get(), 70)) c.flags = f->resval.rint;
  if (type == "LWPOLYLINE") {
    c.kind = CurveKind::Lightweight;
    if (const resbuf* e = group(c.list.get(), 38)) c.elevation = e->resval.rreal;
    // A lightweight polyline stores X and Y in its group 10 entries and one common height in group
    // 38, which becomes the Z of the vertices.
    for (const resbuf* rb = c.list.get(); rb && rb->restype != -3; rb = rb->rbnext)
      if (rb->restype == 10) c.vertices.push_back({rb->resval.rpoint[0], rb->resval.rpoint[1], c.elevation});
  } else if (type == "POLYLINE") {
    c.kind = (c.flags & 8) ? CurveKind::Polyline3d : CurveKind::Polyline2d;
    // The header point of an old-style polyline is a dummy whose Z holds the elevation.
    if (const resbuf* e = group(c.list.get(), 10)) c.elevation = e->resval.rpoint[2];
    if (const resbuf* t = group(c.list.get(), 75)) c.fitType = t->resval.rint;
    ads_name next;
    // The vertices are entities of their own that follow the header. The walk ends at the first
    // one of another type, normally the SEQEND.
    for (ads_name at{ent[0], ent[1]}; acdbEntNext(at, next) == RTNORM; at[0] = next[0], at[1] = next[1]) {
      ResBufPtr vertex(acdbEntGet(next));
      if (typeOf(vertex.get()) != "VERTEX") break;
      const resbuf* p = group(vertex.get(), 10);
      const resbuf* f = group(vertex.get(), 70);
      const int vflags = f ? f->resval.rint : 0;
      if (!p) continue;
      const Vertex v{p->resval.rpoint[0], p->resval.rpoint[1], p->resval.rpoint[2]};
      // Bit 16 marks a control point of the spline frame, which is not on the curve and must be
      // kept apart from it.
      if (vflags & 16)
        c.frame.push_back(v);
      else
        c.vertices.push_back(v);
    }
  } else if (type == "SPLINE") {
    c.kind = CurveKind::Spline;
    for (const resbuf* rb = c.list.get(); rb && rb->restype != -3; rb = rb->rbnext)
      if (rb->restype == 11)
        c.vertices.push_back({rb->resval.rpoint[0], rb->resval.rpoint[1], rb->resval.rpoint[2]});
  }
  return c;
}

bool closedCurve(const CurveEntity& c) { return (c.flags & 1) != 0; }

// The list's groups that a rewritten entity keeps: layer, colour, linetype,
// linetype scale; and the extended data from the -3 marker on.
void appendKept(resbuf*& tail, const resbuf* list, std::initializer_list<int> codes) {
  // Appends copies of the wanted groups in the order of the source and moves tail along. Groups
  // the source lacks are not invented, so they take the host's defaults.
  for (const resbuf* rb = list; rb && rb->restype != -3; rb = rb->rbnext) {
    if (std::find(codes.begin(), codes.end(), rb->restype) == codes.end()) continue;
    resbuf* copy = acutNewRb(rb->restype);
    if (rbValueKind(rb->restype) == RbValue::String)
      copy->resval.rstring = acutNewString(rb->resval.rstring);
    else
      copy->resval = rb->resval;
    tail->rbnext = copy;
    tail = copy;
  }
}

resbuf* extendedData(const resbuf* list) {
  // Copies from the -3 marker to the end of the list. Callers attach the result last, as nothing
  // of the entity may follow it.
  for (const resbuf* rb = list; rb; rb = rb->rbnext)
    if (rb->restype == -3) return rbDuplicate(rb);
  return nullptr;
}

resbuf* pointGroup(int code, const Vertex& v) {
  const double p[3] = {v.x, v.y, v.z};
  return acutBuildList(code, p, 0);
}

void append(resbuf*& tail, resbuf* chain) {
  // The chain may hold several groups, so tail is walked to its end; it must be the last node
  // before the next append.
  tail->rbnext = chain;
  while (tail->rbnext) tail = tail->rbnext;
}

bool make(const resbuf* list) { return acdbEntMake(list) == RTNORM; }

// Writes a polyline of the kind with the vertices (and, for a spline fit,
// the frame) in place of nothing: the caller erases the old one.
bool writePolyline(const CurveEntity& source, CurveKind kind, const std::vector<Vertex>& vertices,
                   const std::vector<Vertex>& frame, bool closed, int fitType, bool plinegen) {
  // Refused before anything is created, so the caller can keep the old entity.
  if (vertices.size() < 2) return false;
  const resbuf* old = source.list.get();
  if (kind == CurveKind::Lightweight) {
    // A plain 0 would end the argument list of acutBuildList, so the entity type goes in as
    // RTDXF0.
    ResBufPtr list(acutBuildList(RTDXF0, "LWPOLYLINE", 0));
    resbuf* tail = list.get();
    appendKept(tail, old, {8, 62, 6, 48});
    // Group 90 must equal the number of group 10 entries that follow. A closed polyline with
    // linetype generation gets the flags 1 + 128 = 129.
    append(tail, acutBuildList(100, "AcDbPolyline", 90, static_cast<int>(vertices.size()), 70,
                               (closed ? 1 : 0) | (plinegen ? 128 : 0), 38, source.elevation, 0));
    for (const Vertex& v : vertices) {
      const double p[3] = {v.x, v.y, 0.0};
      append(tail, acutBuildList(10, p, 0));
    }
    tail->rbnext = extendedData(old);
    return make(list.get());
  }
  const bool threeD = kind == CurveKind::Polyline3d;
  // A closed 3D polyline with a spline frame gets 1 + 8 + 4 = 13. Bit 4 follows from the frame, so
  // frame and flag cannot disagree.
  int flags = (closed ? 1 : 0) | (threeD ? 8 : 0) | (plinegen ? 128 : 0) | (frame.empty() ? 0 : 4);
  ResBufPtr head(acutBuildList(RTDXF0, "POLYLINE", 0));
  resbuf* tail = head.get();
  appendKept(tail, old, {8, 62, 6, 48});
  // A 2D polyline carries its elevation in this point; a 3D one has its heights in the vertices.
  const Vertex origin{0, 0, threeD ? 0.0 : source.elevation};
  append(tail, acutBuildList(66, 1, 0));
  append(tail, pointGroup(10, origin));
  append(tail, acutBuildList(70, flags, 0));
  if (!frame.empty()) append(tail, acutBuildList(75, fitType, 0));
  tail->rbnext = extendedData(old);
  // The header, the vertices and the SEQEND have to be made in this order, as the host puts the
  // polyline together from the sequence.
  if (!make(head.get())) return false;
  auto vertex = [&](const Vertex& v, int vflags) {
    ResBufPtr list(acutBuildList(RTDXF0, "VERTEX", 0));
    resbuf* t = list.get();
    appendKept(t, old, {8});
    append(t, pointGroup(10, {v.x, v.y, threeD ? v.z : source.elevation}));
    append(t, acutBuildList(70, vflags, 0));
    return make(list.get());
  };
  // The frame goes first with bit 16, then the curve points with bit 8 when there is a frame. In
  // 3D bit 32 is added, giving 48 and 40.
  for (const Vertex& v : frame) vertex(v, 16 | (threeD ? 32 : 0));
  for (const Vertex& v : vertices) vertex(v, (frame.empty() ? 0 : 8) | (threeD ? 32 : 0));
  ResBufPtr end(acutBuildList(RTDXF0, "SEQEND", 0));
  resbuf* t = end.get();
  appendKept(t, old, {8});
  return make(end.get());
}

bool writeSpline(const CurveEntity& source, const std::vector<Vertex>& fit) {
  if (fit.size() < 2) return false;
  ResBufPtr list(acutBuildList(RTDXF0, "SPLINE", 0));
  resbuf* tail = list.get();
  appendKept(tail, source.list.get(), {8, 62, 6, 48});
  // Flag 8 marks the spline as planar, and 71 sets degree 3. The closed bit is not set, so the
  // pieces are open.
  append(tail, acutBuildList(100, "AcDbSpline", 70, 8, 71, 3, 0));
  for (const Vertex& v : fit) append(tail, pointGroup(11, v));
  tail->rbnext = extendedData(source.list.get());
  return make(list.get());
}

void eraseEntity(const AcDbObjectId& id) {
  ads_name ent;
  if (acdbGetAdsName(ent, id) == Acad::eOk) acdbEntDel(ent);
}

// ---- spline fit --------------------------------------------------------------------

// Points of a uniform B-spline of the degree over the control points
// (clamped at the ends of an open one, periodic for a closed one), `segs`
// per span of the control polygon.
std::vector<Vertex> bSplinePoints(const std::vector<Vertex>& control, int degree, bool closed, int segs) {
  std::vector<Vertex> points;
  const int n = static_cast<int>(control.size());
  // A single control point has no span to divide and is returned unchanged.
  if (n < 2) return control;
  // A degree needs one more control point than its value: two points lower a cubic to a straight
  // line.
  degree = std::min(degree, closed ? n - 1 : n - 1);
  segs = std::max(segs, 1);
  // Indices wrap round, which lets a closed curve reuse its first control points at the end.
  auto at = [&](int i) -> const Vertex& { return control[static_cast<std::size_t>(((i % n) + n) % n)]; };
  // Knots: clamped uniform for open curves, uniform for closed ones.
  std::vector<double> knots;
  // A closed curve counts the first degree points twice, so the last spans blend back into the
  // start.
  const int count = closed ? n + degree : n;
  const int m = count + degree + 1;
  for (int i = 0; i < m; ++i) {
    if (closed)
      knots.push_back(i);
    else
      knots.push_back(std::clamp(i - degree, 0, n - degree));
  }
  // Four open points of degree 3 give the knots 0,0,0,0,1,1,1,1 and the range 0 to 1. Closed, the
  // knots are 0 to 10 and the range is 3 to 7.
  const double start = knots[static_cast<std::size_t>(degree)];
  const double end = knots[static_cast<std::size_t>(count)];
  // Four control points with segs 8 yield 24 steps and 25 points when open, and 32 points when
  // closed.
  const int spans = (closed ? n : n - 1) * segs;
  for (int s = 0; s <= spans; ++s) {
    // The last point of a closed curve would repeat the first.
    if (closed && s == spans) break;
    double u = start + (end - start) * s / spans;
    // Kept just below the end so that u falls into the last span instead of past it.
    if (u >= end) u = end - 1e-12;
    int k = degree;
    while (k + 1 < count && knots[static_cast<std::size_t>(k + 1)] <= u) ++k;
    // de Boor
    std::vector<Vertex> d;
    for (int j = 0; j <= degree; ++j) d.push_back(at(k - degree + j));
    // Runs j downwards because d is overwritten in place: d[j - 1] must still hold the value of
    // the previous round.
    for (int r = 1; r <= degree; ++r)
      for (int j = degree; j >= r; --j) {
        const int i = k - degree + j;
        const double a0 = knots[static_cast<std::size_t>(i)];
        const double a1 = knots[static_cast<std::size_t>(i + degree - r + 1)];
        // Repeated knots make an interval of zero length; taking 0 avoids the division.
        const double alpha = a1 == a0 ? 0.0 : (u - a0) / (a1 - a0);
        Vertex& dj = d[static_cast<std::size_t>(j)];
        const Vertex& dp = d[static_cast<std::size_t>(j - 1)];
        dj = {(1 - alpha) * dp.x + alpha * dj.x, (1 - alpha) * dp.y + alpha * dj.y,
              (1 - alpha) * dp.z + alpha * dj.z};
      }
    points.push_back(d[static_cast<std::size_t>(degree)]);
  }
  return points;
}

// The options are gathered first and the polyline is written once, after Enter. Of several Spline
// and Decurve answers the last one counts.
void pedit(CommandIO& io) {
  const std::optional<AcDbObjectId> id = io.entity("Select polyline or [Multiple]: ");
  if (!id) return;
  CurveEntity c = readCurve(*id);
  if (c.kind != CurveKind::Lightweight && c.kind != CurveKind::Polyline2d && c.kind != CurveKind::Polyline3d)
    io.fail("Object selected is not a polyline\n");
  // Local keywords of the German host stand beside the English ones:
  // "LÖschen" removes the fit as "Decurve" does.
  const KeywordList options(
      "Close Open Join Width Edit Fit Spline Decurve Ltype Undo LÖschen _ Close Open Join Width Edit Fit "
      "Spline "
      "Decurve Ltype Undo Decurve");
  bool plinegen = (c.flags & 128) != 0;
  bool closed = closedCurve(c);
  enum class Fit { Keep, Spline, Decurve } fit = Fit::Keep;
  for (;;) {
    const auto option = io.keyword(
        "Enter an option [Close/Open/Join/Width/Edit vertex/Fit/Spline/Decurve/Ltype gen/Undo]: ", options,
        true);
    if (!option) break;
    if (*option == "Ltype") {
      const auto on = io.keyword(
          "Enter polyline linetype generation option [ON/OFF] <Off>: ", KeywordList("ON OFF"), true);
      plinegen = on && *on == "ON";
    } else if (*option == "Spline") {
      fit = Fit::Spline;
    } else if (*option == "Decurve") {
      fit = Fit::Decurve;
    } else if (*option == "Close" || *option == "Open") {
      closed = *option == "Close";
    } else {
      io.print("*Not supported here*\n");
    }
  }
  // The curve as it stands: its control points when it is fitted.
  const std::vector<Vertex> control = c.frame.empty() ? c.vertices : c.frame;
  // A lightweight polyline has no place for frame vertices, so a fit turns it into an old-style 2D
  // one.
  const CurveKind kind = c.kind == CurveKind::Lightweight ? CurveKind::Polyline2d : c.kind;
  bool made = false;
  if (fit == Fit::Spline) {
    const int type = hostvars::integer("SPLINETYPE", 6);
    // The sign of SPLINESEGS is dropped; its size is the number of steps for a span.
    const int segs = std::abs(hostvars::integer("SPLINESEGS", 8));
    const std::vector<Vertex> points = bSplinePoints(control, type == 5 ? 2 : 3, closed, segs);
    made = writePolyline(c, kind, points, control, closed, type, plinegen);
  } else if (fit == Fit::Decurve) {
    // Without a frame there is no fit to remove, and the polyline keeps its own kind.
    made = writePolyline(c, c.frame.empty() ? c.kind : kind, control, {}, closed, 0, plinegen);
  } else {
    made = writePolyline(c, c.kind, c.vertices, c.frame, closed, c.fitType, plinegen);
  }
  // The old polyline goes only after the new one exists, so a failed write leaves it in the
  // drawing.
  if (made) eraseEntity(*id);
  recordCall("PEDIT 1 object");
}

// ---- BREAK -----------------------------------------------------------------------------

// A place on a chain of vertices: segment index and fraction, and the point.
struct ChainPlace {
  std::size_t segment = 0;
  double fraction = 0;
  Vertex at;
  bool operator<(const ChainPlace& o) const {
    // Orders places along the chain: the segment decides, and the fraction counts only within the
    // same segment.
    return segment != o.segment ? segment < o.segment : fraction < o.fraction;
  }
};

ChainPlace nearestPlace(const std::vector<Vertex>& v, bool closed, const input::Point3& p) {
  ChainPlace best;
  double bestDistance = 1e300;
  // A closed chain has one more segment, from the last vertex to the first. The vertices must not
  // be empty, or size() - 1 would wrap; the caller asks for two.
  const std::size_t segments = closed ? v.size() : v.size() - 1;
  for (std::size_t s = 0; s < segments; ++s) {
    const Vertex& a = v[s];
    const Vertex& b = v[(s + 1) % v.size()];
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double l2 = dx * dx + dy * dy;
    // Projects the pick on the segment in plan. From 0,0 to 10,0 the pick 4,3 gives f = 0.4 and
    // the place 4,0. A segment of zero length takes its start.
    double f = l2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / l2 : 0.0;
    f = std::clamp(f, 0.0, 1.0);
    const Vertex q{a.x + f * dx, a.y + f * dy, a.z + f * (b.z - a.z)};
    const double d = std::hypot(p.x - q.x, p.y - q.y);
    // On a tie the earlier segment stays, so a pick at a corner lands at its end with fraction 1.
    if (d < bestDistance) {
      bestDistance = d;
      best = {s, f, q};
    }
  }
  return best;
}

// What stays of a chain after the part between two places is taken out.
std::vector<std::vector<Vertex>> breakChain(const std::vector<Vertex>& v, bool closed, ChainPlace first,
                                            ChainPlace second) {
  std::vector<std::vector<Vertex>> pieces;
  auto range = [&](std::vector<Vertex>& out, std::size_t from,
                   std::size_t to) {  // vertices from..to, wrapping
    // Takes in both ends and steps past the last vertex to the first, so to may be smaller than
    // from.
    for (std::size_t i = from;; i = (i + 1) % v.size()) {
      out.push_back(v[i]);
      if (i == to) break;
    }
  };
  if (!closed) {
    // On an open chain the picking order has no meaning, so the places are sorted.
    if (second < first) std::swap(first, second);
    // With vertices at X 0, 10, 20 and breaks at 4 and 15, the head is 0, 4 and the tail is 15,
    // 20.
    std::vector<Vertex> head(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(first.segment) + 1);
    head.push_back(first.at);
    std::vector<Vertex> tail{second.at};
    tail.insert(tail.end(), v.begin() + static_cast<std::ptrdiff_t>(second.segment) + 1, v.end());
    for (auto* piece : {&head, &tail}) {
      // A break on a vertex puts the same point in twice. With the repeat removed, a piece cut at
      // the very end shrinks to one point and is dropped.
      piece->erase(std::unique(piece->begin(), piece->end(),
                               [](const Vertex& a, const Vertex& b) {
                                 return a.x == b.x && a.y == b.y && a.z == b.z;
                               }),
                   piece->end());
      if (piece->size() >= 2) pieces.push_back(*piece);
    }
    return pieces;
  }
  // Closed: the part from the first place to the second in the curve's own
  // direction goes; the rest runs from the second place round to the first.
  std::vector<Vertex> rest{second.at};
  const std::size_t from = (second.segment + 1) % v.size();
  // When the second place lies before the first on the same segment, no vertex is between them in
  // the kept part. On a square with breaks on segments 0 and 1, the rest is second, 2, 3, 0,
  // first.
  if (!(first.segment == second.segment && second < first)) range(rest, from, first.segment);
  rest.push_back(first.at);
  if (rest.size() >= 2) pieces.push_back(rest);
  return pieces;
}

void breakObject(CommandIO& io) {
  CommandToken picked;
  AcDbObjectId id;
  for (;;) {
    picked = io.next("Select object: ", InputKind::EntitySelect);
    AcDbObjectIdArray ids;
    std::string why;
    // Repeats until the answer stands for exactly one object.
    if (entityrefs::resolve(picked, ids, why) && ids.size() == 1) {
      id = ids.front();
      break;
    }
    io.print(why.empty() ? "*Invalid selection*\n" : why);
  }
  // The pick that selects the object is also the first break point, unless the user asks to give
  // it anew.
  input::Point3 first = picked.point;
  auto second = io.pointOrKeyword("Specify second break point or [First point]: ", KeywordList("First"));
  if (second.keyword == "First") {
    first = *io.point("Specify first break point: ");
    second.point = io.point("Specify second break point: ");
  }
  if (!second.point) return;
  CurveEntity c = readCurve(id);
  bool made = false;
  if (c.kind == CurveKind::Spline) {
    // The kept parts of a spline become splines through its fit points
    // there and the break points, placed by their distance along the curve.
    AcDbCurve* curve = nullptr;
    if (acdbOpenObject(curve, id, AcDb::kForRead) != Acad::eOk) return;
    auto distanceAt = [&](const AcGePoint3d& p) {
      double d = 0;
      curve->getDistAtPoint(p, d);
      return d;
    };
    auto place = [&](const input::Point3& p, AcGePoint3d& on) {
      // Looks for the closest point along the Z axis, so the height of the pick does not matter.
      curve->getClosestPointTo(AcGePoint3d(p.x, p.y, 0), AcGeVector3d(0, 0, 1), on);
      return distanceAt(on);
    };
    AcGePoint3d a, b;
    double da = place(first, a), db = place(*second.point, b);
    std::vector<std::pair<double, Vertex>> fit;
    // The distances have to be taken while the curve is open. They put fit points and break points
    // on one scale.
    for (const Vertex& v : c.vertices) fit.push_back({distanceAt(AcGePoint3d(v.x, v.y, v.z)), v});
    const bool closed = curve->isClosed();
    curve->close();
    std::vector<std::vector<Vertex>> pieces;
    if (!closed) {
      if (db < da) std::swap(da, db), std::swap(a, b);
      std::vector<Vertex> head, tail;
      for (const auto& [d, v] : fit)
        if (d < da) head.push_back(v);
      head.push_back({a.x, a.y, a.z});
      tail.push_back({b.x, b.y, b.z});
      for (const auto& [d, v] : fit)
        if (d > db) tail.push_back(v);
      pieces = {head, tail};
    } else {
      std::vector<Vertex> rest{{b.x, b.y, b.z}};
      // Normally the part between da and db goes. With db before da the removed part runs over the
      // curve's start, and what lies between the two stays.
      auto kept = [&](double d) { return da < db ? (d > db || d < da) : (d > db && d < da); };
      std::vector<std::pair<double, Vertex>> after, before;
      for (const auto& e : fit) {
        if (!kept(e.first)) continue;
        (e.first > db ? after : before).push_back(e);
      }
      // The rest starts at the second break, runs to the curve's start and on to the first. With
      // breaks at 5 and 15 and fit points at 0, 10, 20, 30, the order is b, 20, 30, 0, a.
      for (const auto& e : after) rest.push_back(e.second);
      for (const auto& e : before) rest.push_back(e.second);
      rest.push_back({a.x, a.y, a.z});
      pieces = {rest};
    }
    for (const auto& piece : pieces) made |= writeSpline(c, piece);
  } else if (c.kind != CurveKind::Other && c.vertices.size() >= 2) {
    const bool closed = closedCurve(c);
    const ChainPlace pa = nearestPlace(c.vertices, closed, first);
    const ChainPlace pb = nearestPlace(c.vertices, closed, *second.point);
    // The pieces are written open and without a frame, so a fitted polyline leaves plain vertices
    // along its curve. Linetype generation is kept.
    for (const auto& piece : breakChain(c.vertices, closed, pa, pb))
      made |= writePolyline(c, c.kind, piece, {}, false, 0, (c.flags & 128) != 0);
  } else {
    io.print("Cannot break that object.\n");
    return;
  }
  eraseEntity(id);
  recordCall(made ? "BREAK 1 object" : "BREAK 1 object (nothing left)");
}

}  // namespace

// Makes PEDIT and BREAK known to the host with their short forms.
void registerPolylineCommands() {
  registerHostCommand({"PEDIT", {"PE"}, pedit});
  registerHostCommand({"BREAK", {"BR"}, breakObject});
}

}  // namespace ov::cmd
