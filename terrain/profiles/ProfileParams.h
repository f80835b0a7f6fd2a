// The profile parameters of the INI section "RELIEF Profile", kept for as
// long as the module is loaded: read by the commands that split arcs,
// changed by the polyline projection's prompts and written back.
#pragma once

namespace ov::terrain {

struct IniSection;

inline constexpr const char* kProfileSection = "RELIEF Profile";

// The ranges of the section's numbers, shared by every command that reads,
// asks for or edits them. Only a positive step splits a line: segments from
// a centimetre, the turn of a corner fan from a tenth of a degree (smaller
// ones would split a line into more pieces than a drawing holds); an arc's
// deviation from a millimetre up to a kilometre.
inline constexpr double kShortestSegmentStep = 0.01;
inline constexpr double kLongestSegmentStep = 10000.0;
inline constexpr double kSmallestAngleStep = 0.1;
inline constexpr double kLargestAngleStep = 180.0;
inline constexpr double kSmallestSagitta = 0.001;
inline constexpr double kLargestSagitta = 1000.0;

struct ProfileParams {
  double maxangseg = 0.0157;   // largest sagitta densify_arcs leaves standing
  double minseglength = -1.0;  // shortest segment of a projection; negative: not set
  double minangseg = 5.0;      // read and written for the earthworks
  double maxseglength = 0.1;   // the segmentation's default length
};

// The module's parameters.
ProfileParams& profile_params();

// Reads the keys that are present into the parameters; missing keys and a
// missing file leave them, and so does a value profile_key_read refuses.
// Answers 0.
int profile_params_read();
// Writes the values into the section, each only when it lies in its range
// (a minseglength not set leaves the file's); nothing without an INI file.
// Answers 0.
int profile_params_write();

// Reads one of the section's four keys into value: the key's text must be
// wholly a finite number in the key's range. Any other text leaves value as
// it is, with the note "[RELIEF Profile] key: kein Wert von low bis high,
// es gilt value."; a missing key leaves it silently.
void profile_key_read(IniSection* section, const char* key, double& value);

}  // namespace ov::terrain
