// Programmable dialogs driven as a user would: a dialog file loaded from
// disk, a dialog created, filled and run by the scripted driver, its
// actions called with the packets a user's clicks give, and the failures a
// module meets (a damaged file, a missing name, a stale handle).
#include "platform/cad/dcl/ProgrammableDialogs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "platform/base/ScriptedDriver.h"
#include "platform/base/Transcript.h"

namespace {

namespace fs = std::filesystem;

// A file with umlauts in Windows-1252, as modules write them.
constexpr const char* kFile =
    "wahl : dialog { label = \"Gel\xE4nde \";\n"
    "  : text { key = \"ver\"; value = \"v1\"; }\n"
    "  : list_box { key = \"lb\"; }\n"
    "  : row {\n"
    "    : retirement_button { key = \"accept\"; label = \"Los\"; is_default = true; }\n"
    "    : retirement_button { key = \"cancel\"; label = \"Abbruch\"; is_cancel = true; }\n"
    "    : button { key = \"help\"; label = \"Hilfe\"; }\n"
    "  }\n"
    "}\n"
    "kaputt : dialog { : lst_box { } }\n"
    "knopf : button { }\n";

struct Call {
  std::string key;
  std::string value;
  int reason;
};
std::vector<Call> g_calls;
int g_endWith = -1;  // >= 0: the next action ends the dialog with it

void record(ads_callback_packet* p) {
  char key[64] = "";
  acedGetAttrString(p->tile, "key", key, sizeof key);
  g_calls.push_back({key, p->value, p->reason});
  if (g_endWith >= 0) acedDoneDialog(p->dialog, g_endWith);
}

class ProgrammableDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    // One folder per test: the tests run in parallel processes.
    dir_ = fs::path(testing::TempDir()) /
           ("dcl_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::create_directories(dir_);
    path_ = (dir_ / "wahl.dcl").string();
    std::ofstream(path_, std::ios::binary) << kFile;
    ov::transcript().clear();
    g_calls.clear();
    g_endWith = -1;
    ASSERT_EQ(acedLoadDialog(path_.c_str(), &id_), RTNORM);
  }
  void TearDown() override { acedUnloadDialog(id_); }

  ads_hdlg open(CLIENTFUNC def = NULLCB) {
    ads_hdlg h = nullptr;
    EXPECT_EQ(acedNewDialog("wahl", id_, def, &h), RTNORM);
    return h;
  }
  static void fill(ads_hdlg h, std::vector<const char*> lines, short op = LIST_NEW, short index = 0) {
    ASSERT_EQ(acedStartList(h, "lb", op, index), RTNORM);
    for (const char* l : lines) ASSERT_EQ(acedAddList(l), RTNORM);
    ASSERT_EQ(acedEndList(), RTNORM);
  }
  static std::string tile(ads_hdlg h, const char* key, int len = 100) {
    char buf[100] = "?";
    return acedGetTile(h, key, buf, len) == RTNORM ? buf : "<error>";
  }
  static int run(ads_hdlg h) {
    int status = -99;
    EXPECT_EQ(acedStartDialog(h, &status), RTNORM);
    return status;
  }

  fs::path dir_;
  std::string path_;
  int id_ = -1;
  ov::ScopedScriptedDriver driver_;
};

TEST_F(ProgrammableDialogs, UserActionsCallTheTilesActionsUntilOneEndsTheDialog) {
  ads_hdlg h = open();
  fill(h, {"eins\tA", "zwei\tB", "drei\tC"});
  ASSERT_EQ(acedSetTile(h, "lb", "0"), RTNORM);
  // The accept action ends the dialog with a status of the module's own.
  ASSERT_EQ(acedActionTile(h, "lb", record), RTNORM);
  ASSERT_EQ(acedActionTile(h, "help", record), RTNORM);
  ASSERT_EQ(acedActionTile(h, "accept",
                           [](ads_callback_packet* p) {
                             record(p);
                             acedDoneDialog(p->dialog, 7);
                           }),
            RTNORM);
  EXPECT_EQ(tile(h, "ver"), "v1");

  driver_->select("lb", "#2").select("lb", "zwei\tB").dblclick("lb", "#0").click("help").click("accept");
  EXPECT_EQ(run(h), 7);

  const std::vector<std::tuple<std::string, std::string, int>> expected = {
      {"lb", "2", CBR_SELECT},       {"lb", "1", CBR_SELECT},  {"lb", "0", CBR_SELECT},
      {"lb", "0", CBR_DOUBLE_CLICK}, {"help", "", CBR_SELECT}, {"accept", "", CBR_SELECT}};
  ASSERT_EQ(g_calls.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(g_calls[i].key, std::get<0>(expected[i])) << i;
    EXPECT_EQ(g_calls[i].value, std::get<1>(expected[i])) << i;
    EXPECT_EQ(g_calls[i].reason, std::get<2>(expected[i])) << i;
  }
  // The label came from Windows-1252; every step is in the transcript; the
  // handle is gone.
  const auto dialog = ov::transcript().texts(ov::TranscriptKind::Dialog);
  ASSERT_EQ(dialog.size(), 7u);
  EXPECT_EQ(dialog.front(), "open dialog wahl \"Gel\u00e4nde \"");
  EXPECT_EQ(dialog[1], "dialog wahl \"Gel\u00e4nde \": @select lb #2");
  EXPECT_EQ(dialog.back(), "closed dialog wahl \"Gel\u00e4nde \" with 7");
  EXPECT_EQ(acedSetTile(h, "lb", "1"), RTERROR);
  EXPECT_EQ(acedStartDialog(h, nullptr), RTERROR);
}

