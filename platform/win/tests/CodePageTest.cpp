#include "platform/win/CodePage.h"

#include <gtest/gtest.h>

#include <string>
#include <unordered_map>
#include <utility>

namespace ov {
namespace {

TEST(CodePage, EveryWindows1252ByteRoundTripsThroughUtf8AndUtf16) {
  for (int b = 1; b < 256; ++b) {
    const std::string ansi(1, static_cast<char>(b));
    const std::string utf8 = cp1252ToUtf8(ansi);
    EXPECT_TRUE(isValidUtf8(utf8)) << b;
    EXPECT_EQ(utf8ToCp1252(utf8), ansi) << b;
    EXPECT_EQ(utf16ToUtf8(utf8ToUtf16(utf8)), utf8) << b;
    EXPECT_EQ(leBytesToUtf16(utf16ToLeBytes(utf8ToUtf16(utf8))), utf8ToUtf16(utf8)) << b;
  }
}

TEST(CodePage, HighBytesMapToTheirCharacters) {
  struct Case {
    unsigned char byte;
    char32_t cp;
  } cases[] = {{0x80, 0x20AC}, {0x89, 0x2030}, {0x84, 0x201E}, {0x8A, 0x0160}, {0x9F, 0x0178},
               {0x81, 0x0081}, {0x8D, 0x008D}, {0x8F, 0x008F}, {0x90, 0x0090}, {0x9D, 0x009D},
               {0xA0, 0x00A0}, {0xE4, 0x00E4}, {0xDF, 0x00DF}, {0xFF, 0x00FF}};
  for (const auto& c : cases) {
    EXPECT_EQ(cp1252ToCodePoint(c.byte), c.cp) << int(c.byte);
    EXPECT_EQ(codePointToCp1252(c.cp), c.byte) << int(c.byte);
  }
  EXPECT_EQ(cp1252ToUtf8("\x80 \xE4\xF6\xFC\xDF"), "€ äöüß");
}

TEST(CodePage, UnmappableAndMalformedInput) {
  EXPECT_EQ(utf8ToCp1252("Ω→ä"), "??\xE4");
  EXPECT_EQ(utf8ToCp1252("a\xC3"), "a?");     // cut sequence
  EXPECT_EQ(utf8ToCp1252("\xC0\xAF"), "??");  // overlong
  EXPECT_FALSE(isValidUtf8("\xED\xA0\x80"));  // surrogate
  EXPECT_TRUE(isValidUtf8("\xEF\xBF\xBD"));   // a real U+FFFD
  EXPECT_EQ(utf8ToUtf16("\xFF"), std::u16string(1, u'\xFFFD'));
  EXPECT_EQ(utf16ToUtf8(u"\xD83D\xDE00"), "\xF0\x9F\x98\x80");  // a pair
  EXPECT_EQ(utf16ToUtf8(std::u16string(1, 0xD800)), "\xEF\xBF\xBD");
}

TEST(CodePage, CaseRulesOfTheLatinRange) {
  EXPECT_EQ(utf8Upper("straße äöü éàç šœžÿ ÷ µ"), "STRAßE ÄÖÜ ÉÀÇ ŠŒŽŸ ÷ µ");
  EXPECT_EQ(utf8Lower("ÄÖÜ ŠŒŽŸ ×"), "äöü šœžÿ ×");
  EXPECT_EQ(cp1252Upper("\xE4\xF7\xFF"), "\xC4\xF7\x9F");
  EXPECT_EQ(utf8CompareNoCase("Geländeschnitt", "GELÄNDESCHNITT"), 0);
  EXPECT_LT(utf8CompareNoCase("abc", "ABD"), 0);
  EXPECT_GT(utf8CompareNoCase("abcd", "ABC"), 0);
  EXPECT_EQ(cp1252CompareNoCase("\xE4", "\xC4"), 0);
}

TEST(CodePage, NoCaseOrderIsTheOrderOfTheUpperCasedTextAtEveryPlace) {
  // Names of every length up to three words with one difference at each
  // place: in case only, in letters, against the characters just outside
  // a-z and A-Z, and against characters beyond ASCII (which end the word at
  // a time and must be decoded whole), one name cut short, and a later
  // difference of the other sign that must not decide.
  const auto sign = [](int v) { return (v > 0) - (v < 0); };
  const std::pair<std::string, std::string> differences[] = {
      {"a", "A"}, {"a", "B"}, {"b", "A"}, {"z", "{"}, {"`", "@"}, {"[", "a"},  {"ä", "Ä"},
      {"ä", "ö"}, {"a", "ä"}, {"Z", "ß"}, {"é", "E"}, {"k", ""},  {"kk", "K"}, {"", ""}};
  for (std::size_t size = 1; size <= 24; ++size) {
    for (std::size_t at = 0; at < size; ++at) {
      for (const auto& [one, other] : differences) {
        for (const bool laterOtherWay : {false, true}) {
          std::string a, b;
          for (std::size_t i = 0; i < size; ++i) {
            a += i % 3 == 0 ? 'k' : 'Q';
            b += i % 2 == 0 ? 'K' : 'q';
          }
          a.replace(at, 1, one);
          b.replace(at, 1, other);
          if (laterOtherWay) {
            a += "a";
            b += "B";
          }
          const int want = sign(utf8Upper(a).compare(utf8Upper(b)));
          EXPECT_EQ(sign(utf8CompareNoCase(a, b)), want) << a << " " << b;
          EXPECT_EQ(sign(utf8CompareNoCase(b, a)), -want) << b << " " << a;
          EXPECT_EQ(utf8EqualNoCase(a, b), want == 0) << a << " " << b;
        }
      }
    }
  }
}

TEST(CodePage, NamesEqualWithoutCaseAreOneKeyOfAnUnorderedMap) {
  std::unordered_map<std::string, int, Utf8NoCaseHash, Utf8NoCaseEqual> names;
  names.emplace("Geländeschnitt", 1);
  names.emplace("Ovax_Slo_0a1b", 2);
  EXPECT_EQ(names.count(std::string_view("GELÄNDESCHNITT")), 1u);  // folded beyond ASCII too
  EXPECT_EQ(names.count(std::string_view("ovax_slo_0A1B")), 1u);
  EXPECT_EQ(names.count(std::string_view("Ovax_Slo_0a1")), 0u);
  EXPECT_FALSE(names.emplace("OVAX_SLO_0A1B", 3).second);
  EXPECT_EQ(Utf8NoCaseHash{}("straße ŠŒŽŸ"), Utf8NoCaseHash{}("STRAßE šœžÿ"));
}

TEST(CodePage, NoCaseHashFoldsLettersOnlyAtEveryPlaceOfAWord) {
  // Names of every length up to three words, a letter at each place: case
  // alone never changes the hash, while the characters just outside a-z
  // and A-Z ('`' '{' '@' '[') are not folded onto a letter or onto each other.
  const Utf8NoCaseHash hash;
  for (std::size_t size = 1; size <= 24; ++size) {
    for (std::size_t at = 0; at < size; ++at) {
      std::string lower(size, 'k'), upper(size, 'K');
      for (const char c : {'a', 'z'}) {
        lower[at] = c;
        upper[at] = static_cast<char>(c - 32);
        EXPECT_EQ(hash(lower), hash(upper)) << lower;
      }
      for (const auto& [a, b] :
           {std::pair{'`', '@'}, std::pair{'{', '['}, std::pair{'a', '`'}, std::pair{'z', '{'}}) {
        std::string one(size, 'k'), other(size, 'k');
        one[at] = a;
        other[at] = b;
        EXPECT_NE(hash(one), hash(other)) << one << " " << other;
      }
    }
  }
  // A name past its first byte of 0x80 hashes as its upper-cased bytes.
  EXPECT_EQ(hash("ovax_slo_0a1b-ä"), hash("OVAX_SLO_0A1B-Ä"));
  EXPECT_NE(hash("ovax_slo_0a1b-ä"), hash("OVAX_SLO_0A1B-Ö"));
}

}  // namespace
}  // namespace ov
