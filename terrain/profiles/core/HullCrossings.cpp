/*
 * Walks a stationed list and splices in a vertex where a segment crosses the hull, marked as
 * entry, exit or touch and given the hull edge's triangle. For each segment, hull edges pass a box
 * test and then intersect_arc_segment; the hits are gathered by distance and linked in once the
 * whole hull has been tried. A hit at the segment's start marks the existing vertex instead, and
 * one at its end is left to the next segment. Stations must be set beforehand, since lengths, new
 * stations and split bulges are derived from them.
 */
#include "terrain/profiles/core/HullCrossings.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "terrain/profiles/core/ArcGeometry.h"

namespace ov::terrain {
namespace {

constexpr double kNearEnd = 1e-9;  // a crossing this near W belongs to the next segment

struct Crossing {
  double x, y, d;
  std::uint8_t kind;
  DtmTriangle* triangle;
};

// Compares the side the line comes from with the side it goes to; the same side twice is a touch.
// The angle from "from" counter-clockwise to "to" lies to the right of an edge running that way,
// so entry means going inside for a hull that runs clockwise.
std::uint8_t classify(const double apex[2], const double from[2], const double to[2], const double before[2],
                      const double after[2]) {
  const bool was_inside = in_sector(direction_in_sector(apex, from, to, before));
  const bool is_inside = in_sector(direction_in_sector(apex, from, to, after));
  if (!was_inside && is_inside) return kHullEntry;
  if (was_inside && !is_inside) return kHullExit;
  return kHullTouch;
}

// The segment V -> W and what the classification needs around it.
class Segment {
 public:
  Segment(const StationVertex& previous, bool has_previous, const StationVertex& v, const StationVertex& w)
      : v_{v.x, v.y}, w_{w.x, w.y}, bulge_(v.bulge), length_(w.station - v.station) {
    // One point back from V along the line, and one ahead.
    if (bulge_ == 0.0) {
      set(ahead_of_v_, w_[0], w_[1]);
    } else {
      double t[2];
      arc_tangent_at(v_, w_, bulge_, 0.0, t);
      set(ahead_of_v_, v_[0] + t[0], v_[1] + t[1]);
    }
    // With nothing before V the line is taken to come in straight, so the point ahead is mirrored
    // through V.
    if (!has_previous) {
      set(behind_v_, 2.0 * v_[0] - ahead_of_v_[0], 2.0 * v_[1] - ahead_of_v_[1]);
    } else if (previous.bulge == 0.0) {
      set(behind_v_, previous.x, previous.y);
    } else {
      const double p[2] = {previous.x, previous.y};
      double t[2];
      arc_end_tangent(p, v_, previous.bulge, t);
      set(behind_v_, v_[0] - t[0], v_[1] - t[1]);
    }
    const double c = std::hypot(w_[0] - v_[0], w_[1] - v_[1]);
    // The first term is the height of the arc over its chord: bulge 1 on a chord of 2 gives 1, the
    // radius of that half circle. Without it the box would miss edges that meet only the bow.
    const double margin = std::fabs(bulge_) * c / 2.0 + kNearEnd;
    box_[0] = std::min(v_[0], w_[0]) - margin;
    box_[1] = std::min(v_[1], w_[1]) - margin;
    box_[2] = std::max(v_[0], w_[0]) + margin;
    box_[3] = std::max(v_[1], w_[1]) + margin;
  }

  bool may_meet(const DtmPoint& a, const DtmPoint& b) const {
    return !(std::max(a.x, b.x) < box_[0] || std::min(a.x, b.x) > box_[2] || std::max(a.y, b.y) < box_[1] ||
             std::min(a.y, b.y) > box_[3]);
  }

  // The points one unit before and after a crossing inside the segment.
  void around(const double point[2], double d, double before[2], double after[2]) const {
    // Only directions count in the sector test, so the ends of a straight segment serve at
    // whatever distance.
    if (bulge_ == 0.0) {
      set(before, v_[0], v_[1]);
      set(after, w_[0], w_[1]);
      return;
    }
    double t[2];
    arc_tangent_at(v_, w_, bulge_, length_ > 0.0 ? d / length_ : 0.0, t);
    set(before, point[0] - t[0], point[1] - t[1]);
    set(after, point[0] + t[0], point[1] + t[1]);
  }

  const double* v() const { return v_; }
  const double* w() const { return w_; }
  const double* behind_v() const { return behind_v_; }
  const double* ahead_of_v() const { return ahead_of_v_; }
  double bulge() const { return bulge_; }
  double length() const { return length_; }

