// relief-rasternetz with every input from its dialog: the corner pick and
// the reopened dialog, the U/V coupling and the weight controls, the meshes
// as the drawing keeps them, and the inputs that are refused.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "platform/win/MessageBox.h"
#include "terrain/analysis/RasterNet.h"
#include "terrain/analysis/tests/MeshReader.h"
#include "terrain/earthworks/tests/EarthworksFixture.h"
#include "terrain/host/HostUtilities.h"

namespace ov::terrain {
namespace {

using test::Mesh;
using test::meshes;

using test::plane;
double bowl(double x, double y) { return 0.01 * (x * x + y * y); }

class RasterNetTest : public test::EarthworksFixture {
 protected:
  // The corner pick from the dialog: base line (0,0)-(width,0), the
  // opposite side `length` to its left.
  void pick_corners(double width, double length) {
    driver_->click("1007").pick(0, 0).pick(width, 0).pick(width / 2, length);
  }
  static bool boxed(const char* text) {
    return transcript().contains(TranscriptKind::MessageBox, ansi_to_wide(text));
  }
};

TEST_F(RasterNetTest, TheCountsFollowTheRectanglesProportions) {
  stored_surface("HANG", "Hang", 3, 45.0, plane);
  reopen("HANG");
  // 200 wide, 100 long: U 30 gives V 15, then V 7 gives U 14; the reopened
  // dialog shows the picked sizes.
  pick_corners(200, 100);
  driver_->set("1015", "30").set("1016", "7").click("1005").click("2").box(IDOK);
  cmd_raster_net();
  EXPECT_TRUE(printed("\nBreite: 200.000000\nLänge\t: 100.000000")) << output();
  EXPECT_TRUE(printed("\nMaschenzahl U:14 V:7")) << output();
  EXPECT_TRUE(printed("\nKeine Fläche!!!!")) << output();
  EXPECT_TRUE(boxed("Keine Interpolationsfläche gewählt.\nAbbruch"));
  EXPECT_TRUE(meshes().empty());

  // Without a rectangle the counts follow each other; 0 copies the other.
  // OK without corners is refused: every raster point would lie at the
  // origin.
  transcript().clear();
  driver_->set("1015", "0").set("1016", "12").set("1015", "0").click("OK").box(IDOK);
  cmd_raster_net();
  EXPECT_TRUE(printed("\nMaschenzahl U:12 V:12")) << output();
  EXPECT_TRUE(printed("\nRELIEF-Fläche:Hang")) << output();
  EXPECT_TRUE(boxed("Keine Eckpunkte bestimmt.\nAbbruch"));
  EXPECT_TRUE(meshes().empty());
}

TEST_F(RasterNetTest, TheWeightFollowsTheTrackBarAndItsEdit) {
  stored_surface("HANG", "Hang", 3, 45.0, plane);
  reopen("HANG");
  driver_->set("1009", "30").set("1008", "on").click("2").box(IDOK);
  cmd_raster_net();
  EXPECT_TRUE(printed("\nSpline (0) Splinegewicht: 30")) << output() << "a cancel takes no check box";

  transcript().clear();
  driver_->set("1009", "30").set("1010", "70").set("1008", "on").click("OK").box(IDOK);
  cmd_raster_net();
  EXPECT_TRUE(printed("\nSpline (1) Splinegewicht: 70")) << output();

  // A share typed beyond the bar's 100 percent is held to it, an emptied
  // field is 0.
  for (const auto& [typed, shown] :
       {std::pair{"500", "100"}, std::pair{"99999999999", "100"}, std::pair{"", "0"}}) {
    transcript().clear();
    driver_->set("1010", typed).set("1008", "on").click("OK").box(IDOK);
    cmd_raster_net();
    EXPECT_TRUE(printed(std::string("\nSpline (1) Splinegewicht: ") + shown)) << typed << output();
  }
}

TEST_F(RasterNetTest, TheMxNMeshHoldsEveryPointAndThePolyfaceOnlyThoseOnTheSurface) {
  stored_surface("HANG", "Hang", 3, 45.0, plane);
  reopen("HANG");
  // Over (0,0)-(100,50) U 11 makes V 5 (5.5 in whole rows): 11 points every
  // 10 along, 5 rows every 12.5 across; the surface covers [0, 45]^2.
  pick_corners(100, 50);
  driver_->set("1015", "11").click("OK");
  cmd_raster_net();
  EXPECT_TRUE(printed("\nNetztyp:RASTER")) << output();
  EXPECT_TRUE(printed("\nMaschenzahl U:11 V:5")) << output() << "the rows shown are the rows made";
  EXPECT_TRUE(printed("\nZeichne u-v-Raster")) << output();
  std::vector<Mesh> all = meshes();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].flags, 16);
  EXPECT_EQ(all[0].m, 5);
  EXPECT_EQ(all[0].n, 11);
  ASSERT_EQ(all[0].vertices.size(), 55u);
  for (int j = 0; j < 5; ++j)
    for (int i = 0; i < 11; ++i) {
      const auto& v = all[0].vertices[j * 11 + i];
      EXPECT_NEAR(v[0], 10.0 * i, 1e-9);
      EXPECT_NEAR(v[1], 12.5 * j, 1e-9);
      const bool on = v[0] <= 45.0 && v[1] <= 45.0;
      EXPECT_NEAR(v[2], on ? plane(v[0], v[1]) : 0.0, 1e-9) << v[0] << "," << v[1];
    }

