// relief-ucopy on a surface stored in a drawing: the points inside the
// picked boundary copied with their ids, the line runs with new or own ids,
// the draped boundary as points numbered above 1000000 and a boundary line,
// all read back as the new surface; and a cancelled name that makes nothing.
#include <gtest/gtest.h>

#include <map>

#include "terrain/analysis/BoundaryCopy.h"
#include "terrain/earthworks/tests/DrawnPolylines.h"
#include "terrain/earthworks/tests/EarthworksFixture.h"
#include "terrain/host/HostUtilities.h"
#include "terrain/store/LinePolylines.h"

namespace ov::terrain {
namespace {

using test::plane;

class BoundaryCopyTest : public test::EarthworksFixture {
 protected:
  // The points every 10 over [0, 40]^2 with two breaklines along y = 20 (in
  // and out again) and y = 30 (ending inside), and the boundary square
  // (5, 5)-(35, 35) as an LWPOLYLINE; the handle of the boundary.
  std::string hillside_with_lines() {
    stored_surface("HANG", "Hang", 4, 40.0, plane);
    add_breakline({{0, 20}, {10, 20}, {20, 20}, {30, 20}, {40, 20}}, 26);
    add_breakline({{40, 30}, {30, 30}, {20, 30}}, 27);
    reopen("HANG");
    return test::make_lwpolyline({{5, 5}, {35, 5}, {35, 35}, {5, 35}}, true);
  }
  static void add_breakline(std::initializer_list<std::pair<double, double>> at, std::uint32_t id) {
    DtmSurface* s = find_surface_by_layer("HANG");
    ASSERT_TRUE(load_surface_data(s, kLoadPoints) & kLoadPoints);
    std::vector<DtmPoint*> points;
    for (const auto& xy : at)
      for (DtmPoint* p : s->points->points())
        if (p->x == xy.first && p->y == xy.second) points.push_back(p);
    ASSERT_EQ(points.size(), at.size());
    ASSERT_EQ(write_surface_polyline(points, s->layer, false, id, kBreakline), 1);
    surface_id(*s, id);
  }
};

TEST_F(BoundaryCopyTest, ThePartInsideTheBoundaryBecomesASurface) {
  const std::string boundary = hillside_with_lines();
  driver_->entity(boundary, 5, 20).enter().enter().enter();  // defaults, then draw the TIN
  EXPECT_EQ(cmd_copy_in_boundary(), 0);
  EXPECT_TRUE(printed("\nErzeuge neue Teilfläche COPY001 auf Layer COPY001")) << output();
  reopen();
  DtmSurface* copy = find_surface_by_layer("COPY001");
  ASSERT_NE(copy, nullptr);
  ASSERT_EQ(load_surface_data(copy, kLoadPoints | kLoadLines) & (kLoadPoints | kLoadLines),
            kLoadPoints | kLoadLines);
  int inner = 0, ring = 0;
  for (const DtmPoint* p : copy->points->points()) {
    if (p->integer_number() > 1000000) {
      ++ring;
      EXPECT_NEAR(p->z, plane(p->x, p->y), 1e-9) << "draped on the TIN";
      continue;
    }
    ++inner;
    EXPECT_TRUE(p->x >= 10 && p->x <= 30 && p->y >= 10 && p->y <= 30);
    EXPECT_EQ(p->element_id, static_cast<std::uint32_t>(p->integer_number()))
        << "id and number of the source";
  }
  EXPECT_EQ(inner, 9);
  EXPECT_GE(ring, 4);
  // Source counter 27: ids from 29 on. The run of the line along y = 20 is
  // ended by a vertex outside (a new id), the one along y = 30 ends inside
  // (the line's own id 27); the boundary comes last.
  std::map<std::uint32_t, const DtmLine*> lines;
  for (const auto& line : copy->lines->lines) lines[line->element_id] = line.get();
  ASSERT_EQ(lines.size(), 3u);
  ASSERT_TRUE(lines.count(29));
  EXPECT_EQ(lines.at(29)->vertices.size(), 3u);
  EXPECT_EQ(lines.at(29)->kind, kBreakline);
  ASSERT_TRUE(lines.count(27));
  EXPECT_EQ(lines.at(27)->vertices.size(), 2u);
  const DtmLine* edge = lines.rbegin()->second;
  EXPECT_EQ(edge->kind, kBoundaryLine);
  EXPECT_TRUE(edge->closed);
  EXPECT_EQ(edge->vertices.size(), static_cast<std::size_t>(ring));
  EXPECT_EQ(surface_id(*copy, 0) >= lines.rbegin()->first, true);
}

TEST_F(BoundaryCopyTest, ACancelledNameMakesNoSurface) {
  const std::string boundary = hillside_with_lines();
  driver_->entity(boundary, 5, 20).cancel();
  cmd_copy_in_boundary();
  driver_->entity(boundary, 5, 20).type("Teil").cancel();
  cmd_copy_in_boundary();
  reopen("HANG");
  EXPECT_EQ(working_surfaces().surfaces.size(), 1u);
  // An open polyline is refused.
  const std::string open = test::make_lwpolyline({{5, 5}, {35, 5}, {35, 35}});
  driver_->entity(open, 5, 5);
  cmd_copy_in_boundary();
  EXPECT_TRUE(printed("\nDie Polylinie ist nicht geschlossen.\nAbbruch.")) << output();
}

}  // namespace
}  // namespace ov::terrain
