// The spot-height module in the console host: pick runs of the command
// OVAX_3Dfall on new and saved drawings, judged by the drawing ovhost saves.
#include "spotheights/tests/VuzadHostFixture.h"

namespace ov::test {
namespace {

TEST_F(VuzadHostTest, APickRunOnANewDrawingLeavesPointsConnectionAndStorage) {
  const ProgramRun run = firstRun();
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
  ASSERT_EQ(firstRun().status, 0);
  const ProgramRun run = ovhost(pickRun("10,0,9\n20,0,8\n\n"), home_ / "first.dxf", home_ / "second.dxf");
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
  const ProgramRun run = ovhost(pickRun("0,0,10\na\n5,5\n10,0,9\n\n"), home_ / "new.dxf", home_ / "arc.dxf");
  ASSERT_EQ(run.status, 0) << run.output;
  auto db = load(home_ / "arc.dxf");
  auto curves = all<AcDb3dPolyline>(*db);
  ASSERT_EQ(curves.size(), 1u);
  std::vector<AcGePoint3d> vertices;
  forEachOpened<AcDb3dPolylineVertex>(curves[0]->vertexIterator(),
                                      [&](AcDb3dPolylineVertex* v) { vertices.push_back(v->position()); });
  closeAll(curves);
  ASSERT_EQ(vertices.size(), 18u);
  for (const AcGePoint3d& v : vertices) EXPECT_NEAR(std::hypot(v.x - 5.0, v.y), 5.0, 1e-9);
  EXPECT_TRUE(vertices.front().isEqualTo(AcGePoint3d(10, 0, 9)) ||
              vertices.front().isEqualTo(AcGePoint3d(0, 0, 10)));
}

TEST_F(VuzadHostTest, MovingAPointBlockDragsItsConnectionAndErasingALineTakesItsAnnotations) {
  ASSERT_EQ(firstRun().status, 0);
  const std::string point = pointAt(home_ / "first.dxf", AcGePoint3d(10, 0, 9));
  std::string line, slopeText;
  {
    auto db = load(home_ / "first.dxf");
    line = handleOf<AcDbLine>(*db, [](AcDbLine*) { return true; });
    slopeText = handleOf<AcDbText>(*db, [](AcDbText* t) { return t->textString() == "l=10.00"; });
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
  // An erased slope text comes back ...
  const ProgramRun back = ovhost("ERASE\n#" + slopeText + "\n\n", home_ / "first.dxf", home_ / "back.dxf");
  ASSERT_EQ(back.status, 0) << back.output;
  {
    auto db = load(home_ / "back.dxf");
    auto texts = all<AcDbText>(*db);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0]->objectId().handle().text(), slopeText);
    EXPECT_EQ(texts[0]->textString(), "l=10.00");
    EXPECT_TRUE(texts[0]->alignmentPoint().isEqualTo(AcGePoint3d(5, 0.6, 0)));
    EXPECT_TRUE(hasModuleData(texts[0]));
    closeAll(texts);
  }
  // ... an erased line takes the arrow, the texts and (DeleteFreePts) the
  // points left alone with it.
  const ProgramRun erased = ovhost("ERASE\n#" + slopeText + "\n\nERASE\n#" + line + "\n\n",
                                   home_ / "first.dxf", home_ / "erased.dxf");
  ASSERT_EQ(erased.status, 0) << erased.output;
  auto db = load(home_ / "erased.dxf");
  EXPECT_TRUE(all<AcDbText>(*db).empty());
  EXPECT_TRUE(all<AcDbPolyline>(*db).empty());
  EXPECT_TRUE(all<AcDbLine>(*db).empty());
  EXPECT_TRUE(all<AcDbBlockReference>(*db).empty());
}

// A line and an arc (a 3D polyline) picked with their 2D projections.
const std::string kLineAndArcRun = pickRun("0,0,10\n10,0,9\na\n15,5\n20,0,8\n\n", "", "Cancel");

// Each part of a connection, and a point's projection, as found in the drawing.
struct PartFinders {
  std::string line, curve, lineArrow, curveArrow, slopeText, distanceText, lineProjection, arcProjection,
      pointProjection, point;
};

class VuzadEditTest : public VuzadHostTest {
 protected:
  void SetUp() override {
    writeBytes(home_ / "home/user/3Dfall.INI", "[ANNOTATION]\n3D2D=1\n");
    const ProgramRun run = ovhost(kLineAndArcRun, home_ / "new.dxf", home_ / "picked.dxf");
    ASSERT_EQ(run.status, 0) << run.output;
    auto db = load(home_ / "picked.dxf");
    picked_ = places(*db);
    const auto x = [](AcDbPolyline* arrow) {
      AcGePoint2d p;
      arrow->getPointAt(0, p);
      return p.x;
    };
    parts_.line = handleOf<AcDbLine>(*db, [](AcDbLine* l) { return l->startPoint().z != 0.0; });
    parts_.lineProjection = handleOf<AcDbLine>(*db, [](AcDbLine* l) { return l->startPoint().z == 0.0; });
    parts_.curve = handleOf<AcDb3dPolyline>(*db, [](AcDb3dPolyline*) { return true; });
    parts_.arcProjection = handleOf<AcDbArc>(*db, [](AcDbArc*) { return true; });
    parts_.lineArrow = handleOf<AcDbPolyline>(*db, [&](AcDbPolyline* a) { return x(a) < 10.0; });
    parts_.curveArrow = handleOf<AcDbPolyline>(*db, [&](AcDbPolyline* a) { return x(a) > 10.0; });
    parts_.slopeText =
        handleOf<AcDbText>(*db, [](AcDbText* t) { return t->textString().rfind("l=", 0) == 0; });
    parts_.distanceText =
        handleOf<AcDbText>(*db, [](AcDbText* t) { return t->textString().rfind("-", 0) == 0; });
    parts_.pointProjection = handleOf<AcDbBlockReference>(
        *db, [](AcDbBlockReference* r) { return r->position().isEqualTo(AcGePoint3d(10, 0, 0)); });
    parts_.point = handleOf<AcDbBlockReference>(
        *db, [](AcDbBlockReference* r) { return r->position().isEqualTo(AcGePoint3d(10, 0, 9)); });
    for (const std::string* h : {&parts_.line, &parts_.curve, &parts_.lineArrow, &parts_.curveArrow,
                                 &parts_.slopeText, &parts_.distanceText, &parts_.lineProjection,
                                 &parts_.arcProjection, &parts_.pointProjection, &parts_.point})
      ASSERT_FALSE(h->empty());
  }

