// The point-file commands on a stored surface: a written file read back
// into a new surface, the documented field rules through the LISP form,
// the LISP argument errors, the settings kept in relief.ini, the duplicate
// audit with its log, and the point editor.
#include "terrain/commands/PointFileCommands.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "platform/cad/app/LispRuntime.h"
#include "terrain/commands/tests/PointCommandsFixture.h"
#include "terrain/host/ReliefIni.h"
#include "terrain/host/SystemCalls.h"

namespace ov::terrain {
namespace {

using test::entities_of;

class PointFileCommandsTest : public test::PointCommandsFixture {
 protected:
  void SetUp() override {
    PointCommandsFixture::SetUp();
    // The LISP form's names belong to the command rows: reached here directly.
    registerLispBuiltin("ovt-pdin", [] {
      LispCallScope call;
      return cmd_read_point_file();
    });
    registerLispBuiltin("ovt-pdout", [] {
      LispCallScope call;
      return cmd_write_point_file();
    });
    point_file_settings() = PointFileSettings{};
  }
  void TearDown() override {
    unregisterLispBuiltin("ovt-pdin");
    unregisterLispBuiltin("ovt-pdout");
    PointCommandsFixture::TearDown();
  }

  static std::string lisp(const std::string& text) { return lisp::print(evaluateLisp(text)); }

  // (number, x, y, z, code) of the POINT entities on a layer.
  static std::multiset<std::tuple<std::string, double, double, double, std::string>> points_on(
      const char* layer) {
    std::multiset<std::tuple<std::string, double, double, double, std::string>> points;
    for (const auto& list : entities_of("POINT")) {
      if (test::group_text(list.get(), 8) != layer) continue;
      const resbuf* at = rb_find(10, list.get());
      const test::DtmItems items = test::dtm_items_of(list.get());
      points.insert({items.at(1).second, at->resval.rpoint[0], at->resval.rpoint[1], at->resval.rpoint[2],
                     items.size() > 2 ? items.at(2).second : ""});
    }
    return points;
  }

