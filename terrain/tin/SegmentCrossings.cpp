/*
 * Lists the pairs of segments that cross in plan, with a sweep in x that spares most of the exact
 * tests when the boxes are spread out. set_segment_boxes writes the boxes into the vertices,
 * find_segment_crossings reads them back and free_segment_boxes empties the slots, so the calls
 * belong in that order, with the points unmoved between the first two. A segment without a box is
 * left out of the search. The search sorts twice: by left edge for the sweep, then back into the
 * order of the lines for the result.
 */
#include "terrain/tin/SegmentCrossings.h"

#include <algorithm>
#include <cmath>

#include "terrain/tin/DtmPoint.h"
#include "terrain/tin/VectorGeometry.h"

namespace ov::terrain {
namespace {

constexpr std::uint8_t kPairForm = 2;

DtmOptionValue pair_value(double a, double b) {
  DtmOptionValue value;
  value.form = kPairForm;
  value.pair[0] = a;
  value.pair[1] = b;
  return value;
}

// A boxed segment in the walk's order.
struct BoxedSegment {
  double min_x, min_y, max_x, max_y;
  SegmentRef ref;
  // Borrowed from the line set, whose points must outlive this record.
  const DtmPoint* from;
  const DtmPoint* to;
};

double plan_length(const BoxedSegment& s) { return std::hypot(s.to->x - s.from->x, s.to->y - s.from->y); }

std::vector<BoxedSegment> boxed_segments(const DtmLineSet& lines) {
  std::vector<BoxedSegment> segments;
  for (std::size_t l = 0; l < lines.lines.size(); ++l) {
    const DtmLine& line = *lines.lines[l];
    for (std::size_t v = 0; v < line.vertices.size(); ++v) {
      const DtmLineVertex& vertex = line.vertices[v];
      const std::size_t next = line.next_vertex(v);
      if (!vertex.option_a || !vertex.option_b || next == DtmLine::npos) continue;
      // Slots in another form do not hold a box, so their pairs are not read as one.
      if (vertex.option_a->form != kPairForm || vertex.option_b->form != kPairForm) continue;
      const DtmPoint* from = vertex.point;
      const DtmPoint* to = line.vertices[next].point;
      if (!from || !to) continue;
      segments.push_back({vertex.option_a->pair[0], vertex.option_a->pair[1], vertex.option_b->pair[0],
                          vertex.option_b->pair[1], SegmentRef{l, v}, from, to});
    }
  }
  return segments;
}

}  // namespace

void set_segment_boxes(DtmLineSet& lines) {
  for (auto& line : lines.lines) {
    for (std::size_t v = 0; v < line->vertices.size(); ++v) {
      DtmLineVertex& vertex = line->vertices[v];
      // Clearing comes before the checks below, so a vertex they skip keeps no box from an earlier
      // run.
      vertex.option_a.reset();
      vertex.option_b.reset();
      const std::size_t next = line->next_vertex(v);
      if (next == DtmLine::npos || next == v) continue;
      const DtmPoint* a = vertex.point;
      const DtmPoint* b = line->vertices[next].point;
      if (!a || !b) continue;
      vertex.option_a = pair_value(std::min(a->x, b->x), std::min(a->y, b->y));
      vertex.option_b = pair_value(std::max(a->x, b->x), std::max(a->y, b->y));
    }
  }
}

void free_segment_boxes(DtmLineSet& lines) {
  for (auto& line : lines.lines)
    for (DtmLineVertex& vertex : line->vertices) {
      vertex.option_a.reset();
      vertex.option_b.reset();
    }
}

std::vector<SegmentCrossing> find_segment_crossings(const DtmLineSet& lines) {
  const std::vector<BoxedSegment> segments = boxed_segments(lines);
  std::vector<std::size_t> by_min_x(segments.size());
  for (std::size_t i = 0; i < by_min_x.size(); ++i) by_min_x[i] = i;
  // Equal left edges may come out in either order; the min and max of the indices and the final
  // sort keep the result independent of that.
  std::sort(by_min_x.begin(), by_min_x.end(),
            [&](std::size_t a, std::size_t b) { return segments[a].min_x < segments[b].min_x; });

  // Pairs by their indices in the walk's order, so they can be put in the
  // order the walk of every segment against every later one meets them.
  struct Found {
    std::size_t first, second;
    SegmentCrossing crossing;
  };
  std::vector<Found> found;
  for (std::size_t a = 0; a < by_min_x.size(); ++a) {
    const BoxedSegment& p = segments[by_min_x[a]];
    for (std::size_t b = a + 1; b < by_min_x.size(); ++b) {
      const BoxedSegment& q = segments[by_min_x[b]];
      // With p from x = 0 to 4 and later boxes starting at 1, 3 and 4, the sweep stops at the
      // third, since touching is no overlap. A vertical p stops at once, but is still met as q by
      // boxes that start further left.
      if (!(q.min_x < p.max_x)) break;  // every later box starts further right
      if (!(p.min_x < q.max_x && p.min_y < q.max_y && q.min_y < p.max_y)) continue;
      // The sweep can meet a pair in either order; the lower index becomes the first segment,
      // which also settles whose height the crossing takes.
      const std::size_t i = std::min(by_min_x[a], by_min_x[b]);
      const std::size_t j = std::max(by_min_x[a], by_min_x[b]);
      const BoxedSegment& s1 = segments[i];
      const BoxedSegment& s2 = segments[j];
      double a1[3], b1[3], a2[3], b2[3];
      position_of(*s1.from, a1);
      position_of(*s1.to, b1);
      position_of(*s2.from, a2);
      position_of(*s2.to, b2);
      Found f{i, j, {}};
      const int where = intersect_lines2d(a1, b1, a2, b2, f.crossing.at);
      // Both bits must be set: an intersection inside just one of the segments is dropped.
      if ((where & (kInsideSegmentAB | kInsideSegmentCD)) != (kInsideSegmentAB | kInsideSegmentCD)) continue;
      f.crossing.first = s1.ref;
      f.crossing.second = s2.ref;
      f.crossing.longer = std::max(plan_length(s1), plan_length(s2));
      found.push_back(f);
    }
  }
  std::sort(found.begin(), found.end(), [](const Found& x, const Found& y) {
    return x.first != y.first ? x.first < y.first : x.second < y.second;
  });
  std::vector<SegmentCrossing> crossings;
  crossings.reserve(found.size());
  for (const Found& f : found) crossings.push_back(f.crossing);
  return crossings;
}

}  // namespace ov::terrain
