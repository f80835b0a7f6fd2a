// The height bitmap on a plane: the dialog with the rectangle pick and the
// size fields, the file read back by a reader written from the layout, the
// script RLFTEMP.LSP, and the failures of writing.
#include "terrain/analysis/HeightBitmap.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/base/Services.h"
#include "platform/win/FileSystem.h"
#include "terrain/analysis/tests/AnalysisFixture.h"

namespace ov::terrain {
namespace {

using test::readBytes;
using test::writeBytes;

class HeightBitmapTest : public test::AnalysisFixture {
 protected:
  void SetUp() override {
    AnalysisFixture::SetUp();
    remembered_bitmap_sizes() = BitmapSizes{};
    writeBytes(ini(), "[RELIEF ColorSQ]\r\nRampe=0,100,136,100,1,136,5\r\n");
    char folder[4096];
    GetCurrentDirectory(sizeof folder, folder);
    previous_folder_ = folder;
    SetCurrentDirectory(home_.path().c_str());
    services().setFixedTime(std::chrono::system_clock::from_time_t(1700000000));
  }
  void TearDown() override {
    SetCurrentDirectory(previous_folder_.c_str());
    AnalysisFixture::TearDown();
  }
  // "<< Position", then A, B, the height point and a key.
  void pick(double ax, double ay, double bx, double by, double px, double py) {
    driver_->click("1323").pick(ax, ay).pick(bx, by).pick(px, py).type("x");
  }
  std::string script() const { return readBytes(home_ / "RLFTEMP.LSP"); }
  std::string previous_folder_;
};

TEST_F(HeightBitmapTest, APlaneGivesARampFromTheBaseLineUpward) {
  make_tin_surface([](double, double y) { return 100.0 + y; });  // rising along y
  pick(0, 0, 36, 0, 13, 36);
  driver_->set("1328", "9").set("1326", "1").set("1326", "5").click("OK");
  cmd_height_bitmap();
  const std::string bitmap = home_ / "RL1700000000.bmp";
  ASSERT_TRUE(std::filesystem::exists(bitmap)) << output();
  const ov::test::ProgramRun check =
      ov::test::runProgram("python3 " + ov::test::fixture("check_bitmap.py") + " " + bitmap + " 9 9");
  EXPECT_EQ(check.status, 0) << check.output;
  EXPECT_NE(output().find("\nBildraster          : 9 x 9\nInterpolationsraster: 5 x 5"), std::string::npos)
      << output();
  EXPECT_EQ(script(),
            "\n(setq ocmd (getvar \"CMDECHO\")ofdia (getvar \"FILEDIA\"))"
            "\n(setvar \"CMDECHO\" 0 )\n(setvar \"FILEDIA\" 0)\n"
            "(command \"_.-image\" \"_a\" \"" +
                home_.path() +
                "/RL1700000000.bmp\"'( 0.000000 0.000000 0.0) "
                "'( 36.000000 0.000000 0.0) '( 36.000000 0.000000 0.0))"
                "\n(setvar \"CMDECHO\" ocmd )\n(setvar \"FILEDIA\" ofdia)");
  EXPECT_EQ(remembered_bitmap_sizes().pixel_width, 9);
  EXPECT_EQ(remembered_bitmap_sizes().grid_columns, 5);
}

// The interpolation raster over the whole surface (0..40 on both axes): its
// border rows and columns lie on the hull, the top row on its topmost edge,
// and each gets the plane's height, whichever corner the rectangle starts
// from, also where a corner computed by turning the base line lands a
// rounding error off the hull.
TEST_F(HeightBitmapTest, TheRasterOnTheHullHasTheSurfaceHeights) {
  DtmSurface& surface = make_tin_surface([](double x, double y) { return 100.0 + y + 0.5 * x; });
  load_surface_data(&surface, kLoadPoints | kLoadTriangles | kLoadHull);
  ASSERT_TRUE(surface.hull);
  struct Corner {
    double x, y;
  };
  const struct {
    const char* what;
    Corner a, b, c, d;  // base left, base right, top right, top left
  } cases[] = {
      {"from the bottom left", {0, 0}, {40, 0}, {40, 40}, {0, 40}},
      {"from the top right", {40, 40}, {0, 40}, {0, 0}, {40, 0}},
      {"from the top right, a rounding error off", {40, 40}, {0, 40}, {-1.2e-14, 0}, {40 - 1.2e-14, 0}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    HeightBitmapParams params;
    for (auto [to, from] : {std::pair{params.a, k.a}, {params.b, k.b}, {params.c, k.c}, {params.d, k.d}}) {
      to[0] = from.x;
      to[1] = from.y;
    }
    params.grid_columns = 9;
    params.grid_rows = 9;
    const HeightGrid grid = interpolation_grid(*surface.hull, params);
    for (int row = 0; row < grid.rows; ++row)
      for (int column = 0; column < grid.columns; ++column) {
        const double t = row / 8.0, s = column / 8.0;
        const double lx = k.a.x + (k.d.x - k.a.x) * t, ly = k.a.y + (k.d.y - k.a.y) * t;
        const double rx = k.b.x + (k.c.x - k.b.x) * t, ry = k.b.y + (k.c.y - k.b.y) * t;
        const double x = lx + (rx - lx) * s, y = ly + (ry - ly) * s;
        EXPECT_NEAR(grid.at(column, row), 100.0 + y + 0.5 * x, 1e-9) << column << " " << row;
      }
  }
}

TEST_F(HeightBitmapTest, SizeFieldsKeepTheProportionAndTheRectangleCanLieRight) {
  make_tin_surface([](double, double y) { return 100.0 + y; });
  // P right of A->B: a negative height, C and D below the base line.
  pick(0, 40, 30, 40, 10, 30);
  driver_->set("1328", "600").click("OK");
  HeightBitmapParams params;
  ASSERT_EQ(choose_bitmap_params(params), 1);
  EXPECT_EQ(params.pixel_height, 200);
  EXPECT_NEAR(params.c[1], 30.0, 1e-9);
  EXPECT_NEAR(params.d[0], 0.0, 1e-9);
  // Equal first points: no rectangle, OK still disabled; cancel.
  pick(5, 5, 5, 5, 9, 9);
  driver_->box(IDOK).click("Cancel");
  EXPECT_EQ(choose_bitmap_params(params), 0);
}

// A size field takes only a whole number of at least 2 as typed: text after
// the number, a fraction, "nan" or nothing puts the previous size back, and
// a grid beyond the largest is held to it (its partner too), so that no
// typed size lets the sampling run for hours.
TEST_F(HeightBitmapTest, SizeFieldsTakeOnlyWholeNumbersAndHoldTheGrid) {
  make_tin_surface([](double, double y) { return 100.0 + y; });
  struct Case {
    const char* typed;
    int columns, rows;
  } cases[] = {{"5abc", 100, 100}, {"1,5", 100, 100},     {"7.5", 100, 100},
               {"", 100, 100},     {"nan", 100, 100},     {"1", 100, 100},
               {"40", 40, 40},     {"1e308", 2000, 2000}, {"999999", 2000, 2000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    remembered_bitmap_sizes() = BitmapSizes{};
    pick(0, 0, 40, 0, 13, 40);
    driver_->set("1326", c.typed).click("OK");
    HeightBitmapParams params;
    ASSERT_EQ(choose_bitmap_params(params), 1);
    EXPECT_EQ(params.grid_columns, c.columns);
    EXPECT_EQ(params.grid_rows, c.rows);
  }
  // The partner of a long rectangle's short side is held as well.
  pick(0, 0, 40, 0, 13, 4000);
  driver_->set("1327", "1000").click("OK");
  HeightBitmapParams params;
  ASSERT_EQ(choose_bitmap_params(params), 1);
  EXPECT_EQ(params.grid_columns, 10);
  pick(0, 0, 4000, 0, 13, 40);
  driver_->set("1327", "1000").click("OK");
  ASSERT_EQ(choose_bitmap_params(params), 1);
  EXPECT_EQ(params.grid_columns, 2000);
}

TEST_F(HeightBitmapTest, TheScriptReadsBackToTheRealPathAndRefusesControlCharacters) {
  const double a[3] = {1, 2, 0}, b[3] = {3, 4, 0};
  const std::string odd = home_.path() + "/Plan \"neu\"\\x/RL1.bmp";
  ASSERT_TRUE(write_image_script(odd.c_str(), a, b));
  const ov::test::ProgramRun read = ov::test::runProgram(
      "python3 " + ov::test::fixture("read_lisp_string.py") + " " + (home_ / "RLFTEMP.LSP"));
  EXPECT_EQ(read.output, home_.path() + "/Plan \"neu\"/x/RL1.bmp");
  std::filesystem::remove(home_ / "RLFTEMP.LSP");
  const std::string controlled = home_.path() + "/a\nb/RL1.bmp";
  EXPECT_FALSE(write_image_script(controlled.c_str(), a, b));
  EXPECT_FALSE(std::filesystem::exists(home_ / "RLFTEMP.LSP"));
  // A normal path is written as it stands, its backslashes as '/'.
  EXPECT_NE(
      image_script_text("C:/Plaene/RL1.bmp", a, b)->find("\"C:/Plaene/RL1.bmp\"'( 1.000000 2.000000 0.0)"),
      std::string::npos);
}

TEST_F(HeightBitmapTest, FailedWritesAreNamedAndLeaveNoScript) {
  const HeightGrid grid{2, 2, {0, 0, 1, 1}};
  EXPECT_FALSE(write_height_bitmap((home_ / "fehlt/a.bmp").c_str(), 4, 4, grid, 0, 1, {}));
  EXPECT_NE(transcript().dump().find("CreateFile"), std::string::npos);
  {
    ov::test::FileSizeLimit limit(2000);
    EXPECT_FALSE(write_height_bitmap((home_ / "b.bmp").c_str(), 100, 100, grid, 0, 1, {}));
  }
  EXPECT_NE(transcript().dump().find("WriteFile"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(home_ / "b.bmp")) << "no cut-off bitmap is left";
  // Through the command: the drawing's folder cannot take the bitmap.
  make_tin_surface([](double, double y) { return 100.0 + y; });
  pick(0, 0, 40, 0, 13, 40);
  driver_->click("OK");
  {
    ov::test::FileSizeLimit limit(2000);
    cmd_height_bitmap();
  }
  EXPECT_FALSE(std::filesystem::exists(home_ / "RLFTEMP.LSP"));
  EXPECT_FALSE(std::filesystem::exists(home_ / "RL1700000000.bmp"));
}

// The size fields take up to a million pixels a side: a picture whose file
// the 32-bit size fields of a BMP cannot describe is refused before
// anything is computed or written.
TEST_F(HeightBitmapTest, APictureTooLargeForABmpIsRefusedBeforeWriting) {
  make_tin_surface([](double, double y) { return 100.0 + y; });
  struct Case {
    const char* width;
    int height;  // the partner, in the rectangle's proportion 40 : 40
  };
  for (const Case& c : {Case{"1000000", 1000000}, Case{"37838", 37838}}) {
    SCOPED_TRACE(c.width);
    transcript().clear();
    pick(0, 0, 40, 0, 13, 40);
    driver_->set("1328", c.width).click("OK");
    cmd_height_bitmap();
    EXPECT_EQ(remembered_bitmap_sizes().pixel_height, c.height);
    EXPECT_TRUE(transcript().contains(TranscriptKind::Alert, ansi_to_wide("zu groß"))) << output();
    EXPECT_EQ(output().find("Interpolationsraster"), std::string::npos) << "nothing computed";
    for (const auto& entry : std::filesystem::directory_iterator(home_.path()))
      EXPECT_NE(entry.path().extension(), ".bmp") << entry.path();
    EXPECT_FALSE(std::filesystem::exists(home_ / "RLFTEMP.LSP"));
  }
}

// Two bitmaps made within one second each keep their own file, and the
// script of the second attaches the second.
TEST_F(HeightBitmapTest, TwoBitmapsInOneSecondKeepTheirOwnFiles) {
  make_tin_surface([](double, double y) { return 100.0 + y; });
  pick(0, 0, 36, 0, 13, 36);
  driver_->set("1328", "9").click("OK");
  cmd_height_bitmap();
  const std::string first = readBytes(home_ / "RL1700000000.bmp");
  pick(0, 0, 36, 0, 13, 36);
  driver_->set("1328", "12").click("OK");
  cmd_height_bitmap();
  EXPECT_EQ(readBytes(home_ / "RL1700000000.bmp"), first) << "the first bitmap is kept";
  const std::string second = home_ / "RL1700000000_1.bmp";
  ASSERT_TRUE(std::filesystem::exists(second)) << output();
  const ov::test::ProgramRun check =
      ov::test::runProgram("python3 " + ov::test::fixture("check_bitmap.py") + " " + second + " 12 12");
  EXPECT_EQ(check.status, 0) << check.output;
  EXPECT_NE(script().find("/RL1700000000_1.bmp\""), std::string::npos) << script();
}

}  // namespace
}  // namespace ov::terrain
