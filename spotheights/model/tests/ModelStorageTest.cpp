// Points and connections drawn into the drawing, and the drawing as their
// store: arrows, texts and curves, the extended data the writer leaves and
// the model the reader makes of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/cad/ads/EntityList.h"
#include "platform/cad/ads/ResBuf.h"
#include "platform/cad/db/Arc.h"
#include "platform/cad/db/BlockReference.h"
#include "platform/cad/db/BlockTableRecord.h"
#include "platform/cad/db/Line.h"
#include "platform/cad/db/Polyline.h"
#include "platform/cad/db/Polyline2d.h"
#include "platform/cad/db/SymbolTables.h"
#include "platform/cad/db/Text.h"
#include "platform/cad/ge/LinearEntity3d.h"
#include "platform/mfc/Dialog.h"
#include "spotheights/model/CurvePoints.h"
#include "spotheights/model/DrawingHelpers.h"
#include "spotheights/model/PaletteServices.h"
#include "spotheights/model/PickRun.h"
#include "spotheights/model/SlopeConnection.h"
#include "spotheights/model/XDataStorage.h"
#include "spotheights/model/tests/SlopeFixture.h"

namespace ov::test {
namespace {

class ModelStorageTest : public SlopeFixture {
 protected:
  std::vector<AcGePoint2d> arrowPoints(const CSlopeConnection* c) {
    AcDbPolyline* arrow = nullptr;
    std::vector<AcGePoint2d> points;
    if (acdbOpenObject(arrow, c->m_arrowId, AcDb::kForRead) != Acad::eOk) return points;
    for (unsigned i = 0; i < arrow->numVerts(); ++i) {
      AcGePoint2d p;
      arrow->getPointAt(i, p);
      points.push_back(p);
    }
    arrow->close();
    return points;
  }
  std::pair<std::string, AcGePoint3d> text(AcDbObjectId id) {
    AcDbText* t = nullptr;
    if (acdbOpenObject(t, id, AcDb::kForRead) != Acad::eOk) return {};
    std::pair<std::string, AcGePoint3d> result{t->textString(), t->alignmentPoint()};
    t->close();
    return result;
  }
  std::vector<std::string> groupNamesInTable() {
    std::vector<std::string> names;
    AcDbRegAppTable* table = nullptr;
    db()->getRegAppTable(table, AcDb::kForRead);
    AcDbRegAppTableIterator* it = nullptr;
    table->newIterator(it);
    for (; !it->done(); it->step()) {
      AcDbObjectId id;
      it->getRecordId(id);
      const std::string name = AcDbDatabase::ovRecordName(id);
      if (isGroupName(name)) names.push_back(name);
    }
    delete it;
    table->close();
    return names;
  }
  void putForeignData(AcDbObjectId id) {
    acdbRegApp("OTHER_APP");
    AcDbObject* object = nullptr;
    ASSERT_EQ(acdbOpenObject(object, id, AcDb::kForWrite), Acad::eOk);
    ResBufPtr data(acutBuildList(1001, "OTHER_APP", 1000, "keep me", 0));
    object->setXData(data.get());
    object->close();
  }
  bool hasForeignData(AcDbObjectId id) {
    AcDbObject* object = nullptr;
    if (acdbOpenObject(object, id, AcDb::kForRead) != Acad::eOk) return false;
    ResBufPtr data(object->xData("OTHER_APP"));
    object->close();
    return data != nullptr;
  }
};

TEST_F(ModelStorageTest, AStraightConnectionGetsItsArrowAndTextsDownhill) {
  struct Case {
    double startZ, endZ;
    AcGePoint2d tail, base, tip;
  };
  const Case cases[] = {{10.0, 9.0, {4.5, 0.2}, {5.2, 0.2}, {5.5, 0.2}},
                        {9.0, 10.0, {5.5, 0.2}, {4.8, 0.2}, {4.5, 0.2}}};
  for (const Case& c : cases) {
    CSlopePoint* a = addPoint(AcGePoint3d(0, 0, c.startZ), "1");
    CSlopePoint* b = addPoint(AcGePoint3d(10, 0, c.endZ), "2");
    CSlopeConnection* k = connect(a, b);
    ASSERT_NE(k, nullptr);
    const std::vector<AcGePoint2d> points = arrowPoints(k);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_TRUE(points[0].isEqualTo(c.tail));
    EXPECT_TRUE(points[1].isEqualTo(c.base));
    EXPECT_TRUE(points[2].isEqualTo(c.tip));
    const auto [slope, slopeAt] = text(k->m_slopeTextId);
    const auto [distance, distanceAt] = text(k->m_distanceTextId);
    EXPECT_EQ(slope, "l=10.00");
    EXPECT_EQ(distance, "-10.050-");
    EXPECT_TRUE(slopeAt.isEqualTo(AcGePoint3d(5, 0.6, 0)));
    EXPECT_TRUE(distanceAt.isEqualTo(AcGePoint3d(5, -0.2, 0)));
    eraseConnection(k);
  }
}

TEST_F(ModelStorageTest, AnArcConnectionFollowsThePlanCircleAndClimbsEvenly) {
  CSlopePoint* a = addPoint(AcGePoint3d(0, 0, 10), "1");
  CSlopePoint* b = addPoint(AcGePoint3d(10, 0, 9), "2");
  const AcGePoint3d middle(5, 5, 0);
  CSlopeConnection* k = connect(a, b, &middle);
  AcDb3dPolyline* poly = nullptr;
  ASSERT_EQ(acdbOpenObject(poly, k->m_arcId, AcDb::kForRead), Acad::eOk);
  std::vector<AcGePoint3d> vertices;
  collectPolylineVertices(poly, vertices);
  poly->close();
  ASSERT_EQ(vertices.size(), 18u);
  const double sweep = M_PI;
  for (const AcGePoint3d& v : vertices) {
    EXPECT_NEAR(AcGePoint3d(v.x, v.y, 0).distanceTo(AcGePoint3d(5, 0, 0)), 5.0, 1e-9);
    const double along = std::atan2(v.y, v.x - 5.0);  // pi at the start, 0 at the end
    EXPECT_NEAR(v.z, 10.0 - (sweep - along) / sweep, 1e-9);
  }
  // Equal heights give an arc entity.
  CSlopePoint* c = addPoint(AcGePoint3d(20, 0, 9), "3");
  const AcGePoint3d over(15, 5, 0);
  CSlopeConnection* level = connect(b, c, &over);
  AcDbArc* arc = nullptr;
  ASSERT_EQ(acdbOpenObject(arc, level->m_arcId, AcDb::kForRead), Acad::eOk);
  EXPECT_NEAR(arc->radius(), 5.0, 1e-9);
  EXPECT_TRUE(arc->center().isEqualTo(AcGePoint3d(15, 0, 9)));
  arc->close();
}

TEST_F(ModelStorageTest, AnArcCurveGivesItsEndsAndMiddleAndAShortPolylineNone) {
  AcGePoint3d start, end, middle;
  // An arc whose ends nearly meet: the middle lies opposite the start.
  AcDbArc nearlyFull(AcGePoint3d(0, 0, 4), 2.0, 0.0, 2.0 * M_PI - 1e-9);
  ASSERT_TRUE(arcCurvePoints(&nearlyFull, start, end, middle));
  EXPECT_TRUE(start.isEqualTo(AcGePoint3d(2, 0, 4)));
  EXPECT_NEAR(middle.distanceTo(AcGePoint3d(-2, 0, 4)), 0.0, 1e-6);
  // A polyline's middle vertex. With two vertices it describes no arc: the
  // reactor's snapshot of a moved curve once took such a polyline's ends and
  // its end as middle, where the other readers refused it.
  const auto pointsOf = [&](std::vector<AcGePoint3d> vertices) {
    AcDbObjectId id;
    auto* poly = new AcDb3dPolyline(AcDb::k3dSimplePoly, vertices);
    EXPECT_TRUE(appendEntityToBlock(nullptr, poly, id));
    const bool found = arcCurvePoints(poly, start, end, middle);
    poly->close();
    return found;
  };
  ASSERT_TRUE(pointsOf({{0, 0, 1}, {5, 5, 2}, {10, 0, 3}}));
  EXPECT_TRUE(middle.isEqualTo(AcGePoint3d(5, 5, 2)));
  EXPECT_TRUE(end.isEqualTo(AcGePoint3d(10, 0, 3)));
  EXPECT_FALSE(pointsOf({{0, 0, 1}, {10, 0, 3}}));
  AcDbLine line(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
  EXPECT_FALSE(arcCurvePoints(&line, start, end, middle));
}

TEST_F(ModelStorageTest, AttributeTagsCompareWithoutCaseUnderTheWindowsRules) {
  PointAttributeStyle styles[2];
  styles[0].tag = "H\xC3\x96HE";  // HÖHE
  styles[1].tag = "name";
  setPointBlockDefinition("", "", styles, 2);
  EXPECT_EQ(findAttributeStyle("h\xC3\xb6he"), 0);  // höhe
  EXPECT_EQ(findAttributeStyle("NAME"), 1);
  EXPECT_EQ(findAttributeStyle("hohe"), -1);
  clearPointBlockDefinition();
}

TEST_F(ModelStorageTest, AGroupNameStaysRegisteredWhileAnEntityOutsideTheModelCarriesIt) {
  CSlopePoint* a = addPoint(AcGePoint3d(0, 0, 10), "100");
  CSlopePoint* b = addPoint(AcGePoint3d(10, 0, 9), "101");
  CSlopeConnection* ab = connect(a, b);
  ASSERT_TRUE(model().writeModelXData());
  // A copy of the connection's line, as COPY leaves it: the model does not
  // hold it, but it carries the group name of this write.
  std::string group, role;
  {
    AcDbObject* line = nullptr;
    ASSERT_EQ(acdbOpenObject(line, ab->m_lineId, AcDb::kForRead), Acad::eOk);
    ASSERT_TRUE(findFirstGroup(line, group, role));
    line->close();
  }
  auto* copy = new AcDbLine(AcGePoint3d(0, 5, 10), AcGePoint3d(10, 5, 9));
  AcDbObjectId copyId;
  ASSERT_TRUE(appendEntityToBlock(nullptr, copy, copyId));
  ResBufPtr data(acutBuildList(1001, group.c_str(), 1000, role.c_str(), 0));
  ASSERT_EQ(copy->setXData(data.get()), Acad::eOk);
  copy->close();

  const auto registered = [&](const std::string& name) {
    const std::vector<std::string> names = groupNamesInTable();
    return std::count(names.begin(), names.end(), name) > 0;
  };
  ASSERT_TRUE(model().writeModelXData());
  // Two points and a connection of this write, and the copy's name.
  EXPECT_EQ(groupNamesInTable().size(), 4u);
  EXPECT_TRUE(registered(group));
  ASSERT_TRUE(eraseEntity(copyId));
  ASSERT_TRUE(model().writeModelXData());
  EXPECT_EQ(groupNamesInTable().size(), 3u);
  EXPECT_FALSE(registered(group));
}

TEST_F(ModelStorageTest, WritingAndReadingBackKeepsLinksFlagsAndForeignData) {
  CSlopePoint* a = addPoint(AcGePoint3d(0, 0, 10), "100");
  CSlopePoint* b = addPoint(AcGePoint3d(10, 0, 9), "101");
  CSlopePoint* c = addPoint(AcGePoint3d(20, 0, 8), "102");
  CSlopeConnection* ab = connect(a, b);
  connect(b, c);
  ab->m_keepSlopeTextPos = true;
  b->setXYVariable(true);
  putForeignData(a->blockId());
  putForeignData(ab->m_lineId);
  ASSERT_TRUE(model().writeModelXData());
  ASSERT_TRUE(model().writeModelXData());
  // Only the groups of the last write stay registered: three points, two connections.
  EXPECT_EQ(groupNamesInTable().size(), 5u);
  EXPECT_TRUE(hasForeignData(a->blockId()));
  EXPECT_TRUE(hasForeignData(ab->m_lineId));

  const AcDbObjectId lineId = ab->m_lineId;
  for (CSlopePoint* p : model().m_points) forgetPoint(p);
  model().clear();
  ASSERT_TRUE(model().rebuildModel());
  ASSERT_EQ(model().m_points.size(), 3u);
  ASSERT_EQ(model().m_connections.size(), 2u);
  CSlopePoint* middle = model().m_points[1];
  EXPECT_EQ(middle->m_number, "101");
  EXPECT_TRUE(middle->isXYVariable());
  EXPECT_EQ(middle->m_adjacent.size(), 2u);
  EXPECT_EQ(middle->m_connections.size(), 2u);
  EXPECT_EQ(middle->annotationText(1, false), "P101a");
  const int first = model().indexOfConnectionByLine(lineId);
  ASSERT_GE(first, 0);
  CSlopeConnection* read = model().m_connections[static_cast<std::size_t>(first)];
  EXPECT_TRUE(read->m_keepSlopeTextPos);
  ASSERT_EQ(read->m_points.size(), 2u);
  EXPECT_EQ(read->m_points[0], model().m_points[0]);
  EXPECT_TRUE(read->endPoint(0).isEqualTo(AcGePoint3d(0, 0, 10)));
}

TEST_F(ModelStorageTest, ADroppedConnectionLetsGoOfEveryPointItNamed) {
  CSlopePoint* a = addPoint(AcGePoint3d(0, 0, 10), "1");
  CSlopePoint* b = addPoint(AcGePoint3d(10, 0, 9), "2");
  CSlopeConnection* k = connect(a, b);
  model().writeModelXData();
  // A copied point block carries the group too, and the line is gone.
  AcDbBlockReference* original = nullptr;
  ASSERT_EQ(acdbOpenObject(original, b->blockId(), AcDb::kForRead), Acad::eOk);
  auto* copy = AcDbBlockReference::cast(original->clone());
  original->close();
  copy->setPosition(AcGePoint3d(30, 0, 5));
  AcDbObjectId copyId;
  ASSERT_TRUE(appendEntityToBlock(nullptr, copy, copyId));
  copy->close();
  ASSERT_TRUE(eraseEntity(k->m_lineId));
  for (CSlopePoint* p : model().m_points) forgetPoint(p);
  model().clear();
  ASSERT_TRUE(model().rebuildModel());
  EXPECT_EQ(model().m_connections.size(), 0u);
  ASSERT_EQ(model().m_points.size(), 3u);
  for (CSlopePoint* p : model().m_points) EXPECT_TRUE(p->m_connections.empty());
}

TEST_F(ModelStorageTest, ASplitThatCannotOpenAnEntityErasesNothing) {
  CSlopePoint* a = addPoint(AcGePoint3d(0, 0, 10), "1");
  CSlopePoint* b = addPoint(AcGePoint3d(10, 0, 9), "2");
  CSlopeConnection* k = connect(a, b);
  CSlopePoint* p = addPoint(AcGePoint3d(5, 0, 9.5), "3");
  AcDbText* held = nullptr;
  ASSERT_EQ(acdbOpenObject(held, k->m_distanceTextId, AcDb::kForWrite), Acad::eOk);
  EXPECT_FALSE(splitConnectionAt(p, k));
  held->close();
  EXPECT_EQ(model().m_connections.size(), 1u);
  for (AcDbObjectId id : {k->m_lineId, k->m_arrowId, k->m_slopeTextId, k->m_distanceTextId})
    EXPECT_TRUE(isLiveEntity(id));
  // Once it opens, the point splits the connection in two.
  EXPECT_TRUE(splitConnectionAt(p, k));
  EXPECT_EQ(model().m_connections.size(), 2u);
  EXPECT_EQ(p->m_adjacent.size(), 2u);
  EXPECT_EQ(a->m_adjacent, std::vector<CSlopePoint*>{p});
}

TEST_F(ModelStorageTest, PositionsThatGiveOnePlaceTwoHeightsAreRefusedAndChangeNothing) {
  CSlopePoint* a = addPoint(AcGePoint3d(0, 0, 10), "1");
  CSlopePoint* b = addPoint(AcGePoint3d(10, 0, 9), "2");
  connect(a, b);
  CSlopePoint* c = addPoint(AcGePoint3d(20, 5, 3), "3");
  EXPECT_FALSE(validatePointPosition(AcGePoint3d(0, 0, 11), nullptr));
  EXPECT_TRUE(validatePointPosition(AcGePoint3d(0, 0, 10), nullptr));
  EXPECT_FALSE(validatePointPosition(AcGePoint3d(5, 0, 1), nullptr));
  EXPECT_TRUE(validatePointPosition(AcGePoint3d(5, 0, 9.5), nullptr));
  EXPECT_TRUE(validatePointPosition(AcGePoint3d(0, 0, 11), a));
  driver_->box(IDOK);
  EXPECT_FALSE(c->applyPosition(AcGePoint3d(5, 0, 1)));
  EXPECT_TRUE(c->position().isEqualTo(AcGePoint3d(20, 5, 3)));
  EXPECT_TRUE(c->m_pendingDisplacement.isZeroLength());
}

// The box test that look-ups over all connections ask first must never
// drop a position the segment itself holds, near the origin or at survey
// coordinates in the millions, in space or in plan; far positions it drops.
TEST(SegmentBox, KeepsEveryPositionOnTheSegment) {
  const double tol = AcGeContext::gTol.equalPoint();
  const struct {
    AcGePoint3d a, b;
  } segments[] = {
      {{0, 0, 10}, {10, 0, 9}},
      {{0, 0, 0}, {0, 0, 0}},
      {{-3.25, 7.5, 1e-3}, {4.125, -2.0, 250.0}},
      {{4512345.678, 5712345.432, 412.5}, {4512355.678, 5712340.432, 411.0}},
      {{4512345.678, 5712345.432, 412.5}, {4512345.678, 5712345.432 + 1e-7, 412.5}},
  };
  for (const auto& s : segments) {
    const AcGeLineSeg3d segment(s.a, s.b);
    const AcGePoint3d flatA(s.a.x, s.a.y, 0), flatB(s.b.x, s.b.y, 0);
    const AcGeLineSeg3d flat(flatA, flatB);
    const AcGeVector3d along = s.b - s.a;
    const AcGeVector3d side = along.crossProduct(AcGeVector3d::kZAxis);
    const AcGeVector3d across = side.isZeroLength() ? AcGeVector3d(1, 0, 0) : side.normal();
    const AcGeVector3d ahead = along.isZeroLength() ? AcGeVector3d(0, 1, 0) : along.normal();
    for (double t : {0.0, 1e-12, 0.25, 0.5, 1.0 / 3.0, 1.0 - 1e-12, 1.0}) {
      const AcGePoint3d on = s.a + along * t;
      for (const AcGePoint3d& p : {on, on + across * (tol * 0.999), on - across * (tol * 0.5),
                                   s.a - ahead * (tol * 0.999), s.b + ahead * (tol * 0.999)}) {
        if (segment.isOn(p, AcGeContext::gTol)) {
          EXPECT_TRUE(mayLieOnSegment(s.a, s.b, p, tol, false));
        }
        const AcGePoint3d flatP(p.x, p.y, 0);
        if (flat.isOn(flatP, AcGeContext::gTol)) {
          EXPECT_TRUE(mayLieOnSegment(flatA, flatB, flatP, tol, true));
        }
      }
    }
    const AcGePoint3d far = s.b + ahead * 1.0 + across * 2.0;
    EXPECT_FALSE(mayLieOnSegment(s.a, s.b, far, tol, false));
    EXPECT_FALSE(mayLieOnSegment(s.a, s.b, s.a + AcGeVector3d(0, 0, 1000.0), tol, false));
    EXPECT_TRUE(mayLieOnSegment(s.a, s.b, s.a + AcGeVector3d(0, 0, 1000.0), tol, true));
  }
}

// The count a pick run reports is what it leaves in the drawing: a point
// picked again is not inserted, and an undone point is gone.
TEST_F(ModelStorageTest, APickRunCountsThePointsItLeaves) {
  g_settings.OpenInputDialog = 0;
  addPoint(AcGePoint3d(10, 0, 9), "101");
  // The run hides the palette it starts from and picks in its session.
  CDialog palette(4711);
  palette.SetTemplate("Palette", 100, 100);
  ASSERT_TRUE(palette.Create(4711));
  g_settings.setPalette(&palette);
  driver_->type("10,0,9").type("20,0,8").type("30,0,7").type("u").enter();
  EXPECT_EQ(runPickPoints(nullptr), 1);
  EXPECT_EQ(model().m_points.size(), 2u);
  g_settings.setPalette(nullptr);
  palette.DestroyWindow();
}

// While a run picks in the drawing the palette is hidden and the host's
// window is enabled and active; afterwards the palette is the active window
// again, with the keyboard focus on the control that had it, so the user's
// next key goes where it went before the pick.
TEST_F(ModelStorageTest, APickStepsThePaletteAsideAndBringsItBackActive) {
  CDialog palette(4711);
  palette.SetTemplate("Palette", 100, 100);
  palette.AddControl(1009, "Button", "Pick", WS_VISIBLE | WS_TABSTOP, 5, 5, 40, 14);
  ASSERT_TRUE(palette.Create(4711));
  g_settings.setPalette(&palette);
  const HWND button = palette.GetDlgItem(1009)->GetSafeHwnd();
  const HWND host = GetMainWindow();
  ::SetActiveWindow(palette.GetSafeHwnd());
  ::SetFocus(button);
  ::EnableWindow(host, FALSE);
  ASSERT_NE(hidePaletteForPicking(), nullptr);
  EXPECT_FALSE(palette.IsWindowVisible());
  EXPECT_EQ(::GetActiveWindow(), host);
  EXPECT_TRUE(::IsWindowEnabled(host));
  restorePaletteAfterPicking();
  EXPECT_TRUE(palette.IsWindowVisible());
  EXPECT_EQ(::GetActiveWindow(), palette.GetSafeHwnd());
  EXPECT_EQ(::GetFocus(), button);

  // A dialog over the palette steps aside with it and comes back last: it is
  // the active one again, its button with the focus, not the palette.
  CDialog over(4712);
  over.SetTemplate("Over", 80, 60);
  over.AddControl(3401, "Button", "Height", WS_VISIBLE | WS_TABSTOP, 5, 5, 40, 14);
  ASSERT_TRUE(over.Create(4712, &palette));
  const HWND height = over.GetDlgItem(3401)->GetSafeHwnd();
  ::SetActiveWindow(over.GetSafeHwnd());
  ::SetFocus(height);
  stepAside(&over);
  stepAside(&palette);
  EXPECT_FALSE(over.IsWindowVisible());
  EXPECT_FALSE(palette.IsWindowVisible());
  bringBack(&palette);
  bringBack(&over);
  EXPECT_TRUE(palette.IsWindowVisible());
  EXPECT_EQ(::GetActiveWindow(), over.GetSafeHwnd());
  EXPECT_EQ(::GetFocus(), height);
  over.DestroyWindow();
  g_settings.setPalette(nullptr);
  palette.DestroyWindow();
}

}  // namespace
}  // namespace ov::test