TEST_F(ProgrammableDialogs, RetirementButtonsWithoutActionsEndTheDialogAndOthersGoToTheDefaultAction) {
  struct Case {
    const char* click;
    int status;
  };
  // The cancel button (or Escape) gives DLGCANCEL, accept (or Enter) DLGOK.
  for (const Case& c :
       {Case{"cancel", DLGCANCEL}, Case{"Cancel", DLGCANCEL}, Case{"accept", DLGOK}, Case{"OK", DLGOK}}) {
    ads_hdlg h = open();
    driver_->click("help").click(c.click);  // help has no action: nothing happens
    EXPECT_EQ(run(h), c.status) << c.click;
  }
  // A default action takes the actions of every tile without its own, the
  // cancel button's too, which then ends nothing by itself.
  ads_hdlg h = open(record);
  acedActionTile(h, "help", [](ads_callback_packet* p) { acedDoneDialog(p->dialog, 5); });
  driver_->click("cancel").click("help");
  EXPECT_EQ(run(h), 5);
  ASSERT_EQ(g_calls.size(), 1u);
  EXPECT_EQ(g_calls[0].key, "cancel");
}

TEST_F(ProgrammableDialogs, ListsAreReplacedAppendedToAndChangedInPlace) {
  ads_hdlg h = open();
  fill(h, {"a", "b"});
  fill(h, {"c"}, LIST_APPEND);
  fill(h, {"B", "C", "D"}, LIST_CHANGE, 1);
  // The lines are a, B, C, D now.
  driver_->select("lb", "D");
  g_endWith = 1;
  acedActionTile(h, "lb", record);
  EXPECT_EQ(run(h), 1);
  EXPECT_EQ(g_calls.at(0).value, "3");

  h = open();
  fill(h, {"x", "y"});
  acedSetTile(h, "lb", "1");
  fill(h, {"z"});
  EXPECT_EQ(tile(h, "lb"), "");  // a new list has no selection
  EXPECT_EQ(acedStartList(h, "lb", LIST_CHANGE, 1), RTERROR);
  EXPECT_EQ(acedStartList(h, "lb", 4, 0), RTERROR);
  EXPECT_EQ(acedStartList(h, "ver", LIST_NEW, 0), RTERROR);  // no list
  EXPECT_EQ(acedAddList("ohne Liste"), RTERROR);
  EXPECT_EQ(acedEndList(), RTERROR);
  driver_->select("lb", "#1");  // the one line is #0
  EXPECT_THROW(run(h), ov::NoAnswerError);
  EXPECT_TRUE(ov::transcript().contains(ov::TranscriptKind::Dialog, "abandoned dialog wahl"));
  EXPECT_EQ(acedSetTile(h, "lb", "0"), RTERROR);
}

TEST_F(ProgrammableDialogs, ValuesAreCutToTheCallersBufferWithoutSplittingACharacter) {
  ads_hdlg h = open();
  ASSERT_EQ(acedSetTile(h, "ver", "a\u00e4b"), RTNORM);  // 'a', two bytes, 'b'
  EXPECT_EQ(tile(h, "ver", 5), "a\u00e4b");
  EXPECT_EQ(tile(h, "ver", 4), "a\u00e4");
  EXPECT_EQ(tile(h, "ver", 3), "a");
  EXPECT_EQ(tile(h, "ver", 1), "");
  EXPECT_EQ(tile(h, "ver", 0), "<error>");
  EXPECT_EQ(tile(h, "fehlt"), "<error>");
}

TEST_F(ProgrammableDialogs, FailuresAnswerRterrorAndDamagedFilesAreReported) {
  int id = 0;
  EXPECT_EQ(acedLoadDialog((dir_ / "fehlt.dcl").c_str(), &id), RTERROR);
  EXPECT_LT(id, 0);
  const std::string damaged = (dir_ / "kaputt.dcl").string();
  std::ofstream(damaged, std::ios::binary) << "d : dialog {\n label = \"offen; }\n";
  EXPECT_EQ(acedLoadDialog(damaged.c_str(), &id), RTERROR);
  EXPECT_TRUE(ov::transcript().contains(
      ov::TranscriptKind::Alert, "Error in dialog file \"" + damaged + "\": line 2: string not closed"));

  ads_hdlg h = reinterpret_cast<ads_hdlg>(1);
  EXPECT_EQ(acedNewDialog("gibtsnicht", id_, NULLCB, &h), RTERROR);
  EXPECT_EQ(h, nullptr);
  EXPECT_EQ(acedNewDialog("wahl", id_ + 100, NULLCB, &h), RTERROR);
  EXPECT_EQ(acedNewDialog("kaputt", id_, NULLCB, &h), RTERROR);
  EXPECT_TRUE(
      ov::transcript().contains(ov::TranscriptKind::Alert, "line 10: tile \"lst_box\" is not defined"));
  EXPECT_EQ(acedNewDialog("knopf", id_, NULLCB, &h), RTERROR);
  EXPECT_TRUE(ov::transcript().contains(ov::TranscriptKind::Alert, "knopf is no dialog"));

  // Unloading the file takes the dialogs not yet started with it.
  h = open();
  EXPECT_EQ(acedUnloadDialog(id_), RTNORM);
  EXPECT_EQ(acedSetTile(h, "ver", "x"), RTERROR);
  EXPECT_EQ(acedStartDialog(h, nullptr), RTERROR);
  EXPECT_EQ(acedUnloadDialog(id_), RTERROR);
  EXPECT_EQ(acedGetAttrString(nullptr, "key", nullptr, 0), RTERROR);
}

}  // namespace
