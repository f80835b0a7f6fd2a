// Modules at real sizes, as a user runs them in the console host, one
// ovhost run per size, then ovhost opening the drawing it saved and saving
// it again. Both are child processes (CPU time and peak memory from the
// system: user and system time of the child, the same count for both).
// Per size it prints the run's CPU time, its cost per item, and the run's
// time as a multiple of the open and save of its result; at the end the
// cost per item of the largest size against the smallest's. The run and the
// open and save take turns for a number of rounds (--rounds; 5 for tables
// and reb, 1 for picks); the columns show each side's best round, and the
// table driver's ratio is judged on the median of the rounds' ratios, with
// the user time's ratio beside it.
//
//   ovhost_runs_bench --case tables|picks|reb [--size N]... [--rounds N] [--folder DIR] [--keep]
//
// tables: the table driver registers a database, makes a table of ten
//   columns, writes n rows into it, loads them in row form and in column
//   form and finds the last row by the value of its key column (sizes
//   default to 1k, 10k and 100k rows; the 100k run is judged against 3
//   times the open and save of its result).
// picks: the spot-height command picks n points in one run, each joined to
//   the one before by a line (sizes default to 1k and 10k points).
// reb: relief-reb-import reads one combined REB file of a grid surface of
//   about n triangles (n / 2 points) through its dialog into a new surface
//   (sizes default to 10k, 50k, 100k and 200k triangles). The cost per
//   triangle leaves out a run that loads the module on the empty drawing
//   and saves it, so that the start-up does not flatter the large sizes.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/reb_grid.h"
#include "bench/round_verdict.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/dxf/DxfFile.h"

