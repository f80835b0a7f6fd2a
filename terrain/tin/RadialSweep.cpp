#include "terrain/tin/RadialSweep.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <memory>
#include <new>
#include <type_traits>

#if defined(__x86_64__)
#include <emmintrin.h>
#endif

#include "terrain/tin/ExactSigns.h"
#include "terrain/tin/RadixSort.h"
#include "terrain/tin/TinAssert.h"
#include "terrain/tin/TinValidity.h"

namespace ov::terrain {

namespace {

using Index = std::int32_t;
constexpr Index kNone = -1;

// The half-edges of triangle t are 4t, 4t + 1 and 4t + 2; half-edge e runs
// from corner e of its triangle to the corner of the next one, the corners
// counter-clockwise. Slot 4t + 3 is no half-edge: the listing keeps the
// triangle's final place and its top half-edge there. Four slots instead of three make the
// triangle of a half-edge and the next and previous half-edge a matter of
// its low bits (the flips ask them four times per test), and keep each
// triangle inside one cache line.
constexpr Index kSlotsPerTriangle = 4;
constexpr Index first_edge(Index triangle) { return kSlotsPerTriangle * triangle; }
constexpr Index triangle_of(Index edge) { return edge >> 2; }
constexpr Index next_edge(Index edge) { return (edge & 3) == 2 ? edge - 2 : edge + 1; }
constexpr Index prev_edge(Index edge) { return (edge & 3) == 0 ? edge + 2 : edge - 1; }

// Rises with the angle of (dx, dy) around the origin, from 0 to 1, without
// trigonometry: all the hull's look-up table needs. (Both halves' values
// are made and the one wanted is read by its index, not chosen by a
// branch: which half a new point lies in is a toss-up.)
double pseudo_angle(double dx, double dy) {
  const double size = std::fabs(dx) + std::fabs(dy);
  if (size == 0.0) return 0.0;
  const double p = dx / size;
  const double halves[2] = {1.0 + p, 3.0 - p};
  return halves[dy > 0.0] / 4.0;
}

double squared_distance(const PlanPoint& a, const PlanPoint& b) {
  const double dx = a.x - b.x;
  const double dy = a.y - b.y;
  return dx * dx + dy * dy;
}

// The centre of the circle through three points not on one line, relative
// to the first.
PlanPoint centre_offset(const PlanPoint& a, const PlanPoint& b, const PlanPoint& c) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  const double ex = c.x - a.x;
  const double ey = c.y - a.y;
  const double bl = dx * dx + dy * dy;
  const double cl = ex * ex + ey * ey;
  const double d = 0.5 / (dx * ey - dy * ex);
  return {(ey * bl - dy * cl) * d, (dx * cl - ex * bl) * d};
}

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

// Hands out arrays from one block in turn, never back: from its start
// upwards, and from its end downwards. The block is the memory the finished
// triangles will take: the sweep's working arrays fit in it, and the pages
// they touched serve the triangles again instead of a second block's fresh
// pages.
class Scratch {
 public:
  // `top` bytes from the block's start are free; what lies above them
  // (the plan positions) is handed out once give_back_top is called.
  Scratch(std::span<std::byte> block, std::size_t top) : block_(block), top_(top) {}

  template <class T>
  std::span<T> take(std::size_t count) {
    const std::size_t at = (used_ + alignof(T) - 1) / alignof(T) * alignof(T);
    OV_TIN_CHECK(at + count * sizeof(T) <= top_, "the working arrays fit in their block");
    used_ = at + count * sizeof(T);
    return made_at<T>(at, count);
  }

  // From the end of the block, so that records written from its start
  // reach the array last.
  template <class T>
  std::span<T> take_top(std::size_t count) {
    OV_TIN_CHECK(count * sizeof(T) + alignof(T) <= top_ - used_, "the working arrays fit in their block");
    top_ = (top_ - count * sizeof(T)) / alignof(T) * alignof(T);
    return made_at<T>(top_, count);
  }
  // Everything taken from the end is free again.
  void give_back_top() { top_ = block_.size(); }

