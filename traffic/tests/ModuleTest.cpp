// The Traffic module loaded into a host: its eight functions in every
// drawing, the command frame's guards and the per-command settings.
#include <gtest/gtest.h>

#include "framework/tests/CoreFixture.h"
#include "platform/base/InteractionDriver.h"
#include "platform/cad/ads/SysVars.h"
#include "platform/cad/app/ModuleManager.h"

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
  std::string call(const std::string& function) {
    ov::ResBufPtr answer;
    return invoke({function}, answer) == RTNORM ? "ok" : "error";
  }
};

TEST_F(TrafficModuleTest, EveryDrawingHasTheEightCommandsAndTheShippedTextsLoad) {
  // Traffic.msg lies beside the module: no alert at the start.
  EXPECT_TRUE(ov::transcript().texts(ov::TranscriptKind::Alert).empty());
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

}  // namespace
