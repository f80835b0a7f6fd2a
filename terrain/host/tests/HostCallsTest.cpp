// The host call layer: Windows-1252 texts of the module cross into the
// UTF-8 host and back, whole and without touching the caller's data.
#include "terrain/host/DialogCalls.h"
#include "terrain/host/EntityWalks.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/SystemCalls.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/cad/ads/EntityList.h"
#include "platform/cad/ads/SysVars.h"
#include "platform/cad/app/Lisp.h"
#include "platform/cad/app/LispRuntime.h"
#include "platform/cad/ed/HostCommands.h"
#include "terrain/host/tests/ShellFixture.h"

namespace ov::terrain {
namespace {

using test::u8s;

// Plain literals with umlauts have to be compiled as Windows-1252, the module's form, or the
// comparisons with escapes such as \xF6 fail. u8s(u8"...") gives the UTF-8 form that the host
// works with.
class HostCallsTest : public test::ShellFixture {};

// Gives the text of the first buffer with the code, or null when there is none. The code must be
// one with a text value, as the union is read as a string; the pointer is good only as long as the
// list lives.
const char* text_of(const resbuf* list, int code) {
  for (const resbuf* rb = list; rb; rb = rb->rbnext) {
    if (rb->restype == code) return rb->resval.rstring;
  }
  return nullptr;
}

TEST_F(HostCallsTest, EntityListsCrossInTheHostsFormAndComeBackInWindows1252) {
  const double from[3] = {0, 0, 0};
  const double to[3] = {10, 5, 0};
  // RTDXF0 stands for group code 0, since a plain 0 ends the argument list of acutBuildList.
  ResBufPtr line(acutBuildList(RTDXF0, "LINE", 8, "Böschung", 10, from, 11, to, 0));
  ASSERT_EQ(ads_entmake(line.get()), RTNORM);
  EXPECT_STREQ(text_of(line.get(), 8), "B\xF6schung");  // the caller's list is unchanged

  ads_name made;
  ASSERT_EQ(acdbEntLast(made), RTNORM);
  // The same entity is read twice: acdbEntGet goes to the host directly and shows the stored
  // UTF-8, ads_entget goes through the module's layer and must give Windows-1252.
  ResBufPtr hostList(acdbEntGet(made));
  EXPECT_EQ(text_of(hostList.get(), 8), u8s(u8"Böschung"));
  ResBufPtr moduleList(ads_entget(made));
  EXPECT_STREQ(text_of(moduleList.get(), 8), "B\xF6schung");

  // No layer was made explicitly, so finding one shows that ads_entmake created it. The search is
  // in capitals, umlaut included, yet the answer has the name as it was first written.
  ResBufPtr layer(ads_tblsearch("LAYER", "BÖSCHUNG", 0));
  ASSERT_NE(layer, nullptr);
  EXPECT_STREQ(text_of(layer.get(), 2), "B\xF6schung");
}

TEST_F(HostCallsTest, PointDataIsWhatItsEntityListSays) {
  // Extended data is accepted only for registered application names, so both are registered before
  // the point is made.
  ASSERT_EQ(ads_regapp("DTM0001"), RTNORM);
  ASSERT_EQ(ads_regapp("OTHER"), RTNORM);
  // These numbers are exact in binary, so the position can be compared with EXPECT_EQ and without
  // a tolerance.
  const double at[3] = {12.5, -3.25, 101.125};
  // The data of OTHER stands before that of DTM0001, so the reader has to pass over a foreign
  // section to reach the one asked for.
  ResBufPtr point(acutBuildList(RTDXF0, "POINT", 8, "GELAENDE", 10, at, -3, 1001, "OTHER", 1000, "x", 1001,
                                "DTM0001", 1071, 17, 1000, "Grün", 1070, 3, 0));
  ASSERT_EQ(ads_entmake(point.get()), RTNORM);
  ads_name made;
  ASSERT_EQ(acdbEntLast(made), RTNORM);
  ads_point position{0, 0, 0};
  ResBufPtr xdata;
  ASSERT_TRUE(point_position_and_xdata(made, "DTM0001", position, xdata));
  EXPECT_EQ(position[0], 12.5);
  EXPECT_EQ(position[1], -3.25);
  EXPECT_EQ(position[2], 101.125);
  // The same items, converted alike, as the entity list with the application's data.
  ResBufPtr apps(acutBuildList(RTSTR, "DTM0001", 0));
  // With DTM0001 alone asked for, only its items follow the -3 marker, so the rest of the list can
  // be compared as a whole.
  ResBufPtr list(ads_entgetx(made, apps.get()));
  const resbuf* marker = list.get();
  while (marker && marker->restype != -3) marker = marker->rbnext;
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(rbToString(xdata.get()), rbToString(marker->rbnext));
  EXPECT_STREQ(text_of(xdata.get(), 1000), "Gr\xFCn");

  ResBufPtr none;
  // A point without data of the application still counts as read: the answer is true and the chain
  // is null.
  ASSERT_TRUE(point_position_and_xdata(made, "NOAPP", position, none));
  EXPECT_EQ(none, nullptr);
  const double from[3] = {0, 0, 0};
  ResBufPtr line(acutBuildList(RTDXF0, "LINE", 10, from, 11, at, 0));
  ASSERT_EQ(ads_entmake(line.get()), RTNORM);
  ASSERT_EQ(acdbEntLast(made), RTNORM);
  // A line is no point, so the answer is false. xdata still held the chain of the first call and
  // must come back empty, not with the old items.
  EXPECT_FALSE(point_position_and_xdata(made, "DTM0001", position, xdata));
  EXPECT_EQ(xdata, nullptr);
}

// A walk over a layer's points hands each its own data, whatever the data
// of the point before: the same shape, a text among the numbers, an item
// more or less, none of the application's. Numbers straight from the
// stored bytes come for the points whose data is the application's alone
// with numbers only, and they are the chain's items; the chain, asked for
// only by some of the points, is each point's own all the same.
TEST_F(HostCallsTest, AWalkGivesEveryPointItsOwnData) {
  ASSERT_EQ(ads_regapp("DTM0001"), RTNORM);
  ASSERT_EQ(ads_regapp("OTHER"), RTNORM);
  const auto make = [](double x, resbuf* xdata) {
    const double at[3] = {x, 2 * x, 100 + x};
    ResBufPtr point(acutBuildList(RTDXF0, "POINT", 8, "GELAENDE", 10, at, -3, 0));
    // The list ends with the -3 marker and the data is hooked on behind it. From then on the
    // point's list owns that chain and frees it, so each call needs a newly built one.
    rbLast(point.get())->rbnext = xdata;
    ASSERT_EQ(ads_entmake(point.get()), RTNORM);
  };
  // The x of a point is its number in the checks below. Neighbours differ on purpose: 1 and 2 have
  // the same shape, 3 has a text, 4 has only foreign data, 6 has foreign data besides its own, and
  // 7 has a single number.
  make(1, acutBuildList(1001, "DTM0001", 1071, 1, 1071, 10, 1070, 3, 0));
  make(2, acutBuildList(1001, "DTM0001", 1071, 2, 1071, -20, 1070, 4, 0));
  make(3, acutBuildList(1001, "DTM0001", 1071, 3, 1000, "Grün", 1070, 5, 0));
  make(4, acutBuildList(1001, "OTHER", 1070, 1, 0));
  make(5, acutBuildList(1001, "DTM0001", 1071, 5, 1040, 2.5, 1070, 0, 0));
  make(6, acutBuildList(1001, "OTHER", 1070, 2, 1001, "DTM0001", 1071, 6, 1040, 7.5, 1070, 1, 0));
  make(7, acutBuildList(1001, "DTM0001", 1071, 7, 0));
  make(8, acutBuildList(1001, "DTM0001", 1071, 8, 1071, 80, 1070, 9, 0));
  make(9, acutBuildList(1001, "DTM0001", 1071, 9, 1071, 90, 1070, 10, 0));
  std::vector<double> visited, with_numbers;
  for_each_point_with_xdata(
      "GELAENDE", "DTM0001", [&](const ads_name ent, const ads_point at, const WalkedXData& xdata) {
        visited.push_back(at[0]);
        ads_point position;
        ResBufPtr own;
        // The point is read again on its own, as the yardstick for what the walk hands over.
        EXPECT_TRUE(point_position_and_xdata(ent, "DTM0001", position, own));
        if (!xdata.numbers().empty()) {
          with_numbers.push_back(at[0]);
          // The first item is the 1001 with the application's name; numbers() holds the numeric
          // items only, so the comparison starts one further on.
          const resbuf* rb = own->rbnext;
          for (const ov::db::PlainXDataItem& item : xdata.numbers()) {
            EXPECT_NE(rb, nullptr) << at[0];
            if (!rb) break;
            EXPECT_EQ(item.code, rb->restype) << at[0];
            // Code 1040 is a real, 1071 a long and 1070 a short integer, each in its own union
            // member. The mixed types make both sides doubles, which hold these small integers
            // exactly.
            EXPECT_EQ(item.code == 1040 ? item.real : item.whole, rb->restype == 1040   ? rb->resval.rreal
                                                                  : rb->restype == 1071 ? rb->resval.rlong
                                                                                        : rb->resval.rint)
                << at[0];
            rb = rb->rbnext;
          }
          // Nothing may be left over in the chain, or numbers() would have dropped an item.
          EXPECT_EQ(rb, nullptr) << at[0];
          // Points 2 and 8 leave their chains unmade.
          if (at[0] == 2 || at[0] == 8) return true;
        }
        EXPECT_EQ(rbToString(xdata.chain()), rbToString(own.get())) << at[0];
        return true;
      });
  // Point 4 has no data of DTM0001 and is not visited at all.
  EXPECT_EQ(visited, (std::vector<double>{1, 2, 3, 5, 6, 7, 8, 9}));
  // Points 3 and 6 are visited but have no plain numbers: 3 because of its text, 6 because of the
  // second application.
  EXPECT_EQ(with_numbers, (std::vector<double>{1, 2, 5, 7, 8, 9}));
}

TEST_F(HostCallsTest, OnlyTextValuedBuffersAreConverted) {
  ResBufPtr list(acutBuildList(RTSTR, "Höhe", 1000, "Grün", 1040, 2.5, 1071, 7, 102, "{", -4, "<OR", 0));
  // Both conversions change the list in place, so the same buffers are checked after each. The
  // numbers among the texts would be spoiled, or cause a crash, if their union were taken for a
  // string pointer.
  resbuf_list_to_wide(list.get());
  EXPECT_EQ(rbToString(list.get()), u8s(u8"((5005 . \"Höhe\") (1000 . \"Grün\") (1040 . 2.5) (1071 . 7) "
                                        u8"(102 . \"{\") (-4 . \"<OR\"))"));
  resbuf_list_to_ansi(list.get());
  EXPECT_STREQ(list->resval.rstring, "H\xF6he");
  EXPECT_STREQ(list->rbnext->resval.rstring, "Gr\xFCn");
  EXPECT_EQ(list->rbnext->rbnext->resval.rreal, 2.5);
}

TEST_F(HostCallsTest, PrintingKeepsPercentSignsAndLongTextsWhole) {
  // The argument ends in a percent sign, which must come out as it is; a second pass of the
  // finished text through a format would take it for a conversion.
  ads_printf("\n%d %% erledigt: %s", 50, "Fläche 100%");
  EXPECT_TRUE(transcript().contains(TranscriptKind::Output, u8s(u8"\n50 % erledigt: Fläche 100%")));
  // Far longer than any fixed buffer the module ever had.
  const std::string longText(12000, 'x');
  // The answer is the number of characters printed: the line feed, 12000 times x and the full stop
  // make 12002.
  EXPECT_EQ(ads_printf("\n%s.", longText.c_str()), 12002);
  EXPECT_TRUE(transcript().contains(TranscriptKind::Output, "\n" + longText + "."));
  EXPECT_EQ(ads_printf(nullptr), 0);
}

TEST_F(HostCallsTest, TextAnswersComeBackInWindows1252) {
  // The three answers are queued in advance and used up in this order by the three requests below.
  driver_->type(u8s(u8"Grüne Wiese")).type(u8s(u8"ÖL")).type(std::string(3000, 'a'));
  std::string answer;
  // The first argument 1 allows blanks in the answer; with 0 a blank would end the input after
  // "Grüne".
  EXPECT_EQ(ads_getstring(1, "\nName eingeben: ", answer), RTNORM);
  EXPECT_EQ(answer, "Gr\xFCne Wiese");
  EXPECT_TRUE(transcript().contains(TranscriptKind::Prompt, u8s(u8"Name eingeben:")));
  // The keywords hold for the next request only, so this call stands directly before ads_getkword.
  // The typed "ÖL" comes back in the spelling of the list, "Öl".
  ads_initget(0, "Öl Wasser");
  EXPECT_EQ(ads_getkword("\nStoff [Öl/Wasser]: ", answer), RTNORM);
  EXPECT_EQ(answer, "\xD6l");
  EXPECT_EQ(ads_getstring(0, "\nLang: ", answer), RTNORM);
  EXPECT_EQ(answer.size(), 3000u);
}

TEST_F(HostCallsTest, VariablesAndLispCalls) {
  const double at[3] = {1, 2, 0};
  ResBufPtr point(acutBuildList(RTDXF0, "POINT", 8, "Höhen", 10, at, 0));
  ASSERT_EQ(ads_entmake(point.get()), RTNORM);  // makes the layer too
  // CLAYER takes only a layer that exists, which is why the point on it is made first.
  ResBufPtr layer(acutBuildList(RTSTR, "Höhen", 0));
  ASSERT_EQ(ads_setvar("CLAYER", layer.get()), RTNORM);
  resbuf value{};
  ASSERT_EQ(ads_getvar("CLAYER", &value), RTNORM);
  EXPECT_STREQ(value.resval.rstring, "H\xF6hen");
  // The text of a queried variable belongs to the caller and has to be freed.
  std::free(value.resval.rstring);

  // A LISP function of the host sees UTF-8 and answers it back converted.
  std::string seen;
  // The function holds references to locals of this test, so it is unregistered again at the end.
  // It answers through acedRetStr directly, which leaves the conversion back to ads_invoke.
  registerLispBuiltin("shelltest-echo", [&] {
    const resbuf* args = acedGetArgs();
    seen = args && args->restype == RTSTR ? args->resval.rstring : "";
    return acedRetStr(seen.c_str());
  });
  ResBufPtr call(acutBuildList(RTSTR, "shelltest-echo", RTSTR, "Übung", 0));
  resbuf* answer = nullptr;
  EXPECT_EQ(ads_invoke(call.get(), &answer), RTNORM);
  // The answer list belongs to the caller; the owner is set up before the checks, so a failing one
  // does not leak it.
  ResBufPtr owned(answer);
  EXPECT_EQ(seen, u8s(u8"Übung"));
  ASSERT_NE(answer, nullptr);
  // The literal is split because b is a hexadecimal digit: in one piece, the escape would run on
  // into "bung".
  EXPECT_STREQ(answer->resval.rstring,
               "\xDC"
               "bung");
  // The list handed in still has its Windows-1252 text, although the function saw UTF-8.
  EXPECT_STREQ(call->rbnext->resval.rstring,
               "\xDC"
               "bung");
  unregisterLispBuiltin("shelltest-echo");
}

// Converting "H\xF6he" a second time would spoil it, as F6 followed by h is not valid UTF-8. Two
// equal answers within one LispCallScope show that this does not happen.
TEST_F(HostCallsTest, LispArgumentsAreConvertedOncePerCall) {
  std::string first;
  std::string second;
  registerLispBuiltin("shelltest-args", [&] {
    LispCallScope call;
    first = ads_getargs()->resval.rstring;
    second = ads_getargs()->resval.rstring;  // asking again changes nothing
    return acedRetNil();
  });
  // The argument is given in UTF-8 and called through acedInvoke, as the host itself would do it,
  // so the conversion under test is the one in ads_getargs alone.
  ResBufPtr call(acutBuildList(RTSTR, "shelltest-args", RTSTR, u8s(u8"Höhe").c_str(), 0));
  resbuf* answer = nullptr;
  ASSERT_EQ(acedInvoke(call.get(), &answer), RTNORM);
  acutRelRb(answer);
  EXPECT_EQ(first, "H\xF6he");
  EXPECT_EQ(second, "H\xF6he");
  unregisterLispBuiltin("shelltest-args");
}

TEST_F(HostCallsTest, LispResultsReachTheHostInItsForm) {
  ResBufPtr list(acutBuildList(RTLB, RTSTR, "Gel\xE4nde", RTSTR, "H\xD6HEN", RTLE, 0));
  registerLispBuiltin("shelltest-list", [&] { return ads_retlist(list.get()); });
  registerLispBuiltin("shelltest-point", [] {
    const double p[3] = {1.5, -2, 3.25};
    return ads_retpoint(p);
  });
  registerLispBuiltin("shelltest-nil", [] {
    acedRetT();
    return ads_retnil();  // the last answer counts
  });
  // The printed form has two pairs of parentheses: RTLB and RTLE make an inner list, which is the
  // single element of the returned one.
  EXPECT_EQ(lisp::print(evaluateLisp("(shelltest-list)")), u8s(u8"((\"Gelände\" \"HÖHEN\"))"));
  EXPECT_STREQ(list->rbnext->resval.rstring, "Gel\xE4nde");  // the caller's list is unchanged
  EXPECT_EQ(lisp::print(evaluateLisp("(shelltest-point)")), "(1.5 -2.0 3.25)");
  EXPECT_TRUE(evaluateLisp("(shelltest-nil)").isNil());
  for (const char* name : {"shelltest-list", "shelltest-point", "shelltest-nil"}) unregisterLispBuiltin(name);
}

TEST_F(HostCallsTest, HostCommandsGetTheirInputsAsTyped) {
  std::optional<input::Point3> point;
  std::string name;
  registerHostCommand({"SHELLTEST", {}, [&](CommandIO& io) {
                         point = io.point("Point: ");
                         name = io.text("Name: ");
                       }});
  // The elevation is set to 5 so that a z filled in from it could be told from the expected 0.
  ResBufPtr elevation(acutBuildList(RTREAL, 5.0, 0));
  ASSERT_EQ(acedSetVar("ELEVATION", elevation.get()), RTNORM);
  const double plan[2] = {3.0, 4.0};
  EXPECT_EQ(ads_command(RTSTR, "SHELLTEST", RTPOINT, plan, RTSTR, "Böschung", 0), RTNORM);
  ASSERT_TRUE(point.has_value());
  EXPECT_EQ(point->x, 3.0);
  EXPECT_EQ(point->y, 4.0);
  EXPECT_EQ(point->z, 0.0);  // a plan point goes as a 3D point at z = 0, not at the elevation
  EXPECT_EQ(name, u8s(u8"Böschung"));

  // An unknown type runs nothing.
  point.reset();
  EXPECT_EQ(ads_command(RTSTR, "SHELLTEST", 4711, 0), RTERROR);
  EXPECT_FALSE(point.has_value());

  // The temporary array lives until the end of this declaration; by then acutBuildList has copied
  // the three numbers into the buffer.
  ResBufPtr list(
      acutBuildList(RTSTR, "SHELLTEST", RT3DPOINT, std::array<double, 3>{1, 2, 3}.data(), RTSTR, "Weg", 0));
  EXPECT_EQ(ads_cmd(list.get()), RTNORM);
  // A spatial point keeps its own z, unlike the plan point above.
  EXPECT_EQ(point->z, 3.0);
}

TEST_F(HostCallsTest, FileDialogChoosesByTheHostsFlags) {
  // The chosen path comes back in Windows-1252 as a new text of the result.
  const std::string folder = home_ / u8s(u8"Höhen");
  // The file must be on the disk before the dialog runs, since flag 2 accepts only an existing
  // one.
  test::writeBytes(folder + u8s(u8"/gelände.pkt"), "1 0 0 0\n");
  driver_->file(folder + u8s(u8"/gelände.pkt"));
  resbuf result{};
  EXPECT_EQ(ads_getfiled("Punktdatei wählen", "", "pkt", 2, &result), RTNORM);
  EXPECT_EQ(result.restype, RTSTR);
  EXPECT_EQ(std::string(result.resval.rstring), wide_to_ansi(folder + u8s(u8"/gelände.pkt")));
  // The result owns a newly allocated text, which the caller frees.
  std::free(result.resval.rstring);
  EXPECT_TRUE(
      transcript().contains(TranscriptKind::FileDialog,
                            u8s(u8"open file dialog \"Punktdatei wählen\" (Dateityp (*.pkt)|*.pkt| Alle "
                                u8"Dateien (*.*)|*.*||)")));

  // Flag 2 wants an existing file: a missing one is refused and asked again.
  driver_->file(home_ / "fehlt.pkt").box(kIdOk).cancelFile();
  // Cancelling answers 0, which callers can tell from the RTERROR of the call below.
  EXPECT_EQ(ads_getfiled("Datei", "", "pkt", 2, &result), 0);
  EXPECT_EQ(ads_getfiled("Datei", "", "pkt", 32, nullptr), RTERROR);
}

TEST_F(HostCallsTest, AnsiPathsReachTheDisk) {
  const std::string path = wide_to_ansi(home_ / u8s(u8"Maße/tabelle.txt"));
  // The file is made through the UTF-8 path and looked for through the Windows-1252 one, so it is
  // found only if the wrapper converts the path back.
  test::writeBytes(home_ / u8s(u8"Maße/tabelle.txt"), "a\r\nb\r\n");
  EXPECT_TRUE(ansi_file_exists(path.c_str()));
  const auto bytes = ansi_read_file(path.c_str());
  ASSERT_TRUE(bytes.has_value());
  // ansi_read_file gives the bytes as stored, with CR LF; changing the line ends is a separate
  // step.
  EXPECT_EQ(from_text_mode(*bytes), "a\nb\n");
  EXPECT_EQ(to_text_mode("a\nb\n"), "a\r\nb\r\n");
}

// What the dialog test's actions saw, in Windows-1252.
std::vector<std::string> g_seen;

TEST_F(HostCallsTest, DialogTextsCrossConvertedAndActionsGetTheirValuesBack) {
  // A file whose name and content are Windows-1252, as the module writes them.
  const std::string path = home_ / "Gel\xE4nde.dcl";
  ASSERT_TRUE(ansi_write_file(path.c_str(),
                              "d : dialog { label = \"H\xF6he\";\n"
                              "  : text { key = \"t\xFCr\"; }\n"
                              "  : list_box { key = \"liste\"; }\n"
                              "  : button { key = \"los\"; }\n"
                              "  : button { key = \"ende\"; } }\n"));
  int id = -1;
  ASSERT_EQ(ads_load_dialog(path.c_str(), &id), RTNORM);
  ads_hdlg h = nullptr;
  // This default action serves the tiles without one of their own, here "ende" and later "liste".
  // Actions are plain function pointers and cannot capture, so they note what they see in the
  // global g_seen.
  ASSERT_EQ(
      ads_new_dialog(
          "d", id, [](ads_callback_packet* p) { g_seen.push_back(std::string("default ") + p->value); }, &h),
      RTNORM);
  ASSERT_EQ(ads_set_tile(h, "t\xFCr", "Gr\xFCn"), RTNORM);
  char host[100];
  // Read past the wrapper, to see that the host holds the text in UTF-8.
  ASSERT_EQ(acedGetTile(h, u8s(u8"tür").c_str(), host, sizeof host), RTNORM);
  EXPECT_EQ(std::string(host), u8s(u8"Grün"));
  std::string value;
  ASSERT_EQ(ads_get_tile(h, "t\xFCr", value), RTNORM);
  EXPECT_EQ(value, "Gr\xFCn");
  // A value longer than the wrapper's first buffer comes back whole.
  const std::string longValue(3000, '\xE4');
  ads_set_tile(h, "t\xFCr", longValue.c_str());
  ASSERT_EQ(ads_get_tile(h, "t\xFCr", value), RTNORM);
  EXPECT_EQ(value, longValue);

  // Entries are added between ads_start_list and ads_end_list; LIST_NEW starts with an empty list.
  ASSERT_EQ(ads_start_list(h, "liste", LIST_NEW, 0), RTNORM);
  ads_add_list("B\xF6schung");
  ads_end_list();
  ads_set_tile(h, "los", "H\xF6he");
  ads_action_tile(h, "liste",
                  [](ads_callback_packet* p) { g_seen.push_back(std::string("liste ") + p->value); });
  ads_action_tile(h, "los", [](ads_callback_packet* p) {
    g_seen.push_back(std::string("los ") + p->value);
    // Ends the dialog with status 9, which ads_start_dialog hands out below.
    ads_done_dialog(p->dialog, 9);
  });
  ads_action_tile(h, "liste", NULLCB);  // back to the default action
  // The inputs are queued before the start, because ads_start_dialog returns only when the dialog
  // is done. "los" comes last, as its action closes the dialog.
  driver_->select("liste", u8s(u8"Böschung")).click("ende").click("los");
  g_seen.clear();
  int status = 0;
  ASSERT_EQ(ads_start_dialog(h, &status), RTNORM);
  EXPECT_EQ(status, 9);
  // Selecting the list's first entry passes its index 0 to the default action, "ende" has no
  // value, and "los" passes the text set above in Windows-1252.
  EXPECT_EQ(g_seen, (std::vector<std::string>{"default 0", "default ", "los H\xF6he"}));
  EXPECT_TRUE(transcript().contains(TranscriptKind::Dialog, u8s(u8"open dialog d \"Höhe\"")));
  EXPECT_EQ(ads_unload_dialog(id), RTNORM);
}

}  // namespace
}  // namespace ov::terrain
