// The colour-table file: its bytes, what a reader takes and refuses, and
// the reader's fuzz entry on seeds and damaged copies.
#include "terrain/exchange/colortable/ColorSeries.h"
#include "terrain/exchange/colortable/ColorTableFile.h"
#include "terrain/exchange/colortable/tests/ColorTableFuzz.h"

#include <gtest/gtest.h>

#include <random>

namespace ov::terrain {
namespace {

bool fuzz(const std::string& bytes) {
  return color_table_fuzz(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

TEST(ColorTableFile, EachSeriesLineIsFollowedByAnEmptyLine) {
  const std::string bytes = write_color_table({{"Grau", "Grau=0,0,9,1,251"}, {"Blau", "Blau=0,1,2,1,5"}});
  EXPECT_EQ(bytes, "#Altivex Colortables 3.5\r\nGrau:Grau=0,0,9,1,251\r\n\r\nBlau:Blau=0,1,2,1,5\r\n\r\n");
  const ColorTableContent back = read_color_table(bytes);
  ASSERT_EQ(back.entries.size(), 2u);
  EXPECT_EQ(back.entries[1].name, "Blau");
  EXPECT_EQ(back.entries[1].line, "Blau=0,1,2,1,5");
  // The header and the empty lines are passed over without being listed as skipped.
  EXPECT_TRUE(back.skipped.empty());
  // LF alone reads the same.
  EXPECT_EQ(read_color_table("#x\nGrau:Grau=0,0,9,1,251\n\nBlau:Blau=0,1,2,1,5").entries.size(), 2u);
}

TEST(ColorTableFile, LinesThatWouldBreakTheSectionAreRefusedAndNamed) {
  // The line has 8018 characters against a limit of 7999. It is refused as one line and counted as
  // one, so the lines after it keep their numbers.
  const std::string long_line = "Lang:Lang=0,0,1," + std::string(8000, '1') + ",3";
  const std::string bytes =
      "#Altivex Colortables 3.5\r\n"
      "ohne Doppelpunkt\r\n"
      "A:A=0,0,9,1,[2\r\n"
      "B:B0,0,9,1,2\r\n"
      "C:=0,0,9,1,2\r\n" +
      long_line +
      "\r\n"
      "D:;D=0,0,9,1,2\r\n"
      "E:E=0,0,9,1,2]\r\n"
      "Gut:Gut=0,0,9,1,2\r\n";
  const ColorTableContent content = read_color_table(bytes);
  ASSERT_EQ(content.entries.size(), 1u);
  EXPECT_EQ(content.entries[0].line, "Gut=0,0,9,1,2");
  std::vector<int> numbers;
  for (const auto& s : content.skipped) numbers.push_back(s.number);
  EXPECT_EQ(numbers, (std::vector<int>{3, 4, 5, 6, 7, 8}));
}

TEST(ColorTableFile, OnlyLinesThatReadBackAsASeriesAreTaken) {
  // The explicit lengths keep the NULs inside the literals; without them each string would end at
  // its first NUL.
  const std::string bytes =
      "#Altivex Colortables 3.5\r\n"
      "E:E=0,1\r\n"
      "K:K=0,0,9\r\n"
      "L:L=0,0,9,4\r\n"
      "F:F=0,0,9,1,1000\r\n" +
      std::string("N:\0N=0,0,9,1,2\r\n", 17) + std::string("A:A\0B=0,0,9,1,2\r\n", 18) +
      "Z:EinundzwanzigZeichen1=0,0,9,1,2\r\n"
      "Y:EinundzwanzigZeichen=0,0,9,1,2\r\n"
      "G:G=0,0,9,1,7\r\n";
  const ColorTableContent content = read_color_table(bytes);
  ASSERT_EQ(content.entries.size(), 2u);
  EXPECT_EQ(content.entries[0].line, "EinundzwanzigZeichen=0,0,9,1,2");  // 20 characters: a key
  EXPECT_EQ(content.entries[1].line, "G=0,0,9,1,7");
  std::vector<int> numbers;
  for (const auto& s : content.skipped) numbers.push_back(s.number);
  EXPECT_EQ(numbers, (std::vector<int>{2, 3, 4, 5, 6, 7, 8}));
}

// A file saved by an editor that ends lines with CR alone, one that repeats
// its lines, and keys with DEL, which no series name may hold.
TEST(ColorTableFile, LineEndsRepeatsAndControlCharactersOfOtherWriters) {
  const ColorTableContent cr = read_color_table("#Altivex Colortables 3.5\rGrau:Grau=0,0,9,1,251\r\rX:X0\r");
  ASSERT_EQ(cr.entries.size(), 1u);
  EXPECT_EQ(cr.entries[0].line, "Grau=0,0,9,1,251");
  ASSERT_EQ(cr.skipped.size(), 1u);
  EXPECT_EQ(cr.skipped[0].number, 4) << "CR alone counts lines as CR LF and LF do";

  std::string repeated = "#Altivex Colortables 3.5\r\nA:A=0,0,9,1,1\r\nB:B=0,0,9,1,2\r\n";
  for (int i = 0; i < 10000; ++i) repeated += "C:C=0,0,9,1,3\r\n";
  repeated += "A:A=0,0,9,1,4\r\n";
  const ColorTableContent distinct = read_color_table(repeated);
  // The 10000 lines of C share one entry, and the late A goes into the place of the first A, so
  // the order stays A, B, C.
  ASSERT_EQ(distinct.entries.size(), 3u);
  EXPECT_EQ(distinct.entries[0].line, "A=0,0,9,1,4") << "the later line of a key holds";
  EXPECT_EQ(distinct.entries[2].line, "C=0,0,9,1,3");

  for (const char* key : {"A\x7f", "\x7f", "A\x1f"}) {
    const std::string line = std::string("K:") + key + "=0,0,9,1,2\r\n";
    EXPECT_TRUE(read_color_table(line).entries.empty()) << line;
  }
  EXPECT_NE(color_series_name_problem("Gr\x7f"), nullptr);
  // Where char is signed, \xFC is negative, so a test for control characters that compares the
  // plain char with the blank would catch it too.
  EXPECT_EQ(color_series_name_problem("Gr\xFC"), nullptr) << "a Latin letter is no control character";
}

TEST(ColorTableFile, FuzzEntryOnSeedsAndDamagedCopies) {
  const std::string seeds[] = {
      write_color_table({{"Grau", "Grau=0,0,9,1,251,2,252"}, {"B", "B=0,1,2,1,5"}}),
      "#Altivex Colortables 3.5\nX:X=0,0,1,[,2\n:\n::=\r\r\n#\n",
      std::string("A:A=1\0,2\r\n", 11),
      // Lines a store could not give back: the reader stops at E, the others
      // would come back as other keys or none.
      std::string("E:E=0,1\r\nN:\0N=0,0,9,1,2\r\nA:A\0B=0,0,9,1,2\r\nF:F=0,0,9,1,1000\r\n", 60),
      "Z:EinundzwanzigZeichen1=0,0,9,1,2\r\nZ:EinundzwanzigZeichen2=0,0,9,1,3\r\nG:G=0,0,9,1,7\r\n",
      std::string("\xFF\xFE#\0A\0:\0A\0=\0"
                  "0\0,\0"
                  "0\0,\0"
                  "9\0,\0"
                  "1\0,\0"
                  "5\0\r\0\n\0",
                  34),
      "#Altivex Colortables 3.5\rGrau:Grau=0,0,9,1,251\r\rB:B=0,1,2,1,5\r\n\rC:C=0,0,9,1,3",
      "A:A=0,0,9,1,1\nC:C=0,0,9,1,3\nC:C=0,0,9,1,3\nA:A=0,0,9,1,4\nK:K\x7f=0,0,9,1,2\n",
  };
  // The fixed seed gives the same damaged copies on each run, so a failure reported with its i can
  // be repeated.
  std::mt19937 rng(7);
  int checked = 0;
  for (const std::string& seed : seeds) {
    EXPECT_TRUE(fuzz(seed));
    for (int i = 0; i < 300; ++i) {
      std::string bytes = seed;
      // The copies take turns: one is cut to a random length, one only has bytes overwritten, one
      // also gets a run of commas.
      if (i % 3 == 0) bytes.resize(rng() % (bytes.size() + 1));
      // The literal holds exactly 10 characters, its inner NUL included, and the modulus has to
      // match that. The check for empty avoids a remainder by zero when the cut left nothing.
      for (int k = 0; k < 3 && !bytes.empty(); ++k) bytes[rng() % bytes.size()] = "\r\n:=[]#;\0a"[rng() % 10];
      // 8000 commas exceed the 7999 characters of a line, so the line they land in is refused
      // whole.
      if (i % 3 == 2) bytes.insert(rng() % (bytes.size() + 1), std::string(8000, ','));
      EXPECT_TRUE(fuzz(bytes)) << i;
      ++checked;
    }
  }
  // 8 seeds with 300 copies each; adding a seed changes this number.
  EXPECT_EQ(checked, 2400);
}

}  // namespace
}  // namespace ov::terrain
