// The spot-height module in the console host: pick runs of the command
// OVAX_3Dfall on new and saved drawings, judged by the drawing ovhost saves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "framework/tests/TestSupport.h"
#include "platform/cad/ads/ResBuf.h"
#include "platform/cad/db/Arc.h"
#include "platform/cad/db/BlockReference.h"
#include "platform/cad/db/BlockTableRecord.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/Dictionary.h"
#include "platform/cad/db/Line.h"
#include "platform/cad/db/Polyline.h"
#include "platform/cad/db/Polyline2d.h"
#include "platform/cad/db/SymbolTables.h"
#include "platform/cad/db/Text.h"
#include "platform/cad/dxf/DxfFile.h"

namespace ov::test {
namespace {

class VuzadHostTest : public ::testing::Test {
 protected:
  // Runs ovhost with the module on drawing in, saving to out.
  ProgramRun ovhost(const std::string& script, const std::string& in, const std::string& out) {
    writeBytes(home_ / "run.scr", script);
    return runProgram(std::string(OVHOST_PATH) + " --home " + home_ / "home" + " --load Vuzad --script " +
                      home_ / "run.scr" + " -o " + out + " " + in);
  }

  std::unique_ptr<AcDbDatabase> load(const std::string& path) {
    auto db = std::make_unique<AcDbDatabase>(false, true);
    DxfReadReport report;
    EXPECT_TRUE(readDxf(path, *db, report)) << report.error;
    return db;
  }

  // The model-space entities of a class.
  template <class T>
  std::vector<T*> all(AcDbDatabase& db) {
    std::vector<T*> found;
    AcDbBlockTable* table = nullptr;
    db.getBlockTable(table, AcDb::kForRead);
    AcDbBlockTableRecord* space = nullptr;
    table->getAt(ACDB_MODEL_SPACE, space, AcDb::kForRead);
    table->close();
    AcDbBlockTableRecordIterator* it = nullptr;
    space->newIterator(it);
    for (; !it->done(); it->step()) {
      AcDbEntity* entity = nullptr;
      if (it->getEntity(entity, AcDb::kForRead) != Acad::eOk) continue;
      if (T* typed = T::cast(entity); typed && entity->isA() == T::desc())
        found.push_back(typed);
      else
        entity->close();
    }
    delete it;
    space->close();
    return found;
  }
  template <class T>
  void closeAll(const std::vector<T*>& objects) {
    for (T* o : objects) o->close();
  }

  std::vector<std::string> attributes(AcDbBlockReference* reference) {
    std::vector<std::string> texts;
    AcDbObjectIterator* it = reference->attributeIterator();
    for (; !it->done(); it->step()) {
      AcDbAttribute* attribute = nullptr;
      if (acdbOpenObject(attribute, it->objectId(), AcDb::kForRead) != Acad::eOk) continue;
      texts.push_back(attribute->textString());
      attribute->close();
    }
    delete it;
    return texts;
  }

  static bool hasModuleData(AcDbObject* object) {
    ResBufPtr data(object->xData(nullptr));
    for (const resbuf* rb = data.get(); rb; rb = rb->rbnext)
      if (rb->restype == 1001 && std::string(rb->resval.rstring).rfind("Ovax_Slo_", 0) == 0) return true;
    return false;
  }

  std::vector<std::string> groupNames(AcDbDatabase& db) {
    std::vector<std::string> names;
    AcDbRegAppTable* table = nullptr;
    db.getRegAppTable(table, AcDb::kForRead);
    AcDbRegAppTableIterator* it = nullptr;
    table->newIterator(it);
    for (; !it->done(); it->step()) {
      AcDbObjectId id;
      it->getRecordId(id);
      const std::string name = AcDbDatabase::ovRecordName(id);
      if (name.rfind("Ovax_Slo_", 0) == 0) names.push_back(name);
    }
    delete it;
    table->close();
    return names;
  }

