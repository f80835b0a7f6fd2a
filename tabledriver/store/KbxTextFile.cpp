/*
 * Reads, searches, edits and writes tables of text pairs, stored one per line as "key # value". A
 * table is two parallel lists in which entry n of keys belongs to entry n of values, so every
 * insertion must go to the same end of both. Searches walk from the head and stop at the first
 * match. Text is UTF-8 in memory and code page 1252 on disk. ReadKeyValueFile hands over a new
 * table, which FreeTextFile deletes.
 */
#include "tabledriver/store/KbxTextFile.h"

#include <cstdio>
#include <fstream>

#include "platform/win/CodePage.h"
#include "platform/win/FileSystem.h"
#include "platform/win/WhiteSpace.h"
#include "tabledriver/store/KbxSystem.h"
#include "tabledriver/store/MessageBoxes.h"
#include "tabledriver/values/Guard.h"

namespace {

// The file's real path when it exists (separators of either kind, any case).
std::string existingFile(const std::string& path) {
  auto found = ov::findPathNoCase(path);
  return found && ov::isRegularFile(*found) ? *found : std::string();
}

std::string cp1252Line(const std::string& utf8) { return ov::utf8ToCp1252(utf8); }

// Writes the pairs, after the file's present content when appending, as a
// whole new file: a write that fails keeps the old file as it was.
int writePairs(const char* path, const KbxTextFile* table, bool append, const char* header, bool withLeadIn) {
  if (!table) return 0;
  const auto refuse = [&] {
    ShowMessageBox(kBoxInformation, MessageText("err0").c_str(), MessageText("err10").c_str(), path);
    return 0;
  };
  std::string bytes;
  if (append) {
    const std::string present = existingFile(path);
    if (!present.empty()) {
      auto content = ov::readWholeFile(present);
      // An existing file that cannot be read stops the append; going on would replace its content
      // with the new pairs alone.
      if (!content) return refuse();
      bytes = std::move(*content);
    }
  }
  if (withLeadIn) {
    bytes += "\n";
    if (header && *header) bytes += cp1252Line(header) + "\n";
  }
  POSITION key = table->keys.GetHeadPosition();
  POSITION value = table->values.GetHeadPosition();
  // Both positions advance together, which keeps each key with its own value.
  while (key && value) {
    const CString& k = table->keys.GetNext(key);
    const CString& v = table->values.GetNext(value);
    bytes += cp1252Line(k.GetString()) + " # " + cp1252Line(v.GetString()) + "\n";
  }
  if (!ov::writeFileAtomically(ov::resolvePath(path), bytes)) return refuse();
  return 1;
}

}  // namespace

// Tries the name as given, then below the module folder. For that second try up to two leading
// backslashes are dropped, so "\sub\a.msg" becomes the folder plus "\sub\a.msg". An empty result
// means not found.
std::string FindFile(const char* name) {
  if (!name || !*name) return std::string();
  std::string found = existingFile(name);
  if (!found.empty()) return found;
  std::string rest = name;
  for (int i = 0; i < 2 && !rest.empty() && rest[0] == '\\'; ++i) rest.erase(0, 1);
  if (!pKbxSystem) return std::string();
  return existingFile(std::string(pKbxSystem->moduleFolder) + "\\" + rest);
}