  // The drawing the script leaves when run on the picked drawing.
  std::map<std::string, std::string> after(const std::string& script, const std::string& what) {
    const ProgramRun run = ovhost(script, home_ / "picked.dxf", home_ / "edited.dxf");
    EXPECT_EQ(run.status, 0) << what << run.output;
    if (run.status != 0) return {};
    auto db = load(home_ / "edited.dxf");
    return places(*db);
  }

  static std::string move(const std::string& handle, const char* by = "3,4,0") {
    return "MOVE\n#" + handle + "\n\n0,0,0\n" + by + "\n";
  }
  static std::string erase(const std::string& handle) { return "ERASE\n#" + handle + "\n\n"; }

  std::map<std::string, std::string> picked_;
  PartFinders parts_;
};

TEST_F(VuzadEditTest, AMovedConnectionPartOrPointProjectionGoesBackWhereItWas) {
  const struct {
    const char* role;
    std::string PartFinders::*part;
  } roles[] = {
      {"line", &PartFinders::line},
      {"3D polyline", &PartFinders::curve},
      {"arrow of the line", &PartFinders::lineArrow},
      {"arrow of the arc", &PartFinders::curveArrow},
      {"slope text", &PartFinders::slopeText},
      {"distance text", &PartFinders::distanceText},
      {"projection of the line", &PartFinders::lineProjection},
      {"projection of the arc", &PartFinders::arcProjection},
      {"projection of a point", &PartFinders::pointProjection},
  };
  for (const auto& r : roles) {
    EXPECT_EQ(differences(after(move(parts_.*r.part), r.role), picked_), "") << r.role;
    // Undone, the move leaves the drawing as it was as well.
    EXPECT_EQ(differences(after(move(parts_.*r.part) + "UNDO\n1\n", r.role), picked_), "")
        << r.role << " undone";
  }
}

TEST_F(VuzadEditTest, AnErasedArrowOrTextComesBackAndFollowsItsConnection) {
  // The reference: the connection redrawn after its end point moved.
  const auto moved = after(move(parts_.point, "0,5,0"), "point moved");
  ASSERT_NE(moved, picked_);
  for (const auto& [role, handle] : {std::pair<const char*, std::string>{"arrow", parts_.lineArrow},
                                     {"slope text", parts_.slopeText},
                                     {"distance text", parts_.distanceText}}) {
    EXPECT_EQ(differences(after(erase(handle), role), picked_), "") << role;
    EXPECT_EQ(differences(after(erase(handle) + "UNDO\n1\n", role), picked_), "") << role << " undone";
    EXPECT_EQ(differences(after(erase(handle) + move(parts_.point, "0,5,0"), role), moved), "")
        << role << " then the point moved";
  }
  // Erased together with its connection's line, a text stays erased with it.
  const auto gone = after("ERASE\n#" + parts_.slopeText + "\n#" + parts_.line + "\n\n", "text and line");
  EXPECT_EQ(gone.count(parts_.slopeText), 0u);
  EXPECT_EQ(gone.count(parts_.line), 0u);
  EXPECT_EQ(gone.count(parts_.curve), 1u);
}

// Where the attributes of a point reference stand, by tag, relative to its insertion point.
std::map<std::string, AcGeVector3d> attributeOffsets(AcDbBlockReference* reference) {
  std::map<std::string, AcGeVector3d> offsets;
  forEachOpened<AcDbAttribute>(reference->attributeIterator(), [&](AcDbAttribute* a) {
    AcGePoint3d at = reference->position();
    at.z = 0.0;
    offsets[a->tag()] = a->position() - at;
  });
  return offsets;
}

TEST_F(VuzadHostTest, AnnotationsFromABlockFileKeepItsLayoutInTheReopenedDrawing) {
  {
    // A point block whose attributes stand right of a circle, the height
    // above the name: centre of its extents (0.05, 0), so the offsets are
    // (0.55, 0.2) and (0.55, -0.4).
    AcDbDatabase block(true, true);
    AcDbBlockTable* table = nullptr;
    block.getBlockTable(table, AcDb::kForRead);
    AcDbBlockTableRecord* space = nullptr;
    table->getAt(ACDB_MODEL_SPACE, space, AcDb::kForWrite);
    table->close();
    std::vector<AcDbEntity*> entities = {new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 0.5)};
    for (const auto& [tag, y] : {std::pair<const char*, double>{"name", -0.4}, {"height", 0.2}}) {
      auto* definition = new AcDbAttributeDefinition(AcGePoint3d(0.6, y, 0), "", tag, tag);
      definition->setHeight(0.1);
      entities.push_back(definition);
    }
    for (AcDbEntity* e : entities) {
      ASSERT_EQ(space->appendAcDbEntity(e), Acad::eOk);
      e->close();
    }
    space->close();
    block.updateExt(true);
    std::filesystem::create_directories(home_ / "blocks");
    std::string error;
    ASSERT_TRUE(writeDxf(block, home_ / "blocks/point.DWG", &error)) << error;
  }
  writeBytes(home_ / "home/user/3Dfall.INI",
             "[ANNOTATION]\nFromBlAnnt=1\nPointBlockPath=" + home_ / "blocks/point" + "\n");
  ASSERT_EQ(firstRun().status, 0);
  const std::map<std::string, AcGeVector3d> layout = {{"height", {0.55, 0.2, 0}}, {"name", {0.55, -0.4, 0}}};
  const auto expectLayout = [&](AcDbBlockReference* p) {
    const auto offsets = attributeOffsets(p);
    ASSERT_EQ(offsets.size(), 2u);
    for (const auto& [tag, offset] : layout)
      EXPECT_TRUE(offsets.at(tag).isEqualTo(offset))
          << tag << " " << offsets.at(tag).x << "," << offsets.at(tag).y;
  };
  std::string point;
  {
    auto db = load(home_ / "first.dxf");
    for (auto* p : all<AcDbBlockReference>(*db)) {
      expectLayout(p);
      if (p->position().isEqualTo(AcGePoint3d(10, 0, 9))) point = p->objectId().handle().text();
      p->close();
    }
  }
  // The next session finds the block in the drawing (the file is gone):
  // a moved point and a new one keep the block's layout.
  std::filesystem::remove(home_ / "blocks/point.DWG");
  const ProgramRun run = ovhost("OVAX_3Dfall\n@click Cancel\nMOVE\n#" + point + "\n\n0,0,0\n0,5,0\n" +
                                    pickRun("10,5,9\n20,0,8\n\n", "", "Cancel"),
                                home_ / "first.dxf", home_ / "second.dxf");
  ASSERT_EQ(run.status, 0) << run.output;
  auto db = load(home_ / "second.dxf");
  auto points = all<AcDbBlockReference>(*db);
  ASSERT_EQ(points.size(), 3u);
  EXPECT_TRUE(points[1]->position().isEqualTo(AcGePoint3d(10, 5, 9)));
  for (auto* p : points) expectLayout(p);
  closeAll(points);
}

