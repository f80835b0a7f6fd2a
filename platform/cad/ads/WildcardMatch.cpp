#include "platform/cad/ads/WildcardMatch.h"

#include "platform/cad/ads/ResBuf.h"
#include "platform/win/CodePage.h"

#include <vector>

namespace ov {

bool isWcDigit(char32_t cp) { return cp >= U'0' && cp <= U'9'; }

bool isWcLetter(char32_t cp) {
  if (toUpperCodePoint(cp) != cp || toLowerCodePoint(cp) != cp) return true;
  // Letters with no case partner in Windows-1252.
  return cp == 0xDF || cp == 0x192 || cp == 0xAA || cp == 0xBA;
}

namespace {

std::u32string decode(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) out.push_back(decodeUtf8(text, pos));
  return out;
}

}  // namespace

// One element of a parsed alternative.
struct WildcardPattern::Token {
  struct CharRange {
    char32_t lo, hi;
  };
  enum Kind { Literal, Digit, Letter, NonAlnum, AnyOne, AnySequence, Set };
  explicit Token(Kind k, char32_t c = 0) : kind(k), cp(c) {}
  Kind kind;
  char32_t cp;                    // Literal
  bool negated = false;           // [~...]
  std::vector<CharRange> ranges;  // Set
};

struct WildcardPattern::Alternative {
  bool negated = false;
  std::vector<Token> tokens;
};

