#include "terrain/tin/SpatialInsertion.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <utility>

#include "terrain/tin/ExactSigns.h"
#include "terrain/tin/HalfEdgeTin.h"
#include "terrain/tin/RadixSort.h"
#include "terrain/tin/TinAssert.h"
#include "terrain/tin/TinValidity.h"

namespace ov::terrain {

namespace {

using namespace half_edges;

// The bits of a 16-bit number spread to the even bits of a 32-bit one.
std::uint32_t spread_bits(std::uint32_t x) {
  x = (x | (x << 8)) & 0x00FF00FFu;
  x = (x | (x << 4)) & 0x0F0F0F0Fu;
  x = (x | (x << 2)) & 0x33333333u;
  x = (x | (x << 1)) & 0x55555555u;
  return x;
}

// The triangulation is built with an extra corner, "outside", joined to
// every edge of the hull: the triangles with that corner close the hull,
// so every edge has a triangle on either side, a point outside the hull
// lies in one of them, and the walks and flips need no case for the hull.
// The circle of such a triangle is the open half-plane beyond its edge of
// the hull.
class SpatialInsertion {
 public:
  enum class Outcome { Done, NoTriangle, NotUnique };

  SpatialInsertion(std::span<const PlanPoint> plan, const std::vector<bool>& left_out)
      : plan_(plan), left_out_(left_out) {}

  Outcome run(Scratch& scratch) {
    const auto joining = static_cast<std::size_t>(std::count(left_out_.begin(), left_out_.end(), false));
    if (joining < 3) return Outcome::NoTriangle;
    order_points(joining, scratch);
    if (!start()) return Outcome::NoTriangle;
    const auto count = static_cast<Index>(order_.size());
    for (Index v = 3; v < count; ++v)
      if (!insert(v)) return Outcome::NotUnique;
    return !tie_ && close_hull() ? Outcome::Done : Outcome::NotUnique;
  }

  // The triangles made, for the listing.
  HalfEdgeTin made() const { return {edges_, made_, order_, q_, outside_}; }

 private:
  // The kept points by their place along a Hilbert curve over the set's
  // extent (ties in the order of the points); each point's plan position is
  // copied into that order, so the insertion reads memory it has just read.
  // The keys take the end of the block, which the listing wants only
  // later.
  void order_points(std::size_t joining, Scratch& scratch) {
    double low_x = std::numeric_limits<double>::infinity(), low_y = low_x;
    double high_x = -low_x, high_y = -low_x;
    for (std::size_t i = 0; i < plan_.size(); ++i) {
      if (left_out_[i]) continue;
      const PlanPoint p = plan_[i];
      low_x = p.x < low_x ? p.x : low_x, high_x = p.x > high_x ? p.x : high_x;
      low_y = p.y < low_y ? p.y : low_y, high_y = p.y > high_y ? p.y : high_y;
    }
    // Square cells: the curve keeps neighbours near on long thin sets too.
    constexpr double kCells = 65535.0;
    const double extent = std::max(high_x - low_x, high_y - low_y);
    const double scale = extent > 0.0 ? kCells / extent : 0.0;
    auto cell = [&](double offset) {
      const double c = offset * scale;
      return static_cast<std::uint32_t>(c < kCells ? c : kCells);
    };
    std::span<CellKey> keys = scratch.take_top<CellKey>(joining);
    const std::span<CellKey> buffer = scratch.take_top<CellKey>(joining);
    std::size_t made = 0;
    for (std::size_t i = 0; i < plan_.size(); ++i) {
      if (left_out_[i]) continue;
      const PlanPoint p = plan_[i];
      const std::uint32_t along = hilbert_index(cell(p.x - low_x), cell(p.y - low_y));
      // The round in the key's highest bit, the curve's place (to half a
      // cell) below it.
      keys[made++] = {(in_first_round(i) ? 0u : 1u << 31) | along >> 1, static_cast<std::uint32_t>(i)};
    }
    keys = radix_sort(keys, buffer);
    order_ = scratch.take<Index>(joining);
    // One position more, for the outside corner (never used in a test).
    q_ = scratch.take<PlanPoint>(joining + 1);
    constexpr std::size_t kAhead = 16;
    for (std::size_t v = 0; v < joining; ++v) {
      if (v + kAhead < joining) __builtin_prefetch(&plan_[keys[v + kAhead].slot]);
      order_[v] = static_cast<Index>(keys[v].slot);
      q_[v] = plan_[order_[v]];
    }
    outside_ = static_cast<Index>(joining);
    q_[joining] = {0.0, 0.0};
    // From here on the insertion reads its own copy; the listing will want
    // the keys' and the positions' room.
    plan_ = {};
    scratch.give_back_top();
    // A planar triangulation of n points has fewer than 2n triangles, the
    // ones with the outside corner included (2n - 2 in all).
    edges_ = scratch.take<HalfEdge>(2 * kSlotsPerTriangle * joining);
  }

