// The module's own table bound in a drawing: every distinct name in both
// forms, the rows whose names an earlier row took, the banner and rlf,
// help through the product core, and the rows still to come.
#include "terrain/relief/ReliefShell.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "platform/cad/app/Lisp.h"
#include "platform/cad/app/LispRuntime.h"
#include "platform/win/CodePage.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Registry.h"
#include "terrain/host/Dispatcher.h"
#include "terrain/host/DrawingContext.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/ModuleHelp.h"
#include "terrain/host/RegistrySettings.h"
#include "terrain/host/SystemCalls.h"
#include "terrain/host/tests/ShellFixture.h"
#include "terrain/relief/CommandTable.h"

namespace ov::terrain {
namespace {

using test::u8s;

class ReliefShellTest : public test::ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    registry_settings() = RegistrySettings{};
    relief_entry_point(AcRx::kLoadDwgMsg, nullptr);
  }
  void TearDown() override {
    DrawingContexts::instance().reset();
    ShellFixture::TearDown();
  }
  static std::string call(const std::string& name) {
    ResBufPtr result;
    bool found = false;
    invokeLisp(name, nullptr, result, found);
    if (!found) return "<unbound>";
    if (result && result->restype == RTSTR) return result->resval.rstring;
    return result ? rbToString(result.get()) : "";
  }
  std::string lastOutput() const {
    const auto out = transcript().texts(TranscriptKind::Output);
    return out.empty() ? "" : out.back();
  }
};

TEST_F(ReliefShellTest, EveryDistinctNameIsBoundInBothForms) {
  const auto table = command_table();
  ASSERT_EQ(table.size(), 129u);
  std::set<std::string> names;
  std::vector<std::size_t> shadowed;
  for (std::size_t row = 0; row < table.size(); ++row) {
    const std::string name = table[row].name;
    if (!names.insert(name).second) {
      shadowed.push_back(row);
      continue;
    }
    std::string command = cp1252Upper(name);
    if (command.rfind("C:", 0) != 0) command.insert(0, "C:");
    EXPECT_TRUE(lispFunctionExists(ansi_to_wide(command))) << command;
    EXPECT_TRUE(lispFunctionExists(ansi_to_wide(name))) << name;
  }
  EXPECT_EQ(shadowed, (std::vector<std::size_t>{107, 110, 111, 115, 116, 117, 118, 119, 120}));

  // Both names of row 0 reach row 0 (the embankment dialog, closed at once
  // after the box about the missing INI file); the LISP name relief-itp
  // runs row 42.
  driver_->box(IDOK).click("OK");
  call(u8s(u8"C:RELIEF-BÖSCH"));
  EXPECT_EQ(dispatched_row(), &command_table()[0]);
  driver_->box(IDOK).click("OK");
  call(u8s(u8"relief-bösch"));
  EXPECT_EQ(dispatched_row(), &command_table()[0]);
  driver_->click("Cancel");  // relief-itp finds no surface and opens the surface dialog
  call("relief-itp");
  EXPECT_EQ(dispatched_row(), &command_table()[42]);
  driver_->click("Cancel");  // RELIEF-BLLÖSCH asks for a surface too
  call(u8s(u8"RELIEF-BLLÖSCH"));
  EXPECT_STREQ(dispatched_row()->name, "RELIEF-BLL\xD6SCH");
}

TEST_F(ReliefShellTest, StartUpPrintsTheBannerAndRlfAnswersItsFirstLine) {
  // A host that runs in another locale does not change how the module
  // reads and writes its texts and numbers.
  ASSERT_NE(std::setlocale(LC_ALL, "C.UTF-8"), nullptr);
  start_up();
  EXPECT_STREQ(std::setlocale(LC_ALL, nullptr), "C");
  char number[16];
  std::snprintf(number, sizeof number, "%.2f", 2.5);
  EXPECT_STREQ(number, "2.50");
  const auto out = transcript().texts(TranscriptKind::Output);
  ASSERT_GE(out.size(), 6u);
  EXPECT_EQ(out[0], "\n                   RELIEF 3.7  \n");
  EXPECT_EQ(out[3],
            u8s(u8"\nEine Liste der verfügbaren Funktionen können Sie mit dem Befehl:relief? aufrufen\n"));
  EXPECT_EQ(out[4], "\nSprache DEU\n");
  EXPECT_EQ(out[5], "\nRELIEF - Version 3.7\n");
  EXPECT_EQ(call("rlf"), "\n                   RELIEF 3.7  \n");
}

