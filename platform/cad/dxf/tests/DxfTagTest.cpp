/*
 * Checks the DXF text layer in both directions: characters to DxfTag values through DxfTagReader,
 * and values back to characters through DxfTagWriter. The readAll helpers drive the reader over
 * inline texts, and the tests look at the tags, their line numbers and the notes left by repairs;
 * a line that cannot be a group code, or is too long, throws DxfError instead. Number tests take
 * std::from_chars, std::to_chars and std::to_string as references, over hand-picked edges plus
 * values from fixed seeds. The last test feeds damaged copies of a small drawing to dxfFuzzTags.
 */
#include "platform/cad/dxf/DxfTag.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>

#include "platform/cad/dxf/DxfFuzz.h"
#include "platform/cad/dxf/DxfTagReader.h"
#include "platform/cad/dxf/DxfTagWriter.h"
#include "platform/cad/dxf/DxfText.h"
#include "platform/cad/dxf/tests/DxfMutator.h"

namespace {

using ov::DxfKind;
using ov::DxfTag;

// Collects tags until next() returns false; the EOF group itself is the last tag when the text has
// one. A DxfError passes through to the caller.
std::vector<DxfTag> readAll(const std::string& text, ov::DxfNotes& notes) {
  ov::DxfTagReader reader(text, notes);
  std::vector<DxfTag> tags;
  DxfTag tag;
  while (reader.next(tag)) tags.push_back(tag);
  return tags;
}

// For texts that must read without any repair: a single note fails the test. The message is built
// only on failure, when the list has a first note to show.
std::vector<DxfTag> readAll(const std::string& text) {
  ov::DxfNotes notes;
  auto tags = readAll(text, notes);
  EXPECT_TRUE(notes.empty()) << ov::DxfNotes::format(notes.list().front());
  return tags;
}

TEST(DxfTagReader, TypesValuesJoinsPointsAndToleratesLineEndsAndBlanks) {
  const std::string text =
      "  0\r\nSECTION\n"
      "2\nENTITIES \r\n"  // string values keep their blanks
      " 0 \nLINE  \n"     // blanks around a code; structure names trimmed
      "  5\n1a2F\n"
      "330\n1F\n"
      " 10\n1.5\n 20\n-2\n 30\n+3e2\n"
      " 11\n4\n 21\n5\n"  // a 2D point
      " 62\n   256\n"
      " 90\n4294967295\n"  // written unsigned
      "160\n-9000000000\n"
      "310\n0aFf\n"
      " 40\n0.25\n"
      " 31\n7\n"  // a lone z code is a real
      "  0\nEOF\n"
      "trailing garbage is never read\n";
  const auto tags = readAll(text);
  // Fourteen tags from 17 groups: 10, 20, 30 and 11, 21 each become one point, the EOF group
  // counts and the line after it does not.
  ASSERT_EQ(tags.size(), 14u);
  EXPECT_EQ(tags[1].text, "ENTITIES ");
  EXPECT_EQ(tags[2].text, "LINE");
  EXPECT_EQ(tags[2].line, 5);
  EXPECT_EQ(tags[3].kind, DxfKind::Handle);
  EXPECT_EQ(tags[3].handle(), 0x1A2Fu);
  EXPECT_EQ(tags[4].handle(), 0x1Fu);
  EXPECT_EQ(tags[5].kind, DxfKind::Point);
  EXPECT_EQ(tags[5].dims, 3);
  EXPECT_EQ(tags[5].v, (std::array<double, 3>{1.5, -2, 300}));
  EXPECT_EQ(tags[6].dims, 2);
  EXPECT_EQ(tags[6].v, (std::array<double, 3>{4, 5, 0}));
  EXPECT_EQ(tags[7].kind, DxfKind::Int16);
  EXPECT_EQ(tags[7].integer, 256);
  // 4294967295 is 2^32 - 1, which wraps to -1 as a signed 32-bit value.
  EXPECT_EQ(tags[8].integer, -1);
  EXPECT_EQ(tags[9].integer, -9000000000LL);
  EXPECT_EQ(tags[10].text, "0AFF");
  EXPECT_EQ(tags[11].real(), 0.25);
  EXPECT_EQ(tags[12].kind, DxfKind::Real);
  EXPECT_EQ(tags[12].line, 31);
  EXPECT_EQ(tags[13].text, "EOF");
}

TEST(DxfTagReader, CodeLinesAndIntegersInEveryFormReadAlike) {
  // Code lines as writers give them, each before the value 7 of a 16-bit
  // group (or of extended data's).
  const struct {
    const char* line;
    int code;
  } codes[] = {{"70", 70},      {" 70", 70},      {"070", 70},    {" 70 ", 70},
               {"  70", 70},    {"70\r", 70},     {"  0", 0},     {"0", 0},
               {"999", 999},    {"1000", 1000},   {"1070", 1070}, {"1071", 1071},
               {" 1071", 1071}, {"1071\r", 1071}, {"-4", -4},     {"+70", 70}};
  // 999 comes back as an ordinary tag here: this reader passes comments on, and readDxfSections is
  // what leaves them out.
  for (const auto& c : codes) {
    const auto tags = readAll(std::string(c.line) + "\n7\n  0\nEOF\n");
    ASSERT_EQ(tags.size(), 2u) << c.line;
    EXPECT_EQ(tags[0].code, c.code) << c.line;
    EXPECT_EQ(tags[0].line, 1) << c.line;
    EXPECT_EQ(tags[1].line, 3) << c.line;
  }
  // Integers: the value, and whether it was repaired.
  const struct {
    const char* code;
    const char* value;
    std::int64_t integer;
    // A 16-bit value up to 65535 counts as unsigned and wraps without a note, 65535 - 65536 = -1.
    // 70000 is beyond that, so it is clamped to 32767 and noted, while a number too large for 64
    // bits, or no number at all, becomes 0.
    bool repaired;
  } ints[] = {
      {" 70", "     0", 0, false},
      {" 70", "-32768", -32768, false},
      {" 70", "65535", -1, false},  // written unsigned
      {" 70", "\t5", 5, false},
      {" 70", "+5", 5, false},
      {" 70", "5 ", 5, false},
      {" 70", "-0", 0, false},
      {" 90", "2147483647", 2147483647, false},
      {"160", "123456789012345678", 123456789012345678, false},
      {"160", "-9223372036854775808", INT64_MIN, false},
      {"160", "9223372036854775807", INT64_MAX, false},
      {"160", "99999999999999999999", 0, true},
      {" 70", "70000", 32767, true},
      {" 70", "- 5", 0, true},
      {" 70", "--5", 0, true},
      {" 70", "-", 0, true},
      {" 70", "", 0, true},
      {" 70", "5x", 0, true},
  };
  for (const auto& c : ints) {
    ov::DxfNotes notes;
    const auto tags = readAll(std::string(c.code) + "\n" + c.value + "\n  0\nEOF\n", notes);
    ASSERT_EQ(tags.size(), 2u) << c.value;
    EXPECT_EQ(tags[0].integer, c.integer) << c.value;
    EXPECT_EQ(!notes.empty(), c.repaired) << c.value;
  }
}

TEST(DxfTagReader, RefusesUnreadableLinesWithTheirLineNumber) {
  struct Case {
    std::string text;
    int line;
    const char* message;
  } cases[] = {
      {"  0\nSECTION\nLINE\n 8\n", 3, "group code expected, found \"LINE\""},
      {"  0\nSECTION\n\n 8\n0\n", 3, "found an empty line"},
      {"  0\nSECTION\n5000\nx\n", 3, "invalid group code 5000"},
      {"  0\nSECTION\n1072\nx\n", 3, "invalid group code 1072"},
      {"  0\nSECTION\n1 0\nx\n", 3, "group code expected, found \"1 0\""},
      {"  0\nSECTION\n  1\n" + std::string(70000, 'x') + "\n", 4, "longer than any DXF group"},
      {"  0\nSECTION\n99999999999\nx\n", 3, "group code expected"},
  };
  for (const Case& c : cases) {
    ov::DxfNotes notes;
    try {
      readAll(c.text, notes);
      ADD_FAILURE() << "no error for " << c.message;
    } catch (const ov::DxfError& e) {
      EXPECT_EQ(e.line(), c.line) << c.message;
      EXPECT_NE(e.message().find(c.message), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("line " + std::to_string(c.line)), std::string::npos);
    }
  }
}

TEST(DxfTagReader, RepairsValuesAndNotesEachRepairWithItsLine) {
  struct Case {
    std::string text;
    const char* note;
    int noteLine;
    // The value used instead: 0 for an unreadable number or handle, empty for bad binary data, the
    // nearest limit for 70000, and a two-dimensional point with y = 0 when y is missing. For the
    // last two texts the tag before the damage must survive unchanged.
    DxfTag expected;
  } cases[] = {
      {" 40\n1.5x\n  0\nEOF\n", "invalid real", 1, DxfTag::makeReal(40, 0)},
      {" 40\n1e999\n  0\nEOF\n", "invalid real", 1, DxfTag::makeReal(40, 0)},
      {" 40\nnan\n  0\nEOF\n", "invalid real", 1, DxfTag::makeReal(40, 0)},
      {" 10\n1\n 40\n2\n  0\nEOF\n", "lacks its y coordinate", 1, DxfTag::makePoint(10, 1, 0, 0, 2)},
      {" 70\n70000\n  0\nEOF\n", "out of range", 1, DxfTag::makeInt(70, 32767)},
      {" 70\n7.0\n  0\nEOF\n", "integer written as real", 1, DxfTag::makeInt(70, 7)},
      {" 70\nseven\n  0\nEOF\n", "invalid integer", 1, DxfTag::makeInt(70, 0)},
      {"330\nXYZ\n  0\nEOF\n", "invalid handle", 1, DxfTag::makeHandle(330, 0)},
      {"310\nABC\n  0\nEOF\n", "invalid binary", 1, DxfTag::makeBinary(310, "")},
      {"  8\nWALL\n", "without an EOF group", 2, DxfTag::makeString(8, "WALL")},
      {"  8\nWALL\n 62", "without its value", 3, DxfTag::makeString(8, "WALL")},
  };
  for (const Case& c : cases) {
    ov::DxfNotes notes;
    const auto tags = readAll(c.text, notes);
    ASSERT_FALSE(tags.empty()) << c.note;
    EXPECT_TRUE(tags[0].sameValue(c.expected)) << c.note << ": " << tags[0].toString();
    ASSERT_FALSE(notes.empty()) << c.note;
    EXPECT_TRUE(notes.contains(c.note)) << ov::DxfNotes::format(notes.list().front());
    // A value's note carries the line of its code; a missing EOF is reported at the last line, 2,
    // and a code without a value at its own line, 3.
    EXPECT_EQ(notes.list().front().line, c.noteLine) << c.note;
  }
  // The tag after a lone x coordinate is not lost.
  ov::DxfNotes notes;
  const auto tags = readAll(" 10\n1\n 40\n2\n  0\nEOF\n", notes);
  // The reader had to look at code 40 to see that no 20 follows, and must then hand it out as its
  // own tag.
  ASSERT_EQ(tags.size(), 3u);
  EXPECT_EQ(tags[1].real(), 2);
}

TEST(DxfTagReader, DecodesTextByTheFileVersion) {
  // These are four tags, so the text under test is at index 4 after this header and at index 2
  // after a version alone.
  const std::string header1252 = "  9\n$ACADVER\n  1\nAC1015\n  9\n$DWGCODEPAGE\n  3\nANSI_1252\n";
  // Windows-1252 bytes, an escape of a character outside the code page, a
  // surrogate pair, and a \M+ escape left alone.
  auto tags = readAll(header1252 +
                      "  1\nStra\xDF"
                      "e \\U+4E2D \\U+D83D\\U+DE00 \\M+1A1A2\n  0\nEOF\n");
  ASSERT_EQ(tags.size(), 6u);
  EXPECT_EQ(tags[4].text, "Straße 中 😀 \\M+1A1A2");

  // UTF-8 from AC1021 on.
  tags = readAll("  9\n$ACADVER\n  1\nAC1021\n  1\nStraße\n  0\nEOF\n");
  EXPECT_EQ(tags[2].text, "Straße");

  // A byte-order mark means UTF-8 whatever the version says.
  tags = readAll("\xEF\xBB\xBF" + header1252 + "  1\nStraße\n  0\nEOF\n");
  EXPECT_EQ(tags[4].text, "Straße");

  // An AC1015 file is Windows-1252 even when its bytes look like UTF-8.
  tags = readAll(header1252 + "  1\nStraße\n  0\nEOF\n");
  // ß is the bytes C3 9F in UTF-8, and Windows-1252 reads these as Ã and Ÿ.
  EXPECT_EQ(tags[4].text, "StraÃŸe");

  // Without a version: UTF-8 when valid, else Windows-1252.
  tags = readAll(
      "  1\nStraße\n  1\nStra\xDF"
      "e\n  0\nEOF\n");
  // The choice is made text by text: in this one file the first value is valid UTF-8, and the lone
  // DF byte of the second is not.
  EXPECT_EQ(tags[0].text, "Straße");
  EXPECT_EQ(tags[1].text, "Straße");

  // Bad UTF-8 in a UTF-8 file is read as Windows-1252 and noted; so is an
  // unsupported code page.
  ov::DxfNotes notes;
  tags = readAll(
      "  9\n$ACADVER\n  1\nAC1024\n  1\nStra\xDF"
      "e\n  0\nEOF\n",
      notes);
  EXPECT_EQ(tags[2].text, "Straße");
  EXPECT_TRUE(notes.contains("not valid UTF-8"));
  ov::DxfNotes notes2;
  readAll("  9\n$ACADVER\n  1\nAC1015\n  9\n$DWGCODEPAGE\n  3\nANSI_1251\n  0\nEOF\n", notes2);
  EXPECT_TRUE(notes2.contains("code page \"ANSI_1251\" is read as Windows-1252"));
}

// Reals read as the full conversion reads them, bit for bit: decimals of
// every length around the place where a quicker way must give up (2^53,
// 16 and 17 digits), signs, zeros and forms the quick way leaves alone.
TEST(DxfTagReader, RealsReadAsTheFullConversionReadsThem) {
  // 2^53 is 9007199254740992; the next integer, ending in 993, has no double of its own and must
  // be rounded.
  std::vector<std::string> texts = {"0",
                                    "-0",
                                    "0.0",
                                    "-0.0",
                                    "5.",
                                    ".5",
                                    "-.5",
                                    "1e5",
                                    "1E-300",
                                    "0.1",
                                    "0.3",
                                    "2.5e-5",
                                    "9007199254740992",
                                    "9007199254740993",
                                    "900719925474099.3",
                                    "9007199254740991.0",
                                    "0.0000000000000001",
                                    "123456789012345678",
                                    "1234567890.1234567",
                                    "00000000000000000001.5",
                                    "12345678",
                                    "-1234567.8",
                                    "0.0000001",
                                    "99999999"};
  std::mt19937_64 rng(11);
  char buffer[64];
  for (int i = 0; i < 20000; ++i) {
    // Random digits, a point somewhere, a sign now and then.
    std::string t = (rng() % 4 == 0) ? "-" : "";
    const int length = 1 + static_cast<int>(rng() % 19);
    // The point is left out when it falls at 0 or at length, so plain integers occur too; k > 0
    // keeps a point from coming first.
    const int point = static_cast<int>(rng() % (length + 1));
    for (int k = 0; k < length; ++k) {
      if (k == point && k > 0) t += '.';
      t += static_cast<char>('0' + rng() % 10);
    }
    texts.push_back(t);
    // And doubles as writers print them: shortest, fixed, 17 digits.
    double d;
    const std::uint64_t bits = rng();
    // Random bits taken as a double can have any exponent, and can also be infinities or NaNs,
    // which the loop below skips.
    std::memcpy(&d, &bits, sizeof d);
    // An integer below 2^30 divided by a power of two up to 2^39, so it is an exact double with a
    // finite decimal text.
    const double scaled = std::ldexp(static_cast<double>(rng() % (1u << 30)), -static_cast<int>(rng() % 40));
    for (double v : {d, scaled, -scaled}) {
      if (!std::isfinite(v)) continue;
      // to_chars writes no terminating zero, so the string is built from the two pointers.
      texts.emplace_back(buffer, std::to_chars(buffer, buffer + sizeof buffer, v).ptr);
      std::snprintf(buffer, sizeof buffer, "%.6f", v);
      // Large values fill the 64-byte buffer and are cut off at 63 characters; the limit of 40
      // leaves those out.
      if (std::strlen(buffer) < 40) texts.emplace_back(buffer);
      std::snprintf(buffer, sizeof buffer, "%.17g", v);
      texts.emplace_back(buffer);
    }
  }
  std::string file;
  for (const std::string& t : texts) file += " 40\n" + t + "\n";
  ov::DxfNotes notes;  // texts the full conversion refuses are repaired
  const auto tags = readAll(file, notes);
  ASSERT_EQ(tags.size(), texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    double want = 0;
    const char* const end = texts[i].data() + texts[i].size();
    const auto [ptr, ec] = std::from_chars(texts[i].data(), end, want);
    if (ec != std::errc() || ptr != end || !std::isfinite(want)) continue;  // repaired, not converted
    // The bits are compared because == would treat 0.0 and -0.0 as equal.
    std::uint64_t got = 0, expected = 0;
    std::memcpy(&got, &tags[i].v[0], sizeof got);
    std::memcpy(&expected, &want, sizeof expected);
    EXPECT_EQ(got, expected) << texts[i];
  }
}

// Texts met again read as they did the first time, also where their bytes
// begin as those of another text or go on as another's with a zero byte;
// a text repaired once is repaired (and noted) again.
TEST(DxfTagReader, RealsMetAgainReadAsTheFirstTime) {
  const std::vector<std::string> texts = {
      "1.25", "1.2",  "1.25",     "-1.2", "1.2",  "12",   "12.0",      "-12345.6", "12",
      "1.2x", "1.2x", "-12345.6", "0.5",  "-0.5", "0.50", "-12345.67", "12345.6",  std::string("12\0", 3)};
  std::string file;
  // Each text stands twice, as x and as y of one point, so a repair must be noted for both
  // coordinates.
  for (const std::string& t : texts) file += " 10\n" + t + "\n 20\n" + t + "\n";
  // An EOF group is needed here, since the notes are counted at the end and a missing one would
  // add to them.
  file += "  0\nEOF\n";
  ov::DxfNotes notes;
  const auto tags = readAll(file, notes);
  ASSERT_EQ(tags.size(), texts.size() + 1);
  std::size_t repaired = 0;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    double want = 0;
    const char* const end = texts[i].data() + texts[i].size();
    const auto [ptr, ec] = std::from_chars(texts[i].data(), end, want);
    if (ec != std::errc() || ptr != end) {
      ++repaired;
      want = 0;
    }
    EXPECT_EQ(tags[i].v[0], want) << i << " " << texts[i];
    EXPECT_EQ(tags[i].v[1], want) << i << " " << texts[i];
  }
  // Both "1.2x" entries and "12" with a zero byte: three texts at two coordinates each give six
  // notes.
  EXPECT_EQ(repaired, 3u);
  EXPECT_EQ(notes.list().size(), 2 * repaired);
}

