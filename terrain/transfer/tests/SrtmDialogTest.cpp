// The SRTM import dialog driven as a user drives it: a tile chosen by file,
// a selection of two clicks in either order, the coordinate systems, the
// drawing of plain points and of a surface, and the preview picture's
// orientation on the device.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>

#include "platform/mfc/DeviceContext.h"
#include "platform/win/MessageBox.h"
#include "terrain/exchange/srtm/tests/TileFixture.h"
#include "terrain/host/DrawingContext.h"
#include "terrain/host/tests/ShellFixture.h"
#include "terrain/store/SurfaceList.h"
#include "terrain/store/SurfaceReaders.h"
#include "terrain/store/SurfaceStorage.h"
#include "terrain/store/SurfaceWriters.h"
#include "terrain/store/tests/DrawingQueries.h"
#include "terrain/transfer/RgbImage.h"
#include "terrain/transfer/SrtmDialog.h"
#include "testing/TestSupport.h"

namespace ov::terrain {
namespace {

// Each test first queues its clicks, field values, chosen files and box answers on driver_, in the
// order the dialog will need them, and then DoModal uses them up. SetUp writes a new tile whose
// heights follow from row and column, so a test can work out the height expected at a coordinate.
// Results are read from the dialog's members after it closes, from the transcript of boxes and
// calls, and from the entities in the drawing. The picture test at the end needs no fixture and
// draws into a memory bitmap.
class SrtmDialogTest : public test::ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    tile_ = home_ / "N47E011.hgt";
    // Row 0 is the northern edge, so 1200 - r counts rows from the south. At 47.5 north and 11.25
    // east, r = 600 and c = 300 give 400 + 600 + 300 = 1300.
    ov::test::writeBytes(tile_, test::tile_bytes([](int r, int c) { return 400 + (1200 - r) + c; }));
  }
  std::string tile_;
};

TEST_F(SrtmDialogTest, ATileChosenByFileIsSelectedAndDrawnAsPoints) {
  CAcSRTMDialog dialog;
  driver_->click("1222").file(tile_);
  // The second click lies left of and above the first, so both pairs of edges arrive swapped and
  // the dialog has to put them in order.
  driver_->mouse("1452", 40, 50).mouse("1452", 20, 30);
  // The box answer stands between 1353 and OK because drawing the points ends in a message box
  // that must be closed first.
  driver_->set("1454", "LAT-LONG").set("1466", "on").click("1353").box(IDOK).click("OK");
  ASSERT_EQ(dialog.DoModal(), IDOK);
  ASSERT_TRUE(dialog.tile);
  EXPECT_EQ(dialog.tile->lat, 47);
  EXPECT_EQ(dialog.tile->lon, 11);
  EXPECT_EQ(dialog.latitude, 47);
  const SrtmRect reversed = dialog.rect;
  EXPECT_GT(reversed.east, reversed.west);
  EXPECT_GT(reversed.north, reversed.south);
  EXPECT_GT(reversed.west, 11.0);
  EXPECT_LT(reversed.north, 48.0);
  EXPECT_TRUE(transcript().contains(TranscriptKind::MessageBox, "Punktfeld wurde gezeichnet."));
  // Degrees in the four fields, the points on the current layer at their samples.
  EXPECT_NEAR(dialog.fromH, reversed.south, 1e-9);
  EXPECT_NEAR(dialog.toR, reversed.east, 1e-9);
  // The same range function gives the expected count: one POINT for each sample in the rectangle,
  // edges included as the function counts them.
  const SrtmGrid grid = srtm_grid_range(*dialog.tile, reversed);
  const auto points = test::entities_of("POINT");
  ASSERT_EQ(points.size(), static_cast<std::size_t>(grid.rows() * grid.columns()));
  for (const ResBufPtr& p : points) {
    // An entity is a linked list of group codes, and group 10 holds the coordinates of the point.
    const resbuf* at = p.get();
    while (at && at->restype != 10) at = at->rbnext;
    ASSERT_NE(at, nullptr);
    const double lon = at->resval.rpoint[0];
    const double lat = at->resval.rpoint[1];
    // A degree has 1200 steps, so 11.025 east is column 30. Rounding removes the floating-point
    // noise that truncation could turn into column 29.
    const int c = static_cast<int>(std::lround((lon - 11) * 1200));
    const int r = static_cast<int>(std::lround((lat - 47) * 1200));
    EXPECT_EQ(at->resval.rpoint[2], 400 + r + c);
  }
}

