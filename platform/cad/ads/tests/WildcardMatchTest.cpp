#include "platform/cad/ads/WildcardMatch.h"

#include "platform/cad/ads/ResBuf.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct MatchCase {
  const char* text;
  const char* pattern;
  bool match;
};

TEST(WildcardMatch, PatternSyntax) {
  const MatchCase cases[] = {
      // plain text and the single-character classes
      {"LAYER1", "LAYER1", true},
      {"LAYER1", "LAYER", false},
      {"", "", true},
      {"a", "", false},
      {"A7", "@#", true},
      {"77", "@#", false},
      {"x.dwg", "*.dwg", true},
      {"x_dwg", "*.dwg", true},  // '.' is any non-alphanumeric character
      {"xadwg", "*.dwg", false},
      {"abc", "a?c", true},
      {"ac", "a?c", false},
      // stars anywhere, runs of stars, backtracking
      {"", "*", true},
      {"abcabd", "*ab?", true},
      {"abcabd", "a**d", true},
      {"mississippi", "*sip*", true},
      {"mississippi", "m*iss*ppi", true},
      {"mississippi", "m*iss*ppx", false},
      // negation
      {"ABC", "~A*", false},
      {"XBC", "~A*", true},
      {"", "~", false},
      {"a", "~", true},
      // bracket sets, ranges, negated sets
      {"B2", "[ABC]#", true},
      {"D2", "[ABC]#", false},
      {"q", "[a-z]", true},
      {"Q", "[a-z]", false},
      {"m", "[z-a]", true},  // reversed bounds read as the same range
      {"5", "[~0-4]", true},
      {"3", "[~0-4]", false},
      {"]", "[]a]", true},
      {"-", "[a-]", true},
      {"[x", "[x", true},  // a bracket never closed is a literal
      // alternatives, each with its own negation
      {"LINE", "ARC,LINE,CIRCLE", true},
      {"POINT", "ARC,LINE,CIRCLE", false},
      {"", "A,", true},
      {"XY", "A*,~X*", false},
      {"BY", "A*,~X*", true},
      {"a,b", "a[,]b", true},
      // the escape character
      {"a*b", "a`*b", true},
      {"axb", "a`*b", false},
      {"#1", "`##", true},
      {"~A", "`~A", true},
      {"a,b", "a`,b", true},
      {"a`", "a`", true},
      {"]", "[`]]", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(acutWcMatch(c.text, c.pattern), c.match ? RTNORM : RTERROR)
        << '"' << c.text << "\" against \"" << c.pattern << '"';
}

// A pattern parsed once answers text after text, with either case rule
// (each pass over the texts twice, so no state is carried between matches).
TEST(WildcardMatch, ParsedPatternServesManyTexts) {
  const char* texts[] = {"mississippi", "mxssippi", "ABC", "Bx", "d7", "a7", "x.dwg", "Gel\xC3\xA4nde-1", ""};
  struct {
    const char* pattern;
    const char* exact;  // per text: 1 matches, 0 does not
    const char* ignoringCase;
  } cases[] = {
      {"m*iss*ppi", "100000000", "100000000"},       {"~A*,B?", "110111111", "110110111"},
      {"[~a-c]#*", "000010000", "000010000"},        {"*.dwg", "000000100", "000000100"},
      {"GEL\xC3\x84NDE*", "000000000", "000000010"}, {"", "000000001", "000000001"},
  };
  for (const auto& c : cases) {
    const ov::WildcardPattern pattern(c.pattern);
    for (int pass = 0; pass < 2; ++pass)
      for (bool ignoreCase : {false, true}) {
        std::string got;
        for (const char* text : texts) got += pattern.matches(text, ignoreCase) ? '1' : '0';
        EXPECT_EQ(got, ignoreCase ? c.ignoringCase : c.exact) << c.pattern << " ignoring case " << ignoreCase;
      }
  }
}

TEST(WildcardMatch, CodePointsAndCase) {
  const MatchCase sensitive[] = {
      {"Gelände", "Gel?nde", true},  // one character, two bytes
      {"Ölbaum", "@*", true},       {"ß", "@", true},        {"€", ".", true},
      {"Straße", "STRASSE", false}, {"Äste", "äste", false},
  };
  for (const auto& c : sensitive)
    EXPECT_EQ(acutWcMatch(c.text, c.pattern), c.match ? RTNORM : RTERROR) << c.text << " / " << c.pattern;

  const MatchCase ignoring[] = {
      {"Äste", "äste", true}, {"layer_ä", "LAYER.Ä", true}, {"q", "[A-Z]", true}, {"Q", "[a-z]", true},
      {"é", "[à-ï]", true},   {"É", "[à-ï]", true},         {"x", "[~X]", false},
  };
  for (const auto& c : ignoring)
    EXPECT_EQ(acutWcMatchEx(c.text, c.pattern, true), c.match ? RTNORM : RTERROR)
        << c.text << " / " << c.pattern;
}

TEST(WildcardMatch, BadInputIsRefusedNotFatal) {
  EXPECT_EQ(acutWcMatch(nullptr, "*"), RTERROR);
  EXPECT_EQ(acutWcMatch("a", nullptr), RTERROR);
  // Malformed UTF-8 is one replacement character per bad byte.
  EXPECT_EQ(acutWcMatch("a\xff"
                        "b",
                        "a?b"),
            RTNORM);
  // Star-heavy patterns over long text finish (no exponential backtracking).
  const std::string text(5000, 'a');
  EXPECT_EQ(acutWcMatch(text.c_str(), "*a*a*a*a*a*a*a*a*b"), RTERROR);
}

}  // namespace
