// The layout manager and the current user coordinate system.
#include "platform/cad/ed/Layouts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/base/ScriptedDriver.h"
#include "platform/base/Transcript.h"
#include "platform/cad/db/BlockTableRecord.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/Dictionary.h"
#include "platform/cad/db/ObjectTags.h"
#include "platform/cad/db/PlotSettingsValidator.h"
#include "platform/cad/db/Viewport.h"
#include "platform/cad/ed/Documents.h"
#include "platform/cad/ed/Graphics.h"
#include "platform/cad/ed/HostCommands.h"
#include "platform/cad/ed/HostVars.h"
#include "platform/cad/ed/Ucs.h"

namespace {

class LayoutsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ov::registerStandardHostCommands();
    ASSERT_NE(acDocManager->ovNewDocument(), nullptr);
  }
  void TearDown() override { acDocManager->ovCloseAll(); }
  AcDbDatabase* db() { return acdbHostApplicationServices()->workingDatabase(); }
};

TEST_F(LayoutsTest, ModelTabAndPaperLayoutsBecomeCurrentWithTheirVariables) {
  AcApLayoutManager* manager = acedLayoutManager();
  std::string name;
  ASSERT_EQ(manager->getActiveLayoutName(name, true), Acad::eOk);
  EXPECT_EQ(name, "Model");
  EXPECT_EQ(manager->findLayoutNamed("layout1"), manager->findLayoutNamed("Layout1"));
  EXPECT_TRUE(manager->findLayoutNamed("Plan").isNull());
  EXPECT_EQ(manager->modelLayoutId(), manager->findLayoutNamed("MODEL"));

  ASSERT_EQ(manager->setCurrentLayout("Layout1"), Acad::eOk);
  EXPECT_EQ(ov::hostvars::integer("TILEMODE", -1), 0);
  EXPECT_EQ(ov::hostvars::integer("CVPORT", -1), 1);
  EXPECT_EQ(ov::hostvars::text("CTAB"), "Layout1");
  ASSERT_EQ(manager->getActiveLayoutName(name, true), Acad::eOk);
  EXPECT_EQ(name, "Layout1");
  EXPECT_EQ(manager->setCurrentLayout("Nirgends"), Acad::eInvalidInput);

  ASSERT_EQ(manager->setCurrentLayout("Model"), Acad::eOk);
  EXPECT_EQ(ov::hostvars::integer("TILEMODE", -1), 1);
  EXPECT_EQ(ov::hostvars::text("CTAB"), "Model");
}

TEST_F(LayoutsTest, NewLayoutGetsItsOwnBlockWhichIsPaperSpaceWhileCurrent) {
  AcApLayoutManager* manager = acedLayoutManager();
  const AcDbObjectId firstPaper = db()->paperSpaceId();
  AcDbObjectId layoutId, blockId;
  ASSERT_EQ(manager->createLayout("Plan A0", layoutId, blockId), Acad::eOk);
  EXPECT_EQ(manager->findLayoutNamed("plan a0"), layoutId);
  EXPECT_EQ(manager->createLayout("Plan A0", layoutId, blockId), Acad::eDuplicateKey);
  EXPECT_NE(blockId, firstPaper);

  ASSERT_EQ(manager->setCurrentLayout("Plan A0"), Acad::eOk);
  EXPECT_EQ(db()->paperSpaceId(), blockId);
  EXPECT_EQ(db()->ovCurrentLayoutId(), layoutId);
  ASSERT_EQ(manager->setCurrentLayout("Layout1"), Acad::eOk);
  EXPECT_EQ(db()->paperSpaceId(), firstPaper);
}

