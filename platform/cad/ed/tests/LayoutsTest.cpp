// The layout manager and the current user coordinate system.
#include "platform/cad/ed/Layouts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/cad/db/BlockTableRecord.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/Dictionary.h"
#include "platform/cad/db/Viewport.h"
#include "platform/cad/ed/Documents.h"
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

}  // namespace
