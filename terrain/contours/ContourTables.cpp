/*
 * Moves named contour tables between the lines of an ini section, lists of classes, and .rli files
 * the user picks. Nothing is kept between calls: a change reads the section, edits it in memory
 * and writes it back, so keys that are not touched survive. Reading and writing tables go through
 * the parser and the formatter, while export and import carry the values over as plain text
 * without turning them into classes.
 */
#include "terrain/contours/ContourTables.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "platform/mfc/FileDialog.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/ReliefIni.h"
#include "terrain/host/SystemCalls.h"

namespace ov::terrain {
namespace {

constexpr const char* kRliHeader = "#Altivex Isotables 3.5";
constexpr const char* kRliFilter = "Altivex Isolinientabellendatei (*.rli)|*.rli|Alle Dateien (*.*)|*.*||";

// (key, value) of every line of the section, in file order.
std::vector<std::pair<std::string, std::string>> section_entries(IniSection* section) {
  // A null section gives no entries, so callers can pass on the result of ini_find_section
  // unchecked. The key ends at the first '=', and later ones stay in the value; lines without one
  // are skipped.
  std::vector<std::pair<std::string, std::string>> entries;
  if (!section) return entries;
  for (const IniLine& line : section->lines) {
    const std::size_t equals = line.text.find('=');
    if (equals == std::string::npos) continue;
    std::string value = line.text.substr(equals + 1);
    value = value.substr(0, value.find_first_of("\r\n"));
    entries.emplace_back(line.text.substr(0, equals), std::move(value));
  }
  return entries;
}

std::unique_ptr<IniSectionList> read_section() { return ini_read(nullptr, {kContourTableSection}); }

// Sets the keys into the section, read first so that its other keys stay.
void write_entries(const std::vector<std::pair<std::string, std::string>>& entries) {
  // When nothing could be read, an empty list takes its place, so that a first table can still be
  // stored.
  std::unique_ptr<IniSectionList> list = read_section();
  if (!list) {
    list = std::make_unique<IniSectionList>();
  }
  IniSection* section = ini_find_section(list.get(), kContourTableSection);
  if (!section) {
    list->sections.push_back(IniSection{kContourTableSection, {}});
    section = &list->sections.back();
  }
  for (const auto& [key, value] : entries) ini_set_string(section, key.c_str(), value.c_str());
  ini_write(list.get());
}

}  // namespace

std::vector<ContourClass> parse_contour_table_value(const std::string& value) {
  // Empty fields are kept, because a field's place decides what it means. "5,1,*,1,3" splits into
  // five fields and gives the one class 5, 1, "*"; the last two make no triple and are dropped. An
  // empty value is one empty field and gives no class.
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = value.find(',', start);
    fields.push_back(value.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  std::vector<ContourClass> classes;
  for (std::size_t i = 0; i + 2 < fields.size(); i += 3)
    classes.push_back({std::atof(fields[i].c_str()), std::atoi(fields[i + 1].c_str()), fields[i + 2]});
  return classes;
}

std::string format_contour_table_value(const std::vector<ContourClass>& classes) {
  // Two classes 5, 1, "*" and 1, -1, "*" become "5,1,*,1,-1,*". The value is empty just before the
  // first class, which is how the joining comma is chosen. The linetype is appended outside the
  // buffer, so its length is not bound by it.
  std::string value;
  for (const ContourClass& c : classes) {
    char text[64];
    std::snprintf(text, sizeof text, value.empty() ? "%lg,%d," : ",%lg,%d,", c.interval, c.colour);
    value += text;
    value += c.linetype;
  }
  return value;
}

const char* contour_table_name_problem(const std::string& name) {
  if (name.empty()) return "Bitte einen Namen für die Tabelle angeben.";
  // Control characters (DEL among them) are no part of a name a user can
  // read or type again, and relief.ini would not give them back alike.
  for (const char c : name)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
      return "Der Tabellenname darf keine Steuerzeichen enthalten.";
  // '=' would end the key early in relief.ini and ':' the name in an .rli line, and import skips a
  // line that begins with '#'.
  if (name.find_first_of("=:\r\n") != std::string::npos || name[0] == '[' || name[0] == ';' || name[0] == '#')
    return "Der Tabellenname darf weder =, : noch einen Zeilenumbruch enthalten und nicht mit [, ; oder # "
           "beginnen.";
  return nullptr;
}

std::vector<ContourTable> read_contour_tables() {
  std::vector<ContourTable> tables;
  std::unique_ptr<IniSectionList> list = read_section();
  if (!list) return tables;
  for (auto& [key, value] : section_entries(ini_find_section(list.get(), kContourTableSection))) {
    std::vector<ContourClass> classes = parse_contour_table_value(value);
    if (!classes.empty()) tables.push_back({key, std::move(classes)});
  }
  return tables;
}

void write_contour_tables(const std::vector<ContourTable>& tables) {
  // Names are not checked here, so contour_table_name_problem has to be asked before. A table
  // without classes gets an empty value, which read_contour_tables then leaves out.
  std::vector<std::pair<std::string, std::string>> entries;
  for (const ContourTable& table : tables)
    entries.emplace_back(table.name, format_contour_table_value(table.classes));
  write_entries(entries);
}

void delete_contour_table(const std::string& name) {
  std::unique_ptr<IniSectionList> list = read_section();
  if (!list) return;
  IniSection* section = ini_find_section(list.get(), kContourTableSection);
  // Returns before the write, so relief.ini is not rewritten when the name is no key.
  if (!section || !ini_find_key(section, name.c_str())) return;
  // The '=' belongs to the comparison: deleting "Weg" takes "Weg=..." but leaves "Wege=..." in
  // place.
  section->lines.remove_if(
      [&](const IniLine& line) { return line.text.compare(0, name.size() + 1, name + "=") == 0; });
  ini_write(list.get());
}

int cmd_export_contour_tables() {
  CFileDialog dialog(FALSE, "rli", nullptr, OFN_OVERWRITEPROMPT, ansi_to_wide(kRliFilter).c_str(),
                     acad_main_wnd());
  if (dialog.DoModal() != IDOK) return RTNORM;
  const std::string path = wide_to_ansi(dialog.GetPathName().GetString());
  // The header starts with '#', so import passes over it like a comment; without a section the
  // file holds just this line.
  std::string text = std::string(kRliHeader) + "\n";
  if (std::unique_ptr<IniSectionList> list = read_section())
    for (const auto& [key, value] : section_entries(ini_find_section(list.get(), kContourTableSection)))
      text += key + ":" + value + "\n";
  if (!ansi_write_text(path.c_str(), text))
    ads_printf("\nDatei %s kann nicht geschrieben werden: %s.", path.c_str(),
               ansi_write_failure(path.c_str()).c_str());
  return RTNORM;
}

int cmd_import_contour_tables() {
  CFileDialog dialog(TRUE, "rli", nullptr, OFN_FILEMUSTEXIST, ansi_to_wide(kRliFilter).c_str(),
                     acad_main_wnd());
  if (dialog.DoModal() != IDOK) return RTNORM;
  const std::string path = wide_to_ansi(dialog.GetPathName().GetString());
  const std::optional<std::string> bytes = ansi_read_file(path.c_str());
  if (!bytes) return RTNORM;
  std::vector<std::pair<std::string, std::string>> entries;
  // A table named again replaces the earlier one in place: the count is of
  // the distinct tables the file brings.
  std::map<std::string, std::size_t> by_name;
  const std::string_view text = *bytes;
  std::size_t start = 0;
  while (start < text.size()) {
    // A line ends at CR LF, LF or a CR alone.
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    // The cap shortens what is kept of a long line, not the step to the next: start moves on from
    // the real line end, so the rest is not read as a line of its own.
    const std::string line(text.substr(start, std::min<std::size_t>(end - start, 7999)));
    // At the end of the text the comparison sees an empty rest, start lands one past the size and
    // the loop ends.
    start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    if (line.empty() || line[0] == '#') continue;
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string name = line.substr(0, colon);
    std::string value = line.substr(colon + 1);
    if (contour_table_name_problem(name)) continue;  // a key relief.ini could not give back
    // entries.size() is the index the new entry is about to get, so it must be taken before the
    // push. For the names A, B, A the third emplace adds nothing and finds index 0, whose value is
    // then replaced: two tables are counted.
    const auto [at, added] = by_name.emplace(name, entries.size());
    if (added)
      entries.emplace_back(std::move(name), std::move(value));
    else
      entries[at->second].second = std::move(value);
  }
  for (const auto& [name, value] : entries) ads_printf("\nName:%s : Line:%s", name.c_str(), value.c_str());
  // A file without a usable line leaves relief.ini unwritten, and the count of 0 is still
  // reported.
  if (!entries.empty()) write_entries(entries);
  ads_printf("\nEs wurden %d Farbtabellen importiert.", static_cast<int>(entries.size()));
  return RTNORM;
}

}  // namespace ov::terrain