KbxTextFile* ReadKeyValueFile(const char* path, const char* sectionFilter) {
  std::string found = FindFile(path);
  if (found.empty()) return nullptr;
  std::ifstream in(found, std::ios::binary);
  if (!in) {
    ShowMessageBox(kBoxInformation, MessageText("err0").c_str(), MessageText("err9").c_str(), path);
    return nullptr;
  }
  KbxTextFile* table = nullptr;
  std::string section;
  std::string raw;
  while (std::getline(in, raw)) {
    // The stream is binary, so the carriage return of a CRLF line end is still there and would
    // otherwise end up in the value.
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    std::string line = ov::cp1252ToUtf8(raw);
    // Tested before leading blanks are removed: a ';' or '/' marks a comment only in the first
    // column.
    if (line.empty() || line[0] == ';' || line[0] == '/') continue;
    std::size_t start = 0;
    while (start < line.size() && ov::isBlank(line[start])) ++start;
    line.erase(0, start);
    if (!line.empty() && line[0] == '[') {
      // Keeps the whole line with its brackets, so sectionFilter must be written as "[NAME]", not
      // "NAME". Pairs above the first section line have an empty section.
      section = line;
      continue;
    }
    if (sectionFilter && section != sectionFilter) continue;
    // Only the first '#' separates: "a # b # c" gives key "a" and value "b # c". Lines without
    // one, or with a blank key, are skipped.
    std::size_t hash = line.find('#');
    if (hash == std::string::npos) continue;
    std::string key(ov::trimBlanks(std::string_view(line).substr(0, hash)));
    if (key.empty()) continue;
    std::string value(ov::trimBlanks(std::string_view(line).substr(hash + 1)));
    // Created at the first pair, so a file without matching pairs gives null, just as a missing
    // file does.
    if (!table) table = new KbxTextFile;
    // Adding at the head makes the last duplicate win: "a # 1" followed by "a # 2" stores the
    // values as 2, 1, and a lookup of "a" finds 2.
    table->keys.AddHead(key.c_str());
    table->values.AddHead(value.c_str());
  }
  return table;
}

void FreeTextFile(KbxTextFile** table) {
  GuardedVoid("FreeTextFile", [&] {
    if (!table) return;
    delete *table;
    *table = nullptr;
  });
}

int WriteKeyValueFile(const char* path, const KbxTextFile* table) {
  return table ? writePairs(path, table, false, nullptr, false) : 0;
}

// A nonzero replace drops the present content but still writes the lead-in, so the new file opens
// with an empty line, then the header if there is one.
int AppendKeyValueFile(const char* path, const KbxTextFile* table, const char* header, int replace) {
  return table ? writePairs(path, table, !replace, header, true) : 0;
}

// Compares exactly, case included, and answers the position counted from 0 at the head, or -1 for
// no match, a null key or a null table.
int FindTextKey(const char* key, const KbxTextFile* table) {
  if (!table || !key) return -1;
  int index = 0;
  for (POSITION p = table->keys.GetHeadPosition(); p; ++index)
    if (table->keys.GetNext(p) == key) return index;
  return -1;
}

std::string LookupText(const char* key, const KbxTextFile* table) {
  int index = FindTextKey(key, table);
  if (index < 0) return std::string();
  return table ? StringListEntry(table->values, index) : std::string();
}

std::string LookupTextNoCase(const char* key, const KbxTextFile* table) {
  if (!table || !key) return std::string();
  int index = 0;
  for (POSITION p = table->keys.GetHeadPosition(); p; ++index)
    if (ov::utf8EqualNoCase(table->keys.GetNext(p).GetString(), key))
      return StringListEntry(table->values, index);
  return std::string();
}

// The reverse lookup: when several keys share the value, the one nearest the head is returned.
std::string FindKeyOfValue(const char* value, const KbxTextFile* table) {
  if (!table || !value || table->keys.IsEmpty() || table->values.IsEmpty()) return std::string();
  int index = 0;
  for (POSITION p = table->values.GetHeadPosition(); p; ++index)
    if (table->values.GetNext(p) == value) return StringListEntry(table->keys, index);
  return std::string();
}

// An index outside the list, such as the -1 of a failed search, gives an empty text.
std::string StringListEntry(const CStringList& list, int index) {
  if (index < 0 || index >= list.GetCount()) return std::string();
  POSITION p = list.FindIndex(index);
  return p ? std::string(list.GetAt(p).GetString()) : std::string();
}

// Answers 1 when an existing value was replaced, and 0 when the pair was added or the table or key
// is null. A null value is stored as empty text. New pairs go to the tail, behind those read from
// a file.
int SetTextValue(KbxTextFile* table, const char* key, const char* value) {
  if (!table || !key) return 0;
  const int index = FindTextKey(key, table);
  if (index >= 0) {
    if (POSITION p = table->values.FindIndex(index)) {
      table->values.GetAt(p) = value ? value : "";
      return 1;
    }
  }
  table->keys.AddTail(key);
  table->values.AddTail(value ? value : "");
  return 0;
}
