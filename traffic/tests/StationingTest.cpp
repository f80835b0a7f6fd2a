// Stationing: the label formats, marks at an interval with the end point,
// refused intervals, plan measuring of a 3D axis and the axis reversal.
#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

#include "platform/base/ScriptedDriver.h"
#include "platform/cad/db/Dictionary.h"
#include "platform/cad/db/Line.h"
#include "platform/cad/db/Polyline.h"
#include "platform/cad/db/Polyline2d.h"
#include "platform/cad/db/Text.h"
#include "platform/cad/ed/HostCommands.h"
#include "platform/win/MessageBox.h"
#include "traffic/DrawingToolkit.h"
#include "traffic/TrafficContext.h"
#include "traffic/TrafficDocContext.h"
#include "traffic/TrafficTexts.h"
#include "traffic/stationing/Deployment.h"
#include "traffic/stationing/DeploymentDialog.h"
#include "traffic/stationing/StationAxis.h"
#include "traffic/stationing/StationMarks.h"
#include "traffic/tests/CommandFixture.h"
#include "traffic/tests/ModelSpace.h"

namespace {

// Checks the stationing from the label text up to the dialog. The label test needs no drawing; the
// others put an axis into model space, store its id in the shared context, set the deploy state
// and call a command function, then read back the lines, texts and vertices it left. Because
// context and drawing last for a whole test, marks of an earlier call still count in later
// expectations.
TEST(StationLabel, FormatsDecimalsPrefixAndSuffix) {
  struct Case {
    double start, d;
    int format, decimals;
    const char* text;
  };
  // Format 0 adds the start to the distance: 1000 + 234.25 is 1 km and 234 m, written 1+0234 with
  // four digits when there are no decimals and 1+234.25 with them. Format 2 splits at full
  // hundreds, so 1234.25 becomes 1.2 + 34.25. Format 3 leaves the start out, which is why 1000 and
  // 234.25 give just 234.
  const Case cases[] = {
      {1000, 234.25, 0, 0, " 1+0234 "}, {1000, 234.25, 1, 0, " km 1+0234 "},
      {1000, 234.25, 3, 0, " 234 "},    {0, 1234.25, 0, 2, " 1+234.25 "},
      {0, 1234.25, 3, 2, " 1234.25 "},  {0, 1234.25, 2, 2, " 1.2 + 34.25 "},
      {0, 25, 0, 0, " 0+0025 "},        {0, 100, 0, 3, " 0+100.000 "},
      {0, 1234.25, 2, 0, " 1.2 + 34 "},
  };
  trf::DeployState s;
  for (const Case& c : cases) {
    s.startStation = c.start;
    s.format = c.format;
    s.decimals = c.decimals;
    EXPECT_EQ(trf::stationLabel(s, c.d), c.text) << c.format << " " << c.d;
  }
  // The table's last case leaves format 2 behind, so the shared state is set back before prefix
  // and suffix are tried.
  s.format = 0;
  s.decimals = 0;
  s.startStation = 0;
  s.prefix = "St.";
  s.suffix = "m";
  s.prefixOn = s.suffixOn = true;
  EXPECT_EQ(trf::stationLabel(s, 10), "St. 0+0010 m");
}

class StationingTest : public trf::test::CommandFixture<trf::Command::Deployment> {
 protected:
  void SetUp() override {
    CommandFixture::SetUp();
    trf::initDeployLayers(context_);
    // Slot 0 holds the axis the commands work on, so the list must have its entries before axis()
    // writes there.
    context_.sharedIds.assign(2, AcDbObjectId());
    trf::DeployState& s = context_.deploy;
    s.leftLength = s.rightLength = 5;
    s.labelHeight = 1;
  }
  // Appends the entity, closes it so that the commands can open it themselves, and makes it the
  // current axis. A second call only replaces the id; the earlier axis and its marks stay in the
  // drawing.
  AcDbObjectId axis(AcDbEntity* entity) {
    AcDbObjectId id;
    trf::appendToModelSpace(id, entity);
    entity->close();
    context_.sharedIds[0] = id;
    return id;
  }
  std::vector<double> crossLineXs() {
    std::vector<double> xs;
    for (AcDbObjectId id : trf::test::modelSpaceIds<AcDbLine>(db())) {
      AcDbLine* l = nullptr;
      acdbOpenObject(l, id, AcDb::kForRead);
      // Cross lines stand at right angles to the axis, so on an axis along x they have equal x at
      // both ends. The test drops the axis line itself, and it works for such axes only.
      if (l->startPoint().x == l->endPoint().x) xs.push_back(l->startPoint().x);
      l->close();
    }
    return xs;
  }
  trf::cTrafficDocCntx context_;
};

TEST_F(StationingTest, IntervalMarksWithTheEndPointInOneGroup) {
  axis(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(25, 0, 0)));
  context_.deploy.interval = 10;
  trf::applyStationInterval(context_);
  // The steps reach 0, 10 and 20; the end at 25 is no multiple of 10 and gets its own mark.
  EXPECT_EQ(crossLineXs(), (std::vector<double>{0, 10, 20, 25}));
  std::vector<std::string> labels;
  for (AcDbObjectId id : trf::test::modelSpaceIds<AcDbText>(db())) {
    AcDbText* t = nullptr;
    acdbOpenObject(t, id, AcDb::kForRead);
    labels.emplace_back(t->textString());
    EXPECT_EQ(t->alignmentPoint().y, 7);
    EXPECT_EQ(t->horizontalMode(), AcDb::kTextRight);
    EXPECT_NEAR(t->rotation(), -std::numbers::pi / 2, 1e-12);
    t->close();
  }
  EXPECT_EQ(labels, (std::vector<std::string>{" 0+0000 ", " 0+0010 ", " 0+0020 ", " 0+0025 "}));
  AcDbDictionary* groups = nullptr;
  db()->getGroupDictionary(groups, AcDb::kForRead);
  EXPECT_EQ(groups->numEntries(), 1u);
  groups->close();

