// The roundabout: the three-point definition, the ring construction with
// its fills, draw order and group, and the value fields.
#include <gtest/gtest.h>

#include "platform/base/ScriptedDriver.h"
#include "platform/cad/db/Arc.h"
#include "platform/cad/db/Dictionary.h"
#include "platform/cad/db/Hatch.h"
#include "platform/cad/db/Line.h"
#include "platform/cad/ed/HostCommands.h"
#include "platform/win/MessageBox.h"
#include "traffic/DrawingToolkit.h"
#include "traffic/TrafficContext.h"
#include "traffic/TrafficDocContext.h"
#include "traffic/TrafficTexts.h"
#include "traffic/roundabouts/RoundAbout.h"
#include "traffic/roundabouts/RoundAboutDialog.h"
#include "traffic/tests/CommandFixture.h"
#include "traffic/tests/InspectedDialog.h"
#include "traffic/tests/ModelSpace.h"

namespace {

// Checks the roundabout code by scripting the user: the picks, box answers and dialog inputs are
// queued on a driver before the call that consumes them. The three-point tests read their result
// from reference parameters, while the drawing test fills a RoundAboutState and reads circles,
// hatches, draw order and group back from model space. The layer test opens the dialog twice on
// one shared state, before and after a layer choice. Number parsing needs no drawing and runs
// outside the fixture.
class RoundAboutTest : public trf::test::CommandFixture<trf::Command::RoundAbout> {
 protected:
  void SetUp() override { CommandFixture::SetUp(); }
};

TEST_F(RoundAboutTest, ThreePointsGiveCentreAndRadiusAndLeaveNoCircle) {
  double x = 1, y = 2, r = 3;
  ov::ScopedScriptedDriver driver;
  // All three points lie 5 away from (5, 0), so that is the centre and 5 the radius. The start
  // values 1, 2 and 3 differ from the results, so outputs left unwritten would fail.
  driver->pick(0, 0).pick(10, 0).pick(5, 5);
  ASSERT_TRUE(trf::defineRoundAboutBy3Points(x, y, r));
  EXPECT_NEAR(x, 5, 1e-9);
  EXPECT_NEAR(y, 0, 1e-9);
  EXPECT_NEAR(r, 5, 1e-9);
  EXPECT_TRUE(trf::test::modelSpaceIds<AcDbCircle>(db()).empty());
}

TEST_F(RoundAboutTest, PointsOnALineKeepTheUsersLastEntity) {
  AcDbObjectId line;
  // This line is the newest entity when the definition fails. Cleaning up by erasing the last
  // entity, without a circle having been made, would take it away.
  auto* l = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0));
  trf::appendToModelSpace(line, l);
  l->close();
  double x = 1, y = 2, r = 3;
  ov::ScopedScriptedDriver driver;
  driver->pick(0, 0).pick(10, 0).pick(20, 0).box(IDOK);
  EXPECT_FALSE(trf::defineRoundAboutBy3Points(x, y, r));
  EXPECT_EQ(r, 3);
  EXPECT_FALSE(line.isErased());
  EXPECT_TRUE(ov::transcript().contains(ov::TranscriptKind::MessageBox, "Es wurde kein Kreis definiert!"));
}

