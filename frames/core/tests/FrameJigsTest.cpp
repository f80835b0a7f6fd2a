// The module's drags run in-process: the entity drag that moves drawing
// entities with the cursor, and the point monitor that changes nothing.
#include <gtest/gtest.h>

#include "frames/core/FrameJigs.h"
#include "frames/core/FrameTexts.h"
#include "framework/MsgTexts.h"
#include "framework/tests/DrawingFixture.h"
#include "platform/base/ScriptedDriver.h"
#include "platform/cad/db/Arc.h"
#include "platform/cad/db/Line.h"
#include "platform/cad/ed/commands/CommandHelpers.h"

namespace {

class FrameJigsTest : public ov::test::DrawingFixture {
 protected:
  void SetUp() override {
    DrawingFixture::SetUp();
    // The first test looks for the German prompt wording, so the default texts must be in place
    // before a jig runs.
    setFrameTextDefaults(msgTexts());
  }
  // Returns null after a recorded, non-fatal failure, so callers assert the pointer before using
  // it. They also have to close the entity before it can be opened for write.
  template <class E>
  E* open(AcDbObjectId id) {
    E* e = nullptr;
    EXPECT_EQ(acdbOpenObject(e, id, AcDb::kForRead), Acad::eOk);
    return e;
  }
  ov::ScopedScriptedDriver d;
};

TEST_F(FrameJigsTest, EntityDragMovesTheListedEntitiesByTheCursorSteps) {
  const AcDbObjectId line = ov::cmd::appendToSpace(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)));
  const AcDbObjectId circle =
      ov::cmd::appendToSpace(new AcDbCircle(AcGePoint3d(20, 20, 0), AcGeVector3d(0, 0, 1), 3));
  CDummyEntity display;
  display.ids = {line, circle};
  OVEdJigDragEntyty jig(display);
  // From the origin to (1,1), (3,4), then the final answer (5,5).
  d->drag(1, 1).drag(1, 1).drag(3, 4).type("5,5");
  EXPECT_EQ(jig.DoIt(), AcEdJig::kNormal);
  EXPECT_TRUE(ov::transcript().contains(ov::TranscriptKind::Prompt, "Positionieren Sie den Viewport:"));

  AcDbLine* l = open<AcDbLine>(line);
  ASSERT_NE(l, nullptr);
  // Each move is the difference from the previous cursor point: (1,1), nothing for the repeated
  // point, (2,3) and (2,1) add up to (5,5). Adding the full cursor point each time would
  // overshoot.
  EXPECT_EQ(l->startPoint(), AcGePoint3d(5, 5, 0));
  EXPECT_EQ(l->endPoint(), AcGePoint3d(15, 5, 0));
  l->close();
  AcDbCircle* c = open<AcDbCircle>(circle);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->center(), AcGePoint3d(25, 25, 0));
  c->close();

  // An erased entity in the list is passed over; Escape ends the drag.
  ASSERT_EQ(acdbOpenObject(c, circle, AcDb::kForWrite), Acad::eOk);
  c->erase();
  c->close();
  d->drag(6, 6).type("^C");
  EXPECT_EQ(jig.DoIt(), AcEdJig::kCancel);
  l = open<AcDbLine>(line);
  ASSERT_NE(l, nullptr);
  // The line stood at (5,5) and moved by (1,1), so a second DoIt measures from where the first one
  // ended; measured from the origin, it would now stand at (11,11). Cancelling does not take back
  // moves already made.
  EXPECT_EQ(l->startPoint(), AcGePoint3d(6, 6, 0));
  l->close();
}

TEST_F(FrameJigsTest, DisplayEntityDrawsItsEntitiesWhileAJigDrags) {
  // These two are locals and never enter the drawing. The display entity is given their addresses,
  // so they are declared before it and outlive it.
  AcDbLine first(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
  AcDbCircle second(AcGePoint3d(2, 2, 0), AcGeVector3d(0, 0, 1), 1);
  CDummyEntity display;
  display.entities = {&first, &second};
  OVEdJigDragEntyty jig(display);  // lists no ids: moves nothing, shows the display entity
  d->drag(4, 4).type("4,4");
  ASSERT_EQ(jig.DoIt(), AcEdJig::kNormal);
  std::vector<std::string> graphics;
  for (const auto& e : ov::transcript().entries())
    if (e.kind == ov::TranscriptKind::Graphics) graphics.push_back(e.text);
  // The single drag draws the entities once, in list order; the typed answer adds no further
  // drawing.
  const std::vector<std::string> expected = {"drag 4,4,0", "polyline 0,0,0 1,0,0", "circle 2,2,0 radius 1"};
  EXPECT_EQ(graphics, expected);
}

TEST_F(FrameJigsTest, PointMonitorChangesNothing) {
  CInputPointMonitor monitor;
  bool append = false;
  char* tooltip = nullptr;
  const AcGePoint3d p(1, 2, 0);
  const AcDbCustomOsnapModeArray modes;
  const AcDbObjectIdArray ids;
  const AcDbObjectIdArrayArray nested;
  const AcGsMarkerArray markers;
  const AcGeCurve3dPtrArray paths;
  const auto none = static_cast<AcDb::OsnapMask>(0);
  EXPECT_EQ(
      monitor.monitorInputPoint(append, tooltip, nullptr, nullptr, true, 0, p, p, p, p, p, none, modes, none,
                                modes, ids, nested, markers, ids, nested, markers, paths, p, nullptr),
      Acad::eOk);
  // Both output arguments keep their starting values, so the monitor adds no tooltip text of its
  // own.
  EXPECT_FALSE(append);
  EXPECT_EQ(tooltip, nullptr);
  EXPECT_FALSE(monitor.excludeFromOsnapCalculation(ids, 0));
}

}  // namespace
