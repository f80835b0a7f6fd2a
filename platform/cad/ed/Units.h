// Reading distances and angles typed in the drawing's current units
// (LUNITS, AUNITS), for the editor's input functions.
#pragma once

#include <optional>
#include <string>

namespace ov::units {

std::optional<double> distanceFromText(const std::string& text);
// Radians, as typed: neither the base angle nor the direction applied.
std::optional<double> angleFromText(const std::string& text);

}  // namespace ov::units