  // The end falls on the last station: marked once.
  axis(new AcDbLine(AcGePoint3d(0, 50, 0), AcGePoint3d(20, 50, 0)));
  trf::applyStationInterval(context_);
  // The second axis is 20 long and gets marks at 0, 10 and 20, beside the four of the first axis.
  EXPECT_EQ(crossLineXs().size(), 4u + 3u);
}

// Stepping by 0 would never reach the end of the axis, so the command must stop with a message
// before it draws.
TEST_F(StationingTest, AnIntervalOfZeroIsRefused) {
  axis(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(25, 0, 0)));
  context_.deploy.interval = 0;
  ov::ScopedScriptedDriver driver;
  driver->box(IDOK);
  trf::applyStationInterval(context_);
  EXPECT_TRUE(crossLineXs().empty());
  EXPECT_TRUE(ov::transcript().contains(ov::TranscriptKind::MessageBox, "Es wurde kein Abstand definiert!"));
}

TEST_F(StationingTest, ThreeDimensionalAxisIsMeasuredInPlanAndKeepsItsHeights) {
  auto* pl = new AcDb3dPolyline(AcDb::k3dSimplePoly, {AcGePoint3d(0, 0, 0), AcGePoint3d(30, 40, 50)});
  const AcDbObjectId id = axis(pl);
  double length = 0;
  {
    // The guard must be alive while the length is taken, and its scope closes before the commands
    // below use the same axis. In plan the length is the root of 30² + 40², that is 50; along the
    // slope it would be about 70.7.
    trf::PlanMeasuring plan(id);
    ASSERT_TRUE(trf::axisPlanLength(id, length));
  }
  EXPECT_NEAR(length, 50, 1e-9);
  context_.deploy.typedStation = 25;
  trf::stationInputValue(context_);
  EXPECT_EQ(trf::test::modelSpaceIds<AcDbText>(db()).size(), 1u);
  AcDb3dPolyline* read = nullptr;
  ASSERT_EQ(acdbOpenObject(read, id, AcDb::kForRead), Acad::eOk);
  const std::vector<double> heights = trf::test::vertexHeights(*read);
  read->close();
  EXPECT_EQ(heights, (std::vector<double>{0, 50}));
  context_.deploy.interval = 20;
  trf::applyStationInterval(context_);
  // Four labels from this run join the one from the typed station 25.
  EXPECT_EQ(trf::test::modelSpaceIds<AcDbText>(db()).size(), 5u);  // 0, 20, 40 and the end

  // Beyond the end: the message, nothing drawn.
  context_.deploy.typedStation = 50.001;
  ov::ScopedScriptedDriver driver;
  driver->box(IDOK);
  trf::stationInputValue(context_);
  EXPECT_EQ(trf::test::modelSpaceIds<AcDbText>(db()).size(), 5u);
  EXPECT_TRUE(ov::transcript().contains(ov::TranscriptKind::MessageBox,
                                        "Angegebene Station liegt hinter dem Achsende!"));
}

