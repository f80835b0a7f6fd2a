// relief-prisma through its dialog on surfaces stored in a drawing: the
// sloped plane against a level surface and against the horizon (command
// line, report file, result dialog, SOLID plan), the dialog's refusals and
// picks, a missing TIN, the report's stand-in file, and the LISP core.
#include "terrain/earthworks/PrismCommand.h"
#include "terrain/earthworks/SurfaceChoice.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

#include "platform/cad/ads/EntityList.h"
#include "terrain/earthworks/PrismDialogs.h"
#include "terrain/earthworks/tests/EarthworksFixture.h"

namespace ov::terrain {
namespace {

using test::u8s;

// Over the 100 m square of these tests the plane rises from 100 at x = 0 to 101 at x = 100. It
// meets level() at x = 50, with equal wedges above and below.
double sloped(double x, double) { return 100.0 + 0.01 * x; }
double level(double, double) { return 100.5; }

// Plan area of the SOLIDs per layer, with the colour they had.
struct SolidPlan {
  std::map<std::string, double> area;
  std::map<std::string, int> colour;
};

// Adds half the cross product of two edges, from corners 10 to 12 of each SOLID, to the sum of its
// layer. Corner 13 is not read, so the sum holds for triangles only. The corner pointers point
// into the entity's list and last as long as e.
SolidPlan solid_plan() {
  SolidPlan plan;
  for (const ResBufPtr& e : test::entities_of("SOLID")) {
    const double* p[3] = {};
    // 256 is the colour number for BYLAYER; it stays when the entity carries no group 62.
    int colour = 256;
    for (const resbuf* rb = e.get(); rb; rb = rb->rbnext) {
      if (rb->restype >= 10 && rb->restype <= 12) p[rb->restype - 10] = rb->resval.rpoint;
      if (rb->restype == 62) colour = rb->resval.rint;
    }
    const std::string layer = test::group_text(e.get(), 8);
    plan.area[layer] +=
        std::fabs((p[1][0] - p[0][0]) * (p[2][1] - p[0][1]) - (p[2][0] - p[0][0]) * (p[1][1] - p[0][1])) / 2;
    plan.colour[layer] = colour;
  }
  return plan;
}

class PrismCommandTest : public test::EarthworksFixture {
 protected:
  // The settings outlive a command run, as the first test checks at its end. Without the reset a
  // test would start with the switches another one left.
  void SetUp() override {
    EarthworksFixture::SetUp();
    prism_settings() = PrismSettings{};
  }
  void make_planes() {
    stored_surface("NEU", "Neu", 10, 100.0, sloped);
    stored_surface("ALT", "Alt", 7, 100.0, level);
    reopen();
  }
  std::string report_path() const { return home_ / "prisma.txt"; }
};

// Fill is the wedge from x = 50 to 100: a mean height of 0.25 over 50 x 100 m gives 1250 m³, and
// the wedge below x = 50 gives the same as cut. The driver's answers are laid down before the
// command runs, in the order in which it will ask for them.
TEST_F(PrismCommandTest, SlopedPlaneAgainstALevelSurfaceWithReportDialogAndPlan) {
  make_planes();
  // The reference is picked in the drawing by one of its points.
  driver_->click("1370");
  driver_->entity(handle_on("POINT", "ALT"));
  driver_->set("1378", "Neu")
      .set("1371", "on")
      .set("1373", "on")
      .set("1220", report_path())
      .set("1374", "on")
      .set("1375", "on")
      .click("1377");
  driver_->click("OK");  // the result dialog
  cmd_prism_volume();

  EXPECT_TRUE(printed("\nBerechne Massendifferenz Fläche:Neu - Fläche:Alt")) << output();
  EXPECT_TRUE(printed("\nGrundfläche  10000.000m³ Auftrag:   1250.000m³ Abtrag:  -1250.000m³ Volumen "))
      << output();
  EXPECT_TRUE(printed("\nGebe Massenberechnung auf Datei " + report_path() + " aus")) << output();
  EXPECT_TRUE(transcript().contains(TranscriptKind::Dialog, "147")) << transcript().dump();

  const std::string report = test::readBytes(report_path());
  EXPECT_EQ(report.rfind("PRISMENBERECHNUNG\r\nFläche 1 (neue Oberfläche) : Neu\r\n", 0), 0u);
  EXPECT_NE(report.find("\r\nFläche 2 ( Bezugsfläche  ): Alt\r\nKoordinatenverzeichnis\r\nPNR"),
            std::string::npos);
  EXPECT_NE(report.find("\r\nGesamt            Fläche    Auftrag     Abtrag    Volumen\r\n"
                        "               10000.000   1250.000   1250.000 "),
            std::string::npos);
  // 59 characters are the line end and 57 signs: nothing, not even a line end, follows the last
  // rule.
  EXPECT_EQ(report.substr(report.size() - 59), "\r\n" + std::string(57, '='));

  SolidPlan plan = solid_plan();
  // The zero line at x = 50 parts the square into two halves of 50 x 100 = 5000 m².
  EXPECT_NEAR(plan.area["0_AUF"], 5000.0, 1e-6);
  EXPECT_NEAR(plan.area["0_AB"], 5000.0, 1e-6);
  EXPECT_EQ(plan.colour["0_AUF"], 3);
  EXPECT_EQ(plan.colour["0_AB"], 1);

  // The settings stay for the next run of the module.
  EXPECT_TRUE(prism_settings().write_file);
  EXPECT_EQ(prism_settings().reference_kind, 0);
}

// The horizon 100.5 is the height of level(), so the sums must equal those against that surface.
// The threshold of 10 may change the list and the plan, but not the sums.
TEST_F(PrismCommandTest, HorizonWithSmallPrismsLeftOutOfTheListsOnly) {
  make_planes();
  driver_->set("1378", "Neu")
      .set("1372", "on")
      .set("1021", "100.5")
      .set("1373", "on")
      .set("1220", report_path())
      .set("1381", "on")
      .set("1040", "10")
      .set("1375", "on")
      .click("1377");
  cmd_prism_volume();
  EXPECT_TRUE(printed("\nAuf Horizont...")) << output();
  EXPECT_TRUE(
      printed("\nPrismenberechnung   \nGrundfläche:  10000.000m² \nAuftragsvolumen:   1250.000m³ "
              "\nAbtragsvolumen:  -1250.000m³ "))
      << output();
  const std::string report = test::readBytes(report_path());
  EXPECT_NE(report.find("\r\n* Prismen mit Volumen < 10.00 werden nicht nachgewiesen."), std::string::npos);
  EXPECT_NE(report.find("\r\nHorizont:         100.500"), std::string::npos);
  // The 200 triangles of the grid hold 50 m² each, with less than 10 m³
  // where they lie near the level: those are left out of the list, the
  // others listed; the sums hold all.
  const std::string dashes = "\r\n" + std::string(57, '-');
  // The list lies between two rules of dashes: first is the end of one, last the start of the
  // next.
  const std::size_t first = report.find(dashes) + dashes.size();
  const std::size_t last = report.find(dashes, first);
  // A line end comes before each listed line, so line feeds count the lines. A triangle of 50 m²
  // reaches 10 m³ at a mean height of 0.2, which is 20 m from the zero line. The columns from x =
  // 30 to 70 therefore drop out with 80 triangles, which leaves 120.
  const auto listed = std::count(report.begin() + first, report.begin() + last, '\n');
  EXPECT_GT(listed, 50);
  EXPECT_LT(listed, 150);
  EXPECT_NE(report.find("\r\n               10000.000   1250.000   1250.000 "), std::string::npos);
  // Parts under the threshold are not drawn either.
  SolidPlan plan = solid_plan();
  EXPECT_GT(plan.area["0_AUF"], 0.0);
  // By the same count the fill is drawn from x = 70 on, about 3000 of its 5000 m².
  EXPECT_LT(plan.area["0_AUF"], 5000.0);
}

// One dialog session takes both refusals: the dialog stays open after the box is answered, and the
// next click tries again. It ends with Cancel, so there must be neither plan nor report.
TEST_F(PrismCommandTest, TheDialogRefusesWhatCannotBeComputed) {
  make_planes();
  driver_->set("1378", "Neu").set("1070", "Neu").set("1371", "on").click("1377");
  driver_->box(IDOK);
  driver_->set("1040", "-1").click("1377");
  driver_->box(IDOK);  // the range check of the threshold
  driver_->click("Cancel");
  cmd_prism_volume();
  EXPECT_TRUE(transcript().contains(TranscriptKind::MessageBox,
                                    u8s(u8"Abrechnungs- und Bezugsfläche können nicht gleich sein !")))
      << transcript().dump();
  EXPECT_TRUE(test::entities_of("SOLID").empty());
  EXPECT_FALSE(std::filesystem::exists(report_path()));
}

TEST_F(PrismCommandTest, AReferenceWithoutTinComputesNothing) {
  stored_surface("NEU", "Neu", 4, 100.0, sloped);
  // The last argument, false, stores the surface without a TIN.
  stored_surface("ALT", "Alt", 4, 100.0, level, false);
  reopen();
  driver_->set("1378", "Neu")
      .set("1070", "Alt")
      .set("1371", "on")
      .set("1373", "on")
      .set("1220", report_path());
  // Plan and report are both switched on, so their absence below shows that the command stopped
  // early.
  driver_->set("1375", "on").click("1377");
  cmd_prism_volume();
  EXPECT_TRUE(transcript().contains(TranscriptKind::Alert,
                                    u8s(u8"Zweite gewählte Fläche: noch kein TIN vorhanden.")));
  EXPECT_FALSE(std::filesystem::exists(report_path()));
  EXPECT_TRUE(test::entities_of("SOLID").empty());
}

TEST_F(PrismCommandTest, AReportThatCannotBeMadeGoesToTheStandInFile) {
  make_planes();
  const auto before = std::filesystem::current_path();
  // TMP.PRS has no folder in its name and lands in the current one, so the test moves to its own
  // folder and goes back before the checks.
  std::filesystem::current_path(home_.path());
  const std::string missing = home_ / "no-such-folder/out.txt";
  driver_->set("1378", "Neu").set("1372", "on").set("1373", "on").set("1220", missing).click("1377");
  cmd_prism_volume();
  std::filesystem::current_path(before);
  EXPECT_TRUE(printed("\nKann Datei nicht öffnen, erzeuge Temporäre Datei TMP.PRS")) << output();
  EXPECT_TRUE(printed("\nGebe Massenberechnung auf Datei TMP.PRS aus"));
  EXPECT_EQ(test::readBytes(home_ / "TMP.PRS").rfind("PRISMENBERECHNUNG", 0), 0u);
}

TEST_F(PrismCommandTest, TheResultListUsesAFixedPitchFont) {
  PrismResultTexts texts{"Oberfläche:Neu       Bezugshorizont 1.00", "   DNR", {"a", "b"}};
  CPrismaResult dialog(texts);
  ASSERT_TRUE(dialog.Create(CPrismaResult::kTemplateId));
  for (int id : {CPrismaResult::kList, CPrismaResult::kColumns}) {
    LOGFONT font;
    ASSERT_NE(dialog.GetDlgItem(id)->GetFont(), nullptr);
    dialog.GetDlgItem(id)->GetFont()->GetLogFont(&font);
    EXPECT_STREQ(font.lfFaceName, "Courier New");
    EXPECT_EQ(font.lfHeight, 12);
    // 0x31 is FF_MODERN (0x30) with FIXED_PITCH (0x01).
    EXPECT_EQ(font.lfPitchAndFamily, 0x31) << "fixed pitch, modern family";
  }
  dialog.DestroyWindow();
}

TEST_F(PrismCommandTest, TheLispCoreAnswersTheSumsOrNil) {
  make_planes();
  // The core takes its arguments from a LISP call, so the test registers a name to call it by and
  // removes that name at the end.
  registerLispBuiltin("ovt-prisma", [] {
    LispCallScope call;
    return lisp_prism_volume();
  });
  const lisp::Value value = evaluateLisp(u8s(u8"(ovt-prisma \"Neu\" \"Alt\")"));
  ASSERT_EQ(value.kind, lisp::Value::Kind::List);
  ASSERT_EQ(value.items().size(), 4u);
  // The order is base area, fill, cut with a minus sign, and their sum: 1250 - 1250 = 0.
  EXPECT_NEAR(value.items()[0].number(), 10000.0, 1e-6);
  EXPECT_NEAR(value.items()[1].number(), 1250.0, 1e-6);
  EXPECT_NEAR(value.items()[2].number(), -1250.0, 1e-6);
  EXPECT_NEAR(value.items()[3].number(), 0.0, 1e-6);
  struct Case {
    const char* call;
    const char* message;
  } const cases[] = {
      {"(ovt-prisma)", "\nFehlende Parameter"},
      {"(ovt-prisma 1 \"Alt\")", "\nFalscher Parameter Aufruf: Fname1, Fname2"},
      {"(ovt-prisma \"Neu\" 2)", "\nFalscher Parameter 2"},
      {"(ovt-prisma \"Neu\" \"Weg\")", "\nEine oder beide Flächen nicht vorhanden !"},
  };
  for (const Case& c : cases) {
    // Without this a message from the case before could satisfy the check.
    transcript().clear();
    EXPECT_EQ(lisp::print(evaluateLisp(c.call)), "nil") << c.call;
    EXPECT_TRUE(printed(c.message)) << c.call << output();
  }
  unregisterLispBuiltin("ovt-prisma");
}

TEST_F(PrismCommandTest, PickingASurfaceByElementSkipsOthersAndTheExcludedOne) {
  make_planes();
  ads_point origin = {0, 0, 0};
  ResBufPtr line(acutBuildList(RTDXF0, "LINE", 8, "SONST", 10, origin, 11, origin, 0));
  ASSERT_EQ(ads_entmake(line.get()), RTNORM);
  // One call takes three picks: the line belongs to no surface and NEU is excluded, so both are
  // reported and the question comes again; ALT is accepted and ends it.
  driver_->entity(handle_on("LINE", "SONST"));
  driver_->entity(handle_on("POINT", "NEU"));
  driver_->entity(handle_on("POINT", "ALT"));
  DtmSurface* surface = nullptr;
  EXPECT_EQ(pick_surface_by_element(surface, find_surface_by_layer("NEU")), RTNORM);
  EXPECT_EQ(surface, find_surface_by_layer("ALT"));
  EXPECT_TRUE(transcript().contains(TranscriptKind::Alert, u8s(u8"Element gehört zu keiner Fläche !")));
  EXPECT_TRUE(printed("\nDiese Fläche wurde bereits gewählt!"));
  driver_->cancel();
  // A cancelled pick gives RTCAN; nullptr excludes no surface.
  EXPECT_EQ(pick_surface_by_element(surface, nullptr), RTCAN);
}

}  // namespace
}  // namespace ov::terrain
