// The Traffic module loaded into a host: its eight functions in every
// drawing, the command frame's guards and the per-command settings.
#include <gtest/gtest.h>

#include "framework/tests/CoreFixture.h"
#include "platform/base/InteractionDriver.h"
#include "platform/base/ScriptedDriver.h"
#include "platform/cad/ads/SysVars.h"
#include "platform/cad/app/ModuleManager.h"
#include "platform/cad/db/BlockTableRecord.h"
#include "platform/cad/db/Line.h"
#include "platform/cad/db/Polyline.h"
#include "platform/win/MessageBox.h"

namespace {

class TrafficModuleTest : public ov::test::CoreFixture {
 protected:
  void SetUp() override {
    CoreFixture::SetUp();
    ov::ModuleManager::instance().setSearchPath({OV_TRAFFIC_MODULE_DIR});
    std::string error;
    ASSERT_NE(ov::ModuleManager::instance().load("Traffic", error), nullptr) << error;
  }
  void TearDown() override {
    std::string error;
    ov::ModuleManager::instance().unload("Traffic", error, true);
    CoreFixture::TearDown();
  }
  static short shortVar(const char* name) {
    resbuf rb{};
    acedGetVar(name, &rb);
    return rb.resval.rint;
  }
  static void setShortVar(const char* name, short value) {
    resbuf rb{};
    rb.restype = RTSHORT;
    rb.resval.rint = value;
    acedSetVar(name, &rb);
  }
  // A line in model space; its handle.
  std::string line(AcGePoint3d p, AcGePoint3d q) {
    AcDbBlockTable* table = nullptr;
    db()->getBlockTable(table, AcDb::kForRead);
    AcDbBlockTableRecord* space = nullptr;
    table->getAt("*Model_Space", space, AcDb::kForWrite);
    table->close();
    auto* l = new AcDbLine(p, q);
    AcDbObjectId id;
    space->appendAcDbEntity(id, l);
    l->close();
    space->close();
    return id.handle().text();
  }
  std::string call(const std::string& function) {
    ov::ResBufPtr answer;
    return invoke({function}, answer) == RTNORM ? "ok" : "error";
  }
};

TEST_F(TrafficModuleTest, EveryDrawingHasTheEightCommandsAndTheShippedTextsLoad) {
  // Traffic.msg lies beside the module: no alert at the start.
  EXPECT_TRUE(ov::transcript().texts(ov::TranscriptKind::Alert).empty());
  ov::ScopedScriptedDriver driver;
  driver->click("Cancel");  // the compound-curve dialog
  for (const char* name : {"C:Ovax_TrfViewArea", "C:Ovax_TrfEllipticalCurve", "C:Ovax_TrfBusBay",
                           "C:Ovax_TrfRoundAbout", "C:Ovax_TrfCircleConnection", "C:Ovax_TrfEaeSymbols",
                           "C:Ovax_TrfDeployment", "C:Ovax_TrfStdCrossSection"})
    EXPECT_EQ(call(name), "ok") << name;
  ASSERT_NE(acDocManager->ovNewDocument(), nullptr);
  EXPECT_EQ(call("C:Ovax_TrfBusBay"), "ok");
}

TEST_F(TrafficModuleTest, CommandRestoresTheGuardedVariablesAndWritesItsSettings) {
  setShortVar("CMDECHO", 1);
  setShortVar("DIMZIN", 8);
  EXPECT_EQ(call("C:Ovax_TrfStdCrossSection"), "ok");
  EXPECT_EQ(shortVar("CMDECHO"), 1);
  EXPECT_EQ(shortVar("DIMZIN"), 8);
  const std::string ini = ov::test::readBytes(home_ / "user/Traffic_CrossSection.ini");
  EXPECT_NE(ini.find("[Settings]\r\nCrSectDlgPosX=50\r\n"), std::string::npos) << ini;
  EXPECT_NE(ini.find("FillArea=1"), std::string::npos);
  const auto stored = storedSection(db(), "OVAX_TRAFFIC_CROSSSECTION", "SETTINGS");
  ASSERT_NE(stored, nullptr);
}

TEST_F(TrafficModuleTest, CompoundCurveThroughItsDialogWritesItsSettings) {
  const std::string entry = line(AcGePoint3d(0, -30, 0), AcGePoint3d(0, -5, 0));
  const std::string exit = line(AcGePoint3d(30, 0, 0), AcGePoint3d(5, 0, 0));
  ov::ScopedScriptedDriver driver;
  driver->expect("dialog", "7006").click("7068").entity(entry, 0, -20);
  driver->click("7069").entity(exit, 20, 0);
  driver->set("7078", "4.1").set("7078", "10").click("OK").box(IDYES);
  EXPECT_EQ(call("C:Ovax_TrfEllipticalCurve"), "ok");
  EXPECT_EQ(driver->pending(), 0u);
  const std::string ini = ov::test::readBytes(home_ / "user/Traffic_ElCurve.ini");
  EXPECT_NE(ini.find("Radius1=10.00000"), std::string::npos) << ini;
  EXPECT_NE(storedSection(db(), "OVAX_TRAFFIC_ELCURVE", "SETTINGS"), nullptr);
  // The curve is in the drawing.
  AcDbBlockTable* table = nullptr;
  db()->getBlockTable(table, AcDb::kForRead);
  AcDbBlockTableRecord* space = nullptr;
  table->getAt("*Model_Space", space, AcDb::kForRead);
  table->close();
  AcDbBlockTableRecordIterator* it = nullptr;
  space->newIterator(it);
  int polylines = 0;
  for (; !it->done(); it->step()) {
    AcDbEntity* e = nullptr;
    if (it->getEntity(e, AcDb::kForRead) != Acad::eOk) continue;
    if (AcDbPolyline::cast(e)) ++polylines;
    e->close();
  }
  delete it;
  space->close();
  EXPECT_EQ(polylines, 2);  // the curve and its radius lines
}

}  // namespace
