// The gradient plan of an axis: the terrain section along the axis (and the
// axis's own heights, when it has any) as a profile in a frame with grid
// and scale texts, x the station and y the height times the plan's scale,
// laid out here as plain geometry; and the heights a gradient drawn into
// such a plan gives the points of the axis.
#pragma once

#include <string>
#include <vector>

#include "terrain/profiles/core/StationVertex.h"

namespace ov::terrain {

// The settings of section "RELIEF Gradiente".
struct GradientSettings {
  double scale = 1.0;
  int grid = 1;
  double gridx = 10.0;
  double gridy = 10.0;
  double txtsize = 1.0;
  double txtx = 10.0;
  double txty = 10.0;
  int autozero = 1;
  double zero = 0.0;
};

struct PlanPoint {
  double x = 0.0;
  double y = 0.0;
};
struct PlanLine {
  PlanPoint from, to;
};
struct PlanText {
  PlanPoint at;
  std::string text;
};

// The most grid lines of one direction, and the most texts of one kind, a
// plan draws: a distance far below the axis's length (gridx=0.00001 on a
// 250 m axis) would otherwise fill memory and the drawing.
inline constexpr double kMaxGradientPlanMarks = 10000;

// The plan in block coordinates.
struct GradientPlan {
  double zmin = 1e64;
  double zmax = -1e64;
  double length = -1e64;  // the axis's last station
  double zero = 0.0;      // the height of the frame's bottom edge
  bool axis_has_heights = false;
  std::vector<PlanPoint> frame;  // four corners, closed
  std::vector<PlanLine> vertical_grid;
  std::vector<PlanLine> horizontal_grid;
  std::vector<PlanText> station_texts;
  std::vector<PlanText> height_texts;
  std::vector<PlanPoint> axis_line;  // empty when the axis has no heights
  // The section: one line per stretch on the surface (a stretch of a
  // single point draws none); the whole section as one line when no point
  // of it lies on the surface.
  std::vector<std::vector<PlanPoint>> terrain_lines;
  // Why the plan is not laid out ("" when it is): a grid or text distance
  // that gives more than kMaxGradientPlanMarks marks, or one too small to
  // step at these stations or heights. Named by its settings key, with the
  // range and the count. The ranges above are set all the same.
  std::string refusal;
};

GradientPlan layout_gradient_plan(const GradientSettings& settings, const StationVertex* axis,
                                  const StationVertex* section);

// Gives the resampled axis points the heights of the resampled gradient
// points at the same position: (gradient y - reference y) / scale (a scale
// that is not positive counts as 1); the common points only.
void assign_gradient_heights(StationVertex* axis, const StationVertex* gradient, double reference_y,
                             double scale);

}  // namespace ov::terrain
