// Tracing contours over a TIN, without the host: the triangles' height
// ranges sorted by their lowest corner, the seed triangles of a level found
// by bisection on them, the crossing of a triangle by a level, and the walk
// from triangle to triangle through the neighbour links that turns the
// crossings of one level into contour pieces. Pieces may be closed along
// the hull. Messages and alerts go to a TinLog for the command to replay.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "terrain/tin/DtmSurface.h"
#include "terrain/tin/LargeAllocator.h"

namespace ov::terrain {

class TinLog;

// One slot of the range array: a triangle and the lowest and the highest
// height of its corners.
struct TriangleRange {
  DtmTriangle* triangle = nullptr;
  double lowest = 0.0;
  double highest = 0.0;
};

// The range of every triangle of a TIN, in slots 1 to count() (slot 0 is
// unused, so the slot numbers are those of the stored form), and the
// surface's lowest and highest heights.
class TriangleRanges {
 public:
  explicit TriangleRanges(DtmTriangleArray& triangles);

  std::size_t count() const { return slots_.size() - 1; }
  TriangleRange& slot(std::size_t i) { return slots_[i]; }
  const TriangleRange& slot(std::size_t i) const { return slots_[i]; }
  double lowest() const { return lowest_; }
  double highest() const { return highest_; }
  // The array the triangles belong to.
  DtmTriangleArray& triangles() const { return *triangles_; }

 private:
  DtmTriangleArray* triangles_;
  std::vector<TriangleRange, LargeAllocator<TriangleRange>> slots_;
  double lowest_ = 0.0;
  double highest_ = 0.0;
};

// The lowest and highest of the triangle's corner coordinates by index
// (0 x, 1 y, 2 height). False for a null triangle.
bool triangle_z_range(const DtmTriangle* triangle, int index, double& lowest, double& highest);

// Sorts slots 1 to count ascending by lowest height: a quicksort with the
// middle slot as pivot. The order of equal heights it leaves decides the
// seeds of a level and so the order of the pieces.
void sort_ranges(TriangleRanges& ranges);
// The same sort over any run of slots.
void sort_ranges(std::span<TriangleRange> ranges);

// The triangles that may start a contour of a level, in slots 1 to count()
// (0 unused). remove() takes a triangle out in constant time: the last seed
// moves into its slot. A triangle not among the seeds is left alone.
class SeedArray {
 public:
  std::size_t count() const { return seeds_.size() - 1; }
  DtmTriangle* slot(std::size_t i) const { return seeds_[i]; }
  bool empty() const { return count() == 0; }
  void remove(DtmTriangle* triangle);

 private:
  friend class ContourTracer;
  void add(DtmTriangle* triangle);
  std::vector<DtmTriangle*> seeds_{nullptr};
  // The seed slot of each triangle by its slot in the array, 0 for none.
  std::vector<std::uint32_t>* positions_ = nullptr;
  const DtmTriangleArray* array_ = nullptr;
};

// Where a level crosses a triangle: the point, the triangle across that
// edge (null on the hull) and the edge's code.
struct Crossing {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
  DtmTriangle* next = nullptr;
  int code = 0;
};
enum class CrossResult { None = 0, Point = 1, AtEnd = 2 };

// The first rising edge (corner i at or below the level, corner i+1 above)
// and the first falling edge (corner i above, corner i+1 at or below). A
// corner exactly at the level counts as below it. AtEnd: the crossing lies
// exactly at the edge's end corner.
CrossResult cross_up(const DtmTriangle* triangle, double level, Crossing& crossing);
CrossResult cross_down(const DtmTriangle* triangle, double level, Crossing& crossing);

struct ContourNode {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};

// One contour line of a level; a closed piece does not repeat its first
// node at the end. A crossing of a breakline edge is a doubled node.
struct ContourPiece {
  std::vector<ContourNode> nodes;
  bool closed = false;
};

// Closes an open piece along the hull (clockwise nodes, as the surface
// keeps them): the hull corners from the edge of the last node round to the
// edge of the first are appended at the piece's height, after a copy of
// each end node. True when closed. "\nISOCLOSE Kein 2. Punkt" when the
// second end lies on no other hull edge.
bool close_along_hull(ContourPiece& piece, const DtmHull* hull, TinLog& log);

struct TraceOptions {
  bool close_along_hull = false;
  const DtmHull* hull = nullptr;
};

// Traces one level over sorted ranges until no seed is left; the pieces in
// the reverse order of tracing, as the level list keeps them. A walk that
// meets a triangle twice without coming back to its seed (damaged
// neighbour links) is dropped with the alert "\nIsolinien Fehler bei
// Erzeugung…", and tracing goes on with the next seed.
//
// The seeds of a level, in slot order: the triangles sorted up to the slot
// the bisection finds for the level whose highest corner lies above it and
// whose corners are not all at one height. Levels traced in ascending order
// (as they are planned) find them without looking at every triangle below
// the level again: the tracer keeps the slots it has looked at whose highest
// corner lies above the last level, so each level looks at the triangles
// the level before left and at the slots new to it. A lower level than the
// last starts that list again. The pieces never depend on the levels
// traced before.
class ContourTracer {
 public:
  explicit ContourTracer(const TriangleRanges& ranges);
  std::vector<ContourPiece> trace_contour_level(double level, const TraceOptions& options, TinLog& log);

 private:
  SeedArray seeds_of(double level);

  const TriangleRanges& ranges_;
  std::vector<std::uint32_t> positions_;
  // Slots 1 to scanned_ whose highest corner lies above kept_level_, in
  // slot order.
  std::vector<std::uint32_t> above_;
  std::size_t scanned_ = 0;
  double kept_level_ = -std::numeric_limits<double>::infinity();
};

}  // namespace ov::terrain
