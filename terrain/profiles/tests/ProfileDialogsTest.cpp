// The longitudinal and the cross profiles driven through their dialogs as
// a user does it: surfaces, axis pick, computing, the profile files (held
// against golden files byte for byte) and the plots in the drawing.
#include "terrain/profiles/ProfileDialogs.h"

#include <gtest/gtest.h>

#include <cmath>

#include "terrain/profiles/core/ProfileFiles.h"
#include "terrain/profiles/tests/ProfilesFixture.h"

namespace ov::terrain {
namespace {

using test::entities_of;
using test::group_text;
using test::u8s;

// Plays whole dialog sessions for longitudinal profiles, cross profiles and plot options. Each
// test queues its clicks, field entries, picks, file names and box answers on the driver, and the
// command called at the end works through them in that order. What is checked afterwards are the
// files written, the plots inserted in the drawing, the message boxes shown and the plot settings.
// Those settings are global, so they are reset before and after each test that uses the fixture.
class ProfileDialogsTest : public test::ProfilesFixture {
 protected:
  // The base fixture has to be ready before a surface can be added. The transcript is emptied
  // last, so that boxes() holds only what the test itself brings up.
  void SetUp() override {
    ProfilesFixture::SetUp();
    long_profile_settings() = ProfilePlotSettings{};
    cross_profile_settings() = ProfilePlotSettings{};
    add_plane_surface("Plan", "PLAN");
    reopen("PLAN");
    transcript().clear();
  }
  void TearDown() override {
    long_profile_settings() = ProfilePlotSettings{};
    cross_profile_settings() = ProfilePlotSettings{};
    ProfilesFixture::TearDown();
  }

  // The surfaces button and its multiple selection.
  void choose_plan() { driver_->click("1268").select("1071", "Plan").click("OK"); }

  // Files are read as raw bytes, so line ends and the encoding count in the comparison.
  static std::string golden(const char* name) { return test::readBytes(ov::test::fixture(name)); }

  // The inserts of anonymous blocks: the plots.
  static std::vector<ResBufPtr> plots() {
    std::vector<ResBufPtr> inserts = entities_of("INSERT");
    // Anonymous blocks have names that begin with "*"; other inserts are dropped from the list.
    std::erase_if(inserts, [](const ResBufPtr& e) { return group_text(e.get(), 2).substr(0, 1) != "*"; });
    return inserts;
  }

