#include "terrain/tin/SweepTriangulation.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "terrain/tin/DtmPoint.h"
#include "terrain/tin/HalfEdgeTin.h"
#include "terrain/tin/NeighbourLists.h"
#include "terrain/tin/PlanPoints.h"
#include "terrain/tin/Predicates.h"
#include "terrain/tin/RadialSweep.h"
#include "terrain/tin/SpatialInsertion.h"
#include "terrain/tin/TinLog.h"
#include "terrain/tin/TinValidity.h"

namespace ov::terrain {

namespace {

using Index = NeighbourLists::Index;
constexpr Index kNoIndex = NeighbourLists::kNone;

// The two forms of the sweep: all points of a surface (both walks, the
// owner of an edge decided by height), or the outline of one side of a
// breakline segment (the clockwise walk only, the owner found in the lists).
enum class SweepForm { Points, Chain };

class Sweep {
 public:
  // Points flagged in `left_out` take no part.
  Sweep(std::span<const PlanPoint> points, SweepForm form, const std::vector<bool>& left_out, TinLog& log)
      : p_(points), form_(form), left_out_(left_out), log_(log), lists_(points.size()) {}

  // Runs the sweep once and hands over each point's list of lower
  // neighbours.
  NeighbourLists run() && {
    join_points();
    return std::move(lists_);
  }

 private:
  void join_points() {
    const Index n = static_cast<Index>(p_.size());
    if (n < 2) return;
    Index last = 0;  // the latest point that joined the TIN
    // The latest point took over part of its predecessor's fan (see
    // take_over_fan) and has edges across from it still untested.
    bool last_unsettled = false;
    for (Index k = 1; k < n; ++k) {
      // A twin joined to its twin alone would end every later walk on its
      // (nearly) zero-length edge and cut the TIN in two; nearer than the
      // predicates can resolve, its walks would go astray and leave holes.
      if (left_out_[k]) continue;
      const bool continues_run = form_ == SweepForm::Points && p_[k].y == p_[last].y;
      if (!continues_run) {
        if (last_unsettled) legalise(last);
        last_unsettled = false;
        // A row may be swept lazily if the point after this one is on it.
        row_lazy_ = form_ == SweepForm::Points && k + 1 < n && p_[k + 1].y == p_[k].y;
        row_y_ = p_[k].y;
      }
      lists_.start(k, last);
      walk_clockwise(k, last);
      if (form_ == SweepForm::Points) walk_counter_clockwise(k, last);
      if (continues_run && row_lazy_) {
        last_unsettled = take_over_fan(k, last, last_unsettled);
      } else {
        if (last_unsettled) legalise(last);
        last_unsettled = false;
        legalise(k);
      }
      last = k;
    }
    if (last_unsettled) legalise(last);
  }

  // k lies on the row of `last`, east of it. Every edge of last's fan whose
  // triangle has k inside its circle flips over to k; those triangles form
  // the eastern end of the fan, so they are handed over in one piece. The
  // flips one by one would make a row of a grid cost the square of its
  // length: each point of the row takes over the whole fan to the rest of
  // the row below from the point before it.
  //
  // The edges across from k in the handed triangles are tested when k's fan
  // is settled (the next point has taken its share, or the row ends), not
  // on each hand-over. That leaves the TIN as the flips one by one would
  // only because none of those edges can fail for any point of the row:
  // the circle beyond each stays below the row (see note_circle_beyond),
  // else the rest of the row is swept point by point. What `last` keeps is
  // settled now, then k's own new edges are tested. Returns whether k has
  // edges left untested.
  bool take_over_fan(Index k, Index last, bool last_unsettled) {
    NeighbourLists& lists = lists_;
    const Index walked = lists.next_node(lists.first_node(k));
    Index cut = kNoIndex;
    if (walked != kNoIndex && lists.point_at(walked) == lists.last(last)) {
      for (Index node = lists.first_node(last); lists.next_node(node) != kNoIndex;
           node = lists.next_node(node)) {
        const Index next = lists.next_node(node);
        if (circumcircle_test(p_[lists.point_at(node)], p_[lists.point_at(next)], p_[last], p_[k], &log_) ==
            1) {
          cut = node;
          break;
        }
      }
    }
    const Index handed_end = cut == kNoIndex ? walked : lists.hand_over_tail(last, cut, k);
    if (last_unsettled) legalise(last);
    if (cut == kNoIndex) {
      legalise(k);
      return false;
    }
    // The edge k shares with last's new end, and the hull edges k's walk
    // reached beyond the fan.
    legalise(k, lists.first_node(k), walked);
    legalise(k, handed_end, kNoIndex);
    return true;
  }