 private:
  template <class T>
  std::span<T> made_at(std::size_t at, std::size_t count) {
    T* first = reinterpret_cast<T*>(block_.data() + at);
    std::uninitialized_default_construct_n(first, count);
    return {first, count};
  }

  std::span<std::byte> block_;
  std::size_t used_ = 0;
  std::size_t top_;
};

class RadialSweep {
 public:
  enum class Outcome { Done, NoTriangle, Stuck };

  // The sweep reads the plan positions until it has its own copy; their
  // room is then handed out again (see order_points).
  RadialSweep(std::span<const PlanPoint> plan, const std::vector<bool>& left_out)
      : plan_(plan), point_count_(plan.size()), left_out_(left_out) {}

  // The bytes of working memory the sweep and the listing take for this
  // many points joining (see Scratch).
  static std::size_t scratch_bytes(std::size_t joining, std::size_t plan_points) {
    const std::size_t sweep = 2 * joining * kSlotsPerTriangle * sizeof(HalfEdge) +
                              joining * sizeof(PlanPoint) + 4 * joining * sizeof(Index);
    // The fans' starts, (plan_points + 1) indices, share the listing's room.
    const std::size_t listing =
        std::max((plan_points + 1) * sizeof(Index), 2 * joining * sizeof(ListedTriangle));
    return sweep + listing + 16 * alignof(std::max_align_t);  // and what aligning each array may skip
  }

  Outcome run(Scratch& scratch) {
    Index seed[3];
    if (!choose_seed(seed)) return Outcome::NoTriangle;
    order_points(seed, scratch);
    start_hull(scratch);
    const Index count = static_cast<Index>(order_.size());
    for (Index v = 3; v < count; ++v)
      if (!join(v)) return Outcome::Stuck;
    return closes_up() ? Outcome::Done : Outcome::Stuck;
  }

  // The triangles as the documented order wants them (see
  // radial_triangulation), written into `storage`; no array when the fans
  // do not close up as a valid TIN's do or do not cover the hull, whose
  // doubled area is given.
  std::optional<DtmTriangleArray> listed(Scratch& scratch, DtmTriangleArray storage,
                                         std::span<DtmPoint* const> points, double hull_area);

 private:
  // Half-edge e of triangle e / 4: the corner it starts from (the sweep's
  // numbers) and the half-edge across it, kNone on the hull. (In a
  // triangle's fourth slot, `corner` is its final place and `twin` its
  // half-edge that leaves the topmost corner, both for the listing.)
  struct HalfEdge {
    Index corner;
    Index twin;
  };

  // A triangle in its final place: the corners (places in the order of the
  // points) from the topmost counter-clockwise, and the final places of the
  // triangles across edges 0, 1 and 2.
  struct ListedTriangle {
    Index corner[3];
    Index across[3];
  };