  std::int32_t startPointNumber(AcDbDatabase& db) {
    AcDbDictionary* nod = nullptr;
    db.getNamedObjectsDictionary(nod, AcDb::kForRead);
    AcDbObjectId dictId;
    nod->getAt("OVAX_3DFALL_DICT", dictId);
    nod->close();
    AcDbDictionary* dict = nullptr;
    if (acdbOpenObject(dict, dictId, AcDb::kForRead) != Acad::eOk) return -1;
    AcDbObjectId recordId;
    dict->getAt("STARTPOINTNUMBER", recordId);
    dict->close();
    AcDbXrecord* record = nullptr;
    if (acdbOpenObject(record, recordId, AcDb::kForRead) != Acad::eOk) return -1;
    resbuf* chain = nullptr;
    record->rbChain(&chain);
    record->close();
    ResBufPtr owned(chain);
    return chain && chain->restype == 90 ? static_cast<std::int32_t>(chain->resval.rlong) : -1;
  }

  ScratchFolder home_;
};

constexpr const char* kFirstRun =
    "OVAX_3Dfall\n@set 1011 off\n@set 1017 100\n@click 1009\n0,0,10\n10,0,9\n\n@click Cancel\n";

TEST_F(VuzadHostTest, APickRunOnANewDrawingLeavesPointsConnectionAndStorage) {
  const ProgramRun run = ovhost(kFirstRun, home_ / "new.dxf", home_ / "first.dxf");
  ASSERT_EQ(run.status, 0) << run.output;
  auto db = load(home_ / "first.dxf");

  auto points = all<AcDbBlockReference>(*db);
  ASSERT_EQ(points.size(), 2u);
  EXPECT_EQ(attributes(points[0]), (std::vector<std::string>{"h=10.0000m", "P100a"}));
  EXPECT_EQ(attributes(points[1]), (std::vector<std::string>{"h=9.0000m", "P101a"}));
  for (auto* p : points) EXPECT_TRUE(hasModuleData(p));
  closeAll(points);

  auto lines = all<AcDbLine>(*db);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(lines[0]->startPoint().isEqualTo(AcGePoint3d(0, 0, 10)));
  EXPECT_TRUE(lines[0]->endPoint().isEqualTo(AcGePoint3d(10, 0, 9)));
  EXPECT_TRUE(hasModuleData(lines[0]));
  closeAll(lines);

  auto arrows = all<AcDbPolyline>(*db);
  ASSERT_EQ(arrows.size(), 1u);
  const AcGePoint2d expected[] = {{4.5, 0.2}, {5.2, 0.2}, {5.5, 0.2}};
  ASSERT_EQ(arrows[0]->numVerts(), 3u);
  for (unsigned i = 0; i < 3; ++i) {
    AcGePoint2d p;
    arrows[0]->getPointAt(i, p);
    EXPECT_TRUE(p.isEqualTo(expected[i])) << i;
  }
  double start = -1, end = -1;
  arrows[0]->getWidthsAt(1, start, end);
  EXPECT_DOUBLE_EQ(start, 0.2);
  EXPECT_DOUBLE_EQ(end, 0.0);
  EXPECT_TRUE(hasModuleData(arrows[0]));
  closeAll(arrows);

  auto texts = all<AcDbText>(*db);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0]->textString(), "l=10.00");
  EXPECT_TRUE(texts[0]->alignmentPoint().isEqualTo(AcGePoint3d(5, 0.6, 0)));
  EXPECT_EQ(texts[1]->textString(), "-10.050-");
  EXPECT_TRUE(texts[1]->alignmentPoint().isEqualTo(AcGePoint3d(5, -0.2, 0)));
  for (auto* t : texts) EXPECT_TRUE(hasModuleData(t));
  closeAll(texts);

  EXPECT_EQ(startPointNumber(*db), 102);
  EXPECT_EQ(groupNames(*db).size(), 3u);
  EXPECT_NE(readBytes(home_ / "home/user/3Dfall.INI").find("StartingNumber=102"), std::string::npos);
  EXPECT_EQ(db->pdmode(), 0);
}

