// relief-plateau and relief-bschnitt on surfaces stored in a drawing: a
// plateau raised on a flat terrain (the foot line, the points inside it, the
// terrain triangulated again with plateau and slopes), the refusals of its
// pick and values, and the cut lines of an embankment's slopes with a base.
#include "terrain/bodies/SlopeIntersectionCommands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/cad/ads/EntityList.h"
#include "platform/cad/ads/SelectionSet.h"
#include "terrain/commands/BreaklineTakeoverCommands.h"
#include "terrain/earthworks/tests/DrawnPolylines.h"
#include "terrain/earthworks/tests/EarthworksFixture.h"
#include "terrain/host/HostUtilities.h"

namespace ov::terrain {
namespace {

using Point = test::Point3;

using test::flat;

class SlopeIntersectionCommandsTest : public test::EarthworksFixture {
 protected:
  void SetUp() override {
    EarthworksFixture::SetUp();
    plateau_values() = PlateauValues{};
  }

  // A 3D POLYLINE through the points with the flags; its handle.
  static std::string polyline_3d(const std::vector<Point>& points, int flags) {
    const double origin[3] = {0, 0, 0};
    EXPECT_EQ(
        ads_entmake(ResBufPtr(acutBuildList(RTDXF0, "POLYLINE", 66, 1, 70, flags, 10, origin, 0)).get()),
        RTNORM);
    for (const Point& p : points) {
      const double at[3] = {p[0], p[1], p[2]};
      ads_entmake(ResBufPtr(acutBuildList(RTDXF0, "VERTEX", 10, at, 70, 32, 0)).get());
    }
    EXPECT_EQ(ads_entmake(ResBufPtr(acutBuildList(RTDXF0, "SEQEND", 0)).get()), RTNORM);
    std::string handle;
    for (const ResBufPtr& e : test::entities_of("POLYLINE")) handle = test::group_text(e.get(), 5);
    return handle;
  }

  // The height of the surface's TIN under the plan point, as it is stored.
  // The 3D polylines on the layer.
  static std::vector<test::DrawnPolyline> polylines_on(const char* layer) {
    std::vector<test::DrawnPolyline> lines = test::drawn_3d_polylines();
    std::erase_if(lines, [&](const test::DrawnPolyline& line) { return line.layer != layer; });
    return lines;
  }

