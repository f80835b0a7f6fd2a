#include "platform/win/IniDocument.h"

#include "platform/win/CodePage.h"

namespace ov {

namespace {

constexpr std::string_view kBlanks = " \t\r\v\f";

enum class LineKind { Blank, Comment, Section, Entry, Other };

struct LineInfo {
  LineKind kind = LineKind::Blank;
  std::string_view name;   // Section: its name; Entry: its key
  std::string_view value;  // Entry: the value as written, trimmed
};

LineInfo classify(std::string_view line) {
  LineInfo info;
  const std::string_view t = IniDocument::trim(line);
  if (t.empty()) return info;
  if (t[0] == ';') {
    info.kind = LineKind::Comment;
    return info;
  }
  if (t[0] == '[') {
    info.kind = LineKind::Section;
    // The name ends at the last ']'; a header without one runs to the line's end.
    const std::size_t close = t.rfind(']');
    info.name = IniDocument::trim(close == std::string_view::npos ? t.substr(1) : t.substr(1, close - 1));
    return info;
  }
  const std::size_t eq = t.find('=');
  if (eq == std::string_view::npos) {
    info.kind = LineKind::Other;
    return info;
  }
  info.kind = LineKind::Entry;
  info.name = IniDocument::trim(t.substr(0, eq));
  info.value = IniDocument::trim(t.substr(eq + 1));
  return info;
}

std::string_view stripQuotes(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    return value.substr(1, value.size() - 2);
  return value;
}

bool hasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

std::string entryLine(std::string_view key, std::string_view value) {
  std::string line(key);
  line += '=';
  line += value;
  return line;
}

}  // namespace

std::string_view IniDocument::trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

IniDocument IniDocument::parse(std::string_view text) {
  IniDocument doc;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::string& stored = doc.lines_.emplace_back();
    stored.reserve(line.size());
    for (char c : line)
      if (c != '\0') stored += c;
    pos = end + 1;
  }
  return doc;
}

std::string IniDocument::text() const {
  std::string out;
  for (const std::string& line : lines_) {
    out += line;
    out += "\r\n";
  }
  return out;
}

std::vector<IniDocument::Section> IniDocument::findSections(std::string_view name) const {
  std::vector<Section> found;
  const std::string_view wanted = trim(name);
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const LineInfo info = classify(lines_[i]);
    if (info.kind != LineKind::Section) continue;
    if (!found.empty() && found.back().end == 0) found.back().end = i;
    if (utf8EqualNoCase(info.name, wanted)) found.push_back({i, 0});
  }
  if (!found.empty() && found.back().end == 0) found.back().end = lines_.size();
  return found;
}

std::size_t IniDocument::findEntry(const Section& section, std::string_view key) const {
  const std::string_view wanted = trim(key);
  for (std::size_t i = section.header + 1; i < section.end; ++i) {
    const LineInfo info = classify(lines_[i]);
    if (info.kind == LineKind::Entry && utf8EqualNoCase(info.name, wanted)) return i;
  }
  return std::string::npos;
}

bool IniDocument::hasSection(std::string_view section) const { return !findSections(section).empty(); }

std::optional<std::string> IniDocument::value(std::string_view section, std::string_view key) const {
  const auto sections = findSections(section);
  if (sections.empty()) return std::nullopt;
  const std::size_t line = findEntry(sections.front(), key);
  if (line == std::string::npos) return std::nullopt;
  return std::string(stripQuotes(classify(lines_[line]).value));
}

std::vector<std::string> IniDocument::sectionNames() const {
  std::vector<std::string> names;
  for (const std::string& line : lines_) {
    const LineInfo info = classify(line);
    if (info.kind != LineKind::Section) continue;
    bool seen = false;
    for (const std::string& n : names) seen = seen || utf8EqualNoCase(n, info.name);
    if (!seen) names.emplace_back(info.name);
  }
  return names;
}

