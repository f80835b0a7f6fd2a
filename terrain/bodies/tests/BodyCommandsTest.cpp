// relief-bösch and relief-damm through their dialogs on a flat terrain:
// the angle edits (refused and unreadable texts keep the angle, the unit
// reformats), the steps kept only on "Beenden", the embankment's foot lines
// on both sides with hatch, the dam built from picked sections with the
// left column's angles on the left edge, and the dam's checks.
#include "terrain/bodies/BodyCommands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/mfc/DeviceContext.h"
#include "terrain/bodies/tests/BodiesFixture.h"
#include "terrain/host/ReliefIni.h"
#include "terrain/profiles/core/tests/VertexLists.h"
#include "terrain/tin/TinLog.h"

namespace ov::terrain {
namespace {

using test::entities_of;
using test::group_text;

using test::flat;

class BodyCommandsTest : public test::BodiesFixture {
 protected:
  void SetUp() override {
    BodiesFixture::SetUp();
    embankment_memory() = EmbankmentMemory{};
    dam_memory() = DamMemory{};
    ASSERT_TRUE(user_ini_path(ini_));
    test::writeBytes(ini_, "[RELIEF Profile]\r\nminangseg=12\r\nminseglength=4\r\n");
    stored_surface("GELAENDE", "Gelände", 20, 100.0, flat);
    reopen("GELAENDE");
  }
  // The polylines on the current layer "0", each with its vertices.
  static std::vector<std::vector<Point>> drawn() {
    std::vector<std::vector<Point>> lines;
    for (const ResBufPtr& e : entities_of("POLYLINE"))
      if (group_text(e.get(), 8) == "0") lines.push_back(vertices_of(e.get()));
    return lines;
  }
  std::string ini_;
};

TEST_F(BodyCommandsTest, AngleEditsKeepWhatTheyRefuse) {
  driver_->set("1020", "30").set("1029", "95").set("1027", "steil").set("1367", "1:n").set("1031", "1:2");
  driver_->set("1033", "1,5").set("1039", "20abc").set("1035", "nan");
  driver_->set("1351", "15").set("1350", "2.5").click("OK");
  cmd_embankment();
  const SlopeAngleSet& a = embankment_memory().angles;
  for (int i : {4, 5, 6}) EXPECT_DOUBLE_EQ(a[i], kDefaultSlopeAngle) << "a text with a rest keeps the angle";
  EXPECT_NEAR(a[0], M_PI / 6, 1e-12);
  EXPECT_DOUBLE_EQ(a[1], kDefaultSlopeAngle) << "90 degrees and more are refused";
  EXPECT_DOUBLE_EQ(a[2], kDefaultSlopeAngle) << "an unreadable text keeps the angle";
  EXPECT_NEAR(a[3], std::atan(0.5), 1e-12);
  EXPECT_DOUBLE_EQ(embankment_memory().angle_step, 15.0);
  EXPECT_NE(test::readBytes(ini_).find("minangseg=15\r\n"), std::string::npos) << test::readBytes(ini_);
  EXPECT_NE(test::readBytes(ini_).find("minseglength=2.5\r\n"), std::string::npos);
}

// Steps in the settings file that the dialog would not take are not taken
// from there either: the remembered steps stay, with a note for each key,
// and "Beenden" writes the steps back as numbers.
TEST_F(BodyCommandsTest, StepsTheSettingsFileHoldsOutOfRangeKeepTheRememberedOnes) {
  const char* const kept[][2] = {{"nan", "1e-9"}, {"12abc", "4,5"}, {"0", "1e308"}, {"", "-inf"}};
  for (const auto& values : kept) {
    SCOPED_TRACE(values[0]);
    transcript().clear();
    embankment_memory() = EmbankmentMemory{};
    test::writeBytes(ini_, std::string("[RELIEF Profile]\r\nminangseg=") + values[0] +
                               "\r\nminseglength=" + values[1] + "\r\n");
    driver_->click("OK");
    cmd_embankment();
    EXPECT_DOUBLE_EQ(embankment_memory().angle_step, 10.0);
    EXPECT_DOUBLE_EQ(embankment_memory().segment_step, 5.0);
    EXPECT_TRUE(printed("\n[RELIEF Profile] minangseg: kein Wert von 0.1 bis 180, es gilt 10.")) << output();
    EXPECT_TRUE(printed("\n[RELIEF Profile] minseglength: kein Wert von 0.01 bis 10000, es gilt 5."))
        << output();
    EXPECT_NE(test::readBytes(ini_).find("minangseg=10\r\nminseglength=5\r\n"), std::string::npos)
        << test::readBytes(ini_);
  }
}

TEST_F(BodyCommandsTest, EmbankmentFootLinesOnBothSides) {
  const std::string line = polyline({{{11, 51, 102}}, {{81, 51, 102}}});
  driver_->click("1338").entity(line).type("N");
  driver_->set("1363", "on").click("1352").type("x");  // the preview writes nothing
  driver_->set("1363", "on")
      .set("1366", "on")
      .set("1359", "on")
      .set("1020", "45")
      .set("1031", "26.565051177");
  driver_->set("1029", "45").set("1039", "45").set("1044", "26.565051177").click("1353");
  cmd_embankment();
  const auto lines = drawn();
  ASSERT_EQ(lines.size(), 2u) << "one foot line each side";
  for (const Point& p : lines[0]) {
    EXPECT_NEAR(p[1], 51 + 2, 1e-9) << "left: 2 down at 1:1";
    EXPECT_NEAR(p[2], 100, 1e-9);
  }
  for (const Point& p : lines[1]) EXPECT_NEAR(p[1], 51 - 4, 1e-9) << "right: 2 down at 1:2";
  int hatches = 0;
  for (const ResBufPtr& e : entities_of("INSERT")) hatches += group_text(e.get(), 2).rfind("*", 0) == 0;
  EXPECT_EQ(hatches, 2);
  EXPECT_TRUE(printed("\nZeichne Böschung.."));
  EXPECT_TRUE(printed("\nWeiter mit beliebiger Taste"));
  EXPECT_EQ(test::readBytes(ini_).find("minangseg=10"), std::string::npos) << "Zeichnen stores nothing";
}

TEST_F(BodyCommandsTest, AnAxisPickThatFailsKeepsTheAxis) {
  const std::string line = polyline({{{11, 51, 102}}, {{81, 51, 102}}});
  const std::string mesh = polyline({{{11, 60, 102}}, {{81, 60, 102}}}, 16);
  driver_->click("1338").entity(line).type("N");
  driver_->click("1338").entity(mesh).type("N");  // a polygon mesh cannot be read as an axis
  driver_->click("1338").entity(line).cancel();   // Escape at the direction question
  driver_->set("1363", "on").set("1366", "on").set("1020", "45").set("1031", "26.565051177");
  driver_->set("1029", "45").set("1039", "45").set("1044", "26.565051177").click("1353");
  cmd_embankment();
  EXPECT_EQ(drawn().size(), 2u) << "the foot lines along the first axis";
}

class DamCommandTest : public BodyCommandsTest {
 protected:
  // Axis along y = 51; a section 10 wide, 1 to 3 high, with its reference
  // point at (500, 500).
  void pick_all() {
    const std::string axis = polyline({{{2, 51, 100}}, {{92, 51, 100}}});
    const std::string section =
        polyline({{{495, 501, 0}}, {{498, 503, 0}}, {{502, 503, 0}}, {{505, 501, 0}}}, 0);
    driver_->click("1338").entity(axis).type("N");
    driver_->click("1360").entity(section).pick(500, 500);
    driver_->click("1334");
  }
};

TEST_F(DamCommandTest, TheLeftColumnSlopesTheLeftEdge) {
  pick_all();
  driver_->set("1029", "45").set("1039", "45").set("1031", "26.565051177").set("1044", "26.565051177");
  driver_->set("1350", "10").click("1353");
  cmd_profile_body();
  double min_y = 1e9, max_y = -1e9, top = 0;
  for (const auto& line : drawn())
    for (const Point& p : line) {
      min_y = std::min(min_y, p[1]);
      max_y = std::max(max_y, p[1]);
      top = std::max(top, p[2]);
    }
  EXPECT_NEAR(max_y, 51 + 5 + 1, 1e-9) << "left (first vertex): 1 down at 1:1";
  EXPECT_NEAR(min_y, 51 - 5 - 2, 1e-9) << "right (last vertex): 1 down at 1:2";
  EXPECT_NEAR(top, 103, 1e-9);
  EXPECT_EQ(test::readBytes(ini_).find("minseglength=10"), std::string::npos) << "Zeichnen stores nothing";
}

TEST_F(DamCommandTest, ChecksOfTheDialog) {
  // Without the terrain the body cannot be cut into it.
  pick_all();
  driver_->set("1354", "off").set("1357", "on").click("1353");
  cmd_profile_body();
  EXPECT_TRUE(printed("\nKeine Fläche vorhanden.Abbruch")) << output();
  EXPECT_TRUE(drawn().empty());

  // Sections of different counts: the box at every exchange, the engine's
  // alert on drawing. A new start section leaves the shared end intact.
  transcript().clear();
  const std::string three = polyline({{{495, 501, 0}}, {{500, 503, 0}}, {{505, 501, 0}}}, 0);
  pick_all();
  driver_->click("1360").entity(three).pick(500, 500).box(IDOK);
  driver_->click("1353").box(IDOK);
  cmd_profile_body();
  EXPECT_TRUE(
      transcript().contains(TranscriptKind::MessageBox, test::u8s(u8"unterschiedliche Stützpunktzahl")));
  EXPECT_TRUE(transcript().contains(TranscriptKind::Alert, test::u8s(u8"Querschnitte haben ungleiche")));

  // "Beenden" keeps the steps and writes them.
  driver_->set("1350", "7").click("OK");
  cmd_profile_body();
  EXPECT_NE(test::readBytes(ini_).find("minseglength=7\r\n"), std::string::npos) << test::readBytes(ini_);
  EXPECT_DOUBLE_EQ(dam_memory().axis_step, 7.0);
}

}  // namespace
}  // namespace ov::terrain

