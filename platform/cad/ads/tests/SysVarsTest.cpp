/*
 * Exercises the system variables through the host calls acedGetVar and acedSetVar and through the
 * SysVarTable behind them. A call by name goes to whichever table is current, so the fixture
 * installs its own before each test. Drawing-scope values live in that table, while user-scope
 * values are shared by all tables and have to be reset separately. Results are mostly compared as
 * text holding the result type and the value, so a right value of the wrong type fails as well.
 * The last part lists variable names by pattern and needs no table of its own.
 */
#include "platform/cad/ads/SysVars.h"

#include "platform/base/Services.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

using ov::ResBufPtr;

// Each test works on a table of its own made current, and leaves the shared
// user-scope values as it found them.
class SysVarsTest : public testing::Test {
 protected:
  void SetUp() override { ov::setCurrentSysVars(&table_); }
  // The table is a member of the fixture and is destroyed after this, so it must stop being
  // current first. The user-scope values and the pinned temp directory live outside it and would
  // otherwise reach the next test.
  void TearDown() override {
    ov::setCurrentSysVars(nullptr);
    ov::resetUserSysVars();
    ov::services().reset();
  }

  // The variable's value as text via acedGetVar: "5003:4", "5005:0", "5009:0,0,1".
  static std::string read(const char* name) {
    // Zeroed so that a two-coordinate result, which may leave the third unset, prints a 0 there,
    // as in "5002:1600,900,0".
    resbuf rb{};
    const int rc = acedGetVar(name, &rb);
    if (rc != RTNORM) return "rc " + std::to_string(rc);
    std::string out = std::to_string(rb.restype) + ":";
    char buf[96];
    switch (rb.restype) {
      case RTSHORT:
        out += std::to_string(rb.resval.rint);
        break;
      case RTLONG:
        out += std::to_string(rb.resval.rlong);
        break;
      case RTREAL:
        std::snprintf(buf, sizeof buf, "%g", rb.resval.rreal);
        out += buf;
        break;
      case RTSTR:
        out += rb.resval.rstring;
        // The string in the result belongs to the caller, so it is freed once its text is copied.
        std::free(rb.resval.rstring);
        break;
      case RTPOINT:
      case RT3DPOINT:
        std::snprintf(buf, sizeof buf, "%g,%g,%g", rb.resval.rpoint[0], rb.resval.rpoint[1],
                      rb.resval.rpoint[2]);
        out += buf;
        break;
    }
    return out;
  }

  ov::SysVarTable table_;
};

TEST_F(SysVarsTest, DefaultsTypesAndNames) {
  // TEMPPREFIX is answered from the services, so the directory is pinned to make the expected text
  // the same on every machine.
  ov::services().setTempDir("/tmp/pinned/");
  const struct {
    const char* name;
    const char* value;
  } cases[] = {
      {"LUNITS", "5003:2"},
      {"luprec", "5003:4"},
      {"AUNITS", "5003:0"},
      {"AUPREC", "5003:0"},
      {"ANGBASE", "5001:0"},
      {"ANGDIR", "5003:0"},
      {"DIMZIN", "5003:8"},
      {"OSMODE", "5003:4133"},
      {"CMDECHO", "5003:1"},
      {"TILEMODE", "5003:1"},
      {"CVPORT", "5003:2"},
      {"PDMODE", "5003:0"},
      {"TEXTSIZE", "5001:2.5"},
      {"TextStyle", "5005:Standard"},
      {"CLAYER", "5005:0"},
      {"CECOLOR", "5005:BYLAYER"},
      {"INSUNITS", "5003:6"},
      {"TEMPPREFIX", "5005:/tmp/pinned/"},
      {"VIEWDIR", "5009:0,0,1"},
      {"SCREENSIZE", "5002:1600,900,0"},
      {"EXTMIN", "5009:1e+20,1e+20,1e+20"},
      {"NOSUCHVAR", "rc -5001"},
      {"", "rc -5001"},
  };
  for (const auto& c : cases) EXPECT_EQ(read(c.name), c.value) << c.name;
  EXPECT_EQ(acedGetVar(nullptr, nullptr), RTERROR);
}

TEST_F(SysVarsTest, EveryDefaultIsAValueTheTableAccepts) {
  // Catches a definition whose default lies outside its own range or form.
  for (const auto& def : ov::sysVarDefs()) {
    // Uses assign and not acedSetVar because it also takes variables that are read-only for users,
    // so the loop can cover every definition.
    EXPECT_EQ(table_.assign(def.name, def.defaultValue), RTNORM) << def.name;
    resbuf rb{};
    ASSERT_EQ(table_.get(def.name, &rb), RTNORM) << def.name;
    EXPECT_EQ(rb.restype, ov::sysVarResultType(def.type)) << def.name;
    if (rb.restype == RTSTR) std::free(rb.resval.rstring);
  }
}

