// Bodies from cross-sections placed at stations along an axis: the
// stationed entries, their REB 66 import, and the longitudinal lines that
// join the k-th vertex of every section, interpolated between neighbouring
// stations and laid out at right angles to the axis.
#pragma once

#include <string_view>
#include <vector>

#include "terrain/profiles/core/StationVertex.h"

namespace ov::terrain {

// One cross-section at a station: x the offset from the axis (positive to
// the right of the axis direction), y the height over the axis.
struct MultiProfileEntry {
  VertexList profile;
  int count = 0;  // what the list shows: segments of a picked section, pairs of a REB section
  double station = 0.0;
  unsigned horizon = 0;  // REB sections only
};
// In ascending station order.
using MultiProfileEntries = std::vector<MultiProfileEntry>;

// Puts the entry before the first one whose station is equal or greater;
// its index.
std::size_t insert_by_station(MultiProfileEntries& entries, MultiProfileEntry entry);
// Whether an entry other than the excepted one has exactly the station.
bool station_taken(const MultiProfileEntries& entries, double station,
                   const MultiProfileEntry* except = nullptr);
// A copy with its own profile list.
MultiProfileEntry copy_entry(const MultiProfileEntry& entry);

// The sections of a REB 66 text, in station order: the points of
// consecutive lines of one horizon and station make one section (in file
// order); lines that do not parse are passed over.
MultiProfileEntries reb66_entries(std::string_view text);
// The distinct horizons of the entries, in the order they first occur.
std::vector<unsigned> entry_horizons(const MultiProfileEntries& entries);
// Drops every entry of another horizon.
void keep_horizon(MultiProfileEntries& entries, unsigned horizon);

// The body's longitudinal lines, one per vertex index of the first
// section, each from the first to the last station that carries that
// index, as 3D vertex lists; or the failure of a segment without length.
// With a step above 0 the axis gets a vertex at every multiple of it.
struct MultiProfileLines {
  std::vector<VertexList> lines;
  bool zero_segment = false;
};
MultiProfileLines multi_profile_lines(const StationVertex* axis, const MultiProfileEntries& entries,
                                      double step);

}  // namespace ov::terrain
