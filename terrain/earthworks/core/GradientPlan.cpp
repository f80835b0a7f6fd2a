#include "terrain/earthworks/core/GradientPlan.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "terrain/tin/TinLog.h"

namespace ov::terrain {
namespace {

// How many marks a loop from `from` in steps of `step` while below `to`
// makes; infinity when the step is too small to change values of this size
// (the loop would never end).
double mark_count(double from, double to, double step) {
  if (!(step > 0.0) || !(to > from)) return 0.0;
  const double largest = std::max({std::fabs(from), std::fabs(to), 1.0});
  if (!(step > largest * 64.0 * std::numeric_limits<double>::epsilon()))
    return std::numeric_limits<double>::infinity();
  return std::ceil((to - from) / step);
}

// The refusal for one kind of marks, or "".
std::string marks_refusal(const char* key, double step, double from, double to, const char* what) {
  const double count = mark_count(from, to, step);
  if (count <= kMaxGradientPlanMarks) return {};
  if (std::isinf(count))
    return format_text("\nZu viele %s: %s=%lg ist zu klein für Werte bis %lg.", what, key, step,
                       std::max(std::fabs(from), std::fabs(to)));
  return format_text("\nZu viele %s: %s=%lg von %lg bis %lg ergibt %.0lf, höchstens %.0lf.", what, key, step,
                     from, to, count, kMaxGradientPlanMarks);
}

}  // namespace

GradientPlan layout_gradient_plan(const GradientSettings& s, const StationVertex* axis,
                                  const StationVertex* section) {
  GradientPlan plan;
  for (const StationVertex* v = axis; v; v = successor(v, axis)) {
    plan.zmin = std::min(plan.zmin, v->z);
    plan.zmax = std::max(plan.zmax, v->z);
    plan.length = std::max(plan.length, v->station);
    if (v->z != axis->z) plan.axis_has_heights = true;
  }
  if (!plan.axis_has_heights) {
    plan.zmin = 1e64;
    plan.zmax = -1e64;
  }
  // Where the axis runs off the surface the section has no terrain height
  // (its points keep the axis's own z, 0 for a flat axis): only the points
  // on the surface give the terrain's range, or the plan would stand on 0.
  // A section that knows no triangle at all counts as a whole.
  bool any_on_surface = false;
  for (const StationVertex* v = section; v; v = successor(v, section))
    any_on_surface |= v->triangle != nullptr;
  for (const StationVertex* v = section; v; v = successor(v, section)) {
    if (any_on_surface && !v->triangle) continue;
    plan.zmin = std::min(plan.zmin, v->z);
    plan.zmax = std::max(plan.zmax, v->z);
  }
  plan.zero = s.autozero ? plan.zmin : s.zero;
  const double top = plan.zmax * s.scale;
  const double l = plan.length;
  plan.frame = {{0, plan.zero}, {l, plan.zero}, {l, top}, {0, top}};
  // The first height line above the zero height, on the grid.
  const double first_height = (std::trunc(plan.zero / s.gridy) + 1) * s.gridy;
  const std::string refusals[] = {
      s.grid ? marks_refusal("gridx", s.gridx, s.gridx, l, "Rasterlinien") : std::string(),
      s.grid ? marks_refusal("gridy", s.gridy, first_height, plan.zmax, "Rasterlinien") : std::string(),
      marks_refusal("txtx", s.txtx, 0.0, l, "Beschriftungen"),
      marks_refusal("txty", s.txty, first_height, plan.zmax, "Beschriftungen"),
  };
  for (const std::string& refusal : refusals)
    if (!refusal.empty()) {
      plan.refusal = refusal;
      return plan;
    }
  if (s.grid) {
    if (s.gridx > 0)
      for (double x = s.gridx; x < l; x += s.gridx) plan.vertical_grid.push_back({{x, plan.zero}, {x, top}});
    if (s.gridy > 0)
      for (double h = first_height; h < plan.zmax; h += s.gridy)
        plan.horizontal_grid.push_back({{0, h * s.scale}, {l, h * s.scale}});
  }
  if (s.txtx > 0)
    for (double x = 0; x < l; x += s.txtx)
      plan.station_texts.push_back({{x, plan.zero - 1.2 * s.txtsize}, format_text("%lg", x)});
  if (s.txty > 0)
    for (double h = first_height; h < plan.zmax; h += s.txty)
      plan.height_texts.push_back({{-10 * s.txtsize, h * s.scale}, format_text("%lg", h)});
  if (plan.axis_has_heights)
    for (const StationVertex* v = axis; v; v = successor(v, axis))
      plan.axis_line.push_back({v->station, v->z * s.scale});
  // Off the surface there is no terrain to draw: a line there would drop to
  // the axis's own z, far below the frame. Each stretch on the surface is a
  // line of its own.
  std::vector<PlanPoint> stretch;
  const auto end_stretch = [&] {
    if (stretch.size() > 1) plan.terrain_lines.push_back(std::move(stretch));
    stretch.clear();
  };
  for (const StationVertex* v = section; v; v = successor(v, section)) {
    if (any_on_surface && !v->triangle) {
      end_stretch();
      continue;
    }
    stretch.push_back({v->station, v->z * s.scale});
  }
  end_stretch();
  return plan;
}

void assign_gradient_heights(StationVertex* axis, const StationVertex* gradient, double reference_y,
                             double scale) {
  const double divisor = scale > 0.0 ? scale : 1.0;
  for (; axis && gradient; axis = axis->next, gradient = gradient->next)
    axis->z = (gradient->y - reference_y) / divisor;
}

}  // namespace ov::terrain
