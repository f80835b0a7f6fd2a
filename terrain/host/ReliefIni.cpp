#include "terrain/host/ReliefIni.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <optional>
#include <unordered_map>

#include "platform/win/Path.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/SystemCalls.h"

namespace ov::terrain {

namespace {

constexpr std::size_t kMaxKeyLength = 20;

// The file's lines, each with a line end (a last line without one gets it).
std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start) + "\n");
      break;
    }
    lines.push_back(text.substr(start, end + 1 - start));
    start = end + 1;
  }
  return lines;
}

std::optional<std::vector<std::string>> read_lines(const std::string& path) {
  const auto bytes = ansi_read_file(path.c_str());
  if (!bytes) return std::nullopt;
  return split_lines(from_text_mode(*bytes));
}

bool is_comment(const std::string& line) { return !line.empty() && line[0] == ';'; }

// A section header starts with '[' (after blanks); a '[' inside a value
// does not end a section.
bool is_header(const std::string& line) {
  const std::size_t first = line.find_first_not_of(" \t");
  return first != std::string::npos && line[first] == '[';
}

std::string header_name(const std::string& line) {
  const std::size_t open = line.find('[');
  const std::size_t close = line.find(']', open);
  if (open == std::string::npos) return {};
  return line.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
}

IniLine make_line(std::string text) {
  IniLine line;
  line.key = text.substr(0, std::min(text.find('='), kMaxKeyLength));
  line.text = std::move(text);
  return line;
}

IniSection read_section(const std::vector<std::string>& lines, const char* name) {
  IniSection section;
  section.name = name;
  const std::string header = "[" + section.name + "]";
  std::size_t i = 0;
  while (i < lines.size() &&
         (is_comment(lines[i]) || !is_header(lines[i]) || lines[i].find(header) == std::string::npos)) {
    ++i;
  }
  for (++i; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (is_comment(line)) continue;
    if (is_header(line)) break;
    if (line.find('=') != std::string::npos) section.lines.push_back(make_line(line));
  }
  return section;
}

bool starts_with_key(const std::string& text, const char* key) {
  const std::size_t n = std::strlen(key);
  return text.size() > n && text.compare(0, n, key) == 0 && text[n] == '=';
}

void set_line(IniSection* section, const char* key, const std::string& value) {
  if (!section || !key) return;
  IniLine* line = ini_add_key(section, key);
  *line = make_line(std::string(key) + "=" + value + "\n");
}

// The text before a key line's first '=': the key a list line stands for.
std::string line_key(const std::string& text) { return text.substr(0, text.find('=')); }

// The working copy of the sections while the file is rewritten.
class PendingSections {
 public:
  explicit PendingSections(const IniSectionList& list) : sections_(list.sections) {}

  // The section of exactly that name, or null.
  IniSection* find(const std::string& name) {
    for (IniSection& s : sections_) {
      if (s.name == name) return &s;
    }
    return nullptr;
  }
  // Makes the section the one whose key lines are being replaced: its lines
  // are looked up by key from here on, each key's lines in list order.
  void enter(IniSection* section) {
    by_key_.clear();
    if (!section) return;
    for (auto it = section->lines.begin(); it != section->lines.end(); ++it)
      by_key_[line_key(it->text)].push_back(it);
  }
  // Writes the list's next line of the key in the entered section and takes
  // it out; false when it has none left (the caller removed the key).
  bool take(IniSection* section, const std::string& key, std::string& out) {
    auto found = by_key_.find(key);
    if (found == by_key_.end() || found->second.empty()) return false;
    std::deque<std::list<IniLine>::iterator>& lines = found->second;
    out += lines.front()->text;
    section->lines.erase(lines.front());
    lines.pop_front();
    return true;
  }
  // Writes the lines of a section not written yet and forgets the section.
  void flush(IniSection* section, std::string& out) {
    for (const IniLine& line : section->lines) out += line.text;
    sections_.remove_if([&](const IniSection& s) { return &s == section; });
    by_key_.clear();
  }
  std::list<IniSection>& rest() { return sections_; }

 private:
  std::list<IniSection> sections_;
  std::unordered_map<std::string, std::deque<std::list<IniLine>::iterator>> by_key_;
};

// A section runs from its header to the next header, as read_section reads
// it: a blank line inside it does not end it, or a key after the blank line
// would be written once from the list and once more as it stood. The list's
// new keys go to the section's end, before the blank lines, comments and
// other lines that close it.
std::string merged_text(const std::vector<std::string>& lines, const IniSectionList& list) {
  PendingSections pending(list);
  IniSection* current = nullptr;
  std::string out;
  std::string held;  // the lines of the current section since its last key line
  const auto close_section = [&] {
    if (current) pending.flush(current, out);
    current = nullptr;
    out += held;
    held.clear();
  };
  for (const std::string& line : lines) {
    if (!is_comment(line) && is_header(line)) {
      close_section();
      current = pending.find(header_name(line));
      pending.enter(current);
      out += line;
      continue;
    }
    const std::size_t equals = line.find('=');
    if (!current || is_comment(line) || equals == std::string::npos) {
      (current ? held : out) += line;
      continue;
    }
    out += held;
    held.clear();
    pending.take(current, line.substr(0, equals), out);  // a key the caller removed is dropped
  }
  close_section();
  for (const IniSection& section : pending.rest()) {
    out += "\n[" + section.name + "]\n";
    for (const IniLine& line : section.lines) out += line.text;
  }
  return out;
}

}  // namespace

