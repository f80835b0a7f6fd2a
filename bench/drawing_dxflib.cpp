// Opening and saving a drawing against a C++ streaming DXF parser that
// keeps nothing: the parser's read alone is the least any reader pays for
// the file's bytes, so our whole open into the database plus the save is
// judged by its ratio to that. Each step runs in a child process of its
// own (its peak memory is its own); the rounds alternate the two so a
// swing of the shared machine's speed meets both alike.
//
//   drawing_dxflib_bench [--rounds N] FILE...
//
// Files: drawings as the user has them, e.g. the TIN drawings that
// `terrain_workflow_bench --only tin --keep --folder DIR` leaves behind.
// Per round it prints the parser's CPU time and peak, ours (read, save,
// peak), our time as a share of the parser's, and our peak as a share of
// the file's size. The peak is judged by what is left of it once the peak
// of opening and saving an empty drawing (measured the same way each round:
// the process, the code it runs and the database's fixed part) is taken
// off, as a share of the file's size; the whole peak stands beside it.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>

#include "bench/round_verdict.h"
#include "bench/terrain_points.h"
#include "platform/base/LargePages.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/dxf/DxfFile.h"

namespace {

namespace fs = std::filesystem;

// Our open and save at most this share of the parser's read; our peak
// above the empty drawing's at most this times the file's size.
constexpr double kTimeTarget = 0.35;
constexpr double kPeakTarget = 1.5;

double toMegabytes(std::size_t bytes) { return static_cast<double>(bytes) / (1 << 20); }

// What a child measured, sent back through a pipe.
struct Cost {
  double readCpu = 0;
  double saveCpu = 0;
  double user = 0;  // user seconds alone of the read and the save
  double peakMegabytes = 0;
  std::int64_t entities = 0;
};

// Counts what the parser hands over, so nothing of its work is skipped.
class Counter : public DL_CreationAdapter {
 public:
  void addPoint(const DL_PointData&) override { ++entities; }
  void add3dFace(const DL_3dFaceData&) override { ++entities; }
  void addLine(const DL_LineData&) override { ++entities; }
  void addPolyline(const DL_PolylineData&) override { ++entities; }
  void addVertex(const DL_VertexData&) override { ++entities; }
  void addXDataInt(int, int) override { ++items; }
  std::int64_t entities = 0;
  std::int64_t items = 0;
};

int parseAlone(const std::string& path, Cost& cost) {
  const ov::bench::CpuTimes start = ov::bench::cpu_times();
  Counter counter;
  DL_Dxf parser;
  if (!parser.in(path, &counter)) return 1;
  const ov::bench::CpuTimes end = ov::bench::cpu_times();
  cost.readCpu = end.user + end.system - start.user - start.system;
  cost.user = end.user - start.user;
  cost.peakMegabytes = toMegabytes(ov::bench::peak_memory());
  cost.entities = counter.entities;
  return 0;
}

int openAndSave(const std::string& path, const std::string& output, Cost& cost) {
  const double startUser = ov::bench::cpu_times().user;
  const double start = ov::bench::cpu_seconds();
  AcDbDatabase db(false);
  ov::DxfReadReport report;
  if (!ov::readDxf(path, db, report)) {
    std::fprintf(stderr, "cannot read %s: %s\n", path.c_str(), report.error.c_str());
    return 1;
  }
  const double read = ov::bench::cpu_seconds();
  if (!ov::writeDxf(db, output)) return 1;
  cost.readCpu = read - start;
  cost.saveCpu = ov::bench::cpu_seconds() - read;
  cost.user = ov::bench::cpu_times().user - startUser;
  cost.peakMegabytes = toMegabytes(ov::bench::peak_memory());
  return 0;
}

template <typename F>
bool inChild(F&& body, Cost& cost) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return false;
  std::fflush(stdout);
  const pid_t pid = fork();
  if (pid == 0) {
    close(pipeFds[0]);
    Cost measured;
    const int status = body(measured);
    if (status == 0) {
      const ssize_t written = write(pipeFds[1], &measured, sizeof measured);
      (void)written;
    }
    std::_Exit(status);
  }
  close(pipeFds[1]);
  const bool got = read(pipeFds[0], &cost, sizeof cost) == static_cast<ssize_t>(sizeof cost);
  close(pipeFds[0]);
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return false;
  return got && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  ov::restartWithLargePages(argv);
  int rounds = ov::bench::kVerdictRounds;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--rounds" && i + 1 < argc)
      rounds = std::max(1, std::atoi(argv[++i]));
    else if (!arg.empty() && arg[0] != '-')
      files.push_back(arg);
    else {
      std::fprintf(stderr, "usage: drawing_dxflib_bench [--rounds N] FILE...\n");
      return 2;
    }
  }
  if (files.empty()) {
    std::fprintf(stderr, "usage: drawing_dxflib_bench [--rounds N] FILE...\n");
    return 2;
  }
  // An empty drawing, saved as the host saves a new one (in a child: what
  // this process holds its children start with).
  const std::string empty =
      (fs::temp_directory_path() / ("ov_dxflib_empty_" + std::to_string(getpid()) + ".dxf")).string();
  Cost unused;
  if (!inChild([&](Cost&) { return ov::writeDxf(AcDbDatabase(true), empty) ? 0 : 1; }, unused)) {
    std::fprintf(stderr, "cannot write %s\n", empty.c_str());
    return 1;
  }
  int failures = 0;
  for (const std::string& file : files) {
    std::error_code error;
    const auto size = fs::file_size(file, error);
    if (error) {
      std::fprintf(stderr, "cannot read %s\n", file.c_str());
      ++failures;
      continue;
    }
    const std::string output =
        (fs::temp_directory_path() / ("ov_dxflib_" + std::to_string(getpid()) + ".dxf")).string();
    std::printf("%s: %.1f MB\n", file.c_str(), toMegabytes(size));
    ov::bench::RoundVerdict verdict;
    for (int round = 0; round < rounds; ++round) {
      Cost parser, ours, fixed;
      // Alternate which goes first, so neither always meets a warm cache.
      bool ok;
      if (round % 2 == 0)
        ok = inChild([&](Cost& c) { return parseAlone(file, c); }, parser) &&
             inChild([&](Cost& c) { return openAndSave(file, output, c); }, ours);
      else
        ok = inChild([&](Cost& c) { return openAndSave(file, output, c); }, ours) &&
             inChild([&](Cost& c) { return parseAlone(file, c); }, parser);
      ok = ok && inChild([&](Cost& c) { return openAndSave(empty, output, c); }, fixed);
      fs::remove(output, error);
      if (!ok) {
        std::fprintf(stderr, "round %d failed\n", round + 1);
        ++failures;
        break;
      }
      const double oursCpu = ours.readCpu + ours.saveCpu;
      verdict.add(oursCpu, parser.readCpu, ours.user, parser.user);
      std::printf(
          "  round %d: parser %.2f s cpu %.0f MB peak (%lld entities) | ours: read %.2f s save %.2f s cpu"
          " %.1f MB peak | time %.3f x the parser's (target at most %.2f; the empty drawing's open and"
          " save %.3f s of it) | peak %.2f x the file, above the empty drawing's %.1f MB: %.2f x the file"
          " (target at most %.1f)\n",
          round + 1, parser.readCpu, parser.peakMegabytes, static_cast<long long>(parser.entities),
          ours.readCpu, ours.saveCpu, ours.peakMegabytes, oursCpu / parser.readCpu, kTimeTarget,
          fixed.readCpu + fixed.saveCpu, ours.peakMegabytes / toMegabytes(size), fixed.peakMegabytes,
          (ours.peakMegabytes - fixed.peakMegabytes) / toMegabytes(size), kPeakTarget);
    }
    verdict.print("  open + save : the parser's read", kTimeTarget);
  }
  std::error_code ignored;
  fs::remove(empty, ignored);
  return failures == 0 ? 0 : 1;
}