  void write(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
  }
};

TEST_F(PointFileCommandsTest, WrittenFileReadsBackIntoANewSurfaceAsTheSamePoints) {
  make_surface();
  resbuf precision{};
  precision.restype = RTSHORT;
  precision.resval.rint = 3;
  ASSERT_EQ(ads_setvar("LUPREC", &precision), RTNORM);
  const std::string path = (home_ / "punkte.asc");
  driver_->file(path);
  cmd_write_point_file();
  EXPECT_TRUE(printed(" Punke geschrieben"));
  const std::string written = test::readBytes(path);
  EXPECT_EQ(written.substr(0, written.find('\n') + 1),
            "1001            0.000           0.000           10.000     0\r\n");

  ASSERT_NE(new_surface("NEU", "Neu"), nullptr);
  working_surfaces().current = find_surface_by_name("Neu");
  // Numbers as long texts keep every kind's printed form.
  driver_->click("1086").click("1068").file(path).click("OK");
  cmd_read_point_file();
  EXPECT_EQ(points_on("NEU"), points_on("GELAENDE"));
  EXPECT_EQ(surface_id(*find_surface_by_name("Neu"), 0), 5u);
}

// A write that fails part-way (the disk full, here a file-size limit) says
// which file and why, and leaves the file it was to replace.
TEST_F(PointFileCommandsTest, AFailedWriteSaysWhyAndKeepsTheOldFile) {
  make_surface();
  const std::string path = (home_ / "punkte.asc");
  write(path, "alte Punkte\r\n");
  driver_->file(path);
  {
    const ov::test::FileSizeLimit limit(100);
    cmd_write_point_file();
  }
  EXPECT_TRUE(
      printed("\nDie Punktdatei " + path + " ist nicht geschrieben: the file-size limit was reached."))
      << output();
  EXPECT_FALSE(printed(" Punke geschrieben"));
  EXPECT_EQ(test::readBytes(path), "alte Punkte\r\n");
}

TEST_F(PointFileCommandsTest, LispFormReadsTheDocumentedFieldRules) {
  make_surface();
  const std::string path = (home_ / "regeln.txt");
  write(path,
        "# Kommentar\r\n"
        "12;;100.25;200.5;\t30\r\n"
        "M\xFC"
        "11 1 2 3\r\n"
        "13 4 5\r\n"
        "14 1 2 3 77 99\n"
        "# " +
            std::string(900, 'k') +
            " 1 2 3\n"  // a long comment stays one
            "Punkt A B C\n"
            "18 nan 1 1\n"
            "17 9 9 9");
  ASSERT_NE(new_surface("NEU", "Neu"), nullptr);
  EXPECT_EQ(lisp("(ovt-pdin \"Neu\" 0 '(0 1 2 3 4) \"" + path + "\")"), "nil");
  EXPECT_TRUE(printed("\nZeile 7 ist kein Punkt: Punkt A B C")) << output();
  EXPECT_TRUE(printed("\nZeile 8 ist kein Punkt: 18 nan 1 1")) << output();
  EXPECT_TRUE(printed("\n2 Zeilen sind keine Punkte und wurden nicht gelesen.")) << output();
  const auto read = points_on("NEU");
  ASSERT_EQ(read.size(), 4u);
  EXPECT_EQ(read.count({"12", 100.25, 200.5, 30, "0"}), 1u);
  EXPECT_EQ(read.count({"0", 11, 1, 2, "3"}), 1u);
  EXPECT_EQ(read.count({"14", 1, 2, 3, "77"}), 1u);
  EXPECT_EQ(read.count({"17", 9, 9, 9, "0"}), 1u);
}

TEST_F(PointFileCommandsTest, EscapeStopsReadingAndKeepsWhatWasRead) {
  make_surface();
  const std::string path = (home_ / "lang.txt");
  write(path, "1 1 1 1\n2 2 2 2\n");
  ASSERT_NE(new_surface("NEU", "Neu"), nullptr);
  driver_->cancel();  // Esc before the first line
  EXPECT_EQ(lisp("(ovt-pdin \"Neu\" 0 '(0 1 2 3 4) \"" + path + "\")"), "nil");
  EXPECT_TRUE(points_on("NEU").empty());
  EXPECT_EQ(points_on("GELAENDE").size(), 5u);
}

TEST_F(PointFileCommandsTest, LispArgumentsAreCheckedInOrder) {
  make_surface();
  const struct {
    const char* call;
    const char* message;
  } cases[] = {
      {"(ovt-pdin 1 0 '(0 1 2 3 4) \"f\")", "falsches  Argument 1. ( Fl"},
      {"(ovt-pdin \"Urgel\xE4nde\")", "fehlendes Argument 2. Abbruch"},
      {"(ovt-pdin \"Urgel\xE4nde\" 1.5 '(0) \"f\")", "falsches  Argument 2. ( Zeichnen )"},
      {"(ovt-pdin \"Urgel\xE4nde\" 4 '(0) \"f\")", "falsches  Argument 2. ( Zeichnen )"},
      {"(ovt-pdin \"Urgel\xE4nde\" 0)", "fehlendes Argument 3. Abbruch"},
      {"(ovt-pdin \"Urgel\xE4nde\" 0 5 \"f\")", "falsches  Argument 3. ( Spaltendefinition)"},
      {"(ovt-pdin \"Urgel\xE4nde\" 0 '(0 1 2 3 6) \"f\")", "falsches  Argument 3. ( Spaltendefinition)"},
      {"(ovt-pdin \"Urgel\xE4nde\" 0 '(0 1 2))", "fehlendes Argument 4. (Dateiname)"},
      {"(ovt-pdin \"Urgel\xE4nde\" 0 '(0 1 2) 7)", "falsches  Argument 4. Abbruch"},
      {"(ovt-pdin \"urgel\xE4nde\" 0 '(0 1 2) \"f\")", "existiert nicht. Abbruch"},
      {"(ovt-pdout 1 \"f\")", "relief-pdout Lisp-Auruf: Fehler - falsches  Argument 1. Abbruch"},
      {"(ovt-pdout \"Urgel\xE4nde\")", "relief-pdout Lisp-Auruf: Fehler - fehlendes Argument 2. Abbruch"},
      {"(ovt-pdout \"Urgel\xE4nde\" 2)", "relief-pdout Lisp-Auruf: Fehler - falsches  Argument 2. Abbruch"},
      {"(ovt-pdout \"X\" \"f\")", "relief-pdout Lisp-Auruf: Fehler - Die angegebene Fl"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    transcript().clear();
    EXPECT_EQ(lisp(ansi_to_wide(c.call)), "nil");
    EXPECT_TRUE(printed(ansi_to_wide(c.message))) << output();
    EXPECT_TRUE(printed("\nAufruf Beispiel:\n"));
  }
  EXPECT_EQ(entities_of("POINT").size(), 5u);
}

TEST_F(PointFileCommandsTest, SettingsSurviveInTheIniFileAndBadValuesAreIgnored) {
  test::writeBytes(home_ / "user/relief.ini", to_text_mode("[RELIEF Pnts]\npnrtyp=9\npos=0,1,2,3,7\n"));
  PointFileSettings read;
  read.layout.number_type = 1;
  read_point_file_settings(read);
  EXPECT_EQ(read.layout, (PointFileLayout{1, {0, 1, 2, 3, 4}}));  // out of range: left as it was

  PointFileSettings saved;
  saved.layout = {2, {5, 1, 2, 3, 0}};
  EXPECT_EQ(write_point_file_settings(saved), 1);
  PointFileSettings again;
  read_point_file_settings(again);
  EXPECT_EQ(again.layout, saved.layout);
}

TEST_F(PointFileCommandsTest, AuditLogsTheDocumentedExampleAndMarkingErasesNothing) {
  DtmSurface* surface = new_surface("AUDIT", "Audit");
  ASSERT_NE(surface, nullptr);
  DtmPointArray points;
  const double xy[][2] = {{0, 0}, {0.07, 0.01}, {0.04, 0.03}};
  for (std::uint32_t i = 0; i < 3; ++i) {
    DtmPoint& p = points.add();
    p.x = xy[i][0];
    p.y = xy[i][1];
    p.element_id = i + 1;
    p.set_integer_number(static_cast<std::int32_t>(i + 1));
  }
  write_points(points, surface->layer, true);
  open_surface();

  const std::string log = (home_ / "audit.log");
  driver_->enter().type("L").type("D").file(log);
  cmd_audit_points();
  EXPECT_EQ(test::readBytes(log),
            "ID,PNR,X,Y,Z,Aktion\r\n00000003 3            0.040            0.030    0.000 DEL");
  EXPECT_TRUE(printed("\n1 doppelte Punkte wurden bearbeitet"));
  EXPECT_EQ(entities_of("POINT").size(), 2u);

  // Marking: a tolerance that makes the two left duplicates.
  open_surface();
  driver_->type("0.1").type("M").type("A");
  cmd_audit_points();
  EXPECT_EQ(entities_of("POINT").size(), 2u);
  EXPECT_EQ(entities_of("CIRCLE").size(), 1u);
  EXPECT_EQ(audit_tolerance(), 0.1);
  audit_tolerance() = 0.05;
}

TEST_F(PointFileCommandsTest, EditedNumberAndCodeReachThePointsData) {
  make_surface();
  std::string handle;
  for (const auto& list : entities_of("POINT"))
    if (test::dtm_items_of(list.get())[1].second == "A7") handle = test::group_text(list.get(), 5);
  ASSERT_FALSE(handle.empty());
  // A short text grown to eight characters becomes a long one. A code the
  // point cannot hold (16390 would keep its low bits, 6) is refused first.
  driver_->entity(handle).set("1026", "A7-LANG1").set("1045", "16390").click("OK").box(IDOK);
  driver_->set("1045", "6").click("OK").enter();
  cmd_edit_point();
  const auto points = points_by_id();
  EXPECT_EQ(points.at(3), (test::DtmItems{{1071, "3"}, {1000, "A7-LANG1"}, {1070, "6"}}));
}

// The code and a number of the integer or real kind are read whole and in
// range: each text below is refused with a message and the point's data
// stay as they were; a text number takes any text.
TEST_F(PointFileCommandsTest, ThePointEditorRefusesNumbersThePointCannotHold) {
  make_surface();
  std::map<std::string, std::string> handles;  // by the number's text
  for (const auto& list : entities_of("POINT"))
    handles[test::dtm_items_of(list.get())[1].second] = test::group_text(list.get(), 5);
  const auto before = points_by_id();
  const struct {
    const char* number;  // the point picked
    const char* field;
    const char* typed;
  } refused[] = {
      {"1001", "1045", ""},      {"1001", "1045", "5abc"},       {"1001", "1045", "-1"},
      {"1001", "1045", "16384"}, {"1001", "1045", "nan"},        {"1001", "1026", "12abc"},
      {"1001", "1026", "1.5"},   {"1001", "1026", "3000000000"}, {"1001", "1026", ""},
      {"2.5", "1026", "1e308"},  {"2.5", "1026", "nan"},         {"2.5", "1026", "inf"},
      {"2.5", "1026", "1,5"},    {"2.5", "1026", "-2e15"},       {"2.5", "1026", "abc"},
  };
  for (const auto& r : refused) {
    SCOPED_TRACE(std::string(r.field) + " " + r.typed);
    driver_->entity(handles.at(r.number)).set(r.field, r.typed).click("OK").box(IDOK).click("Cancel").enter();
    cmd_edit_point();
    EXPECT_EQ(points_by_id(), before);
  }
  // What the fields allow reaches the data.
  driver_->entity(handles.at("2.5")).set("1026", "1001.25").set("1045", "16383").click("OK").enter();
  cmd_edit_point();
  EXPECT_EQ(points_by_id().at(2), (test::DtmItems{{1071, "2"}, {1040, "1001.25"}, {1070, "16383"}}));
}

}  // namespace
}  // namespace ov::terrain
