// The three colouring commands on a surface and on a grid mesh: the colour
// each entity gets is the step rule's for its height, as the saved lists
// show; the transient display and the prompts around it.
#include "terrain/analysis/ColorizeCommands.h"

#include <gtest/gtest.h>

#include "platform/cad/ads/EntityList.h"
#include "terrain/analysis/tests/AnalysisFixture.h"
#include "terrain/store/tests/DrawingQueries.h"

namespace ov::terrain {
namespace {

using test::writeBytes;

// Steps 100 -> 1, 110 -> 3, 125 -> 254.
constexpr const char* kIni = "[RELIEF ColorSQ]\r\nDrei=0,100,140,100,1,110,3,125,254\r\n";
const ColorSteps kSteps{{100, 1}, {110, 3}, {125, 254}};

class ColorizeCommandsTest : public test::AnalysisFixture {
 protected:
  void SetUp() override {
    AnalysisFixture::SetUp();
    writeBytes(ini(), kIni);
    remembered_point_steps().clear();
    remembered_tin_steps().clear();
    remembered_mesh_steps().clear();
  }

  static double mean_of_face(const resbuf* face) {
    double sum = 0.0;
    for (int code : {10, 11, 12}) sum += rb_find(code, face)->resval.rpoint[2];
    return sum / 3.0;
  }

  // Every one of the 25 points in the step rule's colour for its height.
  static void expect_points_coloured_by_height() {
    const std::vector<ResBufPtr> points = lists_of("POINT");
    ASSERT_EQ(points.size(), 25u);
    for (const ResBufPtr& p : points) {
      const double z = rb_find(10, p.get())->resval.rpoint[2];
      EXPECT_EQ(colour_of(p.get()), step_colour(kSteps, z).colour) << z;
    }
  }

