// The two walks every feature on a TIN is made of: turning around a corner
// point from triangle to triangle (the fan circulator), and visiting each
// edge of the TIN once (the edge range). Both work through the neighbour
// links and the index conventions of DtmTriangle.h only.
#pragma once

#include <cstddef>
#include <functional>
#include <iterator>
#include <span>

#include "terrain/tin/DtmTriangle.h"
#include "terrain/tin/TinNavigation.h"

namespace ov::terrain {

enum class Turn { Clockwise, CounterClockwise };

// Turns around a point from a triangle that has it as a corner. Each
// next() steps to the neighbour across the edge at the point on the side of
// the turn; it answers false, staying where it is, at the hull (no
// neighbour there), and moves to the start triangle and answers false when
// the turn comes round to it. Damaged links (a neighbour without the point,
// a circle that does not close on the start) also answer false, with
// broken() set; so does a start triangle without the point.
class FanCirculator {
 public:
  FanCirculator(DtmTriangle* start, const DtmPoint* point, Turn turn);

  DtmTriangle* triangle() const { return triangle_; }
  // The point's corner index in triangle().
  int corner() const { return corner_; }
  const DtmPoint* point() const { return point_; }

  bool next();
  // Turns until next() answers false; the triangle reached.
  DtmTriangle* turn_to_end();

  bool at_hull() const { return state_ == State::Hull; }
  bool came_round() const { return state_ == State::Round; }
  bool broken() const { return state_ == State::Broken; }

 private:
  enum class State { Turning, Hull, Round, Broken };

  DtmTriangle* start_;
  DtmTriangle* triangle_;
  const DtmPoint* point_;
  int corner_;
  Turn turn_;
  WalkGuard guard_;
  State state_ = State::Turning;
};

// One edge of a TIN seen from one of its triangles: edge `index` of
// `triangle`, running from corner index to corner index + 1.
template <class Triangle>
struct BasicTinEdge {
  Triangle* triangle = nullptr;
  int index = 0;

  DtmTriangle* neighbour() const { return triangle->neighbours[index]; }
  bool on_hull() const { return neighbour() == nullptr; }
  DtmPoint* from() const { return triangle->corners[index]; }
  DtmPoint* to() const { return triangle->corners[edge_end(index)]; }
  std::uint8_t code() const { return triangle->codes[index]; }
};

using TinEdge = BasicTinEdge<DtmTriangle>;
using ConstTinEdge = BasicTinEdge<const DtmTriangle>;

// Every edge of the triangles once: a hull edge from its one triangle, an
// inner edge from the one of its two triangles that comes first in memory
// (in array order for one array). In array order, edges 0, 1, 2.
template <class Triangle>
class BasicEdgeRange {
 public:
  using Edge = BasicTinEdge<Triangle>;

  class iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = Edge;
    using difference_type = std::ptrdiff_t;
    using pointer = const Edge*;
    using reference = const Edge&;

    iterator() = default;
    iterator(std::span<Triangle> triangles, std::size_t slot) : triangles_(triangles), slot_(slot) {
      settle();
    }

    reference operator*() const { return edge_; }
    pointer operator->() const { return &edge_; }
    iterator& operator++() {
      step();
      settle();
      return *this;
    }
    iterator operator++(int) {
      iterator before = *this;
      ++*this;
      return before;
    }
    friend bool operator==(const iterator& a, const iterator& b) {
      return a.slot_ == b.slot_ && a.index_ == b.index_;
    }

   private:
    // The edge at the position counts when no neighbour shares it or the
    // neighbour lies after this triangle.
    bool counts() const {
      const DtmTriangle* neighbour = triangles_[slot_].neighbours[index_];
      return !neighbour || std::less<const DtmTriangle*>()(&triangles_[slot_], neighbour);
    }
    void step() {
      if (++index_ == 3) {
        index_ = 0;
        ++slot_;
      }
    }
    void settle() {
      while (slot_ < triangles_.size() && !counts()) step();
      if (slot_ < triangles_.size()) edge_ = {&triangles_[slot_], index_};
    }

    std::span<Triangle> triangles_;
    std::size_t slot_ = 0;
    int index_ = 0;
    Edge edge_;
  };

  explicit BasicEdgeRange(std::span<Triangle> triangles) : triangles_(triangles) {}
  iterator begin() const { return iterator(triangles_, 0); }
  iterator end() const { return iterator(triangles_, triangles_.size()); }

 private:
  std::span<Triangle> triangles_;
};

inline BasicEdgeRange<DtmTriangle> edges(DtmTriangleArray& triangles) {
  return BasicEdgeRange<DtmTriangle>(triangles.triangles());
}
inline BasicEdgeRange<const DtmTriangle> edges(const DtmTriangleArray& triangles) {
  return BasicEdgeRange<const DtmTriangle>(triangles.triangles());
}

}  // namespace ov::terrain
