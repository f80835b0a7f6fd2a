// relief-fillvol and relief-oberfl on surfaces stored in a drawing: the
// fill-level table on the console and in its file (a step of 0 refused),
// and the areas inside closed polylines, drawn either way round, partly
// off the surface, as command with report and as LISP function.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>

#include "platform/cad/ads/EntityList.h"
#include "platform/win/MessageBox.h"
#include "terrain/earthworks/FillVolumeCommand.h"
#include "terrain/earthworks/SurfaceAreaCommand.h"
#include "terrain/earthworks/core/FillLevel.h"
#include "terrain/earthworks/tests/EarthworksFixture.h"

namespace ov::terrain {
namespace {

using test::u8s;

double bowl(double x, double y) { return 100.0 + ((x - 20) * (x - 20) + (y - 20) * (y - 20)) / 400.0; }
double slope45(double x, double) { return x; }

class LevelAndAreaCommandsTest : public test::EarthworksFixture {
 protected:
  // A closed 2D POLYLINE through the points; its handle.
  static std::string closed_polyline(const std::vector<std::pair<double, double>>& xy) {
    const double origin[3] = {0, 0, 0};
    EXPECT_EQ(ads_entmake(ResBufPtr(acutBuildList(RTDXF0, "POLYLINE", 66, 1, 70, 1, 10, origin, 0)).get()),
              RTNORM);
    for (auto [x, y] : xy) {
      const double at[3] = {x, y, 0};
      ads_entmake(ResBufPtr(acutBuildList(RTDXF0, "VERTEX", 10, at, 42, 0.0, 70, 0, 0)).get());
    }
    EXPECT_EQ(ads_entmake(ResBufPtr(acutBuildList(RTDXF0, "SEQEND", 0)).get()), RTNORM);
    std::string handle;
    for (const ResBufPtr& e : test::entities_of("POLYLINE")) handle = test::group_text(e.get(), 5);
    return handle;
  }
};

TEST_F(LevelAndAreaCommandsTest, FillLevelTableOnTheConsoleAndInItsFile) {
  stored_surface("BECKEN", "Becken", 8, 40.0, bowl);
  reopen("BECKEN");
  const std::string table = home_ / "table.csv";
  driver_->file(table);
  driver_->type("100").type("101").type("0").type("0.5");
  cmd_fill_volume();
  EXPECT_TRUE(printed("\nHöhen der Fläche:\nMin:100.000\nMax:102.000")) << output();
  EXPECT_TRUE(printed("\nDie Schrittweite muss größer als 0 sein.")) << output();
  EXPECT_TRUE(
      printed("\rBerechne Tabelle mit Schrittweite: 0.500\n            Z              F             V "))
      << output();

  DtmSurface* surface = working_surfaces().current;
  std::string expected = "Z;F;V\r\n";
  for (double z : {100.0, 100.5, 101.0}) {
    double area, volume;
    TinLog log;
    ASSERT_TRUE(fill_level_at(surface, z, &area, &volume, log));
    EXPECT_TRUE(printed(format_text("\n%10.3lf %10.3lf %10.3lf", z, area, volume))) << output();
    expected += format_text("%10.3lf;%10.3lf;%10.3lf\r\n", z, area, volume);
    EXPECT_EQ(volume > 0.0, z > 100.0);
  }
  EXPECT_EQ(test::readBytes(table), expected);
}

TEST_F(LevelAndAreaCommandsTest, FillLevelNeedsATin) {
  stored_surface("BECKEN", "Becken", 3, 40.0, bowl, false);
  reopen("BECKEN");
  cmd_fill_volume();
  EXPECT_TRUE(printed("\nKein TIN vorhanden. Berechnen Sie bitte zunächst das TIN")) << output();
}

TEST_F(LevelAndAreaCommandsTest, AreasInsidePolylinesDrawnEitherWayRound) {
  stored_surface("HANG", "Hang", 8, 80.0, slope45);
  reopen("HANG");
  // An L of 800 m², once counter-clockwise and once clockwise.
  const std::string ccw = closed_polyline({{10, 10}, {50, 10}, {50, 20}, {20, 20}, {20, 60}, {10, 60}});
  const std::string cw = closed_polyline({{10, 60}, {20, 60}, {20, 20}, {50, 20}, {50, 10}, {10, 10}});
  const std::string report = home_ / "flaeche.asc";
  driver_->file(report);
  driver_->entity(ccw).entity(cw).cancel();
  cmd_surface_area();

  const std::string lines =
      "\nOberflächenberechnung\n2D-Fläche Polylinie:  800.0000\n2D-Fläche TIN:  800.0000"
      "\n3D-Fläche TIN: 1131.3708 Differenz        :  331.3708";
  const std::string all = output();
  const std::size_t first = all.find(lines);
  ASSERT_NE(first, std::string::npos) << all;
  EXPECT_NE(all.find(lines, first + 1), std::string::npos) << "clockwise gives the same";
  EXPECT_TRUE(printed("\nAktuelle RELIEF-Fläche:Hang"));

  const std::string file = test::readBytes(report);
  EXPECT_EQ(file.rfind("\r\n\r\nOberflächenberechnung\r\nRELIEF-Fläche:Hang\r\nBerechnungspolygon:\r\n   "
                       "10.0000    10.0000",
                       0),
            0u)
      << file;
  EXPECT_NE(file.find("\r\n3D-Fläche TIN: 1131.3708 Differenz        :  331.3708"), std::string::npos);

  // Enter at the pick (nothing picked) ends the command as Escape does.
  driver_->cancelFile().entity(ccw).enter();
  cmd_surface_area();
  EXPECT_EQ(driver_->pending(), 0u);
}

// Every 3DFACE of the surface copied onto itself, with its data: the copies
// are left out with a message, so the areas count once.
TEST_F(LevelAndAreaCommandsTest, FacesLyingTwiceCountOnce) {
  stored_surface("HANG", "Hang", 8, 80.0, slope45);
  std::size_t faces = 0;
  for (const ResBufPtr& face : test::entities_of("3DFACE")) {
    // The copy is the list without the original's name, handle and owner.
    resbuf* head = face.get();
    for (resbuf* rb = head; rb && rb->rbnext;) {
      resbuf* next = rb->rbnext;
      if (next->restype != -1 && next->restype != 5 && next->restype != 330) {
        rb = next;
        continue;
      }
      rb->rbnext = next->rbnext;
      next->rbnext = nullptr;
      acutRelRb(next);
    }
    ASSERT_EQ(ads_entmake(head->restype == -1 ? head->rbnext : head), RTNORM);
    ++faces;
  }
  reopen("HANG");
  const std::string ccw = closed_polyline({{10, 10}, {50, 10}, {50, 20}, {20, 20}, {20, 60}, {10, 60}});
  driver_->cancelFile().entity(ccw).enter();
  cmd_surface_area();
  EXPECT_TRUE(printed(format_text("\nTIN der Fläche Hang: %zu Dreiecke liegen doppelt", faces))) << output();
  EXPECT_TRUE(printed("\n2D-Fläche TIN:  800.0000")) << output();
}

// A report or table that cannot be written (the disk full, here a file-size
// limit) is named with the reason, and the file it was to replace stays.
TEST_F(LevelAndAreaCommandsTest, FailedReportWritesSayWhyAndKeepTheOldFile) {
  stored_surface("BECKEN", "Becken", 8, 40.0, bowl);
  reopen("BECKEN");
  const std::string square = closed_polyline({{10, 10}, {30, 10}, {30, 30}, {10, 30}});
  const std::string report = home_ / "flaeche.asc";
  const std::string table = home_ / "table.csv";
  test::writeBytes(report, "alt");
  test::writeBytes(table, "alt");
  {
    const ov::test::FileSizeLimit limit(40);
    driver_->file(report).box(IDYES).entity(square).enter();
    cmd_surface_area();
    driver_->file(table).box(IDYES).type("100").type("102").type("0.1");
    cmd_fill_volume();
  }
  EXPECT_TRUE(printed("\nDer Bericht " + report + " ist nicht geschrieben: the file-size limit was reached."))
      << output();
  EXPECT_TRUE(printed("\nDie Tabelle " + table + " ist nicht geschrieben: the file-size limit was reached."))
      << output();
  EXPECT_EQ(test::readBytes(report), "alt");
  EXPECT_EQ(test::readBytes(table), "alt");
  EXPECT_EQ(driver_->pending(), 0u);
}

TEST_F(LevelAndAreaCommandsTest, TheLispFormAnswersTwoRealsAndWarnsOffTheSurface) {
  stored_surface("HANG", "Hang", 8, 80.0, slope45);
  reopen("HANG");
  registerLispBuiltin("ovt-oberfl", [] {
    LispCallScope call;
    return cmd_surface_area();
  });
  // Half of this square lies east of the surface.
  const std::string handle = closed_polyline({{60, 10}, {100, 10}, {100, 30}, {60, 30}});
  ResBufPtr result;
  bool found = false;
  ads_name header;
  ASSERT_EQ(acdbHandEnt(handle.c_str(), header), RTNORM);
  invokeLisp("ovt-oberfl", ResBufPtr(acutBuildList(RTENAME, header, 0)), result, found);
  ASSERT_TRUE(found);
  std::vector<double> reals;
  for (const resbuf* rb = result.get(); rb; rb = rb->rbnext)
    if (rb->restype == RTREAL) reals.push_back(rb->resval.rreal);
  ASSERT_EQ(reals.size(), 2u);
  EXPECT_NEAR(reals[0], 400.0, 1e-9);
  EXPECT_NEAR(reals[1], 400.0 * std::numbers::sqrt2, 1e-9);
  EXPECT_TRUE(transcript().contains(TranscriptKind::Alert, "Polygon liegt nicht"));
  EXPECT_FALSE(printed("\nOberflächenberechnung")) << "the LISP form prints no results";
  unregisterLispBuiltin("ovt-oberfl");
}

}  // namespace
}  // namespace ov::terrain
