// What the analysis tests share: a drawing read and written as DXF, a
// surface whose points lie on a given height function over a grid with its
// TIN drawn as faces, the user's relief.ini, and readers of the drawing.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/cad/ads/EntityList.h"
#include "terrain/commands/TinCommands.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/HostUtilities.h"
#include "terrain/store/DtmData.h"
#include "terrain/store/SurfaceStorage.h"
#include "terrain/store/tests/SurfaceFixture.h"

namespace ov::terrain::test {

class AnalysisFixture : public SurfaceFixture {
 protected:
  std::string ini() const { return home_ / "user/relief.ini"; }

  // A surface "Hang" on layer GELAENDE over n x n points `spacing` apart
  // with the heights of the function, triangulated and drawn as faces.
  DtmSurface& make_tin_surface(const std::function<double(double, double)>& height, int n = 5,
                               double spacing = 10.0) {
    DtmSurface* surface = new_surface("GELAENDE", "Hang");
    EXPECT_NE(surface, nullptr);
    DtmPointArray points;
    std::uint32_t id = 0;
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i) {
        DtmPoint& p = points.add();
        p.x = spacing * i;
        p.y = spacing * j;
        p.z = height(p.x, p.y);
        p.element_id = ++id;
        p.set_integer_number(static_cast<std::int32_t>(id));
      }
    write_points(points, surface->layer, true);
    surface_id(*surface, id);
    working_surfaces().current = surface;
    driver_->enter();  // draw the TIN as faces
    cmd_triangulate();
    transcript().clear();
    return *surface;
  }

  // Every entity list of the type in drawing order.
  static std::vector<ResBufPtr> lists_of(const char* type) {
    std::vector<ResBufPtr> lists;
    ads_name ent, next;
    for (int status = acdbEntNext(nullptr, next); status == RTNORM; status = acdbEntNext(ent, next)) {
      ent[0] = next[0];
      ent[1] = next[1];
      ResBufPtr list(ads_entget(ent));
      const resbuf* kind = rb_find(0, list.get());
      if (kind && std::string(kind->resval.rstring) == type) lists.push_back(std::move(list));
    }
    return lists;
  }

  static std::string handle_of(const ads_name ent) {
    ResBufPtr list(ads_entget(ent));
    const resbuf* handle = rb_find(5, list.get());
    return handle ? handle->resval.rstring : "";
  }

  // The entity lists of a block's definition.
  static std::vector<ResBufPtr> block_lists(const std::string& name) {
    std::vector<ResBufPtr> lists;
    ResBufPtr record(ads_tblsearch("BLOCK", name.c_str(), 0));
    const resbuf* first = rb_find(-2, record.get());
    if (!first) return lists;
    ads_name ent = {first->resval.rlname[0], first->resval.rlname[1]};
    do {
      ResBufPtr list(ads_entget(ent));
      if (!list) break;
      lists.push_back(std::move(list));
    } while (acdbEntNext(ent, ent) == RTNORM);
    return lists;
  }

  static int colour_of(const resbuf* list) {
    const resbuf* c = rb_find(62, list);
    return c ? c->resval.rint : 256;
  }

  static std::string output() {
    std::string all;
    for (const std::string& text : transcript().texts(TranscriptKind::Output)) all += text;
    return wide_to_ansi(all);
  }
};

}  // namespace ov::terrain::test