// A floating viewport entered with MSPACE, turned to the UCS with PLAN and
// zoomed to a window given in the UCS: it then shows that window unturned.
TEST_F(LayoutsTest, FloatingViewportFollowsPlanAndZoomWindowInTheUcs) {
  ASSERT_EQ(acedLayoutManager()->setCurrentLayout("Layout1"), Acad::eOk);
  auto* floating = new AcDbViewport();
  floating->setCenterPoint(AcGePoint3d(300, 200, 0));
  floating->setWidth(800);
  floating->setHeight(600);
  AcDbBlockTableRecord* paper = nullptr;
  ASSERT_EQ(acdbOpenObject(paper, db()->paperSpaceId(), AcDb::kForWrite), Acad::eOk);
  AcDbObjectId id;
  ASSERT_EQ(paper->appendAcDbEntity(id, floating), Acad::eOk);
  paper->close();
  EXPECT_EQ(floating->number(), 2);  // the sheet's own view is 1
  floating->setUcsPerViewport(true);
  floating->setUcsIconAtOrigin();
  EXPECT_EQ(floating->setUcs(AcGePoint3d(1, 2, 0), AcGeVector3d(0, 2, 0), AcGeVector3d(-1, 0, 0)), Acad::eOk);
  EXPECT_EQ(floating->setUcs(AcGePoint3d(1, 2, 0), AcGeVector3d(1, 1, 0), AcGeVector3d(-1, 0, 0)),
            Acad::eInvalidInput);
  AcGePoint3d origin;
  AcGeVector3d x, y;
  floating->getUcs(origin, x, y);
  EXPECT_TRUE(x.isEqualTo(AcGeVector3d(0, 1, 0)));
  EXPECT_TRUE(floating->isUcsSavedWithViewport());
  EXPECT_TRUE(floating->isUcsIconAtOrigin());
  floating->close();

  ASSERT_EQ(acedCommand(RTSTR, "_.MSPACE", RTNONE), RTNORM);
  EXPECT_EQ(ov::hostvars::integer("CVPORT", -1), 2);
  const double a = std::numbers::pi / 6;
  AcGeMatrix3d ucs;
  ucs.setCoordSystem(AcGePoint3d(1050, 2050, 0), AcGeVector3d(std::cos(a), std::sin(a), 0),
                     AcGeVector3d(-std::sin(a), std::cos(a), 0), AcGeVector3d(0, 0, 1));
  ASSERT_EQ(acedSetCurrentUCS(ucs), Acad::eOk);
  ASSERT_EQ(acedCommand(RTSTR, "_.PLAN", RTSTR, "", RTNONE), RTNORM);
  const double low[3] = {0, 0, 0}, high[3] = {400, 300, 0};
  ASSERT_EQ(acedCommand(RTSTR, "_.ZOOM", RTSTR, "_w", RT3DPOINT, low, RT3DPOINT, high, RTNONE), RTNORM);
  ASSERT_EQ(acedCommand(RTSTR, "_.PSPACE", RTNONE), RTNORM);
  EXPECT_EQ(ov::hostvars::integer("CVPORT", -1), 1);

  AcDbViewport* vp = nullptr;
  ASSERT_EQ(acdbOpenObject(vp, id, AcDb::kForRead), Acad::eOk);
  EXPECT_NEAR(vp->twistAngle(), 2 * std::numbers::pi - a, 1e-12);
  EXPECT_NEAR(vp->viewHeight(), 300, 1e-9);
  const double cx = 1050 * std::cos(a) + 2050 * std::sin(a) + 200;
  const double cy = -1050 * std::sin(a) + 2050 * std::cos(a) + 150;
  EXPECT_NEAR(vp->viewCenter().x, cx, 1e-9);
  EXPECT_NEAR(vp->viewCenter().y, cy, 1e-9);
  EXPECT_NEAR(vp->customScale(), 2, 1e-12);
  vp->close();
}

TEST_F(LayoutsTest, UcsIsSetAndRestoredThroughTheVariables) {
  AcGeMatrix3d ucs;
  ucs.setCoordSystem(AcGePoint3d(100, 50, 0), AcGeVector3d(-1, 0, 0), AcGeVector3d(0, 1, 0),
                     AcGeVector3d(0, 0, -1));
  ASSERT_EQ(acedSetCurrentUCS(ucs), Acad::eOk);
  EXPECT_EQ(ov::hostvars::point("UCSORG").x, 100);
  EXPECT_EQ(ov::hostvars::point("UCSXDIR").x, -1);
  AcGeMatrix3d back;
  acedGetCurrentUCS(back);
  EXPECT_TRUE(back.isEqualTo(ucs));
  ASSERT_EQ(acedRestorePreviousUCS(), Acad::eOk);
  EXPECT_EQ(ov::hostvars::point("UCSORG").x, 0);
  EXPECT_EQ(ov::hostvars::point("UCSXDIR").x, 1);
  EXPECT_EQ(acedRestorePreviousUCS(), Acad::eNotApplicable);

  AcGeMatrix3d skewed;
  skewed.setCoordSystem(AcGePoint3d(0, 0, 0), AcGeVector3d(2, 0, 0), AcGeVector3d(0, 1, 0),
                        AcGeVector3d(0, 0, 1));
  EXPECT_EQ(acedSetCurrentUCS(skewed), Acad::eInvalidInput);
}