TEST_F(SysVarsTest, TheModificationFlagIsSetByTheHostCallOnly) {
  resbuf one{};
  one.restype = RTSHORT;
  one.resval.rint = 1;
  EXPECT_EQ(acedSetVar("DBMOD", &one), RTERROR);  // read-only for users
  // acdbSetDbmod returns the value it replaces: the first call yields the old flag, and the second
  // puts that back and must yield the 1 just set.
  const int before = acdbSetDbmod(nullptr, 1);
  EXPECT_EQ(acdbSetDbmod(nullptr, before), 1);
  resbuf value{};
  ASSERT_EQ(acedGetVar("DBMOD", &value), RTNORM);
  EXPECT_EQ(value.resval.rint, before);
}

// The rows run in order on one table, so "after" includes what earlier rows left: LUNITS is set to
// 4, refuses 9 and still reads 4. RTERROR stands for a wrong type, an unknown name or a read-only
// variable, RTREJ for a fitting type with a bad value. A real is taken for an integer variable
// only when whole, so 5.0 is stored and 2.5 is an error. Accepted colours are stored in one normal
// form: "red" reads back as 1 and "256" as BYLAYER. DIMDSEP counts characters, not bytes, so the
// two-byte "·" fits.
TEST_F(SysVarsTest, SetChecksTypeRangeAndProtection) {
  // Sent as RTPOINT, the z of 3 is dropped and LASTPOINT reads 1,2,0; sent as RT3DPOINT it is
  // kept.
  const double p[3] = {1, 2, 3};
  struct Case {
    const char* name;
    resbuf* value;
    int rc;
    const char* after;
  } cases[] = {
      {"LUNITS", acutBuildList(RTSHORT, 4, 0), RTNORM, "5003:4"},
      {"LUNITS", acutBuildList(RTSHORT, 9, 0), RTREJ, "5003:4"},
      {"LUNITS", acutBuildList(RTLONG, 3, 0), RTNORM, "5003:3"},
      {"LUNITS", acutBuildList(RTREAL, 5.0, 0), RTNORM, "5003:5"},
      {"LUNITS", acutBuildList(RTREAL, 2.5, 0), RTERROR, "5003:5"},
      {"LUNITS", acutBuildList(RTSTR, "2", 0), RTERROR, "5003:5"},
      {"OSMODE", acutBuildList(RTLONG, 70000, 0), RTREJ, "5003:4133"},
      {"TEXTSIZE", acutBuildList(RTSHORT, 3, 0), RTNORM, "5001:3"},
      {"TEXTSIZE", acutBuildList(RTREAL, 0.0, 0), RTREJ, "5001:3"},
      {"ANGBASE", acutBuildList(RTANG, 0.5, 0), RTNORM, "5001:0.5"},
      {"DWGNAME", acutBuildList(RTSTR, "x.dwg", 0), RTERROR, "5005:Drawing1.dwg"},
      {"VIEWSIZE", acutBuildList(RTREAL, 10.0, 0), RTERROR, "5001:297"},
      {"NOSUCHVAR", acutBuildList(RTSHORT, 1, 0), RTERROR, "rc -5001"},
      {"CLAYER", acutBuildList(RTSHORT, 1, 0), RTERROR, "5005:0"},
      {"CLAYER", acutBuildList(RTSTR, " ", 0), RTREJ, "5005:0"},
      {"CECOLOR", acutBuildList(RTSTR, "red", 0), RTNORM, "5005:1"},
      {"CECOLOR", acutBuildList(RTSTR, "256", 0), RTNORM, "5005:BYLAYER"},
      {"CECOLOR", acutBuildList(RTSTR, "rgb:10, 20,30", 0), RTREJ, "5005:BYLAYER"},
      {"CECOLOR", acutBuildList(RTSTR, "rgb:10,20,30", 0), RTNORM, "5005:RGB:10,20,30"},
      {"CECOLOR", acutBuildList(RTSTR, "300", 0), RTREJ, "5005:RGB:10,20,30"},
      {"PDMODE", acutBuildList(RTSHORT, 35, 0), RTNORM, "5003:35"},
      {"PDMODE", acutBuildList(RTSHORT, 5, 0), RTREJ, "5003:35"},
      {"DIMDSEP", acutBuildList(RTSTR, "ab", 0), RTREJ, "5005:,"},
      {"DIMDSEP", acutBuildList(RTSTR, "·", 0), RTNORM, "5005:·"},
      {"LASTPOINT", acutBuildList(RTPOINT, p, 0), RTNORM, "5009:1,2,0"},
      {"LASTPOINT", acutBuildList(RT3DPOINT, p, 0), RTNORM, "5009:1,2,3"},
      {"LASTPOINT", acutBuildList(RTREAL, 1.0, 0), RTERROR, "5009:1,2,3"},
      {"LASTPOINT", nullptr, RTERROR, "5009:1,2,3"},
  };
  for (auto& c : cases) {
    ResBufPtr owned(c.value);
    EXPECT_EQ(acedSetVar(c.name, c.value), c.rc) << c.name << " " << ov::rbToString(c.value);
    EXPECT_EQ(read(c.name), c.after) << c.name << " " << ov::rbToString(c.value);
  }
}