  pick_corners(100, 50);
  driver_->set("1015", "11").click("1006").click("OK");
  cmd_raster_net();
  EXPECT_TRUE(printed("\nNetztyp:PNETZ")) << output();
  all = meshes();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[1].flags, 64);
  ASSERT_EQ(all[1].vertices.size(), 20u) << "the 5 x 4 points on the surface";
  EXPECT_EQ(all[1].faces.size(), 12u) << "only cells with four corners on the surface";
  for (const auto& v : all[1].vertices) EXPECT_NEAR(v[2], plane(v[0], v[1]), 1e-9);
}

TEST_F(RasterNetTest, SmoothingWithWeightZeroGivesThePlainHeights) {
  stored_surface("MULDE", "Mulde", 4, 40.0, bowl);
  reopen("MULDE");
  const auto run = [&](bool smoothing, const char* weight) {
    pick_corners(40, 40);
    // Raster points every 40/6 lie inside the TIN's triangles, off its edges.
    driver_->set("1010", weight).set("1015", "7");
    if (smoothing) driver_->set("1008", "on");
    driver_->click("OK");
    cmd_raster_net();
    return meshes().back().vertices;
  };
  const auto plain = run(false, "50");
  const auto weight0 = run(true, "0");
  transcript().clear();
  const auto weight50 = run(true, "50");
  EXPECT_TRUE(printed("\nErzeuge Splineoberfläche mit Gewichtung:50 (%)")) << output();
  ASSERT_EQ(plain.size(), 49u);
  ASSERT_EQ(weight0.size(), 49u);
  ASSERT_EQ(weight50.size(), 49u);
  double largest_change = 0.0;
  for (std::size_t k = 0; k < plain.size(); ++k) {
    EXPECT_NEAR(weight0[k][2], plain[k][2], 1e-9);
    largest_change = std::max(largest_change, std::abs(weight50[k][2] - plain[k][2]));
  }
  EXPECT_GT(largest_change, 1e-3) << "the neighbour planes blend in";
}

TEST_F(RasterNetTest, RefusedInputsWriteNothing) {
  // No surface in the drawing at all.
  reopen();
  driver_->box(IDOK);
  cmd_raster_net();
  EXPECT_TRUE(boxed("Es ist noch keine RELIEF Fläche vorhanden. Abbruch."));

  stored_surface("PUNKTE", "Punkte", 2, 20.0, plane, false);
  stored_surface("HANG", "Hang", 3, 45.0, plane);
  reopen("HANG");
  driver_->select("1067", "Punkte").click("OK").box(IDOK);
  cmd_raster_net();
  EXPECT_TRUE(boxed("Für die gewählte Fläche ist noch kein TIN berechnet.\nAbbruch"));

  // A rectangle 200 wide and 1 long makes V 0.15 of U 30: no row.
  pick_corners(200, 1);
  driver_->set("1015", "30").click("OK").box(IDOK);
  cmd_raster_net();
  EXPECT_TRUE(boxed("Stützpunktzahl 0.\nAbbruch"));

  // A count product too large to hold is refused before the raster is made.
  driver_->set("1015", "30000").click("OK").box(IDOK);
  cmd_raster_net();
  EXPECT_TRUE(boxed("Zu viele Rasterpunkte"));
  EXPECT_FALSE(transcript().contains(TranscriptKind::Output, "Raster mit"));
  EXPECT_TRUE(meshes().empty());
}

}  // namespace
}  // namespace ov::terrain
