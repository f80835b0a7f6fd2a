/*
 * Drives the entity link functions against a drawing supplied by the fixture: makes plain lines,
 * attaches link data under one application name, and checks what is read, compared, searched or
 * repaired. The link data records the handle of the entity it was written for, so a stored handle
 * that differs from the entity's real one marks a copy. Tests identify entities by handle text and
 * turn it into an ads_name only for direct database calls. The last two tests run without the
 * fixture and set the global system record themselves, covering name escaping and the guard around
 * faulting calls.
 */
#include "tabledriver/store/EntityLinks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/ScriptedDriver.h"
#include "platform/base/Transcript.h"
#include "platform/cad/ads/EntityList.h"
#include "platform/mfc/OleVariant.h"
#include "platform/win/Exceptions.h"
#include "tabledriver/store/tests/StoreFixture.h"
#include "tabledriver/values/Guard.h"

namespace {

using kbx::test::StoreFixture;
using ov::ResBufPtr;

// The full application name, prefix included; the calls here pass it as it stands.
constexpr const char* kApp = "OVAX$KBX$LINXDEF$Baum";

// A new line, optionally carrying link data written as a copy would carry
// it (ownHandle of another entity); answers its handle.
std::string makeLine(double x, const char* ownHandle = nullptr, int value = 7) {
  // The lines differ only in x and are one unit long, so they never coincide.
  const double from[3] = {x, 0, 0};
  const double to[3] = {x, 1, 0};
  ResBufPtr list(acutBuildList(RTDXF0, "LINE", 10, from, 11, to, 0));
  if (ownHandle) {
    // An application name has to be registered in the drawing before extended data under it is
    // accepted, so this precedes acdbEntMake.
    acdbRegApp(kApp);
    // The link data is hung on the end of the entity list, so both travel as one chain to
    // acdbEntMake and are released together.
    ov::rbLast(list.get())->rbnext =
        acutBuildList(-3, 1001, kApp, 1000, "LINX", 1000, ownHandle, 1070, value, 0);
  }
  EXPECT_EQ(acdbEntMake(list.get()), RTNORM);
  ads_name last;
  acdbEntLast(last);
  ResBufPtr made(acdbEntGet(last));
  // Group 5 holds the handle as text. It exists only once the entity is in the database, hence the
  // read back through acdbEntLast.
  for (const resbuf* rb = made.get(); rb; rb = rb->rbnext)
    if (rb->restype == 5) return rb->resval.rstring;
  // Reached only when the entity list has no handle group; callers then work with an empty handle.
  return std::string();
}

// Stores value as a text link under kApp. The fatal assertion leaves only this helper, so the
// calling test carries on after a failed write.
void link(const std::string& handle, const char* value) {
  ResBufPtr item(acutBuildList(RTSTR, value, 0));
  ASSERT_EQ(WriteEntityLinkValue(kApp, kApp, handle.c_str(), item.get()), 1);
}

TEST_F(StoreFixture, WrittenLinksCarryTheOwnHandleAndTheValue) {
  std::string line = makeLine(0);
  // RTT carries no value of its own; the check below expects it stored as the integer 1 in group
  // 1070.
  ResBufPtr value(acutBuildList(RTT, 0));
  ASSERT_EQ(WriteEntityLinkValue(kApp, kApp, line.c_str(), value.get()), 1);
  ads_name name;
  ASSERT_TRUE(HandleExists(name, line.c_str()));
  ResBufPtr apps(acutBuildList(RTSTR, kApp, 0));
  // Extended data is returned only for the applications named in the request, so kApp is passed
  // explicitly.
  ResBufPtr list(acdbEntGetX(name, apps.get()));
  std::string text = ov::rbToString(list.get());
  // The expected order is application name, the LINX marker, the entity's own handle, then the
  // value.
  EXPECT_NE(
      text.find("(1001 . \"OVAX$KBX$LINXDEF$Baum\") (1000 . \"LINX\") (1000 . \"" + line + "\") (1070 . 1)"),
      std::string::npos)
      << text;
  link(line, "B-12");  // replaces everything after the application name
  // The value is read after reopening, so the check does not rest on the state before it.
  reopen();
  ResBufPtr read(ReadEntityLinkValue(kApp, line.c_str()));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->restype, RTSTR);
  EXPECT_STREQ(read->resval.rstring, "B-12");
  // A handle without an entity gives null on reading and 0 on writing, where a successful write
  // gives 1.
  EXPECT_EQ(ReadEntityLinkValue(kApp, "FFFF"), nullptr);
  EXPECT_EQ(WriteEntityLinkValue(kApp, kApp, "FFFF", value.get()), 0);
}

