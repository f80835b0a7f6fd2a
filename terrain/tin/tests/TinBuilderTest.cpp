/*
 * Runs whole TIN builds from a point array and optional lines and checks both the returned build
 * and what the surface holds afterwards. With lines, the order is fixed: the inside points are
 * selected first, the build triangulates from that selection, and adoption then moves the result
 * into the surface record. Because adoption consumes the build, its triangles and hull are
 * examined before that step. Failed builds are checked for leaving the record as it was, and
 * repeated points for being reported by slot, which counts from 1.
 */
#include "terrain/tin/TinBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "terrain/tin/BoundaryRing.h"
#include "terrain/tin/TinLog.h"
#include "terrain/tin/TinValidity.h"
#include "terrain/tin/TriangleLocation.h"
#include "terrain/tin/tests/TinFixtures.h"

namespace ov::terrain {
namespace {

using testing::make_line;

// A surface as the readers leave it: points, and a boundary and a
// breakline prepared with select_inside_points.
struct Surface {
  DtmSurface record;
  std::vector<DtmPoint*> corners;
  std::vector<DtmPoint*> breakline;

  // The height is the plane z = x / 10, so whichever triangle covers a place, interpolation gives
  // the same value. Callers and the lines keep the returned pointer, which relies on later
  // additions leaving earlier points where they are.
  DtmPoint* add(double x, double y) {
    DtmPoint& p = record.points->add();
    p.x = x;
    p.y = y;
    p.z = x / 10.0;
    p.element_id = static_cast<std::uint32_t>(record.points->count());
    return &p;
  }

