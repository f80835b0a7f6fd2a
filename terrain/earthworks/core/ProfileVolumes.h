// Volumes from cross profiles (average end areas): the axis clipped to the
// common extent of two surfaces' hulls, the stations along it, where a
// profile line crosses a hull, and the fill and cut areas between the two
// profile lines of one station.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "terrain/profiles/core/StationVertex.h"
#include "terrain/tin/DtmSurface.h"

namespace ov::terrain {

struct PlanXY {
  double x = 0.0;
  double y = 0.0;
};

// The axis from a to b clipped to the stretch along it where both hulls
// lie, 0.01 inside at both ends: the positions along the axis (from a) of
// the new start and end. None when the stretch is empty or a hull is.
struct AxisStretch {
  double start = 0.0;
  double end = 0.0;
};
std::optional<AxisStretch> clip_axis_to_hulls(PlanXY a, PlanXY b, const DtmHull& hull1, const DtmHull& hull2);

// The stations 0, spacing, 2 spacing, ... below the length and the length
// itself. Empty for a spacing that is not positive.
std::vector<double> profile_stations(double length, double spacing);

// Where the profile line through p perpendicular to the axis direction u
// crosses a hull: the offsets to the left of the axis of its first
// crossing (an edge passing from behind the line to before it) and of its
// second (the other way). A hull edge lying on the line is passed over:
// its neighbours give the crossing.
struct HullCrossing {
  std::optional<double> first;
  std::optional<double> second;
};
HullCrossing profile_hull_crossing(const DtmHull& hull, PlanXY p, PlanXY u);

struct ProfileAreas {
  bool valid = false;
  double f = 0.0;   // net area: f1 - f2
  double f1 = 0.0;  // under line 1
  double f2 = 0.0;  // under line 2
  double fd = 0.0;  // fill: line 1 above line 2
  double fe = 0.0;  // cut: line 1 below line 2
};

// The areas between two profile lines (x the station, y the height); puts
// the crossings of the two lines into both. False for a missing line.
bool profile_pair_areas(StationVertex* line1, StationVertex* line2, ProfileAreas& areas);

// One recorded profile: its station on the axis and the profile lines of
// the computed and the reference surface (x the station along the profile,
// y the height, z the former plan x).
struct ProfileRecord {
  double station = 0.0;
  VertexList computed;
  VertexList reference;
  ProfileAreas areas;
};

struct ProfileVolumeTotals {
  double v = 0.0;
  double vd = 0.0;  // fill
  double ve = 0.0;  // cut
};
// The areas of every profile (crossings put into its lines) and the
// volumes by average end areas over the actual station distances.
ProfileVolumeTotals profile_volumes(std::vector<ProfileRecord>& profiles);

// The report "Massenberechnung aus Querprofilen" (LF line ends, none at the end).
std::string profile_volume_report(const std::vector<ProfileRecord>& profiles,
                                  const std::string& computed_name, const std::string& reference_name);

}  // namespace ov::terrain
