// Sight triangles: the car block, the refusals, the turn questions and
// what a refused result leaves.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/base/ScriptedDriver.h"
#include "platform/cad/db/BlockTableRecord.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/Hatch.h"
#include "platform/cad/db/Line.h"
#include "platform/cad/db/Polyline.h"
#include "platform/cad/ed/HostCommands.h"
#include "platform/win/MessageBox.h"
#include "traffic/TrafficContext.h"
#include "traffic/TrafficDocContext.h"
#include "traffic/TrafficTexts.h"
#include "traffic/sightareas/ViewArea.h"
#include "traffic/sightareas/VisiCar.h"
#include "traffic/tests/CommandFixture.h"
#include "traffic/tests/ModelSpace.h"

namespace {

// The points come in pairs, so 150 lines take 300 points. The loop steps by two and reads i + 1,
// which needs an even count.
TEST(CarBlock, HundredFiftyLinesSymmetricWithinItsExtent) {
  const auto& points = trf::carBlockPoints();
  double minX = 1e9, maxX = -1e9, maxY = 0;
  int dots = 0;
  for (std::size_t i = 0; i < points.size(); i += 2) {
    const AcGePoint3d& p = points[i];
    const AcGePoint3d& q = points[i + 1];
    // A line whose two ends coincide counts as a dot; ten of the 150 are expected.
    if (p == q) ++dots;
    for (const AcGePoint3d* r : {&p, &q}) {
      minX = std::min(minX, r->x);
      maxX = std::max(maxX, r->x);
      maxY = std::max(maxY, std::fabs(r->y));
      EXPECT_EQ(r->z, 0.0);
    }
    // Every line has its mirror image about the x axis.
    bool mirrored = false;
    // Searches the whole list, the line itself included, so a line lying on the x axis counts as
    // its own mirror image.
    for (std::size_t k = 0; k < points.size() && !mirrored; k += 2) {
      const AcGePoint3d a(points[k].x, -points[k].y, 0), b(points[k + 1].x, -points[k + 1].y, 0);
      // The mirrored line may run the other way, so both pairings of its ends are accepted.
      mirrored = (a == p && b == q) || (a == q && b == p);
    }
    EXPECT_TRUE(mirrored) << i;
  }
  EXPECT_EQ(points.size(), 300u);
  EXPECT_EQ(dots, 10);
  // The block's origin is not its middle: it reaches 4.29437 to one side in x and 3.87535 to the
  // other.
  EXPECT_DOUBLE_EQ(minX, -4.29437);
  EXPECT_DOUBLE_EQ(maxX, 3.87535);
  EXPECT_DOUBLE_EQ(maxY, 0.85269);
}

// GoogleTest builds a new fixture for each test, so a test may move or turn cars in context_
// without affecting the next one.
class ViewAreaTest : public trf::test::CommandFixture<trf::Command::ViewArea> {
 protected:
  void SetUp() override {
    CommandFixture::SetUp();
    trf::initViewAreaLayers(context_);
    trf::ViewAreaState& s = context_.viewArea;
    // A junction that needs no turning: the left car heads along +x and the right car along -x,
    // both towards x = 0, while the side car drives up from y = -10 to the edge at y = -3.5.
    place(s.leftCar, -40, -1.75, 0);
    place(s.rightCar, 40, 1.75, std::numbers::pi);
    place(s.sideCar, 0, -10, std::numbers::pi / 2);
    s.edgeStart = AcGePoint3d(-20, -3.5, 0);
    s.edgeEnd = AcGePoint3d(20, -3.5, 0);
  }
  static void place(trf::cVisiCar& car, double x, double y, double rotation) {
    car.carPosition = AcGePoint3d(x, y, 0);
    car.carRotation = rotation;
    car.carDefined = true;
  }
  trf::cTrafficDocCntx context_;
};

TEST_F(ViewAreaTest, CarsOnOneSideAreRefused) {
  // At x = -40 the right car joins the left one on the same side of the side car's axis, the line
  // x = 0.
  place(context_.viewArea.rightCar, -40, 1.75, std::numbers::pi);
  ov::ScopedScriptedDriver driver;
  driver->box(IDOK);
  EXPECT_FALSE(trf::constructSightAreas(context_, true));
  EXPECT_TRUE(ov::transcript().contains(ov::TranscriptKind::MessageBox,
                                        "Die Sichtfelder konnnten nicht konstruiert werden!\n"
                                        "Die beiden von den Seiten kommenden Fahrzeuge\n"
                                        "liegen auf der gleichen Seite der Fahrbahnachse\n"
                                        "des einmündenden Fahrzeugs. [OK] (information)"));
  EXPECT_TRUE(trf::test::modelSpaceIds<AcDbPolyline>(db()).empty());
}

TEST_F(ViewAreaTest, ASideCarFacingAwayIsTurnedOnYesAndNoLeavesItsRotation) {
  trf::ViewAreaState& s = context_.viewArea;
  // Facing away from the junction, ahead of the lanes seen backwards.
  place(s.sideCar, 0, -10, 3 * std::numbers::pi / 2);
  ov::ScopedScriptedDriver driver;
  driver->box(IDNO);
  EXPECT_FALSE(trf::constructSightAreas(context_, true));
  // Compared exactly, because after a No the stored angle must not have been touched.
  EXPECT_EQ(s.sideCar.carRotation, 3 * std::numbers::pi / 2);
  EXPECT_TRUE(trf::test::modelSpaceIds<AcDbPolyline>(db()).empty());

  driver->box(IDYES).box(IDYES);
  EXPECT_TRUE(trf::constructSightAreas(context_, false));
  // Half a turn added to 3π/2 gives 5π/2, which would fail here; the result has to come back as
  // π/2.
  EXPECT_NEAR(s.sideCar.carRotation, std::numbers::pi / 2, 1e-12);
  const auto outlines = trf::test::modelSpaceIds<AcDbPolyline>(db());
  // Fatal on a mismatch, since outlines[0] is read next. Four in total also shows that the refused
  // first run added none.
  ASSERT_EQ(outlines.size(), 4u);
  AcDbPolyline* first = nullptr;
  ASSERT_EQ(acdbOpenObject(first, outlines[0], AcDb::kForRead), Acad::eOk);
  AcGePoint2d p;
  first->getPointAt(1, p);
  first->close();
  EXPECT_NEAR(p.y, -13.5, 1e-9);  // P10 as for a car placed facing the junction
}

TEST_F(ViewAreaTest, NoToTheLeftCarUndoesTheSideCarsTurnAndARefusedResultIsErased) {
  trf::ViewAreaState& s = context_.viewArea;
  place(s.sideCar, 0, -10, 3 * std::numbers::pi / 2);
  place(s.leftCar, -40, -1.75, std::numbers::pi);
  ov::ScopedScriptedDriver driver;
  // The answers are used in the order of the questions: Yes turns the side car, then No rejects
  // turning the left one.
  driver->box(IDYES).box(IDNO);
  EXPECT_FALSE(trf::constructSightAreas(context_, true));
  // A tolerance is needed here because the angle was turned and turned back; the left car was
  // never turned and is compared exactly.
  EXPECT_NEAR(s.sideCar.carRotation, 3 * std::numbers::pi / 2, 1e-12);
  EXPECT_EQ(s.leftCar.carRotation, std::numbers::pi);
  EXPECT_TRUE(ov::transcript().contains(ov::TranscriptKind::MessageBox,
                                        "Das linke Fahrzeug zeigt in die falsche Richtung.\n"
                                        "Soll es um 180° gedreht werden?"));

  // A construction refused at the end leaves nothing of itself.
  place(s.sideCar, 0, -10, std::numbers::pi / 2);
  // With both cars facing the junction again no turn question comes up, so the single No queued
  // below is left for the question at the end.
  place(s.leftCar, -40, -1.75, 0);
  driver->box(IDNO);
  EXPECT_FALSE(trf::constructSightAreas(context_, true));
  EXPECT_TRUE(trf::test::modelSpaceIds<AcDbPolyline>(db()).empty());
  EXPECT_TRUE(trf::test::modelSpaceIds<AcDbHatch>(db()).empty());
  // An empty queue proves that the last No was really asked for, and that the refusal did not come
  // from an earlier check.
  EXPECT_EQ(driver->pending(), 0u);
}

}  // namespace
