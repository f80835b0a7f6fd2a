// The key#value text tables of the driver's module files: reading,
// writing, appending, and the lookups of keys and texts.
#pragma once

#include <string>

#include "platform/mfc/StringCollections.h"

// Two parallel lists; pairs are added at the head, so they run in reverse
// file order and a lookup from the head finds the later line of a file.
struct KbxTextFile {
  CStringList keys;
  CStringList values;
};

// Reads a key#value file: lines beginning with ";" or "/" and empty lines
// are skipped; "[...]" lines set the section (only lines of sectionFilter
// are read when one is given); a line splits at its first "#" into a
// trimmed key and value; lines without "#" or with an empty key are skipped.
// Null when the file is missing or holds no pair; a file that exists but
// cannot be opened shows an information box.
KbxTextFile* ReadKeyValueFile(const char* path, const char* sectionFilter = nullptr);
void FreeTextFile(KbxTextFile** table);

// Writes one "key # value" line per pair as a whole new file; 1, or 0 (with a
// box) when the file cannot be written (the old file then stays as it was)
// or for a null table.
int WriteKeyValueFile(const char* path, const KbxTextFile* table);
// As WriteKeyValueFile, appending unless replace is set, after a line feed
// and the header line when one is given.
int AppendKeyValueFile(const char* path, const KbxTextFile* table, const char* header, int replace);

// The index of the key (exact comparison, first from the head), or -1.
int FindTextKey(const char* key, const KbxTextFile* table);
// The value of the key, or the empty text.
std::string LookupText(const char* key, const KbxTextFile* table);

// The kernel's operations on text tables. The value of the key compared
// without letter case (empty when missing).
std::string LookupTextNoCase(const char* key, const KbxTextFile* table);
// The key of the first entry holding the value exactly (empty when missing
// or when either list is empty).
std::string FindKeyOfValue(const char* value, const KbxTextFile* table);
// The entry at the index (empty outside 0..count-1).
std::string StringListEntry(const CStringList& list, int index);
// Sets the value of the key (exact match): 1 when the key existed, 0 when
// key and value were appended.
int SetTextValue(KbxTextFile* table, const char* key, const char* value);

// The path of an existing file: the name as given, else the name without up
// to two leading backslashes inside the driver's module folder. Empty when
// neither exists.
std::string FindFile(const char* name);
