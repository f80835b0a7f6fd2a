// The command list (RELIEF?) run at the host's command line: what it lists,
// the command a chosen line starts once the list has closed, help for the
// line picked, and a temporary folder it cannot write to.
#include "terrain/relief/CommandList.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/cad/app/CommandLine.h"
#include "platform/cad/app/Lisp.h"
#include "platform/cad/app/LispRuntime.h"
#include "platform/cad/dcl/DclDialog.h"
#include "platform/win/CodePage.h"
#include "terrain/host/DrawingContext.h"
#include "terrain/host/LayerLock.h"
#include "terrain/host/RegistrySettings.h"
#include "terrain/host/tests/ShellFixture.h"
#include "terrain/relief/CommandTable.h"
#include "terrain/relief/ReliefShell.h"

namespace ov::terrain {
namespace {

namespace fs = std::filesystem;
using test::u8s;

// What the list showed when it opened.
struct Shown {
  std::vector<std::string> lines;
  std::string selected;
  std::string version;
};

// A scripted driver that also notes what each programmable dialog shows.
class WatchingDriver : public ScriptedDriver {
 public:
  // Notes the tiles before the scripted actions run. That is why the tests see line "0" as
  // selected although their script goes on to pick #84. A dialog of another type is not noted, but
  // is still driven by the script.
  void runDialog(ScriptableDialog& dialog) override {
    if (auto* d = dynamic_cast<dcl::DclDialog*>(&dialog)) {
      Shown s;
      if (const dcl::Tile* list = d->tile("ads_app")) {
        s.lines = list->lines;
        s.selected = list->value;
      }
      if (const dcl::Tile* version = d->tile("version")) s.version = version->value;
      shown.push_back(s);
    }
    ScriptedDriver::runDialog(dialog);
  }
  std::vector<Shown> shown;
};

// Gives each test its own temporary folder, a watching driver and freshly registered commands, and
// puts the shared host state back afterwards.
class CommandListTest : public test::ShellFixture {
 protected:
  void SetUp() override {
    initHost();
    ShellFixture::SetUp();
    registry_settings() = RegistrySettings{};
    previousTemp_ = services().tempDir();
    temp_ = home_ / "temp";
    fs::create_directories(temp_);
    services().setTempDir(temp_);
    auto watching = std::make_unique<WatchingDriver>();
    // The raw pointer is taken before ownership moves to the host. It is good only until TearDown
    // installs the previous driver again.
    driver = watching.get();
    previousDriver_ = setDriver(std::move(watching));
    // Registers the command table as loading a drawing would. start_up is not run, so no banner
    // gets into the transcript and no registry settings are read.
    relief_entry_point(AcRx::kLoadDwgMsg, nullptr);
    set_layer_locking(true);
    CommandLine::resetProblems();
  }
  void TearDown() override {
    setDriver(std::move(previousDriver_));
    services().setTempDir(previousTemp_);
    // The drawing contexts are a single shared instance, so without this reset their state would
    // carry over into the next test.
    DrawingContexts::instance().reset();
    ShellFixture::TearDown();
  }
  // Joins the printed pieces without separators, so a search also finds a text that was printed in
  // several calls.
  static std::string output() {
    std::string all;
    for (const std::string& text : transcript().texts(TranscriptKind::Output)) all += text;
    return all;
  }
  static std::vector<std::string> typed() { return transcript().texts(TranscriptKind::Input); }

  WatchingDriver* driver = nullptr;
  std::string temp_;

