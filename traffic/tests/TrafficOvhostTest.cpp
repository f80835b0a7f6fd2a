// The traffic commands run by the console host from a script on a drawing
// written here; the saved drawing is read back and checked.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "framework/tests/TestSupport.h"
#include "platform/cad/db/Arc.h"
#include "platform/cad/db/BlockTableRecord.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/Line.h"
#include "platform/cad/db/Polyline.h"
#include "platform/cad/dxf/DxfFile.h"

namespace {

class TrafficOvhostTest : public ::testing::Test {
 protected:
  void SetUp() override { ov::installDxfDrawingFiles(); }

  // Appends to the drawing the script runs on; the entity's handle.
  std::string add(AcDbEntity* entity) {
    AcDbBlockTableRecord* model = nullptr;
    EXPECT_EQ(acdbOpenObject(model, drawing_.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    AcDbObjectId id;
    model->appendAcDbEntity(id, entity);
    entity->close();
    model->close();
    return id.handle().text();
  }
  ov::test::ProgramRun run(const std::string& script) {
    EXPECT_TRUE(ov::writeDxf(drawing_, home_ / "in.dxf"));
    ov::test::writeBytes(home_ / "run.scr", script);
    const ov::test::ProgramRun host = ov::test::runProgram(
        std::string(OVHOST_PATH) + " --home " + (home_ / "host") + " --load Traffic --script " +
        (home_ / "run.scr") + " -o " + (home_ / "out.dxf") + " " + (home_ / "in.dxf"));
    result_ = std::make_unique<AcDbDatabase>(false, true);
    ov::DxfReadReport report;
    if (host.status == 0) {
      EXPECT_TRUE(ov::readDxf(home_ / "out.dxf", *result_, report));
    }
    return host;
  }
  // The saved drawing's model-space entities of one class, in drawing order.
  template <class T>
  std::vector<T*> saved() {
    std::vector<T*> out;
    AcDbBlockTableRecord* model = nullptr;
    if (acdbOpenObject(model, result_->modelSpaceId(), AcDb::kForRead) != Acad::eOk) return out;
    AcDbBlockTableRecordIterator* it = nullptr;
    model->newIterator(it);
    for (; !it->done(); it->step()) {
      AcDbEntity* e = nullptr;
      if (it->getEntity(e, AcDb::kForRead) != Acad::eOk) continue;
      if (T* t = T::cast(e)) out.push_back(t);
      e->close();
    }
    delete it;
    model->close();
    return out;
  }

  ov::test::ScratchFolder home_;
  AcDbDatabase drawing_{true, false};
  std::unique_ptr<AcDbDatabase> result_;
};

TEST_F(TrafficOvhostTest, ConnectionFilletsBothEdgesAndMovesTheirEnds) {
  const std::string circle = add(new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1), 10));
  const std::string left = add(new AcDbLine(AcGePoint3d(-3, -40, 0), AcGePoint3d(-3, -12, 0)));
  const std::string right = add(new AcDbLine(AcGePoint3d(3, -40, 0), AcGePoint3d(3, -12, 0)));
  const ov::test::ProgramRun host =
      run("Ovax_TrfCircleConnection\n@click 7113\n#" + circle + "@10,0\n@click 7036\n#" + left +
          "@-3,-20\n@click 7037\n#" + right + "@3,-20\n@set 7115 5\n@set 7114 5\n@click OK\n@box Yes\n");
  ASSERT_EQ(host.status, 0) << host.output;
  const std::vector<AcDbPolyline*> arcs = saved<AcDbPolyline>();
  ASSERT_EQ(arcs.size(), 2u) << host.output;
  const double y = -12.6886;
  const struct {
    double x0, y0, x1, bulge;
  } expected[2] = {{-5.3333, -8.4591, -3, -0.25754}, {5.3333, -8.4591, 3, 0.25754}};
  for (int i = 0; i < 2; ++i) {
    AcGePoint2d p, q;
    double bulge = 0;
    arcs[i]->getPointAt(0, p);
    arcs[i]->getPointAt(1, q);
    arcs[i]->getBulgeAt(0, bulge);
    EXPECT_NEAR(p.x, expected[i].x0, 1e-4) << i;
    EXPECT_NEAR(p.y, expected[i].y0, 1e-4) << i;
    EXPECT_NEAR(q.x, expected[i].x1, 1e-9) << i;
    EXPECT_NEAR(q.y, y, 1e-4) << i;
    EXPECT_NEAR(bulge, expected[i].bulge, 1e-5) << i;
  }
  const std::vector<AcDbLine*> edges = saved<AcDbLine>();
  ASSERT_EQ(edges.size(), 2u);
  for (AcDbLine* edge : edges) {
    EXPECT_NEAR(edge->endPoint().y, y, 1e-4);
    EXPECT_EQ(edge->startPoint().y, -40);
  }
  const std::string ini = ov::test::readBytes(home_ / "host/user/Traffic_CirCon.ini");
  EXPECT_NE(ini.find("CircleConGatewayOut=5.00000"), std::string::npos) << ini;
}

TEST_F(TrafficOvhostTest, RefusedConnectionPutsTheEdgesBack) {
  const std::string circle = add(new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1), 10));
  const std::string left = add(new AcDbLine(AcGePoint3d(-3, -40, 0), AcGePoint3d(-3, -12, 0)));
  const std::string right = add(new AcDbLine(AcGePoint3d(3, -40, 0), AcGePoint3d(3, -12, 0)));
  const ov::test::ProgramRun host =
      run("Ovax_TrfCircleConnection\n@click 7113\n#" + circle + "@10,0\n@click 7036\n#" + left +
          "@-3,-20\n@click 7037\n#" + right +
          "@3,-20\n@set 7115 5\n@set 7114 5\n@click 8\n@box No\n@click Cancel\n");
  ASSERT_EQ(host.status, 0) << host.output;
  EXPECT_TRUE(saved<AcDbPolyline>().empty());
  for (AcDbLine* edge : saved<AcDbLine>()) EXPECT_EQ(edge->endPoint().y, -12);
}

}  // namespace