// The page setup changes the layout's plot settings only on OK; the window
// is kept with the layout (the codes a drawing file stores it under).
TEST_F(LayoutsTest, PageSetupChangesThePlotSettingsThroughTheValidator) {
  AcApLayoutManager* manager = acedLayoutManager();
  const auto settings = [&] {
    AcDbLayout* layout = nullptr;
    EXPECT_EQ(acdbOpenObject(layout, manager->modelLayoutId(), AcDb::kForRead), Acad::eOk);
    const char* device = "";
    const char* media = "";
    layout->getPlotCfgName(device);
    layout->getCanonicalMediaName(media);
    double w[4];
    layout->getPlotWindowArea(w[0], w[1], w[2], w[3]);
    std::string text = std::string(device) + "|" + media + "|" + std::to_string(layout->plotType()) + "|" +
                       std::to_string(layout->plotRotation()) + "|" + std::to_string(w[0]) + "," +
                       std::to_string(w[3]);
    std::string codes;
    for (const ov::db::Tag& t : ov::db::objectTags(*layout, ov::db::TagTarget::File))
      if (t.code == 48 || t.code == 49 || t.code == 140 || t.code == 141)
        codes += std::to_string(t.code) + " ";
    layout->close();
    return text + "|" + codes;
  };
  const std::string before = settings();
  EXPECT_EQ(before.rfind("none_device|", 0), 0u);
  EXPECT_EQ(before.substr(before.rfind('|')), "|") << "no window codes while there is none";

  ov::ScopedScriptedDriver driver;
  driver->set("device", "PublishToWeb PNG.pc3").set("window", "0,0,200,150").click("Cancel");
  EXPECT_EQ(manager->pageSetup(), 0);
  EXPECT_EQ(settings(), before);

  driver->expect("dialog", "Page Setup")
      .set("device", "PublishToWeb PNG.pc3")
      .set("media", "VGA_(640.00_x_480.00_Pixels)")
      .set("area", "Window")
      .set("window", "-5,-2,200,150")
      .set("rotation", "90")
      .click("OK");
  EXPECT_EQ(manager->pageSetup(), 1);
  EXPECT_EQ(settings(),
            "PublishToWeb PNG.pc3|VGA_(640.00_x_480.00_Pixels)|4|1|-5.000000,150.000000|48 49 140 141 ");
  EXPECT_TRUE(ov::transcript().contains(ov::TranscriptKind::Dialog, "Page Setup - Model closed with OK"));

  // Wrong values are refused and the dialog stays open.
  driver->set("rotation", "45");
  driver->click("Cancel");
  EXPECT_THROW(manager->pageSetup(), std::exception);

  const char* locale = nullptr;
  AcDbLayout* layout = nullptr;
  ASSERT_EQ(acdbOpenObject(layout, manager->modelLayoutId(), AcDb::kForRead), Acad::eOk);
  AcDbPlotSettingsValidator* v = acdbHostApplicationServices()->plotSettingsValidator();
  EXPECT_EQ(v->getLocaleMediaName(layout, "VGA_(640.00_x_480.00_Pixels)", locale), Acad::eOk);
  EXPECT_STREQ(locale, "VGA (640.00 x 480.00 Pixels)");
  EXPECT_EQ(v->setPlotType(layout, AcDbLayout::kWindow), Acad::eNotOpenForWrite);
  layout->close();
}

TEST(Colours, PaletteColoursAsColorRefs) {
  EXPECT_EQ(acedGetRGB(1), 0x0000FFul) << "red in the low byte";
  EXPECT_EQ(acedGetRGB(5), 0xFF0000ul);
  EXPECT_EQ(acedGetRGB(0), 0ul);
  EXPECT_EQ(acedGetRGB(256), 0ul);
}

}  // namespace