 private:
  std::string previousTemp_;
  std::unique_ptr<InteractionDriver> previousDriver_;
};

TEST_F(CommandListTest, ListsEveryRowButRlfAndClosingItRunsNothing) {
  // Built from the table itself, so the comparison checks order, upper-casing and code page
  // conversion of every line at once.
  std::vector<std::string> expected;
  for (const CommandEntry& row : command_table()) {
    if (std::string(row.name) == "rlf") continue;
    expected.push_back(cp1252ToUtf8(cp1252Upper(row.name) + "\t" + row.description));
  }
  // The table's 129 rows less rlf. A new row changes this number.
  ASSERT_EQ(expected.size(), 128u);
  EXPECT_EQ(expected[5], u8s(u8"RELIEF-BLLÖSCH\tBruchlinie löschen"));

  for (const char* close : {"cancel", "Cancel"}) {  // Abbruch, or Escape
    transcript().clear();
    driver->shown.clear();
    // Picks relief-tin and then closes the list. Since only RELIEF? may show up as typed input
    // below, a pick alone must not start a command.
    driver->type("RELIEF?").select("ads_app", "#84").click(close);
    CommandLine::runAll();
    EXPECT_EQ(CommandLine::problemCount(), 0) << transcript().dump();
    ASSERT_EQ(driver->shown.size(), 1u) << close;
    EXPECT_EQ(driver->shown[0].lines, expected);
    EXPECT_EQ(driver->shown[0].selected, "0");
    EXPECT_EQ(driver->shown[0].version, "RELIEF - Version 3.7");
    EXPECT_TRUE(transcript().contains(TranscriptKind::Dialog,
                                      u8s(u8"closed dialog ads_app \"Geländemodell      \" with 0")));
    EXPECT_EQ(typed(), std::vector<std::string>{"RELIEF?"}) << close;
    // The dialog file went as soon as the host had read it.
    EXPECT_TRUE(fs::is_empty(temp_));
  }
}

TEST_F(CommandListTest, AChosenLineRunsItsCommandOnceTheListHasClosed) {
  const std::string layer = "RELIEF-LAYER\tLayersperre aktiveren";
  struct Case {
    std::vector<DialogAction::Kind> kinds;
    std::vector<std::string> controls, values;
    std::vector<std::string> typed;  // at the command line, in order
    std::string output;
  };
  using K = DialogAction::Kind;
  // Positions count from 0, so "#57" is the relief-layer row. The cases cover pick and accept, a
  // double click, and a pick by the line's full text closed with OK. The list types the plain
  // lower-case table name, although it shows the name in capitals.
  const Case cases[] = {
      {{K::Select, K::Click},
       {"ads_app", "accept"},
       {"#57", ""},
       {"RELIEF?", "relief-layer", "N"},
       "\nLayereinstellung:"},
      {{K::DblClick}, {"ads_app"}, {"#57"}, {"RELIEF?", "relief-layer", "N"}, "\nLayereinstellung:"},
      {{K::Select, K::Click},
       {"ads_app", "OK"},
       {layer, ""},
       {"RELIEF?", "relief-layer", "N"},
       "\nLayereinstellung:"},
      // Last: its dialog is the one the transcript shows below.
      {{K::DblClick, K::Click}, {"ads_app", "Cancel"}, {"#98", ""}, {"RELIEF?", "relief-vrmlout"}, ""},
  };
  for (const Case& c : cases) {
    transcript().clear();
    driver->type("RELIEF?");
    for (std::size_t i = 0; i < c.kinds.size(); ++i) {
      if (c.kinds[i] == K::Select) driver->select(c.controls[i], c.values[i]);
      if (c.kinds[i] == K::DblClick) driver->dblclick(c.controls[i], c.values[i]);
      if (c.kinds[i] == K::Click) driver->click(c.controls[i]);
    }
    // The third entry answers the prompt of the started command, so it is queued behind the dialog
    // actions. The relief-vrmlout case has two entries and is closed by its Cancel click.
    if (c.typed.size() > 2) driver->type(c.typed[2]);
    CommandLine::runAll();
    EXPECT_EQ(CommandLine::problemCount(), 0) << transcript().dump();
    EXPECT_EQ(typed(), c.typed) << transcript().dump();
    EXPECT_NE(output().find(c.output), std::string::npos) << output();
    EXPECT_TRUE(layer_locking());  // "N" kept it on
  }
  EXPECT_TRUE(transcript().contains(TranscriptKind::Dialog, "closed dialog ads_app"));
  EXPECT_TRUE(transcript().contains(TranscriptKind::Dialog, "open dialog 136")) << transcript().dump();
}

TEST_F(CommandListTest, HelpShowsTheTopicOfTheLinePicked) {
  std::vector<std::vector<std::string>> asked;
  // Stands in for the help call and records one list of arguments per call. It holds a reference
  // to the local list, so it must not be called after this test ends. Reading rstring relies on
  // all arguments being strings.
  registerLispBuiltin("ovax_help", [&] {
    asked.emplace_back();
    for (const resbuf* rb = acedGetArgs(); rb; rb = rb->rbnext) asked.back().push_back(rb->resval.rstring);
    return acedRetT();
  });
  // Asks for help three times: with nothing picked, which must give the topic of RELIEF? itself,
  // then for row 84 and for row 74, whose topic is in a different help file.
  driver->type("RELIEF?").click("help").select("ads_app", "#84").click("help");
  driver->select("ads_app", "#74").click("help").click("cancel");
  CommandLine::runAll();
  core::install();
  const std::vector<std::vector<std::string>> expected = {
      {"relief.chm", "relief.top", "RELIEF?", "relief"},
      {"relief.chm", "relief.top", "RELIEF-TIN", "relief"},
      {"Erdarbeiten.chm", "Erdarbeiten.top", "RELIEF-PRISMA", "relief"}};
  EXPECT_EQ(asked, expected);
  EXPECT_EQ(typed(), std::vector<std::string>{"RELIEF?"});
}

TEST_F(CommandListTest, ATemporaryFolderThatCannotBeWrittenIsReported) {
  // SetUp creates only the "temp" folder, so this path does not exist and the dialog file cannot
  // be written. TearDown restores the earlier setting.
  services().setTempDir(home_ / "fehlt/tmp");
  driver->type("RELIEF?").type("(rlf)");
  CommandLine::runAll();
  EXPECT_EQ(CommandLine::problemCount(), 0) << transcript().dump();
  EXPECT_NE(output().find(u8s(u8"Kann Hilfedialog nicht öffnen")), std::string::npos) << output();
  EXPECT_TRUE(transcript().texts(TranscriptKind::Dialog).empty());
  EXPECT_EQ(driver->pending(), 0u);  // the next command ran as usual
}

}  // namespace
}  // namespace ov::terrain
