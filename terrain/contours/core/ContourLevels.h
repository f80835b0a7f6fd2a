// Contour classes and the levels they give: each class has an interval, a
// colour and a linetype; the levels of a range are the multiples of every
// interval, and a height that several classes reach takes the style of the
// earliest of them in the list (the settings dialog keeps the list in
// descending order of interval, so the largest interval wins).
#pragma once

#include <string>
#include <vector>

namespace ov::terrain {

struct ContourClass {
  double interval = 1.0;       // above 0
  int colour = -1;             // colour index; negative: by layer ("*")
  std::string linetype = "*";  // "*": by layer
};

inline constexpr int kByLayerColour = -1;

// A level to trace and the class whose style it takes.
struct PlannedLevel {
  double height = 0.0;
  std::size_t class_index = 0;
};

// The most levels one run traces: a range far beyond the terrain's (a
// height of 1e9 from a stray point, GIS no-data heights) or a tiny interval
// would otherwise run without end or take all memory.
inline constexpr double kMaxContourLevels = 100000;

// Why the levels of the range cannot be planned, before any is made (""
// when they can): an interval too small to step at these heights (adding
// it leaves the height as it was), a range that is not finite, or more than
// kMaxContourLevels levels. The text names the range, the interval and the
// count.
std::string contour_levels_refusal(const std::vector<ContourClass>& classes, double min, double max);

// The levels from above min up to max (by up to 0.001 beyond), lowest
// first. A level exactly at min is never made: the first is the smallest
// class level above min + 1e-5. None when contour_levels_refusal refuses
// the range.
std::vector<PlannedLevel> plan_contour_levels(const std::vector<ContourClass>& classes, double min,
                                              double max);

// The range offered for heights from lowest to highest: min the lowest
// rounded down, max the highest cut toward zero plus 1.
void preset_contour_range(double lowest, double highest, double& min, double& max);

}  // namespace ov::terrain
