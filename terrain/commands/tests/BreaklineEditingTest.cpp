// Editing single lines, on a drawing: a line drawn over points (picked in
// order, closed on a repeated point, cancelled), its kind changed, a vertex
// moved or inserted, a segment removed, a line deleted or dereferenced;
// each command's effect read back from the drawing.
#include "terrain/commands/BreaklineEditing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cad/ads/EntityList.h"
#include "terrain/commands/LineOverPoints.h"
#include "terrain/commands/tests/LineFixture.h"
#include "terrain/host/HostUtilities.h"

namespace ov::terrain {
namespace {

using test::u8s;

class BreaklineEditingTest : public test::LineFixture {
 protected:
  // Points 1 (0,0), 2 (10,0), 3 (10,10), 4 (0,10), 5 (5,-5), 6 (20,5).
  DtmSurface& make_surface() {
    return LineFixture::make_surface(
        "HANG", {{0, 0, 1}, {10, 0, 2}, {10, 10, 3}, {0, 10, 4}, {5, -5, 5}, {20, 5, 6}});
  }
  static short coords() {
    resbuf rb{};
    ads_getvar("COORDS", &rb);
    return rb.resval.rint;
  }
  static void set_coords(short value) {
    resbuf rb{};
    rb.restype = RTSHORT;
    rb.resval.rint = value;
    ads_setvar("COORDS", &rb);
  }
  static int kind_of(const DtmEntityName& polyline) {
    ResBufPtr list = entget_dtm(polyline);
    const resbuf* kind = first_item_of(dtm_items(list.get()), 1070);
    return kind ? kind->resval.rint : -1;
  }
  static int colour_of(const DtmEntityName& polyline) {
    ResBufPtr list = entget_dtm(polyline);
    const resbuf* colour = rb_find(62, list.get());
    return colour ? colour->resval.rint : -1;
  }
  static DtmEntityName last_entity() {
    ads_name last;
    acdbEntLast(last);
    return from_name(last);
  }
};

TEST_F(BreaklineEditingTest, DrawsALineOverPointsFromTheLastPickedBack) {
  DtmSurface& surface = make_surface();
  set_coords(1);
  // A pick takes the candidate shown, not the picked spot.
  driver_->drag(0.2, 0.1).pick(3, 3).drag(9.8, 0.3).pick(3, 3).drag(10, 9).pick(3, 3).enter();
  driver_->enter();  // kind: B
  cmd_draw_line_over_points();
  EXPECT_TRUE(printed("\nOK")) << transcript().dump();
  const DtmEntityName drawn = last_entity();
  EXPECT_EQ(vertex_numbers(surface, drawn), (std::vector<int>{3, 2, 1}));
  EXPECT_EQ(kind_of(drawn), kBreakline);
  EXPECT_EQ(colour_of(drawn), 2);
  EXPECT_EQ(coords(), 1);
  // The in-memory lines have it.
  ASSERT_TRUE(surface.lines);
  EXPECT_EQ(surface.lines->lines.size(), 1u);
  EXPECT_TRUE(printed("grtext -2 \"1                   \""));  // the candidate's number

  // Point 1 again closes the ring 3, 2, 1; a closed line may be a boundary.
  driver_->drag(0.2, 0.1).pick(0, 0).drag(9.8, 0.3).pick(0, 0).drag(10, 9).pick(0, 0).drag(0.1, 0.1).pick(0,
                                                                                                          0);
  driver_->type("U");
  cmd_draw_line_over_points();
  EXPECT_TRUE(printed("Linienzug wird geschlossen"));
  const DtmEntityName ring = last_entity();
  EXPECT_EQ(vertex_numbers(surface, ring), (std::vector<int>{3, 2, 1}));
  EXPECT_EQ(kind_of(ring), kBoundaryLine);
  ResBufPtr head = entget_dtm(ring);
  EXPECT_EQ(rb_find(70, head.get())->resval.rint & 1, 1);

  // A cancel draws nothing and gives COORDS back.
  const std::size_t polylines = test::entities_of("POLYLINE").size();
  driver_->drag(0.2, 0.1).pick(0, 0).drag(9.8, 0.3).type("^C");
  cmd_draw_line_over_points();
  EXPECT_EQ(test::entities_of("POLYLINE").size(), polylines);
  EXPECT_EQ(coords(), 1);
}

TEST_F(BreaklineEditingTest, ChangesTheKindAndRefusesWhatCannotBe) {
  DtmSurface& surface = make_surface();
  const DtmEntityName open = surface_line(surface, {1, 2, 3}, kBreakline);
  const std::string handle = handle_of(open);
  // I: an interpolation line in colour 1, read back at the end.
  driver_->entity(handle, 5, 0).type("i").cancel();
  cmd_edit_line_kind();
  EXPECT_TRUE(printed(u8s(u8"Eigenschaft ändern  Typ:Bruchkante ->/Umring /Interpolationslinie:")))
      << transcript().dump();
  EXPECT_EQ(kind_of(open), kInterpolationLine);
  EXPECT_EQ(colour_of(open), 1);
  ASSERT_TRUE(surface.lines);
  EXPECT_EQ(surface.lines->lines.front()->kind, kInterpolationLine);
  // Its own letter changes nothing; an empty answer is no option; an open
  // line is no boundary.
  driver_->entity(handle, 5, 0).type("I");
  cmd_edit_line_kind();
  EXPECT_EQ(kind_of(open), kInterpolationLine);
  driver_->entity(handle, 5, 0).enter();
  cmd_edit_line_kind();
  EXPECT_TRUE(printed("Unbekannte Option"));
  driver_->entity(handle, 5, 0).type("U");
  cmd_edit_line_kind();
  EXPECT_EQ(kind_of(open), kInterpolationLine);
  EXPECT_EQ(
      transcript().texts(TranscriptKind::Alert),
      std::vector<std::string>{"Ein Umring kann nur aus einer geschlossenen Polylinie erzeugt werden."});
}

TEST_F(BreaklineEditingTest, MovesAndInsertsVertices) {
  DtmSurface& surface = make_surface();
  const DtmEntityName line = surface_line(surface, {1, 2, 3}, kBreakline);
  load_surface_data(&surface, kLoadForce | kLoadPoints | kLoadLines);
  const std::string handle = handle_of(line);
  // The pick nearer point 2 than point 1: vertex 2 moves to point 6.
  driver_->entity(handle, 8, 0.1).pick(19, 5).cancel();
  cmd_move_line_vertex();
  EXPECT_EQ(vertex_numbers(surface, line), (std::vector<int>{1, 6, 3}));
  // Point 5 into the first segment (the polyline is made anew); an end of
  // the segment is only noted.
  driver_->entity(handle, 3, 0.1).pick(5, -4).cancel();
  cmd_insert_line_vertex();
  ASSERT_EQ(surface.lines->lines.size(), 1u);
  ASSERT_TRUE(surface.lines->lines.front()->polyline_entity);
  const DtmEntityName rebuilt = *surface.lines->lines.front()->polyline_entity;
  EXPECT_EQ(vertex_numbers(surface, rebuilt), (std::vector<int>{1, 5, 6, 3}));
  EXPECT_EQ(surface.lines->lines.front()->vertices.size(), 4u);
  driver_->entity(handle_of(rebuilt), 3, -1).pick(0.1, 0.1).cancel();
  cmd_insert_line_vertex();
  EXPECT_TRUE(printed("Doppelter Punkt in Bruchlinie: wird ignoriert")) << transcript().dump();
  EXPECT_EQ(vertex_numbers(surface, rebuilt), (std::vector<int>{1, 5, 6, 3}));
}

TEST_F(BreaklineEditingTest, RemovesSegmentsAndOpensClosedLines) {
  DtmSurface& surface = make_surface();
  const DtmEntityName open = surface_line(surface, {1, 2, 3, 4}, kBreakline);
  const DtmEntityName closed = surface_line(surface, {2, 6, 3}, kBreakline, true);
  load_surface_data(&surface, kLoadForce | kLoadPoints | kLoadLines);
  // The middle segment of the open line: two lines. The closing segment of
  // the closed one: it opens, record and polyline.
  driver_->entity(handle_of(open), 10, 5).entity(handle_of(closed), 10.1, 2).cancel();
  cmd_delete_line_segment();
  EXPECT_TRUE(printed(" Segment herausgebrochen")) << transcript().dump();
  auto& lines = surface.lines->lines;
  ASSERT_EQ(lines.size(), 3u);
  std::vector<std::vector<int>> shapes;
  for (const auto& l : lines) shapes.push_back(vertex_numbers(surface, *l->polyline_entity));
  EXPECT_NE(std::find(shapes.begin(), shapes.end(), std::vector<int>{1, 2}), shapes.end());
  EXPECT_NE(std::find(shapes.begin(), shapes.end(), std::vector<int>{3, 4}), shapes.end());
  ResBufPtr head = entget_dtm(closed);
  EXPECT_EQ(rb_find(70, head.get())->resval.rint & 1, 0);
  for (const auto& l : lines) {
    if (l->polyline_entity == closed) {
      EXPECT_FALSE(l->closed);
    }
  }

  // A line of two vertices loses its one segment: the line is gone.
  DtmEntityName first;
  for (const auto& l : lines)
    if (vertex_numbers(surface, *l->polyline_entity) == std::vector<int>{1, 2}) first = *l->polyline_entity;
  driver_->entity(handle_of(first), 5, 0).cancel();
  cmd_delete_line_segment();
  EXPECT_EQ(lines.size(), 2u);
  EXPECT_EQ(count("POLYLINE", "HANG"), 2);
}

TEST_F(BreaklineEditingTest, DeletingTheBoundaryTakesItsInsidePointsWithIt) {
  DtmSurface& surface = make_surface();
  const DtmEntityName boundary = surface_line(surface, {1, 2, 3, 4}, kBoundaryLine, true);
  load_surface_data(&surface, kLoadForce | kLoadPoints | kLoadLines);
  ASSERT_TRUE(surface.lines->inside);
  driver_->entity(handle_of(boundary), 5, 0);
  cmd_delete_line();
  EXPECT_TRUE(surface.lines->lines.empty());
  EXPECT_FALSE(surface.lines->inside);
  EXPECT_EQ(count("POLYLINE", "HANG"), 0);
  EXPECT_EQ(count("POINT", "HANG"), 6);
}

TEST_F(BreaklineEditingTest, DereferencedLinesLoseTheSurfaceData) {
  DtmSurface& surface = make_surface();
  surface_line(surface, {1, 2, 3}, kBreakline);
  driver_->type("W").pick(-1, -1).pick(11, 11).enter();
  cmd_dereference_lines();
  EXPECT_TRUE(printed("1 Bruchlinien mit 4 Stützpunkten wurden dereferenziert") ||
              printed(u8s(u8"1 Bruchlinien mit 4 Stützpunkten wurden dereferenziert")))
      << transcript().dump();
  EXPECT_EQ(count("POLYLINE", "HANG"), 0);
  EXPECT_EQ(test::entities_of("POLYLINE").size(), 1u);
}

}  // namespace
}  // namespace ov::terrain
