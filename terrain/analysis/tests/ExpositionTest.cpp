// The exposition analysis: the class bounds of the three distributions,
// the angle and class rules, stored series, and the command on planes in
// both modes, judged by the SOLIDs of its block.
#include "terrain/analysis/Exposition.h"

#include <gtest/gtest.h>

#include <cmath>

#include "terrain/analysis/tests/AnalysisFixture.h"

namespace ov::terrain {
namespace {

using test::writeBytes;

std::vector<double> degrees(const ExpoColorSeries& s) {
  std::vector<double> d;
  for (double b : s.bounds) d.push_back(std::round(b * kDegreesPerRadian * 1e9) / 1e9);
  return d;
}

TEST(ExpoClasses, BoundsOfTheThreeDistributions) {
  std::vector<ExpoColorSeries> list{{"drei", {1, 2, 3}, {}}, {"zwei", {1, 2}, {}}};
  expo_class_bounds(list, 90, 0);
  EXPECT_EQ(degrees(list[0]), (std::vector<double>{30, 60, 90}));
  expo_class_bounds(list, 90, 1);
  EXPECT_EQ(degrees(list[1]), (std::vector<double>{30, 90}));
  expo_class_bounds(list, 90, 2);
  EXPECT_EQ(degrees(list[1]), (std::vector<double>{45, 90}));
}

TEST(ExpoClasses, AnglesAndClasses) {
  ExpoColorSeries s{"drei", {1, 2, 3}, {}};
  std::vector<ExpoColorSeries> list{s};
  expo_class_bounds(list, 90, 0);
  const ExpoColorSeries& c = list[0];
  const double d = 1 / kDegreesPerRadian;
  struct Case {
    double angle;
    int klass;
  } cases[] = {{0, 1},           {NAN, 1},         {10 * d, 1}, {c.bounds[0], 2},
               {c.bounds[1], 3}, {c.bounds[2], 0}, {100 * d, 0}};
  for (const Case& k : cases) EXPECT_EQ(expo_class(c, k.angle), k.klass) << k.angle;

  ExpoSettings north;
  north.horizontal = true;  // azimuth 180: towards -Y
  const double s45 = std::sqrt(0.5);
  EXPECT_NEAR(expo_angle(north, {0, -s45, s45}), 0.0, 1e-12);
  EXPECT_NEAR(expo_angle(north, {0, s45, s45}), M_PI, 1e-12);
  EXPECT_TRUE(std::isnan(expo_angle(north, {0, 0, 1})));  // flat: no plan direction
  ExpoSettings up;
  up.elevation = M_PI / 2;  // straight up: the slope angle
  EXPECT_NEAR(expo_angle(up, {s45, 0, s45}), M_PI / 4, 1e-12);
  EXPECT_TRUE(std::isnan(expo_angle(up, {0, 0, 0})));
}

TEST(ExpoClasses, StoredColours) {
  bool cut = false;
  std::optional<long> bad;
  EXPECT_EQ(parse_expo_colours("1,x,3", cut, bad), (std::vector<std::uint8_t>{1, 3}));
  EXPECT_FALSE(bad);
  EXPECT_EQ(parse_expo_colours("keine", cut, bad), (std::vector<std::uint8_t>{}));
  // A colour the palette has not refuses the value (its low 8 bits would
  // draw in another colour, or by block).
  for (const auto& [value, colour] : {std::pair{"257, 4", 257L}, {"4,256", 256L}, {"1,0", 0L}, {"-3", -3L}}) {
    EXPECT_EQ(parse_expo_colours(value, cut, bad), (std::vector<std::uint8_t>{})) << value;
    ASSERT_TRUE(bad) << value;
    EXPECT_EQ(*bad, colour) << value;
  }
  std::string many = "1";
  for (int i = 0; i < 300; ++i) many += ",2";
  EXPECT_EQ(parse_expo_colours(many, cut, bad).size(), 255u);
  EXPECT_TRUE(cut);
}

class ExpositionTest : public test::AnalysisFixture {
 protected:
  void SetUp() override {
    AnalysisFixture::SetUp();
    expo_settings() = ExpoSettings{};
  }
  // The colours of the SOLIDs in every anonymous block inserted.
  static std::vector<int> solid_colours() {
    std::vector<int> colours;
    for (const ResBufPtr& insert : lists_of("INSERT"))
      for (const ResBufPtr& s : block_lists(rb_find(2, insert.get())->resval.rstring))
        if (std::string(rb_find(0, s.get())->resval.rstring) == "SOLID")
          colours.push_back(colour_of(s.get()));
    return colours;
  }
};

TEST_F(ExpositionTest, NorthModeOnAPlaneFallingSouth) {
  writeBytes(ini(), "[RELIEF ColorSQ3]\r\nVier=1,2,3,4\r\n");
  // Falling towards -Y by 45 degrees: the normal leans to -Y, the azimuth.
  make_tin_surface([](double, double y) { return 100.0 + y; });
  driver_->set("1389", "on").set("1385", "Vier").click("1377");
  EXPECT_EQ(cmd_exposition_3d(), 1);
  const std::vector<int> colours = solid_colours();
  ASSERT_EQ(colours.size(), 32u);
  for (int c : colours) EXPECT_EQ(c, 1);
  EXPECT_TRUE(expo_settings().horizontal);
  EXPECT_NE(output().find("\nNordrichtung:3.141593"), std::string::npos) << output();
  EXPECT_NE(output().find("\nFarbe: 4 für w< 90.000000"), std::string::npos);
  // The block is inserted once at the origin.
  int inserts = 0;
  for (const ResBufPtr& i : lists_of("INSERT"))
    inserts += rb_find(2, i.get())->resval.rstring[0] == '*' && rb_find(10, i.get())->resval.rpoint[0] == 0.0;
  EXPECT_EQ(inserts, 1);
}

TEST_F(ExpositionTest, SpaceModeMeasuresFromTheDirectionAndCancelKeepsTheSettings) {
  // 45 degrees towards +X; the reference looks straight up: the slope angle.
  make_tin_surface([](double x, double) { return 100.0 + x; });
  driver_->set("1041", "90").set("1023", "60").set("1388", "Sinus").click("1377");
  EXPECT_EQ(cmd_exposition_3d(), 1);
  // "Benutzer" has one class up to 60 degrees: every 45-degree face is in it.
  EXPECT_EQ(solid_colours().size(), 32u);
  for (int c : solid_colours()) EXPECT_EQ(c, 255);
  EXPECT_NEAR(expo_settings().elevation, M_PI / 2, 1e-12);

  // A range changed alone does not move the bounds drawn with.
  driver_->set("1023", "30").click("1377");
  cmd_exposition_3d();  // the next run: bounds from 60 at load, 30 kept for later
  EXPECT_EQ(solid_colours().size(), 64u);
  driver_->set("1023", "10").click("Cancel");
  EXPECT_EQ(cmd_exposition_3d(), 0);
  EXPECT_EQ(expo_settings().range, 30.0);
  driver_->click("1377");
  cmd_exposition_3d();  // 30 degrees: the 45-degree faces have no class
  EXPECT_EQ(solid_colours().size(), 64u);
}

TEST_F(ExpositionTest, ColoursOutsideThePaletteAreRefusedStoredAndTyped) {
  writeBytes(ini(), "[RELIEF ColorSQ3]\r\nTausend=1000,2\r\nZwei=2,2\r\n");
  make_tin_surface([](double x, double) { return 100.0 + x; });
  // "Tausend" is not offered; typing 300 for a new class or for the first
  // row is refused; "Benutzer" draws every 45-degree face in 255.
  driver_->set("1248", "50").set("1249", "300").click("1261").box(IDOK);
  driver_->select("1402", "#0").set("1248", "80").set("1249", "0").click("1263").box(IDOK);
  driver_->click("1377");
  EXPECT_EQ(cmd_exposition_3d(), 1);
  const auto colours = solid_colours();
  ASSERT_EQ(colours.size(), 32u);
  for (int c : colours) EXPECT_EQ(c, 255);
  EXPECT_NE(output().find("\nFarbreihe Tausend übergangen"), std::string::npos) << output();
  std::vector<ExpoColorSeries> list = load_expo_series(expo_settings());
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[1].name, "Zwei");
}

TEST_F(ExpositionTest, AddingAndRemovingClassesInTheDialog) {
  make_tin_surface([](double x, double) { return 100.0 + x; });
  // "Benutzer" (up to 90): add 50 (colour 3); 50 again changes nothing;
  // the first row cannot be removed; add 40 ("*"), then remove 50.
  driver_->set("1248", "50").set("1249", "3").click("1261");
  driver_->set("1248", "50").set("1249", "9").click("1261");
  driver_->select("1402", "#0").click("1262");
  driver_->set("1248", "40").set("1249", "*").click("1261");
  driver_->select("1402", "#1").click("1262");
  driver_->click("1377");
  cmd_exposition_3d();
  // Left: up to 40 and up to 90, both "*" (255); the 45-degree faces fall
  // in the second.
  const auto colours = solid_colours();
  ASSERT_EQ(colours.size(), 32u);
  for (int c : colours) EXPECT_EQ(c, 255);
  EXPECT_NE(output().find("\nFarbe: 255 für w< 40.000000\nFarbe: 255 für w< 90.000000"), std::string::npos)
      << output();
  EXPECT_EQ(output().find("w< 50"), std::string::npos);
}

}  // namespace
}  // namespace ov::terrain
