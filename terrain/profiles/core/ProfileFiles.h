// The text of the profile files: the plain profile file (".prf") of a
// longitudinal profile or of cross profiles, the REB data type 66 lines of
// their points (".d66") and the type 45 lines of the cross profiles' axis
// and end points (".d45"). Lines end with "\n" here; the writer turns them
// into the text-mode CR LF. Texts are Windows-1252.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace ov::terrain {

// One profile: the surface's name and its points as (station or offset,
// height).
struct ProfilePoints {
  std::string surface_name;
  std::vector<std::array<double, 2>> points;
};

// One cross profile: its station, the axis point P, the left and right end
// points, and a profile per surface.
struct CrossProfileData {
  double station = 0.0;
  std::array<double, 2> axis{}, left{}, right{};
  std::vector<ProfilePoints> profiles;
};

// Columns (counted from 1) and widths of the four points of a REB 66 line:
// the one layout the writers make and the reader takes.
struct RebPointColumns {
  int first_start;
  int second_start;
  int width;
};
inline constexpr RebPointColumns kReb66Points[4] = {{22, 29, 7}, {37, 44, 7}, {52, 59, 7}, {67, 74, 7}};
inline constexpr std::size_t kRebLineLength = 80;

// A value in thousandths as the REB fields hold it: truncated toward zero,
// after rounding to a millionth of a thousandth so that exact millimetres
// (1.001, 1.005) are not written one too low.
long long to_thousandths(double value);

std::string long_profile_prf(const std::vector<ProfilePoints>& profiles);
std::string cross_profile_prf(const std::vector<CrossProfileData>& records);

// A value that does not fit its REB field: the file is not written.
struct RebOverflow {
  double value = 0.0;
};

// The REB 66 lines of one profile (horizon and station 0 for a
// longitudinal profile, which writes them as one zero field).
std::string reb66_profile_lines(const ProfilePoints& profile, bool cross, int horizon, long long station);
// The whole ".d66": the lines of every profile, then "99". The overflow
// names a value of more than seven columns.
std::string long_profile_d66(const std::vector<ProfilePoints>& profiles,
                             std::optional<RebOverflow>* overflow);
std::string cross_profile_d66(const std::vector<CrossProfileData>& records,
                              std::optional<RebOverflow>* overflow);
// The ".d45"; none (the overflow says why) when a station does not fit the
// six digits of its field or is negative.
std::optional<std::string> cross_profile_d45(const std::vector<CrossProfileData>& records,
                                             std::optional<RebOverflow>* overflow);

}  // namespace ov::terrain