// LUNITS is kept per table, so the other one still reads 2 after this one is set to 4. OSMODE is
// set through one table and seen in both.
TEST_F(SysVarsTest, TablesPerDocumentShareTheUserScope) {
  ov::SysVarTable other;
  ResBufPtr four(acutBuildList(RTSHORT, 4, 0)), snap(acutBuildList(RTSHORT, 512, 0));
  ASSERT_EQ(acedSetVar("LUNITS", four.get()), RTNORM);  // drawing scope
  ASSERT_EQ(acedSetVar("OSMODE", snap.get()), RTNORM);  // user scope
  EXPECT_EQ(other.number("LUNITS"), 2);
  EXPECT_EQ(other.number("OSMODE"), 512);

  ov::setCurrentSysVars(&other);
  EXPECT_EQ(read("LUNITS"), "5003:2");
  ov::setCurrentSysVars(&table_);
  EXPECT_EQ(read("LUNITS"), "5003:4");

  // Resets the drawing scope only: LUNITS falls back to 2, while OSMODE keeps the 512 set above.
  table_.resetToDefaults();
  EXPECT_EQ(read("LUNITS"), "5003:2");
  EXPECT_EQ(read("OSMODE"), "5003:512");
}

TEST_F(SysVarsTest, HostHooks) {
  std::string seen;
  // Told of accepted changes only, whether they come from acedSetVar or assign; the refused "NONE"
  // leaves no entry in the text.
  const int id = table_.addListener([&](const ov::SysVarDef& def, const ov::SysVarValue& v) {
    seen += std::string(def.name) + "=" +
            (def.type == ov::SysVarType::String ? v.text : std::to_string(v.integer)) + ";";
  });
  // The validator's return code becomes the result of acedSetVar, so a host can refuse a value
  // that the table's own checks would let through.
  table_.setValidator("CLAYER", [](const ov::SysVarValue& v) { return v.text == "WEGE" ? RTNORM : RTREJ; });

  ResBufPtr wege(acutBuildList(RTSTR, "WEGE", 0)), none(acutBuildList(RTSTR, "NONE", 0));
  EXPECT_EQ(acedSetVar("CLAYER", wege.get()), RTNORM);
  EXPECT_EQ(acedSetVar("CLAYER", none.get()), RTREJ);

  // The host itself sets read-only variables.
  ov::SysVarValue name;
  name.text = "Plan.dwg";
  EXPECT_EQ(table_.assign("DWGNAME", name), RTNORM);
  EXPECT_EQ(read("DWGNAME"), "5005:Plan.dwg");
  EXPECT_EQ(seen, "CLAYER=WEGE;DWGNAME=Plan.dwg;");

  table_.removeListener(id);
  ResBufPtr zero(acutBuildList(RTSHORT, 0, 0));
  EXPECT_EQ(acedSetVar("CMDECHO", zero.get()), RTNORM);
  EXPECT_EQ(seen, "CLAYER=WEGE;DWGNAME=Plan.dwg;");

  // A provider supplies the value at the time of reading, in place of a stored one.
  table_.setProvider("EXTMAX", [] {
    ov::SysVarValue v;
    v.point = {100, 50, 0};
    return v;
  });
  EXPECT_EQ(read("EXTMAX"), "5009:100,50,0");
}

}  // namespace

namespace {

// Joins the names with single spaces and gives an empty string when the list is empty.
std::string namesOf(const char* pattern) {
  ov::ResBufPtr list(acedGetSysvarList(pattern));
  std::string out;
  for (const resbuf* rb = list.get(); rb; rb = rb->rbnext) {
    EXPECT_EQ(rb->restype, RTSTR);
    out += (out.empty() ? "" : " ") + std::string(rb->resval.rstring);
  }
  return out;
}

TEST(SysvarList, NamesMatchThePatternInTheHostsOrderIgnoringCase) {
  EXPECT_EQ(namesOf("lu*"), "LUNITS LUPREC");
  EXPECT_EQ(namesOf("UCS?DIR"), "UCSXDIR UCSYDIR");
  EXPECT_EQ(namesOf("NOSUCH*"), "");
  EXPECT_EQ(acedGetSysvarList(nullptr), nullptr);
  const std::string all = namesOf("*");
  EXPECT_EQ(all.substr(0, 15), "ANGBASE ANGDIR ");
  // Names contain no spaces, so the number of separators plus one is the number of names; "*" must
  // list each definition.
  EXPECT_EQ(static_cast<std::size_t>(std::count(all.begin(), all.end(), ' ') + 1), ov::sysVarDefs().size());
}

}  // namespace