  // Three points to start from: the point nearest the middle of the set,
  // the point nearest to it, and the point that makes the smallest circle
  // with the two, counter-clockwise. None when all points lie on one line.
  bool choose_seed(Index seed[3]) const {
    const Index n = static_cast<Index>(plan_.size());
    double low_x = std::numeric_limits<double>::infinity(), low_y = low_x;
    double high_x = -low_x, high_y = -low_x;
    // (The coordinates are numbers: comparisons do what fmin and fmax
    // would, without a call each.)
    for (Index i = 0; i < n; ++i) {
      if (left_out_[i]) continue;
      const PlanPoint p = plan_[i];
      low_x = p.x < low_x ? p.x : low_x, high_x = p.x > high_x ? p.x : high_x;
      low_y = p.y < low_y ? p.y : low_y, high_y = p.y > high_y ? p.y : high_y;
    }
    const PlanPoint middle{(low_x + high_x) / 2.0, (low_y + high_y) / 2.0};
    const Index first = nearest(middle, kNone);
    if (first == kNone) return false;
    const Index second = nearest(plan_[first], first);
    if (second == kNone) return false;
    Index third = kNone;
    double smallest = std::numeric_limits<double>::infinity();
    for (Index i = 0; i < n; ++i) {
      if (left_out_[i] || i == first || i == second) continue;
      if (orientation(plan_[first], plan_[second], plan_[i]) == 0) continue;
      const PlanPoint centre = centre_offset(plan_[first], plan_[second], plan_[i]);
      const double r = centre.x * centre.x + centre.y * centre.y;
      if (r < smallest) smallest = r, third = i;
    }
    if (third == kNone) return false;
    const bool counter_clockwise = orientation(plan_[first], plan_[second], plan_[third]) > 0;
    seed[0] = first;
    seed[1] = counter_clockwise ? second : third;
    seed[2] = counter_clockwise ? third : second;
    return true;
  }

  // The kept point nearest `to` other than `other`.
  Index nearest(const PlanPoint& to, Index other) const {
    Index best = kNone;
    double least = std::numeric_limits<double>::infinity();
    for (Index i = 0; i < static_cast<Index>(plan_.size()); ++i) {
      if (left_out_[i] || i == other) continue;
      const double d = squared_distance(plan_[i], to);
      if (d < least) least = d, best = i;
    }
    return best;
  }

  // The seed first, then the other kept points by their distance from the
  // seed's circle's centre; each point's plan position is copied into the
  // order the sweep takes them in, so the sweep reads memory it has just
  // read. The positions lie at the block's end, above the keys.
  void order_points(const Index seed[3], Scratch& scratch) {
    const PlanPoint offset = centre_offset(plan_[seed[0]], plan_[seed[1]], plan_[seed[2]]);
    centre_ = {plan_[seed[0]].x + offset.x, plan_[seed[0]].y + offset.y};
    // The keys take the end of the block, which the listing wants only
    // after the sweep.
    const std::size_t joining =
        static_cast<std::size_t>(std::count(left_out_.begin(), left_out_.end(), false));
    std::span<SortKey> keys = scratch.take_top<SortKey>(joining - 3);
    const std::span<SortKey> buffer = scratch.take_top<SortKey>(joining - 3);
    std::size_t made = 0;
    for (Index i = 0; i < static_cast<Index>(plan_.size()); ++i) {
      if (left_out_[i] || i == seed[0] || i == seed[1] || i == seed[2]) continue;
      keys[made++] = {squared_distance(plan_[i], centre_), static_cast<std::uint32_t>(i)};
    }
    keys = radix_sort(keys, buffer);
    order_ = scratch.take<Index>(keys.size() + 3);
    std::copy(seed, seed + 3, order_.begin());
    for (std::size_t i = 0; i < keys.size(); ++i) order_[i + 3] = static_cast<Index>(keys[i].slot);
    q_ = scratch.take<PlanPoint>(order_.size());
    // The positions are read in the order of distance, at random: those a
    // few points ahead are asked for while this one is copied.
    constexpr std::size_t kAhead = 16;
    for (std::size_t v = 0; v < order_.size(); ++v) {
      if (v + kAhead < order_.size()) __builtin_prefetch(&plan_[order_[v + kAhead]]);
      q_[v] = plan_[order_[v]];
    }
    // From here on the sweep reads its own copy; the listing will want the
    // keys' and the positions' room.
    plan_ = {};
    scratch.give_back_top();
  }

