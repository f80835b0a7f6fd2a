/*
 * Builds the text of each profile file in memory; nothing here opens a file. The plain texts print
 * coordinates with three decimals at whatever width they need, while the type 66 texts put them
 * into fixed columns as whole thousandths. There, check looks at a profile before
 * reb66_profile_lines lays it out, but it only records a value that is too wide: the text is still
 * returned, so the caller has to look at the overflow before using it. Cross profile records are
 * taken in order up to the first one without profiles.
 */
#include "terrain/profiles/core/ProfileFiles.h"

#include <cmath>
#include <cstdio>

#include "terrain/profiles/core/StationVertex.h"
#include "terrain/tin/TinLog.h"

namespace ov::terrain {
namespace {

constexpr long long kLargestField = 9999999;   // seven columns
constexpr long long kSmallestField = -999999;  // seven columns with the sign
constexpr long long kLargestStation = 999999;  // "%6u"

bool fits(long long value) { return value >= kSmallestField && value <= kLargestField; }

void profile_lines(std::string& text, const ProfilePoints& profile) {
  text += format_text("Fläche:%s\n", profile.surface_name.c_str());
  int number = 0;
  for (const auto& p : profile.points) text += format_text("%6d %10.3lf %10.3lf\n", ++number, p[0], p[1]);
}

// Keeps the first misfit only: an overflow that is already set ends the check, so the caller has
// to start with an empty one, and null turns the check off. The station comes in thousandths, the
// coordinates in drawing units: 10000.0 becomes 10000000, eight columns, and is recorded.
void check(const ProfilePoints& profile, long long station, std::optional<RebOverflow>* overflow) {
  if (!overflow || *overflow) return;
  if (!fits(station)) *overflow = RebOverflow{station / 1000.0};
  for (const auto& p : profile.points)
    for (double value : p)
      if (!*overflow && !fits(to_thousandths(value))) *overflow = RebOverflow{value};
}

}  // namespace

// 1.0019 becomes 1001.9 and is cut to 1001, -1.0019 to -1001.
long long to_thousandths(double value) {
  const double thousandths = std::round(value * 1000.0 * 1e6) / 1e6;
  return static_cast<long long>(std::trunc(thousandths));
}

std::string long_profile_prf(const std::vector<ProfilePoints>& profiles) {
  std::string text = "Profildaten\n";
  for (const ProfilePoints& profile : profiles) profile_lines(text, profile);
  return text;
}

std::string cross_profile_prf(const std::vector<CrossProfileData>& records) {
  std::string text = "Profildaten\n";
  for (const CrossProfileData& record : records) {
    if (record.profiles.empty()) break;
    text += "\n";
    text += format_text("Station: %s\n", format_station(record.station).c_str());
    text += format_text("P: %.3lf %.3lf\n", record.axis[0], record.axis[1]);
    text += format_text("L: %.3lf %.3lf\n", record.left[0], record.left[1]);
    text += format_text("R: %.3lf %.3lf\n", record.right[0], record.right[1]);
    for (const ProfilePoints& profile : record.profiles) profile_lines(text, profile);
  }
  return text;
}

// The head takes 20 characters in both forms (2 + 8 + 8 + 2 or 2 + 16 + 2) and each point 15, a
// blank and two fields of seven, so four points fill the 80 exactly and the first starts in column
// 22, as kReb66Points says. Five points give two lines, numbered 1 and 2.
std::string reb66_profile_lines(const ProfilePoints& profile, bool cross, int horizon, long long station) {
  std::string text;
  std::string line;
  int number = 0;
  auto finish = [&] {
    line.resize(kRebLineLength, ' ');
    text += line + "\n";
    line.clear();
  };
  for (const auto& p : profile.points) {
    if (line.empty()) {
      ++number;
      line = cross ? format_text("66%8d%8lld%2d", horizon, station, number)
                   : format_text("66%16d%2d", 0, number);
    }
    line += format_text(" %7lld%7lld", to_thousandths(p[0]), to_thousandths(p[1]));
    if (line.size() >= kRebLineLength) finish();
  }
  // After a multiple of four points the line is empty already; a profile without points gives no
  // line at all.
  if (!line.empty()) finish();
  return text;
}

std::string long_profile_d66(const std::vector<ProfilePoints>& profiles,
                             std::optional<RebOverflow>* overflow) {
  std::string text;
  for (const ProfilePoints& profile : profiles) {
    check(profile, 0, overflow);
    text += reb66_profile_lines(profile, false, 0, 0);
  }
  return text + "99\n";
}

std::string cross_profile_d66(const std::vector<CrossProfileData>& records,
                              std::optional<RebOverflow>* overflow) {
  std::string text;
  for (const CrossProfileData& record : records) {
    if (record.profiles.empty()) break;
    const long long station = to_thousandths(record.station);
    int horizon = 0;
    for (const ProfilePoints& profile : record.profiles) {
      check(profile, station, overflow);
      text += reb66_profile_lines(profile, true, ++horizon, station);
    }
  }
  return text + "99\n";
}

std::optional<std::string> cross_profile_d45(const std::vector<CrossProfileData>& records,
                                             std::optional<RebOverflow>* overflow) {
  std::string text = "00                  Altivex Querprofile: pnr0=Achse pnr1=L pnr3=R\n";
  for (const CrossProfileData& record : records) {
    if (record.profiles.empty()) break;
    const long long station = to_thousandths(record.station);
    // Tested before the cast, which would turn a negative station into a huge unsigned one. The
    // largest that fits is 999.999, written as 999999.
    if (station < 0 || station > kLargestStation) {
      if (overflow) *overflow = RebOverflow{record.station};
      return std::nullopt;
    }
    const unsigned s = static_cast<unsigned>(station);
    const std::array<double, 2>* points[3] = {&record.axis, &record.left, &record.right};
    for (int digit = 0; digit < 3; ++digit)
      text += format_text("45%6u%d %10.0lf%10.0lf%10.0lf\n", s, digit, (*points[digit])[0],
                          (*points[digit])[1], 0.0);
  }
  return text + "99\n";
}

}  // namespace ov::terrain
