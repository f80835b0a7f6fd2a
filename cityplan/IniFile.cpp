/*
 * Keeps an INI text as an ordered list of sections with one entry per line, so that look-ups,
 * changes and writing work on memory. Opening resolves the path and Parse feeds the file line by
 * line to addLine, which builds the sections. SetValue raises the dirty flag when something really
 * changed, and Save clears it after a successful write. The destructor uses that flag to decide
 * whether to write, so a change is stored even without an explicit Save as long as write-on-close
 * is on.
 */
#include "cityplan/IniFile.h"

#include <cstdio>

#include "cityplan/AdsUtil.h"
#include "platform/win/CodePage.h"
#include "platform/win/FileSystem.h"
#include "platform/win/WhiteSpace.h"

namespace ov::cityplan {

namespace {

// Lines are read in pieces of at most this many characters, as a fixed
// line buffer reads them: a longer line becomes several lines.
constexpr std::size_t kMaxLineRead = 199;

int kindOf(const IniEntry& e) {
  if (e.key.empty()) return IniEntry::kOther;
  return e.value.empty() ? IniEntry::kKeyOnly : IniEntry::kKeyValue;
}

}  // namespace

IniFile::IniFile() { writeOnClose_ = false; }

IniFile::IniFile(const std::string& path, bool createIfMissing, bool backup, char separator)
    : separator_(separator), createIfMissing_(createIfMissing), backup_(backup) {
  if (takePath(path)) Parse();
}

IniFile::~IniFile() {
  // The derived part is already gone when this runs, so a derived class with another kind of
  // storage must write in its own destructor.
  if (dirty_ && writeOnClose_ && !path_.empty()) IniFile::Save();
}

bool IniFile::takePath(const std::string& path) {
  path_ = path;
  if (createIfMissing_ && !path_.empty() && !isRegularFile(path_)) {
    // Append mode creates the file but does not cut off content should the file exist after all.
    if (FILE* f = std::fopen(resolvePath(path_).c_str(), "a")) std::fclose(f);
  }
  ok_ = locateFile(path_, false);
  return ok_;
}

bool IniFile::Reload() {
  if (path_.empty()) return false;
  Parse();
  return ok_;
}

bool IniFile::Open(const std::string& path) {
  if (takePath(path)) Parse();
  return ok_;
}

bool IniFile::SaveAs(const std::string& path) {
  // Pending changes go to the old path first; after that path_ names the new file, and later saves
  // go there.
  if (dirty_ && !path_.empty()) Save();
  path_ = path;
  return Save();
}

bool IniFile::Parse() {
  if (path_.empty()) return false;
  std::string text;
  if (!readTextFile(path_, text)) return false;
  // The old sections are dropped only after the text was read, so a failed read leaves them in
  // place.
  beginText();
  for (const std::string& line : readPieces(text, kMaxLineRead)) addLine(line);
  return true;
}

IniEntry IniFile::parseEntry(const std::string& trimmedLine) {
  IniEntry entry;
  const std::size_t eq = trimmedLine.find('=');
  // A line without '=' or with nothing before it has no key and gives an empty kOther entry. "a =
  // b=c" splits at the first '=' into key "a" and value "b=c".
  if (eq == std::string::npos || eq == 0) return entry;
  entry.key = std::string(trimBlanks(std::string_view(trimmedLine).substr(0, eq)));
  entry.value = std::string(trimBlanks(std::string_view(trimmedLine).substr(eq + 1)));
  entry.kind = kindOf(entry);
  return entry;
}

void IniFile::addLine(const std::string& line) {
  if (!line.empty() && line[0] == '[') sections_.emplace_back();
  // back() needs at least one section, also when no text was begun beforehand.
  if (sections_.empty()) sections_.emplace_back();
  IniSectionRecord& section = sections_.back();
  const std::string trimmed(trimBlanks(line));
  const std::size_t close = trimmed.find(']');
  if (!trimmed.empty() && trimmed[0] == '[' && close != std::string::npos && close >= 1) {
    // For "[Pfad]" close is 5, so substr(1, 4) gives "Pfad"; text behind the bracket is dropped.
    section.name = trimmed.substr(1, close - 1);
    return;
  }
  section.entries.push_back(parseEntry(trimmed));
}

// Returns the first match, so a second section of the same name is never reached by look-up. The
// pointer is valid until sections_ grows or is cleared.
IniSectionRecord* IniFile::findSection(const std::string& name) {
  for (IniSectionRecord& s : sections_) {
    if (utf8EqualNoCase(s.name, name)) return &s;
  }
  return nullptr;
}

const IniSectionRecord* IniFile::findSection(const std::string& name) const {
  // The search itself changes nothing, and the result goes out as a pointer to const again.
  return const_cast<IniFile*>(this)->findSection(name);
}

bool IniFile::GetValue(const std::string& section, const std::string& key, std::string& value) const {
  value.clear();
  if (const IniSectionRecord* s = findSection(section)) {
    for (const IniEntry& e : s->entries) {
      // Entries without a key are skipped, or a search for an empty key would hit them. The search
      // ends at the first matching key even when its value is empty.
      if (!e.key.empty() && utf8EqualNoCase(e.key, key)) {
        value = e.value;
        break;
      }
    }
  }
  return !value.empty();
}

void IniFile::setChanged(bool changed) {
  // Only ever raises the flag: an assignment without effect must not hide an earlier unsaved
  // change.
  if (changed) dirty_ = true;
}

void IniFile::SetValue(const std::string& section, const std::string& key, const std::string& value) {
  IniEntry entry;
  entry.key = trimBlanks(key);
  entry.value = trimBlanks(value);
  entry.kind = kindOf(entry);
  IniSectionRecord* s = findSection(section);
  if (!s) {
    sections_.push_back(IniSectionRecord{section, {entry}});
    setChanged(true);
    return;
  }
  for (IniEntry& e : s->entries) {
    // The first entry with the key is overwritten in place, keeping its position and the spelling
    // of its key. The value is compared exactly, so "Ab" to "ab" counts as a change.
    if (e.key.empty() || !utf8EqualNoCase(e.key, entry.key)) continue;
    const bool changed = e.value != entry.value;
    e.value = entry.value;
    e.kind = entry.kind;
    setChanged(changed);
    return;
  }
  s->entries.push_back(entry);
  setChanged(true);
}

void IniFile::Merge(IniFile& target) const {
  for (const IniSectionRecord& s : sections_) {
    for (const IniEntry& e : s.entries) {
      // Keys with an empty value are left out, so they cannot blank a value the target already
      // has; a non-empty value replaces it.
      if (e.kind == IniEntry::kKeyValue) target.SetValue(s.name, e.key, e.value);
    }
  }
}

std::vector<std::string> IniFile::SectionNames() const {
  std::vector<std::string> names;
  for (const IniSectionRecord& s : sections_) names.push_back(s.name);
  return names;
}

std::vector<IniEntry> IniFile::Entries(const std::string& section) const {
  std::vector<IniEntry> entries;
  if (const IniSectionRecord* s = findSection(section)) {
    for (const IniEntry& e : s->entries) {
      if (e.kind == IniEntry::kKeyValue) entries.push_back(e);
    }
  }
  return entries;
}

bool IniFile::Save() {
  if (path_.empty()) return false;
  const std::string file = resolvePath(path_);
  // The file replaced is kept as .IBK (the extension of the file name only:
  // a dot in a folder name is no extension).
  std::string backupPath;
  if (backup_) {
    // A file that is not there cannot be kept: nothing is written.
    if (!isRegularFile(file)) return false;
    const std::string ext = extensionPart(file);
    // Swaps the extension of the file name: with ".ini", "C:\a.b\plan.ini" becomes
    // "C:\a.b\plan.IBK".
    backupPath = file.substr(0, file.size() - ext.size()) + ".IBK";
  }
  std::string text;
  for (const IniSectionRecord& s : sections_) {
    if (s.name.empty() && s.entries.empty()) continue;
    if (!s.name.empty()) text += "[" + s.name + "]\r\n";
    for (const IniEntry& e : s.entries) {
      // A key keeps its '=' when its value is empty, so it reads back as a key.
      if (!e.key.empty()) text += e.key + "=" + e.value;
      text += "\r\n";
    }
  }
  // Written beside and renamed over, so a failed write keeps the old file.
  if (!writeFileAtomically(file, utf8ToCp1252(text), backupPath)) return false;
  dirty_ = false;
  return true;
}

}  // namespace ov::cityplan