  static int count_in(const std::vector<std::string>& texts, const std::string& part) {
    int n = 0;
    for (const std::string& t : texts) n += t.find(part) != std::string::npos;
    return n;
  }
};

TEST_F(ColorizeCommandsTest, EveryFaceTakesTheColourOfItsMeanHeight) {
  make_tin_surface([](double x, double) { return 100.0 + 0.75 * x; });  // 100 .. 130
  driver_->click("OK").type("J");
  cmd_color_tin();
  const std::vector<ResBufPtr> faces = lists_of("3DFACE");
  ASSERT_EQ(faces.size(), 32u);
  int above_last = 0;
  for (const ResBufPtr& face : faces) {
    const double mean = mean_of_face(face.get());
    EXPECT_EQ(colour_of(face.get()), step_colour(kSteps, mean).colour) << mean;
    above_last += mean >= 125;
  }
  EXPECT_GT(above_last, 0);
  // The faces above the last step are not shown; those of colour 254 would
  // be shown in the layer's colour.
  const auto graphics = transcript().texts(TranscriptKind::Graphics);
  EXPECT_EQ(count_in(graphics, "grdraw"), 3 * (32 - above_last));
  EXPECT_EQ(count_in(graphics, "colour 254"), 0);
  EXPECT_NE(output().find("\nFläche:Hang"), std::string::npos);
  EXPECT_EQ(remembered_tin_steps().size(), 3u);
}

TEST_F(ColorizeCommandsTest, NoOnTheQuestionLeavesTheFacesAndCancelDraws) {
  make_tin_surface([](double x, double) { return 100.0 + 0.75 * x; });
  driver_->click("OK").type("N");
  cmd_color_tin();
  for (const ResBufPtr& face : lists_of("3DFACE")) EXPECT_EQ(colour_of(face.get()), 256);
  // A second run offers "User" with the steps chosen last; a cancelled
  // question counts as yes.
  driver_->set("1409", "User").click("OK").cancel();
  cmd_color_tin();
  for (const ResBufPtr& face : lists_of("3DFACE")) EXPECT_NE(colour_of(face.get()), 256);
}

TEST_F(ColorizeCommandsTest, LayerColourForTheTopColoursOnScreen) {
  writeBytes(ini(), "[RELIEF ColorSQ]\r\nS=0,0,1,0,255,500,1\r\n");
  make_tin_surface([](double x, double) { return 100.0 + x; });
  driver_->click("OK").type("J");
  cmd_color_tin();
  const auto graphics = transcript().texts(TranscriptKind::Graphics);
  EXPECT_EQ(count_in(graphics, "colour 255"), 0);
  EXPECT_EQ(count_in(graphics, "colour 7"), 3 * 32);  // the layer's colour
  for (const ResBufPtr& face : lists_of("3DFACE")) EXPECT_EQ(colour_of(face.get()), 255);
}

TEST_F(ColorizeCommandsTest, PointsAndTheirNumbersTakeTheColourOfTheirHeight) {
  make_tin_surface([](double x, double y) { return 95.0 + x + 0.1 * y; });
  driver_->click("OK");
  cmd_color_points();
  expect_points_coloured_by_height();
  // Cancelling changes nothing and keeps the remembered steps.
  driver_->click("Cancel");
  EXPECT_EQ(cmd_color_points(), RTNORM);
  EXPECT_EQ(remembered_point_steps().size(), 3u);
}

// relief-tin leaves the surface layer locked; the points are coloured all
// the same, and the layer is locked again afterwards.
TEST_F(ColorizeCommandsTest, PointsOnALockedLayerAreColouredAndTheLayerStaysLocked) {
  make_tin_surface([](double x, double y) { return 95.0 + x + 0.1 * y; });
  ASSERT_TRUE(test::set_layer_flags("GELAENDE", 4));
  driver_->click("OK");
  cmd_color_points();
  expect_points_coloured_by_height();
  EXPECT_EQ(test::layer_flags("GELAENDE") & 4, 4);
}

TEST_F(ColorizeCommandsTest, GridMeshFacesTakeTheColourOfTheirFourCorners) {
  // A 3 x 2 polyface mesh: heights 100, 110, 120 along x; two faces.
  ads_point origin{0, 0, 0};
  ResBufPtr head(acutBuildList(RTDXF0, "POLYLINE", 8, "NETZ", 66, 1, 10, origin, 70, 64, 71, 6, 72, 2, 0));
  ASSERT_EQ(acdbEntMake(head.get()), RTNORM);
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 3; ++i) {
      ads_point at{10.0 * i, 10.0 * j, 100.0 + 10.0 * i};
      ResBufPtr v(acutBuildList(RTDXF0, "VERTEX", 8, "NETZ", 10, at, 70, 192, 0));
      ASSERT_EQ(acdbEntMake(v.get()), RTNORM);
    }
  for (int i = 0; i < 2; ++i) {
    ResBufPtr f(acutBuildList(RTDXF0, "VERTEX", 8, "NETZ", 10, origin, 70, 128, 71, i + 1, 72, i + 2, 73,
                              -(i + 5), 74, i + 4, 0));
    ASSERT_EQ(acdbEntMake(f.get()), RTNORM);
  }
  ResBufPtr end(acutBuildList(RTDXF0, "SEQEND", 8, "NETZ", 0));
  ASSERT_EQ(acdbEntMake(end.get()), RTNORM);
  ads_name mesh;
  acdbEntNext(nullptr, mesh);
  while (true) {
    ResBufPtr list(ads_entget(mesh));
    if (std::string(rb_find(0, list.get())->resval.rstring) == "POLYLINE") break;
    ASSERT_EQ(acdbEntNext(mesh, mesh), RTNORM);
  }
  driver_->entity(handle_of(mesh)).click("OK");
  cmd_color_grid_mesh();
  EXPECT_NE(output().find("\nPnetz-Raster mit 6 Punkten \nZmin:100.000000 Zmax:120.000000"),
            std::string::npos)
      << output();
  std::vector<int> colours;
  for (const ResBufPtr& v : lists_of("VERTEX"))
    if (rb_find(70, v.get())->resval.rint == 128) colours.push_back(colour_of(v.get()));
  EXPECT_EQ(colours, (std::vector<int>{1, 3}));  // means 105 and 115
}

}  // namespace
}  // namespace ov::terrain
