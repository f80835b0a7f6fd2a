// The text of a private-profile (INI) file in memory, read and edited with
// the operating system's rules, so both the profile functions and any other
// reader of INI-shaped text get the same answers:
// - "[name]" starts a section; "key=value" is an entry (split at the first
//   '='); lines whose first non-blank character is ';' are comments; other
//   lines and lines before the first section are kept but hold no entries;
// - section and key names compare case-insensitively (Windows-1252 rules);
//   blanks around names and values are trimmed; one pair of enclosing
//   quotes (double or single) is stripped from a value on read;
// - the first matching section and the first matching key win;
// - edits change only the lines they concern: every other line, comment and
//   blank line stays as it was.
// The text is UTF-8; the file layer (Profile.h) converts from and to the
// bytes on disk.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ov {

class IniDocument {
 public:
  IniDocument() = default;

  // Lines end with LF or CR LF; NUL characters are dropped.
  static IniDocument parse(std::string_view text);
  // Every line ends with CR LF.
  std::string text() const;
  const std::vector<std::string>& lines() const { return lines_; }

  bool hasSection(std::string_view section) const;
  // The value with quotes stripped, or nullopt when the section or key is missing.
  std::optional<std::string> value(std::string_view section, std::string_view key) const;
  // Section names in file order, each once, spelled as first written.
  std::vector<std::string> sectionNames() const;
  // Key names of the section in file order, each once.
  std::vector<std::string> keyNames(std::string_view section) const;
  // The entries of the section as written (value trimmed, quotes kept).
  std::vector<std::pair<std::string, std::string>> entries(std::string_view section) const;

  // Replaces the first matching entry's value, or adds the entry after the
  // section's last entry, or appends the section with the entry at the end.
  // Names and value must pass isValidName / isValidValue.
  void setValue(std::string_view section, std::string_view key, std::string_view value);
  // Removes the key from every section of that name; false when absent.
  bool removeKey(std::string_view section, std::string_view key);
  // Removes every section of that name with all its lines; false when absent.
  bool removeSection(std::string_view section);
  // Replaces the content of the (first) section by the given lines, keeping
  // its header and the blank lines that end it; appends the section when it
  // is missing.
  void replaceSection(std::string_view section, const std::vector<std::string>& newLines);

  // A name that reads back as itself: no line break, and for a key no '='
  // and no leading ';' or '[' (which would make a comment or a section).
  static bool isValidSectionName(std::string_view name);
  static bool isValidKeyName(std::string_view name);
  static bool isValidValue(std::string_view value);

  // Blank characters as the profile rules trim them.
  static std::string_view trim(std::string_view text);

 private:
  struct Section {
    std::size_t header;  // index of the "[name]" line
    std::size_t end;     // one past its last line
  };
  std::vector<Section> findSections(std::string_view name) const;
  // Index of the first entry line of key in the section, or npos.
  std::size_t findEntry(const Section& section, std::string_view key) const;

  std::vector<std::string> lines_;
};

}  // namespace ov
