// The legend conversion: the mapping lines, the legend texts, and the
// command on the sample plan and on small drawings with files of its own.
#include "cityplan/LegendConversion.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "cityplan/AdsUtil.h"
#include "cityplan/Commands.h"
#include "cityplan/SymbolMark.h"
#include "cityplan/tests/CityPlanFixture.h"
#include "examples/cityplan/PlanSample.h"
#include "platform/cad/ads/SelectionSet.h"
#include "platform/cad/ed/Selection.h"

namespace ov::cityplan {
namespace {

using test::xdataStrings;

TEST(MappingLines, ClassifyIntoTheBlockAndTheHatchMap) {
  LegendMap blocks, hatches;
  for (const char* line : {
           "$BLOCK:ABC",               // key and value both the rest
           "  $block:abc*:Def \r\n",   // kind and key upper-cased, blanks trimmed at the ends
           "$BLOCK:ABC:second",        // a key's first line wins
           "$BLOCK: Leer : Wert",      // blanks at the colons stay
           "$BLOCK:x:y:z",             // the value keeps its colons
           "$HATCH:wa:1.1.3",          //
           "$LINETYPE:SB_GRENZE:3.5",  // accepted, changes nothing
           "// $BLOCK:KOMMENTAR:1",    //
           "$TEXT:T:1",                // another kind
           "$BLOCK:ohne:",             // an empty value
           "$BLOCK::leer",             // an empty key
           "",                         //
       }) {
    classifyMappingLine(line, blocks, hatches);
  }
  EXPECT_EQ(blocks, (LegendMap{{"ABC", "ABC"}, {"ABC*", "Def"}, {" LEER ", " Wert"}, {"X", "y:z"}}));
  EXPECT_EQ(hatches, (LegendMap{{"WA", "1.1.3"}}));
  LegendMap none;
  classifyMappingLine("// nur Kommentar", none, none);
  EXPECT_TRUE(none.empty());
}

TEST(MappingLines, BlockNamesFindTheExactKeyFirstThenPatternsInByteOrder) {
  const LegendMap blocks = {{"ABC*", "Def"}, {"ABCD", "Exakt"}, {"A?C1", "Spaeter"}, {"`*X*", "9.1"}};
  const struct {
    const char* block;
    const char* key;
  } cases[] = {
      {"ABC1", "Spaeter"},                                   // "A?C1" sorts before "ABC*"
      {"ABCX", "Def"},     {"ABCD", "Exakt"}, {"abc1", ""},  // patterns are case-sensitive
      {"*X12", "9.1"},     {"*U3", ""},       {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(lookUpBlockKey(blocks, c.block), c.key) << c.block;
  // The line $block:abc*:Def alone: ABC1 and ABCD match, abc1 does not.
  LegendMap only, none;
  classifyMappingLine("$block:abc*:Def", only, none);
  EXPECT_EQ(lookUpBlockKey(only, "ABC1"), "Def");
  EXPECT_EQ(lookUpBlockKey(only, "ABCD"), "Def");
  EXPECT_EQ(lookUpBlockKey(only, "abc1"), "");
}

TEST(LegendTexts, TheTextFollowsItsMarkerUpToTheLineEndBeforeTheNextMarker) {
  const std::string texts = "/$1.1$/\nWohngebiete\n/$1.2$/\n/$1.3$/\nErste Zeile\nzweite Zeile\n/$9$/\nGrün";
  const struct {
    const char* key;
    const char* text;
  } cases[] = {
      {"1.1", "Wohngebiete"},
      {"1.2", "1.2"},  // no text of its own: neither the following markers nor the rest of the file
      {"1.3", "Erste Zeile\nzweite Zeile"},
      {"9", "Grün"},
      {"7", "7"},
  };
  for (const auto& c : cases) EXPECT_EQ(lookUpLegendText(texts, c.key), c.text) << c.key;
  EXPECT_EQ(lookUpLegendText("/$", "1.1"), "1.1");  // shorter than the marker
  EXPECT_EQ(lookUpLegendText("", "1.1"), "1.1");
  EXPECT_EQ(lookUpLegendText("/$1.1$/", "1.1"), "1.1");
}

class LegendConversionTest : public test::CityPlanFixture {
 protected:
  void SetUp() override {
    CityPlanFixture::SetUp();
    resetDisplayFilters();
  }
  void useShippedLibrary() { writeProductRoot(core::shippedDataFolder() + "/library"); }
  int convert() {
    transcript().clear();
    SB2OvhvLegende();
    return countPrinted();
  }
  // The count the command printed; -1 when it printed none.
  static int countPrinted() {
    const std::string out = output();
    const std::size_t at = out.rfind("\n** ");
    if (at == std::string::npos) return -1;
    return std::atoi(out.c_str() + at + 4);
  }
  static ads_name& byHandle(const std::string& handle) {
    static ads_name e;
    EXPECT_EQ(acdbHandEnt(handle.c_str(), e), RTNORM) << handle;
    return e;
  }
  static std::vector<std::string> usage(const std::string& handle) {
    return xdataStrings(byHandle(handle), kUsageApplication);
  }
  // The marker references of old-style hatches in the drawing.
  static int markerCount() {
    ResBufPtr filter(acutBuildList(RTDXF0, "INSERT", 2, kMarkerBlock, 0));
    SelectionSet markers;
    markers.selectAll(filter.get());
    return markers.length();
  }
};

TEST_F(LegendConversionTest, TheSamplePlanIsMarkedAndItsAreasGetTheirUse) {
  useShippedLibrary();
  const sample::DemoPlan plan = sample::makeDemoPlan();
  EXPECT_EQ(convert(), plan.expectedMarks) << output();
  EXPECT_TRUE(transcript().contains(TranscriptKind::Call, "Beep 5000 100"));
  EXPECT_TRUE(alerts().empty()) << alerts()[0];

  for (const std::string& h : plan.mappedSymbols) {
    const auto mark = xdataStrings(byHandle(h), kMarkApplication);
    ASSERT_EQ(mark.size(), 3u) << h;  // { key }
    EXPECT_NE(mark[1], "");
  }
  ResBufPtr apps(acutBuildList(RTSTR, kMarkApplication, 0));
  ResBufPtr first(acdbEntGetX(byHandle(plan.mappedSymbols[0]), apps.get()));
  EXPECT_NE(rbToString(first.get())
                .find("(1001 . \"OVAX_LTX\") (1002 . \"{\") (1000 . \"13.2.1\") (1070 . 1) "
                      "(1002 . \"}\")"),
            std::string::npos)
      << rbToString(first.get());
  for (const std::string& h : plan.kennungSymbols)
    EXPECT_TRUE(xdataStrings(byHandle(h), kMarkApplication).empty());
  for (const std::string& h : plan.oldStyleHatches)
    EXPECT_TRUE(xdataStrings(byHandle(h), kMarkApplication).empty());
  EXPECT_EQ(markerCount(), 1);
  EXPECT_TRUE(xdataStrings(byHandle(plan.solidHatch), kMarkApplication).empty());

  const std::vector<std::string> residential = {"{", "Nutzung=Allgemeine Wohngebiete", "Paragraph=1.1.3",
                                                "}"};
  EXPECT_EQ(usage(plan.residentialOutline), residential);
  EXPECT_EQ(usage(plan.residentialParcel), residential);
  EXPECT_EQ(usage(plan.residentialNote), residential);
  EXPECT_EQ(usage(plan.roadParcel),
            (std::vector<std::string>{"{", "Nutzung=Straßenverkehrsflächen", "Paragraph=6.1", "}"}));
  EXPECT_TRUE(usage(plan.unconvertedOutline).empty());
  ads_name erased;
  EXPECT_EQ(acdbHandEnt(plan.erasedHandle.c_str(), erased), RTNORM);
  EXPECT_TRUE(xdataStrings(erased, kUsageApplication).empty());

  // A second run counts the same marks again and adds nothing.
  EXPECT_EQ(convert(), plan.expectedMarks);
  EXPECT_EQ(xdataStrings(byHandle(plan.mappedSymbols[0]), kMarkApplication).size(), 3u);
  EXPECT_EQ(markerCount(), 1);

  // Solid areas and blocks with an identifier once the filters are off.
  FilterSolidHatchOff();
  EXPECT_EQ(convert(), plan.expectedMarksSolid);
  EXPECT_EQ(xdataStrings(byHandle(plan.solidHatch), kMarkApplication),
            (std::vector<std::string>{"{", "9.1", "}"}));
  FilterBlocksOff();
  EXPECT_EQ(convert(), plan.expectedMarksSolid + static_cast<int>(plan.kennungSymbols.size()));
}

TEST_F(LegendConversionTest, MissingFilesStopTheRunWithTheirAlerts) {
  // No library folder: one alert, nothing else is looked for.
  writeProductRoot(home_ / "fehlt");
  EXPECT_EQ(convert(), -1);
  EXPECT_EQ(alerts(), (std::vector<std::string>{"Verzeichnis nicht gefunden: " + home_ / "fehlt"}));

  // No mapping file: its alert at set-up and again at the run; the count is 0.
  writeLibraryFiles("", "/$1$/\nEins\n");
  std::filesystem::remove(library() + "/pzv/StadtBau/autolgnd.alw");
  const std::string mapping = library() + "\\pzv\\StadtBau\\autolgnd.alw: Kann Datei nicht finden ";
  EXPECT_EQ(convert(), 0);
  EXPECT_EQ(alerts(), (std::vector<std::string>{mapping, mapping}));

  // No legend texts: nothing is marked and no count is printed.
  writeLibraryFiles("$BLOCK:SB_BAUM:1\n", "");
  std::filesystem::remove(library() + "/pzv/Legenden/planzv.ltx");
  ads_name tree;
  sample::insert("SB_BAUM", "0", 0, 0, {}, tree);
  EXPECT_EQ(convert(), -1);
  EXPECT_EQ(alerts(),
            (std::vector<std::string>{library() + "\\pzv\\Legenden\\planzv.ltx: Kann Datei nicht finden "}));
  EXPECT_TRUE(xdataStrings(tree, kMarkApplication).empty());

  // No product root at all.
  test::writeBytes(home_ / "ovcore.ini", "[PathInfo]\n");
  EXPECT_EQ(convert(), -1);
  EXPECT_EQ(alerts(),
            (std::vector<std::string>{"OVHV_ROOT :Pfad kann in der ovhv.cfg nicht gefunden werden!"}));
}

TEST_F(LegendConversionTest, AMappingOfCommentsOnlyMarksNothing) {
  writeLibraryFiles("// nur Kommentare\r\n$LINETYPE:X:1\r\n", "/$1$/\r\nEins\r\n");
  ads_name tree;
  sample::insert("SB_BAUM", "0", 0, 0, {}, tree);
  EXPECT_EQ(convert(), 0);
  EXPECT_TRUE(alerts().empty());
}

TEST_F(LegendConversionTest, MarksReplaceEarlierOnesAndKindsAreClamped) {
  ads_name tree, area;
  sample::insert("SB_BAUM", "0", 0, 0, {}, tree);
  sample::hatch("SOLID", "Gruen", 0, 0, 5, 5, {}, area);
  EXPECT_TRUE(markSymbol(1, tree, "A", ""));
  EXPECT_TRUE(markSymbol(0, tree, "B", "Zusatz"));
  ResBufPtr apps(acutBuildList(RTSTR, kMarkApplication, 0));
  ResBufPtr list(acdbEntGetX(tree, apps.get()));
  EXPECT_NE(rbToString(list.get())
                .find("(1001 . \"OVAX_LTX\") (1002 . \"{\") (1000 . \"B\") (1000 . \"Zusatz\") "
                      "(1070 . 8) (1002 . \"}\")"),
            std::string::npos)
      << rbToString(list.get());
  EXPECT_EQ(SymbolMark(9, tree, "C", "").kind(), 8);
  // A solid hatch is marked like any other hatch.
  EXPECT_TRUE(isOldStyleHatch(area));
  EXPECT_TRUE(markSymbol(2, area, "9.1", ""));
  EXPECT_EQ(xdataStrings(area, kMarkApplication), (std::vector<std::string>{"{", "9.1", "}"}));
}

TEST_F(LegendConversionTest, OldStyleHatchesAreRecognisedAndShareOneMarker) {
  ads_name oldOne, oldTwo, other, named;
  sample::oldStyleHatch("ANSI31", "Alt", 2.0, 0.5, 0, 0, oldOne);
  sample::oldStyleHatch("ANSI31", "Alt", 2.0, 0.5, 20, 0, oldTwo);
  sample::oldStyleHatch("ANSI31", "Alt", 3.0, 0.5, 40, 0, other);
  sample::insert("SB_BAUM", "0", 0, 0, {}, named);
  sample::setData(named, "ACAD", {"HATCH"});
  EXPECT_TRUE(isOldStyleHatch(oldOne));
  EXPECT_FALSE(isOldStyleHatch(named));  // a named block is no hatch
  HatchProperties p;
  EXPECT_TRUE(readHatchProperties(oldOne, p));
  EXPECT_EQ(p.layer, "Alt");
  EXPECT_EQ(p.pattern, "ANSI31");
  EXPECT_EQ(p.scale, 2.0);
  EXPECT_EQ(p.angle, 0.5);

  EXPECT_TRUE(markSymbol(1, oldOne, "9.1", ""));
  EXPECT_TRUE(markSymbol(1, oldTwo, "9.1", ""));
  EXPECT_EQ(markerCount(), 1);
  EXPECT_TRUE(markSymbol(1, other, "9.1", ""));   // another scale
  EXPECT_TRUE(markSymbol(1, oldTwo, "9.2", ""));  // another key
  EXPECT_EQ(markerCount(), 3);
  EXPECT_TRUE(xdataStrings(oldOne, kMarkApplication).empty());
  // The marker: the block's attribute definition, the hatch's layer, scale and angle.
  ResBufPtr block(acdbTblSearch("BLOCK", kMarkerBlock, 0));
  ASSERT_NE(block, nullptr);
  ResBufPtr filter(acutBuildList(RTDXF0, "INSERT", 2, kMarkerBlock, 8, "Alt", 41, 2.0, 50, 0.5, 0));
  ads_name set, marker;
  ASSERT_EQ(acedSSGet("_X", nullptr, nullptr, filter.get(), set), RTNORM);
  ASSERT_EQ(acedSSName(set, 0, marker), RTNORM);
  acedSSFree(set);
  EXPECT_EQ(xdataStrings(marker, "OVAX_LTXANSI31"), (std::vector<std::string>{"{", "9.1", "}"}));
}

}  // namespace
}  // namespace ov::cityplan
