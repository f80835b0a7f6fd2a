// What the line command tests share: a surface of numbered points made
// current, plain drawing lines and polylines to take over, surface lines
// over the points, and questions about the drawing and the command line.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/cad/ads/EntityList.h"
#include "terrain/host/DrawingContext.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/HostUtilities.h"
#include "terrain/store/DtmData.h"
#include "terrain/store/LinePolylines.h"
#include "terrain/store/SurfaceStorage.h"
#include "terrain/store/tests/DrawingQueries.h"
#include "terrain/store/tests/SurfaceFixture.h"

namespace ov::terrain::test {

using Corner = std::array<double, 3>;

class LineFixture : public SurfaceFixture {
 protected:
  // A new surface, the current one, with points at the corners numbered
  // and identified 1, 2, ...
  static DtmSurface& make_surface(const char* name, const std::vector<Corner>& corners) {
    DtmSurface* surface = new_surface(name, name);
    EXPECT_NE(surface, nullptr);
    DtmPointArray points;
    std::uint32_t id = 0;
    for (const Corner& at : corners) {
      DtmPoint& p = points.add();
      p.x = at[0];
      p.y = at[1];
      p.z = at[2];
      p.element_id = ++id;
      p.set_integer_number(static_cast<std::int32_t>(id));
    }
    write_points(points, surface->layer, true);
    surface_id(*surface, id);
    working_surfaces().current = surface;
    load_surface_data(surface, kLoadForce | kLoadPoints);
    return *surface;
  }

  // A line of the surface over the points of those numbers (1-based), with
  // the next element id; its polyline.
  static DtmEntityName surface_line(DtmSurface& surface, const std::vector<int>& numbers, int kind,
                                    bool closed = false) {
    DtmLine line;
    line.closed = closed;
    for (int n : numbers)
      for (DtmPoint* p : surface.points->points())
        if (p->integer_number() == n) {
          DtmLineVertex v;
          v.point = p;
          line.vertices.push_back(v);
        }
    const std::uint32_t id = surface_id(surface, 0) + 1;
    std::optional<DtmEntityName> name = write_line_polyline(line, surface.layer, kind, id);
    EXPECT_TRUE(name);
    surface_id(surface, id);
    return name.value_or(DtmEntityName{});
  }

  // The point numbers of a polyline's vertices, in order.
  static std::vector<int> vertex_numbers(const DtmSurface& surface, const DtmEntityName& polyline) {
    std::vector<int> numbers;
    ads_name at;
    to_name(polyline, at);
    for (const auto& list : entity_chain(at, "DTM0001", "SEQEND")) {
      if (group_text(list.get(), 0) != "VERTEX") continue;
      const resbuf* id = first_item_of(dtm_items(list.get()), 1071);
      for (const DtmPoint* p : surface.points->points())
        if (id && p->element_id == long_value(id)) numbers.push_back(p->integer_number());
    }
    return numbers;
  }

  static std::string handle_of(const DtmEntityName& name) {
    ads_name ent;
    to_name(name, ent);
    ResBufPtr list(acdbEntGet(ent));
    return group_text(list.get(), 5);
  }

  static void line(Corner a, Corner b) {
    ResBufPtr list(acutBuildList(RTDXF0, "LINE", 8, "0", 10, a.data(), 11, b.data(), 0));
    ASSERT_EQ(ads_entmake(list.get()), RTNORM);
  }
  static void polyline(const std::vector<Corner>& at) {
    const double origin[3] = {0, 0, 0};
    ResBufPtr head(acutBuildList(RTDXF0, "POLYLINE", 8, "0", 66, 1, 10, origin, 70, 8, 0));
    ASSERT_EQ(ads_entmake(head.get()), RTNORM);
    for (const Corner& c : at) {
      ResBufPtr v(acutBuildList(RTDXF0, "VERTEX", 8, "0", 10, c.data(), 70, 32, 0));
      ASSERT_EQ(ads_entmake(v.get()), RTNORM);
    }
    ResBufPtr end(acutBuildList(RTDXF0, "SEQEND", 0));
    ASSERT_EQ(ads_entmake(end.get()), RTNORM);
  }

  // The surface entities of a type on a layer.
  static int count(const char* type, const char* layer) {
    int n = 0;
    for (const auto& list : entities_of(type))
      if (group_text(list.get(), 8) == layer && has_dtm_data(list.get())) ++n;
    return n;
  }

  static bool printed(const std::string& text) { return transcript().dump().find(text) != std::string::npos; }
};

}  // namespace ov::terrain::test
