// The plan positions the triangulations work on, copied out of the point
// records once so the sweeps run on contiguous memory, and the points of a
// sorted set that are left out because another point already stands at
// their place.
#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "terrain/tin/DtmPoint.h"
#include "terrain/tin/LargeAllocator.h"

namespace ov::terrain {

struct PlanPoint {
  double x;
  double y;
};

using PlanPoints = std::vector<PlanPoint, LargeAllocator<PlanPoint>>;

PlanPoints plan_positions(std::span<DtmPoint* const> points);
// The same into the caller's memory, as many as there are points.
void plan_positions(std::span<DtmPoint* const> points, std::span<PlanPoint> into);
// is_sorted_yx of the points these positions were copied from, read from
// the contiguous copy instead of the scattered records.
bool is_sorted_yx(std::span<const PlanPoint> plan);

// The points of a set in the order of sort_points_yx that are left out: at
// the plan position of the point kept before them, or nearer to a kept
// point than the predicates can resolve (see near_twin_distance). Each
// left-out point is listed with the point that stands for it.
struct PointTwins {
  std::vector<bool> left_out;
  std::vector<std::pair<std::int32_t, std::int32_t>> duplicates;  // (left out, kept)
};

PointTwins find_twins(std::span<const PlanPoint> points);

}  // namespace ov::terrain
