// The map frame drawn around a placed viewport: grid crosses, band strokes,
// side and corner texts on the sheet.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>

#include "frames/core/KartenRahmenData.h"
#include "frames/core/MapFrameGeometry.h"
#include "framework/SysVarSave.h"
#include "framework/tests/DrawingFixture.h"
#include "platform/cad/db/BlockTableRecord.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/Line.h"
#include "platform/cad/db/Text.h"

namespace {

// 400 × 300 at (1050, 2050), 1:500 (2 paper units per drawing unit),
// border 10, raster 100, crosses 5, texts on every side and the corners.
CKartenRahmenData sampleMap(double angle = 0, double height = 300) {
  CKartenRahmenData m;
  m.mapArea.lowerLeft = {1050, 2050};
  m.mapArea.width = 400;
  m.mapArea.height = height;
  m.mapArea.SetAngle(angle);
  m.viewport.factor = 2;
  m.externBorder.enable = 1;
  m.externBorder.distance = 10;
  m.raster.enable = 1;
  m.raster.bandStrokes = 1;
  m.raster.rasterSize = {100, 100};
  m.raster.crossSize = 5;
  CMapTextData& t = m.texts;
  t.enable = 1;
  t.xBottom = t.xTop = t.xLeft = t.xRight = t.yBottom = t.yTop = t.yLeft = t.yRight = 1;
  t.cornerTexts = 1;
  t.textHeight = 2.5;
  t.textStyle = "Standard";
  return m;
}

class MapFrameGeometryTest : public ov::test::DrawingFixture {
 protected:
  void SetUp() override {
    DrawingFixture::SetUp();
    setVarShort("TILEMODE", 0);
    setVarShort("CVPORT", 1);
    setVarShort("LUPREC", 0);
  }
  void collect() {
    AcDbBlockTableRecord* paper = nullptr;
    ASSERT_EQ(acdbOpenObject(paper, db()->paperSpaceId(), AcDb::kForRead), Acad::eOk);
    AcDbBlockTableRecordIterator* it = nullptr;
    paper->newIterator(it);
    for (; !it->done(); it->step()) {
      AcDbEntity* e = nullptr;
      if (it->getEntity(e, AcDb::kForRead) != Acad::eOk) continue;
      if (auto* line = AcDbLine::cast(e)) lines.push_back({line->startPoint(), line->endPoint()});
      if (auto* text = AcDbText::cast(e))
        texts.push_back({text->textString(), text->alignmentPoint(), text->rotation()});
      e->close();
    }
    delete it;
    paper->close();
  }
  struct LineSeen {
    AcGePoint3d a, b;
  };
  struct TextSeen {
    std::string text;
    AcGePoint3d at;
    double rotation;
  };
  std::vector<LineSeen> lines;
  std::vector<TextSeen> texts;
};

TEST_F(MapFrameGeometryTest, AxisParallelMapGetsCrossesBandStrokesAndTexts) {
  const AcGePoint3d J(20, 30, 0);
  BuildMapFrame(sampleMap(), J);
  collect();
  // Grid x = 1100 … 1400 and y = 2100 … 2300: 12 crosses of two strokes,
  // 8 + 6 band strokes; 8 + 6 side texts and 8 corner texts.
  ASSERT_EQ(lines.size(), 38u);
  ASSERT_EQ(texts.size(), 22u);

  // The sheet point of a model point: J + 2·(p − (1045, 2045)).
  const auto sheet = [&](double x, double y) {
    return AcGePoint3d(J.x + 2 * (x - 1045), J.y + 2 * (y - 2045), 0);
  };
  const auto hasLine = [&](const AcGePoint3d& a, const AcGePoint3d& b) {
    for (const LineSeen& l : lines)
      if (l.a.isEqualTo(a) && l.b.isEqualTo(b)) return true;
    return false;
  };
  // Band strokes of x = 1100 below and above the area; cross strokes of
  // (1100, 2200), 1.25 units each way.
  EXPECT_TRUE(hasLine(sheet(1100, 2050), sheet(1100, 2045)));
  EXPECT_TRUE(hasLine(sheet(1100, 2350), sheet(1100, 2355)));
  EXPECT_TRUE(hasLine(sheet(1100, 2198.75), sheet(1100, 2201.25)));
  EXPECT_TRUE(hasLine(sheet(1098.75, 2200), sheet(1101.25, 2200)));
  // Band strokes of y = 2300 left and right.
  EXPECT_TRUE(hasLine(sheet(1050, 2300), sheet(1045, 2300)));
  EXPECT_TRUE(hasLine(sheet(1450, 2300), sheet(1455, 2300)));

  std::map<std::string, int> count;
  for (const TextSeen& t : texts) ++count[t.text];
  EXPECT_EQ(count["1100"], 2);
  EXPECT_EQ(count["2300"], 2);
  EXPECT_EQ(count["1050"], 2);  // corner texts of the left corners
  EXPECT_EQ(count["2350"], 2);  // corner texts of the upper corners
  const auto textAt = [&](const std::string& value, const AcGePoint3d& at) -> const TextSeen* {
    for (const TextSeen& t : texts)
      if (t.text == value && t.at.isEqualTo(at, AcGeTol())) return &t;
    return nullptr;
  };
  // x = 1100 at the bottom reads downwards, h/3 to the left of its stroke.
  const AcGePoint3d bottomMid = sheet(1100, 2047.5);
  const TextSeen* bottom = textAt("1100", {bottomMid.x + 2.5 / 3, bottomMid.y, 0});
  ASSERT_NE(bottom, nullptr);
  EXPECT_NEAR(bottom->rotation, -std::numbers::pi / 2, 1e-12);
  // y = 2300 on the right reads normally, on the left upside down.
  const AcGePoint3d rightMid = sheet(1452.5, 2300);
  const TextSeen* right = textAt("2300", {rightMid.x, rightMid.y + 2.5 / 3, 0});
  ASSERT_NE(right, nullptr);
  EXPECT_NEAR(right->rotation, 0, 1e-12);
  const AcGePoint3d leftMid = sheet(1047.5, 2300);
  const TextSeen* left = textAt("2300", {leftMid.x, leftMid.y - 2.5 / 3, 0});
  ASSERT_NE(left, nullptr);
  EXPECT_NEAR(std::fabs(left->rotation), std::numbers::pi, 1e-12);
  // Corner texts: x above y below a lower corner, x above y above an upper one.
  const AcGePoint3d ll = sheet(1050, 2050), ur = sheet(1450, 2350);
  EXPECT_NE(textAt("1050", {ll.x, ll.y - 3.5, 0}), nullptr);
  EXPECT_NE(textAt("2050", {ll.x, ll.y - 7, 0}), nullptr);
  EXPECT_NE(textAt("2350", {ur.x, ur.y + 3.5, 0}), nullptr);
  EXPECT_NE(textAt("1450", {ur.x, ur.y + 7, 0}), nullptr);
}

TEST_F(MapFrameGeometryTest, TurnedMapHasItsGridAtMinusThirtyDegrees) {
  BuildMapFrame(sampleMap(std::numbers::pi / 6, 310), AcGePoint3d(0, 0, 0));
  collect();
  ASSERT_FALSE(lines.empty());
  // Model x and y lines both run at −30° modulo a quarter turn: 60°.
  for (const LineSeen& l : lines) {
    const double a =
        std::fmod(std::atan2(l.b.y - l.a.y, l.b.x - l.a.x) + 2 * std::numbers::pi, std::numbers::pi / 2);
    EXPECT_NEAR(a, std::numbers::pi / 3, 1e-9) << l.a.x << "," << l.a.y << " " << l.b.x << "," << l.b.y;
  }
  EXPECT_GT(texts.size(), 8u);
}

TEST_F(MapFrameGeometryTest, BorderOffAndDegenerateRasterDrawOnlyWhatTheyCan) {
  CKartenRahmenData m = sampleMap();
  m.externBorder.enable = 0;
  m.raster.rasterSize = {100, 0};
  BuildMapFrame(m, AcGePoint3d(0, 0, 0));
  collect();
  // No rows: no crosses, no band texts without a border; corner texts stay.
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(texts.size(), 8u);
  // Anchored like the viewport without border: the lower left corner at J.
  bool found = false;
  for (const TextSeen& t : texts) found |= t.text == "1050" && t.at.isEqualTo(AcGePoint3d(0, -3.5, 0));
  EXPECT_TRUE(found);
}

}  // namespace
