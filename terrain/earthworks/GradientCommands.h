// relief-gradprf and relief-gradiente: the gradient plan of an axis drawn
// as one anonymous block, and the heights of a gradient drawn into such a
// plan given to the axis as a new 3D polyline.
#pragma once

#include "terrain/earthworks/core/GradientPlan.h"

namespace ov::terrain {

// The segment length relief-gradiente samples at (5.0 at load).
double& gradient_segment_length();
// Asks for the segment length; a value not above 0 keeps the old one.
void prompt_segment_length();
// The settings of "RELIEF Gradiente": defaults, then the keys present.
GradientSettings read_gradient_settings();

// relief-gradprf and relief-gradiente; 0.
int cmd_gradient_profile();
int cmd_assign_gradient();

// Draws the plan block of the axis and its section; 0.
int draw_g_plan(const StationVertex* axis, const StationVertex* section);

}  // namespace ov::terrain
