#include "tabledriver/values/TextHelpers.h"

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return text;
}

std::string_view withoutQuotes(std::string_view text) {
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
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
      i = close;
      continue;
    }
    if (text[i] == separator) return i;
  }
  return std::string_view::npos;
}

}  // namespace

std::unique_ptr<CStringList> SplitQuoted(std::string_view text, char separator) {
  text = trimmed(text);
  if (text.empty()) return nullptr;
  auto list = std::make_unique<CStringList>();
  if (text.find(separator) == std::string_view::npos) {
    list->AddTail(std::string(withoutQuotes(text)).c_str());
    return list;
  }
  std::string_view rest = text;
  for (;;) {
    std::size_t at = unquotedSeparator(rest, separator);
    if (at == std::string_view::npos) {
      list->AddTail(std::string(withoutQuotes(rest)).c_str());
      break;
    }
    list->AddTail(std::string(withoutQuotes(rest.substr(0, at))).c_str());
    rest.remove_prefix(at + 1);
    while (!rest.empty() && isSpace(rest.front())) rest.remove_prefix(1);
  }
  return list;
}

std::string CopyFieldText(std::string_view text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return std::string(text);
  std::size_t length = maxBytes;
  while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
  return std::string(text.substr(0, length));
}

std::string ReplaceSubstring(std::string_view text, std::string_view part, std::string_view replacement) {
  if (part.empty()) return std::string(text);
  std::string out;
  std::size_t from = 0;
  for (std::size_t at; (at = text.find(part, from)) != std::string_view::npos; from = at + part.size()) {
    out.append(text.substr(from, at - from));
    out.append(replacement);
  }
  out.append(text.substr(from));
  return out;
}

std::string PipeToLineBreaks(std::string_view text) { return ReplaceSubstring(text, "|", "\r\n"); }

std::string LineBreaksToPipes(std::string_view text) { return ReplaceSubstring(text, "\r\n", "|"); }
