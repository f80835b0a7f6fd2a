/*
 * Makes the benchmarks' point sets and measures the CPU time and memory of one triangulation.
 * Points come from a seeded generator, so equal arguments give equal points. Memory figures are
 * read as text from /proc/self and CPU times from getrusage; both cover the whole process, so
 * time_once takes differences around its callback.
 */
#include "bench/terrain_points.h"

#include <sys/resource.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string_view>

namespace ov::bench {

namespace {

// Only unsigned 64-bit arithmetic, which wraps by definition, so a seed gives the same sequence
// with every compiler and library.
class SplitMix {
 public:
  explicit SplitMix(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // The top 53 bits, as many as a double holds exactly, over 2^53: the result is at least 0 and
  // stays below 1.
  double unit() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }

 private:
  std::uint64_t state_;
};

std::size_t status_kib(const char* key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(key) + ":";
  // The colon in the prefix makes the key match whole. stoul skips the blanks before the number
  // and stops at the unit after it; without the file or the key the answer is 0.
  while (std::getline(status, line))
    if (line.rfind(prefix, 0) == 0) return std::stoul(line.substr(prefix.size()));
  return 0;
}

double seconds(const timeval& t) {
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
}

}  // namespace

std::vector<PlanXY> make_points(PointLayout layout, std::size_t n, std::uint32_t seed) {
  std::vector<PlanXY> points;
  SplitMix random(seed);
  switch (layout) {
    case PointLayout::Uniform:
      points.reserve(n);
      for (std::size_t i = 0; i < n; ++i) points.push_back({1000.0 * random.unit(), 1000.0 * random.unit()});
      break;
    case PointLayout::Grid: {
      // For n = 1000 the root 31.6 rounds to 32: 1024 points, 31.25 apart, the last row and column
      // at 968.75.
      const auto side = static_cast<std::size_t>(std::lround(std::sqrt(static_cast<double>(n))));
      const double step = 1000.0 / static_cast<double>(side);
      points.reserve(side * side);
      for (std::size_t j = 0; j < side; ++j)
        for (std::size_t i = 0; i < side; ++i)
          points.push_back({static_cast<double>(i) * step, static_cast<double>(j) * step});
      break;
    }
    case PointLayout::Clustered: {
      // Twenty dense patches (as survey points crowd along features) over a
      // thin uniform background.
      PlanXY centres[20];
      // Centres lie between 50 and 950 and patches reach out less than 40, so no point leaves the
      // square.
      for (PlanXY& c : centres) c = {50.0 + 900.0 * random.unit(), 50.0 + 900.0 * random.unit()};
      points.reserve(n);
      for (std::size_t i = 0; i < n; ++i) {
        if (i % 10 == 0) {
          points.push_back({1000.0 * random.unit(), 1000.0 * random.unit()});
          continue;
        }
        const PlanXY& c = centres[random.next() % 20];
        // The root spreads points evenly over the disc: a draw of 0.25 gives radius 20, and a
        // quarter of the area lies within it.
        const double r = 40.0 * std::sqrt(random.unit());
        const double a = 6.283185307179586 * random.unit();
        points.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
      }
      break;
    }
  }
  return points;
}

const char* layout_name(PointLayout layout) {
  switch (layout) {
    case PointLayout::Uniform:
      return "uniform";
    case PointLayout::Grid:
      return "grid";
    case PointLayout::Clustered:
      return "clustered";
  }
  return "";
}

// Writing 5 sets the kernel's peak mark (VmHWM) back to the current resident size.
void reset_peak_memory() { std::ofstream("/proc/self/clear_refs") << "5"; }

std::size_t peak_memory() { return status_kib("VmHWM") * 1024; }
std::size_t current_memory() { return status_kib("VmRSS") * 1024; }

CpuTimes cpu_times() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return {seconds(usage.ru_utime), seconds(usage.ru_stime)};
}

double cpu_seconds() {
  const CpuTimes times = cpu_times();
  return times.user + times.system;
}

std::optional<OnceRun> once_arguments(int argc, char** argv) {
  if (argc != 4 || std::string_view(argv[1]) != "--once") return std::nullopt;
  for (auto layout : {PointLayout::Uniform, PointLayout::Grid, PointLayout::Clustered}) {
    if (std::string_view(argv[2]) != layout_name(layout)) continue;
    char* end = nullptr;
    const unsigned long long points = std::strtoull(argv[3], &end, 10);
    // Refuses text without digits, digits with a tail such as 100k, and fewer points than one
    // triangle needs.
    if (end == argv[3] || *end != '\0' || points < 3) return std::nullopt;
    return OnceRun{layout, static_cast<std::size_t>(points)};
  }
  return std::nullopt;
}

int time_once(const OnceRun& run, const std::function<std::size_t()>& triangulate) {
  // The reset must come before the callback, or an earlier, higher peak would count as the
  // triangulation's.
  reset_peak_memory();
  const std::size_t before_memory = current_memory();
  const CpuTimes before = cpu_times();
  const std::size_t faces = triangulate();
  const CpuTimes after = cpu_times();
  const std::size_t peak = peak_memory();
  // The sizes are unsigned: a peak below the starting size would wrap to a huge number, so it
  // counts as 0.
  const double added = peak > before_memory ? static_cast<double>(peak - before_memory) : 0.0;
  std::printf(
      "{\"layout\": \"%s\", \"points\": %zu, \"user\": %.6f, \"system\": %.6f, \"faces\": %zu, "
      "\"peak_bytes_per_point\": %.1f}\n",
      layout_name(run.layout), run.points, after.user - before.user, after.system - before.system, faces,
      added / static_cast<double>(run.points));
  return faces > 0 ? 0 : 1;
}

}  // namespace ov::bench
