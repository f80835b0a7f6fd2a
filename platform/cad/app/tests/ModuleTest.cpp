// Loads the test module into this process, as the host loads a module.
#include "platform/cad/app/ModuleManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/base/ScriptedDriver.h"
#include "platform/base/Transcript.h"
#include "platform/cad/app/CommandLine.h"
#include "platform/cad/app/CommandStack.h"
#include "platform/cad/app/LispRuntime.h"
#include "platform/cad/ed/Documents.h"

namespace ov {
namespace {

const std::string kPluginPath = OV_TEST_PLUGIN;

class ModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    initHost();
    acDocManager->ovCloseAll();
    ModuleManager::instance().setSearchPath({std::filesystem::path(kPluginPath).parent_path().string()});
    transcript().clear();
    CommandLine::resetProblems();
  }
  void TearDown() override {
    ModuleManager::instance().unloadAll();
    acDocManager->ovCloseAll();
  }
};

TEST_F(ModuleTest, LoadsByNameAndDefinesInEveryDrawing) {
  AcApDocument* a = acDocManager->ovNewDocument("A.dwg");
  acDocManager->ovNewDocument("B.dwg");
  std::string error;
  Module* m = ModuleManager::instance().load("ov_test_plugin", error);
  ASSERT_TRUE(m) << error;
  EXPECT_EQ(m->path(), std::filesystem::canonical(kPluginPath).string());
  EXPECT_TRUE(m->isMdiAware());
  EXPECT_TRUE(transcript().contains(TranscriptKind::Output, "OV test module loaded."));
  // Loading again answers the loaded module.
  EXPECT_EQ(ModuleManager::instance().load("OV_TEST_PLUGIN.arx", error), m);

  // Both open drawings got the definitions, and a drawing opened later too.
  EXPECT_TRUE(lispFunctionExists("C:OVTEST"));
  EXPECT_EQ(lisp::print(evaluateLisp("(ovtest-add 1 2.5)")), "3.5");
  acDocManager->activateDocument(a);
  EXPECT_EQ(lisp::print(evaluateLisp("(ovtest-add 40 2)")), "42.0");
  acDocManager->ovNewDocument("C.dwg");
  EXPECT_EQ(lisp::print(evaluateLisp("(ovtest-add 1 1)")), "2.0");

  // Its command runs from the command line with the drawing it runs in.
  ScopedScriptedDriver d;
  d->type("OVTEST_COUNT").type("-2").type("7");
  CommandLine::runAll();
  EXPECT_TRUE(transcript().contains(TranscriptKind::Output, "Value must be positive."));
  EXPECT_TRUE(transcript().contains(TranscriptKind::Output, "7 in C.dwg"));
  EXPECT_EQ(CommandLine::problemCount(), 0);

  // Unloading removes its functions everywhere and its command.
  ASSERT_TRUE(ModuleManager::instance().unload("ov_test_plugin", error)) << error;
  EXPECT_TRUE(transcript().contains(TranscriptKind::Output, "OV test module unloaded."));
  EXPECT_FALSE(lispFunctionExists("ovtest-add"));
  acDocManager->activateDocument(a);
  EXPECT_FALSE(lispFunctionExists("C:OVTEST"));
  EXPECT_EQ(acedRegCmds->lookupCmd("OVTEST_COUNT"), nullptr);
  d->type("OVTEST_COUNT");
  CommandLine::runAll();
  EXPECT_EQ(CommandLine::problemCount(), 1);
  EXPECT_TRUE(transcript().contains(TranscriptKind::Output, "Unknown command \"OVTEST_COUNT\""));
}

TEST_F(ModuleTest, ALockedModuleStaysLoaded) {
  std::string error;
  Module* m = ModuleManager::instance().load(kPluginPath, error);
  ASSERT_TRUE(m) << error;
  acrxLockApplication(m);
  EXPECT_FALSE(ModuleManager::instance().unload("ov_test_plugin", error));
  EXPECT_NE(error.find("locked"), std::string::npos);
  acrxUnlockApplication(m);
  EXPECT_TRUE(ModuleManager::instance().unload("ov_test_plugin", error)) << error;
  EXPECT_FALSE(ModuleManager::instance().unload("ov_test_plugin", error));
  EXPECT_NE(error.find("not loaded"), std::string::npos);
}

TEST_F(ModuleTest, FilesThatAreNoModulesAreRefusedWithTheReason) {
  std::string error;
  EXPECT_EQ(ModuleManager::instance().load("no_such_module", error), nullptr);
  EXPECT_NE(error.find("Cannot find the module \"no_such_module\""), std::string::npos) << error;

  const std::string fake = testing::TempDir() + "/fake_module.so";
  std::ofstream(fake) << "not a library";
  EXPECT_EQ(ModuleManager::instance().load(fake, error), nullptr);
  EXPECT_NE(error.find("is not a loadable module"), std::string::npos) << error;

  EXPECT_EQ(ModuleManager::instance().load(OV_TEST_NOMODULE, error), nullptr);
  EXPECT_NE(error.find("exports no acrxEntryPoint"), std::string::npos) << error;
  EXPECT_TRUE(ModuleManager::instance().modules().empty());
}

TEST_F(ModuleTest, TheHostsRasterImageEnablersAreBuiltIn) {
  EXPECT_TRUE(AcRxDynamicLinker::instance().loadModule("acISMobj17.dbx", true));
  EXPECT_TRUE(AcRxDynamicLinker::instance().loadModule("C:\\Host\\ACISMOBJ16.DBX", false));
  EXPECT_FALSE(AcRxDynamicLinker::instance().loadModule("acISMobj18.dbx", false));
  EXPECT_TRUE(ModuleManager::instance().modules().empty());
}

}  // namespace
}  // namespace ov