std::vector<std::string> IniDocument::keyNames(std::string_view section) const {
  std::vector<std::string> names;
  for (const auto& [key, value] : entries(section)) {
    bool seen = false;
    for (const std::string& n : names) seen = seen || utf8EqualNoCase(n, key);
    if (!seen) names.push_back(key);
  }
  return names;
}

std::vector<std::pair<std::string, std::string>> IniDocument::entries(std::string_view section) const {
  std::vector<std::pair<std::string, std::string>> out;
  const auto sections = findSections(section);
  if (sections.empty()) return out;
  for (std::size_t i = sections.front().header + 1; i < sections.front().end; ++i) {
    const LineInfo info = classify(lines_[i]);
    if (info.kind == LineKind::Entry && !info.name.empty()) out.emplace_back(info.name, info.value);
  }
  return out;
}

void IniDocument::setValue(std::string_view section, std::string_view key, std::string_view value) {
  const std::string_view name = trim(key);
  const auto sections = findSections(section);
  if (sections.empty()) {
    lines_.push_back("[" + std::string(trim(section)) + "]");
    lines_.push_back(entryLine(name, value));
    return;
  }
  const Section& s = sections.front();
  const std::size_t existing = findEntry(s, name);
  if (existing != std::string::npos) {
    // Keep the key as it is spelled in the file.
    const std::string spelled(classify(lines_[existing]).name);
    lines_[existing] = entryLine(spelled, value);
    return;
  }
  std::size_t after = s.header;
  for (std::size_t i = s.header + 1; i < s.end; ++i) {
    const LineKind kind = classify(lines_[i]).kind;
    if (kind == LineKind::Entry || kind == LineKind::Other) after = i;
  }
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(after + 1), entryLine(name, value));
}

bool IniDocument::removeKey(std::string_view section, std::string_view key) {
  bool removed = false;
  auto sections = findSections(section);
  // Back to front, so earlier indices stay valid.
  for (auto s = sections.rbegin(); s != sections.rend(); ++s) {
    for (std::size_t i = s->end; i-- > s->header + 1;) {
      const LineInfo info = classify(lines_[i]);
      if (info.kind == LineKind::Entry && utf8EqualNoCase(info.name, trim(key))) {
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i));
        removed = true;
      }
    }
  }
  return removed;
}

bool IniDocument::removeSection(std::string_view section) {
  const auto sections = findSections(section);
  for (auto s = sections.rbegin(); s != sections.rend(); ++s)
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(s->header),
                 lines_.begin() + static_cast<std::ptrdiff_t>(s->end));
  return !sections.empty();
}

void IniDocument::replaceSection(std::string_view section, const std::vector<std::string>& newLines) {
  const auto sections = findSections(section);
  if (sections.empty()) {
    lines_.push_back("[" + std::string(trim(section)) + "]");
    lines_.insert(lines_.end(), newLines.begin(), newLines.end());
    return;
  }
  const Section& s = sections.front();
  std::size_t bodyEnd = s.end;
  while (bodyEnd > s.header + 1 && classify(lines_[bodyEnd - 1]).kind == LineKind::Blank) --bodyEnd;
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(s.header + 1),
               lines_.begin() + static_cast<std::ptrdiff_t>(bodyEnd));
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(s.header + 1), newLines.begin(), newLines.end());
}

bool IniDocument::isValidSectionName(std::string_view name) {
  return !hasLineBreak(name) && name.find('\0') == std::string_view::npos;
}

bool IniDocument::isValidKeyName(std::string_view name) {
  const std::string_view t = trim(name);
  if (hasLineBreak(name) || name.find('\0') != std::string_view::npos) return false;
  if (t.find('=') != std::string_view::npos) return false;
  return t.empty() || (t[0] != ';' && t[0] != '[');
}

bool IniDocument::isValidValue(std::string_view value) {
  return !hasLineBreak(value) && value.find('\0') == std::string_view::npos;
}

}  // namespace ov
