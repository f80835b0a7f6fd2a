// The half-edge form in which the large triangulations (the radial sweep,
// the insertion in spatial order) make their triangles, the block of memory
// they work in, and the listing that turns their triangles into the TIN's
// records in the canonical order: the same triangulation gives the same
// records, whichever of them made it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "terrain/tin/DtmTriangle.h"
#include "terrain/tin/PlanPoints.h"
#include "terrain/tin/TinAssert.h"

namespace ov::terrain::half_edges {

using Index = std::int32_t;
constexpr Index kNone = -1;

// The half-edges of triangle t are 4t, 4t + 1 and 4t + 2; half-edge e runs
// from corner e of its triangle to the corner of the next one, the corners
// counter-clockwise. Slot 4t + 3 is no half-edge: the listing keeps the
// triangle's final place and its top half-edge there. Four slots instead of
// three make the triangle of a half-edge and the next and previous
// half-edge a matter of its low bits (the flips ask them four times per
// test), and keep each triangle inside one cache line.
constexpr Index kSlotsPerTriangle = 4;
constexpr Index first_edge(Index triangle) { return kSlotsPerTriangle * triangle; }
constexpr Index triangle_of(Index edge) { return edge >> 2; }
constexpr Index next_edge(Index edge) { return (edge & 3) == 2 ? edge - 2 : edge + 1; }
constexpr Index prev_edge(Index edge) { return (edge & 3) == 0 ? edge + 2 : edge - 1; }

// Half-edge e of triangle e / 4: the corner it starts from (the maker's
// numbers) and the half-edge across it, kNone on the hull. (In a
// triangle's fourth slot, `corner` is its final place and `twin` its
// half-edge that leaves the topmost corner, both for the listing.)
struct HalfEdge {
  Index corner;
  Index twin;
};

// An edge waiting for its test in legalise, with its ends.
struct PendingEdge {
  Index edge;
  Index from;
  Index to;
};

// Edge a, from corner pr to corner pl, lies across from the point just
// joined (its triangle's third corner). While `inside` finds that point
// inside the circle of the triangle beyond the edge, the edge is flipped,
// and the two edges that then face the point are tested in turn.
//
// The edge a runs pr -> pl in the triangle (p0, pr, pl), p0 the point just
// joined; b runs pl -> pr in the triangle (p1, pl, pr) beyond. The flip
// makes them p1 -> pl in (p1, pl, p0) and p0 -> pr in (p0, pr, p1), joined
// by the new edge p0-p1 (ar and bl). Every edge tested faces p0, so its
// position is read once, and the ends of the next edge are known from the
// flip that made it: each test waits for one chain of reads only, the
// half-edge across, its far corner and that corner's position.
//
// inside(joined, pr, right, pl, left, p1, beyond) is asked with the corners'
// numbers and positions; on_hull(corner, e) is told that half-edge e, which
// starts at the corner, now lies on the hull (an outer edge of a flip had
// no triangle across).
template <class Inside, class OnHull>
void legalise(HalfEdge* const edges, const PlanPoint* const q, std::vector<PendingEdge>& stack, Index a,
              const Index p0, Index pr, Index pl, Inside inside, OnHull on_hull) {
  const PlanPoint joined = q[p0];
  PlanPoint right = q[pr];
  PlanPoint left = q[pl];
  // (The arrays are read through local pointers, which the stack's growth
  // cannot be taken to move. The room is kept as a count: the vector's
  // size is a division by the entry's twelve bytes.)
  PendingEdge* pending = stack.data();
  std::size_t room = stack.size();
  std::size_t depth = 0;
  auto link_edges = [edges](Index e, Index f) {
    edges[e].twin = f;
    if (f != kNone) edges[f].twin = e;
  };
  for (;;) {
    OV_TIN_CHECK(edges[a].corner == pr && edges[next_edge(a)].corner == pl, "the edge tested runs pr -> pl");
    const Index b = edges[a].twin;
    if (b != kNone) {
      const Index bl = prev_edge(b);
      const Index p1 = edges[bl].corner;
      const PlanPoint beyond = q[p1];
      if (inside(joined, pr, right, pl, left, p1, beyond)) {
        const Index ar = prev_edge(a);
        OV_TIN_CHECK(edges[ar].corner == p0, "every edge tested faces the point just joined");
        edges[a].corner = p1;
        edges[b].corner = p0;
        // The outer edges pl-p1 and p0-pr change triangles.
        const Index beyond_bl = edges[bl].twin;
        const Index beyond_ar = edges[ar].twin;
        link_edges(a, beyond_bl);
        if (beyond_bl == kNone) on_hull(p1, a);
        link_edges(b, beyond_ar);
        if (beyond_ar == kNone) on_hull(p0, b);
        link_edges(ar, bl);
        // br runs pr -> p1 in (p0, pr, p1): tested once a is settled.
        if (depth == room) {
          stack.resize(2 * depth + 16);
          pending = stack.data();
          room = stack.size();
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

// Hands out arrays from one block in turn, never back: from its start
// upwards, and from its end downwards. The block is the memory the finished
// triangles will take: the working arrays fit in it, and the pages they
// touched serve the triangles again instead of a second block's fresh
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

// The bytes of working memory a triangulation in half-edges and its
// listing take for this many points joining, of a set of `plan_points`
// (see Scratch): the half-edges, a position and four indices per point,
// and the listing's room.
std::size_t half_edge_scratch_bytes(std::size_t joining, std::size_t plan_points);

// Triangles made in half-edges, ready for listing.
struct HalfEdgeTin {
  // Four slots for each triangle made.
  std::span<HalfEdge> edges;
  Index triangles = 0;
  // The place in the order of the points of each of the maker's numbers;
  // its size is the number of points joined.
  std::span<const Index> order;
  // The plan position of each of the maker's numbers.
  std::span<const PlanPoint> positions;
  // A corner number that marks triangles the maker kept for itself (no
  // part of the TIN: they are skipped, and no triangle of the TIN may lie
  // across from them); kNone when every triangle is one of the TIN.
  Index outside = kNone;
};

// The triangles listed by their topmost corner (corner 0) in ascending
// order and counter-clockwise around it, linked to their neighbours,
// written into `storage`. `points` are the point records of all
// `left_out.size()` places; `hull_area` the doubled area of the kept
// points' hull. No array (with `storage` left as it was given) when the
// fans do not close up as a valid TIN's do or do not cover the hull.
std::optional<DtmTriangleArray> list_triangles(const HalfEdgeTin& tin, Scratch& scratch,
                                               DtmTriangleArray& storage, std::span<DtmPoint* const> points,
                                               const std::vector<bool>& left_out, double hull_area);

// Whether every position is a number small enough that squared distances
// and the circle tests' products cannot overflow; a set with any other is
// left to the sweep by rows, whose walks square none.
bool squares_fit(std::span<const PlanPoint> plan);

}  // namespace ov::terrain::half_edges