TEST_F(VuzadHostTest, ASecondRunRebuildsTheModelAndContinuesTheChain) {
  ASSERT_EQ(ovhost(kFirstRun, home_ / "new.dxf", home_ / "first.dxf").status, 0);
  const ProgramRun run = ovhost("OVAX_3Dfall\n@set 1011 off\n@click 1009\n10,0,9\n20,0,8\n\n@click Cancel\n",
                                home_ / "first.dxf", home_ / "second.dxf");
  ASSERT_EQ(run.status, 0) << run.output;
  auto db = load(home_ / "second.dxf");
  auto points = all<AcDbBlockReference>(*db);
  ASSERT_EQ(points.size(), 3u);
  EXPECT_EQ(attributes(points[2]), (std::vector<std::string>{"h=8.0000m", "P102a"}));
  closeAll(points);
  auto lines = all<AcDbLine>(*db);
  EXPECT_EQ(lines.size(), 2u);
  closeAll(lines);
  EXPECT_EQ(groupNames(*db).size(), 5u);
  EXPECT_EQ(startPointNumber(*db), 103);
}

TEST_F(VuzadHostTest, AnArcKeywordDrawsAThreeDimensionalArc) {
  const ProgramRun run =
      ovhost("OVAX_3Dfall\n@set 1011 off\n@click 1009\n0,0,10\na\n5,5\n10,0,9\n\n@click Cancel\n",
             home_ / "new.dxf", home_ / "arc.dxf");
  ASSERT_EQ(run.status, 0) << run.output;
  auto db = load(home_ / "arc.dxf");
  auto curves = all<AcDb3dPolyline>(*db);
  ASSERT_EQ(curves.size(), 1u);
  std::vector<AcGePoint3d> vertices;
  AcDbObjectIterator* it = curves[0]->vertexIterator();
  for (; !it->done(); it->step()) {
    AcDb3dPolylineVertex* v = nullptr;
    if (acdbOpenObject(v, it->objectId(), AcDb::kForRead) != Acad::eOk) continue;
    vertices.push_back(v->position());
    v->close();
  }
  delete it;
  closeAll(curves);
  ASSERT_EQ(vertices.size(), 18u);
  for (const AcGePoint3d& v : vertices) EXPECT_NEAR(std::hypot(v.x - 5.0, v.y), 5.0, 1e-9);
  EXPECT_TRUE(vertices.front().isEqualTo(AcGePoint3d(10, 0, 9)) ||
              vertices.front().isEqualTo(AcGePoint3d(0, 0, 10)));
}

TEST_F(VuzadHostTest, MovingAPointBlockDragsItsConnectionAndErasingALineTakesItsAnnotations) {
  ASSERT_EQ(ovhost(kFirstRun, home_ / "new.dxf", home_ / "first.dxf").status, 0);
  std::string point, line, slopeText;
  {
    auto db = load(home_ / "first.dxf");
    for (auto* p : all<AcDbBlockReference>(*db)) {
      if (p->position().isEqualTo(AcGePoint3d(10, 0, 9))) point = p->objectId().handle().text();
      p->close();
    }
    for (auto* l : all<AcDbLine>(*db)) {
      line = l->objectId().handle().text();
      l->close();
    }
    for (auto* t : all<AcDbText>(*db)) {
      if (t->textString() == "l=10.00") slopeText = t->objectId().handle().text();
      t->close();
    }
  }
  const ProgramRun moved =
      ovhost("MOVE\n#" + point + "\n\n0,0,0\n0,5,0\n", home_ / "first.dxf", home_ / "moved.dxf");
  ASSERT_EQ(moved.status, 0) << moved.output;
  {
    auto db = load(home_ / "moved.dxf");
    auto lines = all<AcDbLine>(*db);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0]->endPoint().isEqualTo(AcGePoint3d(10, 5, 9)));
    EXPECT_TRUE(hasModuleData(lines[0]));
    closeAll(lines);
    auto points = all<AcDbBlockReference>(*db);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_TRUE(points[1]->position().isEqualTo(AcGePoint3d(10, 5, 9)));
    EXPECT_TRUE(hasModuleData(points[1]));
    closeAll(points);
  }
  // An erased slope text comes back; an erased line takes the arrow, the
  // texts and (DeleteFreePts) the points left alone with it.
  const ProgramRun erased = ovhost("ERASE\n#" + slopeText + "\n\nERASE\n#" + line + "\n\n",
                                   home_ / "first.dxf", home_ / "erased.dxf");
  ASSERT_EQ(erased.status, 0) << erased.output;
  auto db = load(home_ / "erased.dxf");
  EXPECT_TRUE(all<AcDbText>(*db).empty());
  EXPECT_TRUE(all<AcDbPolyline>(*db).empty());
  EXPECT_TRUE(all<AcDbLine>(*db).empty());
  EXPECT_TRUE(all<AcDbBlockReference>(*db).empty());
}