  // Whether a point joins in the first round, which takes one point in
  // sixteen, chosen by a hash of the point's place (the same every time).
  // The rest then joins a triangulation that already spans the set: a point
  // rarely lies beyond the part made so far, whose long thin triangles the
  // next points would flip again. (More rounds, each twice the last as
  // randomised insertion has them, cut a few more flips but cost more than
  // they save: each round reads all the triangles again.)
  static bool in_first_round(std::size_t place) {
    std::uint64_t h = (static_cast<std::uint64_t>(place) + 1) * 0x9E3779B97F4A7C15ull;
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    return (h >> 60) == 0;
  }

  void swap_points(Index a, Index b) {
    std::swap(order_[a], order_[b]);
    std::swap(q_[a], q_[b]);
  }

  // The first triangle: the first two points and the first point after
  // them off their line, counter-clockwise, closed by three outside
  // triangles. False when all points lie on one line.
  bool start() {
    const auto count = static_cast<Index>(order_.size());
    Index third = 2;
    while (third < count && orientation(q_[0], q_[1], q_[third]) == 0) ++third;
    if (third == count) return false;
    swap_points(2, third);
    if (orientation(q_[0], q_[1], q_[2]) < 0) swap_points(1, 2);
    const Index t = add_triangle(0, 1, 2);
    Index outer[3];
    for (Index i = 0; i < 3; ++i) {
      const Index e = t + i;
      outer[i] = add_triangle(edges_[next_edge(e)].corner, edges_[e].corner, outside_);
      link(outer[i], e);
    }
    // The outside triangle of edge a->b is (b, a, outside); its edge
    // outside->b meets the one of the next edge of the hull, b->c.
    for (Index i = 0; i < 3; ++i) link(outer[i] + 2, outer[(i + 1) % 3] + 1);
    last_ = triangle_of(t);
    return true;
  }

  Index add_triangle(Index a, Index b, Index c) {
    const Index t = first_edge(made_++);
    edges_[t] = {a, kNone};
    edges_[t + 1] = {b, kNone};
    edges_[t + 2] = {c, kNone};
    return t;
  }

  void link(Index a, Index b) {
    edges_[a].twin = b;
    edges_[b].twin = a;
  }

  bool is_outside(Index t) const {
    const HalfEdge* c = &edges_[first_edge(t)];
    return c[0].corner == outside_ || c[1].corner == outside_ || c[2].corner == outside_;
  }

  // The triangle that holds p strictly inside, or an outside triangle
  // whose edge of the hull p lies strictly beyond; kNone for a point on an
  // edge. A walk from the last triangle made, across an edge p lies
  // strictly right of while there is one: in a Delaunay triangulation such
  // a walk never comes back to a triangle.
  Index locate(const PlanPoint& p) const {
    Index t = last_;
    if (is_outside(t)) {
      // Onto the triangulation across the outside triangle's edge of the
      // hull (the edge after the one from the outside corner).
      Index e = first_edge(t);
      while (edges_[e].corner != outside_) ++e;
      t = triangle_of(edges_[next_edge(e)].twin);
    }
    Index from = kNone;
    for (Index steps = 0; steps <= made_; ++steps) {
      if (is_outside(t)) return t;
      const Index first = first_edge(t);
      Index crossed = kNone;
      bool on_line = false;
      for (Index e = first; e < first + 3; ++e) {
        if (e == from) continue;
        const int side = orientation(q_[edges_[e].corner], q_[edges_[next_edge(e)].corner], p);
        if (side < 0) {
          crossed = e;
          break;
        }
        on_line |= side == 0;
      }
      if (crossed == kNone) return on_line ? kNone : t;
      from = edges_[crossed].twin;
      t = triangle_of(from);
    }
    return kNone;
  }

