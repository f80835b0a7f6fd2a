// What the earthworks command tests share: a drawing read and written as
// DXF with surfaces stored in it (points and TIN faces), made from a height
// function over a grid, and the command-line output.
#pragma once

#include <string>

#include "platform/cad/app/LispRuntime.h"
#include "terrain/earthworks/core/tests/SurfaceMaker.h"
#include "terrain/host/DrawingContext.h"
#include "terrain/host/HostCalls.h"
#include "terrain/store/SurfaceStorage.h"
#include "terrain/store/tests/DrawingQueries.h"
#include "terrain/store/tests/SurfaceFixture.h"
#include "terrain/tin/TinBuilder.h"
#include "terrain/tin/TinLog.h"

namespace ov::terrain::test {

// Heights of the test terrains: a plane rising to the north-east, and level
// ground.
inline double plane(double x, double y) { return 10.0 + 0.5 * x + 0.25 * y; }
inline double flat(double, double) { return 100.0; }

class EarthworksFixture : public SurfaceFixture {
 protected:
  // A surface on the layer with (n+1)^2 points over [x0, x0+size]^2 and,
  // unless `with_tin` is off, its TIN written as faces.
  DtmSurface* stored_surface(const char* layer, const char* name, int n, double size,
                             const testing::HeightFunction& height, bool with_tin = true, double x0 = 0.0) {
    DtmSurface* surface = new_surface(layer, name);
    EXPECT_NE(surface, nullptr);
    if (!surface) return nullptr;
    auto made = testing::grid_surface(n, size, height, x0, x0);
    write_points(*made->points, surface->layer, true);
    surface_id(*surface, static_cast<std::uint32_t>(made->points->count()));
    if (with_tin) {
      load_surface_data(surface, kLoadPoints);
      TinLog log;
      TinBuild build = build_tin(surface->points.get(), nullptr, {}, log);
      EXPECT_TRUE(adopt_tin(*surface, std::move(build)));
      write_tin(*surface->triangles, *surface);
    }
    return surface;
  }

  // As a user opening the drawing finds it: nothing in memory yet.
  static void reopen(const char* current_layer = nullptr) {
    free_surface_list();
    ensure_surfaces_read();
    working_surfaces().current = current_layer ? find_surface_by_layer(current_layer) : nullptr;
    transcript().clear();
  }

  // Everything printed on the command line, in the module's character set.
  static std::string output() {
    std::string all;
    for (const std::string& text : transcript().texts(TranscriptKind::Output)) all += text;
    return wide_to_ansi(all);
  }
  static bool printed(const std::string& ansi) { return output().find(ansi) != std::string::npos; }

  // The handle of the first entity of the type on the layer.
  static std::string handle_on(const char* type, const char* layer) {
    for (const ResBufPtr& e : entities_of(type))
      if (group_text(e.get(), 8) == layer) return group_text(e.get(), 5);
    return {};
  }
};

}  // namespace ov::terrain::test