  // Every box the test was shown, in order.
  static std::vector<std::string> boxes() { return transcript().texts(TranscriptKind::MessageBox); }
};

TEST_F(ProfileDialogsTest, TheLongitudinalProfileIsComputedWrittenAndPlotted) {
  const std::string axis = make_lwpolyline({{-5, 10, 0}, {20, 12, 0}, {45, 30, 0}});
  choose_plan();
  driver_->click("1269");
  driver_->entity(axis);
  // Computing comes before writing. Both files go through the same button, and in this script only
  // the file extension differs.
  driver_->click("1275").click("1278").file(home_ / "laengs.prf").box(IDOK);
  driver_->click("1278").file(home_ / "laengs.d66").box(IDOK);
  driver_->click("1277");
  driver_->pick(100, 0).enter();
  driver_->click("1");
  cmd_long_profile();

  EXPECT_EQ(test::readBytes(home_ / "laengs.prf"), golden("laengs.prf"));
  EXPECT_EQ(test::readBytes(home_ / "laengs.d66"), golden("laengs.d66"));
  const std::string prf = test::readBytes(home_ / "laengs.prf");
  // The two lines are 13 bytes each, line ends included, and the umlaut is the single byte E4. The
  // literal is split after it because the c of "che" would otherwise be read as another hex digit.
  EXPECT_EQ(prf.substr(0, 26),
            "Profildaten\r\nFl\xE4"
            "che:Plan\r\n");

  // One anonymous block inserted at the frame corner holds the plot.
  const std::vector<ResBufPtr> inserts = plots();
  ASSERT_EQ(inserts.size(), 1u);
  EXPECT_EQ(group_text(inserts[0].get(), 2).substr(0, 2), "*U");
  // The plot is inserted at the point picked in the drawing, x = 100.
  EXPECT_EQ(rb_find(10, inserts[0].get())->resval.rpoint[0], 100.0);
  EXPECT_EQ(long_profile_settings().kind_mask, 3);  // kept: the dialog ended with "beenden"
  EXPECT_GT(long_profile_settings().profile_width, 0.0);
}

TEST_F(ProfileDialogsTest, StationEditsKeepStartAndEndInsideTheAxis) {
  const std::string axis = make_lwpolyline({{0, 5, 0}, {30, 5, 0}});
  choose_plan();
  driver_->click("1269");
  driver_->entity(axis);
  // An edit is left when the user goes on to the next control.
  driver_->set("1047", "1000").set("1271", "999").set("1272", "1+030.000").box(IDOK);
  // The axis is 30 long and starts at 1000. The first box answers the start of 999; the end of
  // 1030 is judged only when the script goes back to 1271, which is why its box is queued here.
  driver_->set("1271", "1+005").box(IDOK).set("1272", "1+020").click("1275").click("1");
  cmd_long_profile();
  EXPECT_EQ(boxes(),
            (std::vector<std::string>{
                u8s(u8"RELIEF: Ungültiger Wert  Profilstart [OK]"), "-> OK",
                u8s(u8"RELIEF: Ungültig Profilende:1030.000000 Achsende:1030.000000 [OK]"), "-> OK"}));
  // Start 1005 to end 1020: a plot 1.1 times as wide.
  EXPECT_NEAR(long_profile_settings().profile_width, 16.5, 1e-9);
}

TEST_F(ProfileDialogsTest, AnAxisPickCancelledKeepsTheAxis) {
  const std::string axis = make_lwpolyline({{0, 5, 0}, {30, 5, 0}});
  choose_plan();
  driver_->click("1269").entity(axis);
  // Cancelling the second pick must not clear the axis taken by the first, or there would be
  // nothing to compute.
  driver_->click("1269").cancel();
  driver_->click("1275").click("1");
  cmd_long_profile();
  EXPECT_NEAR(long_profile_settings().profile_width, 33.0, 1e-9) << "the stations of the first axis";
}

TEST_F(ProfileDialogsTest, AnAxisOffTheSurfacesIsReported) {
  const std::string axis = make_lwpolyline({{100, 5, 0}, {130, 5, 0}});
  choose_plan();
  driver_->click("1269");
  driver_->entity(axis);
  // Neither drawing nor a file is offered then.
  driver_->click("1275").box(IDOK).click("1");
  cmd_long_profile();
  // Comparing the complete list also shows that no further box came up after this one.
  EXPECT_EQ(boxes(), (std::vector<std::string>{
                         u8s(u8"RELIEF: Die Achse liegt auf keiner der gewählten Flächen. [OK]"), "-> OK"}));
}

TEST_F(ProfileDialogsTest, CrossProfilesAreComputedPagedWrittenAndStacked) {
  const std::string axis = make_lwpolyline({{20, 2, 0}, {20, 38, 0}});
  choose_plan();
  driver_->click("1269");
  driver_->entity(axis);
  // Control 1018 sets the spacing of the profiles. The axis is 36 long, so a spacing of 10 ends at
  // station 30, and the axis end gets no profile.
  driver_->set("1018", "10").set("1037", "5").set("1318", "on");
  driver_->click("1275").click("1315").click("1316");
  driver_->click("1278").file(home_ / "quer.d66").box(IDOK);
  driver_->click("1278").file(home_ / "quer.prf").box(IDOK);
  driver_->click("1277");
  driver_->pick(200, 0).enter();
  driver_->click("1");
  cmd_cross_profiles();

  EXPECT_EQ(test::readBytes(home_ / "quer.d66"), golden("quer.d66"));
  // The script never names quer.d45: it appears beside the files that were asked for.
  EXPECT_EQ(test::readBytes(home_ / "quer.d45"), golden("quer.d45"));
  EXPECT_EQ(test::readBytes(home_ / "quer.prf"), golden("quer.prf"));
  EXPECT_NE(transcript().texts(TranscriptKind::Output).size(), 0u);
  // Four profiles (stations 0, 10, 20, 30), stacked one above the other.
  const std::vector<ResBufPtr> inserts = plots();
  ASSERT_EQ(inserts.size(), 4u);
  // Each plot moves up by its full height plus the gap, starting from the picked y = 0.
  const double step = cross_profile_settings().total_height + cross_profile_settings().plot_gap;
  for (std::size_t i = 0; i < inserts.size(); ++i)
    EXPECT_NEAR(rb_find(10, inserts[i].get())->resval.rpoint[1], step * static_cast<double>(i), 1e-9);
  std::vector<std::string> marks;
  for (const ResBufPtr& text : entities_of("TEXT")) marks.push_back(group_text(text.get(), 1));
  // The station marks are padded on the left to eleven characters.
  EXPECT_EQ(marks, (std::vector<std::string>{"  0+000.000", "  0+010.000", "  0+020.000", "  0+030.000"}));
}

// The axis bends at (20, 22) from 90 to 45 degrees, so the mean direction is 67.5 degrees. A reach
// of 5 square to it is (-4.619, 1.913) on the left, which is (15.381, 23.913). Mirrored, that
// point is written as R and its opposite (24.619, 20.087) as L.
TEST_F(ProfileDialogsTest, VertexProfilesHalveTheBendAndMirroredOnesSwapTheSides) {
  const std::string axis = make_lwpolyline({{20, 2, 0}, {20, 22, 0}, {30, 32, 0}});
  choose_plan();
  driver_->click("1269");
  driver_->entity(axis);
  driver_->set("1037", "5").set("1490", "on").set("1491", "on").click("1275").box(IDOK);
  driver_->click("1278").file(home_ / "knick.prf").box(IDOK);
  // Escape after the first plot stops the drawing.
  driver_->click("1277").pick(0, 100).type("^C").enter().click("1");
  cmd_cross_profiles();
  EXPECT_EQ(plots().size(), 1u);
  EXPECT_NE(output().find("\n4 Profile zu berechnen\n"), std::string::npos) << output();
  const std::string prf = test::readBytes(home_ / "knick.prf");
  std::vector<std::string> stations;
  // "Station: " is nine characters long and so is the station after it, hence the two nines.
  // Searching on from at + 1 keeps the loop from finding the same place again.
  for (std::size_t at = prf.find("Station: "); at != std::string::npos; at = prf.find("Station: ", at + 1))
    stations.push_back(prf.substr(at + 9, 9));
  // Stations 0 and 20 occur twice because axis vertices lie there as well as regular stations. The
  // end of the axis at 34.142 has no entry.
  EXPECT_EQ(stations, (std::vector<std::string>{"0+000.000", "0+000.000", "0+010.000", "0+020.000",
                                                "0+020.000", "0+030.000"}));
  // At the bend the profile runs square to the mean direction; mirrored,
  // its left end lies right of the axis.
  EXPECT_NE(prf.find("P: 20.000 22.000\r\nL: 24.619 20.087\r\nR: 15.381 23.913\r\n"), std::string::npos)
      << prf;
  // At the first vertex there is just one segment to follow, straight up, so both ends keep y = 2
  // and lie 5 to either side.
  EXPECT_NE(prf.find("P: 20.000 2.000\r\nL: 25.000 2.000\r\nR: 15.000 2.000\r\n"), std::string::npos);
  EXPECT_EQ(boxes(), (std::vector<std::string>{"RELIEF: Hinweis:\nProfile werden gespiegelt berechnet ! [OK]",
                                               "-> OK", "RELIEF: Datei erstellt. [OK]", "-> OK"}));
}

TEST_F(ProfileDialogsTest, TheOptionsDialogKeepsItsRules) {
  ProfilePlotSettings settings;
  // The height is set beforehand so that the effect of the exaggeration can be seen: a factor of 2
  // takes it from 10 to 20.
  settings.profile_height = 10.0;
  driver_->set("1056", "2").set("1058", "100").click("1306").set("1311", " -kein-").click("OK");
  ASSERT_EQ(run_profile_options("L", settings), 1);
  EXPECT_EQ(settings.exaggeration, 2.0);
  EXPECT_EQ(settings.profile_height, 20.0);
  EXPECT_DOUBLE_EQ(settings.total_width, 105.0);
  // The margins are worked out from the height before exaggeration: 20 + 2 * 10 * 0.2 = 24.
  EXPECT_DOUBLE_EQ(settings.total_height, 20.0 + 2 * 10.0 * 0.2);
  EXPECT_FALSE(settings.centre);
  EXPECT_FALSE(settings.use_block);

  // The second run ends with Cancel, so it returns 0 and the change made in the dialog must not
  // reach the caller's settings.
  driver_->set("1307", "off").click("Cancel");
  EXPECT_EQ(run_profile_options("Qprof_options", settings), 0);
  EXPECT_TRUE(settings.title_flag);
}

}  // namespace
}  // namespace ov::terrain