  // Joins point v: the triangle that holds it is split in three, and the
  // three edges across from v are made Delaunay by flips. False for a
  // point on an edge.
  bool insert(Index v) {
    const Index t = locate(q_[v]);
    if (t == kNone) return false;
    const Index e = first_edge(t);
    const Index a = edges_[e].corner, b = edges_[e + 1].corner, c = edges_[e + 2].corner;
    const Index across_bc = edges_[e + 1].twin, across_ca = edges_[e + 2].twin;
    // t becomes (a, b, v); the new triangles (b, c, v) and (c, a, v).
    edges_[e + 1] = {b, kNone};
    edges_[e + 2] = {v, kNone};
    const Index u = add_triangle(b, c, v);
    const Index w = add_triangle(c, a, v);
    link(u, across_bc);
    link(w, across_ca);
    link(e + 1, u + 2);
    link(u + 1, w + 2);
    link(w + 1, e + 2);
    legalise(e, v, a, b);
    legalise(u, v, b, c);
    legalise(w, v, c, a);
    last_ = triangle_of(e);
    return true;
  }

  // Whether p0, just joined, lies inside the circle of the triangle (pl,
  // pr, p1) beyond the edge pr->pl across from it: the circle test, or for
  // an outside triangle the side of its edge of the hull. A point on the
  // circle (or on the line) is not inside, and marks the triangulation as
  // one of several.
  bool inside(const PlanPoint& joined, Index pr, const PlanPoint& right, Index pl, const PlanPoint& left,
              Index p1, const PlanPoint& beyond) {
    // (p0's own triangle lies on the inner side of an edge of the hull.)
    if (p1 == outside_) return false;
    int sign;
    if (pr == outside_)
      sign = orientation(beyond, left, joined);
    else if (pl == outside_)
      sign = orientation(right, beyond, joined);
    else
      sign = in_circle_sign(left.x, left.y, right.x, right.y, beyond.x, beyond.y, joined.x, joined.y);
    tie_ |= sign == 0;
    return sign > 0;
  }

  // Makes the edges around point p0, just joined, Delaunay (see
  // half_edges::legalise). Every edge has a triangle on either side.
  void legalise(Index a, const Index p0, Index pr, Index pl) {
    half_edges::legalise(
        edges_.data(), q_.data(), stack_, a, p0, pr, pl,
        [this](const PlanPoint& joined, Index pr, const PlanPoint& right, Index pl, const PlanPoint& left,
               Index p1, const PlanPoint& beyond) { return inside(joined, pr, right, pl, left, p1, beyond); },
        [](Index, Index) {});
  }

  // Walks round the hull by the outside triangles: no three points of it
  // may lie on one line (the triangulation would not be unique where the
  // rows and the radial sweep never make flat triangles), and the triangles
  // of the TIN no longer lie across from the outside ones. False as well
  // when the hull does not turn left everywhere or the count of triangles
  // is not a triangulation's.
  bool close_hull() {
    Index start = kNone;
    for (Index t = 0; t < made_ && start == kNone; ++t) {
      if (!is_outside(t)) continue;
      start = first_edge(t);
      while (edges_[start].corner != outside_) ++start;
    }
    if (start == kNone) return false;
    Index hull = 0;
    // e runs outside -> b in the outside triangle (b, a, outside) of hull
    // edge a->b.
    for (Index e = start;;) {
      const Index along = next_edge(e);  // b -> a
      const Index a = edges_[prev_edge(e)].corner;
      const Index b = edges_[along].corner;
      const Index onwards = edges_[e].twin;  // b -> outside, in (c, b, outside)
      const Index c = edges_[prev_edge(onwards)].corner;
      if (orientation(q_[a], q_[b], q_[c]) <= 0) return false;
      edges_[edges_[along].twin].twin = kNone;
      ++hull;
      e = next_edge(onwards);
      if (e == start) break;
      if (hull > made_) return false;
    }
    return static_cast<std::size_t>(made_) + 2 == 2 * order_.size() && hull >= 3;
  }

