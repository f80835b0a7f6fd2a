// The drawing toolkit of the traffic constructions on a drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "framework/tests/CoreFixture.h"
#include "platform/base/ScriptedDriver.h"
#include "platform/cad/db/Dictionary.h"
#include "platform/cad/db/Line.h"
#include "platform/cad/db/Polyline.h"
#include "platform/cad/db/Polyline2d.h"
#include "platform/cad/db/SymbolTables.h"
#include "platform/cad/db/Text.h"
#include "platform/win/MessageBox.h"
#include "traffic/DrawingToolkit.h"
#include "traffic/TrafficTexts.h"
#include "traffic/tests/Points.h"

namespace {

using trf::test::P;

// These tests run the toolkit's functions on a drawing and read the outcome back, mostly by
// reopening an object through its id. The helpers put geometry into model space and return ids of
// closed objects, so that the function under test can open them itself. Where a function prompts
// or shows a box, the answers are queued on a scripted driver before the call, and the transcript
// then tells what was shown.
class DrawingToolkitTest : public ov::test::CoreFixture {
 protected:
  void SetUp() override {
    CoreFixture::SetUp();
    trf::installTextDefaults();
  }
  AcDbObjectId polyline(std::vector<AcGePoint3d> points, std::vector<double> bulges = {},
                        bool closed = false) {
    // Missing bulges become 0, a straight segment, so a caller lists bulges just for the vertices
    // that need them. The count then equals that of the points.
    bulges.resize(points.size(), 0.0);
    AcDbObjectId id;
    trf::addLwPolyline(id, points, bulges, closed);
    return id;
  }
  AcDbObjectId line(AcGePoint3d p, AcGePoint3d q) {
    AcDbObjectId id;
    auto* l = new AcDbLine(p, q);
    trf::appendToModelSpace(id, l);
    // The line is still open after being appended; left so, the later opens by id would be
    // refused.
    l->close();
    return id;
  }
};

TEST_F(DrawingToolkitTest, EndSegmentsOfLinesAndPolylines) {
  AcGePoint3d p0, p1, p2, p3;
  // The four points are the two end segments, each read from its end inwards: p0 and p1 from the
  // start, p2 and p3 from the end. A line has one segment, so the second pair is the first one
  // reversed.
  ASSERT_TRUE(trf::getEndSegments(p0, p1, p2, p3, line(P(1, 2), P(5, 6))));
  EXPECT_EQ(p0, P(1, 2));
  EXPECT_EQ(p1, P(5, 6));
  EXPECT_EQ(p2, P(5, 6));
  EXPECT_EQ(p3, P(1, 2));
  ASSERT_TRUE(trf::getEndSegments(p0, p1, p2, p3, polyline({P(0, 0), P(10, 0)})));
  EXPECT_EQ(p0, p3);
  EXPECT_EQ(p1, p2);
  // With four vertices the segments differ: p1 is the second vertex (10, 0), p3 the third (10, 5).
  ASSERT_TRUE(trf::getEndSegments(p0, p1, p2, p3, polyline({P(0, 0), P(10, 0), P(10, 5), P(20, 5)})));
  EXPECT_EQ(p1, P(10, 0));
  EXPECT_EQ(p3, P(10, 5));
  // A closed polyline: the warning and no answer.
  ov::ScopedScriptedDriver driver;
  // The OK is queued first because the warning appears inside the call and needs its answer there.
  driver->box(IDOK);
  EXPECT_FALSE(trf::getEndSegments(p0, p1, p2, p3, polyline({P(0, 0), P(10, 0), P(10, 5)}, {}, true)));
  EXPECT_TRUE(ov::transcript().contains(ov::TranscriptKind::MessageBox, "Geschlossene Polylinie!"));
}

TEST_F(DrawingToolkitTest, MoveCurveEndOfEachKind) {
  const AcDbObjectId l = line(P(0, 0), P(10, 0));
  // The flag chooses the end: true moves the end point from (10, 0) to (12, 0), false the start
  // point from (0, 0) to (-1, 0).
  trf::moveCurveEnd(P(12, 0), l, true);
  trf::moveCurveEnd(P(-1, 0), l, false);
  AcDbLine* opened = nullptr;
  ASSERT_EQ(acdbOpenObject(opened, l, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(opened->startPoint(), P(-1, 0));
  EXPECT_EQ(opened->endPoint(), P(12, 0));
  opened->close();
  const AcDbObjectId pl = polyline({P(0, 0), P(5, 5), P(10, 0)});
  trf::moveCurveEnd(P(11, 1), pl, true);
  AcDbPolyline* p = nullptr;
  ASSERT_EQ(acdbOpenObject(p, pl, AcDb::kForRead), Acad::eOk);
  AcGePoint3d last;
  // Of three vertices, index 2 is the last, which is the one that true moves.
  p->getPointAt(2, last);
  EXPECT_EQ(last, P(11, 1));
  p->close();
}

TEST_F(DrawingToolkitTest, TextAlongALineTurnsUprightOnlyWhenAsked) {
  struct Case {
    AcGePoint3d p, q;
    bool upright;
    double rotation;
  };
  // Rotations are expected unreduced, so a text turned from pi has 2 pi, not 0. In the last case
  // the direction is about 3.042, and adding pi gives about 6.183.
  const Case cases[] = {
      {P(0, 0), P(10, 0), true, 0.0},
      {P(10, 0), P(0, 0), true, 2 * std::numbers::pi},  // exactly pi is not above pi: turned up by pi
      {P(10, 0), P(0, 0), false, std::numbers::pi},
      {P(0, 10), P(0, 0), true, 3 * std::numbers::pi / 2},  // 3 pi / 2 itself stays
      {P(0, 0), P(-10, 1), true, std::atan2(1, -10) + std::numbers::pi},
  };
  for (const Case& c : cases) {
    AcDbObjectId id;
    trf::addTextAlongLine(id, c.p, c.q, 2.0, "R=1.000", 3, c.upright);
    AcDbText* t = nullptr;
    ASSERT_EQ(acdbOpenObject(t, id, AcDb::kForRead), Acad::eOk);
    EXPECT_NEAR(t->rotation(), c.rotation, 1e-12);
    // Turning the text must not shift it: it stays aligned on the midpoint, (5, 0) for the first
    // three cases.
    EXPECT_EQ(t->alignmentPoint(), P((c.p.x + c.q.x) / 2, (c.p.y + c.q.y) / 2));
    EXPECT_EQ(t->height(), 2.0);
    t->close();
  }
}

TEST_F(DrawingToolkitTest, GroupsInOneSecondGetDifferentNames) {
  const AcDbObjectId a = line(P(0, 0), P(1, 0));
  AcDbObjectId first, second, empty;
  trf::createGroup(first, {a}, "Ovax_TrfTest");
  trf::createGroup(second, {a}, "Ovax_TrfTest");
  // Without members no group is made and the id stays null.
  trf::createGroup(empty, {}, "Ovax_TrfTest");
  ASSERT_FALSE(first.isNull());
  ASSERT_FALSE(second.isNull());
  EXPECT_NE(first, second);
  EXPECT_TRUE(empty.isNull());
  AcDbGroup* group = nullptr;
  ASSERT_EQ(acdbOpenObject(group, second, AcDb::kForRead), Acad::eOk);
  std::string name;
  group->getName(name);
  group->close();
  EXPECT_EQ(name.rfind("Ovax_TrfTest", 0), 0u);
  // Here 12 + 14 + 2 = 28 characters; the digit keeps names apart when the stamps are equal.
  EXPECT_EQ(name.size(), std::string("Ovax_TrfTest").size() + 14 + 2);  // stamp, "_", one digit
  // Erasing a group leaves its members.
  trf::eraseEntity(first);
  AcDbLine* member = nullptr;
  EXPECT_EQ(acdbOpenObject(member, a, AcDb::kForRead), Acad::eOk);
  if (member) member->close();
}

TEST_F(DrawingToolkitTest, PurgeRemovesOnlyEmptyLayers) {
  AcDbLayerTable* table = nullptr;
  ASSERT_EQ(db()->getLayerTable(table, AcDb::kForWrite), Acad::eOk);
  AcDbObjectId used, empty;
  for (auto [name, id] : {std::pair<const char*, AcDbObjectId*>{"Used", &used}, {"Empty", &empty}}) {
    auto* record = new AcDbLayerTableRecord;
    record->setName(name);
    table->add(*id, record);
    record->close();
  }
  // The table was open for writing and has to be closed before other code can open the layers'
  // table again.
  table->close();
  AcDbLine* l = nullptr;
  acdbOpenObject(l, line(P(0, 0), P(1, 1)), AcDb::kForWrite);
  // This reference is what keeps the layer "Used" from being purged.
  l->setLayer(used);
  l->close();
  trf::purgeLayers({used, empty});
  EXPECT_FALSE(used.isErased());
  EXPECT_TRUE(empty.isErased());
}

TEST_F(DrawingToolkitTest, ReferenceLinePickRefusesArcsAndTakesLines) {
  // The bulge of 0.5 makes the segment an arc. The driver names entities by their handles, hence
  // the text.
  const std::string arc = [&] {
    AcDbObjectId id = polyline({P(0, 0), P(10, 0)}, {0.5, 0});
    return id.handle().text();
  }();
  AcDbObjectId straight = polyline({P(0, 5), P(10, 5)});
  ov::ScopedScriptedDriver driver;
  // One call uses up all three answers: the arc is refused, its warning confirmed, and the prompt
  // comes again for the straight polyline.
  driver->entity(arc, 5, 0).box(IDOK).entity(straight.handle().text(), 5, 5);
  AcDbObjectId picked;
  ASSERT_TRUE(trf::selectReferenceLine(picked, "Traffic", "bus_para"));
  EXPECT_EQ(picked, straight);
  EXPECT_TRUE(
      ov::transcript().contains(ov::TranscriptKind::MessageBox, "Die gewählte Polylinie hat Ausbuchtungen!"));
  // zweiPunkte draws a line; Ende ends.
  driver->type("zweiPunkte").pick(0, 0).pick(3, 4);
  ASSERT_TRUE(trf::selectReferenceLine(picked, "Traffic", "bus_para"));
  AcDbLine* drawn = nullptr;
  ASSERT_EQ(acdbOpenObject(drawn, picked, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(drawn->endPoint(), P(3, 4));
  drawn->close();
  driver->type("Ende");
  EXPECT_FALSE(trf::selectReferenceLine(picked, "Traffic", "bus_para"));
}

}  // namespace
