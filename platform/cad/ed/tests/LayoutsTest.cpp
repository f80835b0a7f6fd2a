// The layout manager and the current user coordinate system.
#include "platform/cad/ed/Layouts.h"

#include <gtest/gtest.h>

#include "platform/cad/db/Database.h"
#include "platform/cad/db/Dictionary.h"
#include "platform/cad/ed/Documents.h"
#include "platform/cad/ed/HostVars.h"
#include "platform/cad/ed/Ucs.h"

namespace {

class LayoutsTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(acDocManager->ovNewDocument(), nullptr); }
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
