// The user's settings file of the terrain module, relief.ini, whose path
// the product core answers. Callers read the sections they need as lists of
// raw "key=value" lines, look keys up, set them and write the sections back;
// the rest of the file (other sections, comments, unknown lines) stays as it
// was and the previous file is kept as the backup "<name>.BAK" beside it.
//
// Format: Windows-1252 text; a section starts at a line "[name]"; lines
// starting with ';' are comments and are skipped on reading; a section ends
// at the next section header (not at a blank line).
#pragma once

#include <initializer_list>
#include <list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ov::terrain {

struct IniLine {
  std::string text;  // "key=value" with its line end
  std::string key;   // the text before '=', at most 20 bytes (not used for look-ups)
};

struct IniSection {
  std::string name;
  std::list<IniLine> lines;  // in file order; added keys at the end
};

// Sections in the order the caller named them.
struct IniSectionList {
  std::list<IniSection> sections;
};

// The user's relief.ini as the product core answers it; false when it
// answers no path.
bool user_ini_path(std::string& path);

// Reads the named sections from the file at path, or from the user's
// relief.ini when path is null or cannot be opened. Null when no file can
// be read (with a message, unless the product core answered no path).
std::unique_ptr<IniSectionList> ini_read(const char* path, std::initializer_list<const char*> names);

// The first section whose name begins with name; null when none.
IniSection* ini_find_section(IniSectionList* list, const char* name);
// The first line that begins with "key="; null when none.
IniLine* ini_find_key(IniSection* section, const char* key);
// The text after the line's first '=' (with its line end); null when the
// key is missing.
const char* ini_get_value(IniSection* section, const char* key);
// The key's line, or a new empty line at the end of the section.
IniLine* ini_add_key(IniSection* section, const char* key);
// Set the key's line to "key=%d\n", "key=%g\n" and "key=%s\n".
void ini_set_int(IniSection* section, const char* key, int value);
void ini_set_double(IniSection* section, const char* key, double value);
void ini_set_string(IniSection* section, const char* key, const char* value);
// ini_set_string for every (key, value) in order, in time linear in the
// section and the pairs.
void ini_set_strings(IniSection* section, const std::vector<std::pair<std::string, std::string>>& pairs);

// Writes the sections into the file at path (null: the user's relief.ini):
// inside a section of the list (from its header to the next header, blank
// lines included, as ini_read reads it), a key line is replaced by the
// list's line of that key or dropped when the list has none, and the list's
// other lines are written after the section's last key line; sections the
// file lacks are appended. Comments and every other line are kept. The
// previous file becomes "<name>.BAK"; when that backup cannot be made,
// nothing is written. False, with a message, when nothing was written.
bool ini_write(const IniSectionList* list, const char* path = nullptr);

// The backup name of an INI path: its extension replaced by ".BAK".
std::string ini_backup_path(const std::string& path);

}  // namespace ov::terrain
