/*
 * Holds an INI text as sections of raw lines and answers key requests by scanning those lines. The
 * constructor passes a loaded file to SetStrings, which does the parsing and replaces what was
 * held before. Reads and DeleteKey start from sections_.find and cope with an unknown section,
 * while WriteString uses ensure and so has one to write to.
 */
#include "postinstall/OVAXMemIniFile.h"

#include "platform/vcl/Utilities.h"

namespace {

// Without "=" find gives npos and the whole line comes back, so both callers test for "=" first.
std::string namePart(const std::string& line) { return line.substr(0, line.find('=')); }

}  // namespace

TOVAXMemIniFile::TOVAXMemIniFile(std::string fileName) : TCustomIniFile(std::move(fileName)) {
  if (FileName().empty() || !FileExists(FileName())) return;
  TStringList lines;
  lines.LoadFromFile(FileName());
  SetStrings(lines);
}

void TOVAXMemIniFile::SetStrings(const TStrings& lines) {
  Clear();
  ov::vcl::IniSections::Section* current = nullptr;
  for (int i = 0; i < lines.Count(); ++i) {
    const std::string line = Trim(lines[i]);
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      const std::size_t close = line.find(']');
      // A skipped "[abc" leaves current as it was, so the lines after it still join the section
      // before.
      if (close == std::string::npos) continue;
      current = &sections_.append(line.substr(1, close - 1));
      continue;
    }
    if (current) current->lines.Add(line);
  }
}

int TOVAXMemIniFile::indexOfKey(const TStringList& lines, const std::string& key) {
  for (int i = 0; i < lines.Count(); ++i)
    if (lines[i].find('=') != std::string::npos && SameText(namePart(lines[i]), key)) return i;
  return -1;
}

std::string TOVAXMemIniFile::ReadString(const std::string& section, const std::string& key,
                                        const std::string& def) {
  const auto* s = sections_.find(section);
  if (!s) return def;
  const int i = indexOfKey(s->lines, key);
  return i < 0 ? def : s->lines.ValueFromIndex(i);
}

void TOVAXMemIniFile::WriteString(const std::string& section, const std::string& key,
                                  const std::string& value) {
  auto& s = sections_.ensure(section);
  const int i = indexOfKey(s.lines, key);
  if (i < 0)
    s.lines.Add(key + "=" + value);
  else
    s.lines.SetString(i, key + "=" + value);
}

void TOVAXMemIniFile::ReadSection(const std::string& section, TStrings& strings) {
  const auto* s = sections_.find(section);
  // Returning before Clear leaves the caller's list as it was; ReadSectionValues empties it in
  // this case.
  if (!s) return;
  strings.Clear();
  for (int i = 0; i < s->lines.Count(); ++i)
    strings.Add(s->lines[i].find('=') == std::string::npos ? std::string() : namePart(s->lines[i]));
}

void TOVAXMemIniFile::ReadSections(TStrings& strings) { sections_.names(strings); }

void TOVAXMemIniFile::ReadSectionValues(const std::string& section, TStrings& strings) {
  strings.Clear();
  if (const auto* s = sections_.find(section)) strings.Assign(s->lines);
}

void TOVAXMemIniFile::EraseSection(const std::string& section) { sections_.erase(section); }

void TOVAXMemIniFile::DeleteKey(const std::string& section, const std::string& key) {
  auto* s = sections_.find(section);
  if (!s) return;
  const int i = indexOfKey(s->lines, key);
  // Only the first match goes; a later line with the same key is what reads find from then on.
  if (i >= 0) s->lines.Delete(i);
}

void TOVAXMemIniFile::UpdateFile() { sections_.save(FileName()); }
