// Prisms between two surfaces and against a level: the planes of the
// worked example, totals against an independent sum over each surface,
// each horizon prism against the closed-form integral of its triangle, the
// candidate search against a full scan, and the report and result texts.
#include "terrain/earthworks/core/PrismVolumes.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>

#include "terrain/earthworks/core/TriangleBoxes.h"
#include "terrain/earthworks/core/tests/SurfaceMaker.h"
#include "terrain/tin/TinLog.h"
#include "terrain/tin/VectorGeometry.h"

namespace ov::terrain {
namespace {

using testing::grid_surface;
using testing::random_surface;

// Rises from 100 at x = 0 to 101 at x = 100 and crosses 100.5 at x = 50. Over a 100 wide square
// the fill is 100 * 0.01 * 50 * 50 / 2 = 1250, and the cut is the same with a minus sign.
double plane(double x, double) { return 100.0 + 0.01 * x; }
double level(double, double) { return 100.5; }

// Integral of max(z - h, 0) over a triangle with linear z: the corners
// above the level as a sub-triangle (one corner above) or the whole
// triangle minus the part below (two above).
double fill_of_triangle(const DtmTriangle& t, double h) {
  // The height differences to the level are linear over the triangle, so their integral is the
  // area times the mean of the three corner values.
  const double area = triangle_area2d(&t);
  double d[3];
  int above = 0;
  for (int i = 0; i < 3; ++i) {
    d[i] = t.corners[i]->z - h;
    // A corner exactly on the level does not count as above.
    above += d[i] > 0.0;
  }
  // The level cuts the two edges at a / (a - b) and a / (a - c) of their length, and the small
  // triangle left has the mean height a / 3. With area 50 and differences 5, -5, -5 this gives 50
  // * 125 / (3 * 10 * 10) = 20.83. The result has the sign of a.
  auto corner_part = [&](int i) {  // the part on the side of corner i alone
    const double a = d[i], b = d[(i + 1) % 3], c = d[(i + 2) % 3];
    return area * a * a * a / (3.0 * (a - b) * (a - c));
  };
  if (above == 0) return 0.0;
  if (above == 3) return area * (d[0] + d[1] + d[2]) / 3.0;
  for (int i = 0; i < 3; ++i) {
    // Picks the corner that is by itself on its side of the level. The other two are then strictly
    // across or, with one corner above, at most on the level, so neither divisor in corner_part
    // can be zero.
    const bool alone = above == 1 ? d[i] > 0.0 : d[i] <= 0.0;
    if (!alone) continue;
    // With two corners above, corner_part is negative or zero and subtracting it adds to the
    // total. Area 6 and differences -3, 3, 3: the whole is 6, the part below -1.5, the fill 7.5.
    return above == 1 ? corner_part(i) : area * (d[0] + d[1] + d[2]) / 3.0 - corner_part(i);
  }
  return 0.0;
}

TEST(PrismVolumesTest, SlopedPlaneAgainstALevelSurfaceAndTheHorizon) {
  const auto s1 = grid_surface(10, 100.0, plane);
  const auto s2 = random_surface(40, 100.0, level, 7);
  TinLog log;
  const PrismList prisms = prism_two_surfaces(*s1, *s2, log, true);
  // Fill is where the first surface lies above the second; cut is kept as a negative number, so
  // the volume is the plain sum of both.
  PrismSums sums = prism_sums(prisms);
  EXPECT_NEAR(sums.area, 10000.0, 1e-6);
  EXPECT_NEAR(sums.fill, 1250.0, 1e-6);
  EXPECT_NEAR(sums.cut, -1250.0, 1e-6);
  const auto messages = log.texts(TinEventKind::Message);
  ASSERT_EQ(messages.size(), 1u);
  // The volume is 0 up to rounding, which may print as -0.000.
  EXPECT_EQ(
      messages[0].rfind("\nGrundfläche  10000.000m³ Auftrag:   1250.000m³ Abtrag:  -1250.000m³ Volumen ", 0),
      0u);
  // The references must come from the second surface and the surface triangles from the first;
  // swapped roles would turn fill into cut.
  for (const PrismRecord& r : prisms.records) {
    EXPECT_TRUE(s2->triangles->holds(&prisms.reference_of(r)));
    EXPECT_TRUE(s1->triangles->holds(prisms.surface_triangle_of(r)));
  }

  // Emptied so that the messages read below come from the horizon run alone.
  log.clear();
  const PrismList horizon = prism_against_horizon(*s1, 100.5, log);
  sums = prism_sums(horizon);
  EXPECT_NEAR(sums.area, 10000.0, 1e-6);
  EXPECT_NEAR(sums.fill, 1250.0, 1e-6);
  EXPECT_NEAR(sums.cut, -1250.0, 1e-6);
  // Against a horizon the surface's own triangles are the references, one record for each,
  // including those wholly on one side. Slots count from 1 and records from 0, hence the i + 1.
  ASSERT_EQ(horizon.records.size(), s1->triangles->count());
  for (std::size_t i = 0; i < horizon.records.size(); ++i)
    EXPECT_EQ(&horizon.reference_of(horizon.records[i]), s1->triangles->slot(i + 1))
        << "records follow the triangle array";
  EXPECT_EQ(log.texts(TinEventKind::Message)
                .back()
                .rfind("\nPrismenberechnung   \nGrundfläche:  10000.000m² \nAuftragsvolumen:   1250.000m³ "
                       "\nAbtragsvolumen:  -1250.000m³ \nDifferenzvolumen ",
                       0),
            0u);
}

TEST(PrismVolumesTest, ASurfaceAgainstItsOwnHeightGivesNothing) {
  const auto flat = random_surface(30, 50.0, level, 3);
  TinLog log;
  // Surface and horizon have the identical height, so the differences are exactly zero and fill
  // and cut are compared without a tolerance.
  const PrismSums sums = prism_sums(prism_against_horizon(*flat, 100.5, log));
  EXPECT_NEAR(sums.area, 2500.0, 1e-9);
  EXPECT_EQ(sums.fill, 0.0);
  EXPECT_EQ(sums.cut, 0.0);
}

TEST(PrismVolumesTest, TotalsAgreeWithASumOverEachSurface) {
  // The surfaces cross within the square: at (0, 0) the first is at 50 and the second at 54, while
  // at (200, 200) the first is near 127 and the second near 52. Both fill and cut therefore occur.
  auto f1 = [](double x, double y) { return 50.0 + 3.0 * std::sin(x / 40.0) + 0.002 * x * y; };
  auto f2 = [](double x, double y) { return 52.0 + 2.0 * std::cos(y / 30.0) - 0.01 * x; };
  const auto s1 = random_surface(500, 200.0, f1, 11);
  const auto s2 = random_surface(700, 200.0, f2, 12);
  TinLog log;
  const PrismSums sums = prism_sums(prism_two_surfaces(*s1, *s2, log, false));
  // The two surfaces cover the same square, so the net volume is the difference of the volumes
  // under each, found without any overlay.
  const double expected = testing::volume_under(*s1) - testing::volume_under(*s2);
  // The tolerance follows the volume under a surface, not the much smaller difference, because
  // that is the size at which the rounding arises.
  EXPECT_NEAR(sums.fill + sums.cut, expected, 1e-9 * std::fabs(testing::volume_under(*s1)));
  EXPECT_NEAR(sums.area, testing::tin_area(*s1), 1e-9 * sums.area);
  EXPECT_GT(sums.fill, 0.0);
  EXPECT_LT(sums.cut, 0.0);
  // No control message: every piece split without losing area or volume.
  EXPECT_EQ(log.texts(TinEventKind::Message).size(), 1u);
}

// The parts are not kept but clipped again for the plan: they must be the
// very rings the volumes were measured on, in both modes.
TEST(PrismVolumesTest, PartsClippedAgainAreTheOnesMeasured) {
  auto f1 = [](double x, double y) { return 50.0 + 3.0 * std::sin(x / 20.0) + 0.002 * x * y; };
  auto f2 = [](double x, double y) { return 52.0 + 2.0 * std::cos(y / 15.0) - 0.01 * x; };
  const auto s1 = random_surface(300, 100.0, f1, 21);
  const auto s2 = random_surface(400, 100.0, f2, 22);
  TinLog log;
  const PrismList two = prism_two_surfaces(*s1, *s2, log, false);
  const PrismList level = prism_against_horizon(*s1, 51.0, log);
  // An empty list would let the loop below pass without comparing anything.
  ASSERT_FALSE(two.records.empty());
  ASSERT_FALSE(level.records.empty());
  // One set of rings serves all records of both lists, so each call has to replace what the record
  // before left in it.
  PrismParts parts;
  for (const PrismList* list : {&two, &level}) {
    int split = 0;
    for (const PrismRecord& r : list->records) {
      list->parts(r, parts);
      // Compared exactly: the same rings measured by the same functions must give the same bits,
      // and a tolerance would hide a different clipping.
      EXPECT_EQ(piece_volume(parts.fill), r.fill);
      EXPECT_EQ(piece_volume(parts.cut), r.cut);
      EXPECT_EQ(piece_area(parts.piece), r.area);
      split += !parts.fill.empty() && !parts.cut.empty();
    }
    // Without a split prism the exact comparison would only have covered pieces taken whole.
    EXPECT_GT(split, 0) << "some prisms lie partly above and partly below";
  }
}

TEST(PrismVolumesTest, EveryHorizonPrismIsItsTrianglesIntegral) {
  auto paraboloid = [](double x, double y) {
    return 100.0 + ((x - 10) * (x - 10) + (y - 10) * (y - 10)) / 50.0;
  };
  const auto s = grid_surface(8, 20.0, paraboloid);
  // The surface runs from 100 in the middle to 104 at the corners of the square. The levels thus
  // cover touching the lowest point, two cuts through the slope, and lying wholly above, where
  // there is no fill.
  for (double h : {100.0, 100.7, 102.0, 105.0}) {
    TinLog log;
    const PrismList prisms = prism_against_horizon(*s, h, log);
    ASSERT_EQ(prisms.records.size(), s->triangles->count());
    for (const PrismRecord& r : prisms.records) {
      const DtmTriangle& t = prisms.reference_of(r);
      // The fill comes from the closed form and the total from the mean corner height; the cut is
      // what remains. For area 6 and differences -3, 3, 3 the total is 6, the fill 7.5 and the cut
      // -1.5.
      const double fill = fill_of_triangle(t, h);
      const double total =
          triangle_area2d(&t) * (t.corners[0]->z + t.corners[1]->z + t.corners[2]->z - 3 * h) / 3.0;
      // Adding 1 keeps the tolerance usable where the fill is zero and makes it relative where the
      // fill is large.
      EXPECT_NEAR(r.fill, fill, 1e-9 * (1 + fill));
      EXPECT_NEAR(r.cut, total - fill, 1e-9 * (1 + std::fabs(total)));
      EXPECT_NEAR(r.area, triangle_area2d(&t), 1e-9);
    }
  }
}

TEST(PrismVolumesTest, TheIndexFindsWhatAFullScanFindsInTheSameOrderOverBoxesAndCorners) {
  const auto s = random_surface(2000, 1000.0, level, 5);
  const TriangleBoxes boxes = triangle_boxes(s->triangles->triangles());
  // Ascending by min y; triangles sharing their lowest corner tie and keep
  // their array order.
  std::size_t ties = 0;
  // Neighbours are enough to prove the order of the whole list. For a tie the addresses are
  // compared, which is the array order because the triangles lie in one array.
  for (std::size_t i = 1; i < boxes.size(); ++i) {
    ASSERT_LE(boxes[i - 1].min_y, boxes[i].min_y);
    if (boxes[i - 1].min_y < boxes[i].min_y) continue;
    ++ties;
    ASSERT_LT(boxes[i - 1].triangle, boxes[i].triangle);
  }
  // Makes sure the tie rule was really put to the test.
  EXPECT_GT(ties, 100u);
  // The same triangles as corners, in the same order, with the same boxes.
  const CornerBoxes corners = triangle_corner_boxes(s->triangles->triangles());
  ASSERT_EQ(corners.corners.size(), boxes.size());
  ASSERT_EQ(corners.triangles.size(), boxes.size());
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    // The corner list carries positions in the triangle array where the boxes carry pointers; both
    // must name the same triangle at the same place.
    ASSERT_EQ(&s->triangles->triangles()[corners.triangles[i]], boxes[i].triangle);
    const TriangleBox box = corners_box(corners.corners[i]);
    ASSERT_EQ(box.min_x, boxes[i].min_x);
    ASSERT_EQ(box.min_y, boxes[i].min_y);
    ASSERT_EQ(box.max_x, boxes[i].max_x);
    ASSERT_EQ(box.max_y, boxes[i].max_y);
  }
  // The results point into the list of boxes, so that list has to stay in place while they are
  // used.
  const TriangleBoxIndex index(boxes);
  const TriangleBoxIndex corner_index{std::span<const TriangleCorners>(corners.corners)};
  std::mt19937 random(9);
  // Windows start up to 100 outside the 1000 wide square on either side, so some hit nothing, and
  // sizes near 0 give almost a point.
  std::uniform_real_distribution<double> at(-100.0, 1100.0), size(0.0, 150.0);
  std::vector<const TriangleBox*> found;
  std::vector<std::uint32_t> positions;
  for (int q = 0; q < 300; ++q) {
    TriangleBox window;
    window.min_x = at(random);
    window.min_y = at(random);
    window.max_x = window.min_x + size(random);
    window.max_y = window.min_y + size(random);
    std::vector<const TriangleBox*> scan;
    std::vector<std::uint32_t> scan_positions;
    // The scan walks the sorted list, so comparing the vectors checks the order of the hits as
    // well as which ones they are.
    for (const TriangleBox& b : boxes) {
      if (!boxes_overlap(b, window)) continue;
      scan.push_back(&b);
      scan_positions.push_back(static_cast<std::uint32_t>(&b - boxes.data()));
    }
    // The same vectors go into each of the 300 queries, so hits left over from the window before
    // would show up here.
    EXPECT_EQ(index.boxes_in_window(found, window), scan.size());
    EXPECT_EQ(found, scan);
    EXPECT_EQ(corner_index.positions_in_window(positions, window), scan.size());
    EXPECT_EQ(positions, scan_positions);
  }
}

// A context of hand-made records, for the texts.
struct TextCase {
  // The context points at members of this same object; a copy would still point into the original,
  // so a case is used where it was made.
  DtmSurface surface, reference;
  std::array<DtmTriangle, 2> references;         // numbered 1 and 2
  std::array<DtmTriangle, 1> surface_triangles;  // numbered 3
  PrismContext context;
  // The reference is a position in the array, not the printed number: position 0 prints as 1. The
  // surface triangle is position 0, which prints as 3.
  PrismRecord record(std::uint32_t reference, double area, double fill, double cut) {
    return {.reference = reference, .surface_triangle = 0, .area = area, .fill = fill, .cut = cut};
  }
  TextCase() {
    surface.name = "Neu";
    reference.name = "Alt";
    references[0].element_id = 1;
    references[1].element_id = 2;
    surface_triangles[0].element_id = 3;
    context.surface = &surface;
    context.prisms.reference_triangles = references;
    context.prisms.surface_triangles = surface_triangles;
    // The sums are area 12.0, fill 5.4, cut -1.3 and volume 4.1. The second prism has a volume of
    // only 0.1, which puts it under a threshold of 1.
    context.prisms.records = {record(0, 10.0, 5.0, -1.0), record(1, 2.0, 0.4, -0.3)};
  }
};

TEST(PrismVolumesTest, SmallPrismsLeaveTheListsButNotTheSums) {
  TextCase t;
  t.context.reference = &t.reference;
  t.context.suppress = true;
  t.context.threshold = 1.0;
  const std::string report = prism_report_text(t.context);
  EXPECT_NE(report.find("\n* Prismen mit Volumen < 1.00 werden nicht nachgewiesen."), std::string::npos);
  EXPECT_NE(report.find("\n     1      3     10.000      5.000      1.000      4.000"), std::string::npos);
  EXPECT_EQ(report.find("\n     2      3"), std::string::npos);
  const std::string tail =
      "\n---------------------------------------------------------"
      "\nGesamt            Fläche    Auftrag     Abtrag    Volumen"
      "\n                  12.000      5.400      1.300      4.100"
      "\n=========================================================";
  // The sizes are unsigned, so a report shorter than the tail would make the subtraction below
  // wrap round.
  ASSERT_GE(report.size(), tail.size());
  EXPECT_EQ(report.substr(report.size() - tail.size()), tail);

  const PrismResultTexts texts = prism_result_texts(t.context);
  EXPECT_EQ(texts.heading, "Oberfläche:Neu       Bezugsfläche:Alt");
  ASSERT_EQ(texts.lines.size(), 9u);
  // The row of a single prism shows the cut without its sign here, while the total row keeps it.
  EXPECT_EQ(texts.lines[4], "     1      3        10.000         5.000         1.000         4.000");
  // The suppressed prism still counts: 5.0 + 0.4 = 5.4 and -1.0 - 0.3 = -1.3.
  EXPECT_EQ(texts.lines[7], "                     12.000         5.400        -1.300         4.100");
}

TEST(PrismVolumesTest, HorizonListsShowTheCutWithItsSignAndTheFileNegated) {
  TextCase t;
  t.context.horizon = 100.5;
  // A horizon has no second triangle, so the rows lose their second number column.
  for (PrismRecord& r : t.context.prisms.records) r.surface_triangle = PrismRecord::kNoTriangle;
  const std::string report = prism_report_text(t.context);
  EXPECT_EQ(report.rfind("PRISMENBERECHNUNG\nFläche 1 (neue Oberfläche) : Neu\n\nKoordinatenverzeichnis", 0),
            0u);
  EXPECT_NE(report.find(
                "\nHorizont:         100.500\n\nPrismen:\n   DNR            Fläche    Auftrag     Abtrag    "
                "Volumen\n----"),
            std::string::npos);
  // The report negates the stored cut of -1.0, yet the volume stays 5 - 1 = 4.
  EXPECT_NE(report.find("\n     1            10.000      5.000      1.000      4.000"), std::string::npos);
  const PrismResultTexts texts = prism_result_texts(t.context);
  // The heading gives the horizon with two decimals, the report with three.
  EXPECT_EQ(texts.heading, "Oberfläche:Neu       Bezugshorizont 100.50");
  EXPECT_EQ(texts.lines[0], "     1               10.000         5.000        -1.000         4.000");
}

}  // namespace
}  // namespace ov::terrain