namespace {

using Token = WildcardPattern::Token;
using CharRange = Token::CharRange;
using Alternative = WildcardPattern::Alternative;

bool sameChar(char32_t a, char32_t b, bool ignoreCase) {
  if (a == b) return true;
  if (!ignoreCase) return false;
  if (a < 0x80 && b < 0x80) {  // most names: their case needs no table
    const auto upper = [](char32_t c) { return c >= U'a' && c <= U'z' ? c - 32 : c; };
    return upper(a) == upper(b);
  }
  return toUpperCodePoint(a) == toUpperCodePoint(b);
}

// The code point at pos, pos moved past it.
char32_t nextCodePoint(std::string_view s, std::size_t& pos) {
  const auto byte = static_cast<unsigned char>(s[pos]);
  if (byte < 0x80) {
    ++pos;
    return byte;
  }
  return decodeUtf8(s, pos);
}

bool inCharRange(char32_t c, const CharRange& r, bool ignoreCase) {
  if (c >= r.lo && c <= r.hi) return true;
  if (!ignoreCase) return false;
  const char32_t u = toUpperCodePoint(c), l = toLowerCodePoint(c);
  return (u >= toUpperCodePoint(r.lo) && u <= toUpperCodePoint(r.hi)) ||
         (l >= toLowerCodePoint(r.lo) && l <= toLowerCodePoint(r.hi));
}

bool tokenMatches(const Token& t, char32_t c, bool ignoreCase) {
  switch (t.kind) {
    case Token::Literal:
      return sameChar(t.cp, c, ignoreCase);
    case Token::Digit:
      return isWcDigit(c);
    case Token::Letter:
      return isWcLetter(c);
    case Token::NonAlnum:
      return !isWcDigit(c) && !isWcLetter(c);
    case Token::AnyOne:
      return true;
    case Token::AnySequence:
      return true;
    case Token::Set: {
      bool hit = false;
      for (const auto& r : t.ranges)
        if (inCharRange(c, r, ignoreCase)) {
          hit = true;
          break;
        }
      return hit != t.negated;
    }
  }
  return false;
}

// Parses a bracket set starting after '['; on success advances i past ']'.
// A set without its closing bracket is no set: the caller takes '[' literally.
bool parseSet(const std::u32string& p, std::size_t& i, Token& out) {
  std::size_t k = i;
  Token t(Token::Set);
  if (k < p.size() && p[k] == U'~') {
    t.negated = true;
    ++k;
  }
  bool first = true;
  while (k < p.size()) {
    char32_t c = p[k];
    if (c == U']' && !first) {
      i = k + 1;
      out = std::move(t);
      return true;
    }
    first = false;
    if (c == U'`' && k + 1 < p.size()) c = p[++k];
    ++k;
    CharRange r{c, c};
    if (k + 1 < p.size() && p[k] == U'-' && p[k + 1] != U']') {
      char32_t hi = p[k + 1];
      k += 2;
      if (hi == U'`' && k < p.size()) hi = p[k++];
      r.hi = hi;
      if (r.hi < r.lo) std::swap(r.lo, r.hi);
    }
    t.ranges.push_back(r);
  }
  return false;
}

// Splits the pattern at the commas that stand outside brackets and are not
// escaped, and parses each alternative.
std::vector<Alternative> parse(const std::u32string& p) {
  std::vector<Alternative> alts(1);
  std::size_t i = 0;
  bool atStart = true;
  while (i < p.size()) {
    Alternative& alt = alts.back();
    const char32_t c = p[i];
    if (atStart && c == U'~') {
      alt.negated = true;
      atStart = false;
      ++i;
      continue;
    }
    atStart = false;
    ++i;
    switch (c) {
      case U',':
        alts.emplace_back();
        atStart = true;
        break;
      case U'#':
        alt.tokens.emplace_back(Token::Digit);
        break;
      case U'@':
        alt.tokens.emplace_back(Token::Letter);
        break;
      case U'.':
        alt.tokens.emplace_back(Token::NonAlnum);
        break;
      case U'?':
        alt.tokens.emplace_back(Token::AnyOne);
        break;
      case U'*':
        // Runs of stars match what one star matches.
        if (alt.tokens.empty() || alt.tokens.back().kind != Token::AnySequence)
          alt.tokens.emplace_back(Token::AnySequence);
        break;
      case U'`':
        if (i < p.size())
          alt.tokens.emplace_back(Token::Literal, p[i++]);
        else
          alt.tokens.emplace_back(Token::Literal, c);
        break;
      case U'[': {
        Token set(Token::Set);
        if (parseSet(p, i, set))
          alt.tokens.push_back(std::move(set));
        else
          alt.tokens.emplace_back(Token::Literal, c);
        break;
      }
      default:
        alt.tokens.emplace_back(Token::Literal, c);
        break;
    }
  }
  return alts;
}

// Glob matching with backtracking to the last star only, which is enough
// because a star is the one element of variable length: linear in practice,
// O(n·m) at worst, never exponential. The text is read as UTF-8 where it
// stands (a selection matches every entity of a drawing: no copy per text).
bool matchTokens(const std::vector<Token>& tokens, std::string_view s, bool ignoreCase) {
  constexpr std::size_t kNone = std::string_view::npos;
  std::size_t ti = 0, si = 0;
  std::size_t starToken = kNone, starText = 0;
  while (si < s.size()) {
    if (ti < tokens.size() && tokens[ti].kind == Token::AnySequence) {
      starToken = ti++;
      starText = si;
      continue;
    }
    std::size_t next = si;
    const char32_t c = nextCodePoint(s, next);
    if (ti < tokens.size() && tokenMatches(tokens[ti], c, ignoreCase)) {
      ++ti;
      si = next;
      continue;
    }
    if (starToken == kNone) return false;
    ti = starToken + 1;
    nextCodePoint(s, starText);  // the star takes one character more
    si = starText;
  }
  while (ti < tokens.size() && tokens[ti].kind == Token::AnySequence) ++ti;
  return ti == tokens.size();
}

}  // namespace

WildcardPattern::WildcardPattern(std::string_view pattern) : alternatives_(parse(decode(pattern))) {}
WildcardPattern::~WildcardPattern() = default;
WildcardPattern::WildcardPattern(WildcardPattern&&) noexcept = default;
WildcardPattern& WildcardPattern::operator=(WildcardPattern&&) noexcept = default;

bool WildcardPattern::matches(std::string_view text, bool ignoreCase) const {
  for (const Alternative& alt : alternatives_)
    if (matchTokens(alt.tokens, text, ignoreCase) != alt.negated) return true;
  return false;
}

bool wcMatch(std::string_view text, std::string_view pattern, bool ignoreCase) {
  return WildcardPattern(pattern).matches(text, ignoreCase);
}

}  // namespace ov

int acutWcMatch(const char* string, const char* pattern) { return acutWcMatchEx(string, pattern, false); }

int acutWcMatchEx(const char* string, const char* pattern, bool ignoreCase) {
  if (!string || !pattern) return RTERROR;
  return ov::wcMatch(string, pattern, ignoreCase) ? RTNORM : RTERROR;
}
