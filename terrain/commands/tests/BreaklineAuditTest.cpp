// The audit of a surface's lines on small drawings, one fixture per rule:
// a drifted vertex put back, a shared segment split out, a crossing marked,
// the two boundary cases, lines without vertex entities; and the markers
// shown in turn and deleted. Each effect is read back from the drawing.
#include "terrain/commands/BreaklineAudit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/cad/ads/EntityList.h"
#include "terrain/commands/tests/LineFixture.h"
#include "terrain/host/HostUtilities.h"
#include "terrain/host/LayerLock.h"

namespace ov::terrain {
namespace {

using test::group_text;
using test::u8s;

class BreaklineAuditTest : public test::LineFixture {
 protected:
  // Points 1 (0,0), 2 (10,0), 3 (10,10), 4 (0,10), 5 (5,-5), 6 (20,5).
  DtmSurface& square() {
    return make_surface("HANG", {{0, 0, 1}, {10, 0, 2}, {10, 10, 3}, {0, 10, 4}, {5, -5, 5}, {20, 5, 6}});
  }
  // The point numbers of every line polyline of the layer, sorted.
  static std::vector<std::vector<int>> drawn_lines(const DtmSurface& surface) {
    std::vector<std::vector<int>> out;
    for (const DtmEntityName& polyline : select_surface_entities("POLYLINE", surface.layer))
      out.push_back(vertex_numbers(surface, polyline));
    std::sort(out.begin(), out.end());
    return out;
  }
  static std::vector<ResBufPtr> markers() {
    std::vector<ResBufPtr> out;
    for (ResBufPtr& circle : test::entities_of("CIRCLE"))
      if (has_dtm_data(circle.get())) out.push_back(std::move(circle));
    return out;
  }
  static const double* point_of(const resbuf* list, int code) { return rb_find(code, list)->resval.rpoint; }
  static double real_of(const resbuf* list, int code) { return rb_find(code, list)->resval.rreal; }
};

TEST_F(BreaklineAuditTest, PutsADriftedVertexBackOnItsPointButNotOneAtAnotherHeight) {
  DtmSurface& surface = square();
  const DtmEntityName drifted = surface_line(surface, {1, 2, 3}, kBreakline);
  const DtmEntityName higher = surface_line(surface, {4, 1}, kBreakline);
  auto shift = [](const DtmEntityName& polyline, int index, double dx, double dz) {
    ads_name at;
    to_name(polyline, at);
    std::vector<ResBufPtr> chain = entity_chain(at, "DTM0001", "SEQEND");
    resbuf* vertex = chain[static_cast<std::size_t>(index)].get();
    rb_find(10, vertex)->resval.rpoint[0] += dx;
    rb_find(10, vertex)->resval.rpoint[2] += dz;
    ASSERT_EQ(ads_entmod(vertex), RTNORM);
  };
  shift(drifted, 2, 2e-7, 0);  // point 2's vertex, 0.0000002 off in plan
  shift(higher, 1, 0, 5);      // point 4's vertex, 5 higher
  cmd_audit_breaklines();
  EXPECT_TRUE(printed("Bruchlinien: 1 Fehler gefunden")) << transcript().dump();
  EXPECT_TRUE(
      printed("Linienpunkt von    10.000    0.000    2.000 an vorgegebenen Punkt angepasst:   10.000"));
  ads_name at;
  to_name(drifted, at);
  EXPECT_EQ(point_of(entity_chain(at, nullptr, "SEQEND")[2].get(), 10)[0], 10.0);
  to_name(higher, at);
  EXPECT_EQ(point_of(entity_chain(at, nullptr, "SEQEND")[1].get(), 10)[2], 9.0);
  // A second run finds nothing; the layer is locked again.
  cmd_audit_breaklines();
  EXPECT_TRUE(printed("Bruchlinien: Keine Fehler gefunden"));
  EXPECT_TRUE(markers().empty());
}

TEST_F(BreaklineAuditTest, SplitsASharedSegmentOutOfTheEarlierLine) {
  DtmSurface& surface = square();
  // The list holds the lines newest first: the square comes before the
  // line that shares its middle segment.
  surface_line(surface, {3, 2, 6}, kBreakline);
  surface_line(surface, {1, 2, 3, 4}, kBreakline);
  // A line running back over its own segment loses the run.
  surface_line(surface, {5, 6, 5, 1}, kInterpolationLine);
  cmd_audit_breaklines();
  EXPECT_TRUE(printed(" Segment herausgebrochen")) << transcript().dump();
  EXPECT_TRUE(printed(" Linienende gestutzt"));  // only the part after the run is left
  EXPECT_TRUE(printed("Bruchlinien: 2 Fehler gefunden"));
  const std::vector<std::vector<int>> expected = {{1, 2}, {3, 2, 6}, {3, 4}, {6, 5, 1}};
  EXPECT_EQ(drawn_lines(surface), expected);
  // The lines in memory follow the drawing.
  ASSERT_TRUE(surface.lines);
  EXPECT_EQ(surface.lines->lines.size(), 4u);
  cmd_audit_breaklines();
  EXPECT_TRUE(printed("Bruchlinien: Keine Fehler gefunden"));
}

TEST_F(BreaklineAuditTest, MarksACrossingWithAnEighthOfTheLongerSegment) {
  DtmSurface& surface = make_surface("HANG", {{0, 0, 0}, {8, 0, 0}, {4, -2, 0}, {4, 2, 2}, {8, 5, 0}});
  // Newest first in the list: the long line is the first segment.
  const DtmEntityName short_line = surface_line(surface, {3, 4}, kBreakline);
  const DtmEntityName long_line = surface_line(surface, {1, 2}, kBreakline);
  surface_line(surface, {2, 5}, kBreakline);  // touches the long line's end only
  for (int run = 0; run < 2; ++run) {         // the second run replaces the marker
    cmd_audit_breaklines();
    const std::vector<ResBufPtr> circles = markers();
    ASSERT_EQ(circles.size(), 1u) << transcript().dump();
    const resbuf* circle = circles[0].get();
    EXPECT_EQ(group_text(circle, 8), "HANG");
    EXPECT_EQ(rb_find(62, circle)->resval.rint, 3);
    EXPECT_DOUBLE_EQ(real_of(circle, 40), 1.0);
    EXPECT_DOUBLE_EQ(point_of(circle, 10)[0], 4.0);
    EXPECT_DOUBLE_EQ(point_of(circle, 10)[1], 0.0);
    EXPECT_DOUBLE_EQ(point_of(circle, 10)[2], 1.0);
    // The handles of the two segments' start vertices.
    ads_name at;
    to_name(long_line, at);
    const std::string first = group_text(entity_chain(at, nullptr, "SEQEND")[1].get(), 5);
    to_name(short_line, at);
    const std::string second = group_text(entity_chain(at, nullptr, "SEQEND")[1].get(), 5);
    std::vector<std::string> handles;
    for (const resbuf* rb = dtm_items(circle); rb; rb = rb->rbnext)
      if (rb->restype == 1005) handles.push_back(rb->resval.rstring);
    EXPECT_EQ(handles, (std::vector<std::string>{first, second}));
  }
  EXPECT_TRUE(printed("Schnitt zwischen zwei Segmenten markiert an Koordinate        4.000        0.000"));
  EXPECT_TRUE(printed("Bruchlinien: 1 Fehler gefunden"));
}

TEST_F(BreaklineAuditTest, TheBoundaryStopsTheAudit) {
  DtmSurface& surface = square();
  // Running twice over point 2: marked with a circle of radius 10 there.
  const DtmEntityName boundary = surface_line(surface, {1, 2, 3, 2, 4}, kBoundaryLine, true);
  surface_line(surface, {1, 3}, kBreakline);
  cmd_audit_breaklines();
  EXPECT_TRUE(printed("Die Umringslinie beinhaltet einen Punkt mehrmals.")) << transcript().dump();
  EXPECT_FALSE(printed("Fehler gefunden"));
  std::vector<ResBufPtr> circles = markers();
  ASSERT_EQ(circles.size(), 1u);
  EXPECT_DOUBLE_EQ(real_of(circles[0].get(), 40), 10.0);
  EXPECT_DOUBLE_EQ(point_of(circles[0].get(), 10)[0], 10.0);
  EXPECT_DOUBLE_EQ(point_of(circles[0].get(), 10)[1], 0.0);
  EXPECT_EQ(drawn_lines(surface).size(), 2u);

  // A breakline over a boundary segment is erased, the boundary stays.
  ads_name ent;
  to_name(boundary, ent);
  acdbEntDel(ent);
  surface_line(surface, {1, 2, 3, 4}, kBoundaryLine, true);
  surface_line(surface, {1, 3, 2}, kBreakline);
  cmd_audit_breaklines();
  EXPECT_TRUE(printed(u8s(u8"Die Umringslinie wird von einem Bruchliniensegment überlagert.")))
      << transcript().dump();
  const std::vector<std::vector<int>> left = {{1, 2, 3, 4}, {1, 3}};
  EXPECT_EQ(drawn_lines(surface), left);
  // The old marker went at the start of the run.
  EXPECT_TRUE(markers().empty());
}

TEST_F(BreaklineAuditTest, ALineWithoutVertexEntitiesGoesOnceAndCutsNoOther) {
  DtmSurface& surface = square();
  surface_line(surface, {1, 2, 3}, kBreakline);
  surface_line(surface, {2, 3, 6}, kBreakline);
  load_surface_data(&surface, kLoadForce | kLoadPoints | kLoadLines);
  ASSERT_EQ(surface.lines->lines.size(), 2u);
  // The later line lost two vertex entities (as a line read from a file).
  // The list holds the lines newest first.
  DtmLine& later = *surface.lines->lines[0];
  ASSERT_EQ(later.vertices[2].point->integer_number(), 6);
  later.vertices[0].vertex_entity.reset();
  later.vertices[2].vertex_entity.reset();
  unlock_layer(surface.layer.c_str());
  EXPECT_EQ(BrklAuditPointLinks(surface), 1);
  EXPECT_EQ(surface.lines->lines.size(), 1u);
  // The shared segment 2-3 now belongs to the first line alone.
  EXPECT_EQ(audit_duplicate_segments(surface), 0);
  const std::vector<std::vector<int>> left = {{1, 2, 3}};
  EXPECT_EQ(drawn_lines(surface), left);
}

TEST_F(BreaklineAuditTest, ShowsTheMarkersInTurnAndDeletesThemAlone) {
  DtmSurface& surface = square();
  surface_line(surface, {1, 2}, kBreakline);
  for (int k = 0; k < 5; ++k) {
    const double at[3] = {100.0 * k, 50, 0};
    make_error_marker(surface.layer, at, 0.5 * (k + 1), 3, std::nullopt, std::nullopt);
  }
  // A plain circle on the layer and a marker elsewhere are no markers of it.
  const double origin[3] = {0, 0, 0};
  ResBufPtr plain(acutBuildList(RTDXF0, "CIRCLE", 8, "HANG", 10, origin, 40, 1.0, 0));
  ads_entmake(plain.get());
  make_error_marker("ANDERE", origin, 1, 3, std::nullopt, std::nullopt);

  std::vector<double> centres, sizes;
  for (int call = 0; call < 6; ++call) {
    cmd_zoom_marker();
    resbuf rb{};
    ads_getvar("VIEWCTR", &rb);
    centres.push_back(rb.resval.rpoint[0]);
    ads_getvar("VIEWSIZE", &rb);
    sizes.push_back(rb.resval.rreal);
  }
  EXPECT_EQ(centres, (std::vector<double>{100, 200, 300, 400, 0, 100})) << transcript().dump();
  EXPECT_EQ(sizes, (std::vector<double>{24, 36, 48, 60, 12, 24}));
  resbuf echo{};
  ads_getvar("CMDECHO", &echo);
  EXPECT_EQ(echo.resval.rint, 1);

  lock_layer(surface.layer.c_str());
  cmd_erase_markers();
  EXPECT_EQ(markers().size(), 1u);  // the one on the other layer
  EXPECT_EQ(test::entities_of("CIRCLE").size(), 2u);
  cmd_zoom_marker();
  EXPECT_TRUE(printed("Keine Markierung gefunden"));
}

}  // namespace
}  // namespace ov::terrain
