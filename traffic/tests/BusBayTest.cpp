// The bus bay: the outline's vertices and bulges from the parameter sets,
// the dimension texts, the three checks and undefined input, the settings'
// bounds.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/base/ScriptedDriver.h"
#include "platform/cad/db/Line.h"
#include "platform/cad/db/Polyline.h"
#include "platform/cad/db/Text.h"
#include "platform/cad/ed/HostCommands.h"
#include "platform/win/MessageBox.h"
#include "traffic/DrawingToolkit.h"
#include "traffic/TrafficContext.h"
#include "traffic/TrafficDocContext.h"
#include "traffic/TrafficTexts.h"
#include "traffic/busbays/BusBay.h"
#include "traffic/tests/CommandFixture.h"
#include "traffic/tests/ModelSpace.h"

namespace {

// Builds bus bays in a drawing that holds one straight edge, and compares the outline, dimension
// texts, message boxes and settings with worked values. The fixture puts the edge's id and the
// bay's start and direction into the shared context; each test then fills the working parameter
// set or the settings file and runs the command's function. Answers to boxes are queued in the
// scripted driver before the call, because the construction asks while it runs. The transcript
// shows afterwards what was said.
class BusBayTest : public trf::test::CommandFixture<trf::Command::BusBay> {
 protected:
  void SetUp() override {
    CommandFixture::SetUp();
    auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(200, 0, 0));
    AcDbObjectId id;
    trf::appendToModelSpace(id, line);
    line->close();
    // The id is passed on after the line is closed, so the construction can open the edge itself.
    context_.sharedIds.assign(1, id);
    context_.busBay.start = AcGePoint3d(50, 0, 0);
    context_.busBay.direction = AcGeVector3d(1, 0, 0);
  }
  trf::cTrafficDocCntx context_;
};

TEST_F(BusBayTest, SingleBusAt50KilometresAnHourWithItsDimensions) {
  trf::BusBayState& s = context_.busBay;
  // The construction reads the working set, so a predefined set has to be copied there first.
  s.working = s.sets[3];
  s.dim = true;
  trf::initBusBayLayers(context_);
  ov::ScopedScriptedDriver driver;
  driver->box(IDYES);
  ASSERT_TRUE(trf::constructBusBay(context_));
  const auto outlines = trf::test::modelSpaceIds<AcDbPolyline>(db());
  ASSERT_EQ(outlines.size(), 1u);
  AcDbPolyline* pl = nullptr;
  ASSERT_EQ(acdbOpenObject(pl, outlines[0], AcDb::kForRead), Acad::eOk);
  ASSERT_EQ(pl->numVerts(), 8u);
  // Tangent lengths of the outermost roundings, R * tan(angle / 2). The entry falls 3 over 25,
  // which gives 80 * 0.05979 = 4.7828 before x = 50; the exit rises 3 over 15, which gives 40 *
  // 0.09902 = 3.9608 after x = 50 + 25 + 12 + 15 = 102.
  const double t1 = 80 * std::tan(std::atan(3.0 / 25) / 2), t4 = 40 * std::tan(std::atan(3.0 / 15) / 2);
  // A bulge is tan(angle / 4), negative for a clockwise arc: atan(3 / 25) / 4 gives 0.029866 and
  // atan(3 / 15) / 4 gives 0.049389. The zeros are the straight pieces between the four roundings
  // and the last vertex.
  const double bulges[8] = {-0.029866, 0, 0.029866, 0, 0.049389, 0, -0.049389, 0};
  for (unsigned i = 0; i < 8; ++i) {
    double bulge = 0;
    pl->getBulgeAt(i, bulge);
    EXPECT_NEAR(bulge, bulges[i], 1e-6) << i;
  }
  AcGePoint2d first, last, stop;
  pl->getPointAt(0, first);
  pl->getPointAt(7, last);
  pl->getPointAt(3, stop);
  pl->close();
  EXPECT_NEAR(first.x, 50 - t1, 1e-9);
  EXPECT_NEAR(first.x, 45.2172, 1e-4);
  EXPECT_NEAR(last.x, 105.9608, 1e-4);
  EXPECT_NEAR(last.x, 102 + t4, 1e-9);
  EXPECT_NEAR(stop.y, -3, 1e-12);  // the bay lies right of the direction
  std::vector<std::string> texts;
  for (AcDbObjectId id : trf::test::modelSpaceIds<AcDbText>(db())) {
    AcDbText* t = nullptr;
    acdbOpenObject(t, id, AcDb::kForRead);
    texts.emplace_back(t->textString());
    t->close();
  }
  // The order counts too: the four radii along the bay, then the three lengths and the depth.
  EXPECT_EQ(texts, (std::vector<std::string>{"r=80.00", "r=60.00", "r=20.00", "r=40.00", "a=25.00", "l=12.00",
                                             "b=15.00", "t=3.00"}));
}

