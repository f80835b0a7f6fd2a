// Slope angles as the body dialogs show them: in degrees, as a ratio 1:n
// or in percent.
#pragma once

#include <optional>
#include <string>

#include "terrain/tin/NumberText.h"

namespace ov::terrain {

enum SlopeUnit : int { kSlopeDegrees = 0, kSlopeRatio = 1, kSlopePercent = 2 };

// The angle (radians) a text gives in the unit: degrees "%lf"; a ratio
// "n:m" gives atan(n/m), a bare number is radians; percent atan(p/100).
// The number is the whole text, blanks and the unit's sign ("°", "%") as
// shown aside; none for a text that does not scan or has any other rest.
std::optional<double> slope_text_to_angle(int unit, const char* text);

// "45.00°", "1:1.50" ("0:1" for 0) or "100.00%".
std::string slope_angle_to_text(int unit, double angle);

// What the dialogs accept: 0 <= angle < 1.570796.
bool slope_angle_allowed(double angle);

}  // namespace ov::terrain