TEST_F(VuzadHostTest, SnapsFindPointsAndConnectionsWithTheirHeights) {
  ASSERT_EQ(ovhost(kFirstRun, home_ / "new.dxf", home_ / "first.dxf").status, 0);
  const ProgramRun run = ovhost(
      "OVAX_3Dfall\n@set 3352 on\n@set 3351 on\n@click Cancel\n"
      "CIRCLE\n_POINTend\n0,0\n1\n"
      "CIRCLE\n5,3,0\n1\nCIRCLE\n_PERPend\n5,0.05\n1\n"
      "CIRCLE\n_nea\n2,0.01\n1\n",
      home_ / "first.dxf", home_ / "snapped.dxf");
  ASSERT_EQ(run.status, 0) << run.output;
  auto db = load(home_ / "snapped.dxf");
  auto circles = all<AcDbCircle>(*db);
  ASSERT_EQ(circles.size(), 4u) << run.output;
  EXPECT_TRUE(circles[0]->center().isEqualTo(AcGePoint3d(0, 0, 10))) << circles[0]->center().z;
  // The last point (5,3,0) drops its perpendicular onto the line in plan.
  EXPECT_TRUE(circles[2]->center().isEqualTo(AcGePoint3d(5, 0, 9.5)))
      << circles[2]->center().x << "," << circles[2]->center().y << "," << circles[2]->center().z
      << run.output;
  // A nearest snap on the line takes the line's height there.
  EXPECT_NEAR(circles[3]->center().z, 9.8, 1e-9);
  EXPECT_NEAR(circles[3]->center().x, 2.0, 1e-9);
  closeAll(circles);
}

TEST_F(VuzadHostTest, UndoAndRedoOfAMoveRebuildTheModelFromTheDrawing) {
  ASSERT_EQ(ovhost(kFirstRun, home_ / "new.dxf", home_ / "first.dxf").status, 0);
  std::string point;
  {
    auto db = load(home_ / "first.dxf");
    for (auto* p : all<AcDbBlockReference>(*db)) {
      if (p->position().isEqualTo(AcGePoint3d(10, 0, 9))) point = p->objectId().handle().text();
      p->close();
    }
  }
  const std::string move = "MOVE\n#" + point + "\n\n0,0,0\n0,5,0\n";
  // After UNDO the model knows the point at its old place again: picking
  // it there continues the chain from it (no fourth point).
  const ProgramRun undone =
      ovhost(move + "UNDO\n1\nOVAX_3Dfall\n@set 1011 off\n@click 1009\n10,0,9\n20,0,8\n\n@click Cancel\n",
             home_ / "first.dxf", home_ / "undone.dxf");
  ASSERT_EQ(undone.status, 0) << undone.output;
  {
    auto db = load(home_ / "undone.dxf");
    auto points = all<AcDbBlockReference>(*db);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_TRUE(points[1]->position().isEqualTo(AcGePoint3d(10, 0, 9)));
    EXPECT_EQ(attributes(points[2]), (std::vector<std::string>{"h=8.0000m", "P102a"}));
    closeAll(points);
    auto lines = all<AcDbLine>(*db);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[0]->endPoint().isEqualTo(AcGePoint3d(10, 0, 9)));
    closeAll(lines);
    EXPECT_EQ(groupNames(*db).size(), 5u);
  }
  // REDO brings the move back, and the model with it.
  const ProgramRun redone = ovhost(
      move + "UNDO\n1\nREDO\nOVAX_3Dfall\n@set 1011 off\n@click 1009\n10,5,9\n20,0,8\n\n@click Cancel\n",
      home_ / "first.dxf", home_ / "redone.dxf");
  ASSERT_EQ(redone.status, 0) << redone.output;
  auto db = load(home_ / "redone.dxf");
  auto points = all<AcDbBlockReference>(*db);
  ASSERT_EQ(points.size(), 3u);
  EXPECT_TRUE(points[1]->position().isEqualTo(AcGePoint3d(10, 5, 9)));
  closeAll(points);
  auto lines = all<AcDbLine>(*db);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(lines[0]->endPoint().isEqualTo(AcGePoint3d(10, 5, 9)));
  closeAll(lines);
}

