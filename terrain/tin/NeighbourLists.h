// The working structure of the sweep: for every point, the list of its lower
// neighbours (points earlier in the sweep joined to it by an edge), in
// counter-clockwise order around it, first the one farthest clockwise. Pure
// bookkeeping: which edges exist and where; no geometry.
//
// The lists live in one node pool (no allocation per entry) and are doubly
// linked, so the first, second, last and second-to-last entries the sweep
// asks for are all at hand. A flip moves a node from one list to another,
// so the number of nodes is the number of edges.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "terrain/tin/DtmTriangle.h"
#include "terrain/tin/LargeAllocator.h"
#include "terrain/tin/TinAssert.h"

namespace ov::terrain {

class TinLog;

class NeighbourLists {
 public:
  using Index = std::int32_t;
  static constexpr Index kNone = -1;

  explicit NeighbourLists(std::size_t point_count);

  std::size_t point_count() const { return lists_.size(); }
  std::size_t edge_count() const { return nodes_.size(); }
  bool has_list(Index k) const { return list(k).head != kNone; }

  // Nodes: a position in a list.
  Index first_node(Index k) const { return list(k).head; }
  Index last_node(Index k) const { return list(k).tail; }
  Index next_node(Index node) const { return at(node).next; }
  Index prev_node(Index node) const { return at(node).prev; }
  Index point_at(Index node) const { return at(node).point; }

  // Entries: the neighbour's point index, kNone when there is none.
  Index first(Index k) const { return entry(list(k).head); }
  Index last(Index k) const { return entry(list(k).tail); }
  Index second(Index k) const { return list(k).head == kNone ? kNone : entry(next_node(list(k).head)); }

  // Gives k the list (point).
  void start(Index k, Index point);
  void push_front(Index k, Index point);
  void push_back(Index k, Index point);
  // Takes the node out of k's list, gives it the point and inserts it into
  // list `to` right after node `after`.
  void move_node(Index k, Index node, Index point, Index to, Index after);
  // The link before k's first entry and the one after its last: kNone
  // while the lists are in use. The listing keeps k's first and last
  // triangle there once it no longer walks k's list (see
  // lists_to_triangles): two arrays beside the lists would be as large as
  // the lists themselves.
  Index& before_first(Index k) { return nodes_[list(k).head].prev; }
  Index& after_last(Index k) { return nodes_[list(k).tail].next; }

  // Hands the entries of `from` after node `cut` over to `to`, whose list
  // begins (from, e) with e the last entry of `from`: `to` then reads
  // (from, c, the handed entries..., what followed e) with c the entry at
  // `cut`, which `from` keeps as its last. The same lists a run of flips
  // from the far end would leave, made in constant time. Returns the node
  // of the last handed entry in `to`'s list.
  Index hand_over_tail(Index from, Index cut, Index to);

 private:
  struct Node {
    Index prev;
    Index next;
    Index point;
  };
  struct List {
    Index head = kNone;
    Index tail = kNone;
  };

  Index entry(Index node) const { return node == kNone ? kNone : at(node).point; }
  void check_point(Index k) const {
    OV_TIN_CHECK(k >= 0 && static_cast<std::size_t>(k) < lists_.size(), "a point index beyond the lists");
  }
  void check_node(Index node) const {
    OV_TIN_CHECK(node >= 0 && static_cast<std::size_t>(node) < nodes_.size(), "a node index beyond the pool");
  }
  const List& list(Index k) const {
    check_point(k);
    return lists_[k];
  }
  const Node& at(Index node) const {
    check_node(node);
    return nodes_[node];
  }
  Index new_node(Index point);

  std::vector<Node, LargeAllocator<Node>> nodes_;
  std::vector<List, LargeAllocator<List>> lists_;
};

// The operations of the sweep's inner loops, inline: a call each would
// cost more than their work.

inline NeighbourLists::Index NeighbourLists::new_node(Index point) {
  check_point(point);
  nodes_.push_back({kNone, kNone, point});
  return static_cast<Index>(nodes_.size() - 1);
}

inline void NeighbourLists::start(Index k, Index point) {
  check_point(k);
  Index node = new_node(point);
  lists_[k] = {node, node};
}

inline void NeighbourLists::push_front(Index k, Index point) {
  check_point(k);
  Index node = new_node(point);
  List& into = lists_[k];
  nodes_[node].next = into.head;
  if (into.head != kNone)
    nodes_[into.head].prev = node;
  else
    into.tail = node;
  into.head = node;
}

inline void NeighbourLists::push_back(Index k, Index point) {
  check_point(k);
  Index node = new_node(point);
  List& into = lists_[k];
  nodes_[node].prev = into.tail;
  if (into.tail != kNone)
    nodes_[into.tail].next = node;
  else
    into.head = node;
  into.tail = node;
}

inline void NeighbourLists::move_node(Index k, Index node, Index point, Index to, Index after) {
  check_point(k);
  check_point(to);
  check_point(point);
  check_node(node);
  check_node(after);
  Node& moved = nodes_[node];
  List& from = lists_[k];
  if (moved.prev != kNone)
    nodes_[moved.prev].next = moved.next;
  else
    from.head = moved.next;
  if (moved.next != kNone)
    nodes_[moved.next].prev = moved.prev;
  else
    from.tail = moved.prev;

  List& into = lists_[to];
  moved.point = point;
  moved.prev = after;
  moved.next = nodes_[after].next;
  if (moved.next != kNone)
    nodes_[moved.next].prev = node;
  else
    into.tail = node;
  nodes_[after].next = node;
}

// Makes the triangles: for each point with a list, one triangle per two
// consecutive entries (the point, the first, the second), linked to its
// neighbours; listed by that point ascending, counter-clockwise around it.
// `corners` maps point indexes to the point records. Points without a list
// must be flagged in `left_out` (or be the first point). No array, with an
// alert in the log, when the lists are inconsistent.
// The triangles are written into `storage` when it has room for them (its
// records are made anew; its count shrinks to the triangles'), else into a
// new array. The lists are used up: they keep the fans' ends where their
// links were. `figures`, when given, receives what the check of the result
// needs of the triangles (see covers_hull_area), summed as they are made:
// a second pass over a large TIN would read every record and corner again.
struct ListedFigures {
  // Twice the triangles' plan area, measured from the first point not left
  // out.
  double doubled_area = 0.0;
  // The edges with no triangle across.
  std::size_t hull_edges = 0;
};
std::optional<DtmTriangleArray> lists_to_triangles(NeighbourLists&& lists, std::span<DtmPoint* const> corners,
                                                   const std::vector<bool>& left_out, TinLog& log,
                                                   DtmTriangleArray storage = DtmTriangleArray(),
                                                   ListedFigures* figures = nullptr);

}  // namespace ov::terrain
