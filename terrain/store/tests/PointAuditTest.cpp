// The duplicate-point audit on stored surfaces: the documented three-point
// example with its log bytes, marking instead of erasing, counting only,
// and a duplicate that a line names, whose line must stay whole in the
// drawing after the duplicate's entity is gone.
#include "terrain/store/PointAudit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "terrain/host/DrawingContext.h"
#include "terrain/store/SurfaceStorage.h"
#include "terrain/store/tests/DrawingQueries.h"
#include "terrain/store/tests/SurfaceFixture.h"

namespace ov::terrain {
namespace {

using test::entities_of;

class PointAuditTest : public test::SurfaceFixture {
 protected:
  // A stored surface of points (x, y, z = 0) numbered and identified 1..n,
  // read back as a fresh session finds it; with lines through the listed
  // point ids.
  DtmSurface& make_surface(std::vector<std::array<double, 2>> xy, std::vector<std::vector<int>> lines = {}) {
    DtmSurface* surface = new_surface("GELAENDE", "Hang");
    EXPECT_NE(surface, nullptr);
    DtmPointArray points;
    for (std::size_t i = 0; i < xy.size(); ++i) {
      DtmPoint& p = points.add();
      p.x = xy[i][0];
      p.y = xy[i][1];
      p.element_id = static_cast<std::uint32_t>(i + 1);
      p.set_integer_number(static_cast<std::int32_t>(i + 1));
    }
    write_points(points, surface->layer, true);
    std::uint32_t id = static_cast<std::uint32_t>(xy.size());
    for (const auto& ids : lines) {
      DtmLine line;
      line.kind = kBreakline;
      line.element_id = ++id;
      for (int at : ids) {
        DtmLineVertex vertex;
        vertex.point = points.slot(static_cast<std::size_t>(at));
        line.vertices.push_back(vertex);
      }
      EXPECT_TRUE(write_line(line, surface->layer));
    }
    surface_id(*surface, id);
    free_surface_list();
    ensure_surfaces_read();
    DtmSurface& fresh = *working_surfaces().surfaces.front();
    load_surface_data(&fresh, kLoadPoints | kLoadLines);
    return fresh;
  }

