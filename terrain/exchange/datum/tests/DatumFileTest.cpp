// datum.csv lines: which count, what their fields become, and the limits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "terrain/exchange/datum/DatumFile.h"
#include "terrain/exchange/datum/tests/DatumFileFuzz.h"

namespace ov::terrain {
namespace {

TEST(DatumFile, LinesOfElevenFieldsAndMoreAreDatums) {
  const std::string text =
      "Potsdam;DHDN; 598.1;73.7;6.7;418.2;0.202;0.045;-2.455; ;7;ignored\n"
      "Zehn;a;1;2;3;4;5;6;7;8\n"  // ten fields: skipped
      "kurz;;;;;;;;;;;\n"         // fewer than 10 characters? no: 15, all empty numbers
      "a;b;c\r\n"
      "Rauenberg;RD;;-1e2;0;1;2;3;4;5;6\r\n";
  const std::vector<DatumRecord> datums = parse_datum_text(text);
  ASSERT_EQ(datums.size(), 3u);
  EXPECT_EQ(datums[0].name, "Potsdam");
  EXPECT_EQ(datums[0].text2, "DHDN");
  EXPECT_DOUBLE_EQ(datums[0].value3, 598.1);
  EXPECT_DOUBLE_EQ(datums[0].scale, 1.0000067);
  EXPECT_DOUBLE_EQ(datums[0].value10, 0.0);
  EXPECT_DOUBLE_EQ(datums[0].value11, 7.0);
  EXPECT_EQ(datums[1].name, "kurz");
  EXPECT_DOUBLE_EQ(datums[1].scale, 1.0);
  EXPECT_DOUBLE_EQ(datums[2].value3, 0.0);
  EXPECT_DOUBLE_EQ(datums[2].value4, -100.0);
  EXPECT_DOUBLE_EQ(datums[2].value11, 6.0);  // the line end is cut off
}

// A number field that is not wholly a finite number leaves its datum out,
// said with the line and the field; the lines around it are read.
TEST(DatumFile, ALineWithANumberNoFieldCanMeanIsLeftOutWithAMessage) {
  const char* const refused[] = {"nan", "inf", "-inf", "1e999", "abc", "5abc", "1,5", "0x", "1e5e"};
  for (int field = 3; field <= 11; field += 4) {
    for (const char* text : refused) {
      SCOPED_TRACE(std::string(text) + " in field " + std::to_string(field));
      std::string bad = "Schlecht;T";
      for (int i = 3; i <= 11; ++i) bad += ";" + (i == field ? std::string(text) : std::to_string(i));
      std::vector<std::string> messages;
      const std::vector<DatumRecord> datums = parse_datum_text(
          "Erstes;A;1;2;3;4;5;6;7;8;9\r\n" + bad + "\r\nDrittes;C; 1 ;2;3;4;5;6;7;8;9 \r\n", &messages);
      ASSERT_EQ(datums.size(), 2u);
      EXPECT_EQ(datums[0].name, "Erstes");
      EXPECT_EQ(datums[1].name, "Drittes");
      EXPECT_DOUBLE_EQ(datums[1].value3, 1.0);
      EXPECT_DOUBLE_EQ(datums[1].value11, 9.0);
      EXPECT_EQ(messages, std::vector<std::string>{"datum.csv, Zeile 2: Feld " + std::to_string(field) +
                                                   " ist keine Zahl, das Datum Schlecht fehlt."});
    }
  }
}

TEST(DatumFile, MoreThanTheLimitsIsCutNeverOverrun) {
  std::string text;
  for (int i = 0; i < 1200; ++i) text += "D" + std::to_string(i) + ";b;1;2;3;4;5;6;7;8;9\n";
  EXPECT_EQ(parse_datum_text(text).size(), kMaxDatums);
  const std::string huge = std::string(5000, 'N') + ";b;1;2;3;4;5;6;7;8;9\n";
  const std::vector<DatumRecord> one = parse_datum_text(huge);
  EXPECT_TRUE(one.empty());  // its fields lie beyond the 1999 characters read
  const std::string wide = std::string(1500, 'N') + ";b;1;2;3;4;5;6;7;8;9\n";
  ASSERT_EQ(parse_datum_text(wide).size(), 1u);
  EXPECT_EQ(parse_datum_text(wide)[0].name.size(), kMaxDatumFieldLength);
  const std::string many = "M;b;1;2;3;4;5;6;7;8;9" + std::string(40, ';') + "\n";
  EXPECT_EQ(parse_datum_text(many).size(), 1u);
  for (const std::string& bytes : {text, huge, wide, many, std::string("\0;\0;\0", 5)})
    EXPECT_TRUE(datum_file_fuzz(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

}  // namespace
}  // namespace ov::terrain
