// What the body tests share: the earthworks drawing fixture and the
// vertices of the polylines a body leaves in the drawing.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "terrain/earthworks/tests/EarthworksFixture.h"
#include "terrain/host/HostUtilities.h"

namespace ov::terrain::test {

class BodiesFixture : public EarthworksFixture {
 protected:
  using Point = std::array<double, 3>;
  // The vertices of the POLYLINE whose list this is.
  static std::vector<Point> vertices_of(const resbuf* polyline) {
    std::vector<Point> points;
    ads_name name;
    if (acdbHandEnt(group_text(polyline, 5).c_str(), name) != RTNORM) return points;
    for (const ResBufPtr& e : entity_chain(name, nullptr, "SEQEND")) {
      if (group_text(e.get(), 0) != "VERTEX") continue;
      const resbuf* at = rb_find(10, e.get());
      points.push_back({at->resval.rpoint[0], at->resval.rpoint[1], at->resval.rpoint[2]});
    }
    return points;
  }
  // The entities of the block definition of that name, in order.
  static std::vector<ResBufPtr> block_entities(const std::string& name) {
    std::vector<ResBufPtr> found;
    ResBufPtr block(acdbTblSearch("BLOCK", name.c_str(), 0));
    const resbuf* first = rb_find(-2, block.get());
    if (!first) return found;
    ads_name at = {first->resval.rlname[0], first->resval.rlname[1]};
    for (ResBufPtr list(acdbEntGet(at)); list; list.reset(acdbEntGet(at))) {
      found.push_back(std::move(list));
      ads_name next;
      if (acdbEntNext(at, next) != RTNORM) break;
      at[0] = next[0], at[1] = next[1];
    }
    return found;
  }
  // A POLYLINE on the layer ACHSE through the points (flags 8: in space,
  // with 3D vertices); its handle.
  static std::string polyline(const std::vector<Point>& points, int flags = 8) {
    const double origin[3] = {0, 0, 0};
    ads_entmake(
        ResBufPtr(acutBuildList(RTDXF0, "POLYLINE", 8, "ACHSE", 66, 1, 70, flags, 10, origin, 0)).get());
    for (const Point& p : points)
      ads_entmake(
          ResBufPtr(acutBuildList(RTDXF0, "VERTEX", 8, "ACHSE", 10, p.data(), 70, (flags & 8) ? 32 : 0, 0))
              .get());
    ads_entmake(ResBufPtr(acutBuildList(RTDXF0, "SEQEND", 8, "ACHSE", 0)).get());
    ads_name last;
    acdbEntLast(last);
    return group_text(ResBufPtr(acdbEntGet(last)).get(), 5);
  }
  // The vertices of every polyline of the drawing.
  static std::vector<Point> all_vertices() {
    std::vector<Point> points;
    for (const ResBufPtr& e : entities_of("POLYLINE"))
      for (const Point& p : vertices_of(e.get())) points.push_back(p);
    return points;
  }
};

}  // namespace ov::terrain::test
