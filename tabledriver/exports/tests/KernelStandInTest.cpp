// The driver under the kernel stand-in ovhv_kbx, both loaded as the host
// loads them: the start order, the LISP access to the exports, the monitor
// and the stop at unload.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/base/ScriptedDriver.h"
#include "platform/base/Transcript.h"
#include "platform/cad/app/Lisp.h"
#include "platform/cad/app/ModuleManager.h"
#include "platform/cad/ed/Documents.h"
#include "platform/kernel/tests/KernelCalls.h"
#include "platform/win/Module.h"
#include "tabledriver/store/DrawingStore.h"
#include "tabledriver/store/KbxSystem.h"
#include "tabledriver/store/tests/StoreFixture.h"

namespace {

using kbxkernel::test::kernelCalls;
using ov::TranscriptKind;

// Chains the items into one argument list, function name first, and invokes it as a LISP call. The
// list takes ownership, so a buffer can be passed only once. The answer comes back as printed
// text, which lets a test compare a nested list with a single string; a failed call gives
// "<error>" instead.
std::string lisp(std::initializer_list<resbuf*> items) {
  ov::ResBufPtr args;
  for (resbuf* rb : items) {
    if (!args)
      args.reset(rb);
    else
      ov::rbLast(args.get())->rbnext = rb;
  }
  resbuf* answer = nullptr;
  if (acedInvoke(args.get(), &answer) != RTNORM) return "<error>";
  ov::ResBufPtr owned(answer);
  return ov::rbToString(answer);
}

resbuf* str(const char* s) { return acutBuildList(RTSTR, s, 0); }

class KernelStandInTest : public ::testing::Test {
 protected:
  // The alias has to be in the drawing before the module is loaded. A failed ASSERT here skips the
  // test body, but TearDown still runs.
  void SetUp() override {
    ov::transcript().clear();
    ov::setModuleSearchPath({OV_MODULE_DIR});
    ov::ModuleManager::instance().setSearchPath({OV_MODULE_DIR});
    document = acDocManager->ovNewDocument();
    ASSERT_TRUE(document);
    // The drawing holds one alias of the driver, written as the driver writes it.
    pKbxSystem = &theKbxSystem;
    theKbxSystem.cfgTexts = kbx::test::configurationTexts();
    auto* alias = new DsmAlias;
    alias->dsmName = "DICT";
    alias->aliasName = "Kataster";
    alias->databaseName = "kataster.mdb";
    alias->description = "Flurstücke";
    for (const char* t : {"A", "B", "C"}) alias->tables.AddTail(t);
    theKbxSystem.pAliases = alias;
    ASSERT_EQ(SaveAliasRegistry("OVAX$KBX$ALIASDICT"), 0);
    theKbxSystem.Release();
    std::string error;
    ASSERT_NE(ov::ModuleManager::instance().load("ovhv_kbx", error), nullptr) << error;
  }
  // Also runs after a test that has already unloaded the module, so the result of this unload is
  // ignored.
  void TearDown() override {
    std::string error;
    ov::ModuleManager::instance().unload("ovhv_kbx", error, true);
    acDocManager->ovCloseAll();
    pKbxSystem = &theKbxSystem;
  }
  AcApDocument* document = nullptr;
};

TEST_F(KernelStandInTest, StartsTheDriverInOrderAndStopsItAtUnload) {
  EXPECT_TRUE(
      ov::transcript().contains(TranscriptKind::Output, "TableVault: Tabellen in der Zeichnung bereit"));
  std::vector<std::string> calls = kernelCalls();
  // Stops the test here when there are fewer than five calls, as begin() + 5 would then run past
  // the end.
  ASSERT_GE(calls.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 5),
            (std::vector<std::string>{"DSM$InitDll -> 1", "DSM$SetModuleData -> record",
                                      "DSM$GetModuleInfo -> 1 \"DICT\"",
                                      "DSM$GetModuleFeatures -> \"dwg\" 168", "DSM$ReInit DICT -> 1"}));
  // 5010 is a long, 5005 a string, and 5016 and 5017 open and close a list. The leading 0 is the
  // status, followed by a list of aliases: four strings, two flags, then the tables in the order
  // SetUp added them.
  EXPECT_EQ(
      lisp({str("kbx"), str("GetModuleData"), str("DICT")}),
      "((5010 . 0) (5016) (5016) (5005 . \"DICT\") (5005 . \"Kataster\") (5005 . \"kataster.mdb\") "
      "(5005 . \"Flurstücke\") (5010 . 0) (5010 . 0) (5016) (5005 . \"A\") (5005 . \"B\") (5005 . \"C\") "
      "(5017) (5017) (5017))");
  // No driver took the name ODBC: status 4 and an empty list.
  EXPECT_EQ(lisp({str("kbx"), str("GetModuleData"), str("ODBC")}), "((5010 . 4) (5016) (5017))");
  std::string error;
  ASSERT_TRUE(ov::ModuleManager::instance().unload("ovhv_kbx", error, true)) << error;
  // The calls are fetched again, since the quit is recorded only during the unload.
  EXPECT_EQ(kernelCalls().back(), "DSM$QuitDSM DICT -> 1");
}

TEST_F(KernelStandInTest, TheMonitorHearsOfUpdatesOnlyWhileShown) {
  EXPECT_EQ(lisp({str("kbx"), str("UpdateMonitor")}), "((5003 . 0))");
  lisp({str("kbx-monitor"), acutNewRb(RTT)});
  EXPECT_EQ(lisp({str("kbx"), str("UpdateMonitor")}), "((5003 . 1))");
  lisp({str("kbx-monitor"), acutNewRb(RTNIL)});
  EXPECT_EQ(lisp({str("kbx"), str("UpdateMonitor")}), "((5003 . 0))");
  std::vector<std::string> calls = kernelCalls();
  // Counted after the third call: of three UpdateMonitor calls only the middle one, made while
  // shown, may reach the monitor.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "monitor update 2 DICT"), 1);
}

}  // namespace