bool user_ini_path(std::string& path) {
  ResBufPtr args(acutBuildList(RTSTR, "ovax_GetUserIniFile", RTSTR, "RELIEF?", RTSTR, "relief.ini", 0));
  resbuf* answer = nullptr;
  const int rc = ads_invoke(args.get(), &answer);
  ResBufPtr owned(answer);
  if (rc != RTNORM || !answer || answer->restype != RTSTR || !answer->resval.rstring) return false;
  path = answer->resval.rstring;
  return !path.empty();
}

std::unique_ptr<IniSectionList> ini_read(const char* path, std::initializer_list<const char*> names) {
  std::optional<std::vector<std::string>> lines;
  if (path) lines = read_lines(path);
  if (!lines) {
    std::string userPath;
    if (!user_ini_path(userPath)) return nullptr;
    lines = read_lines(userPath);
    if (!lines) {
      if (path)
        ads_printf("\nKann Datei %s nicht öffnen! F4", userPath.c_str());
      else
        ads_printf("\nKann INI-Datei nicht öffnen! F2");
      return nullptr;
    }
  }
  auto list = std::make_unique<IniSectionList>();
  for (const char* name : names) {
    if (name) list->sections.push_back(read_section(*lines, name));
  }
  return list;
}

IniSection* ini_find_section(IniSectionList* list, const char* name) {
  if (!list || !name) return nullptr;
  const std::size_t n = std::strlen(name);
  for (IniSection& section : list->sections) {
    if (section.name.compare(0, n, name) == 0) return &section;
  }
  return nullptr;
}

IniLine* ini_find_key(IniSection* section, const char* key) {
  if (!section || !key) return nullptr;
  for (IniLine& line : section->lines) {
    if (starts_with_key(line.text, key)) return &line;
  }
  return nullptr;
}

const char* ini_get_value(IniSection* section, const char* key) {
  const IniLine* line = ini_find_key(section, key);
  if (!line) return nullptr;
  return line->text.c_str() + line->text.find('=') + 1;
}

IniLine* ini_add_key(IniSection* section, const char* key) {
  if (!section) return nullptr;
  if (IniLine* line = ini_find_key(section, key)) return line;
  section->lines.push_back(IniLine{});
  return &section->lines.back();
}

void ini_set_int(IniSection* section, const char* key, int value) {
  set_line(section, key, std::to_string(value));
}

void ini_set_double(IniSection* section, const char* key, double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%g", value);
  set_line(section, key, text);
}

void ini_set_string(IniSection* section, const char* key, const char* value) {
  if (!value) return;
  set_line(section, key, value);
}

void ini_set_strings(IniSection* section, const std::vector<std::pair<std::string, std::string>>& pairs) {
  if (!section) return;
  // Each key's first line, looked up once instead of a walk per key.
  std::unordered_map<std::string, IniLine*> lines;
  for (IniLine& line : section->lines) {
    if (line.text.find('=') != std::string::npos) lines.emplace(line_key(line.text), &line);
  }
  for (const auto& [key, value] : pairs) {
    IniLine*& line = lines[key];
    if (!line) {
      section->lines.push_back(IniLine{});
      line = &section->lines.back();
    }
    *line = make_line(key + "=" + value + "\n");
  }
}

std::string ini_backup_path(const std::string& path) {
  const PathParts parts = splitPath(path);
  return parts.drive + parts.dir + parts.fname + ".BAK";
}

bool ini_write(const IniSectionList* list, const char* path) {
  if (!list || list->sections.empty()) {
    ads_printf("\nNichts gesichert");
    return false;
  }
  std::string target;
  if (path)
    target = path;
  else if (!user_ini_path(target))
    return false;

  std::vector<std::string> lines;
  if (ansi_file_exists(target.c_str())) {
    const auto old = read_lines(target);
    const std::string backup = ini_backup_path(target);
    if (!old || !ansi_copy_file(target.c_str(), backup.c_str())) {
      ads_printf("\nKann Sicherungsdatei %s nicht anlegen! Nichts gesichert", backup.c_str());
      return false;
    }
    lines = *old;
  }
  if (!ansi_write_text(target.c_str(), merged_text(lines, *list))) {
    ads_printf("\nKann Datei %s nicht schreiben (%s)! Nichts gesichert", target.c_str(),
               ansi_write_failure(target.c_str()).c_str());
    return false;
  }
  return true;
}

}  // namespace ov::terrain
