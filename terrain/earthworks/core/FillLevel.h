// The water a surface holds up to a level: the plan area of the surface
// that lies below the level and the volume between the surface and the
// level over it, as for a pond or a basin.
#pragma once

namespace ov::terrain {

struct DtmSurface;
class TinLog;

// F and V at the level; false when the surface or an output is missing.
bool fill_level_at(const DtmSurface* surface, double level, double* area, double* volume, TinLog& log);

// How many levels lie from z_min up to z_max in steps: level k is z_min +
// k * step while it is at most z_max (with a margin of 1e-9 steps, so an
// end a whole number of steps away is met; repeated addition would lose it
// to rounding). 0 for a step that is not positive or a z_max below z_min.
double fill_level_count(double z_min, double z_max, double step);

}  // namespace ov::terrain
