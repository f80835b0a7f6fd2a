// The computation of taking drawing lines over as breaklines: repeated
// vertices dropped, coinciding points merged, segments that two lines share
// cut out of the later one, and new points that meet existing points
// replaced by them. Nothing here talks to the host; each note carries its
// command-line text and its error-log twin, which the command layer shows.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "terrain/tin/DtmLine.h"

namespace ov::terrain {

// Plan tolerances: consecutive vertices of one line, and points.
inline constexpr double kVertexTolerance = 0.01;
inline constexpr double kPointTolerance = 0.001;

struct TakeoverNote {
  std::string command_line;  // empty: the note goes to the log only
  std::string log;           // empty: the note goes to the command line only
};

// The working state of one take-over. Every vertex of a line refers to a
// point of `points` (or, after meet_existing_points, of the surface); the
// vertex word is the keep mark of the segment starting at the vertex.
struct BreaklineTakeover {
  DtmPointArray points;
  std::vector<std::unique_ptr<DtmLine>> lines;  // list order
  int lines_read = 0;
  int duplicate_segments = 0;
  int existing_met = 0;
  std::vector<TakeoverNote> notes;

  // A new line at the head of the list (the list runs in the reverse of
  // the order lines are added), its vertices at the positions, keep marks 1.
  void add_line(const std::vector<std::array<double, 3>>& positions, bool closed);
  std::size_t vertex_count() const;
};

// Steps of the take-over, in this order.
// Drops a vertex within kVertexTolerance of the one before it (for a closed
// line the first vertex when the last lies that near it) and the lines left
// with fewer than two vertices.
void drop_repeated_vertices(BreaklineTakeover& work);
// Merges points within kPointTolerance of their neighbour in the order of
// sort_points_yx into the first of them; merged points leave the array.
void merge_coinciding_points(BreaklineTakeover& work);
// Finds segments two vertices share (in either direction) and marks the
// later one of each pair to be dropped; the count is kept in the work.
void find_duplicate_segments(BreaklineTakeover& work);
// Cuts the lines at the dropped segments: split, shortened or deleted.
void cut_dropped_segments(BreaklineTakeover& work);
// Replaces each new point that lies within kPointTolerance of an existing
// point (the array in the order of sort_points_yx) by it; the existing
// point keeps its height.
void meet_existing_points(BreaklineTakeover& work, std::span<DtmPoint* const> existing);

}  // namespace ov::terrain