  static std::string output() {
    std::string all;
    for (const std::string& text : transcript().texts(TranscriptKind::Output)) all += text;
    return all;
  }
};

TEST_F(PointAuditTest, OnlyNeighboursInTheSortedOrderAreComparedAndTheLogIsExact) {
  // Sorted by y: (0,0), (0.07,0.01), (0.04,0.03). The first and third are
  // 0.04 and 0.03 apart but never compared; the second and third are.
  DtmSurface& surface = make_surface({{0, 0}, {0.07, 0.01}, {0.04, 0.03}});
  const std::string path = (home_ / "dup.log");
  std::FILE* log = std::fopen(path.c_str(), "wb");
  ASSERT_NE(log, nullptr);
  EXPECT_EQ(audit_duplicate_points(surface, 0.05, true, DuplicateAction::EraseAndPrint, log), 1);
  std::fclose(log);

  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes, "ID,PNR,X,Y,Z,Aktion\r\n00000003 3            0.040            0.030    0.000 DEL");
  EXPECT_NE(output().find("\n00000003 3            0.040            0.030    0.000 DEL"), std::string::npos);
  EXPECT_EQ(surface.points->count(), 2u);
  EXPECT_EQ(entities_of("POINT").size(), 2u);
}

TEST_F(PointAuditTest, ActionsDecideWhatHappensToEntitiesAndArray) {
  struct Case {
    const char* why;
    bool handle;
    DuplicateAction action;
    std::size_t points_left, entities_left, circles;
  } cases[] = {
      {"erase", true, DuplicateAction::EraseQuietly, 2, 2, 0},
      {"mark", true, DuplicateAction::Mark, 2, 4, 2},
      {"count only", false, DuplicateAction::EraseQuietly, 4, 4, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    DrawingContexts::instance().reset();
    acDocManager->ovCloseAll();
    acDocManager->ovNewDocument();
    // Two pairs of coincident points.
    DtmSurface& surface = make_surface({{0, 0}, {0, 0}, {5, 5}, {5, 5.00000001}});
    EXPECT_EQ(audit_duplicate_points(surface, 1e-3, c.handle, c.action, nullptr), 2);
    EXPECT_EQ(surface.points->count(), c.points_left);
    EXPECT_EQ(entities_of("POINT").size(), c.entities_left);
    EXPECT_EQ(entities_of("CIRCLE").size(), c.circles);
  }
}

TEST_F(PointAuditTest, LineThroughAnErasedDuplicateStaysWhole) {
  // Points 2 and 3 coincide; each is a vertex of its own line, so the
  // later one goes and its line must follow the point that stays.
  DtmSurface& surface = make_surface({{0, 0}, {5, 5}, {5, 5}, {10, 10}}, {{1, 2}, {3, 4}});
  ASSERT_EQ(surface.lines->lines.size(), 2u);
  EXPECT_EQ(audit_points_quiet(surface), 1);
  EXPECT_EQ(surface.points->count(), 3u);
  for (const auto& line : surface.lines->lines)
    for (const DtmLineVertex& vertex : line->vertices) {
      ASSERT_NE(vertex.point, nullptr);
      EXPECT_NE(std::find(surface.points->points().begin(), surface.points->points().end(), vertex.point),
                surface.points->points().end());
    }
  EXPECT_FALSE(surface.triangles);

  // Read from the drawing again: both lines have both vertices, nothing
  // went to the error layer.
  ASSERT_EQ(load_surface_data(&surface, kLoadForce | kLoadPoints | kLoadLines) & kLoadLines, kLoadLines);
  ASSERT_EQ(surface.lines->lines.size(), 2u);
  for (const auto& line : surface.lines->lines) {
    ASSERT_EQ(line->vertices.size(), 2u);
    for (const DtmLineVertex& vertex : line->vertices) EXPECT_NE(vertex.point, nullptr);
  }
  EXPECT_TRUE(entities_of("CIRCLE").empty());
}

TEST_F(PointAuditTest, PointOnALineOutlivesItsDuplicate) {
  // Point 2 lies on no line, point 3 does: whatever their order, 3 stays.
  DtmSurface& surface = make_surface({{0, 0}, {5, 5}, {5, 5}}, {{1, 3}});
  EXPECT_EQ(audit_points_quiet(surface), 1);
  ASSERT_EQ(surface.points->count(), 2u);
  for (DtmPoint* p : surface.points->points()) EXPECT_NE(p->element_id, 2u);
}

TEST_F(PointAuditTest, APointAlreadyInTheDrawingOutlivesANewOneWhereverTheSortPutsIt) {
  for (const bool new_first : {true, false}) {
    SCOPED_TRACE(new_first ? "new point first" : "new point second");
    DrawingContexts::instance().reset();
    acDocManager->ovCloseAll();
    acDocManager->ovNewDocument();
    DtmSurface& surface = make_surface({{0, 0}, {5, 5}});
    // A point just taken in: no entity yet, the same spot as point 2.
    DtmPoint& taken = surface.points->add();
    taken.x = 5;
    taken.y = 5;
    taken.element_id = 3;
    std::vector<DtmPoint*>& order = surface.points->order();
    if (new_first) std::rotate(order.begin() + 1, order.end() - 1, order.end());
    EXPECT_EQ(audit_points_quiet(surface), 1);
    ASSERT_EQ(surface.points->count(), 2u);
    for (const DtmPoint* p : surface.points->points()) EXPECT_NE(p->element_id, 3u);
    EXPECT_EQ(entities_of("POINT").size(), 2u);
  }
}

}  // namespace
}  // namespace ov::terrain