TEST_F(BusBayTest, ChecksAndUndefinedInputDrawNothing) {
  trf::BusBayState& s = context_.busBay;
  struct Case {
    trf::BusBayParameters set;
    const char* firstLine;
  };
  // In the first set the inner roundings need about 2.33 + 2.97 of a stopping section only 2 long.
  // In the second the exit slope is about 2.69 long, while its roundings need about 0.68 + 27.08.
  const Case cases[] = {
      {{16, 2, 12.5, 2.5, 40, 30, 30, 40}, "Der Halteabschnitt ist zu kurz!"},
      {{16, 12, 1, 2.5, 40, 30, 1, 40}, "Die Ausfahrtslänge(b) ist zu kurz!"},
      {{1, 12, 12.5, 2.5, 40, 30, 30, 40}, "Die Einfahrtslänge ist zu kurz!"},
      {{0, 0, 0, 0, 0, 0, 0, 0}, "Die Einfahrtslänge ist zu kurz!"},  // a fresh drawing's user set
      {{16, 12, 12.5, 0, 40, 30, 30, 40}, "Die Einfahrtslänge ist zu kurz!"},
      {{16, 12, 12.5, -2, 40, 30, 30, 40}, "Die Einfahrtslänge ist zu kurz!"},
  };
  ov::ScopedScriptedDriver driver;
  for (const Case& c : cases) {
    s.working = c.set;
    driver->box(IDOK);
    EXPECT_FALSE(trf::constructBusBay(context_));
    EXPECT_TRUE(ov::transcript().contains(ov::TranscriptKind::MessageBox, c.firstLine)) << c.firstLine;
    // A warning, where the sight areas' and the curves' refusals are information boxes.
    EXPECT_TRUE(ov::transcript().contains(ov::TranscriptKind::MessageBox, "[OK] (warning)")) << c.firstLine;
    // Several cases expect the same text, so an earlier case's box must not satisfy a later one.
    ov::transcript().clear();
  }
  EXPECT_TRUE(trf::test::modelSpaceIds<AcDbPolyline>(db()).empty());

  // A radius of 0 is a sharp corner; No erases the outline again.
  s.working = {16, 12, 12.5, 2.5, 0, 30, 30, 40};
  driver->box(IDNO);
  EXPECT_FALSE(trf::constructBusBay(context_));
  EXPECT_TRUE(trf::test::modelSpaceIds<AcDbPolyline>(db()).empty());
  // The queued No was used up, so the keep question did come and the zero radius was not refused
  // beforehand.
  EXPECT_EQ(driver->pending(), 0u);
}

TEST_F(BusBayTest, SettingsAreBoundedAndOnlyTheUserSetIsStored) {
  const std::string ini = trf::trafficContext().Settings(trf::Command::BusBay).path;
  ASSERT_FALSE(ini.empty());
  // The vertical dialog position is left out on purpose, so its default of 10 shows beside the
  // negative horizontal one, which is raised to 0.
  ov::test::writeBytes(ini,
                       "[Settings]\r\nBusBayType=12\r\nBusBayDlgPosX=-20\r\nBusBayParm_0_LA=7.5\r\n"
                       "BusBayParm_0_LB=inf\r\n");
  trf::readBusBaySettings(context_);
  // No type 12 exists: the default type, named, rather than another one.
  EXPECT_EQ(context_.busBay.type, 0);
  EXPECT_TRUE(ov::transcript().contains(
      ov::TranscriptKind::Output,
      "\nUngültige Einstellung, es gilt der Vorgabewert: BusBayType = 0 (Erlaubt sind Werte von 0 … 9)"));
  EXPECT_EQ(context_.busBay.sets[0].b, 0.0) << "a stored inf is read as the default";
  EXPECT_EQ(context_.busBay.dialog.x, 0);
  EXPECT_EQ(context_.busBay.dialog.y, 10);
  EXPECT_EQ(context_.busBay.sets[0].a, 7.5);
  EXPECT_EQ(context_.busBay.sets[0].r1, 0.0);  // missing keys read as 0
  EXPECT_EQ(context_.busBay.sets[3].r1, 80.0);
  trf::writeBusBaySettings(context_);
  const std::string written = ov::test::readBytes(ini);
  EXPECT_NE(written.find("BusBayParm_0_LA=7.50000"), std::string::npos) << written;
  // Set 0 is the user's and is written with five decimals; the predefined sets must stay out of
  // the file.
  EXPECT_EQ(written.find("BusBayParm_1_"), std::string::npos) << written;
}

}  // namespace