  std::span<const PlanPoint> plan_;
  const std::vector<bool>& left_out_;
  // By the insertion's own numbering: the index in the plan and the
  // position (the outside corner's last, unused).
  std::span<Index> order_;
  std::span<PlanPoint> q_;
  Index outside_ = kNone;
  Index made_ = 0;
  std::span<HalfEdge> edges_;
  // The triangle the walk to the next point starts from: one of the last
  // point's.
  Index last_ = 0;
  // Whether a test met a point on a circle or a line: another
  // triangulation may be as Delaunay.
  bool tie_ = false;
  std::vector<PendingEdge> stack_;
};

}  // namespace

std::uint32_t hilbert_index(std::uint32_t x, std::uint32_t y) {
  // The curve's quadrant turns, level by level, found by prefix scans over
  // all sixteen levels at once instead of a loop over them.
  std::uint32_t A, B, C, D;
  {
    const std::uint32_t a = x ^ y;
    const std::uint32_t b = 0xFFFFu ^ a;
    const std::uint32_t c = 0xFFFFu ^ (x | y);
    const std::uint32_t d = x & (y ^ 0xFFFFu);
    A = a | (b >> 1);
    B = (a >> 1) ^ a;
    C = ((c >> 1) ^ (b & (d >> 1))) ^ c;
    D = ((a & (c >> 1)) ^ (d >> 1)) ^ d;
  }
  for (int shift : {2, 4}) {
    const std::uint32_t a = A, b = B, c = C, d = D;
    A = (a & (a >> shift)) ^ (b & (b >> shift));
    B = (a & (b >> shift)) ^ (b & ((a ^ b) >> shift));
    C ^= (a & (c >> shift)) ^ (b & (d >> shift));
    D ^= (b & (c >> shift)) ^ ((a ^ b) & (d >> shift));
  }
  {
    const std::uint32_t a = A, b = B, c = C, d = D;
    C ^= (a & (c >> 8)) ^ (b & (d >> 8));
    D ^= (b & (c >> 8)) ^ ((a ^ b) & (d >> 8));
  }
  const std::uint32_t a = C ^ (C >> 1);
  const std::uint32_t b = D ^ (D >> 1);
  const std::uint32_t i0 = x ^ y;
  const std::uint32_t i1 = b | (0xFFFFu ^ (i0 | a));
  return (spread_bits(i1) << 1) | spread_bits(i0);
}

std::optional<DtmTriangleArray> spatial_triangulation(std::optional<RadialBlock>& block,
                                                      const std::vector<bool>& left_out,
                                                      std::span<DtmPoint* const> corners) {
  const std::span<const PlanPoint> plan = block->plan();
  if (!squares_fit(plan)) return std::nullopt;
  const std::span<std::byte> room = std::as_writable_bytes(block->storage_.triangles());
  Scratch scratch(room, room.size() - plan.size_bytes());
  const double hull_area = doubled_hull_area(plan, left_out);
  SpatialInsertion insertion(plan, left_out);
  switch (insertion.run(scratch)) {
    case SpatialInsertion::Outcome::NoTriangle:
      return DtmTriangleArray();
    case SpatialInsertion::Outcome::NotUnique:
      // The insertion wrote over the positions.
      plan_positions(corners, block->plan_);
      return std::nullopt;
    case SpatialInsertion::Outcome::Done:
      break;
  }
  std::optional<DtmTriangleArray> tin =
      list_triangles(insertion.made(), scratch, block->storage_, corners, left_out, hull_area);
  block.reset();
  return tin;
}

}  // namespace ov::terrain
