// The module's utilities: texts and paths, product files with their alerts,
// the dump of result buffers, selection sets and the system-variable guard.
#include "cityplan/AdsUtil.h"

#include <gtest/gtest.h>

#include "cityplan/SysVarGuard.h"
#include "cityplan/tests/CityPlanFixture.h"
#include "platform/cad/ads/SysVars.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/SymbolTables.h"
#include "platform/cad/ed/Files.h"
#include "platform/cad/ed/HostCommands.h"

namespace ov::cityplan {
namespace {

// Checks the utilities inside the fixture's scratch home and new drawing, by return value, by
// changed arguments and by the alerts noted in the transcript. Alerts pile up within a test, so
// the expected lists hold them in the order of the failing calls. The static helpers go through
// result buffers to the host's system variables, and the guard test uses them to compare the
// values before, inside and after a guarded scope.
class AdsUtilTest : public test::CityPlanFixture {
 protected:
  static int shortVar(const char* name) {
    resbuf rb{};
    acedGetVar(name, &rb);
    return rb.resval.rint;
  }
  // The smart pointer owns the buffer and so the string stored in it; the text is copied into the
  // result before both are freed. A variable of another type reads as an empty text.
  static std::string textVar(const char* name) {
    ResBufPtr rb(acutNewRb(RTNONE));
    acedGetVar(name, rb.get());
    return rb->restype == RTSTR ? rb->resval.rstring : "";
  }
  // Returns void because a gtest ASSERT leaves its function with a plain return. A failure here
  // ends this helper only, and the calling test runs on.
  static void setShortVar(const char* name, int value) {
    resbuf rb{nullptr, RTSHORT, {}};
    rb.resval.rint = static_cast<short>(value);
    ASSERT_EQ(acedSetVar(name, &rb), RTNORM) << name;
  }
};

TEST_F(AdsUtilTest, TextAndPathHelpers) {
  std::string rest = "$BLOCK:abc:Def";
  // Only the first separator splits: the head is returned and the argument keeps "abc:Def", with
  // its second colon untouched.
  EXPECT_EQ(splitHead(rest, ':'), "$BLOCK");
  EXPECT_EQ(rest, "abc:Def");
  std::string none = "ohne";
  // Without a separator the whole text is the head and the argument stays as it was, so a loop
  // over splitHead must not wait for the rest to become empty.
  EXPECT_EQ(splitHead(none, ':'), "ohne");
  EXPECT_EQ(none, "ohne");
  EXPECT_EQ(cutAt("ANSI31,O", ','), "ANSI31");
  EXPECT_EQ(replaceChar("a\\b\\c", '\\', '/'), "a/b/c");
  // Spelling out std::pair once gives the list its element type, and the other braces convert to
  // it. An empty text gets the backslash as well, while one already ending in it does not get a
  // second.
  for (auto [in, out] : {std::pair{"", "\\"}, {"C:", "C:\\"}, {"x\\", "x\\"}}) {
    std::string text = in;
    appendUnlessEndsWith(text, '\\');
    EXPECT_EQ(text, out);
  }
  // The dot in the folder "a.b" must not be taken for the start of an extension, here and in the
  // next two calls. The folder keeps its closing separator.
  EXPECT_EQ(folderPart("C:\\a.b\\datei.cfg"), "C:\\a.b\\");
  EXPECT_EQ(fileNamePart("/a.b/datei.cfg"), "datei");
  EXPECT_EQ(extensionPart("/a.b/datei"), "");
  // A piece ends after a newline, which it keeps, or when the limit is reached. With limit 2
  // "abcde\n" gives "ab", "cd" and "e\n".
  EXPECT_EQ(readPieces("ab\ncd", 10), (std::vector<std::string>{"ab\n", "cd"}));
  EXPECT_EQ(readPieces("abcde\n", 2), (std::vector<std::string>{"ab", "cd", "e\n"}));
  // The limit counts characters, not UTF-8 bytes: "äö" is four bytes long and still fits into 2,
  // so no umlaut is cut in half.
  EXPECT_EQ(readPieces("äöü", 2), (std::vector<std::string>{"äö", "ü"}));
}

TEST_F(AdsUtilTest, ProductFilesAreFoundOrAlertedWithTheCoresTexts) {
  // The file holds single-byte text with CR LF ends, 9 + 6 = 15 bytes, which is what fileSize
  // reports. Reading turns the line ends into "\n" and the byte FC into a UTF-8 "ü", so the length
  // of the text read differs from the size.
  test::writeBytes(home_ / "lib/da.txt", "Zeile 1\r\nGr\xFCn\r\n");
  std::string found;
  EXPECT_TRUE(findProductFile(home_ / "lib\\da.txt", found));
  EXPECT_EQ(found, home_ / "lib/da.txt");
  std::string text;
  EXPECT_EQ(readWholeTextFile(home_ / "lib/da.txt", text), RTNORM);
  EXPECT_EQ(text, "Zeile 1\nGrün\n");
  EXPECT_EQ(fileSize(home_ / "lib/da.txt"), 15);
  EXPECT_TRUE(alerts().empty());

  // The core's keyed texts win over the compiled defaults.
  test::writeBytes(home_ / "texts.ini", "[COMMON]\r\ndir_not_found=Ordner fehlt:\r\n");
  EXPECT_FALSE(findProductFile(home_ / "fehlt.txt", found));
  EXPECT_EQ(readWholeTextFile(home_ / "fehlt.txt", text), RTERROR);
  EXPECT_FALSE(checkDirectory(home_ / "nirgends"));
  EXPECT_TRUE(checkDirectory(home_ / "lib"));
  EXPECT_EQ(alerts(), (std::vector<std::string>{home_ / "fehlt.txt: Kann Datei nicht finden ",
                                                home_ / "fehlt.txt: Kann Datei nicht finden ",
                                                "Ordner fehlt: " + home_ / "nirgends"}));
  // A missing file has size 0, so the size alone does not tell it from an empty one.
  EXPECT_EQ(fileSize(home_ / "fehlt.txt"), 0);
}

TEST_F(AdsUtilTest, LocateFileTriesThePathThenTheFileSearch) {
  test::writeBytes(home_ / "support/gesucht.cfg", "x");
  std::string path = home_ / "ungesucht.cfg";
  EXPECT_FALSE(locateFile(path, true));
  EXPECT_EQ(alerts(), (std::vector<std::string>{"Cannot find file: " + home_ / "ungesucht.cfg"}));
  // The host's support folder is on its file search.
  path = "/anderswo/gesucht.cfg";
  // The path is both input and output. The folder "/anderswo" is dropped, the bare file name is
  // searched for, and the place found replaces the text.
  EXPECT_TRUE(locateFile(path, true));
  EXPECT_EQ(path, home_ / "support/gesucht.cfg");
  // Without a name or extension nothing is looked for.
  std::string folder = home_ / "support/";
  EXPECT_FALSE(locateFile(folder, true));
  // The one alert is still that of the first miss, so a path without a file name fails silently.
  EXPECT_EQ(alerts().size(), 1u);
}

TEST_F(AdsUtilTest, TheDumpPrintsEachKindOfBuffer) {
  const ads_point p = {1, 2, 0};
  // RTNIL, RTT and -3 take no value in this argument list; anything put after them would be read
  // as the next type code. The closing 0 ends the list.
  ResBufPtr list(acutBuildList(RTSHORT, 3, RTSTR, "s", RTREAL, 3.14159, RT3DPOINT, p, RTLONG, 7, RTNIL, RTT,
                               62, 1, 1, "Text", 40, 2.5, 10, p, -3, 1001, "APP", 1000, "x", 0));
  // Result types print by name and DXF codes as LISP pairs, where a point is written without the
  // dot. Reals are rounded to three places, 3.14159 to 3.142, longs carry an "l", and -3 is
  // followed by an empty line.
  EXPECT_EQ(
      formatResbufList(list.get()),
      "\nRTSHORT : 3\nRTSTR : s\nRTREAL : 3.142\nRT3DPOINT : 1.000, 2.000, 0.000\nRTLONG : 7l\nRTNIL\nRTT\n"
      "(62 . 1)\n(1 . \"Text\")\n(40 . 2.500)\n(10 1.000 2.000 0.000)\n(-3)\n\n(1001 . \"APP\")\n"
      "(1000 . \"x\")\n");
}

TEST_F(AdsUtilTest, ApplicationsAreRegisteredOnceAndSelectionSetsSkipSeqEnds) {
  EXPECT_TRUE(ensureRegApp("OVAX_LTX"));
  // A name that is already registered counts as success and raises no alert; the only alert below
  // belongs to the invalid name.
  EXPECT_TRUE(ensureRegApp("OVAX_LTX"));
  EXPECT_FALSE(ensureRegApp("Falsch<Name"));
  EXPECT_EQ(alerts(), (std::vector<std::string>{" * Fehler bei ADS_REGAPP: * Falsch<Name"}));

  const ads_point p = {0, 0, 0};
  ads_name polyline, vertex, seqend;
  // Group 66 announces vertices, so the host collects the parts and the polyline exists only once
  // SEQEND has been made. acdbEntLast must therefore wait for the third call, and acdbEntNext then
  // steps from the polyline into its vertex and its SEQEND.
  ASSERT_EQ(acdbEntMake(ResBufPtr(acutBuildList(RTDXF0, "POLYLINE", 66, 1, 10, p, 0)).get()), RTNORM);
  ASSERT_EQ(acdbEntMake(ResBufPtr(acutBuildList(RTDXF0, "VERTEX", 10, p, 0)).get()), RTNORM);
  ASSERT_EQ(acdbEntMake(ResBufPtr(acutBuildList(RTDXF0, "SEQEND", 0)).get()), RTNORM);
  ASSERT_EQ(acdbEntLast(polyline), RTNORM);
  ASSERT_EQ(acdbEntNext(polyline, vertex), RTNORM);
  ASSERT_EQ(acdbEntNext(vertex, seqend), RTNORM);
  SelectionSet set;
  EXPECT_EQ(set.length(), 0);
  EXPECT_FALSE(set.add(seqend));
  EXPECT_TRUE(set.empty());
  EXPECT_TRUE(set.add(polyline));
  SelectionSet copy;
  copy.copyFrom(set, true);
  EXPECT_EQ(copy.length(), 1);
  // Group 0 holds "POLYLINE", so this match in small letters shows that case is ignored with false
  // as the last argument.
  EXPECT_TRUE(groupHoldsText(polyline, "polyline", 0, false));
}

TEST_F(AdsUtilTest, TheGuardRestoresVariablesLayerAndUndoGroupOnEveryWayOut) {
  // The starting values differ from those the guard sets (1 to 0, 1 to 0, 0 to 2), otherwise a
  // missing restore would go unnoticed.
  setShortVar("CMDECHO", 1);
  setShortVar("BLIPMODE", 1);
  setShortVar("EXPERT", 0);
  const std::string layer = textVar("CLAYER");
  try {
    CityPlanSysVarGuard guard(CityPlanSysVarGuard::kConversionCommands);
    EXPECT_EQ(shortVar("CMDECHO"), 0);
    EXPECT_EQ(shortVar("BLIPMODE"), 0);
    EXPECT_EQ(shortVar("EXPERT"), 2);
    // The command freezes and leaves the current layer and changes the variables.
    acedCommand(RTSTR, "_.LAYER", RTSTR, "_MAKE", RTSTR, "Anders", RTSTR, "_FREEZE", RTSTR, layer.c_str(),
                RTSTR, "", RTNONE);
    ASSERT_EQ(textVar("CLAYER"), "Anders");
    // Unwinding destroys the guard before the handler is entered, so the checks after the try
    // block see what its destructor did.
    throw std::runtime_error("the command failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(shortVar("CMDECHO"), 1);
  EXPECT_EQ(shortVar("BLIPMODE"), 1);
  EXPECT_EQ(shortVar("EXPERT"), 0);
  EXPECT_EQ(textVar("CLAYER"), layer);
  AcDbLayerTableRecord* record = nullptr;
  ASSERT_EQ(acdbOpenObject(record, document_->database()->clayer(), AcDb::kForRead), Acad::eOk);
  EXPECT_FALSE(record->isFrozen());
  record->close();
  const auto calls = transcript().texts(TranscriptKind::Call);
  // An assertion rather than an expectation, since front() and back() on an empty list would be
  // undefined.
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls.front(), "UNDO BEgin");
  EXPECT_EQ(calls.back(), "UNDO End");

  // Without UNDO in the control variable no group is opened.
  transcript().clear();
  resbuf off{nullptr, RTSHORT, {}};
  off.resval.rint = 0;
  // Keeps the present value so that it can be put back. UNDOCTL is read-only for acedSetVar, hence
  // the assignment directly in the variable table.
  const ResBufPtr undoctl = [] {
    ResBufPtr rb(acutNewRb(RTNONE));
    acedGetVar("UNDOCTL", rb.get());
    return rb;
  }();
  ASSERT_EQ(currentSysVars().assign("UNDOCTL", &off), RTNORM);
  { CityPlanSysVarGuard guard(CityPlanSysVarGuard::kConversionCommands); }
  // Put back only after the guard's block has closed, so that its constructor and destructor both
  // ran with UNDO switched off.
  currentSysVars().assign("UNDOCTL", undoctl.get());
  for (const std::string& call : transcript().texts(TranscriptKind::Call))
    EXPECT_EQ(call.find("UNDO"), std::string::npos);
}

}  // namespace
}  // namespace ov::cityplan