TEST_F(SrtmDialogTest, ClicksInEitherOrderGiveOneRectangleAndTheSystemRefillsTheFields) {
  SrtmRect first, second;
  for (int order = 0; order < 2; ++order) {
    // A new dialog for each order, so the second rectangle owes nothing to the first.
    CAcSRTMDialog dialog;
    driver_->click("1222").file(tile_);
    if (order == 0)
      driver_->mouse("1452", 20, 30).mouse("1452", 60, 70);
    else
      driver_->mouse("1452", 60, 70).mouse("1452", 20, 30);
    // The system is chosen after the clicks, so the fields must be converted from a rectangle that
    // already exists.
    driver_->set("1454", "UTM").click("OK");
    ASSERT_EQ(dialog.DoModal(), IDOK);
    (order == 0 ? first : second) = dialog.rect;
    EXPECT_EQ(dialog.coordinateSystem, kSrtmUtm);
    // UTM zone 32 at 11 degrees east: eastings near 700 km, whole metres.
    EXPECT_GT(dialog.fromR, 600000);
    EXPECT_EQ(dialog.fromR, std::trunc(dialog.fromR));
    EXPECT_GT(dialog.toH, dialog.fromH);
  }
  EXPECT_DOUBLE_EQ(first.west, second.west);
  EXPECT_DOUBLE_EQ(first.north, second.north);
  EXPECT_DOUBLE_EQ(first.south, second.south);
}

TEST_F(SrtmDialogTest, AnUnreadableFileLeavesNoTileAndARangeIsChecked) {
  const std::string shortFile = home_ / "N10E010.hgt";
  // The name is that of a proper tile; only the length of 1000 bytes makes the file unreadable as
  // one.
  ov::test::writeBytes(shortFile, std::string(1000, '\0'));
  CAcSRTMDialog dialog;
  driver_->click("1222").file(shortFile).box(IDOK);
  driver_->click("1353");                              // without a tile nothing is drawn
  driver_->set("1469", "70").click("1468").box(IDOK);  // out of range: no download
  driver_->set("1469", "47").click("OK");
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_FALSE(dialog.tile);
  EXPECT_EQ(dialog.picture, nullptr);
  EXPECT_TRUE(transcript().contains(TranscriptKind::MessageBox, "Kann Datei nicht laden"));
  EXPECT_TRUE(test::entities_of("POINT").empty());
  // No connection in the transcript shows that the latitude was refused before the network was
  // touched.
  EXPECT_FALSE(transcript().contains(TranscriptKind::Call, "FTP connect"));
}

TEST_F(SrtmDialogTest, TilesOutsideTheDownloadRangeLoadDrawAndClose) {
  // The names cover south and west signs, a latitude above the 70 that the download refuses, and
  // zero for both degrees.
  for (const char* name : {"S03W070.hgt", "N75E010.hgt", "N00E000.hgt"}) {
    // Without this the success message of the previous tile would satisfy the check for this one.
    transcript().clear();
    const std::string path = home_ / name;
    ov::test::writeBytes(path, test::tile_bytes([](int r, int c) { return 100 + r + c; }));
    CAcSRTMDialog dialog;
    driver_->click("1222").file(path);
    driver_->mouse("1452", 20, 30).mouse("1452", 22, 32);
    driver_->set("1454", "LAT-LONG").set("1466", "on").click("1353").box(IDOK).click("OK");
    ASSERT_EQ(dialog.DoModal(), IDOK) << name;
    ASSERT_TRUE(dialog.tile) << name;
    EXPECT_TRUE(transcript().contains(TranscriptKind::MessageBox, "Punktfeld wurde gezeichnet.")) << name;
  }
  // The download itself still keeps to the server's range.
  CAcSRTMDialog dialog;
  // OK closes the dialog although the latitude still reads -3: the range binds only the download.
  driver_->set("1469", "-3").click("1468").box(IDOK).click("OK");
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_FALSE(transcript().contains(TranscriptKind::Call, "FTP connect"));
}

