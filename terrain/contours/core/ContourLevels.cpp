#include "terrain/contours/core/ContourLevels.h"

#include <cmath>

namespace ov::terrain {

std::vector<PlannedLevel> plan_contour_levels(const std::vector<ContourClass>& classes, double min,
                                              double max) {
  std::vector<PlannedLevel> levels;
  // A class without a usable interval would never step on; it makes no level.
  std::vector<std::size_t> usable;
  for (std::size_t c = 0; c < classes.size(); ++c)
    if (classes[c].interval > 0.0 && std::isfinite(classes[c].interval)) usable.push_back(c);
  if (usable.empty() || !std::isfinite(min) || !std::isfinite(max)) return levels;
  std::vector<double> next(classes.size());
  for (std::size_t c : usable)
    next[c] = std::floor(min / classes[c].interval) * classes[c].interval - classes[c].interval;
  double level = min;
  while (max >= level) {
    for (std::size_t c : usable)
      while (level + 1e-5 >= next[c]) next[c] += classes[c].interval;
    std::size_t chosen = usable.front();
    for (std::size_t c : usable)
      if (next[c] < next[chosen] - 0.0001) chosen = c;
    level = next[chosen];
    if (level > max + 0.001) break;
    levels.push_back({level, chosen});
  }
  return levels;
}

void preset_contour_range(double lowest, double highest, double& min, double& max) {
  min = std::floor(lowest);
  max = std::trunc(highest) + 1.0;
}

}  // namespace ov::terrain
