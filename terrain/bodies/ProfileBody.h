// The profile body: a dam or a ditch along an axis whose cross-section
// changes linearly from a start to an end section, with slopes from its
// outer edges down or up to the terrain. It is drawn as 3D polylines, cut
// into the terrain surface or made into a new surface.
#pragma once

#include "terrain/bodies/core/BodyLines.h"
#include "terrain/profiles/core/StationVertex.h"
#include "terrain/tin/DtmSurface.h"

namespace ov::terrain {

// Where the body goes.
enum ProfileBodyOutput : int {
  kBodyAsPolylines = 1,   // 3D polylines on the current layer
  kBodyIntoTerrain = 2,   // cut into the terrain surface
  kBodyAsNewSurface = 3,  // a new surface of the body
};

// What the dam dialog hands to the engine. Sections: x the offset from the
// axis (positive to the right of its direction), y the height above it;
// both with the same number of vertices. The lists stay the caller's.
struct ProfileBodyParams {
  const StationVertex* axis = nullptr;
  const StationVertex* start_section = nullptr;
  const StationVertex* end_section = nullptr;
  DtmSurface* terrain = nullptr;         // none: no slopes
  DtmSurface* result_surface = nullptr;  // set to the surface that took the body
  double axis_step = 0.0;
  BodySlopeAngles angles;  // radians
  bool preview = false;    // transient vectors only, then one input
  int output_mode = kBodyAsPolylines;
  bool slope_hatch = false;
};

// Builds the body; every outcome is a message or a change of the drawing.
// The current surface is the one it was afterwards (also when the new
// surface dialog is cancelled).
void build_profile_body(ProfileBodyParams& params);

}  // namespace ov::terrain
