// Taking drawing lines over as breaklines, on a drawing: LINEs and
// POLYLINEs with a shared segment, coinciding and existing points; the
// counts shown, the new POINTs and POLYLINEs with their data, "Abbrechen" in
// the log viewer leaving the drawing as it was, and the command form. The
// automatic boundary at 0 and 90 degrees.
#include "terrain/commands/BreaklineTakeoverCommands.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/cad/ads/EntityList.h"
#include "platform/cad/ads/SelectionSet.h"
#include "platform/cad/ed/Selection.h"
#include "terrain/commands/tests/LineFixture.h"
#include "terrain/host/DrawingContext.h"
#include "terrain/host/HostUtilities.h"
#include "terrain/store/DtmData.h"
#include "terrain/store/SurfaceStorage.h"
#include "terrain/store/tests/DrawingQueries.h"

namespace ov::terrain {
namespace {

using test::Corner;
using test::u8s;

// The point numbers of a line's vertices, in ascending order.
std::vector<int> sorted_point_numbers(const DtmLine& line) {
  std::vector<int> numbers;
  for (const DtmLineVertex& v : line.vertices) numbers.push_back(v.point->integer_number());
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

class BreaklineTakeoverCommandsTest : public test::LineFixture {
 protected:
  using LineFixture::make_surface;
  // Two points, (0,0,100) and (50,50,100).
  static DtmSurface& make_surface() { return make_surface("HANG", {{0, 0, 100}, {50, 50, 100}}); }

  // Two lines and two polylines: one segment twice (reversed), three ends
  // at one spot, a vertex 0.0005 from the existing point (0,0).
  static void draw_sources() {
    line({100, 100, 5}, {110, 100, 6});
    polyline({{110, 100, 6}, {110, 110, 7}, {100, 110, 8}});
    line({110, 110, 7}, {110, 100, 6});
    polyline({{0.0005, 0, 99}, {20, 0, 3}});
  }

  // Everything on layer "0".
  static void select_sources(ads_name ss) {
    ResBufPtr filter(acutBuildList(8, "0", 0));
    ASSERT_EQ(acedSSGet("_X", nullptr, nullptr, filter.get(), ss), RTNORM);
  }

  // Every entity of the drawing as text.
  static std::string drawing() {
    std::string text;
    for (const auto& list : test::entities_of("*")) text += rbToString(list.get()) + "\n";
    return text;
  }
};

TEST_F(BreaklineTakeoverCommandsTest, TakesLinesOverWithTheirPointsAndCounts) {
  DtmSurface& surface = make_surface();
  draw_sources();
  ads_name ss;
  select_sources(ss);
  driver_->click("OK");  // "Fortfahren" in the log viewer
  EXPECT_EQ(take_breaklines(&surface, ss, false, 1), 5);
  acedSSFree(ss);
  for (const char8_t* text :
       {u8"\n9 Stützpunkte aus 4 Liniensegmenten wurden eingelesen...",
        u8"\n3 Punkte von 9 wurden konsolidiert.",
        u8"\nDoppeltes Segment BA an   110.00   110.00 -   110.00   100.00",
        u8"\nPrüfung auf doppelte Segmente ergab 2 doppelte Segmente.",
        u8"\nEs wurden\n 0 Linien geteilt\n 1 Linien gekürzt\n 0 Linien gelöscht",
        u8"\n1 Punkte wurden als vorhanden erkannt.\n", u8"\n5 neue Punkte werden der Fläche hinzugefügt",
        u8"\n4 Bruchlinien und 5 Punkte wurden hinzugefügt."})
    EXPECT_TRUE(printed(u8s(text))) << u8s(text) << "\n" << transcript().dump();
  EXPECT_EQ(count("POINT", "HANG"), 7);
  EXPECT_EQ(count("POLYLINE", "HANG"), 4);
  // The sources stay.
  EXPECT_EQ(test::entities_of("LINE").size(), 2u);
  // New points numbered from the start number, ids after the counter; the
  // lines after them, kind 2 in colour 2.
  ASSERT_TRUE(load_surface_data(&surface, kLoadForce | kLoadPoints | kLoadLines) & kLoadLines);
  std::vector<int> numbers;
  for (const DtmPoint* p : surface.points->points())
    if (p->element_id > 2) numbers.push_back(p->integer_number());
  std::sort(numbers.begin(), numbers.end());
  EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3, 4, 5}));
  ASSERT_EQ(surface.lines->lines.size(), 4u);
  for (const auto& taken : surface.lines->lines) {
    EXPECT_EQ(taken->kind, kBreakline);
    EXPECT_GE(taken->element_id, 8u);
    for (const DtmLineVertex& v : taken->vertices) EXPECT_NE(v.point, nullptr);
  }
  // The vertex near (0,0) uses the existing point, whose height stays.
  const DtmPoint* origin = nullptr;
  for (const DtmPoint* p : surface.points->points())
    if (p->element_id == 1) origin = p;
  ASSERT_NE(origin, nullptr);
  EXPECT_EQ(origin->z, 100);
  EXPECT_EQ(surface_id(surface, 0), 11u);
}