namespace {

namespace fs = std::filesystem;

// The table driver's run at most this times the open and save of its result.
constexpr double kTablesRunTarget = 3.0;

struct ChildCost {
  int status = -1;
  double cpu = 0;
  double user = 0;
  double peakMegabytes = 0;
};

// Runs a program with its output sent to a file; its CPU time and peak.
ChildCost run(const std::vector<std::string>& args, const fs::path& log) {
  std::fflush(stdout);
  const pid_t pid = fork();
  if (pid == 0) {
    std::FILE* out = std::freopen(log.c_str(), "w", stdout);
    if (!out) std::_Exit(127);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    std::_Exit(127);
  }
  ChildCost cost;
  int status = 0;
  rusage usage{};
  if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return cost;
  cost.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  cost.cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
             static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
  cost.user = static_cast<double>(usage.ru_utime.tv_sec) + static_cast<double>(usage.ru_utime.tv_usec) * 1e-6;
  cost.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;
  return cost;
}

// The script: a table of ten columns (an automatic key, reals and texts),
// n rows written, loaded in row and column form, the last found by its key.
std::string table_script(int rows) {
  std::string columns;
  for (int c = 0; c < 10; ++c)
    columns += " (\"C" + std::to_string(c) + "\" \"\" " +
               (c == 0  ? "3 10 0 64)"
                : c % 2 ? "6 12 2 0)"
                        : "7 20 0 0)");
  std::string script =
      "(kbx \"RegisterAlias\" \"DICT\" \"Gross\" \"gross.mdb\" 0)\n"
      "(kbx \"CreateDBTables\" \"DICT\" \"Gross\" '((\"T\" \"\" 1" +
      columns + ")))\n(setq rs (kbx-rs-make \"DICT\" \"Gross\" \"gross.mdb\" \"T\" '(";
  for (int r = 0; r < rows; ++r) {
    script += "(";
    for (int c = 0; c < 10; ++c)
      script += "(\"C" + std::to_string(c) + "\" . \"" +
                (c == 0 ? std::string() : std::to_string(r * 10 + c)) + "\")";
    script += ")";
  }
  script +=
      ")))\n"
      "(kbx \"UpdateTableData\" rs 8)\n"
      "(kbx \"LoadTableData\" \"DICT\" \"Gross\" \"T\" \"Alle\")\n"
      "(kbx \"LoadColumnData\" \"DICT\" \"Gross\" \"T\" '(\"C0\" \"C5\"))\n"
      "(kbx \"LoadRowRecords\" nil \"DICT\" \"Gross\" \"T\" \"C0\" \"" +
      std::to_string(rows) + "\" 0)\n";
  return script;
}

// The pick run: the input dialog off, n points along a gentle slope, an
// empty line ends the run, the palette closed.
std::string pick_script(int points) {
  std::string script = "OVAX_3Dfall\n@set 1011 off\n@set 1006 on\n@click 1009\n";
  char line[96];
  for (int i = 0; i < points; ++i) {
    std::snprintf(line, sizeof line, "%d,%d,%.3f\n", (i % 100) * 10, (i / 100) * 10, 100.0 + 0.001 * i);
    script += line;
  }
  return script + "\n@click Cancel\n";
}

// The grid side whose 2 (k - 1)^2 triangles come nearest n.
std::size_t reb_grid_side(int triangles) {
  std::size_t k = 2;
  while (2 * k * k < static_cast<std::size_t>(triangles)) ++k;
  return k + 1;
}

// The import by its dialog: the file button chooses all three fields.
std::string reb_script(const fs::path& file) {
  return "relief-reb-import\n@click 1476\n@file " + file.string() + "\n@click OK\n";
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> sizes;
  fs::path folder = fs::temp_directory_path() / ("ov_ovhost_runs_" + std::to_string(getpid()));
  bool keep = false;
  std::string what;
  int rounds = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--size" && i + 1 < argc)
      sizes.push_back(std::stoi(argv[++i]));
    else if (arg == "--rounds" && i + 1 < argc)
      rounds = std::max(1, std::stoi(argv[++i]));
    else if (arg == "--case" && i + 1 < argc)
      what = argv[++i];
    else if (arg == "--folder" && i + 1 < argc)
      folder = argv[++i];
    else if (arg == "--keep")
      keep = true;
    else {
      what.clear();
      break;
    }
  }
  const bool tables = what == "tables", reb = what == "reb";
  if (!tables && !reb && what != "picks") {
    std::fprintf(stderr,
                 "usage: ovhost_runs_bench --case tables|picks|reb [--size N]... [--rounds N] [--folder DIR] "
                 "[--keep]\n");
    return 2;
  }
  if (rounds == 0) rounds = tables || reb ? ov::bench::kVerdictRounds : 1;
  if (sizes.empty())
    sizes = tables ? std::vector<int>{1000, 10000, 100000}
            : reb  ? std::vector<int>{10000, 50000, 100000, 200000}
                   : std::vector<int>{1000, 10000};
  const char* item = tables ? "row" : reb ? "triangle" : "point";
  const char* module = tables ? "ovhv_kbx" : reb ? "relief" : "Vuzad";
  fs::create_directories(folder);
  const std::string ovhost = OVHOST_PATH;
  int failures = 0;
  double first_per_row = 0, last_per_row = 0;
  // The start-up, the empty drawing's load and save: left out of the cost
  // per triangle.
  double base_cpu = 0;
  if (reb) {
    const fs::path dir = folder / "base";
    fs::create_directories(dir);
    AcDbDatabase db;
    if (!ov::writeDxf(db, (dir / "empty.dxf").string())) return 1;
    std::ofstream(dir / "script.scr", std::ios::binary) << "\n";
    double best = 0;
    for (int round = 0; round < 3; ++round) {
      const ChildCost base = run(
          {ovhost, "--home", (dir / "home").string(), "--load", module, "--script",
           (dir / "script.scr").string(), "-o", (dir / "saved.dxf").string(), (dir / "empty.dxf").string()},
          dir / "run.log");
      if (base.status != 0) {
        std::fprintf(stderr, "the base run failed (see %s)\n", dir.c_str());
        return 1;
      }
      best = round == 0 ? base.cpu : std::min(best, base.cpu);
    }
    base_cpu = best;
    std::printf("start-up, empty drawing loaded and saved: %.3f s cpu (left out of the cost per %s)\n",
                base_cpu, item);
  }
  if (rounds > 1)
    std::printf("best of %d rounds for each side, the two taking turns; the ratio judged on their median\n",
                rounds);
  std::printf("%8ss %12s %10s %s %12s %14s %12s %10s\n", item, "run cpu s", "us per", item, "run peak MB",
              "open+save cpu", "saved MB", "run:open+save");
  for (const int rows : sizes) {
    const fs::path dir = folder / (what + "_" + std::to_string(rows));
    fs::create_directories(dir);
    const fs::path empty = dir / "empty.dxf", saved = dir / "saved.dxf", resaved = dir / "resaved.dxf";
    AcDbDatabase db;
    if (!ov::writeDxf(db, empty.string())) {
      std::fprintf(stderr, "cannot write %s\n", empty.c_str());
      return 1;
    }
    std::string script;
    if (reb) {
      const fs::path file = dir / "grid.reb";
      std::ofstream(file, std::ios::binary) << ov::terrain::bench::reb_grid_file(reb_grid_side(rows));
      script = reb_script(file);
    } else {
      script = tables ? table_script(rows) : pick_script(rows);
    }
    std::ofstream(dir / "script.scr", std::ios::binary) << script;
    // The run and the open and save of its result take turns; each side
    // counts its best round.
    ChildCost modules, plain;
    ov::bench::RoundVerdict verdict;
    for (int round = 0; round < rounds; ++round) {
      const ChildCost once = run({ovhost, "--home", (dir / "home").string(), "--load", module, "--script",
                                  (dir / "script.scr").string(), "-o", saved.string(), empty.string()},
                                 dir / "run.log");
      if (round == 0 || once.status != 0 || once.cpu < modules.cpu) modules = once;
      if (once.status != 0) break;
      const ChildCost again =
          run({ovhost, "--home", (dir / "home").string(), "-o", resaved.string(), saved.string()},
              dir / "resave.log");
      if (round == 0 || again.status != 0 || again.cpu < plain.cpu) plain = again;
      if (again.status != 0) break;
      verdict.add(once.cpu, again.cpu, once.user, again.user);
    }
    if (modules.status != 0 || plain.status != 0) {
      std::printf("%8d FAILED (see %s)\n", rows, dir.c_str());
      ++failures;
      continue;
    }
    const double per_row = (modules.cpu - base_cpu) * 1e6 / rows;
    if (first_per_row == 0) first_per_row = per_row;
    last_per_row = per_row;
    std::printf("%9d %12.3f %16.2f %12.0f %14.3f %12.1f %10.2f\n", rows, modules.cpu, per_row,
                modules.peakMegabytes, plain.cpu, static_cast<double>(fs::file_size(saved)) / (1 << 20),
                plain.cpu > 0 ? modules.cpu / plain.cpu : 0.0);
    if (tables && rounds > 1) verdict.print("          run : open + save of its result", kTablesRunTarget);
    if (!keep) fs::remove_all(dir);
  }
  if (sizes.size() > 1 && first_per_row > 0)
    std::printf("cost per %s, largest size : smallest  %.2f\n", item, last_per_row / first_per_row);
  if (!keep) fs::remove_all(folder);
  return failures == 0 ? 0 : 1;
}
