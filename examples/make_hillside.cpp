// Writes the sample drawing examples/hillside.dxf: a surveyed hillside as a
// terrain surface, stored by the module's own writers so that the drawing
// is exactly what the surface readers expect. About three thousand points
// on an irregular pattern over a smooth slope with small survey noise, a
// road edge as a breakline and a boundary polygon. The output is the same
// on every run.
//
// With "plain" it writes examples/plain.dxf instead: the surface "Ebene", a
// level plain at height 100 over 200 x 150 m, points on a jittered 5 m
// pattern with the four corners, no lines (the earth bodies' sample).
//
//   ov_make_hillside [output.dxf] [plain]
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/ScriptedDriver.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/dxf/DxfFile.h"
#include "platform/cad/ed/Documents.h"
#include "platform/core/CoreFunctions.h"
#include "terrain/host/DrawingContext.h"
#include "terrain/host/HostCalls.h"
#include "terrain/store/SurfaceStorage.h"

namespace {

using namespace ov::terrain;

// A small fixed generator: the sample must not depend on the library's.
class Lcg {
 public:
  double next() {  // in [0, 1)
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>(state_ >> 11) / 9007199254740992.0;
  }
  double between(double lo, double hi) { return lo + (hi - lo) * next(); }

 private:
  std::uint64_t state_ = 20261214;
};

constexpr double kWidth = 400.0;
constexpr double kDepth = 300.0;
constexpr double kSpacing = 5.5;

// The hillside: rising towards the north with a rounded spur and a hollow.
double ground(double x, double y) {
  return 180.0 + 0.12 * y + 6.0 * std::sin(x / 70.0) * std::cos(y / 55.0) +
         9.0 * std::exp(-((x - 260) * (x - 260) + (y - 190) * (y - 190)) / 4000.0) -
         5.0 * std::exp(-((x - 110) * (x - 110) + (y - 80) * (y - 80)) / 2500.0);
}

// The road's outer edge winds along the slope.
double road_y(double x) { return 135.0 + 35.0 * std::sin(x / 95.0); }

// Writes the drawing and closes it; false, with a message, when it cannot.
bool save(const std::string& out) {
  const bool saved = working_database()->saveAs(out.c_str()) == Acad::eOk;
  if (!saved) std::fprintf(stderr, "cannot write %s\n", out.c_str());
  acDocManager->ovCloseAll();
  return saved;
}

}  // namespace

int main(int argc, char** argv) {
  const bool plain = argc > 2 && std::string(argv[2]) == "plain";
  const std::string out = argc > 1 ? argv[1] : plain ? "examples/plain.dxf" : "examples/hillside.dxf";
  ov::ScopedScriptedDriver driver;
  ov::installDxfDrawingFiles();
  ov::core::install();
  if (!acDocManager->ovNewDocument("hillside.dwg")) {
    std::fprintf(stderr, "cannot make a drawing\n");
    return 1;
  }
  DtmSurface* surface = new_surface("GELAENDE", plain ? "Ebene" : "Hang");
  if (!surface) {
    std::fprintf(stderr, "cannot make the surface\n");
    return 1;
  }

  Lcg random;
  auto points = std::make_unique<DtmPointArray>();
  std::uint32_t id = 0;
  auto add = [&](double x, double y, double z) {
    DtmPoint& p = points->add();
    p.x = std::round(x * 1000.0) / 1000.0;
    p.y = std::round(y * 1000.0) / 1000.0;
    p.z = std::round(z * 1000.0) / 1000.0;
    p.element_id = ++id;
    p.set_integer_number(static_cast<std::int32_t>(id));
    return &p;
  };

  if (plain) {
    for (double y = 0.0; y <= 150.0; y += 5.0)
      for (double x = 0.0; x <= 200.0; x += 5.0) {
        const bool edge = x == 0.0 || y == 0.0 || x == 200.0 || y == 150.0;
        add(x + (edge ? 0.0 : random.between(-1.5, 1.5)), y + (edge ? 0.0 : random.between(-1.5, 1.5)),
            100.0);
      }
    write_points(*points, surface->layer, true);
    surface_id(*surface, id);
    if (!save(out)) return 1;
    std::printf("%s: surface \"Ebene\" on layer GELAENDE, %zu points\n", out.c_str(), points->count());
    return 0;
  }

  // Survey points: a jittered pattern, kept clear of the road edge so that
  // none lies on it.
  for (double y = 3.0; y < kDepth; y += kSpacing)
    for (double x = 3.0; x < kWidth; x += kSpacing) {
      const double px = x + random.between(-2.5, 2.5);
      const double py = y + random.between(-2.5, 2.5);
      const double noise = random.between(-0.04, 0.04);
      if (std::fabs(py - road_y(px)) < 1.0) continue;
      add(px, py, ground(px, py) + noise);
    }

  auto vertex = [](DtmPoint* p) {
    DtmLineVertex v;
    v.point = p;
    return v;
  };
  // The boundary: an irregular polygon inside the surveyed area.
  DtmLine boundary;
  boundary.kind = kBoundaryLine;
  boundary.closed = true;
  const double ring[][2] = {{15, 20},   {150, 8},   {300, 14}, {388, 40}, {392, 170},
                            {370, 288}, {220, 292}, {80, 282}, {10, 200}, {20, 100}};
  std::vector<DtmPoint*> ring_points;
  for (const auto& c : ring) ring_points.push_back(add(c[0], c[1], ground(c[0], c[1])));
  // The road edge: a vertex every 12 m.
  DtmLine road;
  road.kind = kBreakline;
  std::vector<DtmPoint*> road_points;
  for (double x = 40.0; x <= 360.0; x += 12.0)
    road_points.push_back(add(x, road_y(x), ground(x, road_y(x)) - 0.6));

  write_points(*points, surface->layer, true);
  boundary.element_id = ++id;
  for (DtmPoint* p : ring_points) boundary.vertices.push_back(vertex(p));
  road.element_id = ++id;
  for (DtmPoint* p : road_points) road.vertices.push_back(vertex(p));
  if (!write_line(boundary, surface->layer) || !write_line(road, surface->layer)) {
    std::fprintf(stderr, "cannot write the lines\n");
    return 1;
  }
  surface_id(*surface, id);

  if (!save(out)) return 1;
  std::printf("%s: surface \"Hang\" on layer GELAENDE, %zu points, a boundary and a road edge\n", out.c_str(),
              points->count());
  return 0;
}
