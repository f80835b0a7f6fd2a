#include "terrain/tin/HalfEdgeTin.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <iterator>
#include <new>
#include <type_traits>

#if defined(__x86_64__)
#include <emmintrin.h>
#endif

#include "terrain/tin/TinValidity.h"

namespace ov::terrain::half_edges {

namespace {

// A triangle in its final place: the corners (places in the order of the
// points) from the topmost counter-clockwise, and the final places of the
// triangles across edges 0, 1 and 2.
struct ListedTriangle {
  Index corner[3];
  Index across[3];
};

// The records of a large TIN are written once, in order, into memory far
// larger than the cache: stores that bypass the cache do not first read
// every line they overwrite. (written_past_cache orders them before
// anything that follows.)
void write_past_cache(DtmTriangle* at, const DtmTriangle& record) {
  static_assert(sizeof(DtmTriangle) % sizeof(long long) == 0 && std::is_trivially_copyable_v<DtmTriangle>,
                "a record is written word by word");
#if defined(__x86_64__)
  // (The block's records are objects of an implicit-lifetime type: the
  // words written make them.)
  long long words[sizeof(DtmTriangle) / sizeof(long long)];
  std::memcpy(words, &record, sizeof words);
  auto* to = reinterpret_cast<long long*>(at);
  for (std::size_t i = 0; i < std::size(words); ++i) _mm_stream_si64(to + i, words[i]);
#else
  ::new (at) DtmTriangle(record);
#endif
}

void written_past_cache() {
#if defined(__x86_64__)
  _mm_sfence();
  std::atomic_signal_fence(std::memory_order_seq_cst);
#endif
}

}  // namespace

std::size_t half_edge_scratch_bytes(std::size_t joining, std::size_t plan_points) {
  // A planar triangulation of n points has fewer than 2n triangles.
  const std::size_t making = 2 * joining * kSlotsPerTriangle * sizeof(HalfEdge) +
                             joining * sizeof(PlanPoint) + 4 * joining * sizeof(Index);
  // The fans' starts, (plan_points + 1) indices, share the listing's room.
  const std::size_t listing =
      std::max((plan_points + 1) * sizeof(Index), 2 * joining * sizeof(ListedTriangle));
  return making + listing + 16 * alignof(std::max_align_t);  // and what aligning each array may skip
}

std::optional<DtmTriangleArray> list_triangles(const HalfEdgeTin& tin, Scratch& scratch,
                                               DtmTriangleArray& storage, std::span<DtmPoint* const> points,
                                               const std::vector<bool>& left_out, double hull_area) {
  // The corners by their place in the order of the points; each triangle
  // then belongs to the fan of its topmost corner, read counter-clockwise
  // from it. The triangles lie in the order they were made, the fans in
  // the order of the points: the pass that finds each triangle's final
  // place and the one that writes it there are the only ones that jump
  // about in memory. Those two ask for what they will read or write at
  // random a few triangles ahead, so that the misses overlap instead of
  // following one another.
  constexpr Index kAhead = 16;
  const Index made = tin.triangles;
  const std::size_t point_count = left_out.size();
  const std::span<HalfEdge> edges =
      tin.edges.first(static_cast<std::size_t>(kSlotsPerTriangle) * static_cast<std::size_t>(made));
  auto corner = [&](Index e) { return edges[e].corner; };
  // The final place of triangle t, in its spare slot.
  auto place = [&](Index t) -> Index& { return edges[first_edge(t) + 3].corner; };
  // The half-edge of triangle t that leaves its topmost corner.
  // (The corners differ; which is highest is a toss-up, so it is picked
  // by selection, not by branches.)
  auto top_edge = [&](Index t) -> Index {
    const HalfEdge* c = &edges[first_edge(t)];
    const Index higher_of_two = c[1].corner > c[0].corner;
    const Index third_higher = c[2].corner > c[higher_of_two].corner;
    return first_edge(t) + higher_of_two + third_higher * (2 - higher_of_two);
  };
  // Once the corners have their places, the spare slot keeps the top
  // half-edge too (kNone for a triangle of the maker's own): the passes
  // after ask for it for every triangle.
  auto known_top = [&](Index t) { return edges[first_edge(t) + 3].twin; };
  // The triangle beyond half-edge e, which runs from or to corner k, is
  // in k's fan when its third corner lies below k.
  auto beyond_in_fan = [&](Index e, Index k) {
    const Index across = edges[e].twin;
    return across != kNone && corner(prev_edge(across)) < k;
  };

  // The fans' starts take the end of the block, which the listing below
  // wants only once they are no longer read. Each triangle is counted in
  // its fan as soon as its corners have their places: one pass over the
  // triangles does both. The same pass sums the triangles' areas for the
  // check of the result (see covers_hull): in the maker's order the
  // corners' positions lie near one another, where the point records
  // would be read in the listing's order, at random.
  const std::span<Index> fan_start = scratch.take_top<Index>(point_count + 1);
  std::fill(fan_start.begin(), fan_start.end(), 0);
  const DtmPoint& first_kept = *points[std::find(left_out.begin(), left_out.end(), false) - left_out.begin()];
  const PlanPoint origin{first_kept.x, first_kept.y};
  const PlanPoint* const position = tin.positions.data();
  double area = 0.0;
  Index triangles = 0;
  for (Index t = 0; t < made; ++t) {
    HalfEdge* c = &edges[first_edge(t)];
    if (c[0].corner == tin.outside || c[1].corner == tin.outside || c[2].corner == tin.outside) {
      c[3].twin = kNone;
      continue;
    }
    area += doubled_area_from(origin, position[c[0].corner], position[c[1].corner], position[c[2].corner]);
    for (Index i = 0; i < 3; ++i) c[i].corner = tin.order[c[i].corner];
    const Index top = top_edge(t);
    c[3].twin = top;
    ++fan_start[corner(top) + 1];
    ++triangles;
  }
  for (std::size_t k = 0; k < point_count; ++k) fan_start[k + 1] += fan_start[k];

  // Each fan is walked counter-clockwise from its first triangle, the one
  // whose clockwise neighbour around the top is not in the fan.
  Index placed = 0;
  for (Index t = 0; t < made; ++t) {
    if (t + 2 * kAhead < made) {
      // The neighbours around the top (the clockwise one decides whether
      // the fan starts here, the counter-clockwise one continues it).
      const Index ahead = known_top(t + 2 * kAhead);
      if (ahead != kNone) {
        __builtin_prefetch(&fan_start[corner(ahead)]);
        for (Index e : {ahead, prev_edge(ahead)})
          if (edges[e].twin != kNone) __builtin_prefetch(&edges[edges[e].twin]);
      }
    }
    if (t + kAhead < made && known_top(t + kAhead) != kNone) {
      // And the neighbour after that around the top, which the walk of a
      // fan of three asks for next: the line that names it was asked for
      // above, some triangles ago.
      const Index across = edges[prev_edge(known_top(t + kAhead))].twin;
      if (across != kNone) {
        const Index onwards = edges[prev_edge(across)].twin;
        if (onwards != kNone) __builtin_prefetch(&edges[onwards]);
      }
    }
    Index edge = known_top(t);
    if (edge == kNone) continue;
    const Index k = corner(edge);
    if (beyond_in_fan(edge, k)) continue;
    Index next = fan_start[k];
    const Index end = fan_start[k + 1];
    for (Index in_fan = t;;) {
      if (next == end) return std::nullopt;  // the fan runs in a circle
      place(in_fan) = next++;
      edge = prev_edge(edge);  // the edge back to the top
      if (!beyond_in_fan(edge, k)) break;
      edge = edges[edge].twin;
      in_fan = triangle_of(edge);
    }
    if (next != end) return std::nullopt;  // the fan falls apart
    placed += end - fan_start[k];
  }
  if (placed != triangles) return std::nullopt;

  // Each triangle in its final place, from the end of the block, so that
  // the records written from its start in order only ever overwrite what
  // has been read.
  scratch.give_back_top();
  const std::span<ListedTriangle> listing =
      scratch.take_top<ListedTriangle>(static_cast<std::size_t>(triangles));
  for (Index t = 0; t < made; ++t) {
    if (t + kAhead < made && known_top(t + kAhead) != kNone) {
      __builtin_prefetch(&listing[place(t + kAhead)], 1);
      for (Index e = first_edge(t + kAhead); e < first_edge(t + kAhead) + 3; ++e)
        if (edges[e].twin != kNone) __builtin_prefetch(&place(triangle_of(edges[e].twin)));
    }
    Index edge = known_top(t);
    if (edge == kNone) continue;
    ListedTriangle& entry = listing[place(t)];
    for (int i = 0; i < 3; ++i, edge = next_edge(edge)) {
      entry.corner[i] = corner(edge);
      const Index across = edges[edge].twin;
      entry.across[i] = across == kNone ? kNone : place(triangle_of(across));
    }
  }
  std::size_t hull_edges = 0;
  storage.set_count(static_cast<std::size_t>(triangles));
  const std::span<DtmTriangle> records = storage.triangles();
  for (std::size_t s = 0; s < records.size(); ++s) {
    const ListedTriangle entry = listing[s];
    DtmTriangle triangle{};
    for (int i = 0; i < 3; ++i) {
      triangle.corners[i] = points[entry.corner[i]];
      hull_edges += entry.across[i] == kNone ? 1 : 0;
      triangle.neighbours[i] = entry.across[i] == kNone ? nullptr : &records[entry.across[i]];
    }
    write_past_cache(&records[s], triangle);
  }
  written_past_cache();
  if (!covers_hull_area(records.size(), hull_edges, tin.order.size(), area, hull_area)) return std::nullopt;
  return std::move(storage);
}

bool squares_fit(std::span<const PlanPoint> plan) {
  constexpr double kLargest = 1e100;
  for (const PlanPoint& p : plan)
    if (!(std::fabs(p.x) < kLargest && std::fabs(p.y) < kLargest)) return false;
  return true;
}

}  // namespace ov::terrain::half_edges
