// The location commands' fixture: the relief module started in a drawing
// read and written as DXF, with planes stored as surfaces, so that every
// expected height is exact.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "platform/cad/ads/EntityList.h"
#include "platform/cad/app/CommandLine.h"
#include "platform/cad/dxf/DxfFile.h"
#include "terrain/commands/TinCommands.h"
#include "terrain/host/DrawingContext.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/HostUtilities.h"
#include "terrain/host/RegistrySettings.h"
#include "terrain/host/tests/ShellFixture.h"
#include "terrain/relief/ReliefShell.h"
#include "terrain/store/SurfaceStorage.h"

namespace ov::terrain::test {

class LocationFixture : public ShellFixture {
 protected:
  void SetUp() override {
    installDxfDrawingFiles();
    initHost();
    ShellFixture::SetUp();
    DrawingContexts::instance().reset();
    registry_settings() = RegistrySettings{};
    relief_entry_point(AcRx::kLoadDwgMsg, nullptr);
  }
  void TearDown() override {
    DrawingContexts::instance().reset();
    ShellFixture::TearDown();
  }

  // A surface on the plane z = 100 + rise * x over the square (0,0)-(40,40):
  // its corners and its centre, so that the TIN is the four triangles
  // round the centre, written as faces (not without `with_tin`).
  void add_plane_surface(const char* name, const char* layer, double rise, bool with_tin = true) {
    DtmSurface* surface = new_surface(layer, name);
    ASSERT_NE(surface, nullptr);
    DtmPointArray points;
    std::uint32_t id = 0;
    for (auto [x, y] : {std::pair{0.0, 0.0}, {40.0, 0.0}, {40.0, 40.0}, {0.0, 40.0}, {20.0, 20.0}}) {
      DtmPoint& p = points.add();
      p.x = x;
      p.y = y;
      p.z = 100.0 + rise * x;
      p.element_id = ++id;
      p.set_integer_number(static_cast<std::int32_t>(id));
    }
    write_points(points, surface->layer, true);
    surface_id(*surface, id);
    if (!with_tin) return;
    working_surfaces().current = surface;
    driver_->enter();  // draw the TIN as faces
    cmd_triangulate();
    ASSERT_TRUE(surface->triangles);
    ASSERT_EQ(surface->triangles->count(), 4u);
  }

  // As a user opening the drawing finds it: nothing in memory; the surface
  // on the layer is made current (none for null).
  static void reopen(const char* current_layer) {
    switch_drawing_context();  // as the dispatcher finds it for the next call
    free_surface_list();
    ensure_surfaces_read();
    working_surfaces().current = current_layer ? find_surface_by_layer(current_layer) : nullptr;
    transcript().clear();
  }

  static std::string output() {
    std::string all;
    for (const std::string& text : transcript().texts(TranscriptKind::Output)) all += text;
    return all;
  }

  // Makes an entity from the host's form of its list; its name.
  static void make(resbuf* list, ads_name made) {
    ResBufPtr owned(list);
    ASSERT_EQ(acdbEntMake(owned.get()), RTNORM);
    ASSERT_EQ(acdbEntLast(made), RTNORM);
  }

  static std::string handle_of(const ads_name ent) {
    ResBufPtr list(acdbEntGet(ent));
    const resbuf* handle = rb_find(5, list.get());
    return handle ? handle->resval.rstring : "";
  }
};

}  // namespace ov::terrain::test