TEST_F(StationingTest, ReversalKeepsTheArcInPlace) {
  auto* pl = new AcDbPolyline;
  pl->addVertexAt(0, AcGePoint2d(0, 0), 0.5);
  pl->addVertexAt(1, AcGePoint2d(10, 0), 0);
  pl->addVertexAt(2, AcGePoint2d(20, 0), 0);
  const AcDbObjectId id = axis(pl);
  ov::ScopedScriptedDriver driver;
  driver->box(IDYES);
  trf::reverseAxis(context_);
  AcDbPolyline* read = nullptr;
  ASSERT_EQ(acdbOpenObject(read, id, AcDb::kForRead), Acad::eOk);
  // A bulge belongs to the segment starting at its vertex. The arc from x 0 to 10 was stored at
  // vertex 0; reversed it runs from 10 to 0, so it moves to vertex 1 and changes sign to keep its
  // shape.
  const double xs[3] = {20, 10, 0}, bulges[3] = {0, -0.5, 0};
  for (unsigned i = 0; i < 3; ++i) {
    AcGePoint2d p;
    double b = 0;
    read->getPointAt(i, p);
    read->getBulgeAt(i, b);
    EXPECT_EQ(p.x, xs[i]) << i;
    EXPECT_EQ(b, bulges[i]) << i;
  }
  read->close();
  EXPECT_EQ(context_.deploy.previewIds.size(), 3u);  // the arrow drawn again
}

TEST_F(StationingTest, DialogFieldsKeepTypedValuesAndRefuseNegativeOnes) {
  trf::DeployState& s = context_.deploy;
  s.mode = 7;
  s.interval = 3;
  s.typedStation = 4;
  ov::ScopedScriptedDriver driver;
  // The fields write to the state as they are filled in, so Cancel does not take back the two
  // lengths. The -5 raises the message answered by the queued OK, and the typed station stays 4.
  driver->set("7098", "12.3456").set("7103", "0.1234").set("7158", "-5").click("Cancel").box(IDOK);
  trf::DlgDeploy dialog(s, nullptr);
  EXPECT_EQ(s.interval, 10.0);  // a new dialog starts with 10
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(s.leftLength, 12.3456);
  EXPECT_EQ(s.rightLength, 0.1234);
  EXPECT_EQ(s.typedStation, 4.0);
  // The state came in with mode 7, which the dialog does not keep; it ends up as 2.
  EXPECT_EQ(s.mode, 2);
  EXPECT_TRUE(ov::transcript().contains(ov::TranscriptKind::MessageBox, "Unzulässige Werteingabe!"));
  // Shown cut to three decimals; leaving the field unedited keeps the value.
  driver->set("7098", "12.345").click("Cancel");
  dialog.DoModal();
  EXPECT_EQ(s.leftLength, 12.3456);
}

}  // namespace