TEST_F(StoreFixture, CopiesReportTheirSourceUntilItIsErasedAndRepaired) {
  std::string source = makeLine(0);
  link(source, "7");
  // The new line stores the handle of source instead of its own, which is the state a copied
  // entity would be in.
  std::string copy = makeLine(5, source.c_str());
  std::string plain = makeLine(9);
  std::string found;
  // One pattern covering every link name, used by all the checks of this test.
  const std::string all = LinkApplicationPattern("*");
  EXPECT_EQ(CheckEntityLink(found, source.c_str(), all.c_str(), 0), 1);
  // The result 0 means the stored handle belongs to another, existing entity, which is returned in
  // found. The last argument 1 changes nothing lasting here: the count below still lists the copy.
  EXPECT_EQ(CheckEntityLink(found, copy.c_str(), all.c_str(), 1), 0);
  EXPECT_EQ(found, source);
  EXPECT_EQ(CheckEntityLink(found, plain.c_str(), all.c_str(), 0), 1);  // no link data
  CStringList bad;
  // The return value is not the size of the list: it is 0 while one bad entity is listed.
  EXPECT_EQ(CountLinkedEntities(bad, 0), 0);
  ASSERT_EQ(bad.GetCount(), 1);
  EXPECT_EQ(bad.GetHead(), copy.c_str());

  ads_name sourceName;
  ASSERT_TRUE(HandleExists(sourceName, source.c_str()));
  // With the source gone, the handle stored in the copy no longer leads to a living entity, so the
  // copy can take over the link.
  ASSERT_EQ(acdbEntDel(sourceName), RTNORM);
  // The same list is passed again while it still holds the copy; it has to come back empty.
  EXPECT_EQ(CountLinkedEntities(bad, 1), 1);
  EXPECT_EQ(bad.GetCount(), 0);
  EXPECT_EQ(CheckEntityLink(found, copy.c_str(), all.c_str(), 0), 1);
  ads_name copyName;
  HandleExists(copyName, copy.c_str());
  ResBufPtr apps(acutBuildList(RTSTR, kApp, 0));
  ResBufPtr list(acdbEntGetX(copyName, apps.get()));
  // Confirms the repair in the stored data itself: the copy now carries its own handle, no longer
  // that of source.
  EXPECT_EQ(StoredOwnHandle("", list.get()), copy);
}

TEST_F(StoreFixture, FindByValueListsMatchesNewestFirstAndSkipsValuesOfAnotherKind) {
  std::string a = makeLine(0), b = makeLine(1), c = makeLine(2), d = makeLine(3);
  link(a, "7");
  link(b, "8");
  link(c, "7");
  // Text that is not a number cannot equal the number searched for; it has to be passed over
  // without ending the search.
  link(d, "sieben");
  CStringList candidates, found;
  for (const std::string& h : {a, b, c, d}) candidates.AddTail(h.c_str());
  // The links hold the text "7" while the search value is a long, so the comparison works across
  // the two types.
  COleVariant seven(7L);
  // The result 1 reports success, not the number of matches, which is 2 here.
  EXPECT_EQ(FindEntitiesByLinkValue(found, kApp, seven, candidates), 1);
  ASSERT_EQ(found.GetCount(), 2);
  // Candidates run a, b, c, d and the matches are a and c; the result lists them in reverse, c at
  // the head and a at the tail.
  EXPECT_EQ(found.GetHead(), c.c_str());
  EXPECT_EQ(found.GetTail(), a.c_str());
  EXPECT_EQ(FindEntityByLinkValue(kApp, seven, candidates), a);  // the first in candidate order
  EXPECT_EQ(FindEntityByLinkValue(kApp, COleVariant(9L), candidates), "");
  CStringList removeFrom;
  removeFrom.AddTail(a.c_str());
  // The name is given in lower case although the data was stored in mixed case; removal has to
  // match regardless of case.
  RemoveApplicationData(removeFrom, "ovax$kbx$linxdef$baum");
  EXPECT_EQ(ReadEntityLinkValue(kApp, a.c_str()), nullptr);
}