// The user's settings and blocks hold from the start of a session on, before
// the command has run: a point moved in a reopened drawing keeps the height
// format and the block the user chose, and the attributes stand where the
// drawing's own block puts them: a variable point by MYPT2, a fixed one by
// MYFIX. A block's attribute offsets are measured from the centre of its
// extents: MYPT2 spans x -0.25 to 1 and y -1 to 1.1 (the height text's top),
// so its offsets are (0.625, 0.95) and (0.625, -1.05); MYFIX spans x -2 to
// 0.25 and y -2 to 2.1: (-1.125, 1.95) and (-1.125, -2.05).
TEST_F(VuzadHostTest, AReopenedDrawingKeepsTheUsersSettingsAndBlockLayouts) {
  writeBytes(home_ / "home/user/3Dfall.INI",
             "[ANNOTATION]\nHeightPrefix=H:\nHeightSuffix=m\nHeightDecimals=1\nPointBlockName=MYPT2\n"
             "PointFixedBlockName=MYFIX\nFromBlAnnt=1\n");
  const std::string blocks = std::string(SPOT_TEST_DATA) + "/point_blocks.dxf";
  const ProgramRun first =
      ovhost(pickRun("0,0,10\n10,0,9\n20,0,8\n\n", "@set 1017 100\n"), blocks, home_ / "first.dxf");
  ASSERT_EQ(first.status, 0) << first.output;
  // The first point made variable in plan and height through the table.
  const ProgramRun variable = ovhost(
      "OVAX_3Dfall\n@select 3311 Main-point-data\n@select 3319 P100a\n@set 3322 variable\n"
      "@set 3323 variable\n@click 3325\n@click 3321\n\n@click Cancel\n",
      home_ / "first.dxf", home_ / "variable.dxf");
  ASSERT_EQ(variable.status, 0) << variable.output;
  const std::string point = pointAt(home_ / "variable.dxf", AcGePoint3d(10, 0, 9));
  const ProgramRun moved =
      ovhost("MOVE\n#" + point + "\n\n0,0,0\n0,5,0\n", home_ / "variable.dxf", home_ / "moved.dxf");
  ASSERT_EQ(moved.status, 0) << moved.output;

  auto db = load(home_ / "moved.dxf");
  auto points = all<AcDbBlockReference>(*db);
  ASSERT_EQ(points.size(), 3u);
  for (AcDbBlockReference* p : points) {
    const bool isVariable = p->position().x == 0.0;
    AcDbBlockTableRecord* block = nullptr;
    ASSERT_EQ(acdbOpenObject(block, p->blockTableRecord(), AcDb::kForRead), Acad::eOk);
    const char* name = nullptr;
    block->getName(name);
    EXPECT_STREQ(name, isVariable ? "MYPT2" : "MYFIX");
    block->close();
    const AcGeVector3d height = isVariable ? AcGeVector3d(0.625, 0.95, 0) : AcGeVector3d(-1.125, 1.95, 0);
    const AcGeVector3d named = isVariable ? AcGeVector3d(0.625, -1.05, 0) : AcGeVector3d(-1.125, -2.05, 0);
    const auto offsets = attributeOffsets(p);
    ASSERT_EQ(offsets.size(), 2u);
    EXPECT_TRUE(offsets.at("height").isEqualTo(height))
        << p->position().x << ": " << offsets.at("height").x << "," << offsets.at("height").y;
    EXPECT_TRUE(offsets.at("name").isEqualTo(named))
        << p->position().x << ": " << offsets.at("name").x << "," << offsets.at("name").y;
    char text[32];
    std::snprintf(text, sizeof text, "H:%.1fm", p->position().z);
    EXPECT_EQ(attributes(p).front(), text);
  }
  closeAll(points);
  EXPECT_EQ(ovhost("", home_ / "moved.dxf", home_ / "again.dxf").status, 0);
}