TEST_F(ReliefShellTest, AUserWithoutSrtmSettingsIsAskedForThemBeforeTheBanner) {
  start_up();  // the first start writes every default, SRTM included
  HKEY base = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, kRegistryBase, 0, KEY_ALL_ACCESS, &base), ERROR_SUCCESS);
  ASSERT_EQ(RegDeleteTree(base, "SRTM"), ERROR_SUCCESS);
  RegCloseKey(base);
  transcript().clear();
  driver_->set("1017", "ftp.kacheln.test").click("OK");
  start_up();
  EXPECT_EQ(registry_settings().srtm.ftp_server, "ftp.kacheln.test");
  const auto out = transcript().texts(TranscriptKind::Output);
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(out[0], "\n                   RELIEF 3.7  \n");
  HKEY srtm = nullptr;
  const std::string key = std::string(kRegistryBase) + "SRTM";
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &srtm), ERROR_SUCCESS);
  EXPECT_EQ(reg_query_text(srtm, "SrtmFtpServer"), std::optional<std::string>("ftp.kacheln.test"));
  RegCloseKey(srtm);
}

TEST_F(ReliefShellTest, HelpOpensTheRunningCommandsTopicThroughTheProductCore) {
  std::vector<std::string> asked;
  registerLispBuiltin("ovax_help", [&] {
    asked.clear();
    for (const resbuf* rb = acedGetArgs(); rb; rb = rb->rbnext) asked.push_back(rb->resval.rstring);
    return acedRetT();
  });
  driver_->click("Cancel");  // no surface in the drawing: the surface dialog, cancelled
  call(u8s(u8"C:RELIEF-TINÜH"));
  EXPECT_EQ(show_help("egal.chm", "egal"), RTNORM);
  EXPECT_EQ(asked, (std::vector<std::string>{"relief.chm", "relief.top", u8s(u8"RELIEF-TINÜH"), "relief"}));
  // The help button of relief-prisma's dialog, then its cancel.
  driver_->click("1002").click("Cancel");
  call("relief-prisma");
  EXPECT_EQ(asked,
            (std::vector<std::string>{"Erdarbeiten.chm", "Erdarbeiten.top", "RELIEF-PRISMA", "relief"}));
  show_help();
  EXPECT_EQ(asked,
            (std::vector<std::string>{"Erdarbeiten.chm", "Erdarbeiten.top", "RELIEF-PRISMA", "relief"}));
  core::install();
}

// No help file of the module is installed: the product core finds none,
// and the user is told which file is missing.
TEST_F(ReliefShellTest, HelpWithoutItsFileSaysWhichFileIsMissing) {
  core::install();
  EXPECT_EQ(show_help(), RTNORM);
  const std::vector<std::string> alerts = transcript().texts(TranscriptKind::Alert);
  ASSERT_EQ(alerts.size(), 1u) << transcript().dump();
  // The file of the command that ran last: the terrain help or the earthworks one.
  const std::string alert = wide_to_ansi(alerts[0]);
  EXPECT_TRUE(alert == "Hilfedatei\n    relief.chm\nnicht gefunden" ||
              alert == "Hilfedatei\n    Erdarbeiten.chm\nnicht gefunden")
      << alert;
}

TEST_F(ReliefShellTest, HomePageOpensInTheShell) {
  open_home_page();
  EXPECT_TRUE(
      transcript().contains(TranscriptKind::Shell, "open https://www.kelmo-software.example/altivex/relief"));
}

}  // namespace
}  // namespace ov::terrain
