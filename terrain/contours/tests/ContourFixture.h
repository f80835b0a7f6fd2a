// What the contour tests share: a stored surface GELAENDE of survey points
// on a 6 x 6 grid 10 apart whose heights rise evenly from 100.3 to 104.6
// (no TIN yet), in a drawing read and written as DXF, and readers of the
// contours in the drawing.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/cad/ads/EntityList.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/HostUtilities.h"
#include "terrain/store/SurfaceStorage.h"
#include "terrain/store/tests/DrawingQueries.h"
#include "terrain/store/tests/SurfaceFixture.h"

namespace ov::terrain::test {

class ContourFixture : public SurfaceFixture {
 protected:
  // `first_height`, when given, replaces the height of the first point.
  DtmSurface& make_surface(std::optional<double> first_height = std::nullopt, const char* layer = "GELAENDE",
                           const char* name = "Hang") {
    DtmSurface* surface = new_surface(layer, name);
    EXPECT_NE(surface, nullptr);
    DtmPointArray points;
    std::uint32_t id = 0;
    for (int j = 0; j < 6; ++j)
      for (int i = 0; i < 6; ++i) {
        DtmPoint& p = points.add();
        p.x = 10.0 * i;
        p.y = 10.0 * j;
        p.z = 100.3 + (p.x + p.y) * 0.043;
        p.element_id = ++id;
        p.set_integer_number(static_cast<std::int32_t>(id));
        if (id == 1 && first_height) p.z = *first_height;
      }
    write_points(points, surface->layer, true);
    surface_id(*surface, id);
    free_surface_list();
    ensure_surfaces_read();
    working_surfaces().current = find_surface_by_layer(layer);
    return *working_surfaces().current;
  }

  // The DTMISO height of an entity list, or nothing.
  static std::optional<double> contour_height(const resbuf* list) {
    for (const resbuf* rb = list; rb; rb = rb->rbnext)
      if (rb->restype == 1001 && std::string(rb->resval.rstring) == "DTMISO")
        for (const resbuf* item = rb->rbnext; item && item->restype != 1001; item = item->rbnext)
          if (item->restype == 1040) return item->resval.rreal;
    return std::nullopt;
  }

  static std::string output() {
    std::string all;
    for (const std::string& text : transcript().texts(TranscriptKind::Output)) all += text;
    return all;
  }
  // Output and prompts, in the module's character set.
  static bool printed(const std::string& text) {
    return transcript().dump().find(ansi_to_wide(text)) != std::string::npos;
  }
};

}  // namespace ov::terrain::test
