// The Traffic module loaded into a host: its eight functions in every
// drawing, the command frame's guards and the per-command settings.
#include <gtest/gtest.h>

#include "framework/tests/CoreFixture.h"
#include "platform/base/InteractionDriver.h"
#include "platform/base/ScriptedDriver.h"
#include "platform/cad/ads/SysVars.h"
#include "platform/cad/app/ModuleManager.h"
#include "platform/cad/db/Arc.h"
#include "platform/cad/db/BlockReference.h"
#include "platform/cad/db/BlockTableRecord.h"
#include "platform/cad/db/Dictionary.h"
#include "platform/cad/db/Hatch.h"
#include "platform/cad/db/Line.h"
#include "platform/cad/db/Polyline.h"
#include "platform/cad/dxf/DxfFile.h"
#include "platform/cad/ed/HostCommands.h"
#include "platform/win/MessageBox.h"
#include "traffic/tests/ModelSpace.h"

namespace {

// The module is loaded afresh for each test and its commands are invoked by name, as a host would
// do it. A test queues the user's answers on a driver, calls the command and checks that no answer
// is left over. What the command did is then read from the drawing, the ini file in the user
// folder and the section stored in the drawing.
class TrafficModuleTest : public ov::test::CoreFixture {
 protected:
  void SetUp() override {
    ov::installDxfDrawingFiles();
    ov::registerStandardHostCommands();
    CoreFixture::SetUp();
    ov::ModuleManager::instance().setSearchPath({OV_TRAFFIC_MODULE_DIR});
    std::string error;
    // A fatal failure in SetUp makes the test framework skip the test's body, so the tests can
    // take the module as loaded.
    ASSERT_NE(ov::ModuleManager::instance().load("Traffic", error), nullptr) << error;
  }
  void TearDown() override {
    std::string error;
    // The module is unloaded while the fixture's host still stands, in the reverse order of SetUp.
    ov::ModuleManager::instance().unload("Traffic", error, true);
    CoreFixture::TearDown();
  }
  static short shortVar(const char* name) {
    resbuf rb{};
    acedGetVar(name, &rb);
    // The type in restype is not looked at, so the name must be that of a variable holding a
    // short.
    return rb.resval.rint;
  }
  static void setShortVar(const char* name, short value) {
    resbuf rb{};
    // The type has to be set along with the value, as it says which member of the union is valid.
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
    // The drawing owns the line from here on, so it is closed and not deleted.
    space->appendAcDbEntity(id, l);
    l->close();
    space->close();
    // The handle is returned rather than the id because the driver's entity answers take handles.
    return id.handle().text();
  }
  std::string call(const std::string& function) {
    ov::ResBufPtr answer;
    // Anything but RTNORM counts as an error, and the answer list is dropped. A command whose
    // dialog was cancelled still returns "ok".
    return invoke({function}, answer) == RTNORM ? "ok" : "error";
  }
};

TEST_F(TrafficModuleTest, EveryDrawingHasTheEightCommandsAndTheShippedTextsLoad) {
  // Traffic.msg lies beside the module: no alert at the start.
  EXPECT_TRUE(ov::transcript().texts(ov::TranscriptKind::Alert).empty());
  ov::ScopedScriptedDriver driver;
  // Each command's dialog is cancelled; the turning symbols' block chooser answers nothing.
  const struct {
    const char* name;
    bool dialog;
  } commands[] = {{"C:Ovax_TrfViewArea", true},         {"C:Ovax_TrfEllipticalCurve", true},
                  {"C:Ovax_TrfBusBay", true},           {"C:Ovax_TrfRoundAbout", true},
                  {"C:Ovax_TrfCircleConnection", true}, {"C:Ovax_TrfEaeSymbols", false},
                  {"C:Ovax_TrfDeployment", true},       {"C:Ovax_TrfStdCrossSection", true}};
  for (const auto& command : commands) {
    if (command.dialog)
      driver->click("Cancel");
    else if (std::string(command.name) == "C:Ovax_TrfEaeSymbols")
      driver->outside("");
    EXPECT_EQ(call(command.name), "ok") << command.name;
    // An empty queue proves that the command got as far as its dialog or chooser; one that
    // returned early would leave the answer pending.
    EXPECT_EQ(driver->pending(), 0u) << command.name;
  }
  // A drawing made after the module was loaded must have the commands too; one of them stands for
  // the rest.
  ASSERT_NE(acDocManager->ovNewDocument(), nullptr);
  driver->click("Cancel");
  EXPECT_EQ(call("C:Ovax_TrfCircleConnection"), "ok");
  EXPECT_EQ(driver->pending(), 0u);
}

TEST_F(TrafficModuleTest, CommandRestoresTheGuardedVariablesAndWritesItsSettings) {
  // Both variables get values other than 0, so that a command which leaves them at 0 is noticed
  // below.
  setShortVar("CMDECHO", 1);
  setShortVar("DIMZIN", 8);
  ov::ScopedScriptedDriver driver;
  driver->click("Cancel");
  EXPECT_EQ(call("C:Ovax_TrfStdCrossSection"), "ok");
  EXPECT_EQ(driver->pending(), 0u);
  EXPECT_EQ(shortVar("CMDECHO"), 1);
  EXPECT_EQ(shortVar("DIMZIN"), 8);
  const std::string ini = ov::test::readBytes(home_ / "user/Traffic_CrossSection.ini");
  // The settings are written although the dialog was cancelled. The search text includes the line
  // ends, so it also fixes the first entry directly after the section's heading.
  EXPECT_NE(ini.find("[Settings]\r\nCrSectDlgPosX=50\r\n"), std::string::npos) << ini;
  EXPECT_NE(ini.find("FillArea=1"), std::string::npos);
  const auto stored = storedSection(db(), "OVAX_TRAFFIC_CROSSSECTION", "SETTINGS");
  ASSERT_NE(stored, nullptr);
}

TEST_F(TrafficModuleTest, CompoundCurveThroughItsDialogWritesItsSettings) {
  // Both lines stop 5 short of the origin, where their extensions meet at a right angle; that
  // gives the curve a corner to round.
  const std::string entry = line(AcGePoint3d(0, -30, 0), AcGePoint3d(0, -5, 0));
  const std::string exit = line(AcGePoint3d(30, 0, 0), AcGePoint3d(5, 0, 0));
  ov::ScopedScriptedDriver driver;
  // The button 7068 asks for the entry line and 7069 for the exit line; the pick points (0, -20)
  // and (20, 0) lie on them.
  driver->expect("dialog", "7006").click("7068").entity(entry, 0, -20);
  driver->click("7069").entity(exit, 20, 0);
  // The field is set twice and the later value holds: the ini file must show 10, not 4.1. The yes
  // answers the box that follows OK.
  driver->set("7078", "4.1").set("7078", "10").click("OK").box(IDYES);
  EXPECT_EQ(call("C:Ovax_TrfEllipticalCurve"), "ok");
  EXPECT_EQ(driver->pending(), 0u);
  const std::string ini = ov::test::readBytes(home_ / "user/Traffic_ElCurve.ini");
  EXPECT_NE(ini.find("Radius1=10.00000"), std::string::npos) << ini;
  EXPECT_NE(storedSection(db(), "OVAX_TRAFFIC_ELCURVE", "SETTINGS"), nullptr);
  // The curve is in the drawing.
  const auto polylines = trf::test::modelSpaceIds<AcDbPolyline>(db()).size();
  // The entry and exit edges are AcDbLine objects and so are not counted.
  EXPECT_EQ(polylines, 2u);  // the curve and its radius lines
}

TEST_F(TrafficModuleTest, TurningSymbolGoesOnItsLayerAtScaleOneAndACancelLeavesNoLayer) {
  ov::ScopedScriptedDriver driver;
  // The chooser's answer joins the block's name and its layer with a bar; the insertion point and
  // a typed value follow.
  driver->outside("Baum|OV-Verkehrssymbole").pick(5, 5).type("30");
  EXPECT_EQ(call("C:Ovax_TrfEaeSymbols"), "ok");
  EXPECT_EQ(driver->pending(), 0u);
  const auto refs = trf::test::modelSpaceIds<AcDbBlockReference>(db());
  ASSERT_EQ(refs.size(), 1u);
  AcDbBlockReference* ref = nullptr;
  ASSERT_EQ(acdbOpenObject(ref, refs[0], AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(std::string(ref->layer()), "OV-Verkehrssymbole");
  EXPECT_EQ(ref->scaleFactors().sx, 1.0);
  EXPECT_EQ(ref->scaleFactors().sy, 1.0);
  ref->close();
  // The symbol's layer is not left as the current one.
  EXPECT_EQ(AcDbDatabase::ovRecordName(db()->clayer()), "0");
  EXPECT_TRUE(ov::transcript().contains(ov::TranscriptKind::Call, "zibo_schlepp.ini"));

  // Cancelled at the insertion point: no empty symbol layer stays.
  ASSERT_NE(acDocManager->ovNewDocument(), nullptr);
  driver->outside("Baum|OV-Verkehrssymbole").cancel();
  EXPECT_EQ(call("C:Ovax_TrfEaeSymbols"), "ok");
  // The second drawing is now the working database, so the checks ask for it instead of using the
  // first drawing.
  EXPECT_TRUE(
      trf::test::modelSpaceIds<AcDbBlockReference>(acdbHostApplicationServices()->workingDatabase()).empty());
  AcDbDatabase* second = acdbHostApplicationServices()->workingDatabase();
  // The layer had been named by the chooser, so its absence shows that the cancel leaves nothing
  // of it behind.
  EXPECT_TRUE(second->ovRecordId(second->layerTableId(), "OV-Verkehrssymbole").isNull());
  EXPECT_EQ(AcDbDatabase::ovRecordName(second->clayer()), "0");
}

TEST_F(TrafficModuleTest, CmdEchoIsOffWhileTheDialogIsOpenAndBackAfterACancel) {
  // The driver is called while the dialog is open, which is the one moment to see the variable as
  // the command has set it. It is read before the scripted answer closes the dialog.
  struct Watching : ov::ScriptedDriver {
    void runDialog(ov::ScriptableDialog& dialog) override {
      resbuf rb{};
      acedGetVar("CMDECHO", &rb);
      echoSeen = rb.resval.rint;
      ov::ScriptedDriver::runDialog(dialog);
    }
    // The -1 stays if no dialog was run, so the check for 0 cannot pass by accident.
    int echoSeen = -1;
  };
  setShortVar("CMDECHO", 1);
  auto owned = std::make_unique<Watching>();
  // Ownership goes to setDriver below, so a plain pointer is kept for reading the result.
  Watching* watching = owned.get();
  watching->click("Cancel");
  auto previous = ov::setDriver(std::move(owned));
  EXPECT_EQ(call("C:Ovax_TrfEllipticalCurve"), "ok");
  // Putting the former driver back returns this one, and holding it in mine keeps the object alive
  // for the check through the plain pointer.
  const auto mine = ov::setDriver(std::move(previous));
  EXPECT_EQ(watching->echoSeen, 0);
  EXPECT_EQ(shortVar("CMDECHO"), 1);
}

TEST_F(TrafficModuleTest, RoundaboutFromItsDialogWithSettingsInFileAndDrawing) {
  ov::ScopedScriptedDriver driver;
  driver->set("7105", "100").set("7106", "50").set("7104", "20").set("7130", "5").set("7131", "3");
  driver->set("7132", "2").click("OK").box(IDYES);
  EXPECT_EQ(call("C:Ovax_TrfRoundAbout"), "ok");
  EXPECT_EQ(driver->pending(), 0u);
  EXPECT_EQ(trf::test::modelSpaceIds<AcDbCircle>(db()).size(), 4u);
  EXPECT_EQ(trf::test::modelSpaceIds<AcDbHatch>(db()).size(), 4u);
  EXPECT_EQ(AcDbDatabase::ovRecordName(db()->clayer()), "0");
  const std::string ini = ov::test::readBytes(home_ / "user/Traffic_RoundAbout.ini");
  EXPECT_NE(ini.find("RoundCenterX=100.00000"), std::string::npos) << ini;
  EXPECT_NE(storedSection(db(), "OVAX_TRAFFIC_ROUNDABOUT", "SETTINGS"), nullptr);
  AcDbDictionary* groups = nullptr;
  db()->getGroupDictionary(groups, AcDb::kForRead);
  // The iterator belongs to the caller and is deleted before the dictionary is closed. The name is
  // copied first.
  AcDbDictionaryIterator* it = groups->newIterator();
  ASSERT_FALSE(it->done());
  const std::string name = it->name();
  delete it;
  groups->close();
  EXPECT_EQ(name.rfind("Ovax_TrfRoundAbout", 0), 0u);
  // The 16 characters are the stamp's 14, the "_" and one digit, so the name has 18 + 16 = 34.
  EXPECT_EQ(name.size(), std::string("Ovax_TrfRoundAbout").size() + 16);
}

}  // namespace
