// The CityPlanImport module loaded by name into a host, in this process and
// in the console host ovhost: its names, the module key the product core
// receives, the display filters, TestX, and the sample plan converted and
// queried by the example script.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "cityplan/tests/CityPlanFixture.h"
#include "platform/cad/app/CommandLine.h"
#include "platform/cad/app/Lisp.h"
#include "platform/cad/app/ModuleManager.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/Dictionary.h"
#include "platform/cad/db/Object.h"

namespace ov::cityplan {
namespace {

namespace fs = std::filesystem;

// Tests the module from outside, through its names and its printed text. The in-process tests load
// it with ModuleManager, queue input on the scripted driver, run the command line and then read
// the transcript. The last test starts ovhost as a separate program and judges it by exit status,
// output and the DXF file it leaves. The names listed here are looked up in three spellings: with
// "C:OVAX_", with "OVAX_" and bare.
constexpr const char* kNames[] = {
    "SB2OvhvLegende",     "FilterBlocksOn",      "FilterBlocksOff",
    "FilterSolidHatchOn", "FilterSolidHatchOff", "SBDaten",
};

class CityPlanModuleTest : public test::CityPlanFixture {
 protected:
  // The base class comes first because it starts the host into which the module is loaded. The
  // problem count is reset so that a later count belongs to this test alone.
  void SetUp() override {
    CityPlanFixture::SetUp();
    ModuleManager::instance().setSearchPath({fs::path(OV_CITYPLAN_MODULE).parent_path().string()});
    CommandLine::resetProblems();
    std::string error;
    ASSERT_NE(ModuleManager::instance().load("CityPlanImport", error), nullptr) << error;
    // The product core's texts, noting the module key each call passes.
    registerLispBuiltin("ovax_text", [this]() -> int {
      const resbuf* args = acedGetArgs();
      keys_.emplace_back(args && args->resval.rstring ? args->resval.rstring : "");
      return acedRetNil();
    });
  }
  // Goes backwards through the set-up: first the function that points into this object, then the
  // module, and last the drawings and the core.
  void TearDown() override {
    unregisterLispBuiltin("ovax_text");
    ModuleManager::instance().unloadAll();
    CityPlanFixture::TearDown();
  }
  // The first argument of each ovax_text call, in the order of the calls.
  std::vector<std::string> keys_;
};

TEST_F(CityPlanModuleTest, ItsNamesAreDefinedAndTheCoreReceivesTheNameAsModuleKey) {
  for (const char* name : kNames) {
    EXPECT_TRUE(lispFunctionExists(std::string("C:OVAX_") + name)) << name;
    EXPECT_TRUE(lispFunctionExists(std::string("OVAX_") + name)) << name;
    EXPECT_TRUE(lispFunctionExists(name)) << name;
  }
  EXPECT_TRUE(lispFunctionExists("C:TestX"));

  // The same command is called by its bare LISP name, as a typed command and by its prefixed LISP
  // name. The key follows the name used, without any "C:", so two texts each make the six entries
  // expected below. Each cancel answers the prompt the command is waiting at.
  driver_->type("(SBDaten)").cancel().type("OVAX_SBDaten").cancel().type("(OVAX_SBDaten)").cancel();
  CommandLine::runAll();
  // Each command asks for its two texts.
  EXPECT_EQ(keys_, (std::vector<std::string>{"SBDaten", "SBDaten", "OVAX_SBDaten", "OVAX_SBDaten",
                                             "OVAX_SBDaten", "OVAX_SBDaten"}));
  EXPECT_EQ(CommandLine::problemCount(), 0);

  std::string error;
  ASSERT_TRUE(ModuleManager::instance().unload("CityPlanImport", error)) << error;
  // Unloading has to withdraw the names too, or a later call would reach code that is no longer
  // loaded.
  EXPECT_FALSE(lispFunctionExists("SBDaten"));
  EXPECT_FALSE(lispFunctionExists("C:TestX"));
}

TEST_F(CityPlanModuleTest, FilterCommandsReportTheirSettingEachTime) {
  // The hatch filter is switched on twice in a row to show that the message comes even when the
  // setting does not change.
  driver_->type("OVAX_FilterSolidHatchOn")
      .type("OVAX_FilterSolidHatchOn")
      .type("OVAX_FilterBlocksOff")
      .type("(FilterSolidHatchOff)");
  CommandLine::runAll();
  const std::string out = output();
  // With a filter on, the objects are passed over ("übergangen"); with it off they are taken into
  // account ("berücksichtigt").
  const std::string on = "\n ** farbige Stadtbauflächen werden übergangen! **";
  const std::size_t first = out.find(on);
  // Must stop the test here: npos + 1 wraps round to 0, and the search for a second message would
  // start at the beginning again.
  ASSERT_NE(first, std::string::npos) << out;
  EXPECT_NE(out.find(on, first + 1), std::string::npos);
  EXPECT_NE(out.find("\n ** Stadtbaublöcke mit Stadtbau-Kennung in den EEDs werden berücksichtigt! **"),
            std::string::npos);
  EXPECT_NE(out.find("\n ** farbige Stadtbauflächen werden berücksichtigt! **"), std::string::npos);
  // The LISP form returns nothing.
  EXPECT_EQ(out.find("nil"), std::string::npos) << out;
}

TEST_F(CityPlanModuleTest, TestXPutsAnXrecordIntoTheExtensionDictionaryAndDumpsIt) {
  const ads_point a = {0, 0, 0}, b = {5, 5, 0};
  ads_name line;
  test::makeEntity(acutBuildList(RTDXF0, "LINE", 10, a, 11, b, 0), line);
  ResBufPtr list(acdbEntGet(line));
  std::string handle;
  for (const resbuf* rb = list.get(); rb; rb = rb->rbnext) {
    // Group 5 carries the handle. It is copied into a string because the buffer goes with the
    // list.
    if (rb->restype == 5) handle = rb->resval.rstring;
  }
  // The answers are queued in the order of the prompts: command, option, handle, then the entity.
  // The point 1,1 lies on the line from 0,0 to 5,5.
  driver_->type("TestX").type("H").type(handle).entity(handle, 1, 1);
  CommandLine::runAll();
  EXPECT_EQ(CommandLine::problemCount(), 0);
  const std::string out = output();
  EXPECT_NE(
      out.find("\nTEST_DICT\n(1 . \"This is a test Xrecord list\")\n(10 1.000 2.000 0.000)\n(40 . 3.142)\n"
               "(50 . 3.142)\n(62 . 1)\n(70 . 180)\n"),
      std::string::npos)
      << out;

  // A pick that misses says so.
  transcript().clear();
  // Nothing is drawn near 500,500, so the pick finds no entity. The transcript was cleared first,
  // so the message can only come from this second run.
  driver_->type("TestX").pick(500, 500);
  CommandLine::runAll();
  EXPECT_NE(output().find("Nothing Selected, Return Code=="), std::string::npos) << output();
}

// ---- the console host ---------------------------------------------------------------------

using ov::test::ProgramRun;
using ov::test::readBytes;
using ov::test::runProgram;
using ov::test::sampleFile;

// Steps on by a single character, so overlapping matches count too. The DXF patterns below begin
// and end with a newline, and two neighbouring matches may share it.
std::size_t countOf(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(CityPlanInOvhost, TheExampleScriptConvertsTheSamplePlanAndShowsAnAreasData) {
  const fs::path dir = fs::path(testing::TempDir()) / "cityplan_example";
  // Files left by an earlier run could otherwise satisfy the checks below.
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string plan = (dir / "stadtplan.dxf").string();
  // The plan is generated, not stored. Everything after this reads it, so a failure ends the test.
  ASSERT_EQ(runProgram(std::string(OV_MAKE_CITYPLAN) + " " + plan).status, 0);
  const ProgramRun r = runProgram(std::string(OVHOST_PATH) + " --home " + (dir / "home").string() +
                                  " --load CityPlanImport --script " + sampleFile("cityplan.scr") + " -o " +
                                  (dir / "out.dxf").string() + " " + plan);
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("** 14 Stadtbau-Symbole markiert! **"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("** 15 Stadtbau-Symbole markiert! **"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find(" ** farbige Stadtbauflächen werden berücksichtigt! **"), std::string::npos);
  EXPECT_NE(r.output.find("Nutzung: Allgemeine Wohngebiete"), std::string::npos) << r.output;
  // This message shows that the script also gives an answer the module rejects, and the run still
  // ends with status 0.
  EXPECT_NE(r.output.find("Ungültig! Bitte neuer Versuch!"), std::string::npos) << r.output;

  // The saved drawing: one marker, the marks and the usage records.
  const std::string dxf = readBytes((dir / "out.dxf").string());
  EXPECT_EQ(countOf(dxf, "AcDbBlockReference\n  2\nOVAX_SSCHRAFF\n"), 1u);
  // Group 1001 opens an application's extended data on an entity. The entry in the table of
  // applications uses group 2, so the registration itself is not counted.
  EXPECT_EQ(countOf(dxf, "\n1001\nOVAX_LTX\n"), 13u);  // nine symbols, four hatches
  EXPECT_EQ(countOf(dxf, "\n1000\nNutzung=Allgemeine Wohngebiete\n"), 3u);
  EXPECT_EQ(countOf(dxf, "\n1000\nParagraph=6.1\n"), 1u);

  // Converted again after the drawing was saved and read back: counted again,
  // and the marker found by its layer, scale and angle, not made twice.
  const std::string again = (dir / "again.scr").string();
  // The temporary stream is closed at the end of this statement, so the script is complete on disk
  // before ovhost opens it.
  std::ofstream(again) << "OVAX_FilterSolidHatchOff\nOVAX_SB2OvhvLegende\n";
  const ProgramRun second =
      runProgram(std::string(OVHOST_PATH) + " --home " + (dir / "home").string() +
                 " --load CityPlanImport --script " + again + " " + (dir / "out.dxf").string());
  ASSERT_EQ(second.status, 0) << second.output;
  // The marks saved by the first run must not keep symbols from being counted, so the number is
  // again 15.
  EXPECT_NE(second.output.find("** 15 Stadtbau-Symbole markiert! **"), std::string::npos) << second.output;
  const std::string dxf2 = readBytes((dir / "out.dxf").string());
  EXPECT_EQ(countOf(dxf2, "AcDbBlockReference\n  2\nOVAX_SSCHRAFF\n"), 1u);
  EXPECT_EQ(countOf(dxf2, "\n1001\nOVAX_LTX\n"), 13u);
}

}  // namespace
}  // namespace ov::cityplan
