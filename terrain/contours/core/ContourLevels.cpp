/*
 * Plans contour heights by merging the multiples of several intervals. The refusal check runs
 * first and bounds the count, so the stepping loop is entered just for ranges it can finish; then
 * the lowest pending multiple is taken until the range is passed.
 */
#include "terrain/contours/core/ContourLevels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace ov::terrain {
namespace {

bool is_usable(const ContourClass& c) { return c.interval > 0.0 && std::isfinite(c.interval); }

// An interval steps at these heights when adding it changes every height of
// the range by about itself, not by nothing or by a rounding step.
bool steps_at(double interval, double min, double max) {
  // For heights up to 1000 the interval must exceed about 1.4e-11; the 1.0 keeps the bound above
  // zero near height 0.
  const double largest = std::max({std::fabs(min), std::fabs(max), 1.0});
  return interval > largest * 64.0 * std::numeric_limits<double>::epsilon();
}

}  // namespace

std::string contour_levels_refusal(const std::vector<ContourClass>& classes, double min, double max) {
  char text[300];
  if (!std::isfinite(min) || !std::isfinite(max)) return "Der Höhenbereich ist keine Zahl.";
  double count = 0.0;
  for (const ContourClass& c : classes) {
    if (!is_usable(c)) continue;
    if (!steps_at(c.interval, min, max)) {
      std::snprintf(text, sizeof text, "Der Abstand %lg ist zu klein für Höhen bis %lg.", c.interval,
                    std::max(std::fabs(min), std::fabs(max)));
      return text;
    }
    // An upper estimate: 0 to 10 at interval 5 counts 3 where two levels (5 and 10) are made, and
    // heights shared by classes count once per class.
    if (max >= min) count += std::floor((max + 0.001) / c.interval) - std::floor(min / c.interval) + 1.0;
  }
  if (count <= kMaxContourLevels) return {};
  std::snprintf(text, sizeof text, "Zu viele Isolinien: %lg bis %lg ergibt %.0lf Höhen, höchstens %.0lf.",
                min, max, count, kMaxContourLevels);
  return text;
}

std::vector<PlannedLevel> plan_contour_levels(const std::vector<ContourClass>& classes, double min,
                                              double max) {
  std::vector<PlannedLevel> levels;
  if (!contour_levels_refusal(classes, min, max).empty()) return levels;
  // A class without a usable interval would never step on; it makes no level.
  std::vector<std::size_t> usable;
  for (std::size_t c = 0; c < classes.size(); ++c)
    if (is_usable(classes[c])) usable.push_back(c);
  if (usable.empty() || !std::isfinite(min) || !std::isfinite(max)) return levels;
  // Starts one interval below min's multiple; the loop steps it past min.
  std::vector<double> next(classes.size());
  for (std::size_t c : usable)
    next[c] = std::floor(min / classes[c].interval) * classes[c].interval - classes[c].interval;
  double level = min;
  while (max >= level) {
    // Moves every class that reached the last level beyond it, so a shared height is made once.
    for (std::size_t c : usable)
      while (level + 1e-5 >= next[c]) next[c] += classes[c].interval;
    // A later class must be lower by more than 0.0001 to win: with intervals 5 and 1, height 5
    // goes to the first.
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
  // 12.0 and 12.7 both give a max of 13, -3.5 gives -2.
  min = std::floor(lowest);
  max = std::trunc(highest) + 1.0;
}

}  // namespace ov::terrain