  void start_hull(Scratch& scratch) {
    const std::size_t count = order_.size();
    next_ = scratch.take<Index>(count);
    prev_ = scratch.take<Index>(count);
    hull_edge_ = scratch.take<Index>(count);
    hash_size_ = static_cast<std::size_t>(std::ceil(std::sqrt(static_cast<double>(count))));
    hash_.assign(hash_size_, kNone);
    // A planar triangulation of n points has fewer than 2n triangles.
    edges_ = scratch.take<HalfEdge>(2 * kSlotsPerTriangle * count);
    add_triangle(0, 1, 2, kNone, kNone, kNone);
    for (Index v = 0; v < 3; ++v) {
      next_[v] = (v + 1) % 3;
      prev_[v] = (v + 2) % 3;
      hull_edge_[v] = v;
      hash_[hash_key(q_[v])] = v;
    }
    hull_start_ = 0;
  }

  std::size_t hash_key(const PlanPoint& p) const {
    const double angle = pseudo_angle(p.x - centre_.x, p.y - centre_.y);
    // The angle lies in [0, 1]: the product needs no floor and only 1
    // itself wraps round.
    const auto key = static_cast<std::size_t>(angle * static_cast<double>(hash_size_));
    return key < hash_size_ ? key : key - hash_size_;
  }

  // The hull edge a->b (counter-clockwise) faces p: p lies strictly right
  // of it. A point on the line of a hull edge does not see it, so no
  // triangle is ever flat.
  bool sees(const PlanPoint& p, Index a, Index b) const { return orientation(q_[a], q_[b], p) < 0; }

  // Joins point v, outside the hull, to every hull edge it sees. False
  // when it sees none (it lies inside the hull).
  bool join(Index v) {
    const PlanPoint p = q_[v];
    // A hull point near p's angle from the table, then the first edge from
    // the one before it that p sees.
    const std::size_t key = hash_key(p);
    Index start = kNone;
    for (std::size_t j = 0, slot = key; j < hash_size_; ++j, slot = slot + 1 < hash_size_ ? slot + 1 : 0) {
      start = hash_[slot];
      if (start != kNone && next_[start] != start) break;
    }
    if (start == kNone || next_[start] == start) return false;
    start = prev_[start];
    Index e = start;
    while (!sees(p, e, next_[e])) {
      e = next_[e];
      if (e == start) return false;
    }

    Index n = next_[e];
    Index t = add_triangle(e, v, n, kNone, kNone, hull_edge_[e]);
    hull_edge_[e] = t;
    hull_edge_[v] = t + 1;
    legalise(t + 2, v, n, e);
    // Onwards along the hull while p sees the next edge.
    for (Index after = next_[n]; sees(p, n, after); after = next_[n]) {
      t = add_triangle(n, v, after, hull_edge_[v], kNone, hull_edge_[n]);
      hull_edge_[v] = t + 1;
      next_[n] = n;  // off the hull
      legalise(t + 2, v, after, n);
      n = after;
    }
    // Back along the hull, unless the walk to e has passed those edges.
    if (e == start) {
      for (Index before = prev_[e]; sees(p, before, e); before = prev_[e]) {
        t = add_triangle(before, v, e, kNone, hull_edge_[e], hull_edge_[before]);
        hull_edge_[before] = t;
        next_[e] = e;
        legalise(t + 2, v, e, before);
        e = before;
      }
    }
    prev_[v] = e;
    next_[v] = n;
    next_[e] = v;
    prev_[n] = v;
    hash_[key] = v;
    hash_[hash_key(q_[e])] = e;
    hull_start_ = v;
    return true;
  }

  // A triangulation of the hull of V points of which b lie on the hull has
  // 2V - b - 2 triangles: the count a sweep that lost a triangle or left a
  // point out would not meet.
  bool closes_up() const {
    std::size_t hull = 0;
    Index v = hull_start_;
    do {
      if (++hull > order_.size()) return false;
      v = next_[v];
    } while (v != hull_start_);
    return 2 * order_.size() == static_cast<std::size_t>(made_) + hull + 2;
  }

  Index add_triangle(Index a, Index b, Index c, Index across_ab, Index across_bc, Index across_ca) {
    const Index t = first_edge(made_++);
    edges_[t].corner = a;
    edges_[t + 1].corner = b;
    edges_[t + 2].corner = c;
    link(t, across_ab);
    link(t + 1, across_bc);
    link(t + 2, across_ca);
    return t;
  }