  Surface() {
    record.points = std::make_unique<DtmPointArray>();
    // Odd rows shift by 0.37 in x and columns by 0, 0.21 or 0.42 in y, so direct neighbours in a
    // row never share a y. For i = 2, j = 1 the point is (10.37, 5.42).
    for (int j = 0; j <= 20; ++j)
      for (int i = 0; i <= 20; ++i) add(i * 5.0 + (j % 2) * 0.37, j * 5.0 + (i % 3) * 0.21);
    // The edge from (130, 50) to (60, 130) cuts off the upper right of the grid: at x = 100 it
    // runs at y of about 84.3, so the grid point (100, 100.42) lies outside.
    corners = {add(-20, -20), add(130, -20), add(130, 50), add(60, 130), add(-20, 110)};
    breakline = {add(12.3, 40.1), add(33.3, 61.4), add(77.7, 64.2)};
    record.lines = std::make_unique<DtmLineSet>();
    record.lines->lines.push_back(make_line(corners, kBoundaryLine, true));
    record.lines->lines.push_back(make_line(breakline, kBreakline));
  }
};

TEST(TinBuilder, BuildsTheTinOfASurfaceWithBoundaryAndBreakline) {
  Surface surface;
  DtmPoint* far_away = surface.add(200, 200);
  TinLog log;
  std::vector<DtmPoint*> hidden;
  // This has to follow the last added point and precede the build, since it fills the inside list
  // in the lines. Points outside the boundary, such as (200, 200), land in the hidden list.
  select_inside_points(surface.record.points->points(), *surface.record.lines, log, &hidden);
  EXPECT_NE(std::find(hidden.begin(), hidden.end(), far_away), hidden.end());

  TinBuild build = build_tin(surface.record.points.get(), surface.record.lines.get(),
                             {.number_triangles = true, .make_hull = true}, log);
  ASSERT_TRUE(build.ok) << ::testing::PrintToString(log.texts(TinEventKind::Alert));
  ASSERT_TRUE(build.triangles);
  ASSERT_TRUE(build.hull);
  std::string problem;
  EXPECT_TRUE(is_valid(*build.triangles, &problem)) << problem;
  for (std::size_t i = 1; i <= build.triangles->count(); ++i)
    EXPECT_EQ(build.triangles->slot(i)->element_id, i);
  // The hull has one entry per boundary corner, so the TIN ends at the boundary and not at the
  // hull of all points.
  EXPECT_EQ(build.hull->size(), surface.corners.size());
  EXPECT_TRUE(
      testing::has_edge(*build.triangles, surface.breakline[0], surface.breakline[1], kBreaklineEdge));
  EXPECT_TRUE(testing::has_edge(*build.triangles, surface.corners[2], surface.corners[3], kBoundaryEdge));

  DtmTriangle* t = find_triangle(*build.hull, 50.0, 50.0);
  ASSERT_TRUE(t);
  double z = 0.0;
  ASSERT_TRUE(triangle_height(*t, 50.0, 50.0, z));
  // The plane gives 50 / 10 = 5 here, whatever the triangulation around this place.
  EXPECT_NEAR(z, 5.0, 1e-9);
  // At x = 120 the slanted boundary edge runs at y of about 61.4, so y = 110 is outside and no
  // triangle is found.
  EXPECT_EQ(find_triangle(*build.hull, 120.0, 110.0), nullptr);

  ASSERT_TRUE(adopt_tin(surface.record, std::move(build)));
  ASSERT_TRUE(surface.record.triangles);
  EXPECT_TRUE(surface.record.hull);
}

// A failed build leaves the surface with the TIN it had.
TEST(TinBuilder, FailureKeepsTheSurfacesTin) {
  Surface surface;
  TinLog log;
  select_inside_points(surface.record.points->points(), *surface.record.lines, log);
  TinBuild first =
      build_tin(surface.record.points.get(), surface.record.lines.get(), {.make_hull = true}, log);
  ASSERT_TRUE(adopt_tin(surface.record, std::move(first)));
  const DtmTriangleArray* old_tin = surface.record.triangles.get();
  const std::size_t old_count = old_tin->count();
  // Without number_triangles the ids stay 0.
  for (const DtmTriangle& t : old_tin->triangles()) EXPECT_EQ(t.element_id, 0u);

  // A point on the breakline's first segment.
  DtmPoint* on_line = surface.add(0.0, 0.0);
  // The midpoint is (22.8, 50.75). It is set after adding, so the point exists in the array before
  // it takes its place on the segment.
  on_line->x = (surface.breakline[0]->x + surface.breakline[1]->x) / 2.0;
  on_line->y = (surface.breakline[0]->y + surface.breakline[1]->y) / 2.0;
  // The point goes straight into the existing inside list without a new selection, and the list
  // must then be sorted again because the sweep refuses points out of y, x order.
  surface.record.lines->inside->push_back(on_line);
  sort_points_yx(*surface.record.lines->inside);
  TinLog failing;
  TinBuild second = build_tin(surface.record.points.get(), surface.record.lines.get(), {}, failing);
  EXPECT_FALSE(second.ok);
  EXPECT_FALSE(second.triangles);
  EXPECT_EQ(failing.markers().size(), 1u);
  EXPECT_FALSE(adopt_tin(surface.record, std::move(second)));
  // Comparing the address as well as the count shows that the same array is still held, not an
  // equal copy.
  EXPECT_EQ(surface.record.triangles.get(), old_tin);
  EXPECT_EQ(old_tin->count(), old_count);
  EXPECT_TRUE(surface.record.hull);
}

TEST(TinBuilder, NoPointsAndDuplicates) {
  TinLog log;
  TinBuild none = build_tin(nullptr, nullptr, {}, log);
  EXPECT_FALSE(none.ok);
  EXPECT_EQ(log.texts(TinEventKind::Message), std::vector<std::string>{"\nKeine Punkte"});

  DtmPointArray points;
  // The fourth point repeats the second. Three distinct points remain, all on the hull, which
  // gives 2 * 3 - 3 - 2 = 1 triangle.
  for (auto [x, y] : std::vector<std::pair<double, double>>{{0, 0}, {4, 0}, {0, 4}, {4, 0}}) {
    DtmPoint& p = points.add();
    p.x = x;
    p.y = y;
  }
  TinBuild build = build_tin(&points, nullptr, {}, log);
  ASSERT_TRUE(build.ok);
  EXPECT_EQ(build.triangles->count(), 1u);
  ASSERT_EQ(build.duplicates.size(), 1u);
  EXPECT_EQ(build.duplicates[0].point, points.slot(4));
  EXPECT_EQ(build.duplicates[0].kept, points.slot(2));
}

// A point measured twice lies a hair from its first measurement. At survey
// coordinates the TIN is the one of the set without the copy, and the copy
// is named with the point it falls on; before, the copy cut a hole into
// the TIN and the build reported success.
TEST(TinBuilder, NearTwinsAreNamedAndTheTinIsThatOfTheCleanSet) {
  // The generator is seeded inside the lambda and the copy draws nothing from it, so both calls
  // make the same 36 points. Jitter of up to 2 on a spacing of 10 keeps grid neighbours at least 6
  // apart, leaving the copy as the one near twin.
  auto survey = [](DtmPointArray& points, bool with_copy) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> jitter(-2.0, 2.0);
    for (int i = 0; i < 36; ++i) {
      DtmPoint& p = points.add();
      p.x = 4'512'300.0 + 10.0 * (i % 6) + jitter(rng);
      p.y = 5'623'400.0 + 10.0 * (i / 6) + jitter(rng);
      p.set_integer_number(100 + i);
    }
    if (!with_copy) return;
    DtmPoint& copy = points.add();
    copy.x = points.slot(15)->x + 1e-7;
    // The y offset exceeds the 1e-7 within which sorting evens out y values, so it survives. The
    // distance is sqrt(1 + 4) * 1e-7, about 2.24e-7, shown as 2.2e-07 in the message. Slot 15 was
    // made with i = 14 and so carries number 114.
    copy.y = points.slot(15)->y + 2e-7;
    copy.set_integer_number(900);
  };
  DtmPointArray clean;
  survey(clean, false);
  TinLog clean_log;
  TinBuild expected = build_tin(&clean, nullptr, {}, clean_log);
  ASSERT_TRUE(expected.ok);

  DtmPointArray points;
  survey(points, true);
  TinLog log;
  TinBuild build = build_tin(&points, nullptr, {}, log);
  ASSERT_TRUE(build.ok);
  EXPECT_EQ(build.triangles->count(), expected.triangles->count());
  ASSERT_EQ(build.duplicates.size(), 1u);
  EXPECT_EQ(build.duplicates[0].point, points.slot(37));
  EXPECT_EQ(build.duplicates[0].kept, points.slot(15));
  EXPECT_EQ(
      log.texts(TinEventKind::Message),
      std::vector<std::string>{
          "\nPunkt 900 fällt mit Punkt 114 zusammen (Abstand 2.2e-07 m) und bleibt ausserhalb des TIN."});
}

}  // namespace
}  // namespace ov::terrain
