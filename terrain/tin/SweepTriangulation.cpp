#include "terrain/tin/SweepTriangulation.h"

#include <cmath>

#include "terrain/tin/LargeAllocator.h"
#include "terrain/tin/NeighbourLists.h"
#include "terrain/tin/Predicates.h"
#include "terrain/tin/TinLog.h"

namespace ov::terrain {

namespace {

using Index = NeighbourLists::Index;
constexpr Index kNone = NeighbourLists::kNone;

// y values closer than this count as equal when the owner of an edge is
// decided by height.
constexpr double kEqualY = 1e-7;

struct PlanPoint {
  double x;
  double y;
};

// The two forms of the sweep: all points of a surface (both walks, the
// owner of an edge decided by height), or the outline of one side of a
// breakline segment (the clockwise walk only, the owner found in the lists).
enum class SweepForm { Points, Chain };

class Sweep {
 public:
  Sweep(std::span<const PlanPoint> points, SweepForm form, TinLog& log)
      : p_(points), form_(form), log_(log), lists_(points.size()), left_out_(points.size(), false) {}

  // Runs the sweep; `kept` receives, for each point left out as a
  // duplicate, the index of the point that stands for it.
  void run(std::vector<std::pair<Index, Index>>* duplicates) {
    const Index n = static_cast<Index>(p_.size());
    if (n < 2) return;
    Index last = 0;  // the latest point that joined the TIN
    for (Index k = 1; k < n; ++k) {
      if (form_ == SweepForm::Points && same_position(k, last)) {
        // Joined to its twin alone, the point would end every later walk on
        // its zero-length edge and cut the TIN in two: it is left out.
        left_out_[k] = true;
        if (duplicates) duplicates->emplace_back(k, last);
        continue;
      }
      lists_.start(k, last);
      walk_clockwise(k, last);
      if (form_ == SweepForm::Points) walk_counter_clockwise(k, last);
      legalise(k);
      last = k;
    }
  }

  // The lists and the points left out, once the sweep has run.
  NeighbourLists& lists() { return lists_; }
  const std::vector<bool>& left_out() const { return left_out_; }

 private:
  bool same_position(Index a, Index b) const { return p_[a].x == p_[b].x && p_[a].y == p_[b].y; }

  // turn_sine(a, b, c) > 0: c lies left of a->b.
  bool left_turn(Index a, Index b, Index c) const { return turns_left(p_[a], p_[b], p_[c]); }

  // Joins k to the hull points clockwise of q that it sees.
  void walk_clockwise(Index k, Index q) {
    for (;;) {
      Index c = lists_.first(q);
      if (c == kNone || !left_turn(k, c, q)) return;
      lists_.push_front(k, c);
      q = c;
    }
  }

  // Joins k to the hull points counter-clockwise of q that it sees.
  void walk_counter_clockwise(Index k, Index q) {
    for (;;) {
      Index c = lists_.last(q);
      if (c == kNone || !left_turn(k, q, c)) return;
      lists_.push_back(k, c);
      q = c;
    }
  }

  // Is the edge a-b, the edge across from k in the triangle (k, a, b), the
  // first entry of b's list (true) or the last of a's (false)?
  bool edge_owned_by_b(Index a, Index b) const {
    if (form_ == SweepForm::Points) {
      double d = p_[a].y - p_[b].y;
      if (std::fabs(d) >= kEqualY) return d < 0.0;
    }
    return lists_.first(b) == a;
  }

  // Flips the edges across from k while k lies strictly inside the circle
  // of the triangle beyond them.
  void legalise(Index k) {
    Index node = lists_.first_node(k);
    for (;;) {
      Index next = lists_.next_node(node);
      if (next == kNone) return;
      const Index a = lists_.point_at(node);
      const Index b = lists_.point_at(next);

      Index owner;
      Index edge_node;
      Index c;
      if (edge_owned_by_b(a, b)) {
        owner = b;
        edge_node = lists_.first_node(b);
        c = lists_.second(b);
      } else {
        owner = a;
        edge_node = lists_.last_node(a);
        Index before = edge_node == kNone ? kNone : lists_.prev_node(edge_node);
        c = before == kNone ? kNone : lists_.point_at(before);
      }
      // The edge must be where the lists say; anything else would be a
      // broken list, and flipping it would tear the TIN.
      bool edge_found = edge_node != kNone && lists_.point_at(edge_node) == (owner == b ? a : b);
      if (edge_found && c != kNone && circumcircle_test(p_[c], p_[b], p_[a], p_[k], &log_) == 1) {
        // The edge a-b becomes k-c; the pair (a, c) is tested next.
        lists_.move_node(owner, edge_node, c, k, node);
        continue;
      }
      node = next;
    }
  }

  std::span<const PlanPoint> p_;
  SweepForm form_;
  TinLog& log_;
  NeighbourLists lists_;
  std::vector<bool> left_out_;
};

using PlanPoints = std::vector<PlanPoint, LargeAllocator<PlanPoint>>;

PlanPoints plan_positions(std::span<DtmPoint* const> points) {
  PlanPoints plan(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) plan[i] = {points[i]->x, points[i]->y};
  return plan;
}

}  // namespace

std::optional<DtmTriangleArray> triangulate_points(std::span<DtmPoint* const> points, TinLog& log,
                                                   std::vector<DuplicatePoint>* duplicates) {
  if (!is_sorted_yx(points)) {
    log.message("\nPunkte nicht nach y und x sortiert.");
    return std::nullopt;
  }
  std::optional<Sweep> sweep;
  {
    // The plan positions serve the sweep only; they are gone before the
    // triangles take their memory.
    PlanPoints plan = plan_positions(points);
    sweep.emplace(plan, SweepForm::Points, log);
    std::vector<std::pair<Index, Index>> twins;
    sweep->run(&twins);
    if (duplicates)
      for (auto [point, kept] : twins) duplicates->push_back({points[point], points[kept]});
  }
  return lists_to_triangles(sweep->lists(), points, sweep->left_out(), log);
}

std::optional<DtmTriangleArray> triangulate_chain(std::span<DtmPoint* const> chain, TinLog& log) {
  if (chain.size() < 3) return std::nullopt;
  const PlanPoints plan = plan_positions(chain);
  Sweep sweep(plan, SweepForm::Chain, log);
  sweep.run(nullptr);
  return lists_to_triangles(sweep.lists(), chain, sweep.left_out(), log);
}

}  // namespace ov::terrain