// Handles are hex digits of either case, blanks around them, at most
// sixteen of them; anything else is no handle.
TEST(DxfTagReader, HandlesAreHexDigitsAndNothingElse) {
  // The single characters are the ASCII neighbours of the digit ranges: / and : around 0-9, @ and
  // G around A-F, the backquote and g around a-f. The 1 with sixteen zeros has 17 digits and would
  // need 65 bits.
  const struct {
    const char* text;
    bool ok;
    std::uint64_t value;
  } cases[] = {{"0", true, 0},
               {"2738", true, 0x2738},
               {"aF", true, 0xAF},
               {" \t1F ", true, 0x1F},
               {"FFFFFFFFFFFFFFFF", true, ~std::uint64_t{0}},
               {"0000000000000001", true, 1},
               {"", false, 0},
               {"  ", false, 0},
               {"10000000000000000", false, 0},
               {"G", false, 0},
               {"g", false, 0},
               {"@", false, 0},
               {"`", false, 0},
               {"/", false, 0},
               {":", false, 0},
               {"-1", false, 0},
               {"+1", false, 0},
               {"1 2", false, 0},
               {"0x1A", false, 0},
               {"\xC3\x84", false, 0}};
  for (const auto& c : cases) {
    // Preset to a value no case expects, so a parse that returns true without storing, even for
    // "0", is caught.
    std::uint64_t value = 12345;
    EXPECT_EQ(ov::dxfParseHandle(c.text, value), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
}

TEST(DxfTagWriter, FormatsGroupsAsTheHostWritesThem) {
  std::string out;
  ov::DxfTagWriter w(out);
  w.writeString(0, "LINE");
  w.writeHandle(5, 0x2A);
  w.writeString(100, "AcDbEntity");
  w.writeInt(62, 7);
  w.writeInt(90, -5);
  w.writePoint(10, 1, 0.1, -0.0);
  w.writePoint(11, 1e20, 1.0 / 3, 0, 2);
  // A NaN is written as 0.0, which the reader accepts; the text nan would be repaired as an
  // invalid real on reading.
  w.writeReal(40, std::nan(""));
  // A raw line end would split the value and put the later groups out of step, so it is written as
  // \U+000A; ß fits Windows-1252 and becomes one byte, 中 does not and is escaped.
  w.writeString(1, "Maß 中\nzwei");
  w.writeInt(1071, 70000);
  EXPECT_EQ(out,
            "  0\nLINE\n  5\n2A\n100\nAcDbEntity\n 62\n     7\n 90\n-5\n"
            " 10\n1.0\n 20\n0.1\n 30\n-0.0\n 11\n1e+20\n 21\n0.3333333333333333\n 40\n0.0\n"
            "  1\nMa\xDF \\U+4E2D\\U+000Azwei\n1071\n70000\n");
}

// Texts that look like short decimals but are none are repaired (0 used),
// also with digits or points in the bytes that follow them.
TEST(DxfTagReader, TextsAlmostPlainDecimalsAreRepaired) {
  const std::vector<std::string> texts = {"1.2.3", "12a4",  "1-2", "-",   ".",  "-.",
                                          "1..2",  "12.3x", "--1", "1/2", "9:0"};
  std::string file;
  // A good 12.5 follows each bad text, which shows that the repair takes just its own value;
  // result i is at 2 * i and its companion at 2 * i + 1.
  for (const std::string& t : texts) file += " 40\n" + t + "\n 40\n12.5\n";
  ov::DxfNotes notes;
  const auto tags = readAll(file, notes);
  ASSERT_EQ(tags.size(), 2 * texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(tags[2 * i].v[0], 0.0) << texts[i];
    // The closing quote in the pattern keeps "-" from matching the note of "-.".
    EXPECT_TRUE(notes.contains("invalid real \"" + texts[i] + "\"")) << texts[i];
    EXPECT_EQ(tags[2 * i + 1].v[0], 12.5);
  }
}

// Integers are their plain decimal text, 16-bit codes right-aligned in six
// columns, from the smallest 64-bit value to the largest.
TEST(DxfTagWriter, IntegersAreTheirDecimalText) {
  std::vector<std::int64_t> values = {0, INT64_MIN, INT64_MAX, INT64_MIN + 1, -32768, 32767, 99999, -99999};
  // The bound stops p at 10^17, so that 9 * p and the last p *= 10 stay inside 64 bits.
  for (std::int64_t p = 1; p <= INT64_MAX / 10; p *= 10)
    for (std::int64_t v : {p - 1, p, p + 1, 2 * p, 9 * p}) values.insert(values.end(), {v, -v});
  std::mt19937_64 rng(5);
  for (int i = 0; i < 5000; ++i) {
    const auto v = static_cast<std::int64_t>(rng());
    // Shifting right by 0 to 63 bits spreads the random values over short and long numbers;
    // unshifted they would nearly always have 18 or 19 digits.
    values.insert(values.end(), {v, v >> (rng() % 64)});
  }
  for (const std::int64_t v : values) {
    const std::string digits = std::to_string(v);
    std::string padded = digits;
    // Six columns is a minimum: 7 gets five blanks, -99999 none, and longer numbers are written
    // whole, even under a 16-bit code.
    if (padded.size() < 6) padded.insert(0, 6 - padded.size(), ' ');
    for (const int code : {70, 90, 160, 1071, 1070, -4}) {
      std::string out;
      ov::DxfTagWriter w(out);
      w.writeInt(code, v);
      w.finish();
      std::string codeLine = std::to_string(code);
      if (codeLine.size() < 3) codeLine.insert(0, 3 - codeLine.size(), ' ');
      const bool int16 = code == 70 || code == 1070;
      ASSERT_EQ(out, codeLine + "\n" + (int16 ? padded : digits) + "\n") << code << " " << v;
    }
  }
}

// A line end or a byte beyond ASCII anywhere in a text is escaped or
// converted, whichever of the text's bytes it is.
TEST(DxfTagWriter, TextsAreEncodedWhereverTheirSpecialBytesStand) {
  for (std::size_t length : {1, 7, 8, 9, 16, 23}) {
    for (std::size_t at = 0; at < length; ++at) {
      for (const char* special : {"\n", "\r", "\xC3\xA4"}) {
        std::string text(length, 'a');
        text.replace(at, 1, special);
        std::string out;
        ov::DxfTagWriter w(out);
        w.writeString(1, text);
        w.finish();
        EXPECT_EQ(out, "  1\n" + ov::dxfEncodeCp1252(text) + "\n") << length << " " << at;
        // The code line takes the first four characters, so the next line end must be the one that
        // closes the value.
        EXPECT_EQ(out.find('\n', 4), out.size() - 1);
        EXPECT_EQ(out.find('\r'), std::string::npos);
      }
    }
  }
}

TEST(DxfTagWriter, WrittenGroupsReadBackExactly) {
  // The 2D point is followed by code 70, not 30, so it must come back with two dimensions. 5e-324
  // is the smallest positive double, and the emoji lies outside Windows-1252 and has to survive as
  // escapes.
  std::vector<DxfTag> tags = {DxfTag::makeString(0, "TEXT"),
                              DxfTag::makeHandle(5, 0xFFFFFFFFFFFFull),
                              DxfTag::makeString(1, " blanks kept  "),
                              DxfTag::makeString(1, "emoji 😀 and ÿ and \x7F"),
                              DxfTag::makeString(1, ""),
                              DxfTag::makePoint(1010, 1, 2, 3),
                              DxfTag::makePoint(10, -1, 5e-324, 0, 2),
                              DxfTag::makeInt(70, -32768),
                              DxfTag::makeInt(90, 2147483647),
                              DxfTag::makeInt(160, -(1LL << 62)),
                              DxfTag::makeBinary(310, "00FF10"),
                              DxfTag::makeHandle(330, 0)};
  std::mt19937_64 rng(7);
  for (int i = 0; i < 2000; ++i) {
    double d;
    const std::uint64_t bits = rng();
    std::memcpy(&d, &bits, sizeof d);
    if (std::isfinite(d)) tags.push_back(DxfTag::makeReal(40, d));
  }
  // readAll without notes fails on a missing EOF, so one must close the stream.
  tags.push_back(DxfTag::makeString(0, "EOF"));
  std::string out;
  ov::DxfTagWriter w(out);
  for (const DxfTag& t : tags) w.write(t);
  const auto back = readAll(out);
  ASSERT_EQ(back.size(), tags.size());
  for (std::size_t i = 0; i < tags.size(); ++i) EXPECT_TRUE(back[i].sameValue(tags[i])) << back[i].toString();
}

// Reals are written as the shortest text that reads back exactly (the
// general conversion's choice of fixed or scientific form, ".0" on integral
// values), also for the values with few decimals formatted without it, on
// both sides of every place where the quick way gives up.
TEST(DxfTagWriter, RealsAreTheShortestExactText) {
  const auto shortest = [](double d) {
    char buf[64];
    const auto end = std::to_chars(buf, buf + sizeof buf, d).ptr;
    std::string s(buf, end);
    // Integral values in fixed form get ".0", 5 as 5.0; a text such as 1e+20 already shows that it
    // is a real.
    if (s.find_first_of(".e") == std::string::npos) s += ".0";
    return s;
  };
  std::vector<double> values = {0.0,
                                -0.0,
                                1.0,
                                -1.0,
                                0.5,
                                0.1,
                                0.3,
                                1e-6,
                                1e-7,
                                1e-5,
                                1e-4,
                                1e-3,
                                0.00123,
                                0.000123,
                                1200.0,
                                1e5,
                                1e14,
                                1e15,
                                123456789012345.0,
                                0x1p50,
                                0x1p50 - 1,
                                0x1p50 + 2,
                                0x1p53,
                                1e22,
                                1e23,
                                1.0 / 3,
                                2.0 / 3,
                                1e100,
                                4.35,
                                -4.35};
  std::mt19937_64 rng(11);
  for (int i = 0; i < 20000; ++i) {
    // Decimals with 0 to 18 places of 1 to 17 digits, around magnitudes
    // from 1e-8 to 1e17, and their neighbours one unit in the last place away.
    const int places = static_cast<int>(rng() % 19);
    const int digits = 1 + static_cast<int>(rng() % 17);
    std::uint64_t m = rng() % 100000000000000000ull;
    // Cuts the up to 17 digits down to the chosen number: for 3, fourteen divisions leave at most
    // 999.
    for (int d = digits; d < 17; ++d) m /= 10;
    double v = static_cast<double>(m);
    for (int p = 0; p < places; ++p) v /= 10;
    if (rng() % 2) v = -v;
    values.push_back(v);
    // The neighbours usually need 16 or 17 digits, so a short decimal nearby must not be written
    // in their place.
    values.push_back(std::nextafter(v, 1e300));
    values.push_back(std::nextafter(v, -1e300));
    const double mm = std::round(static_cast<double>(rng() % 2000000000) - 1e9) / 1000.0;
    values.push_back(mm);
    values.push_back(mm * 1e-4);
  }
  for (int k = -10; k <= 20; ++k) {
    const double p = std::pow(10.0, k);
    for (double v : {p, std::nextafter(p, 0.0), std::nextafter(p, 1e300), 9.5 * p, 0.999 * p})
      values.push_back(v);
  }
  for (const double v : values) {
    // hexfloat prints the failing value exactly; rounded decimal output could hide which neighbour
    // it was.
    ASSERT_EQ(ov::dxfFormatReal(v), shortest(v)) << "bits " << std::hexfloat << v;
    char buf[ov::kDxfRealChars];
    ASSERT_EQ(std::string(buf, ov::dxfFormatRealTo(buf, v)), shortest(v));
  }
}

TEST(DxfTagFuzz, DamagedStreamsNeverCrash) {
  const std::string seed =
      "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  9\n$EXTMIN\n 10\n0\n 20\n0\n 30\n0\n"
      "  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  5\n2A\n330\n1F\n100\nAcDbEntity\n  8\n0\n"
      " 10\n1\n 20\n2\n 30\n3\n 11\n4\n 21\n5\n 31\n6\n1001\nAPP\n1000\nStra\xDF"
      "e\n1071\n5\n"
      "310\nABCD\n  0\nENDSEC\n  0\nEOF\n";
  // The undamaged text, 22 groups once its points are joined, has to get through first; otherwise
  // the damaged copies would prove little.
  EXPECT_GT(ov::dxfFuzzTags(reinterpret_cast<const std::uint8_t*>(seed.data()), seed.size()), 20u);
  // Four hundred copies give 50 of each of the eight kinds of damage. Results are not looked at:
  // any that comes back passes, and a crash or an escaping exception fails.
  for (const std::string& bad : ov::test::dxfMutations(seed, 400, 1))
    ov::dxfFuzzTags(reinterpret_cast<const std::uint8_t*>(bad.data()), bad.size());
}

}  // namespace
