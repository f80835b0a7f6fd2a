/*
 * Stateless helpers that compare names, split and convert texts, take paths apart, search string
 * lists and check number texts. Most take a view and return a new string, so the input need not
 * end in a zero and is left unchanged; ReplaceChar and CopyStringList write to their argument
 * instead. The path functions share one search for the last separator, and the line-break
 * conversions are both calls of ReplaceSubstring. Searches and positions work on bytes, not
 * characters.
 */
#include "tabledriver/values/TextHelpers.h"

#include "tabledriver/values/Guard.h"

#include <cstdlib>

#include "platform/win/CodePage.h"
#include "platform/win/WhiteSpace.h"

namespace {

// Trailing blanks go first so that a closing quote is the last character and can be removed.
// Blanks inside the quotes survive, and leading blanks are not handled here: SplitQuoted strips
// them before the call.
std::string_view withoutQuotes(std::string_view text) {
  text = ov::trimTrailingBlanks(text);
  while (!text.empty() && text.front() == '"') text.remove_prefix(1);
  while (!text.empty() && text.back() == '"') text.remove_suffix(1);
  return text;
}

// The position of the first separator outside double quotes, or npos (also
// when an unmatched quote ends the scan).
std::size_t unquotedSeparator(std::string_view text, char separator) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '"') {
      std::size_t close = text.find('"', i + 1);
      if (close == std::string_view::npos) return std::string_view::npos;
      // Jumps to the closing quote, so separators in between are never tested: in "a;b";c with a
      // semicolon the scan goes from 0 to 4 and returns 5.
      i = close;
      continue;
    }
    if (text[i] == separator) return i;
  }
  return std::string_view::npos;
}

}  // namespace

bool SameName(const char* stored, const char* wanted) {
  if (!stored || !wanted || !*wanted) return false;
  // Names are looked up by the million (a column per cell of every row) and
  // are nearly always short and plain ASCII: compared here byte by byte,
  // without measuring them first. Bytes that are equal are the same
  // character under any rule; the first pair that differs where either is
  // not ASCII hands the whole names to the full rules.
  const auto* a = reinterpret_cast<const unsigned char*>(stored);
  const auto* b = reinterpret_cast<const unsigned char*>(wanted);
  const auto upper = [](unsigned char c) { return c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c; };
  for (;; ++a, ++b) {
    if (*a == *b) {
      // Both names ended together, so they are equal.
      if (*a == 0) return true;
      continue;
    }
    // The differing bytes may lie in the middle of a multi-byte character, so the comparison
    // starts again from the beginning of both names.
    if ((*a | *b) & 0x80) return ov::utf8EqualNoCase(stored, wanted);
    // Also ends the loop when one name is shorter: its closing zero differs from the other's
    // letter, so neither text is read past its end.
    if (upper(*a) != upper(*b)) return false;
  }
}

bool IsEmptyText(const char* text) { return !text || !*text; }

std::unique_ptr<CStringList> SplitQuoted(std::string_view text, char separator) {
  text = ov::trimBlanks(text);
  if (text.empty()) return nullptr;
  auto list = std::make_unique<CStringList>();
  // Without a separator the whole text is one part, and no quote scan is needed.
  if (text.find(separator) == std::string_view::npos) {
    list->AddTail(std::string(withoutQuotes(text)).c_str());
    return list;
  }
  std::string_view rest = text;
  for (;;) {
    std::size_t at = unquotedSeparator(rest, separator);
    if (at == std::string_view::npos) {
      // Reached for the last part, which may be empty: "a;" gives "a" and an empty entry, and
      // "a;;b" gives three entries. After an unmatched quote, all the remaining text becomes this
      // one part.
      list->AddTail(std::string(withoutQuotes(rest)).c_str());
      break;
    }
    list->AddTail(std::string(withoutQuotes(rest.substr(0, at))).c_str());
    // Drops the separator, then the blanks after it, so that an opening quote stands first and can
    // be stripped.
    rest.remove_prefix(at + 1);
    while (!rest.empty() && ov::isBlank(rest.front())) rest.remove_prefix(1);
  }
  return list;
}

std::string CopyFieldText(std::string_view text, std::size_t maxBytes) {
  return Guarded("CopyFieldText", std::string(), [&]() -> std::string {
    if (text.size() <= maxBytes) return std::string(text);
    // The byte at this length is the first one dropped. If it is a UTF-8 continuation byte, the
    // cut would split a character, so the cut moves back to that character's start. With a limit
    // of 2, the bytes 61 C3 A9 are cut to 61 alone.
    std::size_t length = maxBytes;
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
    return std::string(text.substr(0, length));
  });
}

std::string ReplaceSubstring(std::string_view text, std::string_view part, std::string_view replacement) {
  return Guarded("ReplaceSubstring", std::string(), [&]() -> std::string {
    // An empty part would be found at every position without moving on, and the loop would never
    // end.
    if (part.empty()) return std::string(text);
    std::string out;
    std::size_t from = 0;
    // The search continues behind the match in the source, so replacements are not searched again:
    // "aaa" with "aa" replaced by "a" gives "aa".
    for (std::size_t at; (at = text.find(part, from)) != std::string_view::npos; from = at + part.size()) {
      out.append(text.substr(from, at - from));
      out.append(replacement);
    }
    out.append(text.substr(from));
    return out;
  });
}

