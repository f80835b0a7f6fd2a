// What the profile tests share: the surface fixture with planes stored as
// surfaces (so every height is exact), polylines made in the drawing and
// read back as (x, y, z) lists.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/cad/ads/EntityList.h"
#include "terrain/host/DrawingContext.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/HostUtilities.h"
#include "terrain/store/SurfaceStorage.h"
#include "terrain/store/tests/DrawingQueries.h"
#include "terrain/store/tests/SurfaceFixture.h"
#include "terrain/tin/TinBuilder.h"
#include "terrain/tin/TinLog.h"

namespace ov::terrain::test {

using Point3 = std::array<double, 3>;

inline double plane_height(double x, double y) { return 100.0 + 0.5 * x + 0.25 * y; }

class ProfilesFixture : public SurfaceFixture {
 protected:
  // A surface on plane_height over the square (0,0)-(40,40): a 5 by 5 grid
  // of points 10 apart, shifted a little so that no four lie on a circle,
  // triangulated and written as faces. Not made current.
  DtmSurface* add_plane_surface(const char* name, const char* layer, double rise = 0.0) {
    DtmSurface* surface = new_surface(layer, name);
    EXPECT_NE(surface, nullptr);
    if (!surface) return nullptr;
    DtmPointArray points;
    std::uint32_t id = 0;
    for (int j = 0; j <= 4; ++j) {
      for (int i = 0; i <= 4; ++i) {
        DtmPoint& p = points.add();
        const bool inner = i > 0 && i < 4 && j > 0 && j < 4;
        p.x = 10.0 * i + (inner ? 0.37 * ((i * 7 + j * 3) % 5 - 2) : 0.0);
        p.y = 10.0 * j + (inner ? 0.29 * ((i * 3 + j * 5) % 5 - 2) : 0.0);
        p.z = plane_height(p.x, p.y) + rise;
        p.element_id = ++id;
        p.set_integer_number(static_cast<std::int32_t>(id));
      }
    }
    write_points(points, surface->layer, true);
    surface_id(*surface, id);
    TinLog log;
    TinBuild build = build_tin(&points, nullptr, TinBuildOptions{}, log);
    EXPECT_TRUE(build.ok);
    EXPECT_GT(write_tin(*build.triangles, *surface), 0);
    return surface;
  }

  // As a user opening the drawing finds it: nothing in memory; the surface
  // on the layer is made current (none for null).
  static void reopen(const char* current_layer) {
    switch_drawing_context();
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

  static std::string last_handle() {
    ads_name last;
    acdbEntLast(last);
    ResBufPtr list(acdbEntGet(last));
    const resbuf* handle = rb_find(5, list.get());
    return handle ? handle->resval.rstring : "";
  }

  // An LWPOLYLINE through (x, y, bulge) at the elevation; its handle.
  static std::string make_lwpolyline(const std::vector<Point3>& vertices, bool closed = false,
                                     double elevation = 0.0) {
    ResBufPtr list(acutBuildList(RTDXF0, "LWPOLYLINE", 8, "0", 90, static_cast<int>(vertices.size()), 70,
                                 closed ? 1 : 0, 38, elevation, 0));
    resbuf* tail = list.get();
    while (tail->rbnext) tail = tail->rbnext;
    for (const Point3& v : vertices) {
      const double at[3] = {v[0], v[1], 0.0};
      tail->rbnext = acutBuildList(10, at, 42, v[2], 0);
      while (tail->rbnext) tail = tail->rbnext;
    }
    EXPECT_EQ(acdbEntMake(list.get()), RTNORM);
    return last_handle();
  }

  // A POLYLINE (flags of group 70) through the points with the bulges
  // (flags of each VERTEX: 32 for a 3D polyline); its handle.
  static std::string make_polyline(const std::vector<Point3>& vertices, int flags,
                                   const std::vector<double>& bulges = {},
                                   const std::vector<int>& vertex_flags = {}) {
    const double origin[3] = {0, 0, 0};
    ResBufPtr head(acutBuildList(RTDXF0, "POLYLINE", 8, "0", 66, 1, 10, origin, 70, flags, 0));
    EXPECT_EQ(acdbEntMake(head.get()), RTNORM);
    for (std::size_t i = 0; i < vertices.size(); ++i) {
      const double at[3] = {vertices[i][0], vertices[i][1], vertices[i][2]};
      const int vflags = i < vertex_flags.size() ? vertex_flags[i] : ((flags & 8) ? 32 : 0);
      ResBufPtr v(acutBuildList(RTDXF0, "VERTEX", 8, "0", 10, at, 42, i < bulges.size() ? bulges[i] : 0.0, 70,
                                vflags, 0));
      EXPECT_EQ(acdbEntMake(v.get()), RTNORM);
    }
    ResBufPtr end(acutBuildList(RTDXF0, "SEQEND", 8, "0", 0));
    EXPECT_EQ(acdbEntMake(end.get()), RTNORM);
    return last_handle();  // the polyline is made with its SEQEND
  }

  static bool name_of(const std::string& handle, ads_name name) {
    return acdbHandEnt(handle.c_str(), name) == RTNORM;
  }

  // The vertices of a POLYLINE as (x, y, z), with their bulges.
  static std::vector<Point3> polyline_points(const std::string& handle,
                                             std::vector<double>* bulges = nullptr) {
    std::vector<Point3> points;
    ads_name name;
    if (!name_of(handle, name)) return points;
    for (const ResBufPtr& e : entity_chain(name, nullptr, "SEQEND")) {
      if (group_text(e.get(), 0) != "VERTEX") continue;
      const resbuf* at = rb_find(10, e.get());
      points.push_back({at->resval.rpoint[0], at->resval.rpoint[1], at->resval.rpoint[2]});
      if (bulges) {
        const resbuf* b = rb_find(42, e.get());
        bulges->push_back(b ? b->resval.rreal : 0.0);
      }
    }
    return points;
  }
};

}  // namespace ov::terrain::test
