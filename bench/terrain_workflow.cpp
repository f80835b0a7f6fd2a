// The user's whole path on a large surface, as the console host runs it:
// open a drawing of n survey points, load the terrain module, run
// relief-tin with the surface dialog and the drawing question answered, and
// save. Each phase is printed with its wall time, its CPU time and the peak
// resident memory reached by its end, so that the wait a user sees can be
// laid against the triangulation inside it.
//
//   terrain_workflow_bench [--points N]... [--folder DIR] [--keep] [--contours]
//                          [--only plain|module|tin] [--drawn] [--repeat N] [--rounds N]
//
// Sizes default to 100k and 1M points. Each drawing is made once by the
// module's own writers (in a child process, so its memory does not count)
// and kept in DIR (default: a folder in the temporary folder) with --keep,
// as is the drawing each run saved last.
// Every run is a child process of its own; three runs per size:
//   plain   open and save, no module loaded
//   module  open, load the terrain module, save
//   tin     open, load the module, relief-tin, save (the phases)
// With --contours a fourth run goes on after relief-tin with relief-iso
// (the settings dialog's interval 1, drawn): its time, the contour vertices
// it wrote and the cost per vertex, which must stay flat as the size grows.
// (Contours at 10k and 100k triangles: --points 5000 --points 50000.)
// With --analysis another run goes on after relief-tin with relief-tinexpo
// (the first stored series, drawn), relief-gefpl in filled and in arrow
// mode: each with its time per triangle, which must stay flat.
// --only runs one of the three (to profile a run without the others).
// After the tin run a last run opens the drawing it saved and saves it
// again: the tin run's CPU time is judged against that one's (at most
// 1.2 times), its peak against 1 GB at 1M points and 120 MB at 100k.
// With --drawn three more runs go on after relief-tin with one command
// each that writes an entity per triangle, contour vertex or grid cell:
// relief-tinzeich, relief-iso (drawn) and relief-tgrd (a grid of about as
// many cells as the TIN has triangles); each prints the objects it made and
// its CPU time per one (user and system apart, and the page faults), and at
// the end the ratio of that cost at the largest size to the smallest's
// (flat: near 1). (100k and 1M triangles: --points 50000 --points 500000.)
// relief-iso is judged per vertex written (each run prints its cost per
// triangle of the TIN it walks beside it): its interval is 1 at 50000
// points and shrinks with the square root of the points, so that the vertices grow in proportion to the
// triangles (a contour crosses a number of triangles that grows with the square root of their count; at one
// interval the vertices would grow by about 3 from 100k to 1M triangles while the triangles grow by 10). It
// runs --repeat times (default 5; its contours erased between runs), since a run at 100k triangles takes some
// tens of milliseconds: the first run and the best are printed, and the ratios of both (the best judged). The
// ratios are of the whole CPU time (user + system), since the user waits for both; beside them stand the user
// time's ratio alone and the system time per object at both sizes: memory a command touches for the first
// time costs system time that swings with the machine's other work.
// --rounds N runs everything N times over (the drawings made once) and
// prints each round's ratios, then all rounds' ratios per command and the
// verdict on their median (the relief-tin path's ratio too).
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/round_verdict.h"
#include "bench/terrain_points.h"
#include "platform/base/LargePages.h"
#include "platform/base/ScriptedDriver.h"
#include "platform/base/Services.h"
#include "platform/base/Transcript.h"
#include "platform/base/TranscriptKeeping.h"
#include "platform/cad/app/CommandLine.h"
#include "platform/cad/app/ModuleManager.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/ObjectStub.h"
#include "platform/cad/db/Polyline.h"
#include "platform/cad/db/SimpleEntities.h"
#include "platform/cad/dxf/DxfFile.h"
#include "platform/cad/ed/Documents.h"
#include "platform/core/CoreFunctions.h"
#include "terrain/host/DrawingContext.h"
#include "terrain/host/HostCalls.h"
#include "terrain/store/SurfaceStorage.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