TEST_F(StoreFixture, OwnHandlesArePickedAndCompared) {
  ov::ScopedScriptedDriver ui;
  const std::string plain = makeLine(0);
  const std::string copy = makeLine(1, "AB");
  ads_name name;
  ASSERT_EQ(HandleExists(name, copy.c_str()), 1);
  ResBufPtr apps(acutBuildList(RTSTR, kApp, 0));
  ResBufPtr list(acdbEntGetX(name, apps.get()));
  // Handles are hexadecimal text, so "ab" and the stored "AB" count as the same.
  EXPECT_EQ(SameOwnHandle("ab", list.get()), 1);
  EXPECT_EQ(SameOwnHandle(copy.c_str(), list.get()), 0);
  ASSERT_EQ(HandleExists(name, plain.c_str()), 1);
  ResBufPtr without(acdbEntGetX(name, apps.get()));
  // An entity without link data counts as matching whatever handle is asked for, so it is not
  // taken for a copy.
  EXPECT_EQ(SameOwnHandle("FF", without.get()), 1);  // no link data

  theKbxSystem.msgTexts = new KbxTextFile;
  // Keys and values are parallel lists paired by position, so both are extended together.
  theKbxSystem.msgTexts->keys.AddTail("msg1");
  theKbxSystem.msgTexts->values.AddTail("Objekt waehlen");
  // The command line after each pick: the picked handle, then the command
  // prompt shown again; after a cancelled pick the prompt alone.
  const auto lastTexts = [] {
    const auto& e = ov::transcript().entries();
    std::vector<std::string> texts;
    // The size is tested before subtracting because it is unsigned: with one entry, 1 - 2 would
    // wrap to a huge index. With five entries the loop starts at 3.
    for (std::size_t i = e.size() > 2 ? e.size() - 2 : 0; i < e.size(); ++i)
      texts.push_back(std::string(ov::toString(e[i].kind)) + " " + e[i].text);
    return texts;
  };
  // The scripted answer is queued before the call that consumes it.
  ui->entity(plain);
  EXPECT_EQ(PickEntityHandle(), plain);
  EXPECT_TRUE(ov::transcript().contains(ov::TranscriptKind::Prompt, "Objekt waehlen"));
  EXPECT_EQ(lastTexts(), (std::vector<std::string>{"Output  " + plain + "\n\n", "Prompt Command: "}));
  // Without clearing, the handle printed by the first pick would still be found by the check after
  // the cancelled one.
  ov::transcript().clear();
  ui->cancel();
  EXPECT_EQ(PickEntityHandle(), "");
  EXPECT_FALSE(ov::transcript().contains(ov::TranscriptKind::Output, "\n\n"));  // no handle printed
  EXPECT_EQ(lastTexts().back(), "Prompt Command: ");
}

TEST(LinkPatternTest, WildcardCharactersOfLinkNamesAreEscaped) {
  pKbxSystem = &theKbxSystem;
  // No fixture runs here, so the configuration texts are loaded by hand and released at the end of
  // the test.
  theKbxSystem.cfgTexts = kbx::test::configurationTexts();
  EXPECT_EQ(LinkApplicationName("Baum#1"), "OVAX$KBX$LINXDEF$Baum#1");
  // Inside a name, # and * are pattern characters and get a backquote to be taken literally; a
  // lone "*" stays a wildcard for all link names.
  EXPECT_EQ(LinkApplicationPattern("Baum#1*"), "OVAX$KBX$LINXDEF$Baum`#1`*");
  EXPECT_EQ(LinkApplicationPattern("*"), "OVAX$KBX$LINXDEF$*");
  FreeTextFile(&theKbxSystem.cfgTexts);
}

TEST(GuardTest, TheFirstFaultShowsOneBoxWithItsNameAndLaterOnesNone) {
  ov::transcript().clear();
  ov::ScopedScriptedDriver driver;
  driver->box(ov::kIdOk);
  KbxCopyText(theKbxSystem.exceptionText1, "Fehler im Treiber");
  KbxCopyText(theKbxSystem.exceptionText3a, "Bitte melden");
  // The box appears only while this flag is 0, so it is cleared before the first fault.
  theKbxSystem.exceptionShown = 0;
  // The second argument, 3, is the answer returned when the call faults. The lambda needs its
  // explicit int because it has no return statement to deduce one from.
  int answer =
      Guarded("probe", 3, []() -> int { RaiseException(EXCEPTION_INT_DIVIDE_BY_ZERO, 0, 0, nullptr); });
  EXPECT_EQ(answer, 3);
  EXPECT_EQ(theKbxSystem.exceptionShown, 1);
  std::vector<std::string> boxes = ov::transcript().texts(ov::TranscriptKind::MessageBox);
  ASSERT_FALSE(boxes.empty());
  EXPECT_NE(
      boxes[0].find(
          "OVHV KBX System: Fehler im Treiber\n\nEXCEPTION_INT_DIVIDE_BY_ZERO\n\n\n\n\n\n\nBitte melden"),
      std::string::npos)
      << boxes[0];
  // A second fault, of a kind outside the table, is silent.
  EXPECT_EQ(Guarded("probe", -7, []() -> int { throw std::runtime_error("x"); }), -7);
  // The count is compared with the one taken after the first fault, so a further box would show.
  EXPECT_EQ(ov::transcript().texts(ov::TranscriptKind::MessageBox).size(), boxes.size());
  EXPECT_STREQ(ExceptionName(kForeignExceptionCode), "NOT IDENTIFIED EXCEPTION ERROR");
  // The record is global; the flag and texts are put back so that later tests start without them.
  theKbxSystem.exceptionShown = 0;
  theKbxSystem.exceptionText1[0] = theKbxSystem.exceptionText3a[0] = '\0';
}

}  // namespace
