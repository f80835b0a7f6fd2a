// Point sets for the terrain benchmarks: uniform random, a regular grid and
// clustered, deterministic for a seed, so every run and every program (ours
// and the comparison) triangulates the same points.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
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
// The same apart: user and system CPU seconds.
struct CpuTimes {
  double user = 0.0;
  double system = 0.0;
};
CpuTimes cpu_times();

// One triangulation in a process of its own, as a command makes one:
// `PROGRAM --once LAYOUT N` (LAYOUT as layout_name spells it).
struct OnceRun {
  PointLayout layout;
  std::size_t points;
};
// The run asked for, or none when the arguments ask for something else.
std::optional<OnceRun> once_arguments(int argc, char** argv);
// Runs `triangulate` (which answers its count of faces, 0 on failure) once
// and prints one line: its user and system CPU seconds, the faces, and the
// peak memory it added to the process in bytes per point. Returns the
// program's exit status.
int time_once(const OnceRun& run, const std::function<std::size_t()>& triangulate);

}  // namespace ov::bench
