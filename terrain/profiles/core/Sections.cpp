#include "terrain/profiles/core/Sections.h"

#include <cmath>
#include <limits>

#include "terrain/profiles/core/HullCrossings.h"
#include "terrain/profiles/core/VertexListTools.h"
#include "terrain/tin/TinLog.h"
#include "terrain/tin/TinNavigation.h"
#include "terrain/tin/TriangleLocation.h"

namespace ov::terrain {
namespace {

constexpr double kOnLine = 1e-7;  // side distances this small lie on the line
constexpr double kSpread = 2e-7;  // an exit edge spans at least this across it

enum class MidpointStyle { MeanOfEnds, AlongArc };

double usable_limit(double limit) { return limit > 0.0 ? limit : kDefaultMaxSagitta; }

// The pieces split_arcs makes of an arc with the bulge and chord: each
// halving gives two arcs of the half angle on the chord c/2 * sqrt(1 + b^2).
double arc_pieces(double bulge, double chord, double limit) {
  double pieces = 1.0;
  // NaN sagittas pass; past 2^64 pieces the count is beyond any list.
  for (int halvings = 0; std::fabs(bulge) * chord / 2.0 > limit; ++halvings) {
    if (halvings == 64) return std::numeric_limits<double>::infinity();
    chord = chord / 2.0 * std::sqrt(1.0 + bulge * bulge);
    bulge = std::tan(std::atan(bulge) / 2.0);
    pieces *= 2.0;
  }
  return pieces;
}

double split_count(const StationVertex* first, double limit) {
  double count = 1.0;
  for (const StationVertex* v = first; v && v->next; v = v->next) {
    const StationVertex* w = v->next;
    count += v->bulge != 0.0 ? arc_pieces(v->bulge, std::hypot(w->x - v->x, w->y - v->y), limit) : 1.0;
    if (w == first) return count - 1.0;
  }
  return count;
}

int split_arcs(StationVertex* first, double limit, MidpointStyle style) {
  if (split_count(first, limit) > kMaxSplitVertices) return -1;
  StationVertex* v = first;
  while (v && v->next) {
    StationVertex* w = v->next;
    const double dx = w->x - v->x, dy = w->y - v->y;
    const double c = std::hypot(dx, dy);
    const double b = v->bulge;
    // NaN sagittas pass, so nothing can halve forever.
    if (b != 0.0 && std::fabs(b) * c / 2.0 > limit) {
      const double a = std::atan2(dy, dx);
      StationVertex* m = new_vertex();
      m->x = (v->x + w->x) / 2.0 + b * c / 2.0 * std::sin(a);
      m->y = (v->y + w->y) / 2.0 - b * c / 2.0 * std::cos(a);
      if (style == MidpointStyle::MeanOfEnds) {
        m->z = (v->z + w->z) / 2.0;
        m->station = (v->station + w->station) / 2.0;
        m->kind = kHullExit;
      } else {
        m->station = v->station + segment_length(c, b) / 2.0;
        m->kind = kHullEntry;
      }
      m->bulge = v->bulge = std::tan(std::atan(b) / 2.0);
      m->next = w;
      v->next = m;
      continue;  // the first half again
    }
    if (w == first) break;
    v = w;
  }
  return 0;
}

StationVertex* insert_gap_marker(StationVertex* after, const StationVertex& source) {
  StationVertex* marker = insert_copy_after(after, source);
  marker->kind = kGapMarker;
  marker->bulge = 0.0;
  return marker;
}

// Step 6 of the section: "w" copies on the surface side of every gap.
void insert_gap_markers(StationVertex* first) {
  for (StationVertex* v = first; v;) {
    StationVertex* w = successor(v, first);
    if (!w) break;
    if (!v->triangle && w->triangle) {
      StationVertex* marker = insert_gap_marker(v, *w);
      triangle_height(*marker->triangle, marker->x, marker->y, marker->z);
    } else if (v->triangle && !w->triangle) {
      StationVertex* marker = insert_gap_marker(v, *v);
      marker->bulge = v->bulge;
      v->bulge = 0.0;
    }
    v = w;
  }
}

}  // namespace

double arc_split_count(const StationVertex* first, double max_sagitta) {
  return first ? split_count(first, usable_limit(max_sagitta)) : 0.0;
}

StationVertex* densify_arcs(StationVertex* first, double max_sagitta) {
  if (split_arcs(first, usable_limit(max_sagitta), MidpointStyle::MeanOfEnds) < 0) return nullptr;
  return first;
}

int densify_arcs_to(StationVertex* first, double max_sagitta) {
  return split_arcs(first, usable_limit(max_sagitta), MidpointStyle::AlongArc);
}

SegmentExitResult segment_exit(const DtmTriangle& t, const StationVertex& v, const StationVertex& w) {
  SegmentExitResult result;
  const double length = std::hypot(w.x - v.x, w.y - v.y);
  if (length == 0.0) {
    result.exit = SegmentExit::ZeroLength;
    return result;
  }
  const double ux = (w.x - v.x) / length, uy = (w.y - v.y) / length;
  auto side = [&](const DtmPoint* p) { return (p->x - v.x) * uy - (p->y - v.y) * ux; };
  // Of the edges that run from the right of the line to its left, the one
  // that reaches farthest along it: where v lies on a corner or an edge, more
  // than one qualifies, and only the farthest is where the line goes on.
  int edge = -1;
  for (int i = 0; i < 3; ++i) {
    const DtmPoint* a = t.corners[i];
    const DtmPoint* b = t.corners[edge_end(i)];
    const double si = side(a), sj = side(b);
    if (!(si > -kOnLine && sj < kOnLine && si - sj > kSpread)) continue;
    const double f = si / (si - sj);
    const double x = a->x + f * (b->x - a->x), y = a->y + f * (b->y - a->y);
    const double p = (x - v.x) * ux + (y - v.y) * uy;
    if (edge >= 0 && p <= result.distance) continue;
    edge = i;
    result.point[0] = x;
    result.point[1] = y;
    result.point[2] = a->z + f * (b->z - a->z);
    result.distance = p;
  }
  if (edge < 0) return result;
  const double p = result.distance;
  if (p < length && length - p > kOnLine) {
    result.next = t.neighbours[edge];
    result.exit = p <= kOnLine ? SegmentExit::ExitAtStart : SegmentExit::ExitInside;
  } else {
    result.next = const_cast<DtmTriangle*>(&t);
    result.exit = std::fabs(length - p) <= kOnLine ? SegmentExit::ExitAtEnd : SegmentExit::EndsInside;
  }
  return result;
}

bool cut_with_tin(StationVertex* first, const DtmHull& hull, TinLog& log, const DtmTriangle* hint) {
  if (!first || !successor(first, first) || hull.empty()) return false;
  insert_hull_crossings(first, hull);

  StationVertex* last = last_vertex(first);
  for (StationVertex* end : {first, last}) {
    if (DtmTriangle* t = find_triangle_on_surface(hull, end->x, end->y, hint ? hint : end->triangle))
      end->triangle = t;
  }

  StationVertex* v = first;
  while (v) {
    while (v && !v->triangle) v = successor(v, first);
    if (!v) break;
    DtmTriangle* t = v->triangle;
    // Turning from triangle to triangle at one vertex without moving on:
    // meeting one twice means the walk goes in a circle, and the stretch ends.
    WalkGuard turned(t);
    while (v) {
      if (!has_corners(*t)) {
        log.alert("Fehler 1_4876");
        v = successor(v, first);
        break;
      }
      v->triangle = t;
      triangle_height(*t, v->x, v->y, v->z);
      StationVertex* w = successor(v, first);
      if (!w) {
        v = nullptr;
        break;
      }
      const SegmentExitResult exit = segment_exit(*t, *v, *w);
      bool stretch_ends = false;
      switch (exit.exit) {
        case SegmentExit::ZeroLength:
        case SegmentExit::EndsInside:
        case SegmentExit::ExitAtEnd:
          v = w;
          turned = WalkGuard(t);
          break;
        case SegmentExit::ExitInside: {
          StationVertex* made = new_vertex();
          made->x = exit.point[0];
          made->y = exit.point[1];
          made->z = exit.point[2];
          made->station = v->station + exit.distance;
          made->kind = kEdgeCrossing;
          made->triangle = t;
          made->next = w;
          v->next = made;
          if (!exit.next) {
            v = w;  // left the surface: the new vertex keeps the triangle it left
            stretch_ends = true;
          } else {
            v = made;
            t = exit.next;
            turned = WalkGuard(t);
          }
          break;
        }
        case SegmentExit::ExitAtStart:
          if (!exit.next || !turned.step(exit.next)) {
            v = w;
            stretch_ends = true;
          } else {
            t = exit.next;
          }
          break;
        case SegmentExit::NoExit:
          // Nothing says where the line goes on: resume at the next vertex
          // that has a triangle.
          v = w;
          stretch_ends = true;
          break;
      }
      if (stretch_ends) break;
    }
  }
  insert_gap_markers(first);
  return true;
}

}  // namespace ov::terrain