double megabytes(std::size_t bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

// Phases of one run, measured from the start of the child process.
class PhaseClock {
 public:
  void mark(const std::string& name) {
    const auto now = Clock::now();
    const double cpu = ov::bench::cpu_seconds();
    std::printf("  %-28s %8.3f s %8.3f s cpu %8.0f MB peak %8.0f MB now\n", name.c_str(),
                std::chrono::duration<double>(now - last_).count(), cpu - last_cpu_,
                megabytes(ov::bench::peak_memory()), megabytes(ov::bench::current_memory()));
    std::fflush(stdout);
    last_ = now;
    last_cpu_ = cpu;
  }

 private:
  Clock::time_point last_ = Clock::now();
  double last_cpu_ = ov::bench::cpu_seconds();
};

// Writes a drawing of n survey points of one surface, "Gelände" on layer
// GELAENDE, with the module's writers: uniform random plan positions on a
// smooth slope, rounded to millimetres as a survey delivers them.
int make_drawing(std::size_t n, const std::string& path) {
  using namespace ov::terrain;
  ov::ScopedScriptedDriver driver;
  ov::installDxfDrawingFiles();
  ov::core::install();
  if (!acDocManager->ovNewDocument("bench.dwg")) return 1;
  DtmSurface* surface = new_surface("GELAENDE", "Bench");
  if (!surface) return 1;
  auto points = std::make_unique<DtmPointArray>();
  std::uint32_t id = 0;
  for (const ov::bench::PlanXY& xy : ov::bench::make_points(ov::bench::PointLayout::Uniform, n)) {
    DtmPoint& p = points->add();
    p.x = std::round(xy.x * 1000.0) / 1000.0;
    p.y = std::round(xy.y * 1000.0) / 1000.0;
    p.z = std::round((100.0 + 0.01 * xy.x + 0.02 * xy.y + 3.0 * std::sin(xy.x / 90.0)) * 1000.0) / 1000.0;
    p.element_id = ++id;
    p.set_integer_number(static_cast<std::int32_t>(id));
  }
  write_points(*points, surface->layer, true);
  surface_id(*surface, id);
  if (working_database()->saveAs(path.c_str()) != Acad::eOk) return 1;
  acDocManager->ovCloseAll();
  return 0;
}

enum class Run { Plain, Module, Tin, Contours, Analysis, Resave, DrawTin, DrawContours, DrawGrid };

std::optional<Run> run_named(const std::string& name) {
  if (name == "plain") return Run::Plain;
  if (name == "module") return Run::Module;
  if (name == "tin") return Run::Tin;
  return std::nullopt;
}

bool runs_tin(Run run) { return run != Run::Plain && run != Run::Module && run != Run::Resave; }

// The contour interval of the --drawn run at that many points: 1 at 50000,
// shrinking with the square root of the points.
double drawn_contour_interval(std::size_t points) {
  return std::sqrt(50000.0 / static_cast<double>(std::max<std::size_t>(points, 1)));
}

// The command a --drawn run times after relief-tin, with its answers.
const char* drawn_script(Run run, std::size_t points) {
  static std::string grid, contours;
  switch (run) {
    case Run::DrawTin:
      return "relief-tinzeich\n";
    case Run::DrawContours: {
      // The class list's first row gets the interval.
      char text[128];
      std::snprintf(text, sizeof text,
                    "relief-iso\n@select 1245 #0\n@set 1248 %.4f\n@click 1263\n@click OK\nJ\n",
                    drawn_contour_interval(points));
      contours = text;
      return contours.c_str();
    }
    case Run::DrawGrid: {
      // About as many grid cells' triangles as the TIN has triangles.
      char text[64];
      std::snprintf(text, sizeof text, "relief-tgrd\n%.4f\n\n",
                    1000.0 / std::sqrt(static_cast<double>(points)));
      grid = text;
      return grid.c_str();
    }
    default:
      return nullptr;
  }
}

// The vertices of the contour polylines in a saved drawing (LWPOLYLINEs on
// the layers "<surface>_ISO"), read off the DXF's group pairs.
std::size_t contour_vertices(const std::string& dxf) {
  std::ifstream in(dxf);
  std::size_t count = 0, vertices = 0;
  bool polyline = false, on_contour_layer = false;
  std::string code, value;
  while (std::getline(in, code) && std::getline(in, value)) {
    if (!value.empty() && value.back() == '\r') value.pop_back();
    const int group = std::atoi(code.c_str());
    if (group == 0) {
      if (polyline && on_contour_layer) count += vertices;
      polyline = value == "LWPOLYLINE";
      on_contour_layer = false;
      vertices = 0;
    } else if (group == 8) {
      on_contour_layer = value.size() > 4 && value.compare(value.size() - 4, 4, "_ISO") == 0;
    } else if (group == 10) {
      ++vertices;
    }
  }
  return count;
}

// The 3DFACEs in a saved drawing.
std::size_t face_count(const std::string& dxf) {
  std::ifstream in(dxf);
  std::size_t count = 0;
  std::string code, value;
  while (std::getline(in, code) && std::getline(in, value)) {
    if (!value.empty() && value.back() == '\r') value.pop_back();
    count += std::atoi(code.c_str()) == 0 && value == "3DFACE";
  }
  return count;
}

// CPU seconds, user and system apart, and page faults of this process.
struct Usage {
  double user = 0;
  double system = 0;
  long minor_faults = 0;
  long major_faults = 0;

  static Usage now() {
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    Usage u;
    u.user = static_cast<double>(r.ru_utime.tv_sec) + static_cast<double>(r.ru_utime.tv_usec) * 1e-6;
    u.system = static_cast<double>(r.ru_stime.tv_sec) + static_cast<double>(r.ru_stime.tv_usec) * 1e-6;
    u.minor_faults = r.ru_minflt;
    u.major_faults = r.ru_majflt;
    return u;
  }
  Usage operator-(const Usage& o) const {
    return {user - o.user, system - o.system, minor_faults - o.minor_faults, major_faults - o.major_faults};
  }
  double cpu() const { return user + system; }
};

// One timed run of a drawn command: its usage and what it made.
struct DrawnRun {
  Usage usage;
  std::size_t objects = 0;
  std::size_t vertices = 0;
};

void print_drawn_run(const char* label, const DrawnRun& run, std::size_t made, const char* unit,
                     std::size_t triangles) {
  const double per = made ? run.usage.cpu() * 1e6 / static_cast<double>(made) : 0.0;
  std::printf("  %-28s %8.3f s cpu (user %.3f, system %.3f), %ld page faults, %.2f us per %s", label,
              run.usage.cpu(), run.usage.user, run.usage.system,
              run.usage.minor_faults + run.usage.major_faults, per, unit);
  if (triangles)
    std::printf(", %.3f us per triangle", run.usage.cpu() * 1e6 / static_cast<double>(triangles));
  std::printf("\n");
}

// What ovhost does with `--load relief --script` on the drawing, phase by
// phase. The command's own phases are read off its command-line output.
int run_user_path(Run run, const std::string& drawing, const std::string& output, std::size_t points,
                  const std::string& result_file, int repeats) {
  PhaseClock clock;
  std::vector<std::string> modulePath{OV_MODULE_DIR};
  ov::ModuleManager::instance().setSearchPath(modulePath);
  ov::ScopedScriptedDriver driver;
  if (runs_tin(run)) driver->addScript("relief-tin\n@select 1071 #0\n@click OK\nJ\n");
  // Marks the ends of the command's phases by what it prints.
  ov::transcript().setListener(
      [&](const ov::TranscriptEntry& e) {
        if (e.kind == ov::TranscriptKind::Output && e.text.find("Punkte eingelesen") != std::string::npos)
          clock.mark("surface read (points)");
        else if (e.kind == ov::TranscriptKind::Output &&
                 e.text.find("Dreiecken erzeugt") != std::string::npos)
          clock.mark("lines, faces, triangulation");
        else if (e.kind == ov::TranscriptKind::Prompt && e.text.find("TIN Zeichnen") != std::string::npos)
          clock.mark("preview drawn");
      },
      {ov::TranscriptKind::Output, ov::TranscriptKind::Prompt});
  ov::setTranscriptKeeping(false);
  ov::installDxfDrawingFiles();
  ov::initHost();
  clock.mark("start");
  std::string error;
  AcApDocument* doc = acDocManager->ovOpenDocument(drawing, &error);
  if (!doc) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  clock.mark("drawing read");
  if (run != Run::Plain && run != Run::Resave) {
    if (!ov::ModuleManager::instance().load("relief", error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
    clock.mark("module loaded");
  }
  if (runs_tin(run)) {
    if (ov::CommandLine::runAll() != 0) {
      std::fprintf(stderr, "the script failed\n");
      return 1;
    }
    clock.mark("faces written");
  }
  if (const char* script = drawn_script(run, points)) {
    AcDbDatabase* db = doc->database();
    // The triangles of the TIN the command walks: the faces relief-tin wrote.
    std::size_t triangles = 0;
    for (std::size_t i = 0; i < db->ovStubs().size(); ++i)
      if (const AcDbObject* object = db->ovStubAt(i)->object.get())
        triangles += AcDbFace::cast(object) && !object->isErased();
    const bool contours = run == Run::DrawContours;
    std::vector<DrawnRun> timed;
    for (int round = 0; round < (contours ? repeats : 1); ++round) {
      if (round > 0) {
        // The contours of the run before go; erasing them is not timed.
        driver->addScript("relief-isol\xC3\xB6\n");  // UTF-8, as a script gives it
        if (ov::CommandLine::runAll() != 0) {
          std::fprintf(stderr, "erasing the contours failed\n");
          return 1;
        }
      }
      driver->addScript(script);
      const std::size_t before = db->ovStubs().size();
      const Usage start = Usage::now();
      if (ov::CommandLine::runAll() != 0) {
        std::fprintf(stderr, "%s failed\n", script);
        return 1;
      }
      DrawnRun made;
      made.usage = Usage::now() - start;
      made.objects = db->ovStubs().size() - before;
      if (contours)
        for (std::size_t i = before; i < db->ovStubs().size(); ++i)
          if (const auto* polyline = AcDbPolyline::cast(db->ovStubAt(i)->object.get()))
            made.vertices += polyline->numVerts();
      timed.push_back(made);
    }
    clock.mark(std::string(script, std::strcspn(script, "\n")));
    // Contours are judged per vertex written and per triangle walked, the
    // others per object.
    const DrawnRun& first = timed.front();
    const DrawnRun& best =
        *std::min_element(timed.begin(), timed.end(),
                          [](const DrawnRun& a, const DrawnRun& b) { return a.usage.cpu() < b.usage.cpu(); });
    const char* unit = contours ? "vertex" : "object";
    const auto made = [&](const DrawnRun& r) { return contours ? r.vertices : r.objects; };
    if (contours)
      std::printf("  %-28s %8zu polylines %8zu vertices over %zu triangles, interval %.4f\n", "made",
                  first.objects, first.vertices, triangles, drawn_contour_interval(points));
    else
      std::printf("  %-28s %8zu objects\n", "made", first.objects);
    print_drawn_run(contours ? "first run" : "run", first, made(first), unit, contours ? triangles : 0);
    if (timed.size() > 1) {
      char label[64];
      std::snprintf(label, sizeof label, "best of %zu", timed.size());
      print_drawn_run(label, best, made(best), unit, triangles);
    }
    if (std::FILE* f = std::fopen(result_file.c_str(), "w")) {
      const auto per = [](double seconds, std::size_t n) {
        return n ? seconds / static_cast<double>(n) : 0.0;
      };
      // The judged run's user and system time per object apart: where the
      // system time of memory touched for the first time alone breaks the
      // flatness, the user time shows it.
      std::fprintf(f, "%.17g %.17g %.17g %.17g\n", per(first.usage.cpu(), made(first)),
                   per(best.usage.cpu(), made(best)), per(best.usage.user, made(best)),
                   per(best.usage.system, made(best)));
      std::fclose(f);
    }
  }
  double iso_seconds = -1.0;
  if (run == Run::Contours) {
    driver->addScript("relief-iso\n@click OK\nJ\n");
    const auto start = Clock::now();
    if (ov::CommandLine::runAll() != 0) {
      std::fprintf(stderr, "relief-iso failed\n");
      return 1;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    clock.mark("relief-iso");
    iso_seconds = seconds;
  }
  std::vector<std::pair<const char*, double>> analyses;
  if (run == Run::Analysis) {
    const std::pair<const char*, const char*> steps[] = {
        {"relief-tinexpo", "relief-tinexpo\n@click OK\nJ\n"},
        {"relief-gefpl filled", "relief-gefpl\n@set 1400 on\n@click 1377\n\n"},
        {"relief-gefpl arrows", "relief-gefpl\n@set 1401 on\n@click 1377\n\n"}};
    for (const auto& [name, script] : steps) {
      driver->addScript(script);
      const auto start = Clock::now();
      if (ov::CommandLine::runAll() != 0) {
        std::fprintf(stderr, "%s failed\n", name);
        return 1;
      }
      analyses.emplace_back(name, std::chrono::duration<double>(Clock::now() - start).count());
      clock.mark(name);
    }
  }
  if (!ov::saveDocument(doc, output, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  clock.mark("drawing saved");
  if (!analyses.empty()) {
    const std::size_t faces = face_count(output);
    for (const auto& [name, seconds] : analyses)
      std::printf("  %-28s %8zu triangles %8.2f us per triangle\n", name, faces,
                  faces ? seconds * 1e6 / static_cast<double>(faces) : 0.0);
    std::fflush(stdout);
  }
  if (iso_seconds >= 0.0) {
    const std::size_t vertices = contour_vertices(output);
    std::printf("  %-28s %8zu vertices %8.2f us per vertex\n", "contours written", vertices,
                vertices ? iso_seconds * 1e6 / static_cast<double>(vertices) : 0.0);
    std::fflush(stdout);
  }
  return 0;
}

// A drawn command's cost at one size, per object (per vertex for
// contours): its first run and its best in user + system time, and the best
// run's user and system time apart.
struct DrawnCosts {
  double first = 0;
  double best = 0;
  double user = 0;
  double system = 0;
};

// The largest size's cost against the smallest's: user + system (judged),
// user alone.
struct DrawnRatios {
  double cpu = 0;
  double user = 0;
};

// Flat: the cost per object at the largest size at most this times the
// smallest's.
constexpr double kFlatLimit = 1.2;
// The whole relief-tin path at most this times the open and save of its saved drawing.
constexpr double kTinPathTarget = 1.2;

const char* run_title(Run run) {
  switch (run) {
    case Run::Plain:
      return "plain (open, save)";
    case Run::Module:
      return "module (open, load, save)";
    case Run::Tin:
      return "tin (open, load, relief-tin, save)";
    case Run::Analysis:
      return "analysis (open, load, relief-tin, relief-tinexpo, relief-gefpl twice, save)";
    case Run::Contours:
      return "contours (open, load, relief-tin, relief-iso, save)";
    case Run::Resave:
      return "resave (open the tin run's drawing, save)";
    case Run::DrawTin:
      return "drawn (open, load, relief-tin, relief-tinzeich, save)";
    case Run::DrawContours:
      return "drawn (open, load, relief-tin, relief-iso drawn, save)";
    case Run::DrawGrid:
      return "drawn (open, load, relief-tin, relief-tgrd, save)";
  }
  return "";
}

const char* drawn_command(Run run) {
  return run == Run::DrawTin ? "relief-tinzeich" : run == Run::DrawContours ? "relief-iso" : "relief-tgrd";
}

// One round's flatness of a drawn command: the cost per object (contours:
// per vertex written, the best of the repeated runs) at the largest size
// against the smallest, on user + system time, and beside it the user time
// alone and the system time per object at both sizes, since the system time
// of memory touched for the first time swings with the machine.
DrawnRatios print_drawn_ratios(Run run, const std::pair<std::size_t, DrawnCosts>& smallest,
                               const std::pair<std::size_t, DrawnCosts>& largest) {
  const auto ratio = [](double large, double small) { return small > 0 ? large / small : 0.0; };
  const DrawnCosts& s = smallest.second;
  const DrawnCosts& l = largest.second;
  const bool contours = run == Run::DrawContours;
  DrawnRatios r{ratio(l.best, s.best), ratio(l.user, s.user)};
  std::printf("%s: cost per %s at %zu points : at %zu points (user + system)  %.2f (target at most %.1f)",
              drawn_command(run), contours ? "vertex" : "object", largest.first, smallest.first, r.cpu,
              kFlatLimit);
  if (contours) std::printf(", first run %.2f", ratio(l.first, s.first));
  std::printf("; user alone %.2f; system %.3f us per %s at %zu points, %.3f at %zu points\n", r.user,
              s.system * 1e6, contours ? "vertex" : "object", smallest.first, l.system * 1e6, largest.first);
  return r;
}

struct ChildResult {
  int status = -1;
  double wall = 0;
  double cpu = 0;
  double user = 0;
  double peak_mb = 0;
};

template <typename F>
ChildResult in_child(F&& body) {
  std::fflush(stdout);
  const auto start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) std::_Exit(body());
  ChildResult result;
  int status = 0;
  rusage usage{};
  if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return result;
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.wall = std::chrono::duration<double>(Clock::now() - start).count();
  result.cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
               static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
  result.user =
      static_cast<double>(usage.ru_utime.tv_sec) + static_cast<double>(usage.ru_utime.tv_usec) * 1e-6;
  result.peak_mb = static_cast<double>(usage.ru_maxrss) / 1024.0;
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  // As ovhost does: the runs below are the console host's path.
  ov::restartWithLargePages(argv);
  std::vector<std::size_t> sizes;
  fs::path folder = fs::temp_directory_path() / ("ov_terrain_workflow_" + std::to_string(getpid()));
  bool keep = false;
  bool contours = false;
  bool analysis = false;
  bool drawn = false;
  int repeats = 5;
  int rounds = 1;
  std::string only;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--points" && i + 1 < argc)
      sizes.push_back(std::stoul(argv[++i]));
    else if (arg == "--folder" && i + 1 < argc)
      folder = argv[++i];
    else if (arg == "--keep")
      keep = true;
    else if (arg == "--contours")
      contours = true;
    else if (arg == "--analysis")
      analysis = true;
    else if (arg == "--drawn")
      drawn = true;
    else if (arg == "--repeat" && i + 1 < argc && std::atoi(argv[i + 1]) > 0)
      repeats = std::atoi(argv[++i]);
    else if (arg == "--rounds" && i + 1 < argc && std::atoi(argv[i + 1]) > 0)
      rounds = std::atoi(argv[++i]);
    else if (arg == "--only" && i + 1 < argc && run_named(argv[i + 1]))
      only = argv[++i];
    else {
      std::fprintf(
          stderr,
          "usage: terrain_workflow_bench [--points N]... [--folder DIR] [--keep] [--contours] [--analysis]"
          " [--only plain|module|tin] [--drawn] [--repeat N] [--rounds N]\n");
      return 2;
    }
  }
  if (sizes.empty()) sizes = {100'000, 1'000'000};
  fs::create_directories(folder);
  ov::services().setHomeDir((folder / "home").string());
  if (analysis) {
    // The series relief-tinexpo offers first.
    fs::create_directories(folder / "home/user");
    std::ofstream((folder / "home/user/relief.ini").string(), std::ios::binary)
        << "[RELIEF ColorSQ]\r\nBench=0,0,80,20,1,40,3,60,5\r\n";
  }

  int failures = 0;
  const std::string result_file = (folder / "result.txt").string();
  // Each drawn command's ratios of every round, for the summary.
  std::map<Run, std::vector<DrawnRatios>> ratios;
  // The relief-tin path against the resave of its drawing, per size, over the rounds.
  std::map<std::size_t, ov::bench::RoundVerdict> tin_verdicts;
  for (int round = 1; round <= rounds; ++round) {
    if (rounds > 1) std::printf("round %d of %d\n", round, rounds);
    // The drawn runs' costs by command, per size in order (see DrawnCosts).
    std::map<Run, std::vector<std::pair<std::size_t, DrawnCosts>>> per_object;
    for (const std::size_t n : sizes) {
      const std::string drawing = (folder / ("surface_" + std::to_string(n) + ".dxf")).string();
      const std::string output = (folder / ("surface_" + std::to_string(n) + "_out.dxf")).string();
      if (!fs::exists(drawing)) {
        const ChildResult made = in_child([&] { return make_drawing(n, drawing); });
        if (made.status != 0) {
          std::fprintf(stderr, "cannot make %s\n", drawing.c_str());
          return 1;
        }
      }
      std::printf("%zu points, %.1f MB drawing\n", n, megabytes(fs::file_size(drawing)));
      std::vector<Run> runs{Run::Plain, Run::Module, Run::Tin};
      if (!only.empty()) runs = {*run_named(only)};
      if (contours) runs.push_back(Run::Contours);
      if (analysis) runs.push_back(Run::Analysis);
      if (drawn) runs.insert(runs.end(), {Run::DrawTin, Run::DrawContours, Run::DrawGrid});
      // The drawing the tin run saved, opened and saved again.
      const bool tin = std::find(runs.begin(), runs.end(), Run::Tin) != runs.end();
      if (tin) runs.push_back(Run::Resave);
      ChildResult tin_result;
      for (const Run run : runs) {
        std::printf(" %s\n", run_title(run));
        const std::string saved = output;
        const std::string again = (folder / ("surface_" + std::to_string(n) + "_again.dxf")).string();
        std::remove(result_file.c_str());
        const ChildResult r = in_child([&] {
          return run == Run::Resave ? run_user_path(run, saved, again, n, result_file, repeats)
                                    : run_user_path(run, drawing, !tin || run == Run::Tin ? output : again, n,
                                                    result_file, repeats);
        });
        std::printf("  %-28s %8.3f s %8.3f s cpu %8.0f MB peak%s\n", "whole run", r.wall, r.cpu, r.peak_mb,
                    r.status == 0 ? "" : "  FAILED");
        if (r.status != 0) ++failures;
        if (run == Run::Tin) tin_result = r;
        if (run == Run::Resave && r.status == 0 && tin_result.status == 0 && r.cpu > 0) {
          const double limit_mb = n == 1'000'000 ? 1024.0 : n == 100'000 ? 120.0 : 0.0;
          std::printf("  tin run : resave of its drawing, CPU %.2f (target at most %.1f), tin peak %.0f MB",
                      tin_result.cpu / r.cpu, kTinPathTarget, tin_result.peak_mb);
          tin_verdicts[n].add(tin_result.cpu, r.cpu, tin_result.user, r.user);
          if (limit_mb > 0) std::printf(" (target at most %.0f MB)", limit_mb);
          std::printf("\n");
        }
        if (drawn_script(run, n) && r.status == 0) {
          std::ifstream in(result_file);
          DrawnCosts costs;
          if (in >> costs.first >> costs.best >> costs.user >> costs.system)
            per_object[run].emplace_back(n, costs);
        }
        fs::remove(again);
      }
      if (!keep) fs::remove(output);
    }
    for (const auto& [run, costs] : per_object) {
      if (costs.size() < 2 || costs.front().second.best <= 0) continue;
      const DrawnRatios r = print_drawn_ratios(run, costs.front(), costs.back());
      ratios[run].push_back(r);
    }
  }
  if (rounds > 1) {
    for (const auto& [n, verdict] : tin_verdicts)
      verdict.print("relief-tin path at " + std::to_string(n) + " points : resave of its drawing",
                    kTinPathTarget);
    for (const auto& [run, all] : ratios) {
      int met = 0;
      ov::bench::RoundVerdict verdict;
      for (const DrawnRatios& r : all) verdict.add_ratio(r.cpu, r.user);
      std::printf("%s over %zu rounds, cost at the largest size : at the smallest (user + system):",
                  drawn_command(run), all.size());
      for (const DrawnRatios& r : all) {
        std::printf(" %.2f", r.cpu);
        met += r.cpu <= kFlatLimit;
      }
      std::printf("; user alone:");
      for (const DrawnRatios& r : all) std::printf(" %.2f", r.user);
      std::printf("; within %.1f in %d of %zu\n", kFlatLimit, met, all.size());
      verdict.print(std::string(drawn_command(run)) + " cost per object, largest size : smallest",
                    kFlatLimit);
    }
  }
  if (!keep) fs::remove_all(folder);
  return failures == 0 ? 0 : 1;
}
