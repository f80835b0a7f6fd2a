// Point sets for the terrain benchmarks: uniform random, a regular grid and
// clustered, deterministic for a seed, so every run and every program (ours
// and the comparison) triangulates the same points.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ov::bench {

enum class PointLayout { Uniform, Grid, Clustered };

struct PlanXY {
  double x;
  double y;
};

// About n points in a 1000 by 1000 square (a grid takes the nearest square
// number of points).
std::vector<PlanXY> make_points(PointLayout layout, std::size_t n, std::uint32_t seed = 1);
const char* layout_name(PointLayout layout);

// The peak resident memory of the process since the last reset, and the
// current one, in bytes (Linux; 0 elsewhere).
void reset_peak_memory();
std::size_t peak_memory();
std::size_t current_memory();

// CPU seconds the process has used (user and system).
double cpu_seconds();

}  // namespace ov::bench
