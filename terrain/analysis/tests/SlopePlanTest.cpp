// The slope plan: the class list's rules, the class of a slope, and the
// command on a tilted plane in both modes, judged by the entities it makes,
// the areas it reports and the legend.
#include "terrain/analysis/SlopePlan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/win/CodePage.h"
#include "terrain/analysis/tests/AnalysisFixture.h"

namespace ov::terrain {
namespace {

std::vector<SlopeClass> classes_of(std::initializer_list<std::pair<double, short>> list) {
  std::vector<SlopeClass> classes;
  for (const auto& [bound, colour] : list) classes.push_back({bound, colour, 0.0});
  return classes;
}

std::vector<double> bounds(const std::vector<SlopeClass>& classes) {
  std::vector<double> b;
  for (const SlopeClass& c : classes) b.push_back(c.bound);
  return b;
}

TEST(SlopeClasses, TheClassOfASlope) {
  const auto classes = classes_of({{0, 3}, {5, 2}, {10, 1}, {-1, -1}});
  struct Case {
    double slope;
    int entry;
  } cases[] = {{3, 0}, {7, 1}, {40, 2}, {5, 3}, {0, 3}, {10, 3}};
  for (const Case& c : cases) EXPECT_EQ(slope_class_of(classes, c.slope), c.entry) << c.slope;
  // Without a "*" entry a bound or a flat triangle gets no class, nor does
  // a slope above the last bound.
  const auto closed = classes_of({{0, 3}, {5, 2}});
  EXPECT_EQ(slope_class_of(closed, 5), -1);
  EXPECT_EQ(slope_class_of(closed, 0), -1);
  EXPECT_EQ(slope_class_of(closed, 9), -1);
  EXPECT_EQ(slope_class_of(SlopePlanParams{}.classes, 0), 1);  // the initial record: "*" takes all
}

TEST(SlopeClasses, AddingRemovingAndAssigning) {
  auto classes = classes_of({{0, 3}, {5, 2}, {10, 1}, {-1, -1}});
  EXPECT_TRUE(add_slope_class(classes, "7", "4"));
  EXPECT_FALSE(add_slope_class(classes, "5", "4"));
  EXPECT_FALSE(add_slope_class(classes, "*", "4"));
  EXPECT_EQ(bounds(classes), (std::vector<double>{0, 5, 7, 10, -1}));
  auto open = classes_of({{0, 3}, {5, 2}, {10, 1}});
  EXPECT_TRUE(add_slope_class(open, "12", "4"));
  EXPECT_FALSE(add_slope_class(open, "-3", "4"));  // raised to 0, which is there
  EXPECT_EQ(bounds(open), (std::vector<double>{0, 5, 10, 12}));
  EXPECT_TRUE(add_slope_class(open, "*", "4"));
  EXPECT_EQ(open.back().colour, -1);  // a "*" bound forces "*" colour
  EXPECT_EQ(bounds(open), (std::vector<double>{0, 5, 10, 12, -1}));

  EXPECT_FALSE(remove_slope_class(open, 0));  // the first row stays
  EXPECT_FALSE(remove_slope_class(open, -1));
  EXPECT_TRUE(remove_slope_class(open, 1));
  EXPECT_EQ(bounds(open), (std::vector<double>{0, 10, 12, -1}));

  EXPECT_TRUE(assign_slope_class(open, 1, "20", "44"));  // in place
  EXPECT_EQ(bounds(open), (std::vector<double>{0, 20, 12, -1}));
  EXPECT_EQ(open[1].colour, 44);
  // A colour the palette has not would count its area and draw nothing.
  for (const char* bad : {"300", "256", "0", "-3", "x"}) {
    EXPECT_FALSE(assign_slope_class(open, 1, "30", bad)) << bad;
    EXPECT_FALSE(add_slope_class(open, "15", bad)) << bad;
  }
  EXPECT_EQ(bounds(open), (std::vector<double>{0, 20, 12, -1}));
  EXPECT_EQ(open[1].colour, 44);
  EXPECT_TRUE(assign_slope_class(open, 3, "*", "7"));  // a "*" bound keeps its colour here
  EXPECT_EQ(open[3].colour, 7);
}

class SlopePlanTest : public test::AnalysisFixture {
 protected:
  void SetUp() override {
    AnalysisFixture::SetUp();
    slope_plan_params().reset();
  }
  // A plane falling 10 % towards -x, 40 x 40 units.
  void make_plane() {
    make_tin_surface([](double x, double) { return 100.0 + 0.1 * x; });
  }
  void dialog_classes() {
    driver_->set("1248", "5").set("1249", "2").click("1261");
    driver_->set("1248", "20").set("1249", "1").click("1261");
    driver_->select("1403", "#0").set("1249", "3").click("1263");
  }
};

TEST_F(SlopePlanTest, FilledTrianglesAndTheReport) {
  make_plane();
  dialog_classes();
  driver_->set("1400", "on").click("1377").cancel();  // no legend
  cmd_slope_plan();
  const auto solids = lists_of("SOLID");
  ASSERT_EQ(solids.size(), 32u);
  for (const ResBufPtr& s : solids) {
    EXPECT_EQ(colour_of(s.get()), 2);
    EXPECT_EQ(rb_find(13, s.get())->resval.rpoint[0], rb_find(12, s.get())->resval.rpoint[0]);
    EXPECT_EQ(rb_find(10, s.get())->resval.rpoint[2], 0.0);
  }
  const std::string out = output();
  EXPECT_NE(out.find("\nGefälleklasse      0.0% -      5.0%  :       0.0000 ha"
                     "\nGefälleklasse      5.0% -     20.0%  :       0.1600 ha"
                     "\nGefälleklasse     20.0% -       * %  :       0.0000 ha"
                     "\nGesamtfläche TIN (2D)                0.1600"),
            std::string::npos)
      << out;
  ASSERT_TRUE(slope_plan_params());
  EXPECT_EQ(slope_plan_params()->mode, 0);
}

TEST_F(SlopePlanTest, ArrowsPointDownhillAndTheLegendStandsAtThePickedPoint) {
  make_plane();
  dialog_classes();
  driver_->set("1024", "0").click("1377").pick(200, 50);
  cmd_slope_plan();
  std::vector<ResBufPtr> arrows;
  for (ResBufPtr& insert : lists_of("INSERT"))
    if (std::string(rb_find(2, insert.get())->resval.rstring) == "DTM_GPLG")
      arrows.push_back(std::move(insert));
  ASSERT_EQ(arrows.size(), 32u);
  for (const ResBufPtr& a : arrows) {
    EXPECT_NEAR(std::fabs(rb_find(50, a.get())->resval.rreal), M_PI, 1e-9);  // towards -x
    EXPECT_EQ(rb_find(41, a.get())->resval.rreal, 1.0);                      // size 0 draws size 1
    EXPECT_EQ(colour_of(a.get()), 2);
  }
  ResBufPtr block(ads_tblsearch("BLOCK", "DTM_GPLG", 0));
  EXPECT_TRUE(block);
  bool legend = false;
  for (const ResBufPtr& insert : lists_of("INSERT")) {
    const std::string name = rb_find(2, insert.get())->resval.rstring;
    if (name.rfind("*", 0) != 0) continue;
    legend = true;
    EXPECT_EQ(rb_find(10, insert.get())->resval.rpoint[0], 200.0);
  }
  EXPECT_TRUE(legend) << output();
  // Cancel: nothing drawn, the record stays as it was.
  driver_->click("Cancel");
  cmd_slope_plan();
  EXPECT_NE(output().find("\nAbbruch"), std::string::npos);
  EXPECT_EQ(slope_plan_params()->classes.size(), 4u);
}

TEST_F(SlopePlanTest, AColourOutsideThePaletteIsRefusedInTheDialog) {
  make_plane();
  // 300 typed for a new class and for the first row: both refused with a
  // message; every triangle of the plane (10 %) is then drawn, none lost.
  driver_->set("1248", "5").set("1249", "300").click("1261").box(IDOK);
  driver_->select("1403", "#0").set("1248", "0").set("1249", "256").click("1263").box(IDOK);
  driver_->set("1400", "on").click("1377").cancel();
  cmd_slope_plan();
  const auto solids = lists_of("SOLID");
  ASSERT_EQ(solids.size(), 32u);
  for (const ResBufPtr& s : solids) EXPECT_EQ(colour_of(s.get()), 255);
  ASSERT_TRUE(slope_plan_params());
  EXPECT_EQ(slope_plan_params()->classes.size(), 2u);
  EXPECT_TRUE(transcript().contains(TranscriptKind::MessageBox, "Farbe: erlaubt sind 1 bis 255 oder *."));
}

// A class bound is "*" or a whole number of percent from 0 to a million:
// anything else is refused with a message and the classes stay.
TEST_F(SlopePlanTest, ABoundIsReadWholeAndInRange) {
  make_plane();
  for (const char* bad : {"", "abc", "5abc", "1,5", "nan", "-1", "1e308"})
    driver_->set("1248", bad).set("1249", "3").click("1261").box(IDOK);
  driver_->set("1248", "*").click("1261");
  driver_->set("1400", "on").click("1377").cancel();
  cmd_slope_plan();
  ASSERT_TRUE(slope_plan_params());
  EXPECT_EQ(slope_plan_params()->classes.size(), 2u);
}

// The dialog's texts are written in the module's character set and must
// reach the window as the host's UTF-8, each converted once: a caption or
// label passed on unconverted (a lone Latin-1 byte) or converted twice
// ("Ã¤") shows garbage to the user.
TEST_F(SlopePlanTest, TheDialogsCaptionAndLabelsReachTheWindowAsUtf8) {
  const auto utf8 = [](const char8_t* text) { return std::string(reinterpret_cast<const char*>(text)); };
  make_plane();
  driver_->click("Cancel");
  cmd_slope_plan();
  EXPECT_TRUE(transcript().contains(TranscriptKind::Dialog, utf8(u8"open dialog 150 \"Auswertung Gefälle\"")))
      << transcript().dump();

  SlopePlanParams params;
  CGflDialog dialog(params, nullptr);
  std::map<int, std::string> texts;
  for (const DialogControlTemplate& c : dialog.Controls()) {
    EXPECT_TRUE(isValidUtf8(c.text)) << c.id << " " << c.text;
    texts[c.id] = c.text;
  }
  EXPECT_EQ(texts[CGflDialog::kRun], utf8(u8"Durchführen"));
  EXPECT_EQ(texts[CGflDialog::kFilled], utf8(u8"Flächen"));
  const bool arrow_size_label = std::ranges::any_of(
      dialog.Controls(), [&](const DialogControlTemplate& c) { return c.text == utf8(u8"Pfeilgröße"); });
  EXPECT_TRUE(arrow_size_label);
}

TEST_F(SlopePlanTest, TheInitialRecordDrawsEverythingInColour255) {
  make_tin_surface([](double, double) { return 100.0; });  // flat
  driver_->set("1400", "on").click("1377").cancel();
  cmd_slope_plan();
  const auto solids = lists_of("SOLID");
  ASSERT_EQ(solids.size(), 32u);
  for (const ResBufPtr& s : solids) EXPECT_EQ(colour_of(s.get()), 255);
  EXPECT_NE(output().find("\nGefälleklasse      0.0% -       * %  :       0.0000 ha"), std::string::npos)
      << output();
  // A cancelled first dialog keeps no record.
  slope_plan_params().reset();
  driver_->click("Cancel");
  cmd_slope_plan();
  EXPECT_FALSE(slope_plan_params());
}

}  // namespace
}  // namespace ov::terrain
