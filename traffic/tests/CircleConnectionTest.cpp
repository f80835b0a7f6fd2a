// The connection of road edges to a roundabout: the ratings of an edge's
// ends, the choice of the end, the fillets with their tie-in and its undo.
#include <gtest/gtest.h>

#include <cmath>

#include "framework/tests/CoreFixture.h"
#include "platform/base/ScriptedDriver.h"
#include "platform/cad/db/Arc.h"
#include "platform/cad/db/Line.h"
#include "platform/cad/db/Polyline.h"
#include "platform/cad/ed/HostCommands.h"
#include "platform/win/MessageBox.h"
#include "traffic/DrawingToolkit.h"
#include "traffic/TrafficContext.h"
#include "traffic/TrafficDocContext.h"
#include "traffic/TrafficTexts.h"
#include "traffic/roundabouts/CircleConnection.h"
#include "traffic/tests/ModelSpace.h"

namespace {

using trf::ConnectionHalf;

TEST(CircleConnectionRating, SideAndReachCodesOfOneEnd) {
  // Circle r 10 at the origin; the end A, its neighbour B, the fillet R.
  struct Case {
    AcGePoint3d a, b;
    ConnectionHalf half;
    double fillet;
    int side, reach;
  };
  const AcGePoint3d c(0, 0, 0);
  const Case cases[] = {
      {{-3, -12, 0}, {-3, -40, 0}, ConnectionHalf::Exit, 5, 2, 4},     // ends short of the circle
      {{-3, -40, 0}, {-3, -12, 0}, ConnectionHalf::Exit, 5, 2, -2},    // the circle lies behind B
      {{3, -12, 0}, {3, -40, 0}, ConnectionHalf::Entry, 5, 2, 4},      // the mirrored entry
      {{-3, -5, 0}, {-3, -40, 0}, ConnectionHalf::Exit, 5, 2, 3},      // ends inside the circle
      {{-3, -30, 0}, {-3, -40, 0}, ConnectionHalf::Exit, 5, 2, 5},     // ends before the fillet zone
      {{-3, 30, 0}, {-3, -40, 0}, ConnectionHalf::Exit, 5, 2, 1},      // runs beyond the fillet zone
      {{-3, -12, 0}, {-3, -13, 0}, ConnectionHalf::Exit, 5, 2, -1},    // last segment too short
      {{12, -12, 0}, {12, -40, 0}, ConnectionHalf::Exit, 15, 1, 4},    // beside the circle, nearer than R
      {{20, -12, 0}, {20, -40, 0}, ConnectionHalf::Exit, 5, -1, 5},    // circle too far for R
      {{-20, -12, 0}, {-20, -40, 0}, ConnectionHalf::Exit, 5, -2, 5},  // circle on the other side
      {{12, -12, 0}, {12, -40, 0}, ConnectionHalf::Entry, 15, -2, 4},  // the same for the entry
      {{-3, -12, 0}, {-3, -12, 0}, ConnectionHalf::Exit, 5, -2, -2},   // an end of no length
  };
  for (const Case& k : cases) {
    const trf::EdgeEndRating e = trf::rateEdgeEnd(k.a, k.b, c, 10, k.fillet, k.half);
    EXPECT_EQ(e.side, k.side) << k.a.x << "," << k.a.y;
    EXPECT_EQ(e.reach, k.reach) << k.a.x << "," << k.a.y;
  }
  const trf::EdgeEndRating far = trf::rateEdgeEnd({20, -12, 0}, {20, -40, 0}, c, 10, 5, ConnectionHalf::Exit);
  EXPECT_DOUBLE_EQ(far.gap, 10);
  EXPECT_NEAR(far.dB, std::hypot(20, 40), 1e-12);
  EXPECT_EQ(far.s, 20);
}

TEST(CircleConnectionRating, EndChoice) {
  const auto rated = [](int side, int reach, double margin = 0, double s = 0) {
    trf::EdgeEndRating e;
    e.side = side;
    e.reach = reach;
    e.margin = margin;
    e.s = s;
    return e;
  };
  struct Case {
    trf::EdgeEndRating start, last;
    int chosen;
  };
  const Case cases[] = {
      {rated(2, -2), rated(2, 4), 1},
      {rated(2, 4), rated(2, -2), 0},
      {rated(2, 3), rated(2, 4), 1},
      {rated(1, 4), rated(2, 4), 1},
      {rated(2, 4, 3), rated(2, 4, 1), 0},
      {rated(2, 4, 1, 2), rated(2, 4, 1, -3), 1},
      {rated(2, 4, 1, 2), rated(2, 4, 1, 2), 0},
      {rated(-2, 4), rated(-1, 4), 1},
      {rated(0, 4), rated(-1, 4), 0},
      {rated(2, -1), rated(-1, 4), 1},
      {rated(2, -1), rated(2, -2), 0},
      {rated(2, -2), rated(2, -1), 1},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(trf::chooseEdgeEnd(cases[i].start, cases[i].last), cases[i].chosen) << i;
}

class CircleConnectionTest : public ov::test::CoreFixture {
 protected:
  void SetUp() override {
    ov::registerStandardHostCommands();
    CoreFixture::SetUp();
    trf::installTextDefaults();
    context_.sharedIds.assign(3, AcDbObjectId());
    context_.circleCon.exitRadius = context_.circleCon.entryRadius = 5;
    context_.sharedIds[0] = add(new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1), 10));
    context_.sharedIds[1] = add(new AcDbLine(AcGePoint3d(-3, -40, 0), AcGePoint3d(-3, -12, 0)));
    context_.sharedIds[2] = add(new AcDbLine(AcGePoint3d(3, -40, 0), AcGePoint3d(3, -12, 0)));
  }
  static AcDbObjectId add(AcDbEntity* entity) {
    AcDbObjectId id;
    trf::appendToModelSpace(id, entity);
    entity->close();
    return id;
  }
  static AcGePoint3d lineEnd(AcDbObjectId id) {
    AcDbLine* line = nullptr;
    acdbOpenObject(line, id, AcDb::kForRead);
    const AcGePoint3d p = line->endPoint();
    line->close();
    return p;
  }
  struct Arc {
    AcGePoint2d from, to;
    double bulge = 0;
  };
  std::vector<Arc> arcs() {
    std::vector<Arc> out;
    for (AcDbObjectId id : trf::test::modelSpaceIds<AcDbPolyline>(db())) {
      AcDbPolyline* pl = nullptr;
      acdbOpenObject(pl, id, AcDb::kForRead);
      Arc a;
      pl->getPointAt(0, a.from);
      pl->getPointAt(1, a.to);
      pl->getBulgeAt(0, a.bulge);
      pl->close();
      out.push_back(a);
    }
    return out;
  }
  trf::cTrafficDocCntx context_;
};

