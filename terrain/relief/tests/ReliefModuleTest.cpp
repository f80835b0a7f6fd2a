// The relief module loaded by name into a host: its names in every drawing,
// the banner, the guard and each drawing's own context (the latter through a
// second module built on the same shell with a table of test rows).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/cad/app/CommandLine.h"
#include "platform/cad/app/CommandStack.h"
#include "platform/cad/app/LispRuntime.h"
#include "platform/cad/app/ModuleManager.h"
#include "platform/cad/dxf/DxfFile.h"
#include "platform/win/CodePage.h"
#include "terrain/host/tests/ShellFixture.h"
#include "terrain/relief/CommandTable.h"

namespace ov::terrain {
namespace {

namespace fs = std::filesystem;
using test::u8s;

class ReliefModuleTest : public test::ShellFixture {
 protected:
  void SetUp() override {
    // A host as ovhost sets one up: its commands, and drawing files read as
    // DXF (the module inserts its definition block from the library).
    initHost();
    installDxfDrawingFiles();
    ShellFixture::SetUp();
    ModuleManager::instance().setSearchPath({fs::path(OV_RELIEF_MODULE).parent_path().string(),
                                             fs::path(OV_SHELLTEST_MODULE).parent_path().string()});
    CommandLine::resetProblems();
  }
  void TearDown() override {
    ModuleManager::instance().unloadAll();
    ShellFixture::TearDown();
  }
  Module* load(const char* name) {
    std::string error;
    Module* m = ModuleManager::instance().load(name, error);
    EXPECT_NE(m, nullptr) << error;
    return m;
  }
  std::string output() const {
    std::string all;
    for (const std::string& text : transcript().texts(TranscriptKind::Output)) all += text;
    return all;
  }
};

TEST_F(ReliefModuleTest, LoadedByNameItBindsItsNamesInEveryDrawing) {
  AcApDocument* second = acDocManager->ovNewDocument(home_ / "Zweiter.dwg");
  ASSERT_NE(load("relief"), nullptr);
  EXPECT_NE(output().find("\n                   RELIEF 3.7  \n"), std::string::npos);
  EXPECT_EQ(lisp::print(evaluateLisp("(rlf)")), "\"\\n                   RELIEF 3.7  \\n\"");
  // Every name of the table, as a command and as a LISP function, in the
  // host's form, in both drawings.
  for (AcApDocument* doc : {document_, second}) {
    acDocManager->activateDocument(doc);
    for (const CommandEntry& row : command_table()) {
      std::string command = cp1252Upper(row.name);
      if (command.rfind("C:", 0) != 0) command.insert(0, "C:");
      EXPECT_TRUE(lispFunctionExists(cp1252ToUtf8(command))) << command;
      EXPECT_TRUE(lispFunctionExists(cp1252ToUtf8(row.name))) << row.name;
    }
  }
  EXPECT_TRUE(lispFunctionExists(u8s(u8"C:RELIEF-TINÜH")));
  // Typed in UTF-8, the name reaches the row of the same Windows-1252 name.
  // With no surface in the drawing it opens the surface dialog, cancelled.
  driver_->type(u8s(u8"relief-tinüh")).click("Cancel").type("(relief-itp)").click("Cancel");
  CommandLine::runAll();
  EXPECT_EQ(CommandLine::problemCount(), 0);
  EXPECT_NE(output().find(u8s(u8"\nKeine aktuelle Fläche. Abbruch")), std::string::npos);
  EXPECT_NE(output().find(u8s(u8"\nKeine Fläche aktiviert.")), std::string::npos);

  std::string error;
  ASSERT_TRUE(ModuleManager::instance().unload("relief", error)) << error;
  EXPECT_FALSE(lispFunctionExists("rlf"));
}

TEST_F(ReliefModuleTest, CommandsRunInTheirDrawingsContextAndSurviveAFailure) {
  ASSERT_NE(load(OV_SHELLTEST_MODULE), nullptr);
  AcApDocument* second = acDocManager->ovNewDocument(home_ / "Zweiter.dwg");
  driver_->type("shelltest-wo").type("shelltest-wo");
  CommandLine::runAll();
  acDocManager->activateDocument(document_);
  driver_->type("shelltest-wo").type("shelltest-kaputt").box(kIdOk).type("shelltest-wo");
  CommandLine::runAll();
  acDocManager->activateDocument(second);
  driver_->type("shelltest-wo");
  CommandLine::runAll();
  const std::string a = home_ / "Plan.dwg";
  const std::string b = home_ / "Zweiter.dwg";
  EXPECT_NE(
      output().find(u8s(u8"\nZeichnung ") + b + u8s(u8": 0 Flächen\nZeichnung ") + b + u8s(u8": 1 Flächen") +
                    u8s(u8"\nZeichnung ") + a + u8s(u8": 0 Flächen\nGleich geht es schief.\nZeichnung ") + a +
                    u8s(u8": 1 Flächen\nZeichnung ") + b + u8s(u8": 2 Flächen")),
      std::string::npos)
      << output();
  EXPECT_TRUE(transcript().contains(TranscriptKind::MessageBox, "RELIEF: Ausnahmefehler im Modul RELIEF !"));

  // An answer the script lacks stops the script; it is no failure of the command.
  driver_->type("shelltest-frage");
  EXPECT_THROW(CommandLine::runAll(), NoAnswerError);
  EXPECT_TRUE(acDocManager->isDocumentActivationEnabled());
}

}  // namespace
}  // namespace ov::terrain