std::string PipeToLineBreaks(std::string_view text) { return ReplaceSubstring(text, "|", "\r\n"); }

// Only the full pair is converted; a lone carriage return or line feed stays. A text that already
// held pipes does not come back unchanged, since PipeToLineBreaks turns those into breaks too.
std::string LineBreaksToPipes(std::string_view text) { return ReplaceSubstring(text, "\r\n", "|"); }

namespace {

std::size_t lastSeparator(std::string_view path) { return path.find_last_of("\\/"); }

}  // namespace

// A path that ends in a separator gives an empty name.
std::string FileNamePart(std::string_view path) {
  return Guarded("FileNamePart", std::string(), [&]() -> std::string {
    const std::size_t at = lastSeparator(path);
    return std::string(at == std::string_view::npos ? path : path.substr(at + 1));
  });
}

// The separator itself is dropped, so a file directly under a leading separator gives the same
// empty result as a bare name.
std::string FolderPart(std::string_view path) {
  return Guarded("FolderPart", std::string(), [&]() -> std::string {
    const std::size_t at = lastSeparator(path);
    return at == std::string_view::npos ? std::string() : std::string(path.substr(0, at));
  });
}

// Works on the name part, so a point in a folder name is not taken for an extension.
std::string FileExtension(std::string_view path) {
  return Guarded("FileExtension", std::string(), [&]() -> std::string {
    const std::string name = FileNamePart(path);
    const std::size_t point = name.rfind('.');
    return point == std::string::npos ? std::string() : name.substr(point + 1);
  });
}

std::string PathWithoutExtension(std::string_view path) {
  return Guarded("PathWithoutExtension", std::string(), [&]() -> std::string {
    const std::size_t at = lastSeparator(path);
    const std::size_t nameStart = at == std::string_view::npos ? 0 : at + 1;
    // Starts at the file name to skip points in folders, and takes the first point where
    // FileExtension takes the last: "d.1/a.b.c" gives "d.1/a" here and "c" there.
    const std::size_t point = path.find('.', nameStart);
    return std::string(point == std::string_view::npos ? path : path.substr(0, point));
  });
}

int CharPosition(std::string_view text, char c) {
  return Guarded("CharPosition", 0, [&]() -> int {
    const std::size_t at = text.find(c);
    return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
  });
}

void ReplaceChar(std::string& text, char c, char replacement) {
  GuardedVoid("ReplaceChar", [&] {
    for (char& t : text)
      if (t == c) t = replacement;
  });
}

void CopyStringList(CStringList& target, const CStringList& source) {
  GuardedVoid("CopyStringList", [&] {
    // The target is emptied before the source is read, so the two must be different lists.
    target.RemoveAll();
    for (POSITION p = source.GetHeadPosition(); p;) target.AddTail(source.GetNext(p));
  });
}

POSITION FindInStringList(const CStringList& list, const char* text) {
  for (POSITION p = list.GetHeadPosition(); p;) {
    // GetNext moves the position on, so the entry's own position is kept for the return. The
    // comparison is exact, unlike SameName, and a null text looks for an empty entry.
    const POSITION at = p;
    if (list.GetNext(p) == (text ? text : "")) return at;
  }
  return nullptr;
}

CString StringAt(const CStringList& list, int index) {
  // Checked first because GetAt needs a valid position.
  if (index < 0 || index >= list.GetCount()) return CString();
  return list.GetAt(list.FindIndex(index));
}

bool IsValidInteger(std::string_view text, long long& number) {
  return Guarded("IsValidInteger", false, [&]() -> bool {
    text = ov::trimBlanks(text);
    int signs = 0, digits = 0;
    for (char c : text) {
      if (c >= '0' && c <= '9')
        ++digits;
      else if (c == '+' || c == '-')
        ++signs;
      else
        return false;
    }
    if (digits == 0 || signs > 1) return false;
    // Copied because strtoll needs a closing zero, which a view does not promise. A number too
    // large for the type comes back as its nearest limit, still reported as valid.
    number = std::strtoll(std::string(text).c_str(), nullptr, 10);
    return true;
  });
}

bool IsValidReal(std::string_view text, double& number) {
  return Guarded("IsValidReal", false, [&]() -> bool {
    text = ov::trimBlanks(text);
    int digits = 0, points = 0, exponents = 0, plus = 0, minus = 0;
    for (char c : text) {
      if (c >= '0' && c <= '9')
        ++digits;
      else if (c == '.')
        ++points;
      else if (c == 'e' || c == 'E')
        ++exponents;
      else if (c == '+')
        ++plus;
      else if (c == '-')
        ++minus;
      else
        return false;
    }
    // Signs are counted over the whole text, exponent included: "1e-5" passes, while "-1e-5" has
    // two minus signs and is refused. On refusal the number keeps its old value.
    if (digits == 0 || points > 1 || exponents > 1 || plus > 1 || minus > 1 || (plus && minus)) return false;
    number = std::strtod(std::string(text).c_str(), nullptr);
    return true;
  });
}
