/*
 * Keeps an INI text in memory as a list of sections, each with its own lines, and builds typed
 * access on top. TMemIniFile's constructor loads the file and SetStrings parses it; after that,
 * reads and writes work on the sections alone until UpdateFile saves them. Reads use find and
 * leave the sections as they are, while WriteString uses ensure and so creates a missing section.
 * TCustomIniFile's typed methods go through the virtual string operations, so they serve other
 * kinds of INI file too.
 */
#include "platform/vcl/IniFile.h"

#include <algorithm>
#include <cstdlib>

#include "platform/vcl/Utilities.h"

namespace ov::vcl {

IniSections::Section* IniSections::find(const std::string& name) const {
  for (const auto& s : sections_)
    if (SameText(s->name, name)) return s.get();
  return nullptr;
}

IniSections::Section& IniSections::append(const std::string& name) {
  // Sections are allocated one by one, so a Section pointer stays valid while the vector grows;
  // SetStrings relies on this for its current section.
  sections_.push_back(std::make_unique<Section>());
  sections_.back()->name = name;
  return *sections_.back();
}

IniSections::Section& IniSections::ensure(const std::string& name) {
  Section* s = find(name);
  return s ? *s : append(name);
}

void IniSections::erase(const std::string& name) {
  const auto it = std::find_if(sections_.begin(), sections_.end(),
                               [&](const auto& s) { return SameText(s->name, name); });
  // Only the first match goes; a later section of the same name is then the one find returns.
  if (it != sections_.end()) sections_.erase(it);
}

void IniSections::names(TStrings& out) const {
  out.Clear();
  for (const auto& s : sections_) out.Add(s->name);
}

void IniSections::save(const std::string& fileName) const {
  TStringList out;
  for (const auto& s : sections_) {
    out.Add("[" + s->name + "]");
    out.AddStrings(s->lines);
    // SetStrings skips empty lines, so these separators do not pile up over repeated loads and
    // saves.
    out.Add("");
  }
  out.SaveToFile(fileName);
}

}  // namespace ov::vcl

int TCustomIniFile::ReadInteger(const std::string& section, const std::string& key, int def) {
  const std::string text = Trim(ReadString(section, key, ""));
  // Needs at least one character after "0x". "0x1F" gives 31; "0x1G" gives def, because parsing
  // stops before the end of the text.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    char* end = nullptr;
    const long value = std::strtol(text.c_str() + 2, &end, 16);
    return *end == '\0' ? static_cast<int>(value) : def;
  }
  return StrToIntDef(text, def);
}

void TCustomIniFile::WriteInteger(const std::string& section, const std::string& key, int value) {
  WriteString(section, key, IntToStr(value));
}

bool TCustomIniFile::ReadBool(const std::string& section, const std::string& key, bool def) {
  // The default travels as 1 or 0, so text that is no number, such as "yes", gives def, while "2"
  // gives true.
  return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void TCustomIniFile::WriteBool(const std::string& section, const std::string& key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

bool TCustomIniFile::SectionExists(const std::string& section) {
  TStringList keys;
  ReadSections(keys);
  return keys.IndexOf(section) >= 0;
}

bool TCustomIniFile::ValueExists(const std::string& section, const std::string& key) {
  TStringList keys;
  ReadSection(section, keys);
  return keys.IndexOf(key) >= 0;
}

TMemIniFile::TMemIniFile(std::string fileName) : TCustomIniFile(std::move(fileName)) {
  // A missing file is no error: the object starts without sections.
  if (!FileExists(FileName())) return;
  TStringList lines;
  lines.LoadFromFile(FileName());
  SetStrings(lines);
}

void TMemIniFile::SetStrings(const TStrings& strings) {
  sections_.clear();
  ov::vcl::IniSections::Section* current = nullptr;
  for (int i = 0; i < strings.Count(); ++i) {
    const std::string line = Trim(strings[i]);
    // Comments are not stored, so UpdateFile writes the file without them.
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[' && line.back() == ']') {
      // A repeated header makes a second section: lookups stop at the first, yet both are saved.
      current = &sections_.append(line.substr(1, line.size() - 2));
      continue;
    }
    // Lines before the first header belong to no section and are dropped.
    if (!current) continue;
    // Splits at the first "=", so "path = a=b" is stored as "path=a=b" with the value "a=b".
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos)
      current->lines.Add(line);
    else
      current->lines.Add(Trim(line.substr(0, eq)) + "=" + Trim(line.substr(eq + 1)));
  }
}

std::string TMemIniFile::ReadString(const std::string& section, const std::string& key,
                                    const std::string& def) {
  const auto* s = sections_.find(section);
  if (!s) return def;
  // def stands in for a missing section or key, not for a key whose value is blank.
  const int i = s->lines.IndexOfName(key);
  return i < 0 ? def : s->lines.ValueFromIndex(i);
}

void TMemIniFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
  auto& s = sections_.ensure(section);
  const int i = s.lines.IndexOfName(key);
  // An existing key is replaced where it stands, keeping the order of lines; a new one goes last.
  if (i < 0)
    s.lines.Add(key + "=" + value);
  else
    s.lines.SetString(i, key + "=" + value);
}

void TMemIniFile::ReadSection(const std::string& section, TStrings& strings) {
  // Cleared first, so an unknown section gives an empty list, not the caller's old content.
  strings.Clear();
  if (const auto* s = sections_.find(section))
    for (int i = 0; i < s->lines.Count(); ++i)
      if (s->lines[i].find('=') != std::string::npos) strings.Add(s->lines.Names(i));
}

void TMemIniFile::ReadSections(TStrings& strings) { sections_.names(strings); }

void TMemIniFile::ReadSectionValues(const std::string& section, TStrings& strings) {
  strings.Clear();
  // Hands over the lines whole, including those without "=" that ReadSection leaves out.
  if (const auto* s = sections_.find(section)) strings.Assign(s->lines);
}

void TMemIniFile::EraseSection(const std::string& section) { sections_.erase(section); }

void TMemIniFile::DeleteKey(const std::string& section, const std::string& key) {
  if (auto* s = sections_.find(section)) {
    const int i = s->lines.IndexOfName(key);
    if (i >= 0) s->lines.Delete(i);
  }
}

void TMemIniFile::UpdateFile() { sections_.save(FileName()); }
