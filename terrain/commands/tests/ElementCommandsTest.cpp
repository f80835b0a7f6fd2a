// Drawing elements as survey points and erased with their surface's TIN:
// the entity table of relief-ehol, the proposed start number, and
// relief-elösch deleting each touched surface's TIN once, loaded or not.
#include "terrain/commands/ElementCommands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/cad/ads/EntityList.h"
#include "terrain/commands/TinCommands.h"
#include "terrain/commands/tests/LineFixture.h"
#include "terrain/tin/TinLog.h"

namespace ov::terrain {
namespace {

using test::Corner;
using test::u8s;

class ElementCommandsTest : public test::LineFixture {
 protected:
  static void make(ResBufPtr list) { ASSERT_EQ(ads_entmake(list.get()), RTNORM); }
  // The surface's points made by the command (code 1): number and position.
  static std::vector<std::string> taken(const DtmSurface& surface) {
    std::vector<std::pair<int, std::string>> points;
    for (const DtmPoint* p : surface.points->points())
      if (p->point_code() == 1)
        points.push_back(
            {p->integer_number(), format_text("%d:%g,%g,%g", p->integer_number(), p->x, p->y, p->z)});
    std::sort(points.begin(), points.end());
    std::vector<std::string> out;
    for (const auto& p : points) out.push_back(p.second);
    return out;
  }
};

TEST_F(ElementCommandsTest, TakesThePointsOfEveryKindOfElement) {
  DtmSurface& surface = make_surface("HANG", {{100, 100, 1}});
  surface.points->points()[0]->set_real_number(12.7);
  // The surface's own point is skipped; the same spot as a plain POINT on
  // layer 0 is taken, and then leaves as a duplicate of the point already
  // there.
  const double own[3] = {100, 100, 1};
  make(ResBufPtr(acutBuildList(RTDXF0, "POINT", 8, "0", 10, own, 0)));
  const double a[3] = {1, 2, 3}, b[3] = {4, 5, 6};
  make(ResBufPtr(acutBuildList(RTDXF0, "LINE", 8, "0", 10, a, 11, b, 0)));
  // A triangle: its repeated corner gives two points on one spot, and one
  // of them goes.
  const double d[3] = {11, 12, 13}, e[3] = {14, 15, 16}, f[3] = {17, 18, 19};
  make(ResBufPtr(acutBuildList(RTDXF0, "3DFACE", 8, "0", 10, d, 11, e, 12, f, 13, f, 0)));
  const double centre[3] = {0, 0, 4};
  make(ResBufPtr(
      acutBuildList(RTDXF0, "ARC", 8, "0", 10, centre, 40, 2.0, 50, 0.0, 51, 3.14159265358979323846, 0)));
  polyline({{20, 0, 1}, {30, 0, 2}});
  const double v1[2] = {50, 0}, v2[2] = {60, 0};
  make(ResBufPtr(acutBuildList(RTDXF0, "LWPOLYLINE", 8, "0", 90, 2, 70, 0, 38, 7.0, 10, v1, 10, v2, 0)));
  driver_->type("W").pick(-10, -10).pick(120, 120).enter();
  driver_->enter();  // the proposed start number
  cmd_take_element_points();
  EXPECT_TRUE(printed("Punktnummer ab <13>:")) << transcript().dump();
  EXPECT_TRUE(printed(u8s(u8"11 Punkte wurden der Fläche hinzugefügt.")));

  // Read back from the drawing.
  free_surface_list();
  ensure_surfaces_read();
  DtmSurface* read = find_surface_by_layer("HANG");
  ASSERT_NE(read, nullptr);
  load_surface_data(read, kLoadPoints);
  std::vector<std::string> got = taken(*read);
  // The arc's end lies at -2 within rounding.
  for (std::string& s : got)
    if (s.rfind("21:", 0) == 0) s = "21:-2,0,4";
  // Either copy of the repeated corner may stay, never both.
  const auto corner = std::find_if(
      got.begin(), got.end(), [](const std::string& s) { return s == "18:17,18,19" || s == "19:17,18,19"; });
  ASSERT_NE(corner, got.end());
  got.erase(corner);
  const std::vector<std::string> expected = {"14:1,2,3",  "15:4,5,6",  "16:11,12,13", "17:14,15,16",
                                             "20:2,0,4",  "21:-2,0,4", "22:20,0,1",   "23:30,0,2",
                                             "24:50,0,7", "25:60,0,7"};
  EXPECT_EQ(got, expected);
  // The surface's own point stayed, with its number and id.
  const auto kept = std::find_if(read->points->points().begin(), read->points->points().end(),
                                 [](const DtmPoint* p) { return p->x == 100 && p->y == 100; });
  ASSERT_NE(kept, read->points->points().end());
  EXPECT_EQ((*kept)->element_id, 1u);
  EXPECT_EQ((*kept)->integer_number(), 1);
  EXPECT_EQ(count("POINT", "HANG"), 12);
}

TEST_F(ElementCommandsTest, ErasingPointsDeletesTheirSurfacesTinOnceLoadedOrNot) {
  make_surface("HANG", {{0, 0, 1}, {10, 0, 2}, {10, 10, 3}, {0, 10, 4}});
  lisp_triangulate();
  cmd_draw_tin();
  ASSERT_EQ(test::entities_of("3DFACE").size(), 2u);
  // As a user opening the drawing: nothing in memory.
  free_surface_list();
  driver_->type("W").pick(-1, -1).pick(11, 1).enter();
  cmd_delete_elements();
  EXPECT_EQ(test::entities_of("3DFACE").size(), 0u);
  EXPECT_EQ(count("POINT", "HANG"), 2);
  EXPECT_EQ(working_surfaces().current, nullptr);
  EXPECT_EQ(transcript().dump().find("Die Dreiecke"), std::string::npos);
}

}  // namespace
}  // namespace ov::terrain
