// relief-fbool, relief-fableit and relief-tinüh on surfaces stored in a
// drawing: the new surfaces' points (heights, numbers, ids, counter) as the
// drawing keeps them, the dialogs' checks, and heights scaled in place.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "platform/win/MessageBox.h"
#include "terrain/analysis/BooleanSurfaces.h"
#include "terrain/analysis/DerivedSurface.h"
#include "terrain/analysis/HeightScaling.h"
#include "terrain/earthworks/tests/EarthworksFixture.h"
#include "terrain/host/HostUtilities.h"

namespace ov::terrain {
namespace {

using test::group_text;

// Checks three commands that compute heights from stored surfaces: the tangent of a triangle, the
// combination of two surfaces, and a factor applied in place. The first two make a new surface,
// which points_of() reads back after reopening the drawing; the third is judged from the raw
// coordinate groups of the entities. Source heights are simple formulas whose results can be
// worked out by hand, such as this plane, which rises 1 per unit of x and so has the tangent 1
// throughout. Answers to dialogs and prompts must be queued in driver_ before the command runs.
double plane45(double x, double) { return x; }

class SurfaceOperationsTest : public test::EarthworksFixture {
 protected:
  struct Stored {
    double x, y, z;
    std::int32_t number;
    std::uint32_t id;
  };
  // The points of the surface as a reader of the saved drawing finds them.
  static std::vector<Stored> points_of(const char* layer) {
    reopen();
    DtmSurface* s = find_surface_by_layer(layer);
    // Records a failure without ending the test, since gtest's fatal assertions need a void
    // function; the caller gets an empty list, which then fails its count check.
    EXPECT_NE(s, nullptr) << layer;
    std::vector<Stored> out;
    if (!s || !(load_surface_data(s, kLoadPoints) & kLoadPoints)) return out;
    for (const DtmPoint* p : s->points->points())
      out.push_back({p->x, p->y, p->z, p->integer_number(), p->element_id});
    return out;
  }
  // Reads the surface's id counter, which the tests expect to equal the highest id given to its
  // points. The result 0 means there is no such surface.
  static std::uint32_t counter_of(const char* layer) {
    DtmSurface* s = find_surface_by_layer(layer);
    return s ? surface_id(*s, 0) : 0;
  }
  static int circles_on(const char* layer) {
    int n = 0;
    for (const ResBufPtr& c : test::entities_of("CIRCLE")) n += group_text(c.get(), 8) == layer;
    return n;
  }
};

TEST_F(SurfaceOperationsTest, DerivedSurfaceHoldsTheTangentOfEveryTriangle) {
  stored_surface("HANG", "Hang", 4, 40.0, plane45);
  // A cliff between x = 20 and x = 30 that stands steeper than a tangent of 1000.
  stored_surface(
      "KLIPPE", "Klippe", 4, 40.0, [](double x, double) { return x >= 125 ? 1e5 : 0.0; }, true, 100.0);
  reopen("HANG");
  // The first OK finds the layer taken; the second goes through.
  driver_->set("1066", "HANG")
      .click("OK")
      .box(IDOK)
      .set("1066", "STEIGUNG")
      .set("1051", "Steigung")
      .click("OK");
  EXPECT_EQ(cmd_derived_surface(), 1);
  EXPECT_TRUE(transcript().contains(TranscriptKind::MessageBox, "Der Layer"));
  EXPECT_TRUE(printed("32 Punkte für Fläche Steigung berechnet.\nWertebereich Min:1.000  Max:1.000"))
      << output();
  const std::vector<Stored> slope = points_of("STEIGUNG");
  ASSERT_EQ(slope.size(), 32u);
  // Counts per number instead of a plain set, so a number given to two points shows up in the
  // comparison with the triangle ids.
  std::map<std::int32_t, int> numbers;
  std::uint32_t last_id = 0;
  for (const Stored& p : slope) {
    EXPECT_NEAR(p.z, 1.0, 1e-12);
    ++numbers[p.number];
    last_id = std::max(last_id, p.id);
  }
  std::map<std::int32_t, int> triangle_ids;
  DtmSurface* hang = find_surface_by_layer("HANG");
  ASSERT_TRUE(load_surface_data(hang, kLoadPoints | kLoadTriangles) & kLoadTriangles);
  for (const DtmTriangle& t : hang->triangles->triangles())
    ++triangle_ids[static_cast<std::int32_t>(t.element_id)];
  EXPECT_EQ(numbers, triangle_ids) << "one point per triangle, numbered by its id";
  EXPECT_EQ(last_id, 33u) << "ids from 2";
  // 4 x 4 cells of two triangles make 32 points; counted from id 2 they end at 33, and the counter
  // must stand there too.
  EXPECT_EQ(counter_of("STEIGUNG"), 33u);

  // The cliff surface starts at x = 100, so its step lies between 120 and 130: 1e5 over 10 units
  // is a tangent of 10000, ten times the limit.
  driver_->set("1063", "Klippe").set("1066", "STEIL").set("1051", "Steil").click("OK");
  cmd_derived_surface();
  EXPECT_TRUE(printed("\nDer Tangens in Punkt 12")) << output();
  EXPECT_TRUE(printed(" übersteigt 1000. Die Ausgabehöhe wird auf 1000.00 gesetzt.")) << output();
  EXPECT_TRUE(printed("Min:0.000  Max:1000.000")) << output();
  int capped = 0;
  for (const Stored& p : points_of("STEIL")) {
    if (p.x > 120 && p.x < 130) {
      EXPECT_EQ(p.z, 1000.0);
      ++capped;
    } else {
      EXPECT_EQ(p.z, 0.0);
    }
  }
  // The step crosses one column of 4 cells, so 8 triangles are capped; the other 24 are flat and
  // give 0.
  EXPECT_EQ(capped, 8);
}

TEST_F(SurfaceOperationsTest, DerivingNeedsATin) {
  stored_surface("PUNKTE", "Punkte", 2, 20.0, plane45, false);
  reopen("PUNKTE");
  driver_->click("OK");
  EXPECT_EQ(cmd_derived_surface(), 0);
  EXPECT_TRUE(transcript().contains(TranscriptKind::Alert, "Keine TIN-Daten. Abbruch"));
  // The dialog was confirmed with its fields untouched, so this looks for a surface under the
  // generated layer name.
  EXPECT_EQ(find_surface_by_layer("RELIEF_2"), nullptr);
}

// A layer the host would refuse: the dialog says so and stays open; a
// combination that gets past a dialog with it ends with a message, and
// neither reports points it did not write.
TEST_F(SurfaceOperationsTest, ANewSurfaceOnALayerTheHostRefusesEndsTheCommand) {
  stored_surface("HANG", "Hang", 2, 20.0, plane45);
  reopen("HANG");
  const int before = test::count_selected(nullptr);
  driver_->set("1066", "S;T").set("1051", "Steigung").click("OK").box(IDOK).click("Cancel");
  EXPECT_EQ(cmd_derived_surface(), 0);
  EXPECT_TRUE(transcript().contains(TranscriptKind::MessageBox, ansi_to_wide("Kein gültiger Layername")));
  EXPECT_FALSE(printed("berechnet")) << output();

  reopen("HANG");
  DtmSurface* hang = find_surface_by_layer("HANG");
  // Calls the combination directly, so the dialog's own check of the layer name does not come into
  // play.
  EXPECT_EQ(combine_surfaces(hang, hang, "Summe", "S;T", kPointsOfSurface1, height_operator(0)), 0);
  EXPECT_TRUE(transcript().contains(TranscriptKind::Alert, ansi_to_wide("Kann Fläche nicht anlegen")));
  EXPECT_FALSE(printed("berechnet")) << output();
  EXPECT_EQ(test::count_selected(nullptr), before);
  // The refused surface must not stay behind in the working list either; HANG alone remains.
  EXPECT_EQ(working_surfaces().surfaces.size(), 1u);
}

// One operator as typed into the dialog, with the same arithmetic for the expected height. The
// order matters for subtraction and division: a comes from A, b from B.
struct BoolCase {
  const char* op;
  double (*expected)(double a, double b);
};

TEST_F(SurfaceOperationsTest, EveryOperatorCombinesThePointsOfBothSurfaces) {
  // B covers [0, 20] x [0, 20] only and is 0 where x = 0.
  stored_surface("A", "A", 4, 40.0, [](double, double y) { return 5.0 + 0.1 * y; });
  stored_surface("B", "B", 2, 20.0, [](double x, double) { return 0.5 * x; });
  // Division replaces a divisor of 0 by 0.001, so at (0, 0), where A is 5 and B is 0, the expected
  // height is 5000.
  const BoolCase cases[] = {{"Addieren", [](double a, double b) { return a + b; }},
                            {"Subtrahieren", [](double a, double b) { return a - b; }},
                            {"Multiplizieren", [](double a, double b) { return a * b; }},
                            {"Dividieren", [](double a, double b) { return a / (b == 0 ? 0.001 : b); }}};
  int run = 0;
  for (const BoolCase& c : cases) {
    SCOPED_TRACE(c.op);
    ++run;
    // The default names count the surfaces present: two are stored, so the first run makes
    // RELIEF_3 and the fourth RELIEF_6.
    const std::string layer = "RELIEF_" + std::to_string(run + 2);
    reopen();
    driver_->set("1053", "A").set("1057", "B").set("1055", c.op).click("OK");
    cmd_boolean_surfaces();
    EXPECT_TRUE(printed("\r18 Punkte für Fläche Fläche_" + std::to_string(run + 2) + " berechnet."))
        << output();
    // The 9 of A's 25 points that lie on B (its border included), and B's 9
    // points, all on A.
    const std::vector<Stored> made = points_of(layer.c_str());
    ASSERT_EQ(made.size(), 18u);
    // 25 - 9 = 16 points of A miss B, and the circles of earlier runs stay in the drawing, hence
    // the factor.
    EXPECT_EQ(circles_on("DIFFDEFF"), 16 * run) << "one circle per point of A off B";
    std::set<std::int32_t> numbers;
    std::set<std::uint32_t> ids;
    for (const Stored& p : made) {
      // Both formulas are linear, so interpolating inside a triangle gives the same height as the
      // formula. The 9 shared positions occur twice, once from each source, with equal heights.
      const double a = 5.0 + 0.1 * p.y;
      const double b = 0.5 * p.x;
      EXPECT_NEAR(p.z, c.expected(a, b), 1e-9) << p.x << "," << p.y;
      numbers.insert(p.number);
      ids.insert(p.id);
    }
    // 18 distinct numbers running from 1 to 18 leave no gap and no repeat; the ids do the same
    // from 2 to 19.
    EXPECT_EQ(numbers.size(), 18u);
    EXPECT_EQ(*numbers.begin(), 1);
    EXPECT_EQ(*numbers.rbegin(), 18);
    EXPECT_EQ(*ids.begin(), 2u);
    EXPECT_EQ(*ids.rbegin(), 19u);
    EXPECT_EQ(counter_of(layer.c_str()), 19u);
  }
}

TEST_F(SurfaceOperationsTest, ASurfaceCombinedWithItselfGivesItsPointsOnce) {
  stored_surface("A", "A", 2, 20.0, plane45);
  reopen();
  driver_->set("1055", "Subtrahieren").click("OK");
  cmd_boolean_surfaces();
  // Each of the 3 x 3 points once, the top row on the hull included, and
  // no point marked as lying off the surface.
  const std::vector<Stored> made = points_of("RELIEF_2");
  std::set<std::pair<double, double>> at;
  for (const Stored& p : made) {
    EXPECT_EQ(p.z, 0.0);
    at.insert({p.x, p.y});
  }
  std::set<std::pair<double, double>> grid;
  for (double x : {0.0, 10.0, 20.0})
    for (double y : {0.0, 10.0, 20.0}) grid.insert({x, y});
  // The list size rules out doubled points, which the set alone would hide; the set shows that no
  // grid position is missing.
  EXPECT_EQ(made.size(), 9u);
  EXPECT_EQ(at, grid);
  EXPECT_EQ(circles_on("DIFFDEFF"), 0);

  // Both sources off: an empty surface.
  driver_->set("1059", "off").set("1061", "off").click("OK");
  cmd_boolean_surfaces();
  EXPECT_TRUE(printed("\r0 Punkte für Fläche Fläche_3 berechnet.")) << output();
}

TEST_F(SurfaceOperationsTest, ScalingHeightsTwiceByInverseFactorsRestoresThem) {
  stored_surface("HANG", "Hang", 3, 30.0, [](double x, double y) { return 10.0 + x + 0.5 * y; });
  reopen("HANG");
  // Walks the whole record because a 3DFACE keeps its four corners in groups 10 to 13, while a
  // POINT has just group 10. The order follows the drawing, so lists taken before and after
  // scaling compare index by index.
  const auto heights = [] {
    std::vector<double> z;
    for (const char* type : {"POINT", "3DFACE"})
      for (const ResBufPtr& e : test::entities_of(type))
        for (const resbuf* rb = e.get(); rb; rb = rb->rbnext)
          if (rb->restype >= 10 && rb->restype <= 13) z.push_back(rb->resval.rpoint[2]);
    return z;
  };
  const std::vector<double> before = heights();
  driver_->cancel();
  cmd_scale_surface_z();
  EXPECT_EQ(heights(), before) << "a cancelled factor changes nothing";

  reopen("HANG");
  driver_->type("2");
  cmd_scale_surface_z();
  std::vector<double> doubled = heights();
  ASSERT_EQ(doubled.size(), before.size());
  for (std::size_t i = 0; i < before.size(); ++i) EXPECT_DOUBLE_EQ(doubled[i], 2 * before[i]);
  EXPECT_TRUE(working_surfaces().surfaces.empty()) << "the surfaces are read again at their next use";

  reopen("HANG");
  driver_->type("0.5");
  cmd_scale_surface_z();
  // Exact equality is fair here: doubling and halving a binary floating-point number of this size
  // loses no digits.
  EXPECT_EQ(heights(), before);
}

// A layer name is a name, not a pattern: "V.1" would match "V-1", and "V#"
// any "V" and a digit.
TEST_F(SurfaceOperationsTest, ScalingTouchesTheSurfaceLayerAloneWhateverItsName) {
  // The names pair up so that each scaled layer, read as a pattern, would catch a neighbour: V-1
  // would go from 3 to 6 with "V.1", and V1 from 4 to 8 with "V#".
  const std::map<std::string, double> start = {{"V.1", 1.0}, {"V#", 2.0}, {"V-1", 3.0}, {"V1", 4.0}};
  double x0 = 0.0;
  for (const auto& [layer, z] : start) {
    const double height = z;
    stored_surface(
        layer.c_str(), layer.c_str(), 1, 10.0, [height](double, double) { return height; }, true, x0);
    x0 += 50.0;
  }
  std::map<std::string, double> expected = start;
  for (const char* scaled : {"V.1", "V#"}) {
    SCOPED_TRACE(scaled);
    reopen(scaled);
    driver_->type("2");
    cmd_scale_surface_z();
    // Carried over to the next pass, so the second run also proves that V.1 stays at 2 while V#
    // goes from 2 to 4.
    expected[scaled] *= 2;
    // A set per layer shows a half-done scaling: if the points were scaled but not the faces, it
    // would hold two heights instead of one.
    std::map<std::string, std::set<double>> heights;
    for (const char* type : {"POINT", "3DFACE"})
      for (const ResBufPtr& e : test::entities_of(type))
        for (const resbuf* rb = e.get(); rb; rb = rb->rbnext)
          if (rb->restype >= 10 && rb->restype <= 13)
            heights[group_text(e.get(), 8)].insert(rb->resval.rpoint[2]);
    for (const auto& [layer, z] : expected) EXPECT_EQ(heights[layer], std::set<double>{z}) << layer;
  }
}

}  // namespace
}  // namespace ov::terrain
