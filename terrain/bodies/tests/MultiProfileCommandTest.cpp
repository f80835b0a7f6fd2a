// relief-multiprof through its dialog: sections picked in the drawing and
// edited in the list, a REB 66 file with two horizons, and the body's 3D
// polylines in the drawing.
#include "terrain/bodies/MultiProfileCommand.h"

#include <gtest/gtest.h>

#include <array>

#include "platform/cad/ads/EntityList.h"
#include "platform/mfc/ListCtrl.h"
#include "terrain/earthworks/tests/DrawnPolylines.h"
#include "terrain/earthworks/tests/EarthworksFixture.h"
#include "terrain/host/HostUtilities.h"
#include "terrain/host/SystemCalls.h"
#include "terrain/profiles/core/ProfileFiles.h"

namespace ov::terrain {
namespace {

using Point = test::Point3;
using test::u8s;

class MultiProfileCommandTest : public test::EarthworksFixture {
 protected:
  // The vertices of every 3D polyline in drawing order.
  static std::vector<std::vector<Point>> polylines_3d() {
    std::vector<std::vector<Point>> lines;
    for (const test::DrawnPolyline& line : test::drawn_3d_polylines()) lines.push_back(line.points);
    return lines;
  }

  static void expect_line(const std::vector<Point>& got, const std::vector<Point>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i)
      for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[i][c], want[i][c], 1e-9) << "vertex " << i;
  }

  // The boxes shown, without the answers given.
  static std::vector<std::string> boxes() {
    std::vector<std::string> shown = transcript().texts(TranscriptKind::MessageBox);
    std::erase_if(shown, [](const std::string& text) { return text.rfind("-> ", 0) == 0; });
    return shown;
  }
  static bool prompted(const std::string& ansi) {
    for (const std::string& text : transcript().texts(TranscriptKind::Prompt))
      if (wide_to_ansi(text) == ansi) return true;
    return false;
  }

  // The axis along x from 0 to 100, picked and kept in its direction.
  void pick_axis() {
    driver_->click("1338");
    driver_->entity(test::make_lwpolyline({{0, 0}, {100, 0}}), 50, 0).type("N");
  }
  // A section at the station: the polyline's points relative to (rx, ry).
  void pick_section(double station, const std::vector<std::array<double, 2>>& xy, double rx, double ry) {
    driver_->set("1443", format_text("%g", station)).click("1440");
    driver_->entity(test::make_lwpolyline(xy)).pick(rx, ry);
  }

  // A ".d66" with two horizons per station, as the cross profiles write it.
  std::string two_horizon_file() const {
    std::vector<CrossProfileData> records;
    for (double station : {20.0, 60.0}) {
      CrossProfileData r;
      r.station = station;
      r.profiles = {{"Gelände", {{-5, 100}, {0, 101}, {5, 100}}}, {"Planum", {{-3, 90}, {3, 90}}}};
      records.push_back(r);
    }
    const std::string path = home_ / "quer.d66";
    EXPECT_TRUE(ansi_write_file(path.c_str(), to_text_mode(cross_profile_d66(records, nullptr))));
    return path;
  }
};

TEST_F(MultiProfileCommandTest, SectionsPickedInTheDrawingBuildTheBodyBetweenTheirStations) {
  pick_axis();
  // Offsets -2, 0, 2 with heights 0, 1, 0 at 10; twice as wide and three high at 50.
  pick_section(50, {{300, 0}, {304, 3}, {308, 0}}, 304, 0);
  pick_section(10, {{200, 0}, {202, 1}, {204, 0}}, 202, 0);
  driver_->set("1350", "20").click("OK");
  EXPECT_EQ(cmd_multi_profile_body(), 1);

  EXPECT_TRUE(prompted("\nRichtung umkehren ? J /<n>"));
  EXPECT_TRUE(prompted("\nProfil wählen für Station 10.000:"));
  EXPECT_TRUE(printed("\nZeichne Profillinien..."));
  const std::vector<std::vector<Point>> body = polylines_3d();
  ASSERT_EQ(body.size(), 3u);
  // Negative offsets lie to the left of the axis direction, as the cross
  // profiles write them.
  expect_line(body[0], {{10, 2, 0}, {20, 2.5, 0}, {40, 3.5, 0}, {50, 4, 0}});
  expect_line(body[1], {{10, 0, 1}, {20, 0, 1.5}, {40, 0, 2.5}, {50, 0, 3}});
  expect_line(body[2], {{10, -2, 0}, {20, -2.5, 0}, {40, -3.5, 0}, {50, -4, 0}});
}

TEST_F(MultiProfileCommandTest, TheListCopiesMovesAndDeletesSections) {
  pick_axis();
  pick_section(10, {{200, 0}, {202, 1}, {204, 0}}, 202, 0);
  // "hinzu" copies the selected section; a taken station is refused.
  driver_->select("1439", "#0").set("1443", "30").click("1444");
  driver_->set("1443", "10").click("1444").box(IDOK);
  // "ändern" moves the section at 10 behind the one at 30.
  driver_->select("1439", "#0").set("1443", "70").click("1445");
  driver_->select("1439", "#1").set("1443", "30").click("1445").box(IDOK);
  // "löschen" the selected row (at 70): the one at 30 is left.
  driver_->click("1446");
  // A click on a row puts its station into the edit.
  driver_->select("1439", "#0");
  driver_->click("1440");
  driver_->cancel();  // the section pick: nothing changes
  driver_->click("OK");
  cmd_multi_profile_body();

  const std::vector<std::string> shown = boxes();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_NE(shown[0].find(u8s(u8"Für die Station ist bereits ein Profil definiert.")), std::string::npos);
  EXPECT_TRUE(prompted("\nProfil wählen für Station 30.000:"));
  // One section left: no polyline has two vertices.
  EXPECT_TRUE(printed("\nPolylinie wurde nicht gezeichnet.")) << output();
  EXPECT_TRUE(polylines_3d().empty());
}

