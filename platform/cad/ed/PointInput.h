// The last steps of point input: a picked point with an object-snap request
// is snapped (the host's modes and the registered custom modes), then the
// document's input-point filters may replace it and its monitors see it.
#pragma once

#include <optional>

#include "platform/base/InteractionDriver.h"
#include "platform/cad/ed/InputText.h"

namespace ov::pointinput {

// The point a picked answer (Point or Entity) stands for, or nullopt when
// the snap finds nothing under the aperture.
std::optional<input::Point3> resolve(const InputAnswer& pick, int initFlags);

// A snap mode typed at a point prompt ("end", "_mid", a custom mode
// string): asks "of " for the point to snap and answers the snapped point.
// `isMode` tells whether the text named a mode at all; the point is
// nullopt when the answer to "of " was no point.
struct SnapOverride {
  bool isMode = false;
  std::optional<input::Point3> point;
};
SnapOverride snapOverride(const std::string& typed, int initFlags);

}  // namespace ov::pointinput
