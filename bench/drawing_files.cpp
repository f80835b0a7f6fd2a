// Opening and saving drawings of survey points as the user meets them: a DXF
// file of n POINTs, each with extended data of one application (a point id,
// a point number and a code, as the terrain module writes them), read into
// a fresh database and saved again. Each size runs in a child process of its
// own, so its peak memory is its own; the table shows time and memory per
// entity, which must stay flat from 10k to 1M entities.
//
//   drawing_files_bench [--points N]... [--folder DIR] [--keep] [--compare]
//
// Sizes default to 10k, 100k and 1M points. Columns: the file's size, the
// read's wall and CPU time and its peak memory, the memory the database
// keeps per entity once read, the save's wall and CPU time, and the peak
// of the whole run. With --compare the same file is also opened and saved
// by the Python DXF library (bench/ezdxf_open_save.py, where /usr/bin/python3
// has it) and the ratios of CPU time and peak memory are printed.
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
#include "platform/base/LargePages.h"
#include "platform/cad/dxf/DxfFile.h"

#ifndef OV_BENCH_SOURCE_DIR
#error "OV_BENCH_SOURCE_DIR names the folder of the companion script"
#endif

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

// What one open and save cost: CPU seconds of the read and the save, peak MB.
struct OpenSaveCost {
  double readCpu = 0;
  double saveCpu = 0;
  double peakMegabytes = 0;
};

// Sends the child's cost through a pipe so the parent can set it beside
// the Python library's.
void reportCost(int fd, const OpenSaveCost& cost) {
  if (fd < 0) return;
  const ssize_t written = write(fd, &cost, sizeof cost);
  (void)written;
}

int openAndSave(std::int64_t n, const std::string& path, const std::string& output, int costFd) {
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
  reportCost(costFd, {readCpu, saveCpu, toMegabytes(ov::bench::peak_memory())});
  return 0;
}

// Runs the companion script on the drawing (no shell: the paths go to it as
// arguments) and reads its line: "read <s> save <s> peak <MB>".
bool pythonOpenSave(const std::string& input, const std::string& output, OpenSaveCost& cost) {
  int out[2];
  if (pipe(out) != 0) return false;
  std::fflush(stdout);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    const std::string script = std::string(OV_BENCH_SOURCE_DIR) + "/ezdxf_open_save.py";
    execl("/usr/bin/python3", "python3", script.c_str(), input.c_str(), output.c_str(),
          static_cast<char*>(nullptr));
    std::_Exit(127);
  }
  close(out[1]);
  std::string text;
  char buffer[512];
  for (ssize_t got; (got = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, got);
  close(out[0]);
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return false;
  }
  return std::sscanf(text.c_str(), "read %lf save %lf peak %lf", &cost.readCpu, &cost.saveCpu,
                     &cost.peakMegabytes) == 3;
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
  // As ovhost does: the first touch of each small page of a growing heap
  // would cost more than the reading itself.
  ov::restartWithLargePages(argv);
  std::vector<std::int64_t> sizes;
  fs::path folder = fs::temp_directory_path() / ("ov_drawing_files_" + std::to_string(getpid()));
  bool keep = false;
  bool compare = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--points" && i + 1 < argc) {
      sizes.push_back(std::stoll(argv[++i]));
    } else if (arg == "--folder" && i + 1 < argc) {
      folder = argv[++i];
    } else if (arg == "--keep") {
      keep = true;
    } else if (arg == "--compare") {
      compare = true;
    } else {
      std::fprintf(stderr,
                   "usage: drawing_files_bench [--points N]... [--folder DIR] [--keep] "
                   "[--compare]\n");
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
    int costs[2] = {-1, -1};
    if (compare && pipe(costs) != 0) return 1;
    if (inChild([&] { return openAndSave(n, drawing, output, costs[1]); }) != 0) ++failures;
    fs::remove(output);
    if (!compare) continue;
    close(costs[1]);
    OpenSaveCost ours;
    const bool got = read(costs[0], &ours, sizeof ours) == static_cast<ssize_t>(sizeof ours);
    close(costs[0]);
    OpenSaveCost theirs;
    if (got && pythonOpenSave(drawing, output, theirs)) {
      const double oursCpu = ours.readCpu + ours.saveCpu;
      const double theirsCpu = theirs.readCpu + theirs.saveCpu;
      std::printf(
          "%9s Python DXF library: read %.2f s cpu, save %.2f s cpu, %.0f MB peak | ours:"
          " %.3f x its time, %.2f x its peak\n",
          "", theirs.readCpu, theirs.saveCpu, theirs.peakMegabytes, oursCpu / theirsCpu,
          ours.peakMegabytes / theirs.peakMegabytes);
    } else {
      std::printf("%9s Python DXF library: not run (/usr/bin/python3 without it?)\n", "");
    }
    fs::remove(output);
  }
  if (!keep) fs::remove_all(folder);
  return failures == 0 ? 0 : 1;
}
