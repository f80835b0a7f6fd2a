/*
 * Turns a polyline picked in the drawing into a stationed axis, with its direction settled before
 * its vertices are read.
 */
#include "terrain/profiles/AxisPick.h"

#include "terrain/host/HostCalls.h"
#include "terrain/host/HostUtilities.h"
#include "terrain/host/TransientGraphics.h"
#include "terrain/profiles/PolylineIo.h"

namespace ov::terrain {

std::optional<PickedAxis> pick_axis(const char* prompt, AxisDirection direction) {
  PickedAxis axis;
  if (select_entity_of_type(prompt, "POLYLINE;LWPOLYLINE", nullptr, axis.entity) != RTNORM)
    return std::nullopt;
  if (direction == AxisDirection::AskToReverse) {
    show_polyline_direction(axis.entity, nullptr, kComplementColour);
    const YesNo reverse = ask_yes_no("\nRichtung umkehren ? J /<n>", YesNo::No);
    if (reverse == YesNo::Cancelled) {
      ads_printf("\n*Abbruch*");
      return std::nullopt;
    }
    if (reverse == YesNo::Yes) reverse_polyline_entity(axis.entity);
  }
  // Read after the question, so that the vertices, and the stations on them, run in the direction
  // the user chose.
  int closed = 0;
  axis.vertices = read_polyline_vertices(axis.entity, nullptr, &axis.length, nullptr, &closed);
  if (!axis.vertices) return std::nullopt;
  axis.closed = closed != 0;
  return axis;
}

}  // namespace ov::terrain
