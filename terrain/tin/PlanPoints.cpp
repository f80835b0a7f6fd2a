#include "terrain/tin/PlanPoints.h"

#include <algorithm>
#include <cmath>

namespace ov::terrain {

PlanPoints plan_positions(std::span<DtmPoint* const> points) {
  PlanPoints plan(points.size());
  plan_positions(points, plan);
  return plan;
}

void plan_positions(std::span<DtmPoint* const> points, std::span<PlanPoint> into) {
  constexpr std::size_t kAhead = 8;  // records fetched ahead (see is_sorted_yx)
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (i + kAhead < points.size()) __builtin_prefetch(&points[i + kAhead]->x);
    into[i] = {points[i]->x, points[i]->y};
  }
}

bool is_sorted_yx(std::span<const PlanPoint> plan) {
  for (std::size_t i = 1; i < plan.size(); ++i) {
    const PlanPoint& a = plan[i - 1];
    const PlanPoint& b = plan[i];
    if (b.y < a.y || (b.y == a.y && b.x < a.x)) return false;
  }
  return true;
}

namespace {

using Index = std::int32_t;
constexpr Index kNoTwin = -1;

// Points nearer than this count as one: ten micrometres, or ten thousand
// units in the last place of the data's largest coordinate, whichever is
// more (12 micrometres at survey coordinates of 5.6 * 10^6). Closer than that,
// the differences of coordinates the predicates work on carry too few
// digits to say on which side of a line the point lies.
double near_twin_distance(std::span<const PlanPoint> points) {
  constexpr double kLeast = 1e-5;
  constexpr double kUnitsInTheLastPlace = 1e4 * 2.220446049250313e-16;
  double largest = 0.0;
  // std::max keeps the larger number and passes over a NaN as fmax does,
  // without a call per coordinate.
  for (const PlanPoint& p : points) largest = std::max(std::max(largest, std::fabs(p.x)), std::fabs(p.y));
  return std::fmax(kLeast, kUnitsInTheLastPlace * largest);
}

class TwinSearch {
 public:
  explicit TwinSearch(std::span<const PlanPoint> points) : p_(points), reach_(near_twin_distance(points)) {
    twins_.left_out.resize(points.size());
    run_starts_.reserve(points.size());
  }

  PointTwins run() && {
    const Index n = static_cast<Index>(p_.size());
    if (n == 0) return std::move(twins_);
    run_starts_.push_back(0);
    Index run_start = 0;
    Index last = 0;  // the latest point kept
    for (Index k = 1; k < n; ++k) {
      // A point that starts a run beyond reach of the run before has no
      // twin (most points of a scattered set): the search is not begun.
      Index twin = kNoTwin;
      if (p_[k].y != p_[run_start].y) {
        run_starts_.push_back(run_start = k);
        if (!(p_[k].y - p_[k - 1].y > reach_)) twin = kept_twin(k);
      } else {
        twin = p_[k].x == p_[last].x && p_[k].y == p_[last].y ? last : kept_twin(k);
      }
      if (twin != kNoTwin) {
        twins_.left_out[k] = true;
        twins_.duplicates.emplace_back(k, twin);
      } else {
        last = k;
      }
    }
    return std::move(twins_);
  }

 private:
  // A kept point so near k that the predicates cannot tell them apart, or
  // none. The points come in runs of equal y, each in ascending x; only the
  // runs within reach below k's y are searched, each by bisection on x.
  Index kept_twin(Index k) const {
    const PlanPoint at = p_[k];
    for (std::size_t r = run_starts_.size(); r-- > 0;) {
      const Index start = run_starts_[r];
      if (at.y - p_[start].y > reach_) return kNoTwin;
      const Index end = r + 1 < run_starts_.size() ? run_starts_[r + 1] : k;
      Index i = start;  // the first of the run with x >= at.x - reach
      for (Index past = end; i < past;) {
        const Index middle = i + (past - i) / 2;
        if (p_[middle].x < at.x - reach_)
          i = middle + 1;
        else
          past = middle;
      }
      for (; i < end && p_[i].x <= at.x + reach_; ++i) {
        if (twins_.left_out[i]) continue;
        const double dx = p_[i].x - at.x;
        const double dy = p_[i].y - at.y;
        if (dx * dx + dy * dy <= reach_ * reach_) return i;
      }
    }
    return kNoTwin;
  }

  std::span<const PlanPoint> p_;
  double reach_;
  PointTwins twins_;
  // The first point of each run of equal y so far: one per point where no
  // two share a y, so room for all is taken at once (pages are only touched
  // as the runs come).
  std::vector<Index, LargeAllocator<Index>> run_starts_;
};

}  // namespace

PointTwins find_twins(std::span<const PlanPoint> points) { return TwinSearch(points).run(); }

}  // namespace ov::terrain