 private:
  static void set(double p[2], double x, double y) {
    p[0] = x;
    p[1] = y;
  }
  double v_[2], w_[2];
  double behind_v_[2], ahead_of_v_[2];
  double bulge_, length_;
  double box_[4];
};

}  // namespace

void insert_hull_crossings(StationVertex* first, const DtmHull& hull) {
  if (!first || hull.empty()) return;
  const std::size_t n = hull.size();
  auto point_of = [&](std::size_t h, double p[2]) {
    const DtmPoint* q = hull[h % n].point;
    p[0] = q->x;
    p[1] = q->y;
  };
  ArcIntersectionContext arc_context;
  std::vector<Crossing> crossings;
  // A ring's first vertex comes after its last.
  StationVertex* last = last_vertex(first);
  StationVertex* previous = last->next == first ? last : nullptr;
  for (StationVertex* v = first; v;) {
    // Fetched before anything is linked in, so the walk goes on from W and never tests the new
    // vertices.
    StationVertex* w = successor(v, first);
    if (!w) break;
    const Segment segment(previous ? *previous : *v, previous != nullptr, *v, *w);
    crossings.clear();
    for (std::size_t h = 0; h < n; ++h) {
      if (!hull[h].point || !hull[(h + 1) % n].point) continue;
      if (!segment.may_meet(*hull[h].point, *hull[(h + 1) % n].point)) continue;
      double from[2], to[2], back[2];
      point_of(h, from);
      point_of(h + 1, to);
      // The hull is a ring: the node before the first is the last.
      point_of(h + n - 1, back);
      for (int selector = 1; selector <= 2; ++selector) {
        double x[2];
        double d = 0.0;
        const int flags = intersect_arc_segment(arc_context, segment.v(), segment.w(), segment.bulge(), from,
                                                to, x, selector, &d);
        // A plain kParallel gets past this with x unset, but neither branch below accepts it.
        if (flags <= 0) break;
        // At a hull corner the angle runs from the node before to the next.
        const double* sector_from = (flags & kAtEdgeStart) ? back : from;
        // The class is added to the kind v already has, not assigned, so a second run over the
        // same list would count it again.
        if ((flags & kAtSegmentStart) && (flags & (kInsideEdge | kAtEdgeStart))) {
          v->kind = static_cast<std::uint8_t>(
              v->kind + classify(segment.v(), sector_from, to, segment.behind_v(), segment.ahead_of_v()));
          v->triangle = hull[h].triangle;
        } else if ((flags & kInsideSegment) && (flags & (kInsideEdge | kAtEdgeStart)) &&
                   std::fabs(d - segment.length()) > kNearEnd) {
          double before[2], after[2];
          segment.around(x, d, before, after);
          const Crossing crossing{x[0], x[1], d, classify(x, sector_from, to, before, after),
                                  hull[h].triangle};
          // Hull order is not line order; the later steps need the hits sorted by distance.
          auto at = std::lower_bound(crossings.begin(), crossings.end(), d,
                                     [](const Crossing& c, double value) { return c.d < value; });
          crossings.insert(at, crossing);
        }
        if (!(flags & kSecondCrossing)) break;
      }
    }
    StationVertex* tail = v;
    // Taken before v's bulge is overwritten, as all pieces are computed from the whole arc. The
    // angle is shared out by length: a half circle (bulge 1) cut at its middle leaves tan(45 * 0.5
    // degrees) = 0.414 on each piece, a quarter circle.
    const double atan_b = std::atan(v->bulge);
    const double length = segment.length();
    if (!crossings.empty() && v->bulge != 0.0 && length > 0.0)
      v->bulge = std::tan(atan_b * crossings.front().d / length);
    for (std::size_t i = 0; i < crossings.size(); ++i) {
      const Crossing& c = crossings[i];
      StationVertex* made = new_vertex();
      made->x = c.x;
      made->y = c.y;
      made->station = v->station + c.d;
      made->kind = c.kind;
      made->triangle = c.triangle;
      if (atan_b != 0.0 && length > 0.0) {
        const double end = i + 1 < crossings.size() ? crossings[i + 1].d : length;
        made->bulge = std::tan(atan_b * (end - c.d) / length);
      }
      made->next = tail->next;
      tail->next = made;
      tail = made;
    }
    // This has to be the last vertex made: v's bulge now covers only the first piece and would
    // give a wrong tangent at W.
    previous = tail;
    v = w;
  }
}

}  // namespace ov::terrain