TEST_F(VuzadHostTest, ForeignDataAndKeepFlagsSurviveSaveAs) {
  ASSERT_EQ(ovhost(kFirstRun, home_ / "new.dxf", home_ / "first.dxf").status, 0);
  std::vector<std::string> before;
  {
    // Another application's data on the line and a point, a kept name on
    // the point and a kept slope text.
    auto db = load(home_ / "first.dxf");
    before = groupNames(*db);
    for (const char* app : {"OTHER_APP", "OVAX_KEEP_NAME_ST", "OVAX_KEEP_POS_ST"}) {
      AcDbRegAppTable* table = nullptr;
      db->getRegAppTable(table, AcDb::kForWrite);
      auto* record = new AcDbRegAppTableRecord;
      record->setName(app);
      table->add(record);
      record->close();
      table->close();
    }
    const auto tag = [](AcDbObject* object, const char* app, const char* text) {
      ResBufPtr data(acutBuildList(1001, app, 1000, text, 0));
      ASSERT_EQ(object->upgradeOpen(), Acad::eOk);
      ASSERT_EQ(object->setXData(data.get()), Acad::eOk);
      object->close();
    };
    auto lines = all<AcDbLine>(*db);
    tag(lines[0], "OTHER_APP", "line");
    auto points = all<AcDbBlockReference>(*db);
    tag(points[0], "OTHER_APP", "point");
    points[1]->close();
    auto refreshed = all<AcDbBlockReference>(*db);
    tag(refreshed[0], "OVAX_KEEP_NAME_ST", "TRUE");
    refreshed[1]->close();
    for (auto* t : all<AcDbText>(*db))
      if (t->textString() == "l=10.00")
        tag(t, "OVAX_KEEP_POS_ST", "TRUE");
      else
        t->close();
    std::string error;
    ASSERT_TRUE(writeDxf(*db, home_ / "tagged.dxf", &error)) << error;
  }
  const ProgramRun run =
      ovhost("SAVEAS\n" + home_ / "saved.dxf" + "\n", home_ / "tagged.dxf", home_ / "out.dxf");
  ASSERT_EQ(run.status, 0) << run.output;
  auto db = load(home_ / "saved.dxf");
  // The save wrote the model anew (fresh group names) ...
  const std::vector<std::string> after = groupNames(*db);
  ASSERT_EQ(after.size(), 3u);
  for (const std::string& name : after) EXPECT_EQ(std::count(before.begin(), before.end(), name), 0) << name;
  const auto has = [](AcDbObject* object, const char* app) {
    ResBufPtr data(object->xData(app));
    return data != nullptr;
  };
  // ... and kept the other application's data and the flags.
  auto lines = all<AcDbLine>(*db);
  EXPECT_TRUE(has(lines[0], "OTHER_APP"));
  EXPECT_TRUE(hasModuleData(lines[0]));
  closeAll(lines);
  auto points = all<AcDbBlockReference>(*db);
  EXPECT_TRUE(has(points[0], "OTHER_APP"));
  EXPECT_TRUE(has(points[0], "OVAX_KEEP_NAME_ST"));
  EXPECT_TRUE(hasModuleData(points[0]));
  closeAll(points);
  for (auto* t : all<AcDbText>(*db)) {
    EXPECT_EQ(has(t, "OVAX_KEEP_POS_ST"), t->textString() == "l=10.00") << t->textString();
    t->close();
  }
}

