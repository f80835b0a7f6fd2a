// Point sets and independent checks shared by the terrain core tests.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "terrain/tin/DtmLine.h"
#include "terrain/tin/DtmPoint.h"
#include "terrain/tin/DtmTriangle.h"

namespace ov::terrain::testing {

// Points with element ids 1..n and z = f(x, y), kept in the order made;
// sorted() gives them in the sweep's order.
class PointSet {
 public:
  DtmPoint* add(double x, double y, double z = 0.0);
  std::vector<DtmPoint*> sorted();
  std::vector<DtmPoint*>& made() { return array_.order(); }
  std::size_t size() const { return array_.count(); }

 private:
  DtmPointArray array_;
};

// One row of a table of cases: a point set by name and how to fill it.
struct PointFixture {
  const char* name;
  std::function<void(PointSet&)> make;
};

// Uniform in [0, size) x [0, size), deterministic for a seed.
void add_random(PointSet& set, std::size_t n, std::uint32_t seed, double size = 1000.0);
// nx by ny points spaced `step` apart from (x0, y0).
void add_grid(PointSet& set, int nx, int ny, double step = 1.0, double x0 = 0.0, double y0 = 0.0);
// n points in a few tight clusters and a thin background.
void add_clustered(PointSet& set, std::size_t n, std::uint32_t seed);

// A line through the points, in order.
std::unique_ptr<DtmLine> make_line(const std::vector<DtmPoint*>& points, int kind, bool closed = false);

// The slot (0-based) of each point in the sweep order.
std::size_t slot_in(const std::vector<DtmPoint*>& sorted, const DtmPoint* point);

// Every triangle listed by its topmost corner (in sweep order) ascending,
// counter-clockwise around it, with that corner as corner 0. Empty when the
// order holds, else what breaks it.
std::string output_order_problem(const DtmTriangleArray& triangles, const std::vector<DtmPoint*>& sorted);

// True when some triangle has the edge a-b (either way) with this code on it.
bool has_edge(const DtmTriangleArray& triangles, const DtmPoint* a, const DtmPoint* b, int code);

// Exact orientation of c relative to a->b: positive left, negative right.
double orient(const DtmPoint& a, const DtmPoint& b, const DtmPoint& c);

// Number of distinct undirected edges and of points that are corners.
std::size_t edge_count(const DtmTriangleArray& triangles);
std::size_t vertex_count(const DtmTriangleArray& triangles);
// Number of hull edges (edges with no neighbour).
std::size_t hull_edge_count(const DtmTriangleArray& triangles);

// A TIN of the listed triangles, in that order, as a drawing whose other faces
// were left out reads: links to triangles not listed are gone.
DtmTriangleArray copy_of(const std::vector<const DtmTriangle*>& kept);

// The corners' ids and the neighbours' slots of every triangle, in order:
// what a stored TIN keeps of it (to compare TINs face for face).
std::vector<std::size_t> face_records(const DtmTriangleArray& triangles);

// The triangles as sorted corner-id triples (a set to compare with).
std::vector<std::array<std::uint32_t, 3>> triangle_set(const DtmTriangleArray& triangles);
// All Delaunay triangles of points in general position, by brute force.
std::vector<std::array<std::uint32_t, 3>> brute_force_delaunay(const std::vector<DtmPoint*>& points);

}  // namespace ov::terrain::testing
