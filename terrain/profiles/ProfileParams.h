// The profile parameters of the INI section "RELIEF Profile", kept for as
// long as the module is loaded: read by the commands that split arcs,
// changed by the polyline projection's prompts and written back.
#pragma once

namespace ov::terrain {

inline constexpr const char* kProfileSection = "RELIEF Profile";

struct ProfileParams {
  double maxangseg = 0.0157;   // largest sagitta densify_arcs leaves standing
  double minseglength = -1.0;  // shortest segment of a projection; negative: not set
  double minangseg = 5.0;      // read and written for the earthworks
  double maxseglength = 0.1;   // the segmentation's default length
};

// The module's parameters.
ProfileParams& profile_params();

// Reads the keys that are present into the parameters; missing keys and a
// missing file leave them. Answers 0.
int profile_params_read();
// Writes the four values into the section; nothing without an INI file.
// Answers 0.
int profile_params_write();

}  // namespace ov::terrain
