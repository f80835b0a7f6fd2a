// Polylines in the drawing for the earthworks tests: an LWPOLYLINE made
// from plan points, and every POLYLINE read back with its layer, flags and
// vertices (what the commands leave in the drawing).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/cad/ads/EntityList.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/HostUtilities.h"
#include "terrain/store/tests/DrawingQueries.h"

namespace ov::terrain::test {

using Point3 = std::array<double, 3>;

// An LWPOLYLINE on layer 0 through the plan points at the elevation; its handle.
inline std::string make_lwpolyline(const std::vector<std::array<double, 2>>& xy, bool closed = false,
                                   double elevation = 0.0) {
  ResBufPtr list(acutBuildList(RTDXF0, "LWPOLYLINE", 8, "0", 90, static_cast<int>(xy.size()), 70,
                               closed ? 1 : 0, 38, elevation, 0));
  resbuf* tail = list.get();
  while (tail->rbnext) tail = tail->rbnext;
  for (auto [x, y] : xy) {
    const double at[3] = {x, y, 0.0};
    tail->rbnext = acutBuildList(10, at, 0);
    tail = tail->rbnext;
  }
  EXPECT_EQ(ads_entmake(list.get()), RTNORM);
  ads_name last;
  acdbEntLast(last);
  ResBufPtr made(acdbEntGet(last));
  return group_text(made.get(), 5);
}

struct DrawnPolyline {
  std::string layer;
  int flags = 0;  // group 70: 8 for a 3D polyline, 1 closed
  std::vector<Point3> points;
};

// Every POLYLINE of the drawing in drawing order, with its vertices.
inline std::vector<DrawnPolyline> drawn_polylines() {
  std::vector<DrawnPolyline> lines;
  for (const ResBufPtr& head : entities_of("POLYLINE")) {
    DrawnPolyline line;
    line.layer = group_text(head.get(), 8);
    if (const resbuf* flags = rb_find(70, head.get())) line.flags = flags->resval.rint;
    ads_name at;
    EXPECT_EQ(acdbHandEnt(group_text(head.get(), 5).c_str(), at), RTNORM);
    for (ads_name next; acdbEntNext(at, next) == RTNORM;) {
      at[0] = next[0];
      at[1] = next[1];
      ResBufPtr vertex(acdbEntGet(at));
      if (group_text(vertex.get(), 0) != "VERTEX") break;
      const double* p = rb_find(10, vertex.get())->resval.rpoint;
      line.points.push_back({p[0], p[1], p[2]});
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

// The 3D polylines among them.
inline std::vector<DrawnPolyline> drawn_3d_polylines() {
  std::vector<DrawnPolyline> lines = drawn_polylines();
  std::erase_if(lines, [](const DrawnPolyline& line) { return !(line.flags & 8); });
  return lines;
}

}  // namespace ov::terrain::test
