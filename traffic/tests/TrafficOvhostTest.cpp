// The traffic commands run by the console host from a script on a drawing
// written here; the saved drawing is read back and checked.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "framework/tests/TestSupport.h"
#include "platform/cad/db/Arc.h"
#include "platform/cad/db/BlockReference.h"
#include "platform/cad/db/BlockTableRecord.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/Dictionary.h"
#include "platform/cad/db/Hatch.h"
#include "platform/cad/db/Line.h"
#include "platform/cad/db/Polyline.h"
#include "platform/cad/db/Polyline2d.h"
#include "platform/cad/db/Text.h"
#include "platform/cad/dxf/DxfFile.h"
#include "traffic/tests/ModelSpace.h"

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
  // A roundabout's circle and two road edges leading to it; the script that
  // opens the connection dialog and picks the three.
  std::string connectionPicks() {
    const std::string circle = add(new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1), 10));
    const std::string left = add(new AcDbLine(AcGePoint3d(-3, -40, 0), AcGePoint3d(-3, -12, 0)));
    const std::string right = add(new AcDbLine(AcGePoint3d(3, -40, 0), AcGePoint3d(3, -12, 0)));
    return "Ovax_TrfCircleConnection\n@click 7113\n#" + circle + "@10,0\n@click 7036\n#" + left +
           "@-3,-20\n@click 7037\n#" + right + "@3,-20\n";
  }
  // options: further host options, such as --calls.
  ov::test::ProgramRun run(const std::string& script, const std::string& options = "") {
    EXPECT_TRUE(ov::writeDxf(drawing_, home_ / "in.dxf"));
    return runOn(home_ / "in.dxf", script, options);
  }
  // The script run on a drawing file, saved to out.dxf and read back.
  ov::test::ProgramRun runOn(const std::string& drawing, const std::string& script,
                             const std::string& options = "") {
    ov::test::writeBytes(home_ / "run.scr", script);
    const ov::test::ProgramRun host = ov::test::runProgram(
        std::string(OVHOST_PATH) + " --home " + (home_ / "host") + " --load Traffic " + options +
        " --script " + (home_ / "run.scr") + " -o " + (home_ / "out.dxf") + " " + drawing);
    result_ = std::make_unique<AcDbDatabase>(false, true);
    ov::DxfReadReport report;
    if (host.status == 0) {
      EXPECT_TRUE(ov::readDxf(home_ / "out.dxf", *result_, report));
      for (const ov::DxfNote& note : report.notes.list())
        if (note.repair) ADD_FAILURE() << "line " << note.line << ": " << note.text;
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

  // A drawing written by the outside library ezdxf with the Python lines
  // given (`doc` the drawing, `msp` its model space; what they print is
  // answered), written to ez.dxf.
  std::string ezdxfDrawing(const std::string& lines) {
    ov::test::writeBytes(home_ / "make.py", "import ezdxf, sys\ndoc = ezdxf.new()\nmsp = doc.modelspace()\n" +
                                                lines + "doc.saveas(sys.argv[1])\n");
    const ov::test::ProgramRun made =
        ov::test::runProgram("/usr/bin/python3 " + (home_ / "make.py") + " " + (home_ / "ez.dxf"));
    EXPECT_EQ(made.status, 0) << made.output;
    std::string out = made.output;
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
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

// The keep question after an error box about a typed value carries the
// module's caption, not the error box's.
TEST_F(TrafficOvhostTest, TheKeepQuestionAfterAnInputErrorHasTheModulesCaption) {
  const ov::test::ProgramRun host =
      run(connectionPicks() + "@set 7115 abc\n@set 7114 5\n@box OK\n@set 7115 5\n@click OK\n@box Yes\n");
  ASSERT_EQ(host.status, 0) << host.output;
  EXPECT_NE(host.output.find("[Message box] OV·HORTAVO Verkehr - Fehler: Unzulässige Werteingabe!"),
            std::string::npos)
      << host.output;
  EXPECT_NE(host.output.find("[Message box] OV·HORTAVO: Soll diese Kontruktion übernommen werden ?"),
            std::string::npos)
      << host.output;
  EXPECT_EQ(saved<AcDbPolyline>().size(), 2u);
}

TEST_F(TrafficOvhostTest, RefusedConnectionPutsTheEdgesBack) {
  const ov::test::ProgramRun host =
      run(connectionPicks() + "@set 7115 5\n@set 7114 5\n@click 8\n@box No\n@click Cancel\n");
  ASSERT_EQ(host.status, 0) << host.output;
  EXPECT_TRUE(saved<AcDbPolyline>().empty());
  for (AcDbLine* edge : saved<AcDbLine>()) EXPECT_EQ(edge->endPoint().y, -12);
}

TEST_F(TrafficOvhostTest, RaisedEdgesKeepTheirHeightsWhetherAConnectionIsKeptOrRefused) {
  const std::string circle = add(new AcDbCircle(AcGePoint3d(0, 0, 5), AcGeVector3d(0, 0, 1), 10));
  const std::string left = add(new AcDbLine(AcGePoint3d(-3, -40, 5), AcGePoint3d(-3, -12, 5)));
  const std::string right = add(new AcDbLine(AcGePoint3d(3, -40, 5), AcGePoint3d(3, -12, 5)));
  const std::string picks = "Ovax_TrfCircleConnection\n@click 7113\n#" + circle + "@10,0\n@click 7036\n#" +
                            left + "@-3,-20\n@click 7037\n#" + right + "@3,-20\n@set 7115 5\n@set 7114 5\n";
  const struct {
    const char* answer;
    double endY;
  } cases[] = {{"No", -12}, {"Yes", -12.6886}};
  for (const auto& c : cases) {
    const ov::test::ProgramRun host = run(picks + "@click 8\n@box " + c.answer + "\n@click Cancel\n");
    ASSERT_EQ(host.status, 0) << host.output;
    const std::vector<AcDbLine*> edges = saved<AcDbLine>();
    ASSERT_EQ(edges.size(), 2u) << c.answer;
    for (AcDbLine* edge : edges) {
      EXPECT_EQ(edge->startPoint(), AcGePoint3d(edge->startPoint().x, -40, 5)) << c.answer;
      EXPECT_NEAR(edge->endPoint().y, c.endY, 1e-4) << c.answer;
      EXPECT_EQ(edge->endPoint().z, 5) << c.answer;
    }
  }
}

TEST_F(TrafficOvhostTest, CompoundCurveTieInFollowsEachEdgeAndNoGivesBackExactlyWhatWasThere) {
  // The entry edge climbs 1 in 5 towards the corner; the exit edge lies at 5.
  const std::string entry = add(new AcDbLine(AcGePoint3d(0, -30, 2), AcGePoint3d(0, -5, 7)));
  const std::string exit = add(new AcDbLine(AcGePoint3d(30, 0, 5), AcGePoint3d(5, 0, 5)));
  const std::string picks = "Ovax_TrfEllipticalCurve\n@click 7068\n#" + entry + "@0,-20\n@click 7069\n#" +
                            exit + "@20,0\n@set 7078 10\n@click 8\n@box ";
  const struct {
    const char* answer;
    AcGePoint3d entryEnd, exitEnd;
  } cases[] = {{"No\n@click Cancel\n", {0, -5, 7}, {5, 0, 5}}, {"Yes\n", {0, -10, 6}, {10, 0, 5}}};
  for (const auto& c : cases) {
    const ov::test::ProgramRun host = run(picks + c.answer);
    ASSERT_EQ(host.status, 0) << host.output;
    const std::vector<AcDbLine*> edges = saved<AcDbLine>();
    ASSERT_EQ(edges.size(), 2u) << c.answer;
    EXPECT_EQ(edges[0]->startPoint(), AcGePoint3d(0, -30, 2));
    EXPECT_EQ(edges[1]->startPoint(), AcGePoint3d(30, 0, 5));
    const AcGePoint3d ends[2] = {edges[0]->endPoint(), edges[1]->endPoint()};
    const AcGePoint3d expected[2] = {c.entryEnd, c.exitEnd};
    for (int i = 0; i < 2; ++i) {
      EXPECT_NEAR(ends[i].x, expected[i].x, 1e-9) << c.answer << i;
      EXPECT_NEAR(ends[i].y, expected[i].y, 1e-9) << c.answer << i;
      EXPECT_NEAR(ends[i].z, expected[i].z, 1e-9) << c.answer << i;
    }
  }
}

TEST_F(TrafficOvhostTest, BusBayOfASingleBusAt50WithItsDimensions) {
  const std::string edge = add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(200, 0, 0)));
  const ov::test::ProgramRun host = run("Ovax_TrfBusBay\n@set 1023 #3\n@set 1026 on\n@click 1020\n#" + edge +
                                        "@100,0\n50,0\n100,5\n@click OK\n@box Yes\n");
  ASSERT_EQ(host.status, 0) << host.output;
  const std::vector<AcDbPolyline*> outlines = saved<AcDbPolyline>();
  ASSERT_EQ(outlines.size(), 1u) << host.output;
  ASSERT_EQ(outlines[0]->numVerts(), 8u);
  AcGePoint2d first, last;
  outlines[0]->getPointAt(0, first);
  outlines[0]->getPointAt(7, last);
  EXPECT_NEAR(first.x, 45.2172, 1e-4);
  EXPECT_NEAR(last.x, 105.9608, 1e-4);
  const double bulges[8] = {-0.029866, 0, 0.029866, 0, 0.049389, 0, -0.049389, 0};
  for (unsigned i = 0; i < 8; ++i) {
    double bulge = 0;
    outlines[0]->getBulgeAt(i, bulge);
    EXPECT_NEAR(bulge, bulges[i], 1e-6) << i;
  }
  std::vector<std::string> texts;
  for (AcDbText* t : saved<AcDbText>()) texts.emplace_back(t->textString());
  EXPECT_EQ(texts, (std::vector<std::string>{"r=80.00", "r=60.00", "r=20.00", "r=40.00", "a=25.00", "l=12.00",
                                             "b=15.00", "t=3.00"}));
  const std::string ini = ov::test::readBytes(home_ / "host/user/Traffic_BusBay.ini");
  EXPECT_NE(ini.find("BusBayType=3"), std::string::npos) << ini;
}

TEST_F(TrafficOvhostTest, BusBayFromTheZeroUserSetOfAFreshDrawingIsRefused) {
  const std::string edge = add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(200, 0, 0)));
  const ov::test::ProgramRun host = run("Ovax_TrfBusBay\n@click 1020\n#" + edge +
                                        "@100,0\n50,0\n100,5\n@click OK\n@box OK\n@click Cancel\n");
  ASSERT_EQ(host.status, 0) << host.output;
  EXPECT_TRUE(saved<AcDbPolyline>().empty());
  // Its entry length of 0 is refused at its field.
  EXPECT_NE(host.output.find("Erlaubt sind Werte von 0.001 … 100000"), std::string::npos) << host.output;
}