TEST_F(SrtmDialogTest, FilesOfAnotherSizeAreRefusedBeforeTheyAreRead) {
  // An SRTM-1 tile, one a byte short, and one of 3 GB (sparse: it takes no
  // room on the disk, but would take 3 GB of memory if read).
  const std::string srtm1 = home_ / "N47E012.hgt";
  ov::test::writeBytes(srtm1, std::string(2u * 3601 * 3601, '\0'));
  const std::string cut = home_ / "N47E013.hgt";
  // Dropping one byte leaves 2,884,801 of the 1201 * 1201 * 2 = 2,884,802 bytes, so a check that
  // merely asks for roughly the right size would fail here.
  ov::test::writeBytes(cut, test::tile_bytes([](int, int) { return 5; }).substr(1));
  const std::string huge = home_ / "N47E014.hgt";
  ov::test::writeBytes(huge, "");
  // The shift is done in 64 bits, since 3 GB does not fit a 32-bit int.
  std::filesystem::resize_file(huge, 3ull << 30);
  for (const std::string& path : {srtm1, cut, huge}) {
    transcript().clear();
    CAcSRTMDialog dialog;
    driver_->click("1222").file(path).box(IDOK).click("OK");
    ASSERT_EQ(dialog.DoModal(), IDOK) << path;
    EXPECT_FALSE(dialog.tile) << path;
    EXPECT_TRUE(transcript().contains(TranscriptKind::MessageBox, "keine SRTM-3-Kachel")) << path;
  }
}

TEST_F(SrtmDialogTest, PointsAddedToASurfaceTakeNumbersItDoesNotHave) {
  DtmSurface* surface = new_surface("GELAENDE", "Hang");
  ASSERT_NE(surface, nullptr);
  DtmPointArray points;
  for (std::int32_t id = 1; id <= 9; ++id) {
    DtmPoint& p = points.add();
    p.x = 11.0 + id / 1000.0;
    p.y = 47.5;
    p.z = 500;
    p.element_id = static_cast<std::uint32_t>(id);
    p.set_integer_number(id);
  }
  write_points(points, surface->layer, true);
  surface_id(*surface, 500);
  // The surface is made current before the dialog opens, as the target of the points added.
  working_surfaces().current = surface;
  // The second run must also avoid the numbers given out by the first, not just the original 1 to
  // 9.
  for (int run = 0; run < 2; ++run) {
    CAcSRTMDialog dialog;
    driver_->click("1222").file(tile_);
    driver_->mouse("1452", 20, 30).mouse("1452", 22, 32);
    driver_->set("1454", "LAT-LONG").set("1464", "on").click("1353").box(IDOK).click("OK");
    ASSERT_EQ(dialog.DoModal(), IDOK);
  }
  // Read back from the drawing: every number once.
  free_surface_list();
  read_surfaces();
  // The old pointer is not used after free_surface_list; the surface is looked up by name in the
  // list just read.
  DtmSurface* again = find_surface_by_name("Hang");
  ASSERT_NE(again, nullptr);
  load_surface_data(again, kLoadPoints);
  ASSERT_TRUE(again->points);
  std::set<std::int32_t> numbers;
  for (const DtmPoint* p : again->points->points()) numbers.insert(p->integer_number());
  // Proves that points were added at all; nine untouched points would pass the next check too.
  EXPECT_GT(again->points->count(), 9u);
  // A set drops duplicates, so equal sizes mean that no number occurs twice.
  EXPECT_EQ(numbers.size(), again->points->count());
}

TEST(RgbImage, TheFirstRowOfThePictureLandsAtTheTop) {
  // 2 x 2: red, green on top; blue, white below; stretched to 4 x 4 at (1, 1).
  const std::uint8_t rgb[12] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(&dc, 8, 8);
  // The previous bitmap is kept so that it can be selected back at the end: bitmap is destroyed
  // before dc, and GDI does not delete a bitmap that is still selected.
  CBitmap* old = dc.SelectObject(&bitmap);
  ASSERT_EQ(draw_rgb_image(&dc, rgb, 2, 2, 1, 1, 4, 4, nullptr), 1);
  // Each source pixel covers 2 x 2 device pixels, the left column x = 1 to 2 and the right one x =
  // 3 to 4. The corners tested lie away from the seams. A picture drawn bottom row first would
  // show blue here.
  EXPECT_EQ(dc.GetPixel(1, 1), RGB(255, 0, 0));
  EXPECT_EQ(dc.GetPixel(4, 1), RGB(0, 255, 0));
  EXPECT_EQ(dc.GetPixel(1, 4), RGB(0, 0, 255));
  EXPECT_EQ(dc.GetPixel(4, 4), RGB(255, 255, 255));
  EXPECT_EQ(dc.GetStretchBltMode(), HALFTONE);
  EXPECT_EQ(draw_rgb_image(&dc, nullptr, 2, 2, 0, 0, 4, 4, nullptr), 0);
  dc.SelectObject(old);
}

}  // namespace
}  // namespace ov::terrain