namespace ov::terrain {
namespace {

// A dialog that paints a preview over its placeholder once it is shown.
class PreviewDialog : public CDialog {
 public:
  PreviewDialog() : CDialog(1, nullptr) {
    SetTemplate("Vorschau", 200, 100);
    AddControl(1336, "Static", "", WS_VISIBLE, 10, 10, 80, 60);
    AddControl(IDOK, "Button", "OK", WS_VISIBLE | WS_TABSTOP, 100, 80, 40, 14);
  }
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    preview.create_over(GetDlgItem(1336));
    preview.set_profile(section.get());
    preview.set_angles(std::atan(1.0), std::atan(0.5), 0.0, 0.3);
    CRect client;
    preview.GetClientRect(&client);
    width = client.Width();
    height = client.Height();
    ov::mfc::clearWindowCalls(preview.GetSafeHwnd());
    preview.SendMessage(WM_PAINT);
    for (const ov::mfc::GdiCall& call : ov::mfc::windowCalls(preview.GetSafeHwnd()))
      calls.push_back(call.describe());
    return TRUE;
  }
  CProfBCtrl preview;
  VertexList section;
  int width = 0, height = 0;
  std::vector<std::string> calls;
};

class ProfilePreviewTest : public test::BodiesFixture {};

TEST_F(ProfilePreviewTest, SlopesFromTheEdgesOfTheSection) {
  for (bool with_section : {false, true}) {
    PreviewDialog dialog;
    if (with_section) dialog.section = test::make_list({{-5, 0, 0, 0}, {0, 2, 0, 0}, {5, 0, 0, 0}});
    driver_->click("OK");
    dialog.DoModal();
    const int cx = dialog.width / 2;
    const int cy = dialog.height / 2;
    const int arm = static_cast<int>(dialog.width * 0.25);
    const double scale = dialog.width / 5.0 * 0.3;
    const int left = with_section ? cx + static_cast<int>(scale * -5) : cx;
    auto has = [&](const std::string& call) {
      return std::find(dialog.calls.begin(), dialog.calls.end(), call) != dialog.calls.end();
    };
    EXPECT_TRUE(has(format_text("LineTo(%d,%d)", dialog.width, cy))) << "the grey cross";
    EXPECT_TRUE(has(format_text("MoveTo(%d,%d)", left, cy)));
    EXPECT_TRUE(has(format_text("LineTo(%d,%d)", left - static_cast<int>(std::cos(std::atan(0.5)) * arm),
                                cy + static_cast<int>(std::sin(std::atan(0.5)) * arm))))
        << "the left fill slope falls outwards";
    EXPECT_TRUE(has(format_text("LineTo(%d,%d)", left - static_cast<int>(std::cos(std::atan(1.0)) * arm),
                                cy - static_cast<int>(std::sin(std::atan(1.0)) * arm))))
        << "the left cut slope rises outwards";
    EXPECT_EQ(std::count_if(dialog.calls.begin(), dialog.calls.end(),
                            [](const std::string& c) { return c.rfind("Polyline", 0) == 0; }),
              with_section ? 1 : 0);
  }
}

}  // namespace
}  // namespace ov::terrain