// A script that fails while the palette is open ends the host with its
// message and nothing else: the palette's tab images are let go after the
// host's own lists of them without touching freed memory (the sanitizer
// build reports it otherwise).
TEST_F(VuzadHostTest, AScriptFailingWithThePaletteOpenEndsCleanly) {
  const ProgramRun run = ovhost("OVAX_3Dfall\n@set 1011 off\n@click 1009\n0,0,0\nu\nu\n\n@click Cancel\n",
                                home_ / "new.dxf", home_ / "failed.dxf");
  EXPECT_NE(run.status, 0);
  EXPECT_NE(run.output.find("so the drawing is not saved"), std::string::npos) << run.output;
  for (const char* report : {"AddressSanitizer", "runtime error", "LeakSanitizer"})
    EXPECT_EQ(run.output.find(report), std::string::npos) << run.output;
}

TEST_F(VuzadHostTest, SettingsOutOfRangeFallBackToTheirDefaultsWithAMessage) {
  // The drawing the defaults give.
  const ProgramRun plain = ovhost(kLineAndArcRun, home_ / "new.dxf", home_ / "plain.dxf");
  ASSERT_EQ(plain.status, 0) << plain.output;
  const auto expected = [&] {
    auto db = load(home_ / "plain.dxf");
    return places(*db);
  }();
  const struct {
    const char* section;
    const char* setting;
    const char* fallback;
  } cases[] = {
      {"ANNOTATION", "HeightDecimals=999999", "4"},
      {"ANNOTATION", "SlopeDecimals=5", "2"},
      {"ANNOTATION", "DistanceDecimals=-1", "3"},
      {"ANNOTATION", "GblFactor=0", "1"},
      {"ANNOTATION", "GblFactor=-2", "1"},
      {"ANNOTATION", "SlopeHeight=0", "0.2"},
      {"ANNOTATION", "DistanceHeight=-1", "1"},
      {"ANNOTATION", "HeightHeight=0", "0.1"},
      {"ANNOTATION", "NameHeight=0", "0.1"},
      {"ARROW", "ArrowType=7", "0"},
      // Every number key: no number, no whole number where one is meant, a
      // rest after the number, or no finite number is out of range too.
      {"ANNOTATION", "DistanceDecimals=abc", "3"},
      {"ANNOTATION", "SlopeDecimals=abc", "2"},
      {"ANNOTATION", "HeightDecimals=x", "4"},
      {"ANNOTATION", "HeightDecimals=2.5", "4"},
      {"ANNOTATION", "DistanceType=-1", "1"},
      {"ANNOTATION", "3D2D=yes", "0"},
      {"ANNOTATION", "GblFactor=1e308", "1"},
      {"ANNOTATION", "GblFactor=nan", "1"},
      {"ANNOTATION", "NameHeight=5abc", "0.1"},
      {"MAIN", "CurTab=9", "0"},
      {"EDIT", "Plus=abc", "0"},
      {"EDIT", "NewHeight=inf", "5"},
      {"LIMITS", "MinHeight=600", "0"},
      {"ARROW", "ArrowScale=-5", "1"},
      {"ARROW", "ArrowType=1.5", "0"},
  };
  for (const auto& c : cases) {
    const std::string setting = c.setting;
    const std::string key = setting.substr(0, setting.find('='));
    writeBytes(home_ / "home/user/3Dfall.INI", std::string("[") + c.section + "]\n" + setting + "\n");
    const ProgramRun run = ovhost(kLineAndArcRun, home_ / "new.dxf", home_ / "checked.dxf");
    ASSERT_EQ(run.status, 0) << setting << run.output;
    EXPECT_NE(run.output.find(setting + " is out of range; the default is used: " + c.fallback),
              std::string::npos)
        << run.output;
    auto db = load(home_ / "checked.dxf");
    EXPECT_EQ(differences(places(*db), expected), "") << setting;
    // The settings file gets the default back.
    const std::string ini = readBytes(home_ / "home/user/3Dfall.INI");
    const std::size_t at = ini.find("\n" + key + "=");
    ASSERT_NE(at, std::string::npos) << setting;
    EXPECT_EQ(std::stod(ini.substr(at + key.size() + 2)), std::stod(c.fallback)) << setting;
  }
  // The edges of the ranges are taken as they are.
  writeBytes(home_ / "home/user/3Dfall.INI", "[ANNOTATION]\nHeightDecimals=0\n[ARROW]\nArrowType=2\n");
  const ProgramRun edges = ovhost(kLineAndArcRun, home_ / "new.dxf", home_ / "edges.dxf");
  ASSERT_EQ(edges.status, 0) << edges.output;
  EXPECT_EQ(edges.output.find("out of range"), std::string::npos) << edges.output;
  auto db = load(home_ / "edges.dxf");
  auto points = all<AcDbBlockReference>(*db);
  ASSERT_FALSE(points.empty());
  EXPECT_EQ(attributes(points[0]).front(), "h=10m");
  closeAll(points);
}