TEST_F(BreaklineTakeoverCommandsTest, CancelInTheLogViewerLeavesTheDrawing) {
  DtmSurface& surface = make_surface();
  draw_sources();
  const std::string before = drawing();
  ads_name ss;
  select_sources(ss);
  driver_->click("Cancel");
  EXPECT_EQ(take_breaklines(&surface, ss, false, 1), 0);
  acedSSFree(ss);
  EXPECT_TRUE(printed(u8s(u8"\nAbbruch - Keine Änderungen durchgeführt.")));
  EXPECT_EQ(drawing(), before);
}

TEST_F(BreaklineTakeoverCommandsTest, TheCommandNumbersFromTheStartAndReloadsTheLines) {
  DtmSurface& surface = make_surface();
  line({100, 100, 5}, {110, 100, 6});
  line({200, 100, 5}, {210, 100, 6});  // outside the window
  driver_->type("W").pick(95, 95).pick(115, 115).enter();
  driver_->type("K").type("10");
  cmd_take_breaklines();
  EXPECT_TRUE(printed("Elemente werden  kopiert.")) << transcript().dump();
  // The surface's points are numbered 1 and 2: the next free number.
  EXPECT_TRUE(printed("Punktnummer ab <3>:"));
  ASSERT_TRUE(surface.lines);
  ASSERT_EQ(surface.lines->lines.size(), 1u);
  EXPECT_EQ(sorted_point_numbers(*surface.lines->lines.front()), (std::vector<int>{10, 11}));

  driver_->type("W").pick(195, 95).pick(215, 115).enter();
  driver_->type("X");
  cmd_take_breaklines();
  EXPECT_TRUE(printed(u8s(u8"\nUngültige Eingabe.Abbruch")));
}

// Return at the start number takes the number the prompt shows.
TEST_F(BreaklineTakeoverCommandsTest, ReturnNumbersFromTheNumberShown) {
  DtmSurface& surface = make_surface();
  line({100, 100, 5}, {110, 100, 6});
  driver_->type("W").pick(95, 95).pick(115, 115).enter();
  driver_->type("K").enter();
  cmd_take_breaklines();
  const std::string shown = "Punktnummer ab <";
  const std::string out = transcript().dump();
  const std::size_t at = out.find(shown);
  ASSERT_NE(at, std::string::npos) << out;
  const int start = std::atoi(out.c_str() + at + shown.size());
  ASSERT_TRUE(surface.lines);
  ASSERT_EQ(surface.lines->lines.size(), 1u);
  EXPECT_EQ(sorted_point_numbers(*surface.lines->lines.front()), (std::vector<int>{start, start + 1}));
  // After the surface's own numbers 1 and 2: no number is given twice.
  EXPECT_EQ(start, 3);
}

// Four corners of a square and a point just above its bottom edge: at 0°
// the boundary is the square, clockwise; at 90° the flat bottom triangle
// (its angle at the inner point 157°) is cut away and nothing else.
TEST_F(BreaklineTakeoverCommandsTest, TheAutomaticBoundaryCutsFlatTrianglesUnderTheAngle) {
  make_surface("RAND", {{0, 0, 1}, {10, 0, 2}, {10, 10, 3}, {0, 10, 4}, {5, 1, 5}});

  auto ring = [&](const std::string& angle) {
    driver_->type(angle).enter();
    cmd_generate_boundary();
    // The last polyline drawn: the ring.
    std::vector<Corner> corners;
    ads_name last;
    acdbEntLast(last);
    for (const auto& list : entity_chain(last, nullptr, "SEQEND")) {
      if (test::group_text(list.get(), 0) != "VERTEX") continue;
      const resbuf* at = rb_find(10, list.get());
      corners.push_back({at->resval.rpoint[0], at->resval.rpoint[1], at->resval.rpoint[2]});
    }
    return corners;
  };
  auto area = [](const std::vector<Corner>& c) {
    double a = 0;
    for (std::size_t i = 0; i < c.size(); ++i) {
      const Corner& p = c[i];
      const Corner& q = c[(i + 1) % c.size()];
      a += p[0] * q[1] - q[0] * p[1];
    }
    return a / 2;
  };
  const std::vector<Corner> plain = ring("0");
  EXPECT_TRUE(printed(u8s(u8"Gewählter Winkel:0.000°"))) << transcript().dump();
  ASSERT_EQ(plain.size(), 4u);
  EXPECT_DOUBLE_EQ(area(plain), -100.0);  // clockwise

  const std::vector<Corner> cut = ring("90");
  ASSERT_EQ(cut.size(), 5u);
  EXPECT_DOUBLE_EQ(area(cut), -100.0 + 5.0);
  EXPECT_NE(std::find(cut.begin(), cut.end(), Corner{5, 1, 5}), cut.end());

  driver_->type("91");
  cmd_generate_boundary();
  EXPECT_TRUE(printed(u8s(u8"\nUngültige Eingabe. Abbruch.")));
}

}  // namespace
}  // namespace ov::terrain
