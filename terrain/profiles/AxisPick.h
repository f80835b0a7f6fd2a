// Picking an axis in the drawing for the profile, body and cross-section
// dialogs: one polyline, read as a stationed vertex list.
#pragma once

#include <optional>

#include "platform/cad/ads/ResBuf.h"
#include "terrain/profiles/core/StationVertex.h"

namespace ov::terrain {

// An axis the user picked: the polyline and what was read from it.
struct PickedAxis {
  ads_name entity = {0, 0};
  VertexList vertices;
  double length = 0.0;
  bool closed = false;
};

// Whether the user settles the axis's direction.
enum class AxisDirection { AsDrawn, AskToReverse };

// The user picks a POLYLINE or LWPOLYLINE (another entity is refused and
// the pick asked again). With AskToReverse the polyline's direction is
// shown and "J" to "Richtung umkehren ?" reverses it in the drawing.
// Nothing when the pick or the question is cancelled or the polyline cannot
// be read: the caller keeps the axis it had, so that Escape changes nothing.
std::optional<PickedAxis> pick_axis(const char* prompt, AxisDirection direction);

}  // namespace ov::terrain