  void link(Index a, Index b) {
    edges_[a].twin = b;
    if (b != kNone) edges_[b].twin = a;
  }

  // Edge a, from corner pr to corner pl, lies across from the point just
  // joined (its triangle's third corner). While that point lies strictly
  // inside the circle of the triangle beyond the edge, the edge is flipped,
  // and the two edges that then face the point are tested in turn.
  //
  // The edge a runs pr -> pl in the triangle (p0, pr, pl), p0 the point
  // just joined; b runs pl -> pr in the triangle (p1, pl, pr) beyond. The
  // flip makes them p1 -> pl in (p1, pl, p0) and p0 -> pr in (p0, pr, p1),
  // joined by the new edge p0-p1 (ar and bl). Every edge tested faces p0,
  // so its position is read once, and the ends of the next edge are known
  // from the flip that made it: each test waits for one chain of reads
  // only, the half-edge across, its far corner and that corner's position.
  // The arrays are read through local pointers, which the stack's growth
  // cannot be taken to move.
  void legalise(Index a, const Index p0, Index pr, Index pl) {
    HalfEdge* const edges = edges_.data();
    const PlanPoint* const q = q_.data();
    const PlanPoint joined = q[p0];
    PlanPoint right = q[pr];
    PlanPoint left = q[pl];
    // (The room is kept as a count here: the vector's size is a division
    // by the entry's twelve bytes.)
    PendingEdge* pending = stack_.data();
    std::size_t room = stack_.size();
    std::size_t depth = 0;
    auto link_edges = [edges](Index e, Index f) {
      edges[e].twin = f;
      if (f != kNone) edges[f].twin = e;
    };
    for (;;) {
      OV_TIN_CHECK(edges[a].corner == pr && edges[next_edge(a)].corner == pl,
                   "the edge tested runs pr -> pl");
      const Index b = edges[a].twin;
      if (b != kNone) {
        const Index bl = prev_edge(b);
        const Index p1 = edges[bl].corner;
        const PlanPoint beyond = q[p1];
        if (in_circle_sign(left.x, left.y, right.x, right.y, beyond.x, beyond.y, joined.x, joined.y) > 0) {
          const Index ar = prev_edge(a);
          OV_TIN_CHECK(edges[ar].corner == p0, "every edge tested faces the point just joined");
          edges[a].corner = p1;
          edges[b].corner = p0;
          // The outer edges pl-p1 and p0-pr change triangles; where one is
          // a hull edge, its hull point follows it.
          const Index beyond_bl = edges[bl].twin;
          const Index beyond_ar = edges[ar].twin;
          link_edges(a, beyond_bl);
          if (beyond_bl == kNone) hull_edge_[p1] = a;
          link_edges(b, beyond_ar);
          if (beyond_ar == kNone) hull_edge_[p0] = b;
          link_edges(ar, bl);
          // br runs pr -> p1 in (p0, pr, p1): tested once a is settled.
          if (depth == room) {
            stack_.resize(2 * depth + 16);
            pending = stack_.data();
            room = stack_.size();
          }
          pending[depth++] = {next_edge(b), pr, p1};
          // a now runs p1 -> pl.
          pr = p1;
          right = beyond;
          continue;
        }
      }
      if (depth == 0) return;
      const PendingEdge next = pending[--depth];
      a = next.edge;
      pr = next.from;
      pl = next.to;
      right = q[pr];
      left = q[pl];
    }
  }

