// The host's wildcard patterns, as selection filters, table searches and the
// modules use them to match names:
//   #  a digit              @  a letter            .  any non-alphanumeric
//   *  any sequence         ?  any one character   ~  (first) not the pattern
//   [...] one of            [~...] none of         a-z  a range inside brackets
//   `  takes the next character literally          ,  separates alternatives
// A character is a code point of the UTF-8 text; letters and case follow the
// Windows-1252 Latin rules of platform/win/CodePage.h.
#pragma once

#include <string_view>
#include <vector>

// RTNORM when the string matches the pattern, RTERROR otherwise (also for a
// null argument). Letter case counts.
int acutWcMatch(const char* string, const char* pattern);
// As acutWcMatch, with letter case ignored when ignoreCase is true.
int acutWcMatchEx(const char* string, const char* pattern, bool ignoreCase);

namespace ov {

bool wcMatch(std::string_view text, std::string_view pattern, bool ignoreCase = false);

// A pattern parsed once, for matching many texts (a selection filter tests
// every entity of a drawing): matches() answers as wcMatch() does.
class WildcardPattern {
 public:
  explicit WildcardPattern(std::string_view pattern);
  ~WildcardPattern();
  WildcardPattern(WildcardPattern&&) noexcept;
  WildcardPattern& operator=(WildcardPattern&&) noexcept;

  bool matches(std::string_view text, bool ignoreCase = false) const;

  struct Token;
  struct Alternative;

 private:
  std::vector<Alternative> alternatives_;
};

// Character classes of the patterns: Windows-1252 Latin letters and the
// ASCII digits.
bool isWcLetter(char32_t cp);
bool isWcDigit(char32_t cp);

}  // namespace ov