TEST_F(TrafficOvhostTest, StationingAtAnIntervalWithTheEndPoint) {
  const std::string axis = add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(25, 0, 0)));
  const ov::test::ProgramRun host = run("Ovax_TrfDeployment\n@click 7168\n#" + axis +
                                        "@10,0\n@set 7098 5\n@set 7103 5\n@set 7096 1\n@click 3\n"
                                        "@set 7157 0\n@click 3\n@box OK\n@click Cancel\n");
  ASSERT_EQ(host.status, 0) << host.output;
  std::vector<double> xs;
  for (AcDbLine* l : saved<AcDbLine>()) {
    if (l->startPoint().x != l->endPoint().x) continue;  // the axis
    xs.push_back(l->startPoint().x);
    EXPECT_EQ(l->startPoint().y, -5);
    EXPECT_EQ(l->endPoint().y, 5);
  }
  EXPECT_EQ(xs, (std::vector<double>{0, 10, 20, 25})) << host.output;  // the arrow is gone
  std::vector<std::string> labels;
  for (AcDbText* t : saved<AcDbText>()) {
    labels.emplace_back(t->textString());
    EXPECT_NEAR(t->alignmentPoint().y, 7, 1e-9);
    EXPECT_EQ(t->horizontalMode(), AcDb::kTextRight);
    EXPECT_NEAR(t->rotation(), -std::numbers::pi / 2, 1e-9);
    EXPECT_EQ(t->height(), 1);
  }
  EXPECT_EQ(labels, (std::vector<std::string>{" 0+0000 ", " 0+0010 ", " 0+0020 ", " 0+0025 "}));
  AcDbDictionary* groups = nullptr;
  ASSERT_EQ(result_->getGroupDictionary(groups, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(groups->numEntries(), 1u);
  groups->close();
  EXPECT_NE(host.output.find("Es wurde kein Abstand definiert!"), std::string::npos) << host.output;
}

TEST_F(TrafficOvhostTest, StationingOnA3dPolylineKeepsItsHeights) {
  const std::string axis =
      add(new AcDb3dPolyline(AcDb::k3dSimplePoly, {AcGePoint3d(0, 0, 3), AcGePoint3d(30, 40, 8)}));
  const ov::test::ProgramRun host =
      run("Ovax_TrfDeployment\n@click 7168\n#" + axis + "@15,20\n@set 7157 20\n@click 3\n@click Cancel\n");
  ASSERT_EQ(host.status, 0) << host.output;
  EXPECT_EQ(saved<AcDbText>().size(), 4u) << host.output;  // 0, 20, 40 and the end at 50
  const std::vector<AcDb3dPolyline*> axes = saved<AcDb3dPolyline>();
  ASSERT_EQ(axes.size(), 1u);
  EXPECT_EQ(trf::test::vertexHeights(*axes[0]), (std::vector<double>{3, 8}));
}

TEST_F(TrafficOvhostTest, AClosedAxisIsStationedAlongItsWholeLength) {
  // A rectangle of perimeter 140, once as a plan polyline and once raised.
  auto* plan = new AcDbPolyline;
  const AcGePoint2d corners[4] = {{0, 0}, {50, 0}, {50, 20}, {0, 20}};
  for (unsigned i = 0; i < 4; ++i) plan->addVertexAt(i, corners[i]);
  plan->setClosed(true);
  const std::string axes[2] = {
      add(plan), add(new AcDb3dPolyline(AcDb::k3dSimplePoly,
                                        {AcGePoint3d(0, 0, 4), AcGePoint3d(50, 0, 4), AcGePoint3d(50, 20, 9),
                                         AcGePoint3d(0, 20, 9)},
                                        true))};
  for (const std::string& axis : axes) {
    const ov::test::ProgramRun host =
        run("Ovax_TrfDeployment\n@click 7168\n#" + axis + "@20,0\n@set 7157 20\n@click 3\n@click Cancel\n");
    ASSERT_EQ(host.status, 0) << host.output;
    std::vector<std::string> labels;
    for (AcDbText* t : saved<AcDbText>()) labels.emplace_back(t->textString());
    EXPECT_EQ(labels, (std::vector<std::string>{" 0+0000 ", " 0+0020 ", " 0+0040 ", " 0+0060 ", " 0+0080 ",
                                                " 0+0100 ", " 0+0120 ", " 0+0140 "}))
        << host.output;
  }
  // The raised axis got its heights back.
  EXPECT_EQ(trf::test::vertexHeights(*saved<AcDb3dPolyline>().at(0)), (std::vector<double>{4, 4, 9, 9}));
}

TEST_F(TrafficOvhostTest, AStripThatCannotFollowAnArcOfTheAxisIsRefused) {
  // Two axes, each a straight and a half circle of radius 10: the first turns
  // left, the second (100 higher) right. The road type reaches 13.75 out on
  // the left and 9.5 on the right, so only the second can be followed.
  std::string axes[2];
  for (int i = 0; i < 2; ++i) {
    const double y = 100.0 * i, bulge = i == 0 ? 1 : -1;
    auto* axis = new AcDbPolyline;
    axis->addVertexAt(0, AcGePoint2d(0, y));
    axis->addVertexAt(1, AcGePoint2d(30, y), bulge);
    axis->addVertexAt(2, AcGePoint2d(30, y + 20 * bulge));
    axes[i] = add(axis);
  }
  const ov::test::ProgramRun host =
      run("Ovax_TrfStdCrossSection\n@set 1035 Industrie_Gewerbe\n@set 1036 #0\n@set 1038 on\n@click 1041\n#" +
          axes[0] + "@10,0\n\n\n@click 1034\n@box OK\n@click 1041\n#" + axes[1] +
          "@10,100\n\n\n@click 1034\n@box Yes\n@click Cancel\n");
  ASSERT_EQ(host.status, 0) << host.output;
  EXPECT_NE(host.output.find("Mit den vorliegenden Parametern ist keine Konstruktion möglich!"),
            std::string::npos)
      << host.output;
  // Only the second axis got strips, and every boundary runs along all of
  // it, arc included: its end lies on the axis's end normal x = 30.
  int boundaries = 0;
  for (AcDbPolyline* pl : saved<AcDbPolyline>()) {
    if (pl->numVerts() != 3 || pl->objectId().handle().text() == axes[0] ||
        pl->objectId().handle().text() == axes[1])
      continue;
    ++boundaries;
    AcGePoint3d start, end;
    pl->getStartPoint(start);
    pl->getEndPoint(end);
    EXPECT_NEAR(start.x, 0, 1e-9);
    EXPECT_NEAR(end.x, 30, 1e-9);
    EXPECT_GT(end.y, 50);
  }
  EXPECT_EQ(boundaries, 10) << host.output;
  EXPECT_EQ(saved<AcDbHatch>().size(), 9u);
}

TEST_F(TrafficOvhostTest, EveryHelpButtonOpensItsPageAndTheCrossSectionShowsTheShippedSlide) {
  const struct {
    const char* command;
    const char* help;
    const char* page;
  } dialogs[] = {
      {"Ovax_TrfBusBay", "1001", "bushaltebucht.htm"},
      {"Ovax_TrfCircleConnection", "7122", "kreisverkehr_anbindung.htm"},
      {"Ovax_TrfRoundAbout", "7128", "kreisverkehr.htm"},
      {"Ovax_TrfEllipticalCurve", "7128", "korbbogen.htm"},
      {"Ovax_TrfStdCrossSection", "1032", "regelquerschnitt.htm"},
      {"Ovax_TrfDeployment", "7128", "stationierung.htm"},
      {"Ovax_TrfViewArea", "7000", "sichtdreieck.htm"},
  };
  std::string script;
  for (const auto& d : dialogs) script += std::string(d.command) + "\n@click " + d.help + "\n@click Cancel\n";
  script += "Ovax_TrfStdCrossSection\n@click 1033\n@click 1045\n@click Cancel\n@click Cancel\n";
  const ov::test::ProgramRun host = run(script, "--calls");
  ASSERT_EQ(host.status, 0) << host.output;
  for (const auto& d : dialogs)
    EXPECT_NE(host.output.find(std::string("Traffic.chm::/") + d.page), std::string::npos) << d.command;
  EXPECT_NE(host.output.find("Traffic.chm::/regelquerschnitt_optionen.htm"), std::string::npos);
  EXPECT_EQ(host.output.find("nicht gefunden"), std::string::npos) << host.output;

  // Without a library folder the dialog shows the slide beside the module: a
  // slide file (its header and byte-order word) of vectors up to its end mark.
  const std::string slidePath = std::string(OV_TRAFFIC_MODULE_DIR) + "/Ovax_TrfStdCrossSectionNoPreview.sld";
  EXPECT_NE(host.output.find("Ovax_TrfStdCrossSectionNoPreview.sld"), std::string::npos);
  const std::string slide = ov::test::readBytes(slidePath);
  ASSERT_GE(slide.size(), 33u);
  EXPECT_EQ(slide.substr(0, 17), std::string("AutoCAD Slide\r\n\x1a\0", 17));
  EXPECT_EQ(slide.substr(29, 2), std::string("\x34\x12"));
  EXPECT_EQ(slide.substr(slide.size() - 2), std::string("\0\xfc", 2));
}

TEST_F(TrafficOvhostTest, SightTrianglesAtAJunctionWithTheirCars) {
  const ov::test::ProgramRun host =
      run("Ovax_TrfViewArea\n@click 7004\n-40,-1.75\n0\n40,1.75\n180\n0,-10\n90\n-20,-3.5\n20,-3.5\n"
          "@click OK\n@box Yes\n");
  ASSERT_EQ(host.status, 0) << host.output;
  const std::vector<AcDbPolyline*> outlines = saved<AcDbPolyline>();
  ASSERT_EQ(outlines.size(), 4u) << host.output;
  const double expected[4][3][2] = {{{-30, 0}, {0, -13.5}, {0, -6.5}},
                                    {{30, 3.5}, {0, -13.5}, {0, -6.5}},
                                    {{30, 3.5}, {0, 3.5}, {0, -6.5}},
                                    {{-30, 0}, {0, 0}, {0, -6.5}}};
  for (int i = 0; i < 4; ++i) {
    ASSERT_EQ(outlines[i]->numVerts(), 3u);
    EXPECT_TRUE(outlines[i]->isClosed());
    for (unsigned k = 0; k < 3; ++k) {
      AcGePoint2d p;
      outlines[i]->getPointAt(k, p);
      EXPECT_NEAR(p.x, expected[i][k][0], 1e-9) << i << " " << k;
      EXPECT_NEAR(p.y, expected[i][k][1], 1e-9) << i << " " << k;
    }
  }
  int patterns = 0, solids = 0;
  for (AcDbHatch* h : saved<AcDbHatch>()) {
    if (std::string(h->patternName()) == "SOLID") {
      ++solids;
      continue;
    }
    ++patterns;
    EXPECT_EQ(std::string(h->patternName()), "ansi31");
    EXPECT_NEAR(h->patternAngle(), 0, 1e-12);
  }
  EXPECT_EQ(patterns, 4);
  EXPECT_EQ(solids, 4);
  // Only the constructed cars stay; the red temporary ones are gone.
  const std::vector<AcDbBlockReference*> cars = saved<AcDbBlockReference>();
  ASSERT_EQ(cars.size(), 3u);
  const double at[3][3] = {{-30, -0.875, 0}, {30, 2.625, std::numbers::pi}, {0, -13.5, std::numbers::pi / 2}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(cars[i]->position().x, at[i][0], 1e-9) << i;
    EXPECT_NEAR(cars[i]->position().y, at[i][1], 1e-9) << i;
    EXPECT_NEAR(cars[i]->rotation(), at[i][2], 1e-9) << i;
    EXPECT_EQ(cars[i]->colorIndex(), 256);
  }
  EXPECT_TRUE(saved<AcDbLine>().empty());  // nor the red road-edge line
  AcDbDictionary* groups = nullptr;
  ASSERT_EQ(result_->getGroupDictionary(groups, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(groups->numEntries(), 1u);
  groups->close();
}

// A hatch factor no hatch has is refused by the preview as by Apply: the
// preview draws nothing with the factor it had.
TEST_F(TrafficOvhostTest, TheSightTrianglePreviewRefusesAHatchFactorNoHatchHas) {
  ezdxfDrawing("");
  for (const char* typed : {"5abc", "0", "1e308"}) {
    const ov::test::ProgramRun host = runOn(
        home_ / "ez.dxf", std::string("Ovax_TrfViewArea\n@click 7004\n-40,-1.75\n0\n40,1.75\n180\n0,-10\n90\n"
                                      "-20,-3.5\n20,-3.5\n@set 7019 ") +
                              typed + "\n@click 7001\n@box OK\n@click Cancel\n");
    ASSERT_EQ(host.status, 0) << typed << host.output;
    EXPECT_NE(host.output.find("Erlaubt sind Werte von 0.001 … 1000"), std::string::npos)
        << typed << host.output;
    EXPECT_TRUE(saved<AcDbHatch>().empty()) << typed;
  }
}

// Radii the roundabout's field cannot mean are refused where they are
// typed, naming the values it takes; the roundabout is drawn with the
// radius it had, a second run reads that back, and a stored radius that is
// no finite length is read as the default with a message, never drawn.
TEST_F(TrafficOvhostTest, ARoundaboutRadiusNoRoadHasIsRefusedTypedOrStored) {
  ezdxfDrawing("");
  const auto radii = [&] {
    std::vector<double> out;
    for (AcDbCircle* c : saved<AcDbCircle>()) out.push_back(c->radius());
    return out;
  };
  for (const char* typed : {"1e308", "nan", "inf", "5abc", "1,5", "0", "1e-9", "100001"}) {
    const ov::test::ProgramRun host =
        runOn(home_ / "ez.dxf",
              "Ovax_TrfRoundAbout\n@set 7104 " + std::string(typed) + "\n@click OK\n@box OK\n@box Yes\n");
    ASSERT_EQ(host.status, 0) << typed << host.output;
    EXPECT_NE(host.output.find("Erlaubt sind Werte von 0.001 … 100000"), std::string::npos)
        << typed << host.output;
    const std::vector<double> drawn = radii();
    ASSERT_FALSE(drawn.empty()) << typed;
    EXPECT_EQ(drawn.front(), 15) << typed;
    for (double r : drawn) EXPECT_TRUE(r > 0 && r <= 20) << typed << " " << r;
  }
  // The saved drawing keeps the radius it drew; reopened and run again it
  // draws the same.
  std::string saved_text = ov::test::readBytes(home_ / "out.dxf");
  ASSERT_NE(saved_text.find("ROUNDRADIUS"), std::string::npos);
  EXPECT_EQ(saved_text.find("inf"), std::string::npos);
  ov::test::writeBytes(home_ / "again.dxf", saved_text);
  ov::test::ProgramRun host = runOn(home_ / "again.dxf", "Ovax_TrfRoundAbout\n@click OK\n@box Yes\n");
  ASSERT_EQ(host.status, 0) << host.output;
  EXPECT_EQ(radii().front(), 15);

  // A radius stored as inf (by an older run) in the drawing and the INI file.
  const std::string ini = home_ / "host/user/Traffic_RoundAbout.ini";
  std::string ini_text = ov::test::readBytes(ini);
  const std::size_t stored = ini_text.find("RoundRadius=");
  ASSERT_NE(stored, std::string::npos) << ini_text;
  ini_text.replace(stored, ini_text.find('\r', stored) - stored, "RoundRadius=inf");
  ov::test::writeBytes(ini, ini_text);
  for (std::size_t at = saved_text.find("ROUNDRADIUS"); at != std::string::npos;
       at = saved_text.find("ROUNDRADIUS", at + 1)) {
    const std::size_t value = saved_text.find("15.0", at);
    ASSERT_NE(value, std::string::npos);
    saved_text.replace(value, saved_text.find_first_of("\r\n", value) - value, "inf");
  }
  ov::test::writeBytes(home_ / "inf.dxf", saved_text);
  host = runOn(home_ / "inf.dxf", "Ovax_TrfRoundAbout\n@click OK\n@box Yes\n");
  ASSERT_EQ(host.status, 0) << host.output;
  EXPECT_NE(host.output.find("RoundRadius = 15.0"), std::string::npos) << host.output;
  EXPECT_EQ(radii().front(), 15);
  EXPECT_EQ(ov::test::readBytes(home_ / "out.dxf").find("inf"), std::string::npos);
  EXPECT_EQ(ov::test::runProgram(std::string(OVHOST_PATH) + " --home " + (home_ / "host") + " " +
                                 (home_ / "out.dxf"))
                .status,
            0);
}

// A stationing interval that shows as 0.000 is refused at the field; one
// that would put more marks on the axis than a run draws draws none and
// says the bound. The 1 km line comes from ezdxf.
TEST_F(TrafficOvhostTest, AnIntervalOfNoUseIsRefusedAndARunDrawsABoundedNumberOfMarks) {
  const std::string axis = ezdxfDrawing("print(msp.add_line((0, 0), (1000, 0)).dxf.handle)\n");
  const auto marks = [&] {
    int count = 0;
    for (AcDbLine* l : saved<AcDbLine>()) count += l->startPoint().x == l->endPoint().x;
    return count;
  };
  ov::test::ProgramRun host = runOn(home_ / "ez.dxf", "Ovax_TrfDeployment\n@click 7168\n#" + axis +
                                                          "@10,0\n@set 7157 1e-9\n@click 3\n"
                                                          "@box OK\n@click Cancel\n");
  ASSERT_EQ(host.status, 0) << host.output;
  EXPECT_NE(host.output.find("Erlaubt sind Werte von 0.001 … 100000"), std::string::npos) << host.output;
  EXPECT_EQ(marks(), 101) << "the interval of 10 kept";

  host = runOn(home_ / "ez.dxf", "Ovax_TrfDeployment\n@click 7168\n#" + axis +
                                     "@10,0\n@set 7157 0.001\n@click 3\n@box OK\n@click Cancel\n");
  ASSERT_EQ(host.status, 0) << host.output;
  EXPECT_NE(host.output.find("Zu viele Stationen"), std::string::npos) << host.output;
  EXPECT_NE(host.output.find("100000"), std::string::npos) << host.output;
  EXPECT_EQ(marks(), 0);
  EXPECT_EQ(ov::test::runProgram(std::string(OVHOST_PATH) + " --home " + (home_ / "host") + " " +
                                 (home_ / "out.dxf"))
                .status,
            0);
}

// Lane widths that draw no ring (none, or one that shows as 0.000) are
// refused where they are typed, naming the values a width takes: each ring
// is drawn with the width it had.
TEST_F(TrafficOvhostTest, LaneWidthsOfNoWidthAreRefusedWhereTyped) {
  ezdxfDrawing("");
  for (const char* field : {"7130", "7131", "7132"})
    for (const char* typed : {"0", "1e-9", "0.0004"}) {
      const ov::test::ProgramRun host =
          runOn(home_ / "ez.dxf", std::string("Ovax_TrfRoundAbout\n@set ") + field + " " + typed +
                                      "\n@click OK\n@box OK\n@box Yes\n");
      ASSERT_EQ(host.status, 0) << field << " " << typed << host.output;
      EXPECT_NE(host.output.find("Erlaubt sind Werte von 0.001 … 100000"), std::string::npos)
          << field << " " << typed << host.output;
      std::vector<double> radii;
      for (AcDbCircle* c : saved<AcDbCircle>()) radii.push_back(c->radius());
      // R 15, main lane 4, second lane 4, cycle track 1.5.
      EXPECT_EQ(radii, (std::vector<double>{15, 11, 7, 16.5})) << field << " " << typed;
    }
}

// The stationing's label height: 0 is the drawing's text size, a height
// that shows as 0 or none at all is refused where it is typed; the labels
// of the saved drawing have the height that holds.
TEST_F(TrafficOvhostTest, ALabelHeightNoTextHasIsRefusedWhereTyped) {
  const std::string axis =
      ezdxfDrawing("doc.header['$TEXTSIZE'] = 0.8\nprint(msp.add_line((0, 0), (20, 0)).dxf.handle)\n");
  const struct {
    const char* typed;
    bool refused;
    double height;
  } cases[] = {{"1.5", false, 1.5}, {"0", false, 0.8},     {"1e-9", true, 0.8},
               {"-1", true, 0.8},   {"0.0004", true, 0.8}, {"1e308", true, 0.8}};
  for (const auto& c : cases) {
    const ov::test::ProgramRun host =
        runOn(home_ / "ez.dxf", "Ovax_TrfDeployment\n@click 7168\n#" + axis + "@10,0\n@set 7096 " + c.typed +
                                    "\n@click 3\n" + (c.refused ? "@box OK\n" : "") + "@click Cancel\n");
    ASSERT_EQ(host.status, 0) << c.typed << host.output;
    EXPECT_EQ(host.output.find("Erlaubt sind Werte von 0, 0.001 … 100000") != std::string::npos, c.refused)
        << c.typed << host.output;
    const std::vector<AcDbText*> labels = saved<AcDbText>();
    ASSERT_EQ(labels.size(), 3u) << c.typed << host.output;
    for (AcDbText* t : labels) EXPECT_EQ(t->height(), c.height) << c.typed;
  }
}

// The bus bay's fields and its text height: a bay of no length or depth,
// a radius that shows as 0.000 and a text height no text has are refused
// when the dialog is applied, naming the field's values, and nothing is
// drawn; a radius of 0 is a sharp corner and a typed text height is taken.
TEST_F(TrafficOvhostTest, BusBayValuesNoBayHasAreRefusedAndATypedTextHeightIsTaken) {
  const std::string edge = ezdxfDrawing("print(msp.add_line((0, 0), (200, 0)).dxf.handle)\n");
  // A single bus at 40 km/h typed into the user's set.
  const std::string bay =
      "Ovax_TrfBusBay\n@set 1026 on\n@set 1004 16\n@set 1006 12\n@set 1008 12.5\n@set 1010 3\n"
      "@set 1012 40\n@set 1014 30\n@set 1016 30\n@set 1018 40\n@click 1020\n#" +
      edge + "@100,0\n50,0\n100,5\n";
  const struct {
    const char* field;
    const char* typed;
    const char* range;  // "" when taken
  } cases[] = {{"1004", "0", "0.001 … 100000"},
               {"1006", "1e-9", "0.001 … 100000"},
               {"1008", "-1", "0.001 … 100000"},
               {"1010", "0", "0.001 … 100000"},
               {"1012", "1e-9", "0, 0.001 … 100000"},
               {"1018", "1e308", "0, 0.001 … 100000"},
               {"1027", "0", "0.001 … 100000"},
               {"1027", "5abc", "0.001 … 100000"},
               {"1012", "0", ""},
               {"1027", "2", ""}};
  for (const auto& c : cases) {
    const bool taken = c.range[0] == '\0';
    const ov::test::ProgramRun host =
        runOn(home_ / "ez.dxf", bay + "@set " + c.field + " " + c.typed + "\n@click OK\n" +
                                    (taken ? "@box Yes\n" : "@box OK\n@click Cancel\n"));
    ASSERT_EQ(host.status, 0) << c.field << " " << c.typed << host.output;
    const std::vector<AcDbPolyline*> outlines = saved<AcDbPolyline>();
    const std::vector<AcDbText*> texts = saved<AcDbText>();
    if (!taken) {
      EXPECT_NE(host.output.find(std::string("Erlaubt sind Werte von ") + c.range), std::string::npos)
          << c.field << " " << c.typed << host.output;
      EXPECT_TRUE(outlines.empty()) << c.field << " " << c.typed;
      continue;
    }
    ASSERT_EQ(outlines.size(), 1u) << c.field << " " << c.typed << host.output;
    ASSERT_EQ(texts.size(), 8u) << c.field << " " << c.typed;
    for (AcDbText* t : texts) EXPECT_EQ(t->height(), c.field == std::string("1027") ? 2.0 : 1.0) << c.typed;
    double bulge = 1;
    outlines[0]->getBulgeAt(0, bulge);
    EXPECT_EQ(bulge == 0.0, c.field == std::string("1012")) << "a radius of 0 is a sharp corner";
  }
  // A height typed before the reference pick, which opens the dialog anew,
  // is kept like the values.
  const std::string command = "Ovax_TrfBusBay\n";
  const ov::test::ProgramRun host = runOn(
      home_ / "ez.dxf", command + "@set 1027 2.5\n" + bay.substr(command.size()) + "@click OK\n@box Yes\n");
  ASSERT_EQ(host.status, 0) << host.output;
  const std::vector<AcDbText*> texts = saved<AcDbText>();
  ASSERT_EQ(texts.size(), 8u) << host.output;
  for (AcDbText* t : texts) EXPECT_EQ(t->height(), 2.5);
}

// Stored widths, heights and bus-bay values that no field would take are
// read as the key's default with the line that names it, and the default
// is what the command writes back.
TEST_F(TrafficOvhostTest, StoredValuesNoFieldTakesAreReadAsTheDefault) {
  ezdxfDrawing("");
  const struct {
    const char* file;
    const char* stored;
    const char* script;
    const char* said;
    const char* written;
  } cases[] = {
      {"Traffic_RoundAbout.ini", "RoundMainTrackWidth=0", "Ovax_TrfRoundAbout\n@click Cancel\n",
       "RoundMainTrackWidth = 4.0 (Erlaubt sind Werte von 0.001 … 100000)", "RoundMainTrackWidth=4.00000"},
      {"Traffic_RoundAbout.ini", "RoundSecTrackWidth=1e-9", "Ovax_TrfRoundAbout\n@click Cancel\n",
       "RoundSecTrackWidth = 4.0 (Erlaubt sind Werte von 0.001 … 100000)", "RoundSecTrackWidth=4.00000"},
      {"Traffic_RoundAbout.ini", "RoundCycleTrackWidth=-1.5", "Ovax_TrfRoundAbout\n@click Cancel\n",
       "RoundCycleTrackWidth = 1.5 (Erlaubt sind Werte von 0.001 … 100000)", "RoundCycleTrackWidth=1.50000"},
      {"Traffic_Deployment.ini", "DeployTextheight=1e-9", "Ovax_TrfDeployment\n@click Cancel\n",
       "DeployTextheight = 0.0 (Erlaubt sind Werte von 0, 0.001 … 100000)", "DeployTextheight=0.00000"},
      {"Traffic_BusBay.ini", "BusBayParm_0_R2=0.0004", "Ovax_TrfBusBay\n@click Cancel\n",
       "BusBayParm_0_R2 = 0 (Erlaubt sind Werte von 0, 0.001 … 100000)", "BusBayParm_0_R2=0.00000"},
  };
  for (const auto& c : cases) {
    const std::string ini = home_ / ("host/user/" + std::string(c.file));
    ov::test::writeBytes(ini, std::string("[Settings]\r\n") + c.stored + "\r\n");
    const ov::test::ProgramRun host = runOn(home_ / "ez.dxf", c.script);
    ASSERT_EQ(host.status, 0) << c.stored << host.output;
    EXPECT_NE(host.output.find(std::string("Ungültige Einstellung, es gilt der Vorgabewert: ") + c.said),
              std::string::npos)
        << c.stored << host.output;
    EXPECT_NE(ov::test::readBytes(ini).find(c.written), std::string::npos) << c.stored;
  }
}

}  // namespace
