// The dispatcher of the product core's functions: argument lists and answer
// shapes by code, the invalid calls, and the library folder.
#include "cityplan/GetOvhv.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "cityplan/CommandNames.h"
#include "cityplan/tests/CityPlanFixture.h"
#include "platform/cad/app/Lisp.h"

namespace ov::cityplan {
namespace {

// Puts LISP functions in place of the product core's, so that GetOvhv can be checked from both
// sides. Each fake writes the arguments it receives into calls_ as text and returns a prepared
// answer; the test then compares that text, the return value and the result string. The tests for
// invalid codes and for the library folder register no fakes and look at alerts instead.
class GetOvhvTest : public test::CityPlanFixture {
 protected:
  // The registered functions hold a pointer to this object, so they are removed before it is
  // destroyed.
  void TearDown() override {
    for (const std::string& name : fakes_) unregisterLispBuiltin(name);
    CityPlanFixture::TearDown();
  }
  // A core function that notes its arguments and answers with the list given.
  void fake(const std::string& name, std::function<resbuf*()> answer) {
    registerLispBuiltin(name, [this, answer]() -> int {
      calls_.push_back(rbToString(acedGetArgs()));
      // The answer is built anew for each call, because this pointer frees it on return. No list
      // gives nil, one item is returned as a plain value and several as a list.
      ResBufPtr list(answer());
      if (!list) return acedRetNil();
      return list->rbnext ? acedRetList(list.get()) : acedRetVal(list.get());
    });
    fakes_.push_back(name);
  }
  std::vector<std::string> fakes_;
  std::vector<std::string> calls_;
};

TEST_F(GetOvhvTest, EachCodeBuildsItsArgumentsAndReadsItsAnswer) {
  // Set with "C:", but the calls below pass "OVAX_SBDaten", the name as it is stored.
  setCurrentCommandName("C:OVAX_SBDaten");
  fake("ovax_setlayer", [] { return acutBuildList(RTSHORT, 1, 0); });
  fake("ovax_xload", [] { return acutBuildList(RTT, 0); });
  fake("ovax_text", [] { return acutBuildList(RTSTR, "Text", 0); });
  fake("Ovax_MakeLayer", [] { return acutBuildList(RTSHORT, 1, RTSTR, "Layer-1", 0); });
  fake("ovax_xLoaded", [] { return acutBuildList(RTSHORT, 2, 0); });
  fake("ovax_GetUserIniFile", [] { return acutBuildList(RTSTR, "/u/x.ini", 0); });
  fake("ovax_getlayername", [] { return acutBuildList(RTSHORT, 3, 0); });
  std::string result;
  // One row is one call: the code, its three arguments, then the expected return value, result
  // text and recorded argument list, where 5005 marks a string and 5003 a short. Code 6 passes 32
  // when the third argument is empty and 7 when it is "7". Code 8 falls back to the section
  // "OVAX_PZV" without a second argument, and code 12 strips "C:". Code 22 takes the text out of a
  // two-item answer.
  const struct {
    int code;
    const char* a1;
    const char* a2;
    const char* a3;
    int returns;
    const char* result;
    const char* call;
  } cases[] = {
      {6, "Layer", nullptr, "", 1, "1", "((5005 . \"OVAX_SBDaten\") (5005 . \"Layer\") (5003 . 32))"},
      {6, "Layer", nullptr, "7", 1, "1", "((5005 . \"OVAX_SBDaten\") (5005 . \"Layer\") (5003 . 7))"},
      {12, "C:ABC", nullptr, "", 1, "1", "((5005 . \"ABC\"))"},
      {12, "ABC", nullptr, "", 1, "1", "((5005 . \"ABC\"))"},
      {3, nullptr, "Modul", "", 1, "1", "((5005 . \"Modul\"))"},
      {8, "key", nullptr, "", 1, "Text",
       "((5005 . \"OVAX_SBDaten\") (5005 . \"OVAX_PZV\") (5005 . \"key\"))"},
      {8, "key", "COMMON", "", 1, "Text", "((5005 . \"OVAX_SBDaten\") (5005 . \"COMMON\") (5005 . \"key\"))"},
      {21, "L", nullptr, "", 1, "1", "((5005 . \"OVAX_SBDaten\") (5005 . \"L\") (5003 . 1))"},
      {22, "L", nullptr, "", 1, "Layer-1", "((5005 . \"OVAX_SBDaten\") (5005 . \"L\") (5003 . 0))"},
      {23, "Modul", nullptr, "", 1, "1", "((5005 . \"Modul\"))"},
      {24, "x.ini", nullptr, "", 1, "/u/x.ini", "((5005 . \"ovax_NoModule\") (5005 . \"x.ini\"))"},
      // A short where a text is wanted fails.
      {2, "KEY", nullptr, "", 0, "", "((5005 . \"OVAX_SBDaten\") (5005 . \"KEY\"))"},
  };
  for (const auto& c : cases) {
    calls_.clear();
    // Emptied for each row, so that text from the row before cannot pass for an answer. The
    // failing row at the end expects an empty result.
    result.clear();
    EXPECT_EQ(GetOvhv(c.code, result, c.a1, c.a2, c.a3), c.returns) << c.code;
    EXPECT_EQ(result, c.result) << c.code;
    // The recorded list has exactly one entry, so a second call to the core would fail the row as
    // well.
    EXPECT_EQ(calls_, (std::vector<std::string>{c.call})) << c.code;
  }
  EXPECT_TRUE(alerts().empty());
}

TEST_F(GetOvhvTest, InvalidCodesAlertWithoutCallingTheCore) {
  std::string result;
  // Some numbers inside the range of codes are refused just like 99 and -1, with the number in the
  // alert. Code 7 has a message of its own.
  for (int code : {10, 11, 18, 19, 99, -1}) EXPECT_EQ(GetOvhv(code, result, "a", "b", "c"), 0);
  EXPECT_EQ(GetOvhv(7, result, "a", nullptr, ""), 0);
  EXPECT_EQ(alerts(),
            (std::vector<std::string>{
                "Ungueltiger Aufruf von GetOvhv, Befehl: 10", "Ungueltiger Aufruf von GetOvhv, Befehl: 11",
                "Ungueltiger Aufruf von GetOvhv, Befehl: 18", "Ungueltiger Aufruf von GetOvhv, Befehl: 19",
                "Ungueltiger Aufruf von GetOvhv, Befehl: 99", "Ungueltiger Aufruf von GetOvhv, Befehl: -1",
                "OVAX_START is not supported!"}));
}

TEST_F(GetOvhvTest, TheLibraryFolderComesFromTheSystemConfiguration) {
  std::string folder;
  // Absolute, and relative to the configuration's folder.
  test::writeBytes(library() + "/pzv/x", "");
  writeProductRoot(library());
  EXPECT_EQ(readLibraryPath(), library());
  writeProductRoot("bibliothek");
  // A relative value is joined to the configuration's folder with a backslash, while an absolute
  // one comes back unchanged.
  EXPECT_EQ(readLibraryPath(), root() + "\\bibliothek");
  // Code 25 needs no arguments and works here without any core function registered.
  EXPECT_EQ(GetOvhv(25, folder, nullptr, nullptr, ""), 1);
  EXPECT_EQ(folder, root() + "\\bibliothek");
  EXPECT_TRUE(alerts().empty());

  // This folder is never made. The direct call and the one through code 25 each raise an alert,
  // hence the same text twice below.
  writeProductRoot(home_ / "weg");
  EXPECT_EQ(readLibraryPath(), "");
  EXPECT_EQ(GetOvhv(25, folder, nullptr, nullptr, ""), 0);
  // A configuration without PATH gives an empty folder and no alert; only the missing folder and
  // the missing file are reported.
  test::writeBytes(root() + "/ovhv_sys.cfg", "[BIBLIOTHEK]\r\n");
  EXPECT_EQ(readLibraryPath(), "");
  std::filesystem::remove(root() + "/ovhv_sys.cfg");
  EXPECT_EQ(readLibraryPath(), "");
  EXPECT_EQ(alerts(), (std::vector<std::string>{"Verzeichnis nicht gefunden: " + home_ / "weg",
                                                "Verzeichnis nicht gefunden: " + home_ / "weg",
                                                "Cannot find file: " + root() + "\\ovhv_sys.cfg"}));
}

}  // namespace
}  // namespace ov::cityplan