  // An edge a-b across from a point of a lazily swept row stays: if the
  // circle of the triangle (a, b, c) beyond it reaches the row, a later
  // point of the row could lie inside it and must test it itself. Edges
  // from a point of the row (the one shared with the point before) are
  // tested on every step anyway.
  void note_circle_beyond(Index a, Index b, Index c) {
    if (p_[a].y == row_y_) return;
    const double bx = p_[b].x - p_[a].x;
    const double by = p_[b].y - p_[a].y;
    const double cx = p_[c].x - p_[a].x;
    const double cy = p_[c].y - p_[a].y;
    const double d = 2.0 * (bx * cy - by * cx);
    if (d == 0.0) {
      row_lazy_ = false;
      return;
    }
    const double lb = bx * bx + by * by;
    const double lc = cx * cx + cy * cy;
    const double ux = (cy * lb - by * lc) / d;
    const double uy = (bx * lc - cx * lb) / d;
    const double radius = std::sqrt(ux * ux + uy * uy);
    // A wide margin: a false alarm only costs the row its speed.
    const double gap = row_y_ - (p_[a].y + uy);
    if (!(gap > radius * (1.0 + 1e-6) + 1e-9 * std::fabs(row_y_))) row_lazy_ = false;
  }

  // c lies left of a->b. The points' walks decide exactly: a hull point
  // seen almost edge-on (two points of one row millimetres apart, seen from
  // far away along the row) is still seen, or the hull keeps a dent where
  // every later walk stops and the TIN gets a hole. The outline of a
  // breakline's side keeps the turn tolerance its polygons were always cut
  // with.
  bool left_turn(Index a, Index b, Index c) const {
    if (form_ == SweepForm::Points) return orientation(p_[a], p_[b], p_[c]) > 0;
    return turns_left(p_[a], p_[b], p_[c]);
  }

  // Joins k to the hull points clockwise of q that it sees.
  void walk_clockwise(Index k, Index q) {
    for (;;) {
      Index c = lists_.first(q);
      if (c == kNoIndex || !left_turn(k, c, q)) return;
      lists_.push_front(k, c);
      q = c;
    }
  }