TEST_F(VuzadHostTest, UndoInAPickRunTakesBackItsSteps) {
  struct Case {
    const char* picks;
    std::size_t points, lines;
    int startNumber;
  } cases[] = {
      {"0,0,10\nu\n", 0, 0, 101},                    // the first point: the run ends (its number stays used)
      {"0,0,10\n10,0,9\n20,0,8\nu\n\n", 2, 1, 102},  // the last connection and its point
      {"0,0,10\n10,0,9\nu\n10,5,9\n\n", 2, 1, 102},  // and the run goes on from the point before
      {"0,0,10\n10,0,9\nu\nu\n", 0, 0, 101},         // back to the start
  };
  for (const Case& c : cases) {
    const std::string script =
        std::string("OVAX_3Dfall\n@set 1011 off\n@set 1017 100\n@click 1009\n") + c.picks + "@click Cancel\n";
    const ProgramRun run = ovhost(script, home_ / "new.dxf", home_ / "undo.dxf");
    ASSERT_EQ(run.status, 0) << c.picks << run.output;
    auto db = load(home_ / "undo.dxf");
    auto points = all<AcDbBlockReference>(*db);
    EXPECT_EQ(points.size(), c.points) << c.picks;
    closeAll(points);
    auto lines = all<AcDbLine>(*db);
    EXPECT_EQ(lines.size(), c.lines) << c.picks;
    if (c.lines == 1 && std::string(c.picks).find("10,5,9") != std::string::npos) {
      EXPECT_TRUE(lines[0]->endPoint().isEqualTo(AcGePoint3d(10, 5, 9)));
    }
    closeAll(lines);
    EXPECT_EQ(all<AcDbPolyline>(*db).size(), c.lines) << c.picks;
    EXPECT_EQ(startPointNumber(*db), c.startNumber) << c.picks;
  }
}

TEST_F(VuzadHostTest, UndoOfAPointThatSplitAConnectionJoinsItAgain) {
  ASSERT_EQ(ovhost(kFirstRun, home_ / "new.dxf", home_ / "first.dxf").status, 0);
  const ProgramRun split = ovhost("OVAX_3Dfall\n@set 1011 off\n@click 1009\n5,0,9.5\n\n@click Cancel\n",
                                  home_ / "first.dxf", home_ / "split.dxf");
  ASSERT_EQ(split.status, 0) << split.output;
  {
    auto db = load(home_ / "split.dxf");
    EXPECT_EQ(all<AcDbBlockReference>(*db).size(), 3u);
    EXPECT_EQ(all<AcDbLine>(*db).size(), 2u);
  }
  const ProgramRun joined = ovhost("OVAX_3Dfall\n@set 1011 off\n@click 1009\n5,0,9.5\nu\n@click Cancel\n",
                                   home_ / "first.dxf", home_ / "joined.dxf");
  ASSERT_EQ(joined.status, 0) << joined.output;
  auto db = load(home_ / "joined.dxf");
  auto points = all<AcDbBlockReference>(*db);
  EXPECT_EQ(points.size(), 2u);
  closeAll(points);
  auto lines = all<AcDbLine>(*db);
  ASSERT_EQ(lines.size(), 1u);
  const AcGePoint3d a = lines[0]->startPoint(), b = lines[0]->endPoint();
  EXPECT_TRUE((a.isEqualTo(AcGePoint3d(0, 0, 10)) && b.isEqualTo(AcGePoint3d(10, 0, 9))) ||
              (b.isEqualTo(AcGePoint3d(0, 0, 10)) && a.isEqualTo(AcGePoint3d(10, 0, 9))));
  closeAll(lines);
  EXPECT_EQ(all<AcDbPolyline>(*db).size(), 1u);
}

TEST_F(VuzadHostTest, TheDirectionOptionContinuesTheLineOfTheLastTwoPoints) {
  const ProgramRun run =
      ovhost("OVAX_3Dfall\n@set 1011 off\n@set 3284 on\n@click 1009\n0,0,0\n1,0,1\n1,2,0\n\n@click Cancel\n",
             home_ / "new.dxf", home_ / "direction.dxf");
  ASSERT_EQ(run.status, 0) << run.output;
  auto db = load(home_ / "direction.dxf");
  auto points = all<AcDbBlockReference>(*db);
  ASSERT_EQ(points.size(), 3u);
  const AcGePoint3d p = points[2]->position();
  EXPECT_NEAR(p.x, 2.5811388, 1e-6);
  EXPECT_NEAR(p.y, 0.0, 1e-9);
  EXPECT_NEAR(p.z, 2.5811388, 1e-6);
  closeAll(points);
}

}  // namespace
}  // namespace ov::test
