// relief-plsetseg on polylines in a drawing: long segments halved to the
// length from the INI file or the prompt, a closed source giving a closed
// 3D polyline, and the question whether the source goes.
#include "terrain/earthworks/SegmentPolylineCommand.h"

#include <gtest/gtest.h>

#include "platform/cad/ads/EntityList.h"
#include "terrain/earthworks/tests/EarthworksFixture.h"
#include "terrain/host/HostUtilities.h"
#include "terrain/host/ReliefIni.h"

namespace ov::terrain {
namespace {

using Point = std::array<double, 3>;

class SegmentPolylineCommandTest : public test::EarthworksFixture {
 protected:
  // Makes an LWPOLYLINE on layer 0 at elevation 2.0 (group 38) and returns its handle, by which
  // the driver picks it.
  static std::string lwpolyline(const std::vector<std::array<double, 2>>& xy, bool closed) {
    ResBufPtr list(acutBuildList(RTDXF0, "LWPOLYLINE", 8, "0", 90, static_cast<int>(xy.size()), 70,
                                 closed ? 1 : 0, 38, 2.0, 0));
    // acutBuildList takes a fixed set of arguments, so each vertex is hung onto the end as a chain
    // of its own.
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
    return test::group_text(made.get(), 5);
  }

  // The 3D polylines: their closed flag and vertices.
  static std::vector<std::pair<bool, std::vector<Point>>> polylines_3d() {
    std::vector<std::pair<bool, std::vector<Point>>> lines;
    for (const ResBufPtr& head : test::entities_of("POLYLINE")) {
      const int flags = rb_find(70, head.get())->resval.rint;
      // Bit 8 of group 70 marks a 3D polyline, bit 1 a closed one; a POLYLINE without bit 8 is
      // passed over.
      if (!(flags & 8)) continue;
      std::vector<Point> points;
      ads_name at;
      EXPECT_EQ(acdbHandEnt(test::group_text(head.get(), 5).c_str(), at), RTNORM);
      // The vertices follow their header in the drawing database; the SEQEND after the last one is
      // no VERTEX and ends the walk.
      for (ads_name next; acdbEntNext(at, next) == RTNORM;) {
        // ads_name is an array and cannot be assigned whole.
        at[0] = next[0];
        at[1] = next[1];
        ResBufPtr v(acdbEntGet(at));
        if (test::group_text(v.get(), 0) != "VERTEX") break;
        const double* p = rb_find(10, v.get())->resval.rpoint;
        points.push_back({p[0], p[1], p[2]});
      }
      lines.push_back({(flags & 1) != 0, points});
    }
    return lines;
  }
};

TEST_F(SegmentPolylineCommandTest, LongSegmentsAreHalvedUntilTheyFit) {
  std::string ini;
  ASSERT_TRUE(user_ini_path(ini));
  ASSERT_TRUE(ansi_write_file(ini.c_str(), "[RELIEF Profile]\r\nmaxseglength=4\r\n"));
  const std::string open = lwpolyline({{0, 0}, {10, 0}, {10, 3}}, false);
  // Enter takes the length from the INI file. 10 is over 4 and so is its half 5, so that side ends
  // as four parts of 2.5; the side of 3 fits as it is.
  driver_->entity(open).enter().type("N");
  cmd_segment_polyline();
  EXPECT_TRUE(printed("\nSegmentlänge:4.000000")) << output();
  auto lines = polylines_3d();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_FALSE(lines[0].first);
  EXPECT_EQ(lines[0].second,
            (std::vector<Point>{{0, 0, 2}, {2.5, 0, 2}, {5, 0, 2}, {7.5, 0, 2}, {10, 0, 2}, {10, 3, 2}}));
  EXPECT_EQ(test::entities_of("LWPOLYLINE").size(), 1u) << "N keeps the source";

  // A closed square with a typed length: every side halved once; Enter
  // erases the source.
  const std::string square = lwpolyline({{0, 0}, {8, 0}, {8, 8}, {0, 8}}, true);
  // 8 is over 5, its half 4 is not: one new vertex per side, also on the side that closes the
  // square.
  driver_->entity(square).type("5").enter();
  cmd_segment_polyline();
  lines = polylines_3d();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(lines[1].first);
  EXPECT_EQ(lines[1].second,
            (std::vector<Point>{
                {0, 0, 2}, {4, 0, 2}, {8, 0, 2}, {8, 4, 2}, {8, 8, 2}, {4, 8, 2}, {0, 8, 2}, {0, 4, 2}}));
  // The one left is the open polyline kept by N; the square is gone.
  EXPECT_EQ(test::entities_of("LWPOLYLINE").size(), 1u);
}

}  // namespace
}  // namespace ov::terrain