  static double height_at(const char* layer, double x, double y) {
    reopen();
    DtmSurface* surface = find_surface_by_layer(layer);
    load_surface_data(surface, kLoadPoints | kLoadTriangles | kLoadHull);
    const DtmTriangle* t = surface->hull ? find_triangle(*surface->hull, x, y) : nullptr;
    double z = -1.0;
    if (t) triangle_height(*t, x, y, z);
    return z;
  }
};

TEST_F(SlopeIntersectionCommandsTest, APlateauIsCutIntoTheTerrainWithItsSlopes) {
  stored_surface("GELAENDE", "Gelände", 10, 100.0, flat);
  // Clockwise: the slope goes to the left of the edge, outward. Its sides
  // are split into eighths, none of them on a grid line of the terrain.
  const std::string edge = polyline_3d({{31, 33, 110}, {31, 68, 110}, {66, 68, 110}, {66, 33, 110}}, 9);
  reopen("GELAENDE");
  driver_->entity(edge).enter().enter().enter().type("J");
  cmd_plateau();

  EXPECT_TRUE(printed("\ngewählte Zielfläche Gelände")) << output();
  EXPECT_TRUE(printed("\nSchneide in Fläche :Gelände auf Layer GELAENDE")) << output();
  // The grid points from 30 to 70 lie within the foot line 10 outside the edge.
  EXPECT_TRUE(printed("\n25 Punkte im Innenbereich entfernt.")) << output();

  // The foot line: closed, on the terrain, 10 outside the edge (45 degrees,
  // 10 high), rounded at the corners.
  std::vector<test::DrawnPolyline> feet;
  for (const test::DrawnPolyline& p : polylines_on("0"))
    if (p.points.front()[2] < 105) feet.push_back(p);
  ASSERT_EQ(feet.size(), 1u);
  EXPECT_EQ(feet[0].flags, 9);
  for (const Point& p : feet[0].points) {
    EXPECT_NEAR(p[2], 100.0, 1e-6);
    const double dx = std::max(std::fabs(p[0] - 48.5) - 17.5, 0.0);
    const double dy = std::max(std::fabs(p[1] - 50.5) - 17.5, 0.0);
    EXPECT_NEAR(std::hypot(dx, dy), 10.0, 0.5) << p[0] << "," << p[1];
  }
  // The terrain has the plateau and its slope.
  EXPECT_NEAR(height_at("GELAENDE", 48.5, 50.5), 110.0, 1e-6);
  EXPECT_NEAR(height_at("GELAENDE", 73, 50.5), 103.0, 1e-6);
  EXPECT_NEAR(height_at("GELAENDE", 5, 5), 100.0, 1e-6);
}

// A flat terrain whose boundary has an inward corner at (10,50): the ground
// between (0,70), (10,50) and (0,30) lies outside it. The plateau's foot
// line, 5 outside its edge, runs along x = 8 there and so cuts across the
// corner, crossing the boundary at (8,54) and (8,46). The boundary is routed
// along the foot line between the crossings: the surface gains the sliver of
// slope inside the foot line (8 square metres), not the ground beyond it.
TEST_F(SlopeIntersectionCommandsTest, ThePlateauRoutesTheBoundaryAlongItsFootLine) {
  DtmSurface* surface = stored_surface("GELAENDE", "Gelände", 10, 100.0, flat);
  load_surface_data(surface, kLoadPoints);
  DtmLine boundary;
  boundary.kind = kBoundaryLine;
  boundary.closed = true;
  boundary.element_id = surface_id(*surface, 0) + 1;
  surface_id(*surface, boundary.element_id);
  for (auto [x, y] : std::vector<std::pair<double, double>>{
           {0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 70}, {10, 50}, {0, 30}}) {
    DtmLineVertex v;
    for (DtmPoint* p : surface->points->points())
      if (p->x == x && p->y == y) v.point = p;
    ASSERT_NE(v.point, nullptr);
    boundary.vertices.push_back(v);
  }
  ASSERT_TRUE(write_line(boundary, surface->layer));
  const std::string edge = polyline_3d({{13, 45, 105}, {33, 45, 105}, {33, 55, 105}, {13, 55, 105}}, 9);
  reopen("GELAENDE");
  // Segments of up to 20: the edge's sides are not split.
  driver_->entity(edge).enter().type("20").enter().type("J");
  cmd_plateau();

  reopen("GELAENDE");
  surface = find_surface_by_layer("GELAENDE");
  load_surface_data(surface, kLoadPoints | kLoadLines);
  ASSERT_TRUE(surface->lines && surface->lines->boundary()) << output();
  std::vector<std::pair<double, double>> ring;
  for (const DtmLineVertex& v : surface->lines->boundary()->vertices) {
    ASSERT_NE(v.point, nullptr);
    ring.emplace_back(v.point->x, v.point->y);
  }
  // Counted by hand, clockwise as the reader turns it, from (0,0).
  const std::vector<std::pair<double, double>> expected = {{0, 0},  {0, 30},  {8, 46},    {8, 54},
                                                           {0, 70}, {0, 100}, {100, 100}, {100, 0}};
  const auto start = std::find(ring.begin(), ring.end(), std::pair<double, double>{0, 0});
  ASSERT_NE(start, ring.end());
  std::rotate(ring.begin(), start, ring.end());
  ASSERT_EQ(ring.size(), expected.size());
  for (std::size_t k = 0; k < ring.size(); ++k) {
    EXPECT_NEAR(ring[k].first, expected[k].first, 1e-9) << k;
    EXPECT_NEAR(ring[k].second, expected[k].second, 1e-9) << k;
  }
  // The ground beyond the foot line stays off the surface; the sliver of
  // slope inside it is on it, a fifth of the way up from the foot.
  EXPECT_EQ(height_at("GELAENDE", 2, 50), -1.0);
  EXPECT_NEAR(height_at("GELAENDE", 9, 50), 101.0, 1e-6);
  EXPECT_NEAR(height_at("GELAENDE", 20, 50), 105.0, 1e-6);
}

TEST_F(SlopeIntersectionCommandsTest, ThePlateauRefusesOtherLinesAndValues) {
  stored_surface("GELAENDE", "Gelände", 10, 100.0, flat);
  const std::string open = polyline_3d({{32, 32, 110}, {32, 68, 110}, {68, 68, 110}}, 8);
  const std::string closed = polyline_3d({{32, 32, 110}, {32, 68, 110}, {68, 68, 110}}, 9);
  const struct {
    std::vector<std::string> answers;  // after the pick
    const std::string& pick;
    const char* message;  // printed
    const char* alert;
  } cases[] = {
      {{}, open, "\nGewählte 3D-Polylinie ist nicht geschlossen! Abbruch", nullptr},
      {{"0"}, closed, "\rBöschungwinkel  0°", "Winkel muss zwischen 1° und 89° liegen!"},
      {{"", "-1"}, closed, nullptr, "Ungültiger Wert"},
      {{"", "", "95"}, closed, "\rSegmentwinkel  95°", "Winkel muss zwischen 1° und 89° liegen!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answers.size());
    reopen("GELAENDE");
    driver_->entity(c.pick);
    for (const std::string& answer : c.answers) driver_->type(answer);
    cmd_plateau();
    if (c.message) {
      EXPECT_TRUE(printed(c.message)) << output();
    }
    const std::vector<std::string> alerts = transcript().texts(TranscriptKind::Alert);
    if (c.alert) {
      ASSERT_EQ(alerts.size(), 1u);
      EXPECT_EQ(wide_to_ansi(alerts[0]), c.alert);
    }
    EXPECT_FALSE(printed("Punkte im Innenbereich"));
  }
  EXPECT_EQ(plateau_values().slope_angle, PlateauValues{}.slope_angle) << "a refused value is not kept";
}

TEST_F(SlopeIntersectionCommandsTest, TheSlopesOfAnEmbankmentMeetAFlatBase) {
  stored_surface("GELAENDE", "Gelände", 10, 100.0, flat);
  // The embankment: a surface whose first line is its raised boundary,
  // clockwise, 5 above the base (its cut with the base lies off the grid's
  // diagonals).
  DtmSurface* embankment = new_surface("DAMM", "Damm");
  ASSERT_NE(embankment, nullptr);
  const std::string boundary = polyline_3d({{27, 28, 105}, {27, 72, 105}, {73, 72, 105}, {73, 28, 105}}, 9);
  ads_name set = {0, 0}, line = {0, 0};
  acdbHandEnt(boundary.c_str(), line);
  acedSSAdd(line, nullptr, set);
  take_breaklines(embankment, set, false, 1);
  acedSSFree(set);
  reopen();
  // Slopes of 45 degrees where the boundary lies above the base.
  DtmSurface* stored = find_surface_by_layer("DAMM");
  load_surface_data(stored, kLoadPoints | kLoadLines);
  for (DtmLineVertex& v : stored->lines->lines.front()->vertices)
    v.option_a = DtmOptionValue{2, 0, {0.5, 0.7853981633974483}};

  driver_->entity(handle_on("POINT", "DAMM"))
      .entity(handle_on("POINT", "DAMM"))
      .entity(handle_on("POINT", "GELAENDE"));
  driver_->enter();  // draw the cut lines
  cmd_intersect_embankment();

  EXPECT_TRUE(printed("\nDiese Fläche wurde bereits gewählt!")) << output();
  const std::vector<test::DrawnPolyline> cut = polylines_on("0");
  std::vector<test::DrawnPolyline> lines;
  for (const test::DrawnPolyline& p : cut)
    if (p.points.front()[2] < 104) lines.push_back(p);
  ASSERT_EQ(lines.size(), 1u) << output();
  EXPECT_EQ(lines[0].flags, 9);
  for (const Point& p : lines[0].points) {
    EXPECT_NEAR(p[2], 100.0, 1e-6);
    // 5 outside the boundary.
    const double off = std::max(std::fabs(p[0] - 50.0) - 28.0, std::fabs(p[1] - 50.0) - 27.0);
    EXPECT_NEAR(off, 0.0, 1e-6) << p[0] << "," << p[1];
  }
}

}  // namespace
}  // namespace ov::terrain
