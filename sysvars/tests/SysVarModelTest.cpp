// The variable model against the host's variable table: value texts in both
// directions, typed values, topics, the write probe and setting.
#include <gtest/gtest.h>

#include <string>

#include "platform/cad/ads/SysVars.h"
#include "sysvars/EnvReportTexts.h"
#include "sysvars/SysVarModel.h"

namespace {

// Exercises the variable model in memory, with a variable table standing in for the host. add()
// creates a record and reads its current value at once, because entering a value depends on the
// type found there. From then on a value runs from text to the record's new value and, once
// flagged, into the table. Refusals are checked at each stage: on entry by type and reach, on
// setting by the host.
class SysVarModelTest : public testing::Test {
 protected:
  void SetUp() override {
    ov::setCurrentSysVars(&table_);
    loadEnvReportTexts(std::string(OV_SYSVARS_DIR) + "/EnvReport.msg", "EnvReport");
  }
  void TearDown() override {
    ov::setCurrentSysVars(nullptr);
    ov::resetUserSysVars();
  }
  SysVarRecord& add(const char* name, const char* flags = "+-", int topic = 1) {
    EXPECT_EQ(list_.addSysVarRecord(std::to_string(topic), name, flags, "Text", 7), 0);
    // The lookup uses the upper-case name, the form under which a record is kept even if it was
    // added as "luprec".
    SysVarRecord* r = list_.recordNamed(ov_upper(name));
    r->refreshCurrentValue(list_);
    return *r;
  }
  static std::string ov_upper(std::string s) {
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF, which a plain char can hold.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
  }
  ov::SysVarTable table_;
  SysVarList list_;
};

TEST_F(SysVarModelTest, ValueTextsFollowPrecisionAndSeparator) {
  list_.precision = 4;
  std::string text;
  SysVarValue v;
  v.point[0] = 0.5;
  ASSERT_TRUE(formatSysVarValue(list_, 5001, v, text));
  EXPECT_EQ(text, "0.5000");
  v.point[0] = 12345678901.0;
  formatSysVarValue(list_, 5001, v, text);
  // Large numbers change to exponent form with six decimals, whatever the precision: it is 4 here,
  // yet 12345678901 gives 1.234568E+10.
  EXPECT_EQ(text, "1.234568E+10");
  list_.separator = ',';
  list_.precision = 2;
  v = SysVarValue{};
  // Type 5009 uses all three numbers with the list's separator between them, where 5001 used only
  // the first.
  v.point[0] = 1, v.point[1] = 2, v.point[2] = 3;
  formatSysVarValue(list_, 5009, v, text);
  EXPECT_EQ(text, "1.00,2.00,3.00");
  v.text = "PLOT";
  formatSysVarValue(list_, 5005, v, text);
  EXPECT_EQ(text, "\"PLOT\"");
  formatSysVarValueBare(list_, 5005, v, text);
  EXPECT_EQ(text, "PLOT");
  EXPECT_FALSE(formatSysVarValue(list_, 5004 + 2, v, text));  // no text form: unchanged
  EXPECT_EQ(text, "PLOT");
}

TEST_F(SysVarModelTest, CoordinateTextsSplitAtEverySeparator) {
  // Blank, comma and semicolon split in any case, and the separator passed in, here "|", splits as
  // well. A run of them counts as one, so "1; 2; 3" has three parts and a text of nothing but
  // separators has none.
  const std::pair<const char*, int> cases[] = {{"1,2,3", 3}, {"1 2 3", 3}, {"1; 2; 3", 3}, {"1, 2, 3", 3},
                                               {"1", 1},     {"", 0},      {" ,; ", 0},    {"1|2", 2}};
  for (const auto& [text, parts] : cases) {
    std::string a, b, c;
    EXPECT_EQ(splitCoordinates(text, '|', a, b, c), parts) << text;
  }
}

TEST_F(SysVarModelTest, TypedValuesAreTakenByTypeAndBadTextKeepsTheOldValue) {
  SysVarRecord& luprec = add("luprec");
  ASSERT_EQ(luprec.type, 5003);
  EXPECT_TRUE(luprec.enterNewValue(list_, "6"));
  EXPECT_EQ(luprec.newText, "6");
  EXPECT_TRUE(luprec.has(sysvarflag::InUserList));
  // The colour compares the new value with the current one: the table holds 4, so 6 differs and
  // the 4 entered further down is equal.
  EXPECT_EQ(luprec.newColour, kNewValueDiffers);
  // A short outside 16 bits or letters are refused, not wrapped or read as 0.
  EXPECT_FALSE(luprec.enterNewValue(list_, "70000"));
  EXPECT_EQ(luprec.newText, "6");
  EXPECT_FALSE(luprec.enterNewValue(list_, "abc"));
  EXPECT_EQ(luprec.newText, "6");
  EXPECT_TRUE(luprec.enterNewValue(list_, "4"));
  EXPECT_EQ(luprec.newColour, kNewValueEqual);

  // Never given a value, unreadable texts leave it without one: nothing to set.
  for (const char* garbage : {"letters", "nan", "inf", "-inf", "1e999", ".", "-"}) {
    SysVarRecord& size = add("TEXTSIZE");
    EXPECT_FALSE(size.enterNewValue(list_, garbage)) << garbage;
    EXPECT_TRUE(size.newText.empty()) << garbage;
    // The flag is set by hand to show that it is not enough: without a new value setRecordValue
    // still returns false.
    size.set(sysvarflag::ToSet);
    EXPECT_FALSE(size.setRecordValue()) << garbage;
    list_.clearSysVarList();
  }
  // The same rule holds for values from a list. -32769 is one below the smallest 16-bit number,
  // and an empty text is no number, so the record does not join the personal list.
  for (const char* garbage : {"abc", "70000", "-32769", ""}) {
    SysVarRecord& units = add("INSUNITS");
    EXPECT_FALSE(units.takeNewValueFromList(list_, garbage)) << garbage;
    EXPECT_TRUE(units.newText.empty()) << garbage;
    EXPECT_FALSE(units.has(sysvarflag::InUserList)) << garbage;
    list_.clearSysVarList();
  }

  SysVarRecord& point = add("LASTPOINT");
  EXPECT_FALSE(point.enterNewValue(list_, "1 2"));  // a 3D point needs three numbers
  EXPECT_TRUE(point.newText.empty());
  EXPECT_TRUE(point.enterNewValue(list_, "1;2;3"));
  EXPECT_EQ(point.newText, "1.0000 2.0000 3.0000");

  SysVarRecord& name = add("HPNAME");
  EXPECT_TRUE(name.enterNewValue(list_, "\"NET\""));
  EXPECT_EQ(name.newText, "\"NET\"");
  std::string field;
  name.editTextOf(list_, field);
  EXPECT_EQ(field, "NET");
  // For a text variable empty is a valid value, unlike for a number: it is accepted and the record
  // remains in the personal list.
  EXPECT_TRUE(name.enterNewValue(list_, ""));
  EXPECT_TRUE(name.newText.empty());
  EXPECT_TRUE(name.has(sysvarflag::InUserList));

  // A minus as first flag describes the variable as not changeable, so typing a value is refused
  // whatever the text.
  SysVarRecord& locked = add("DWGNAME", "-+");
  EXPECT_FALSE(locked.enterNewValue(list_, "\"x\""));
}

// A text the number stops short of is refused whole: setting what was read
// of it would set a value the user never typed. Blanks around a number are
// no rest.
TEST_F(SysVarModelTest, ANumberWithAnUnreadRestIsRefusedAndMarkedAsRefused) {
  struct Case {
    const char* name;
    const char* text;
    bool taken;
    const char* newText;  // after a first value "2" (a real "2.0000")
  };
  // What counts as a full number depends on the type. "1e1" is refused for the short LUPREC, whose
  // digits end at the "e", while the real TEXTSIZE reads "1.5e1 " as 15.0000. A decimal comma ends
  // a real as well, so "1,5" is refused and not taken as 1.
  const Case cases[] = {
      {"LUPREC", "1e1", false, "2"},
      {"LUPREC", "1e308", false, "2"},
      {"LUPREC", "3.7", false, "2"},
      {"LUPREC", "5abc", false, "2"},
      {"LUPREC", "2,7", false, "2"},
      {"LUPREC", " 7 ", true, "7"},
      {"LUPREC", "-3", true, "-3"},
      {"ANGDIR", "1.", false, "2"},
      {"TEXTSIZE", "1,5", false, "2.0000"},
      {"TEXTSIZE", "5abc", false, "2.0000"},
      {"TEXTSIZE", "1e400", false, "2.0000"},
      {"TEXTSIZE", "1.5e1 ", true, "15.0000"},
      {"TEXTSIZE", "--1", false, "2.0000"},
      {"TEXTSIZE", "+0.25", true, "0.2500"},
      {"LASTPOINT", "1x 2 3", false, "2.0000 2.0000 2.0000"},
  };
  for (const Case& c : cases) {
    SysVarRecord& record = add(c.name);
    // A first valid value is entered so that a refusal can be seen to keep it. A point needs three
    // numbers and therefore gets "2 2 2".
    ASSERT_TRUE(record.enterNewValue(list_, record.type == RT3DPOINT ? "2 2 2" : "2")) << c.name;
    EXPECT_EQ(record.enterNewValue(list_, c.text), c.taken) << c.name << " " << c.text;
    EXPECT_EQ(record.newText, c.newText) << c.name << " " << c.text;
    EXPECT_EQ(record.has(sysvarflag::InputRefused), !c.taken) << c.name << " " << c.text;
    // A value from a list must pass the same check as a typed one. It is tried after newText was
    // compared, since it may write that field too.
    EXPECT_EQ(record.takeNewValueFromList(list_, c.text), c.taken) << "listed: " << c.text;
    list_.clearSysVarList();
  }
}

// A real or a coordinate beyond what a drawing's variables hold (ten
// thousand million units either way) is refused, typed or listed; the
// bound itself is taken.
TEST_F(SysVarModelTest, ARealBeyondTheVariablesReachIsRefused) {
  struct Case {
    const char* name;
    const char* text;
    bool taken;
  };
  // 1e10 is the bound and is taken, 10000000001 is one more and is refused. Each coordinate is
  // held to it, so "1 2 -2e10" fails on its last number alone.
  const Case cases[] = {
      {"TEXTSIZE", "1e308", false},        {"ELEVATION", "-1e308", false},
      {"TEXTSIZE", "10000000001", false},  {"ELEVATION", "-1.5e10", false},
      {"TEXTSIZE", "1e10", true},          {"ELEVATION", "-1e10", true},
      {"LASTPOINT", "1e308 2 3", false},   {"LASTPOINT", "1 2 -2e10", false},
      {"LASTPOINT", "1e10 -1e10 0", true},
  };
  for (const Case& c : cases) {
    SysVarRecord& record = add(c.name);
    EXPECT_EQ(record.enterNewValue(list_, c.text), c.taken) << c.name << " " << c.text;
    EXPECT_EQ(record.has(sysvarflag::InputRefused), !c.taken) << c.name << " " << c.text;
    EXPECT_EQ(record.takeNewValueFromList(list_, c.text), c.taken) << "listed: " << c.text;
    list_.clearSysVarList();
  }
}

TEST_F(SysVarModelTest, ProbeFlagsWhatTheHostRefusesAndSetReportsAcceptance) {
  SysVarRecord& program = add("PROGRAM", "++");  // described changeable, the host refuses
  SysVarRecord& luprec = add("LUPREC");
  list_.addSysVarRecord("1", "NOSUCHVAR", "++", "", 9);
  // The probe finds out what the host really allows. PROGRAM turns read-only against its
  // description, and LUPREC stays changeable with its pending mark gone.
  list_.refreshAndProbe();
  EXPECT_TRUE(program.has(sysvarflag::ReadOnly));
  EXPECT_FALSE(luprec.has(sysvarflag::ReadOnly));
  EXPECT_FALSE(luprec.has(sysvarflag::ProbePending));
  std::vector<std::string> entries;
  EXPECT_EQ(list_.purgeUnreadableRecords(entries), 1);
  ASSERT_EQ(entries.size(), 1u);
  // The 9 is the last argument given to addSysVarRecord, the line the record came from, so a
  // variable the host does not know can still be traced to its description.
  EXPECT_EQ(entries[0], etx("TxSysLoadError6") + " 9   : NOSUCHVAR");

  luprec.enterNewValue(list_, "2");
  luprec.set(sysvarflag::ToSet);
  list_.setToSetVariables();
  EXPECT_TRUE(luprec.has(sysvarflag::SetAccepted));
  EXPECT_EQ(table_.number("LUPREC"), 2);
  // Entering checks only the type, so 12 passes as a short and is turned down when it is set.
  luprec.enterNewValue(list_, "12");  // out of the host's range
  // The mark of the first pass is removed so that the result below belongs to the second one.
  luprec.clear(sysvarflag::SetAccepted);
  list_.setToSetVariables();
  EXPECT_TRUE(luprec.has(sysvarflag::SetRefused));
}

TEST_F(SysVarModelTest, TopicsAreSortedByNameWithUniqueNumbersAndNames) {
  // Each refusal has its own code: 1 for the number 0, 2 for a blank name, 3 for a number in use,
  // 4 for a name in use. 0 means the topic was added.
  EXPECT_EQ(list_.addSysVarTopic(0, "A"), 1);
  EXPECT_EQ(list_.addSysVarTopic(5, "  "), 2);
  EXPECT_EQ(list_.addSysVarTopic(5, "Zeichnen"), 0);
  EXPECT_EQ(list_.addSysVarTopic(5, "Anderes"), 3);
  EXPECT_EQ(list_.addSysVarTopic(6, "Zeichnen"), 4);
  EXPECT_EQ(list_.addSysVarTopic(2, "Anzeige"), 0);
  EXPECT_EQ(list_.firstTopicNumber(), 2);
  EXPECT_EQ(list_.nextTopicNumber(2), 5);
  // 0 ends the walk through the topics, which is why it cannot be a topic's number.
  EXPECT_EQ(list_.nextTopicNumber(5), 0);
  std::string name;
  EXPECT_EQ(list_.topicName(9, name), 0);
  EXPECT_EQ(name, "");
}

}  // namespace
