// The point commands' fixture: a small stored surface of five survey
// points, one of each number kind, in a drawing read and written as DXF,
// and a reader of the DTM0001 items the commands write.
#pragma once

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/cad/ads/EntityList.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/dxf/DxfFile.h"
#include "platform/cad/ed/HostCommands.h"
#include "platform/win/CrtRandom.h"
#include "terrain/host/DrawingContext.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/HostUtilities.h"
#include "terrain/host/LayerLock.h"
#include "terrain/host/tests/ShellFixture.h"
#include "terrain/store/DtmData.h"
#include "terrain/store/SurfaceStorage.h"
#include "terrain/store/SurveyPoints.h"
#include "terrain/store/tests/DrawingQueries.h"

namespace ov::terrain::test {

// The DTM0001 items of an entity list as (code, value) pairs.
using DtmItems = std::vector<std::pair<int, std::string>>;

inline DtmItems dtm_items_of(const resbuf* list) {
  DtmItems items;
  for (const resbuf* rb = dtm_items(list); rb && rb->restype != 1001; rb = rb->rbnext) {
    char value[64] = "";
    if (rb->restype == 1071) std::snprintf(value, sizeof value, "%d", static_cast<int>(rb->resval.rlong));
    if (rb->restype == 1070) std::snprintf(value, sizeof value, "%d", rb->resval.rint);
    if (rb->restype == 1040) std::snprintf(value, sizeof value, "%g", rb->resval.rreal);
    items.emplace_back(rb->restype, rb->restype == 1000 ? text_of(rb) : value);
  }
  return items;
}

class PointCommandsFixture : public ShellFixture {
 protected:
  void SetUp() override {
    installDxfDrawingFiles();
    registerStandardHostCommands();  // undo marks and the zoom
    ShellFixture::SetUp();
    DrawingContexts::instance().reset();
    set_layer_locking(false);
    crt::srand(1);
  }
  void TearDown() override {
    DrawingContexts::instance().reset();
    set_layer_locking(false);
    ShellFixture::TearDown();
  }

  // Five points on layer GELAENDE, ids 1 to 5, one of each number kind:
  // 1001 at (0,0), 2.5 at (10,0), "A7" at (10,10), "ABCDEFGHI" at (0,10),
  // 5 at (5,5) with code 3. With `tin`, two triangles over the square
  // (ids 6 and 7). Then, as a user opening the drawing finds it, nothing
  // is in memory but the surface list, and the surface is current.
  DtmSurface& make_surface(bool tin = false) {
    DtmSurface* surface = new_surface("GELAENDE", "Urgelände");
    EXPECT_NE(surface, nullptr);
    DtmPointArray points;
    const double xyz[][3] = {{0, 0, 10}, {10, 0, 11}, {10, 10, 12}, {0, 10, 13}, {5, 5, 14}};
    for (std::uint32_t i = 0; i < 5; ++i) {
      DtmPoint& p = points.add();
      p.x = xyz[i][0];
      p.y = xyz[i][1];
      p.z = xyz[i][2];
      p.element_id = i + 1;
    }
    points.slot(1)->set_integer_number(1001);
    points.slot(2)->set_real_number(2.5);
    points.slot(3)->set_text_number("A7");
    points.slot(4)->set_text_number("ABCDEFGHI");
    points.slot(5)->set_integer_number(5);
    points.slot(5)->set_point_code(3);
    write_points(points, surface->layer, true);
    surface_id(*surface, 5);
    if (tin) {
      DtmTriangleArray triangles(2);
      DtmTriangle& a = *triangles.slot(1);
      DtmTriangle& b = *triangles.slot(2);
      a.corners = {points.slot(1), points.slot(2), points.slot(3)};
      b.corners = {points.slot(1), points.slot(3), points.slot(4)};
      a.neighbours = {nullptr, nullptr, &b};
      b.neighbours = {&a, nullptr, nullptr};
      write_tin(triangles, *surface);
    }
    return open_surface();
  }

  // The stored surface as a fresh session finds it, made current.
  static DtmSurface& open_surface() {
    free_surface_list();
    ensure_surfaces_read();
    working_surfaces().current = working_surfaces().surfaces.front().get();
    return *working_surfaces().current;
  }

  void save_and_reopen() {
    const std::string file = home_ / "points.dxf";
    ASSERT_EQ(working_database()->saveAs(file.c_str()), Acad::eOk);
    acDocManager->ovCloseAll();
    DrawingContexts::instance().reset();
    std::string error;
    ASSERT_NE(acDocManager->ovOpenDocument(file, &error), nullptr) << error;
  }

  // The DTM0001 items of the POINT entities by element id (the first item).
  static std::map<int, DtmItems> points_by_id() {
    std::map<int, DtmItems> points;
    for (const auto& list : entities_of("POINT")) {
      DtmItems items = dtm_items_of(list.get());
      if (!items.empty()) points[std::stoi(items.front().second)] = items;
    }
    return points;
  }

  // Makes an entity and answers its handle, for picks in a selection.
  static std::string make(ResBufPtr list) {
    EXPECT_EQ(ads_entmake(list.get()), RTNORM);
    ads_name last;
    acdbEntLast(last);
    ResBufPtr made(ads_entget(last));
    return "#" + text_of(rb_find(5, made.get()));
  }

  static std::string output() {
    std::string all;
    for (const std::string& text : transcript().texts(TranscriptKind::Output)) all += text;
    return all;
  }
  static bool printed(const std::string& text) { return output().find(text) != std::string::npos; }
};

}  // namespace ov::terrain::test