  // Joins k to the hull points counter-clockwise of q that it sees.
  void walk_counter_clockwise(Index k, Index q) {
    for (;;) {
      Index c = lists_.last(q);
      if (c == kNoIndex || !left_turn(k, q, c)) return;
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
  void legalise(Index k) { legalise(k, lists_.first_node(k), kNoIndex); }

  // The same for the edges from node `from` of k's list up to node `stop`
  // (the edge that begins at `stop` is left as it is).
  void legalise(Index k, Index from, Index stop) {
    Index node = from;
    for (;;) {
      if (node == stop) return;
      Index next = lists_.next_node(node);
      if (next == kNoIndex) return;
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
        Index before = edge_node == kNoIndex ? kNoIndex : lists_.prev_node(edge_node);
        c = before == kNoIndex ? kNoIndex : lists_.point_at(before);
      }
      // The edge must be where the lists say; anything else would be a
      // broken list, and flipping it would tear the TIN.
      bool edge_found = edge_node != kNoIndex && lists_.point_at(edge_node) == (owner == b ? a : b);
      if (edge_found && c != kNoIndex && circumcircle_test(p_[c], p_[b], p_[a], p_[k], &log_) == 1) {
        // The edge a-b becomes k-c; the pair (a, c) is tested next.
        lists_.move_node(owner, edge_node, c, k, node);
        continue;
      }
      if (row_lazy_ && edge_found && c != kNoIndex) note_circle_beyond(a, b, c);
      node = next;
    }
  }

  std::span<const PlanPoint> p_;
  SweepForm form_;
  const std::vector<bool>& left_out_;
  TinLog& log_;
  NeighbourLists lists_;
  // The row being swept and whether it may still be swept lazily (see
  // take_over_fan).
  double row_y_ = 0.0;
  bool row_lazy_ = false;
};

// Below a few thousand points either sweep takes milliseconds, and the
// rows keep the diagonals they always drew where points share a circle.
constexpr std::size_t kRadialFrom = 4096;

// The sweep for a set: the radial one for large sets, unless most points
// continue a row of equal y (a grid, which the rows sweep takes a row at a
// time).
SweepKind chosen_sweep(std::span<const PlanPoint> plan) {
  if (plan.size() < kRadialFrom) return SweepKind::Rows;
  std::size_t in_rows = 0;
  for (std::size_t k = 1; k < plan.size(); ++k) in_rows += plan[k].y == plan[k - 1].y;
  return 2 * in_rows < plan.size() ? SweepKind::Spatial : SweepKind::Rows;
}

}  // namespace

std::optional<DtmTriangleArray> triangulate_points(std::span<DtmPoint* const> points, TinLog& log,
                                                   std::vector<DuplicatePoint>* duplicates, SweepKind kind) {
  // A set the radial sweep may take has its plan positions made in the
  // block that sweep works in (see RadialBlock); the rows read them there
  // too. The order is checked on the positions: the records are read once.
  const bool may_be_radial = kind == SweepKind::Radial || kind == SweepKind::Spatial ||
                             (kind == SweepKind::Chosen && points.size() >= kRadialFrom);
  std::optional<RadialBlock> block;
  PlanPoints own_plan;
  if (may_be_radial && RadialBlock::takes(points.size()))
    block.emplace(points);
  else
    own_plan = plan_positions(points);
  std::span<const PlanPoint> plan = block ? block->plan() : std::span<const PlanPoint>(own_plan);
  if (!is_sorted_yx(plan)) {
    log.message("\nPunkte nicht nach y und x sortiert.");
    return std::nullopt;
  }
  PointTwins twins = find_twins(plan);
  if (duplicates)
    for (auto [point, kept] : twins.duplicates) duplicates->push_back({points[point], points[kept]});
  if (kind == SweepKind::Chosen) kind = chosen_sweep(plan);

  if (kind == SweepKind::Spatial && block) {
    // Where the TIN is not unique, the radial sweep's diagonals stay.
    std::optional<DtmTriangleArray> tin = spatial_triangulation(block, twins.left_out, points);
    if (tin) return tin;
    kind = SweepKind::Radial;
    if (!block) {
      // Its TIN failed the check of the result: the rows decide, on
      // positions made again.
      own_plan = plan_positions(points);
      plan = own_plan;
    }
  }
  if (kind == SweepKind::Radial && block) {
    // The radial sweep checks its result as the rows' is checked below: on
    // nearly collinear sets the check can fail where the exact predicates
    // made a TIN of slivers, and such a set then gets the rows' answer, as
    // it always did.
    std::optional<DtmTriangleArray> tin = radial_triangulation(std::move(*block), twins.left_out, points);
    if (tin) return tin;
    // The sweep wrote over the positions.
    block.reset();
    own_plan = plan_positions(points);
    plan = own_plan;
  }
  // The plan positions serve the sweep only; they are gone before the
  // triangles take their memory (the block they lay in, when they had one).
  NeighbourLists lists = Sweep(plan, SweepForm::Points, twins.left_out, log).run();
  // The hull's area for the check of the result, while the positions are
  // at hand: their candidates for the hull are few, where the records lie
  // scattered. (Coordinates too large for its sums are checked on the
  // records.)
  const bool hull_from_plan = half_edges::squares_fit(plan);
  const double hull_area = hull_from_plan ? doubled_hull_area(plan, twins.left_out) : 0.0;
  DtmTriangleArray storage = block ? std::move(*block).release() : DtmTriangleArray();
  block.reset();
  PlanPoints().swap(own_plan);
  ListedFigures figures;
  std::optional<DtmTriangleArray> tin =
      lists_to_triangles(std::move(lists), points, twins.left_out, log, std::move(storage), &figures);
  if (!tin) return tin;
  const std::size_t kept =
      static_cast<std::size_t>(std::count(twins.left_out.begin(), twins.left_out.end(), false));
  const bool covered =
      tin->count() == 0 || (hull_from_plan ? covers_hull_area(tin->count(), figures.hull_edges, kept,
                                                              figures.doubled_area, hull_area)
                                           : covers_hull(*tin, points, twins.left_out));
  if (!covered) {
    log.message("\nDas TIN deckt die Hülle seiner Punkte nicht lückenlos ab.");
    return std::nullopt;
  }
  return tin;
}

std::optional<DtmTriangleArray> triangulate_chain(std::span<DtmPoint* const> chain, TinLog& log) {
  if (chain.size() < 3) return std::nullopt;
  const PlanPoints plan = plan_positions(chain);
  const std::vector<bool> none_left_out(chain.size());
  return lists_to_triangles(Sweep(plan, SweepForm::Chain, none_left_out, log).run(), chain, none_left_out,
                            log);
}

}  // namespace ov::terrain