TEST_F(VuzadHostTest, SnapsFindPointsAndConnectionsWithTheirHeights) {
  ASSERT_EQ(firstRun().status, 0);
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
  ASSERT_EQ(firstRun().status, 0);
  const std::string point = pointAt(home_ / "first.dxf", AcGePoint3d(10, 0, 9));
  const std::string move = "MOVE\n#" + point + "\n\n0,0,0\n0,5,0\n";
  // After UNDO the model knows the point at its old place again: picking
  // it there continues the chain from it (no fourth point).
  const ProgramRun undone =
      ovhost(move + "UNDO\n1\n" + pickRun("10,0,9\n20,0,8\n\n"), home_ / "first.dxf", home_ / "undone.dxf");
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
  const ProgramRun redone = ovhost(move + "UNDO\n1\nREDO\n" + pickRun("10,5,9\n20,0,8\n\n"),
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
  ASSERT_EQ(firstRun().status, 0);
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
    const std::string script = pickRun(c.picks, "@set 1017 100\n");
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
  ASSERT_EQ(firstRun().status, 0);
  const ProgramRun split = ovhost(pickRun("5,0,9.5\n\n"), home_ / "first.dxf", home_ / "split.dxf");
  ASSERT_EQ(split.status, 0) << split.output;
  {
    auto db = load(home_ / "split.dxf");
    EXPECT_EQ(all<AcDbBlockReference>(*db).size(), 3u);
    EXPECT_EQ(all<AcDbLine>(*db).size(), 2u);
  }
  const ProgramRun joined = ovhost(pickRun("5,0,9.5\nu\n"), home_ / "first.dxf", home_ / "joined.dxf");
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
  const ProgramRun run = ovhost(pickRun("0,0,0\n1,0,1\n1,2,0\n\n", "@set 3284 on\n"), home_ / "new.dxf",
                                home_ / "direction.dxf");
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

// The palette opens on the page it was closed on; "Observe" there marks a
// point above the height band, the slope texts of flat connections (the
// band's lower end 0 is out) and the two lines that cross in plan, and
// the palette stays open for the next action.
TEST_F(VuzadHostTest, ObserveOnTheLimitsPageMarksWhatBreaksTheLimits) {
  writeBytes(home_ / "home/user/3Dfall.INI", "[MAIN]\nCurTab=3\n");
  const std::string script =
      "OVAX_3Dfall\n@set 3311 Create\n@set 1011 off\n@set 1017 100\n"
      "@click 1009\n0,0,10\n10,10,10\n\n@click 1009\n0,10,10\n10,0,10\n\n@click 1009\n20,0,600\n\n"
      "@set 3311 Observe limits\n@click OK\n@click 3311\n@click Cancel\n"
      "OVAX_3Dfall\n@click OK\n@click Cancel\n";
  const ProgramRun run = ovhost(script, home_ / "new.dxf", home_ / "observed.dxf");
  ASSERT_EQ(run.status, 0) << run.output;
  auto db = load(home_ / "observed.dxf");
  std::vector<std::string> wanted;
  wanted.push_back(pointAt(home_ / "observed.dxf", AcGePoint3d(20, 0, 600)));
  for (AcDbText* t : all<AcDbText>(*db)) {
    // The slope texts ("l=" and the slope), not the distances.
    if (t->textString().rfind("l=", 0) == 0) wanted.push_back(t->objectId().handle().text());
    t->close();
  }
  for (AcDbLine* l : all<AcDbLine>(*db)) {
    wanted.push_back(l->objectId().handle().text());
    l->close();
  }
  ASSERT_EQ(wanted.size(), 5u);
  std::string line = "[Highlight] 3Dfall_Hi.ini [Highlighting]";
  for (const std::string& handle : wanted) line += " " + handle;
  // Twice: the second command opened the palette on the limits page again.
  const std::size_t first = run.output.find(line + "\n");
  ASSERT_NE(first, std::string::npos) << line << "\n" << run.output;
  EXPECT_NE(run.output.find(line + "\n", first + 1), std::string::npos) << run.output;
  EXPECT_NE(readBytes(home_ / "home/user/3Dfall.INI").find("CurTab=3"), std::string::npos);
}

// A start name that a point already has is refused before any pick.
TEST_F(VuzadHostTest, AStartNameInUseIsRefusedWithoutARun) {
  ASSERT_EQ(firstRun().status, 0);
  const ProgramRun run =
      ovhost("OVAX_3Dfall\n@set 1011 off\n@set 1017 101\n@click 1009\n@box OK\n@click Cancel\n",
             home_ / "first.dxf", home_ / "refused.dxf");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("[Message box] OV\xC2\xB7HORTAVO: Point name is not unique."), std::string::npos)
      << run.output;
  auto db = load(home_ / "refused.dxf");
  auto points = all<AcDbBlockReference>(*db);
  EXPECT_EQ(points.size(), 2u);
  closeAll(points);
}

}  // namespace
}  // namespace ov::test
