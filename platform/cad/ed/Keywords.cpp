#include "platform/cad/ed/Keywords.h"

#include "platform/win/CodePage.h"

namespace ov {

namespace {

std::vector<std::string> splitWords(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '_') {
      if (!word.empty()) words.push_back(word);
      word.clear();
      continue;
    }
    word += c;
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

bool isUpperCodePoint(char32_t cp) { return toLowerCodePoint(cp) != cp; }

// The capitals of a keyword, in order.
std::string capitalsOf(const std::string& word) {
  std::string caps;
  std::size_t pos = 0;
  while (pos < word.size()) {
    const char32_t cp = decodeUtf8(word, pos);
    if (isUpperCodePoint(cp)) appendUtf8(caps, cp);
  }
  return caps;
}

bool startsWithNoCase(const std::string& text, const std::string& prefix) {
  return text.size() >= prefix.size() && utf8EqualNoCase(text.substr(0, prefix.size()), prefix);
}

// Splits "WORD,ABBR" and works out the abbreviation a keyword asks for.
void splitKeyword(const std::string& raw, std::string& word, std::string& abbrev) {
  const auto comma = raw.find(',');
  if (comma != std::string::npos) {
    word = raw.substr(0, comma);
    abbrev = utf8Upper(raw.substr(comma + 1));
    return;
  }
  word = raw;
  abbrev = utf8Upper(capitalsOf(raw));
}

// Word length, in bytes, up to and including its last capital.
std::size_t capitalSpan(const std::string& word) {
  std::size_t pos = 0, span = 0;
  while (pos < word.size()) {
    const char32_t cp = decodeUtf8(word, pos);
    if (isUpperCodePoint(cp)) span = pos;
  }
  return span;
}

// The host's rule: the whole word, its abbreviation (the capitals, or the
// part after a comma), or a prefix of the word that takes in every capital;
// a word without capitals only whole.
bool wordAccepts(const std::string& word, const std::string& abbrev, const std::string& typed) {
  if (typed.empty()) return false;
  if (utf8EqualNoCase(typed, word)) return true;
  if (abbrev.empty()) return false;
  if (utf8EqualNoCase(typed, abbrev)) return true;
  const std::size_t span = startsWithNoCase(word, abbrev) ? abbrev.size() : capitalSpan(word);
  return span > 0 && typed.size() >= span && startsWithNoCase(word, typed);
}

}  // namespace

KeywordList::KeywordList(const std::string& spec) {
  const auto underscore = spec.find('_');
  const std::vector<std::string> locals = splitWords(spec.substr(0, underscore));
  const std::vector<std::string> globals =
      underscore == std::string::npos ? locals : splitWords(spec.substr(underscore + 1));
  for (std::size_t i = 0; i < locals.size(); ++i) {
    Keyword k;
    splitKeyword(locals[i], k.local, k.localAbbrev);
    const std::string& rawGlobal = i < globals.size() ? globals[i] : locals[i];
    splitKeyword(rawGlobal, k.global, k.globalAbbrev);
    keywords_.push_back(std::move(k));
  }
}

std::optional<std::size_t> KeywordList::matchIndex(const std::string& typed) const {
  if (typed.empty()) return std::nullopt;
  const bool global = typed[0] == '_';
  const std::string word = global ? typed.substr(1) : typed;
  for (std::size_t i = 0; i < keywords_.size(); ++i) {
    const Keyword& k = keywords_[i];
    if (global ? wordAccepts(k.global, k.globalAbbrev, word) : wordAccepts(k.local, k.localAbbrev, word))
      return i;
  }
  return std::nullopt;
}

std::optional<std::string> KeywordList::match(const std::string& typed) const {
  const auto i = matchIndex(typed);
  if (!i) return std::nullopt;
  return keywords_[*i].global;
}

}  // namespace ov
