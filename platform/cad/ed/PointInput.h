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

}  // namespace ov::pointinput
