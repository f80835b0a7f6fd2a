#include "terrain/tin/RadialSweep.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>

#include "terrain/tin/ExactSigns.h"
#include "terrain/tin/HalfEdgeTin.h"
#include "terrain/tin/RadixSort.h"
#include "terrain/tin/TinAssert.h"
#include "terrain/tin/TinValidity.h"

namespace ov::terrain {

namespace {

using namespace half_edges;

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

class RadialSweep {
 public:
  enum class Outcome { Done, NoTriangle, Stuck };

  // The sweep reads the plan positions until it has its own copy; their
  // room is then handed out again (see order_points).
  RadialSweep(std::span<const PlanPoint> plan, const std::vector<bool>& left_out)
      : plan_(plan), left_out_(left_out) {}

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

  // The triangles made, for the listing.
  HalfEdgeTin made() const { return {edges_, made_, order_, q_, kNone}; }

 private:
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

  // Makes the edges around point p0, just joined, Delaunay (see
  // half_edges::legalise): an edge is flipped while p0 lies strictly inside
  // the circle beyond it; where an edge comes onto the hull, its hull point
  // follows it.
  void legalise(Index a, const Index p0, Index pr, Index pl) {
    half_edges::legalise(
        edges_.data(), q_.data(), stack_, a, p0, pr, pl,
        [](const PlanPoint& joined, Index, const PlanPoint& right, Index, const PlanPoint& left, Index,
           const PlanPoint& beyond) {
          return in_circle_sign(left.x, left.y, right.x, right.y, beyond.x, beyond.y, joined.x, joined.y) > 0;
        },
        [this](Index corner, Index e) { hull_edge_[corner] = e; });
  }

  std::span<const PlanPoint> plan_;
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
  // Edges waiting for their test in legalise.
  std::vector<PendingEdge> stack_;
};

}  // namespace

bool RadialBlock::takes(std::size_t points) {
  // Every half-edge slot must have a number.
  return 2 * points * kSlotsPerTriangle <= static_cast<std::size_t>(std::numeric_limits<Index>::max());
}

RadialBlock::RadialBlock(std::span<DtmPoint* const> points) {
  // Room for every triangle a triangulation of these points can have, and
  // at least for the sweep's working arrays.
  const std::size_t count = points.size();
  const std::size_t bytes = half_edge_scratch_bytes(count, count);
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
  if (!squares_fit(plan)) return std::nullopt;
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
  return list_triangles(sweep.made(), scratch, block.storage_, corners, left_out, hull_area);
}

}  // namespace ov::terrain
