// The standard cross-section: the axis and its stations, the strips with
// their cross lines, hatches and draw order, the keep question and the
// section block with its attribute answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "framework/tests/CoreFixture.h"
#include "platform/base/ScriptedDriver.h"
#include "platform/cad/db/BlockReference.h"
#include "platform/cad/db/BlockTableRecord.h"
#include "platform/cad/db/Dictionary.h"
#include "platform/cad/db/Hatch.h"
#include "platform/cad/db/Line.h"
#include "platform/cad/db/Polyline.h"
#include "platform/cad/db/SymbolTables.h"
#include "platform/cad/db/Text.h"
#include "platform/cad/dxf/DxfFile.h"
#include "platform/cad/ed/HostCommands.h"
#include "platform/win/MessageBox.h"
#include "traffic/DrawingToolkit.h"
#include "traffic/TrafficContext.h"
#include "traffic/TrafficDocContext.h"
#include "traffic/TrafficTexts.h"
#include "traffic/crosssections/CrossSection.h"
#include "traffic/crosssections/CrossSectionAxis.h"
#include "traffic/tests/ModelSpace.h"
#include "traffic/tests/Points.h"

namespace {

using trf::test::P;

// Runs the cross-section command's steps on a straight axis and reads the result back from the
// drawing. The axis is picked first, with two stations that bound the part to use; then area and
// road select the widths, and the strips are drawn and kept or erased by the answer to a box. The
// section block takes another path: it needs the widths and a library folder but no axis. State
// passes between the steps in the document context, so the order matters.
class CrossSectionTest : public ov::test::CoreFixture {
 protected:
  void SetUp() override {
    ov::installDxfDrawingFiles();
    ov::registerStandardHostCommands();
    CoreFixture::SetUp();
    trf::installTextDefaults();
    trf::trafficContext().InitModulePath();
    trf::trafficContext().BuildCommandIniPath(trf::Command::CrossSection);
  }
  std::string line(AcGePoint3d p, AcGePoint3d q) {
    AcDbObjectId id;
    auto* l = new AcDbLine(p, q);
    trf::appendToModelSpace(id, l);
    l->close();
    // The scripted pick names an entity by its handle, so the helper returns that and not the id.
    return id.handle().text();
  }
  // "Dorfgebiet" / "Hauptsammelstr. (HSS3)" with the catalogue widths.
  void hss3(trf::cTrafficDocCntx& context) {
    context.crossSection.area = 0;
    context.crossSection.road = 4;
    // The widths are looked up by area and road, so both must be set before this call.
    trf::loadCrossSectionWidths(context);
    trf::initCrossSectionLayers(context);
  }
  // Picks the axis line through its handle; Enter at both stations.
  void pickAxis(trf::cTrafficDocCntx& context, const std::string& handle, double x) {
    ov::ScopedScriptedDriver driver;
    // The two Enters answer the start and end station prompts and accept the offered defaults.
    driver->entity(handle, x, 0).enter().enter();
    trf::pickCrossSectionAxis(context);
  }
  template <class T>
  std::vector<AcDbObjectId> ids() {
    return trf::test::modelSpaceIds<T>(db());
  }
  bool layerExists(const char* name) {
    AcDbLayerTable* layers = nullptr;
    db()->getLayerTable(layers, AcDb::kForRead);
    const bool has = layers->has(name);
    layers->close();
    return has;
  }
};

TEST_F(CrossSectionTest, EnterAtBothStationsKeepsTheWholeAxis) {
  trf::cTrafficDocCntx context;
  pickAxis(context, line(P(0, 0), P(100, 0)), 30);
  const trf::CrossSectionState& s = context.crossSection;
  ASSERT_TRUE(s.axisChosen);
  EXPECT_EQ(s.fromText, "0.000");
  EXPECT_EQ(s.toText, "100.000");
  EXPECT_TRUE(ov::transcript().contains(ov::TranscriptKind::Prompt, "Startpunkt wählen:<0.00000>"));
}

TEST_F(CrossSectionTest, StationsComeBackInOrderAndTypedValuesAreChecked) {
  trf::cTrafficDocCntx context;
  const std::string axis = line(P(0, 0), P(40, 0));
  ov::ScopedScriptedDriver driver;
  // A number with a rest after it ("12.5m") is refused as letters are.
  driver->entity(axis, 5, 0).type("abc").type("41").type("30").type("12.5m").type("12.5");
  trf::pickCrossSectionAxis(context);
  const trf::CrossSectionState& s = context.crossSection;
  ASSERT_TRUE(s.axisChosen);
  EXPECT_EQ(s.fromText, "12.500");
  EXPECT_EQ(s.toText, "30.000");
  AcGePoint3d start;
  s.axis->getStartPoint(start);
  // The stored axis itself is cut to the stations, not just their texts.
  EXPECT_NEAR(start.x, 12.5, 1e-9);
  EXPECT_TRUE(
      ov::transcript().contains(ov::TranscriptKind::Output, "Gültige Werteingaben: 0.00000 bis 40.00000"));
}

TEST_F(CrossSectionTest, TrimKeepsAnArcOnItsOwnCircleEvenBeyondAHalfCircle) {
  // Three quarters of a circle of radius 10 about the origin in one segment.
  AcDbPolyline arc;
  // The bulge is the tangent of a quarter of the 270 degrees, about 2.414. A value above 1 stands
  // for more than a half circle.
  const double b = std::tan(3 * std::numbers::pi / 2 / 4);
  arc.addVertexAt(0, AcGePoint2d(10, 0), b);
  arc.addVertexAt(1, AcGePoint2d(0, -10));
  AcGePoint3d from, to;
  const double quarter = 10 * std::numbers::pi / 2;
  // The points are taken from the untouched arc, at 45 and 247.5 degrees, because trimming changes
  // it.
  arc.getPointAtDist(0.5 * quarter, from);
  arc.getPointAtDist(2.75 * quarter, to);
  double f = 0.5 * quarter, t = 2.75 * quarter;
  ASSERT_TRUE(trf::trimAxisToStations(&arc, f, t, from, to));
  ASSERT_EQ(arc.numVerts(), 2u);
  double kept = 0;
  AcGePoint3d end;
  arc.getEndPoint(end);
  arc.getDistAtPoint(end, kept);
  // 247.5 - 45 = 202.5 degrees must remain, about 35.34 long. An arc rebuilt from its end points
  // the short way round would measure 157.5 degrees.
  EXPECT_NEAR(kept, 2.25 * quarter, 1e-6);  // more than a half circle kept
  // Equal stations are refused.
  double same = 5;
  EXPECT_FALSE(trf::trimAxisToStations(&arc, same, same, from, from));
}

TEST_F(CrossSectionTest, StripsOfHss3WithHatchesBelowTheOutlines) {
  trf::cTrafficDocCntx context;
  pickAxis(context, line(P(0, 0), P(100, 0)), 50);
  hss3(context);
  context.crossSection.fillArea = true;
  ov::ScopedScriptedDriver driver;
  driver->box(IDYES);
  ASSERT_TRUE(trf::drawCrossSectionStrips(context));

  std::vector<double> boundaries;
  int crossLines = 0;
  for (AcDbObjectId id : ids<AcDbPolyline>()) {
    AcDbPolyline* pl = nullptr;
    acdbOpenObject(pl, id, AcDb::kForRead);
    AcGePoint3d a, b;
    pl->getStartPoint(a);
    pl->getEndPoint(b);
    // The axis runs along x, so a line whose ends share the same x crosses it; the others are
    // strip boundaries and are told apart by their y.
    if (std::fabs(a.x - b.x) < 1e-9)
      ++crossLines;
    else
      boundaries.push_back(std::round(a.y * 100) / 100);
    pl->close();
  }
  std::sort(boundaries.begin(), boundaries.end());
  // The widths add up outwards from the axis: 3.25, 2.75, 2.00 and 1.75 on the left, 3.25, 2.00,
  // 0.75, 2.00 and 1.75 on the right. There is no boundary at 0, since both halves form one
  // carriageway.
  EXPECT_EQ(boundaries, (std::vector<double>{-9.75, -8, -6, -5.25, -3.25, 3.25, 6, 8, 9.75}));
  // Nine strips with the two carriageway halves joined make eight areas, each closed by a line at
  // both ends.
  EXPECT_EQ(crossLines, 16);
  const auto hatches = ids<AcDbHatch>();
  // One hatch for each of the eight areas.
  ASSERT_EQ(hatches.size(), 8u);
  AcDbHatch* hatch = nullptr;
  acdbOpenObject(hatch, hatches[0], AcDb::kForRead);
  EXPECT_STREQ(hatch->patternName(), "SOLID");
  hatch->close();
  // Every outline is drawn above the last hatch.
  AcDbSortentsTable* order = nullptr;
  // The order is read from the sort table of model space, as creation order alone does not tell
  // what lies on top.
  ASSERT_EQ(ovGetSortentsTable(db()->modelSpaceId(), order, AcDb::kForRead, false), Acad::eOk);
  for (AcDbObjectId id : ids<AcDbPolyline>())
    EXPECT_TRUE(order->firstEntityIsDrawnBeforeSecond(hatches.back(), id));
  order->close();
  EXPECT_TRUE(layerExists("OV-Fahrbahn"));
}

TEST_F(CrossSectionTest, NoErasesEverythingAndPurgesEmptyStripLayers) {
  trf::cTrafficDocCntx context;
  pickAxis(context, line(P(0, 0), P(100, 0)), 50);
  hss3(context);
  context.crossSection.fillArea = true;
  ov::ScopedScriptedDriver driver;
  driver->box(IDNO);
  EXPECT_FALSE(trf::drawCrossSectionStrips(context));
  EXPECT_TRUE(ids<AcDbPolyline>().empty());
  EXPECT_TRUE(ids<AcDbHatch>().empty());
  // Erasing the strips leaves their layers without entities, and such layers must not stay behind
  // in the user's drawing.
  EXPECT_FALSE(layerExists("CS_Parking"));
  EXPECT_FALSE(layerExists("CS_FootPath"));
}

TEST_F(CrossSectionTest, ACarriagewayOfWidthZeroStopsBeforeAnythingIsDrawn) {
  trf::cTrafficDocCntx context;
  pickAxis(context, line(P(0, 0), P(100, 0)), 50);
  hss3(context);
  context.crossSection.widths[4] = 0;
  ov::ScopedScriptedDriver driver;
  // The one box is the refusal, answered with OK; no answer to a keep question is queued.
  driver->box(IDOK);
  EXPECT_FALSE(trf::drawCrossSectionStrips(context));
  EXPECT_TRUE(ids<AcDbPolyline>().empty());
}

TEST_F(CrossSectionTest, SectionBlockGetsTheWidthsAsAttributeAnswers) {
  // A library drawing with nine attribute definitions.
  const std::string folder = home_ / "lib";
  {
    // A separate database without a document stands in for the library file and does not touch the
    // test's own drawing. The enclosing block destroys it before the insertion reads the file.
    AcDbDatabase side(true, true);
    AcDbBlockTable* table = nullptr;
    side.getBlockTable(table, AcDb::kForRead);
    AcDbBlockTableRecord* space = nullptr;
    table->getAt("*Model_Space", space, AcDb::kForWrite);
    table->close();
    for (int i = 0; i < 8; ++i) {
      const std::string tag = "W" + std::to_string(i);
      auto* def = new AcDbAttributeDefinition(P(0, -i), "", tag.c_str(), tag.c_str());
      def->setHeight(0.5);
      space->appendAcDbEntity(def);
      def->close();
    }
    space->close();
    // The small file puts the area's folder in place before the drawing is saved into it.
    ov::test::writeBytes(folder + "/Dorfgebiet/.keep", "");
    ASSERT_EQ(side.saveAs((folder + "/Dorfgebiet/HSS3.DWG").c_str()), Acad::eOk);
  }
  trf::cTrafficDocCntx context;
  hss3(context);
  context.crossSection.libraryPath = folder;
  ov::ScopedScriptedDriver driver;
  // Just the insertion point is scripted, so the attribute values have to come from the command.
  driver->pick(10, 20);
  trf::insertCrossSectionBlock(context);
  const auto refs = ids<AcDbBlockReference>();
  ASSERT_EQ(refs.size(), 1u);
  AcDbBlockReference* ref = nullptr;
  acdbOpenObject(ref, refs[0], AcDb::kForRead);
  std::vector<std::string> values;
  AcDbObjectIterator* it = ref->attributeIterator();
  for (it->start(); !it->done(); it->step()) {
    AcDbAttribute* attribute = nullptr;
    if (acdbOpenObject(attribute, it->objectId(), AcDb::kForRead) != Acad::eOk) continue;
    values.push_back(attribute->textString());
    attribute->close();
  }
  // The iterator belongs to the caller, unlike the attributes, which are opened and closed one by
  // one.
  delete it;
  ref->close();
  // The right side comes first, from the outermost strip inwards, then the left side likewise. The
  // carriageway is last and counts as one width, 3.25 + 3.25 = 6.50. Each value has two decimals.
  EXPECT_EQ(values,
            (std::vector<std::string>{"1.75", "2.00", "0.75", "2.00", "1.75", "2.00", "2.75", "6.50"}));
}

}  // namespace
