// Numbers no field can mean, typed into every numeric field of the spot
// heights' dialogs and pages in the console host, and written into the
// settings file: each is refused with the host's message naming what the
// field takes, and neither the drawing ovhost saves nor the settings file
// changes. Judged against the same session run without the typing.
#include <set>
#include <string>
#include <vector>

#include "spotheights/tests/VuzadHostFixture.h"

namespace ov::test {
namespace {

class NumericFieldsHostTest : public VuzadHostTest {
 protected:
  std::string settingsFile() { return readBytes(home_ / "home/user/3Dfall.INI"); }

  // The value a key has in the settings file the session wrote.
  std::string setting(const std::string& key) {
    const std::string ini = settingsFile();
    const std::size_t at = ini.find("\n" + key + "=");
    if (at == std::string::npos) return "missing";
    const std::size_t from = at + key.size() + 2;
    return ini.substr(from, ini.find_first_of("\r\n", from) - from);
  }

  // What the drawing holds, whatever handles it has: a handler that draws
  // anew keeps nothing of a refused value either.
  std::multiset<std::string> contents(const std::string& drawing) {
    auto db = load(drawing);
    std::multiset<std::string> found;
    for (const auto& [handle, place] : places(*db)) found.insert(place);
    return found;
  }

  static int count(const std::string& text, const std::string& needle) {
    int n = 0;
    for (std::size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
    return n;
  }
};

// What no field takes: no text, letters, a number with a rest ("1,5" where
// the decimal sign is the point), no finite number, and numbers far beyond
// any coordinate a drawing holds.
const char* const kNoNumber[] = {"", "abc", "5abc", "1,5", "nan", "inf", "1e400", "1e308", "-1e308"};

struct Field {
  const char* name;
  const char* open;  // from the command to the field
  int id;
  const char* commit;   // how the user hands the value over
  const char* abandon;  // after the host's message: how the user leaves the field as it was
  const char* close;
  const char* range;  // what the host's message names
  std::vector<const char*> alsoRefused;
  // The value the field shows, handed over in the session without typing
  // when handing over changes the drawing by itself (null: not handed over).
  const char* shown = nullptr;
  // An emptied field that shows its last value again when it is left.
  bool refillsWhenEmptied = false;
};

const std::string kPalette = "OVAX_3Dfall\n";
const char* const kEditOnePoint =
    "OVAX_3Dfall\n@set 3311 Edit\n@click 3221\n0,0,10\n\n@expect dialog 3015\n"
    "@click 2042\n@box Yes\n@click 2041\n@box Yes\n";
const char* const kInputValues = "OVAX_3Dfall\n@select 3311 Create\n@set 1011 on\n@click 1009\n20,0,8\n";
const std::string kInputValuesUnlocked = std::string(kInputValues) + "@click 3416\n";
const char* const kEditTwoPoints =
    "OVAX_3Dfall\n@set 3311 Edit\n@click 3221\n0,0,10\n10,0,9\n\n@expect dialog 3200\n@click 2055\n@box "
    "Yes\n";
// A height above the upper limit opens the out-of-limits dialog over the input values.
const std::string kOutOfLimits =
    std::string(kInputValues) + "@set 5019 600\n@key 5019 Enter\n@expect dialog 3068\n";
const char* const kAfterAValueDialog =
    "OVAX_3Dfall\n@set 3311 Edit\n@click 3221\n0,0,10\n\n@expect dialog 3015\n@click Cancel\n";
const char* const kNumber = "a number between -1000000000 and 1000000000.";
const char* const kPositive = "a number between 0.01 and 1000000.";

// Every numeric field a user reaches, with the way its value is handed over.
const Field kFields[] = {
    {"SETUP global scale factor",
     "OVAX_3Dfall\n@select 3311 Setup\n",
     1017,
     "@click 3311\n",
     "",
     "@click Cancel\n",
     kPositive,
     {"0", "-1", "2000000", "0.005"},
     "1"},
    {"arrow scale",
     "OVAX_3Dfall\n@select 3311 Setup\n@click 3302\n",
     3230,
     "@click OK\n",
     "",
     "@click Cancel\n@click Cancel\n",
     kPositive,
     {"-5", "0", "0.001"}},
    {"arrow distance",
     "OVAX_3Dfall\n@select 3311 Setup\n@click 3302\n",
     3243,
     "@click OK\n",
     "",
     "@click Cancel\n@click Cancel\n",
     kNumber,
     {}},
    {"annotation text height",
     "OVAX_3Dfall\n@select 3311 Setup\n@click 3297\n",
     4040,
     "@click OK\n",
     "",
     "@click Cancel\n@click Cancel\n",
     kPositive,
     {"0", "-0.1", "0.009"}},
    {"annotation rise on arc",
     "OVAX_3Dfall\n@select 3311 Setup\n@click 3297\n",
     1017,
     "@click OK\n",
     "",
     "@click Cancel\n@click Cancel\n",
     kPositive,
     {"0"}},
    {"annotation block scale",
     "OVAX_3Dfall\n@select 3311 Setup\n@click 3297\n",
     1007,
     "@click OK\n",
     "",
     "@click Cancel\n@click Cancel\n",
     kPositive,
     {"0", "-1"}},
    {"start number",
     "OVAX_3Dfall\n@select 3311 Create\n@set 1011 off\n",
     1017,
     "@click 1009\n",
     "",
     "@click Cancel\n",
     "an integer between 0 and 999999999.",
     {"-5", "1000000000", "2.5", "99999999999"}},
    {"lower height limit",
     "OVAX_3Dfall\n@select 3311 Observe limits\n",
     1023,
     "@click 1021\n",
     "",
     "@click Cancel\n",
     "a number between -1000000000 and 500.",
     {"600"}},
    {"upper height limit",
     "OVAX_3Dfall\n@select 3311 Observe limits\n",
     1024,
     "@click 1021\n",
     "",
     "@click Cancel\n",
     "a number between 0 and 1000000000.",
     {"-1"}},
    {"upper slope limit",
     "OVAX_3Dfall\n@select 3311 Observe limits\n",
     1022,
     "@click 1023\n",
     "",
     "@click Cancel\n",
     kNumber,
     {}},
    {"EDIT new height",
     "OVAX_3Dfall\n@set 3311 Edit\n",
     3225,
     "@click 3223\n",
     "",
     "@click Cancel\n",
     kNumber,
     {}},
    {"EDIT annotation scale",
     "OVAX_3Dfall\n@set 3311 Edit\n@set 1002 on\n",
     1007,
     "@click 3233\n",
     "",
     "@click Cancel\n",
     "a number between 0.01 and 100.",
     {"0", "-1", "101"}},
    {"EDIT annotation angle",
     "OVAX_3Dfall\n@set 3311 Edit\n@set 1003 on\n",
     1008,
     "@click 3233\n",
     "",
     "@click Cancel\n",
     kNumber,
     {}},
    {"table operator value",
     "OVAX_3Dfall\n@select 3311 Main-point-data\n@key 3319 Ctrl+A\n@set 3323 variable\n",
     1017,
     "@click 3325\n",
     "",
     "@click Cancel\n",
     kNumber,
     {},
     nullptr,
     true},
    {"input-values height",
     kInputValues,
     5019,
     "@key 5019 Enter\n",
     "@key 5019 Escape\n",
     "@click 2\n@click Cancel\n",
     kNumber,
     {}},
    {"input-values coordinate",
     kInputValues,
     5013,
     "@key 5013 Enter\n",
     "@key 5013 Escape\n",
     "@click 2\n@click Cancel\n",
     kNumber,
     {}},
    {"input-values slope",
     kInputValuesUnlocked.c_str(),
     5022,
     "@key 5022 Enter\n",
     "@key 5022 Escape\n",
     "@click 2\n@click Cancel\n",
     kNumber,
     {}},
    {"input-values height difference",
     kInputValuesUnlocked.c_str(),
     5024,
     "@key 5024 Enter\n",
     "@key 5024 Escape\n",
     "@click 2\n@click Cancel\n",
     kNumber,
     {}},
    {"value dialog slope",
     kEditTwoPoints,
     5006,
     "@key 5006 Enter\n",
     "@key 5006 Escape\n",
     "@click Cancel\n@click Cancel\n",
     kNumber,
     {}},
    // After a value dialog the fields commit as they are left: the click that
    // left the field with a refused number does not go ahead either.
    {"EDIT new height after a value dialog",
     kAfterAValueDialog,
     3225,
     "@click 3223\n",
     "",
     "@click Cancel\n",
     kNumber,
     {}},
    {"out-of-limits value",
     kOutOfLimits.c_str(),
     3358,
     "@click OK\n",
     "",
     "@click Cancel\n@click 2\n@click Cancel\n",
     kNumber,
     {}},
    {"value dialog height",
     kEditOnePoint,
     5002,
     "@key 5002 Enter\n",
     "@key 5002 Escape\n",
     "@click OK\n@box Yes\n@box Yes\n@click Cancel\n",
     kNumber,
     {}},
    {"value dialog coordinate",
     kEditOnePoint,
     5000,
     "@key 5000 Enter\n",
     "@key 5000 Escape\n",
     "@click OK\n@box Yes\n@box Yes\n@click Cancel\n",
     kNumber,
     {}},
};

TEST_F(NumericFieldsHostTest, EveryNumericFieldRefusesANumberItCannotMean) {
  ASSERT_EQ(firstRun().status, 0);
  for (const Field& f : kFields) {
    SCOPED_TRACE(f.name);
    // The session as the user leaves it without typing.
    const std::string handOver =
        f.shown ? "@set " + std::to_string(f.id) + " " + f.shown + "\n" + f.commit : std::string();
    const ProgramRun plain = ovhost(f.open + handOver + f.close, home_ / "first.dxf", home_ / "plain.dxf");
    ASSERT_EQ(plain.status, 0) << plain.output;
    const std::string plainSettings = settingsFile();
    const auto expected = contents(home_ / "plain.dxf");

    std::vector<const char*> typed(std::begin(kNoNumber) + (f.refillsWhenEmptied ? 1 : 0),
                                   std::end(kNoNumber));
    typed.insert(typed.end(), f.alsoRefused.begin(), f.alsoRefused.end());
    std::string script = f.open;
    for (const char* value : typed)
      script += "@set " + std::to_string(f.id) + " " + value + "\n" + f.commit + "@box OK\n" + f.abandon;
    script += f.close;
    const ProgramRun run = ovhost(script, home_ / "first.dxf", home_ / "typed.dxf");
    // Each field is judged on its own: one that fails does not hide the next.
    if (run.status != 0) {
      ADD_FAILURE() << run.output;
      continue;
    }
    EXPECT_EQ(count(run.output, std::string("Please enter ") + f.range), static_cast<int>(typed.size()))
        << run.output;
    EXPECT_EQ(contents(home_ / "typed.dxf"), expected);
    EXPECT_EQ(settingsFile(), plainSettings);
    // The saved drawing opens again in a session of its own.
    const ProgramRun again = ovhost("", home_ / "typed.dxf", home_ / "again.dxf");
    EXPECT_EQ(again.status, 0) << again.output;
  }
}

// The height cell of the point table, made variable first: what no height
// can be is refused when the cell's edit ends, the cell shows the row's
// height again, and executing the table in the drawing changes nothing. (An
// emptied cell shows its height again when it is left.)
TEST_F(NumericFieldsHostTest, ATableCellRefusesAHeightNoPointCanHave) {
  ASSERT_EQ(firstRun().status, 0);
  const std::string open =
      "OVAX_3Dfall\n@select 3311 Main-point-data\n@mouse 3319 330,25\n@mouse 3319 330,25\n@set . variable\n";
  const std::string close = "@click 3321\n\n@click Cancel\n";
  ASSERT_EQ(ovhost(open + close, home_ / "first.dxf", home_ / "plain.dxf").status, 0);
  std::string script = open;
  for (const char* value : kNoNumber)
    if (*value)
      script += "@mouse 3319 250,25\n@mouse 3319 250,25\n@set . " + std::string(value) +
                "\n@key . Enter\n@box OK\n";
  const ProgramRun run = ovhost(script + close, home_ / "first.dxf", home_ / "typed.dxf");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(count(run.output, std::string("Please enter ") + kNumber),
            static_cast<int>(std::size(kNoNumber)) - 1)
      << run.output;
  EXPECT_EQ(contents(home_ / "typed.dxf"), contents(home_ / "plain.dxf"));
  EXPECT_EQ(ovhost("", home_ / "typed.dxf", home_ / "again.dxf").status, 0);
}

// Beside the refused numbers, the fields still take what is meant: the
// factor and the arrow scale reach the settings file, a start number names
// the next point, and a height typed in the input-values dialog is the
// point's height.
TEST_F(NumericFieldsHostTest, AMeantNumberIsStillTaken) {
  ASSERT_EQ(firstRun().status, 0);
  const ProgramRun setup = ovhost(
      "OVAX_3Dfall\n@select 3311 Setup\n@set 1017 2.5\n@click 3311\n@click 3302\n@set 3230 0.5\n@click OK\n"
      "@click Cancel\n",
      home_ / "first.dxf", home_ / "setup.dxf");
  ASSERT_EQ(setup.status, 0) << setup.output;
  EXPECT_EQ(setting("GblFactor"), "2.500000");
  EXPECT_EQ(setting("ArrowScale"), "0.500000");

  const ProgramRun typed = ovhost(
      "OVAX_3Dfall\n@select 3311 Create\n@set 1011 on\n@set 1017 7\n@click 1009\n20,0,8\n"
      "@set 5019  12.5 \n@key 5019 Enter\n@click 2\n@click Cancel\n",
      home_ / "first.dxf", home_ / "typed.dxf");
  ASSERT_EQ(typed.status, 0) << typed.output;
  auto db = load(home_ / "typed.dxf");
  const auto points = pointBlocks(*db);
  ASSERT_EQ(points.size(), 3u);
  EXPECT_TRUE(points[2].first.isEqualTo(AcGePoint3d(20, 0, 12.5))) << points[2].first.z;
  EXPECT_EQ(points[2].second, (std::vector<std::string>{"h=12.5000m", "P7a"}));
}

// A run from the largest start number names one point with it; new points
// after it are refused where they are picked, and the number stored for the
// next session is one that session reads without a word.
TEST_F(NumericFieldsHostTest, ARunNamesNoPointPastTheLargestNumber) {
  const ProgramRun run = ovhost(pickRun("30,0,10\n40,0,9\n50,0,8\n\n", "@set 1017 999999999\n"),
                                home_ / "new.dxf", home_ / "largest.dxf");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(count(run.output, "The starting number may be at most 999999999"), 2) << run.output;
  auto db = load(home_ / "largest.dxf");
  const auto points = pointBlocks(*db);
  ASSERT_EQ(points.size(), 1u);
  EXPECT_EQ(points[0].second, (std::vector<std::string>{"h=10.0000m", "P999999999a"}));
  EXPECT_EQ(startPointNumber(*db), 999999999);
  EXPECT_EQ(setting("StartingNumber"), "999999999");

  // The next session takes both numbers up; its run is told the number is taken.
  const ProgramRun next =
      ovhost("OVAX_3Dfall\n@select 3311 Create\n@set 1011 off\n@click 1009\n@box OK\n@click Cancel\n",
             home_ / "largest.dxf", home_ / "next.dxf");
  ASSERT_EQ(next.status, 0) << next.output;
  EXPECT_EQ(next.output.find("out of range"), std::string::npos) << next.output;
  EXPECT_NE(next.output.find("Point name is not unique."), std::string::npos) << next.output;
}

}  // namespace
}  // namespace ov::test