  std::span<const PlanPoint> plan_;
  std::size_t point_count_;
  const std::vector<bool>& left_out_;
  PlanPoint centre_{};
  // By the sweep's own numbering (the order points join in): the index in
  // the plan and the position.
  std::span<Index> order_;
  std::span<PlanPoint> q_;
  // The hull, counter-clockwise: the next and previous hull point, and the
  // half-edge of the hull edge that starts at the point. A point off the
  // hull is its own next.
  std::span<Index> next_;
  std::span<Index> prev_;
  std::span<Index> hull_edge_;
  Index hull_start_ = 0;
  // Hull points by their angle around the centre, to start the search for
  // the edges a new point sees near it.
  std::vector<Index> hash_;
  std::size_t hash_size_ = 0;
  // The triangles made: three half-edges each, which hold their corner
  // together with the half-edge across, so that a flip's reads share cache
  // lines.
  Index made_ = 0;
  std::span<HalfEdge> edges_;
  // Edges waiting for their test in legalise, with their ends.
  struct PendingEdge {
    Index edge;
    Index from;
    Index to;
  };
  std::vector<PendingEdge> stack_;
};

std::optional<DtmTriangleArray> RadialSweep::listed(Scratch& scratch, DtmTriangleArray storage,
                                                    std::span<DtmPoint* const> points, double hull_area) {
  // The corners by their place in the order of the points; each triangle
  // then belongs to the fan of its topmost corner, read counter-clockwise
  // from it. The triangles lie in the order the sweep made them, the fans
  // in the order of the points: the pass that finds each triangle's final
  // place and the one that writes it there are the only ones that jump
  // about in memory. Those two ask for what they will read or write at
  // random a few triangles ahead, so that the misses overlap instead of
  // following one another.
  constexpr Index kAhead = 16;
  const Index triangles = made_;
  const std::span<HalfEdge> edges =
      edges_.first(static_cast<std::size_t>(kSlotsPerTriangle) * static_cast<std::size_t>(triangles));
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
  // half-edge too: the passes after ask for it for every triangle.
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
  // triangles does both.
  const std::span<Index> fan_start = scratch.take_top<Index>(point_count_ + 1);
  std::fill(fan_start.begin(), fan_start.end(), 0);
  for (Index t = 0; t < triangles; ++t) {
    for (Index e = first_edge(t); e < first_edge(t) + 3; ++e) edges[e].corner = order_[edges[e].corner];
    const Index top = top_edge(t);
    edges[first_edge(t) + 3].twin = top;
    ++fan_start[corner(top) + 1];
  }
  for (std::size_t k = 0; k < point_count_; ++k) fan_start[k + 1] += fan_start[k];

  // Each fan is walked counter-clockwise from its first triangle, the one
  // whose clockwise neighbour around the top is not in the fan.
  Index placed = 0;
  for (Index t = 0; t < triangles; ++t) {
    if (t + 2 * kAhead < triangles) {
      // The neighbours around the top (the clockwise one decides whether
      // the fan starts here, the counter-clockwise one continues it).
      const Index ahead = known_top(t + 2 * kAhead);
      __builtin_prefetch(&fan_start[corner(ahead)]);
      for (Index e : {ahead, prev_edge(ahead)})
        if (edges[e].twin != kNone) __builtin_prefetch(&edges[edges[e].twin]);
    }
    if (t + kAhead < triangles) {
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
  for (Index t = 0; t < triangles; ++t) {
    if (t + kAhead < triangles) {
      __builtin_prefetch(&listing[place(t + kAhead)], 1);
      for (Index e = first_edge(t + kAhead); e < first_edge(t + kAhead) + 3; ++e)
        if (edges[e].twin != kNone) __builtin_prefetch(&place(triangle_of(edges[e].twin)));
    }
    ListedTriangle& entry = listing[place(t)];
    Index edge = known_top(t);
    for (int i = 0; i < 3; ++i, edge = next_edge(edge)) {
      entry.corner[i] = corner(edge);
      const Index across = edges[edge].twin;
      entry.across[i] = across == kNone ? kNone : place(triangle_of(across));
    }
  }
  // The check of the result (see covers_hull) sums the areas as the
  // records are written: the corners' records are wanted then anyway, and
  // are fetched a few triangles ahead.
  constexpr std::size_t kRecordAhead = 8;
  const DtmPoint& origin = *points[std::find(left_out_.begin(), left_out_.end(), false) - left_out_.begin()];
  double area = 0.0;
  std::size_t hull_edges = 0;
  storage.set_count(static_cast<std::size_t>(triangles));
  const std::span<DtmTriangle> records = storage.triangles();
  for (std::size_t s = 0; s < records.size(); ++s) {
    if (s + kRecordAhead < records.size())
      for (Index corner : listing[s + kRecordAhead].corner) __builtin_prefetch(&points[corner]->x);
    const ListedTriangle entry = listing[s];
    DtmTriangle triangle{};
    for (int i = 0; i < 3; ++i) {
      triangle.corners[i] = points[entry.corner[i]];
      hull_edges += entry.across[i] == kNone ? 1 : 0;
      triangle.neighbours[i] = entry.across[i] == kNone ? nullptr : &records[entry.across[i]];
    }
    write_past_cache(&records[s], triangle);
    area += doubled_area_from(origin, *triangle.corners[0], *triangle.corners[1], *triangle.corners[2]);
  }
  written_past_cache();
  if (!covers_hull_area(records.size(), hull_edges, order_.size(), area, hull_area)) return std::nullopt;
  return storage;
}

}  // namespace

bool RadialBlock::takes(std::size_t points) {
  // Every half-edge slot must have a number.
  return 2 * points * kSlotsPerTriangle <= static_cast<std::size_t>(std::numeric_limits<Index>::max());
}

RadialBlock::RadialBlock(std::span<DtmPoint* const> points) {
  // Room for every triangle a triangulation of these points can have, and
  // at least for the sweep's working arrays.
  const std::size_t count = points.size();
  const std::size_t bytes = RadialSweep::scratch_bytes(count, count);
  storage_ = DtmTriangleArray::for_overwrite(
      std::max(2 * count, (bytes + sizeof(DtmTriangle) - 1) / sizeof(DtmTriangle)));
  const std::span<std::byte> room = std::as_writable_bytes(storage_.triangles());
  static_assert(sizeof(DtmTriangle) % alignof(PlanPoint) == 0, "the block's end is aligned for positions");
  auto* first = reinterpret_cast<PlanPoint*>(room.data() + room.size() - count * sizeof(PlanPoint));
  std::uninitialized_default_construct_n(first, count);
  plan_ = {first, count};
  plan_positions(points, plan_);
}

std::optional<DtmTriangleArray> radial_triangulation(RadialBlock block, const std::vector<bool>& left_out,
                                                     std::span<DtmPoint* const> corners) {
  const std::span<const PlanPoint> plan = block.plan();
  // Coordinates whose squared distances could overflow, or that are no
  // numbers, are left to the caller's other way (its walks square none).
  constexpr double kLargest = 1e100;
  for (const PlanPoint& p : plan)
    if (!(std::fabs(p.x) < kLargest && std::fabs(p.y) < kLargest)) return std::nullopt;
  const std::span<std::byte> room = std::as_writable_bytes(block.storage_.triangles());
  Scratch scratch(room, room.size() - plan.size_bytes());
  // The same check of the result as the sweep by rows gets (see
  // covers_hull), its hull taken while the positions are at hand.
  const double hull_area = doubled_hull_area(plan, left_out);
  RadialSweep sweep(plan, left_out);
  switch (sweep.run(scratch)) {
    case RadialSweep::Outcome::NoTriangle:
      return DtmTriangleArray();
    case RadialSweep::Outcome::Stuck:
      return std::nullopt;
    case RadialSweep::Outcome::Done:
      break;
  }
  // A fan that does not close would be the sweep's own fault; the caller
  // then triangulates another way, with nothing reported.
  return sweep.listed(scratch, std::move(block.storage_), corners, hull_area);
}

}  // namespace ov::terrain
