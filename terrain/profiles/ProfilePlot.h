// Profiles computed along an axis, their plot settings and the plot of a
// profile list as an anonymous block in the drawing: frame, label bands,
// the profile lines, stations and heights, surface names, the horizon and
// a user block.
#pragma once

#include <string>
#include <vector>

#include "terrain/profiles/core/StationVertex.h"
#include "terrain/tin/DtmSurface.h"

namespace ov::terrain {

// One profile of a profile list: a surface's section along the axis, its
// vertices holding the station in x and the height in y once computed.
struct ProfileNode {
  DtmSurface* surface = nullptr;
  VertexList vertices;
  std::string title;  // at most 30 characters: a cross profile's station
  int colour = 7;     // of the surface's layer
};
// In list order.
using ProfileList = std::vector<ProfileNode>;

// What a profile plot looks like; one record per command kind, kept while
// the module is loaded.
struct ProfilePlotSettings {
  std::string title = "A";
  std::string block_name;  // a user block at the frame's top-left corner
  int band_count = 1;
  bool use_block = false;
  bool frame = true;
  bool separation = true;  // a line between the label column and the profiles
  int kind_mask = 3;       // vertex kinds labelled: 1 main points, 2 crossings
  bool title_flag = true;  // the first profile's title (a cross profile's station)
  bool surface_label = true;
  bool horizon_label = true;
  bool point_numbers = false;
  bool vertical_lines = true;
  bool distance_labels = true;
  bool height_labels = true;
  bool centre = true;  // heights centred in the profile area
  double horizon = 0.0;
  double horizontal_scale = 1.0;
  double exaggeration = 1.0;
  double plot_gap = 0.1;
  double annotation_height = 0.2;
  double title_position = 0.4;
  double surface_text_height = 0.2;
  double horizon_text_height = 0.2;
  double point_number_height = 0.2;
  double total_width = 0.0;
  double total_height = 0.0;
  double profile_width = 0.0;
  double profile_height = 0.0;
  double insertion[3] = {0.0, 0.0, 0.0};
};

// The extents of a profile list: stations and heights (heights of the
// vertices on a surface only). Empty lists leave them at +-1e99.
struct ProfileExtents {
  double min_station = 1e99, max_station = -1e99;
  double min_height = 1e99, max_height = -1e99;
  bool empty() const { return min_station > max_station || min_height > max_height; }
};

// Sets the profile width and height, the horizon and the totals from the
// extents; `labelled_profiles` counts the profiles whose label bands count.
void size_plot(ProfilePlotSettings& settings, const ProfileExtents& extents, int labelled_profiles);

// Draws the plot at the settings' insertion point.
void plot_profiles(const ProfileList& profiles, const ProfilePlotSettings& settings);

}  // namespace ov::terrain
