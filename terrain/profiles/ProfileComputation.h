// The computations behind the profile dialogs: the longitudinal profiles of
// surfaces along an axis, cut to a start and an end, and the cross profiles
// at regular stations (and at the axis vertices), with their extents.
#pragma once

#include <vector>

#include "platform/cad/ads/ResBuf.h"
#include "terrain/profiles/ProfilePlot.h"

namespace ov::terrain {

// The profiles of the surfaces along the axis (newest first), stations
// counted from the zero station and cut to start and end; vertices hold
// the station in x and the height in y. False when the axis cannot be read.
bool compute_long_profiles(const ads_name axis, const std::vector<DtmSurface*>& surfaces, double zero_station,
                           double start, double end, ProfileList& profiles, ProfileExtents& extents);

// One cross profile: where on the axis, its profiles (one per surface) and
// its points; z of the points is 0.
struct CrossProfileRecord {
  ProfileList profiles;
  double left[3] = {0, 0, 0};
  double axis[3] = {0, 0, 0};
  double right[3] = {0, 0, 0};
  double station = 0.0;  // the zero station included
};

struct CrossProfileRequest {
  double zero_station = 0.0;
  double start = 0.0;
  double end = 0.0;
  double interval = 10.0;
  double width = 10.0;
  bool at_vertices = false;  // a profile at every axis vertex too
  bool mirrored = false;     // left and right swapped
};

// The number of regular cross profiles between start and end; 0 when the
// interval is not positive.
int planned_cross_profiles(const CrossProfileRequest& request, double axis_length);

// The point and the direction (radians) of the axis at a station inside
// the segment that starts at the vertex; false for a segment of no length.
bool point_at_station(const StationVertex& vertex, double station, double point[3], double* direction);

// Computes the cross profiles of the surfaces along the axis list; the
// records come in station order. Outside a surface a profile stays empty
// and a marker circle shows the axis point.
std::vector<CrossProfileRecord> compute_cross_profiles(const StationVertex* axis,
                                                       const std::vector<DtmSurface*>& surfaces,
                                                       const CrossProfileRequest& request, int planned,
                                                       ProfileExtents& extents);

}  // namespace ov::terrain