TEST_F(CircleConnectionTest, FilletsTangentToEdgeAndCircleAndNoPutsTheEdgesBack) {
  ov::ScopedScriptedDriver driver;
  driver->box(IDYES);
  EXPECT_FALSE(trf::constructCircleConnection(context_));
  const std::vector<Arc> a = arcs();
  ASSERT_EQ(a.size(), 2u);
  const double y = -std::sqrt(161.0);
  EXPECT_NEAR(a[0].from.x, -5.3333, 1e-4);  // exit first
  EXPECT_NEAR(a[0].from.y, -8.4591, 1e-4);
  EXPECT_NEAR(a[0].to.x, -3, 1e-12);
  EXPECT_NEAR(a[0].to.y, y, 1e-12);
  EXPECT_NEAR(a[0].bulge, -0.25754, 1e-5);
  EXPECT_NEAR(a[1].from.x, 5.3333, 1e-4);
  EXPECT_NEAR(a[1].to.x, 3, 1e-12);
  EXPECT_NEAR(a[1].bulge, 0.25754, 1e-5);
  EXPECT_NEAR(std::hypot(a[0].from.x, a[0].from.y), 10, 1e-12);  // on the circle
  EXPECT_NEAR(lineEnd(context_.sharedIds[1]).y, y, 1e-12);
  EXPECT_NEAR(lineEnd(context_.sharedIds[2]).y, y, 1e-12);

  // Again on the moved edges, refused: arcs erased, edges back where they were.
  driver->box(IDNO);
  trf::constructCircleConnection(context_);
  EXPECT_EQ(arcs().size(), 2u);
  EXPECT_NEAR(lineEnd(context_.sharedIds[1]).y, y, 1e-12);
  EXPECT_EQ(driver->pending(), 0u);
}

TEST_F(CircleConnectionTest, FailedHalvesReportAndAMissingEdgeIsSilent) {
  ov::ScopedScriptedDriver driver;
  // The exit radius cannot reach the circle from a far edge; no entry edge.
  trf::eraseEntity(context_.sharedIds[1]);
  context_.sharedIds[1] = add(new AcDbLine(AcGePoint3d(20, -40, 0), AcGePoint3d(20, -12, 0)));
  context_.sharedIds[2] = AcDbObjectId();
  driver->box(IDOK);
  trf::constructCircleConnection(context_);
  EXPECT_TRUE(arcs().empty());
  EXPECT_EQ(driver->pending(), 0u);  // no keep question after two failed halves
  EXPECT_TRUE(
      ov::transcript().contains(ov::TranscriptKind::MessageBox,
                                "Anbindung der Ausfahrt an Kreisverkehr nicht möglich!\n"
                                "Die Ausrundung der Ausfahrt muss zwischen 10.000 und 44.721 liegen."));
  // A radius of 0 from a settings file draws nothing undefined.
  context_.sharedIds[2] = add(new AcDbLine(AcGePoint3d(3, -40, 0), AcGePoint3d(3, -12, 0)));
  context_.circleCon.entryRadius = 0;
  driver->box(IDOK).box(IDOK);
  trf::constructCircleConnection(context_);
  EXPECT_TRUE(arcs().empty());
  EXPECT_EQ(lineEnd(context_.sharedIds[2]).y, -12);
}

}  // namespace