TEST_F(RoundAboutTest, RingsFillsDrawOrderGroupAndNoUndoes) {
  trf::cTrafficDocCntx context;
  trf::RoundAboutState& s = context.roundAbout;
  s.centerX = 100;
  s.centerY = 50;
  s.radius = 20;
  s.mainWidth = 5;
  s.secondWidth = 3;
  s.cycleWidth = 2;
  trf::initRoundAboutLayers(context);
  ov::ScopedScriptedDriver driver;
  driver->box(IDYES);
  ASSERT_TRUE(trf::drawRoundAbout(context));
  std::vector<double> radii;
  for (AcDbObjectId id : trf::test::modelSpaceIds<AcDbCircle>(db())) {
    AcDbCircle* c = nullptr;
    acdbOpenObject(c, id, AcDb::kForRead);
    radii.push_back(c->radius());
    EXPECT_EQ(c->center(), AcGePoint3d(100, 50, 0));
    c->close();
  }
  // The radii come in drawing order: the outer edge 20, then 20 - 5 = 15 inside the main lane, 15
  // - 3 = 12 inside the second lane, and last 20 + 2 = 22 around the cycle track.
  EXPECT_EQ(radii, (std::vector<double>{20, 15, 12, 22}));
  const auto fills = trf::test::modelSpaceIds<AcDbHatch>(db());
  ASSERT_EQ(fills.size(), 4u);
  std::vector<int> loops;
  for (AcDbObjectId id : fills) {
    AcDbHatch* h = nullptr;
    acdbOpenObject(h, id, AcDb::kForRead);
    loops.push_back(h->numLoops());
    h->close();
  }
  EXPECT_EQ(loops, (std::vector<int>{2, 2, 1, 2}));  // rings 20/15, 15/12, disc 12, ring 22/20
  AcDbSortentsTable* order = nullptr;
  ASSERT_EQ(ovGetSortentsTable(db()->modelSpaceId(), order, AcDb::kForRead, false), Acad::eOk);
  const AcDbObjectId circleR = trf::test::modelSpaceIds<AcDbCircle>(db())[0];
  // A fill drawn after the outline would cover it, so each hatch must sort before the circle of
  // radius 20, the first one appended.
  for (AcDbObjectId id : fills) EXPECT_TRUE(order->firstEntityIsDrawnBeforeSecond(id, circleR));
  order->close();
  AcDbDictionary* groups = nullptr;
  db()->getGroupDictionary(groups, AcDb::kForRead);
  EXPECT_EQ(groups->numEntries(), 1u);
  groups->close();

  // Too wide lanes: nothing drawn. No: everything erased again.
  s.mainWidth = 19;
  // With 19 the lanes need 19 + 3 = 22, more than the radius of 20, so no inner circle is left.
  // The queued OK answers the message box.
  driver->box(IDOK);
  EXPECT_FALSE(trf::drawRoundAbout(context));
  EXPECT_EQ(trf::test::modelSpaceIds<AcDbCircle>(db()).size(), 4u);
  s.mainWidth = 5;
  driver->box(IDNO);
  EXPECT_FALSE(trf::drawRoundAbout(context));
  // The four circles and four hatches are those of the first, accepted run; the refused run must
  // remove its own entities and leave these alone.
  EXPECT_EQ(trf::test::modelSpaceIds<AcDbCircle>(db()).size(), 4u);
  EXPECT_EQ(trf::test::modelSpaceIds<AcDbHatch>(db()).size(), 4u);
}

TEST_F(RoundAboutTest, LayerFieldsShowTheDrawingLayerBeforeAndAfterAChoice) {
  trf::cTrafficDocCntx context;
  trf::initRoundAboutLayers(context);
  const auto shownMainTrack = [&] {
    std::string shown;
    trf::test::Inspected<trf::DlgRoundAbout> dialog(context.roundAbout);
    // The field's text is copied out while the dialog is open, because the dialog is local to the
    // lambda and gone when it returns.
    dialog.inspect = [&](CDialog& d) {
      CString text;
      d.GetDlgItemText(7134, text);
      shown = text.str();
    };
    ov::ScopedScriptedDriver driver;
    driver->click("Cancel");
    dialog.DoModal();
    return shown;
  };
  EXPECT_EQ(shownMainTrack(), "OV-Fahrbahn");
  {
    // The inner scope ends this driver before shownMainTrack sets up its own. The list entry
    // picked here is a key, and the name stored for it is the layer name OV-Sichtfeld.
    ov::ScopedScriptedDriver driver;
    driver->set("1000", "OV_VERKEHR_SICHT").click("OK");
    chooseLayerName(context.roundAbout.layers[trf::RoundAboutState::MainTrack],
                    context.roundAbout.chosenNames[trf::RoundAboutState::MainTrack]);
  }
  EXPECT_EQ(context.roundAbout.chosenNames[trf::RoundAboutState::MainTrack], "OV-Sichtfeld");
  EXPECT_EQ(shownMainTrack(), "OV-Sichtfeld");
}

TEST(RoundAboutDialog, ParseReal3KeepsThreeDecimalsAndCutsMore) {
  struct Case {
    const char* text;
    bool ok;
    double value;
  };
  // Cutting goes towards minus infinity, not towards zero: -1.2345 becomes -1.235 and -0.0004
  // becomes -0.001. The case 1.005 guards against binary rounding, since 1.005 * 1000 gives
  // 1004.9999999999999 and a bare floor would turn it into 1.004. Text after a leading number is
  // ignored, but text before it is refused.
  const Case cases[] = {{"12.34567", true, 12.345}, {"1.005", true, 1.005}, {"-1.2345", true, -1.235},
                        {" 7", true, 7.0},          {"7m", true, 7.0},      {"m7", false, 0.0},
                        {"-0.0004", true, -0.001},  {"", false, 0.0}};
  for (const Case& c : cases) {
    double value = 0;
    EXPECT_EQ(trf::DlgRoundAbout::ParseReal3(c.text, value), c.ok) << c.text;
    if (c.ok) {
      EXPECT_DOUBLE_EQ(value, c.value) << c.text;
    }
  }
}

}  // namespace