// A station or a step no field can mean is refused with the range message
// and changes nothing: "hinzu" adds no section, "Erzeugen" builds nothing
// until the step is one; 0 is a step (none between the sections).
TEST_F(MultiProfileCommandTest, StationsAndStepsNoFieldCanMeanAreRefused) {
  pick_axis();
  pick_section(10, {{200, 0}, {202, 1}, {204, 0}}, 202, 0);
  pick_section(50, {{200, 0}, {202, 1}, {204, 0}}, 202, 0);
  const char* const stations[] = {"5abc", "1,5", "", "-1", "100001", "1e308", "nan", "inf"};
  for (const char* text : stations) driver_->set("1443", text).click("1444").box(IDOK);
  driver_->set("1443", "10");
  for (const char* text : {"1e-9", "0.001", "-1", "20000", "5abc"})
    driver_->set("1350", text).click("OK").box(IDOK);
  driver_->set("1350", "0").click("OK");
  EXPECT_EQ(cmd_multi_profile_body(), 1);

  const std::vector<std::string> shown = boxes();
  ASSERT_EQ(shown.size(), std::size(stations) + 5) << output();
  for (std::size_t i = 0; i < shown.size(); ++i)
    EXPECT_NE(shown[i].find(i < std::size(stations) ? "between 0 and 100000" : "between 0.01 and 10000"),
              std::string::npos)
        << shown[i];
  // The two sections only, joined without a vertex between them.
  const std::vector<std::vector<Point>> body = polylines_3d();
  ASSERT_EQ(body.size(), 3u);
  expect_line(body[1], {{10, 0, 1}, {50, 0, 1}});
}

// What the list and "Erzeugen" show after each click of "löschen".
class WatchedDialog : public CMultiProfDialog {
 public:
  std::vector<std::pair<int, bool>> after_delete;  // rows, "Erzeugen" enabled
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    const BOOL handled = CMultiProfDialog::OnCommand(wParam, lParam);
    if (LOWORD(wParam) == kDelete)
      after_delete.push_back({static_cast<const CListCtrl*>(GetDlgItem(kStations))->GetItemCount(),
                              GetDlgItem(IDOK)->IsWindowEnabled() != FALSE});
    return handled;
  }
};

TEST_F(MultiProfileCommandTest, ChangingAndDeletingNeedAListAndARow) {
  driver_->click("1445").click("1446").click("Cancel");
  cmd_multi_profile_body();
  EXPECT_TRUE(printed("\nKeine Liste zur Bearbeitung vorhanden.")) << output();

  WatchedDialog dialog;
  for (double station : {10.0, 20.0}) {
    StationVertex* v = new_vertex();
    dialog.entries.push_back({VertexList(v), 0, station, 0});
  }
  dialog.axis.reset(new_vertex());
  driver_->click("1445").click("1446").click("1446").click("Cancel");
  dialog.DoModal();
  EXPECT_TRUE(printed("\nKein Listeneintrag gewählt.")) << output();
  // The last section deleted: no row shows it, and there is nothing to build.
  EXPECT_EQ(dialog.after_delete, (std::vector<std::pair<int, bool>>{{1, true}, {0, false}}));
  EXPECT_TRUE(dialog.entries.empty());
}

TEST_F(MultiProfileCommandTest, ARebFileWithTwoHorizonsKeepsTheChosenOne) {
  const std::string file = two_horizon_file();
  pick_axis();
  driver_->click("1222").file(file);
  driver_->expect("dialog", "160").set("1406", "Horizontnummer: 2").click("OK");
  driver_->click("OK");
  cmd_multi_profile_body();

  EXPECT_TRUE(printed("\nGewählter Horizont:2\n")) << output();
  const std::vector<std::vector<Point>> body = polylines_3d();
  ASSERT_EQ(body.size(), 2u);
  expect_line(body[0], {{20, 3, 90}, {60, 3, 90}});
  expect_line(body[1], {{20, -3, 90}, {60, -3, 90}});
}

TEST_F(MultiProfileCommandTest, AFailedImportKeepsTheSections) {
  const std::string file = two_horizon_file();
  const std::string empty = home_ / "leer.d66";
  ASSERT_TRUE(ansi_write_file(empty.c_str(), "99\r\n"));
  pick_axis();
  pick_section(10, {{200, 0}, {202, 1}}, 200, 0);
  pick_section(20, {{200, 0}, {202, 1}}, 200, 0);
  driver_->click("1222").file(file).click("Cancel");  // no horizon chosen
  driver_->click("1222").file(empty).box(IDOK);
  driver_->click("1222").file(home_ / "fehlt.d66").box(IDOK);
  driver_->click("OK");
  cmd_multi_profile_body();

  const std::vector<std::string> shown = boxes();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_NE(shown[1].find(u8s(u8"Die Datei konnte nicht geöffnet werden")), std::string::npos);
  // The picked sections build the body: offsets 0 and 2 from 10 to 20.
  const std::vector<std::vector<Point>> body = polylines_3d();
  ASSERT_EQ(body.size(), 2u);
  expect_line(body[1], {{10, -2, 1}, {20, -2, 1}});
}

}  // namespace
}  // namespace ov::terrain
