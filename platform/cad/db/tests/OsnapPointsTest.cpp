// The snap points the entity classes give for the host's snap modes.
#include "platform/cad/db/Entity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "platform/cad/db/Arc.h"
#include "platform/cad/db/BlockReference.h"
#include "platform/cad/db/Line.h"
#include "platform/cad/db/Polyline.h"
#include "platform/cad/db/SimpleEntities.h"
#include "platform/cad/db/Text.h"

namespace {

// The path is an L, from (0, 0) to (10, 0) to (10, 10), so the open form has two segments. Closing
// it adds a third one from (10, 10) back to (0, 0), whose middle is (5, 5).
std::unique_ptr<AcDbEntity> polyline(bool closed) {
  auto p = std::make_unique<AcDbPolyline>();
  p->addVertexAt(0, {0, 0});
  p->addVertexAt(1, {10, 0});
  p->addVertexAt(2, {10, 10});
  p->setClosed(closed);
  return p;
}

// One row of the table below. An empty expected list means the call still succeeds but adds no
// point. The points are compared by index, so their order counts as well as their values.
struct Case {
  const char* what;
  std::function<std::unique_ptr<AcDbEntity>()> make;
  AcDb::OsnapMode mode;
  AcGePoint3d pick, last;
  std::vector<AcGePoint3d> expected;
};

// A mode that does not fit an entity, such as the centre of a line, must still answer eOk here and
// leave the array empty. The test after this one covers the class that answers eNotApplicable
// instead.
TEST(OsnapPointsTest, EachEntityGivesThePointsOfItsModes) {
  const auto line = [] { return std::make_unique<AcDbLine>(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)); };
  const auto circle = [] {
    return std::make_unique<AcDbCircle>(AcGePoint3d(5, 5, 0), AcGeVector3d(0, 0, 1), 2);
  };
  // A quarter circle of radius 2 from angle 0 to 90 degrees, so it starts at (2, 0), ends at (0,
  // 2) and touches just those two quadrants.
  const auto arc = [] { return std::make_unique<AcDbArc>(AcGePoint3d(0, 0, 0), 2, 0, std::numbers::pi / 2); };
  // The arc's middle lies at 45 degrees, where x and y are both 2 * cos(45°), the square root of
  // 2.
  const double h = std::sqrt(2.0);
  // Only the nearest row sets a pick point and only the perpendicular row sets a last point. The
  // perpendicular foot, x = 14, lies past the line's end at 10, so the result must not be clamped
  // to the segment.
  const Case cases[] = {
      {"line ends", line, AcDb::kOsModeEnd, {}, {}, {{0, 0, 0}, {10, 0, 0}}},
      {"line middle", line, AcDb::kOsModeMid, {}, {}, {{5, 0, 0}}},
      {"line nearest, seen from above", line, AcDb::kOsModeNear, {3, 2, 5}, {}, {{3, 0, 0}}},
      {"line perpendicular from the last point, beyond its end",
       line,
       AcDb::kOsModePerp,
       {},
       {14, -3, 0},
       {{14, 0, 0}}},
      {"line has no centre", line, AcDb::kOsModeCen, {}, {}, {}},
      {"circle centre", circle, AcDb::kOsModeCen, {}, {}, {{5, 5, 0}}},
      {"circle quadrants", circle, AcDb::kOsModeQuad, {}, {}, {{7, 5, 0}, {5, 7, 0}, {3, 5, 0}, {5, 3, 0}}},
      {"circle has no ends", circle, AcDb::kOsModeEnd, {}, {}, {}},
      {"arc ends", arc, AcDb::kOsModeEnd, {}, {}, {{2, 0, 0}, {0, 2, 0}}},
      {"arc middle", arc, AcDb::kOsModeMid, {}, {}, {{h, h, 0}}},
      {"arc centre", arc, AcDb::kOsModeCen, {}, {}, {{0, 0, 0}}},
      {"arc quadrants it passes", arc, AcDb::kOsModeQuad, {}, {}, {{2, 0, 0}, {0, 2, 0}}},
      {"polyline vertices",
       [] { return polyline(false); },
       AcDb::kOsModeEnd,
       {},
       {},
       {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}},
      {"polyline segment middles",
       [] { return polyline(false); },
       AcDb::kOsModeMid,
       {},
       {},
       {{5, 0, 0}, {10, 5, 0}}},
      {"closed polyline closing segment",
       [] { return polyline(true); },
       AcDb::kOsModeMid,
       {},
       {},
       {{5, 0, 0}, {10, 5, 0}, {5, 5, 0}}},
      {"point node",
       [] { return std::make_unique<AcDbPoint>(AcGePoint3d(1, 2, 3)); },
       AcDb::kOsModeNode,
       {},
       {},
       {{1, 2, 3}}},
      {"point has no ends",
       [] { return std::make_unique<AcDbPoint>(AcGePoint3d(1, 2, 3)); },
       AcDb::kOsModeEnd,
       {},
       {},
       {}},
      {"text insertion",
       [] { return std::make_unique<AcDbText>(AcGePoint3d(4, 5, 0), "T"); },
       AcDb::kOsModeIns,
       {},
       {},
       {{4, 5, 0}}},
      {"block insertion",
       [] { return std::make_unique<AcDbBlockReference>(AcGePoint3d(7, 8, 0), AcDbObjectId()); },
       AcDb::kOsModeIns,
       {},
       {},
       {{7, 8, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::unique_ptr<AcDbEntity> e = c.make();
    AcGePoint3dArray points;
    AcDbIntArray ids;
    EXPECT_EQ(e->getOsnapPoints(c.mode, 0, c.pick, c.last, AcGeMatrix3d(), points, ids), Acad::eOk);
    // The loop below indexes the expected points by the size of the answer, so a differing count
    // has to stop the test before an access past the end.
    ASSERT_EQ(points.size(), c.expected.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
      EXPECT_NEAR(points[i].x, c.expected[i].x, 1e-9) << i;
      EXPECT_NEAR(points[i].y, c.expected[i].y, 1e-9) << i;
      EXPECT_NEAR(points[i].z, c.expected[i].z, 1e-9) << i;
    }
  }
}

// A face is the counterexample to the table: its status tells the caller that the class has no
// snap points, and the array must stay as empty as it was passed in.
TEST(OsnapPointsTest, EntitiesWithoutSnapPointsSayItIsNotApplicable) {
  AcDbFace face;
  AcGePoint3dArray points;
  AcDbIntArray ids;
  EXPECT_EQ(face.getOsnapPoints(AcDb::kOsModeEnd, 0, {}, {}, AcGeMatrix3d(), points, ids),
            Acad::eNotApplicable);
  EXPECT_TRUE(points.empty());
}

}  // namespace
