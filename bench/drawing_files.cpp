// Opening and saving drawings of survey points as the user meets them: a DXF
// file of n POINTs, each with extended data of one application (a point id,
// a point number and a code, as the terrain module writes them), read into
// a fresh database and saved again. Each size runs in a child process of its
// own, so its peak memory is its own; the table shows time and memory per
// entity, which must stay flat from 10k to 1M entities.
//
//   drawing_files_bench [--points N]... [--folder DIR] [--keep]
//
// Sizes default to 10k, 100k and 1M points. Columns: the file's size, the
// read's wall and CPU time and its peak memory, the memory the database
// keeps per entity once read, the save's wall and CPU time, and the peak
// of the whole run.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/drawing_fixture.h"
#include "bench/terrain_points.h"
#include "platform/cad/dxf/DxfFile.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

double toMegabytes(std::size_t bytes) { return static_cast<double>(bytes) / (1 << 20); }

// Wall and CPU time since the last lap.
class Lap {
 public:
  void next(double& wall, double& cpu) {
    const auto now = Clock::now();
    const double used = ov::bench::cpu_seconds();
    wall = std::chrono::duration<double>(now - wall_).count();
    cpu = used - cpu_;
    wall_ = now;
    cpu_ = used;
  }

 private:
  Clock::time_point wall_ = Clock::now();
  double cpu_ = ov::bench::cpu_seconds();
};

int makeDrawing(std::int64_t n, const std::string& path) {
  ov::bench::WorkingDrawing drawing;
  if (ov::bench::makePoints(n, true).size() != static_cast<std::size_t>(n)) return 1;
  return ov::writeDxf(*drawing.db, path) ? 0 : 1;
}

int openAndSave(std::int64_t n, const std::string& path, const std::string& output) {
  const std::size_t before = ov::bench::current_memory();
  Lap lap;
  AcDbDatabase db(false);
  ov::DxfReadReport report;
  if (!ov::readDxf(path, db, report)) {
    std::fprintf(stderr, "cannot read %s: %s\n", path.c_str(), report.error.c_str());
    return 1;
  }
  double readWall = 0, readCpu = 0;
  lap.next(readWall, readCpu);
  const std::size_t readPeak = ov::bench::peak_memory();
  const std::size_t kept = ov::bench::current_memory() - before;
  if (!ov::writeDxf(db, output)) return 1;
  double saveWall = 0, saveCpu = 0;
  lap.next(saveWall, saveCpu);
  std::printf(
      "%9lld %8.1f MB | %7.2f s %7.2f s cpu %6.2f us/entity %7.0f MB peak %6.0f B/entity kept |"
      " %7.2f s %7.2f s cpu | %7.0f MB peak\n",
      static_cast<long long>(n), toMegabytes(fs::file_size(path)), readWall, readCpu,
      readCpu * 1e6 / static_cast<double>(n), toMegabytes(readPeak),
      static_cast<double>(kept) / static_cast<double>(n), saveWall, saveCpu,
      toMegabytes(ov::bench::peak_memory()));
  return 0;
}

template <typename F>
int inChild(F&& body) {
  std::fflush(stdout);
  const pid_t pid = fork();
  if (pid == 0) {
    const int status = body();
    std::fflush(stdout);
    std::_Exit(status);
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::int64_t> sizes;
  fs::path folder = fs::temp_directory_path() / ("ov_drawing_files_" + std::to_string(getpid()));
  bool keep = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--points" && i + 1 < argc) {
      sizes.push_back(std::stoll(argv[++i]));
    } else if (arg == "--folder" && i + 1 < argc) {
      folder = argv[++i];
    } else if (arg == "--keep") {
      keep = true;
    } else {
      std::fprintf(stderr, "usage: drawing_files_bench [--points N]... [--folder DIR] [--keep]\n");
      return 2;
    }
  }
  if (sizes.empty()) sizes = {10'000, 100'000, 1'000'000};
  fs::create_directories(folder);
  std::printf("%9s %11s | %-76s | %-25s | %s\n", "points", "file", "read", "save", "whole run");
  int failures = 0;
  for (const std::int64_t n : sizes) {
    const std::string drawing = (folder / ("points_" + std::to_string(n) + ".dxf")).string();
    const std::string output = (folder / ("points_" + std::to_string(n) + "_saved.dxf")).string();
    if (!fs::exists(drawing) && inChild([&] { return makeDrawing(n, drawing); }) != 0) {
      std::fprintf(stderr, "cannot make %s\n", drawing.c_str());
      return 1;
    }
    if (inChild([&] { return openAndSave(n, drawing, output); }) != 0) ++failures;
    fs::remove(output);
  }
  if (!keep) fs::remove_all(folder);
  return failures == 0 ? 0 : 1;
}
