// The conversion module's INI engine: a whole INI text in memory as sections
// of lines, read from a file (Windows-1252 on disk), queried and changed, and
// written back. COVAX_IniFileDwg keeps the same text in extended data.
#pragma once

#include <string>
#include <vector>

namespace ov::cityplan {

// One line of an INI text.
struct IniEntry {
  enum Kind { kOther = 0, kKeyValue = 2, kKeyOnly = 3 };
  std::string key;
  std::string value;
  int kind = kOther;  // blank lines, comments and lines without '=' are kOther
};

struct IniSectionRecord {
  std::string name;  // empty for the first section (the lines before any header)
  std::vector<IniEntry> entries;
};

class IniFile {
 public:
  // Creates the file empty when asked to and it is missing, resolves the path
  // (locateFile without alert; the ok flag) and parses it when found.
  IniFile(const std::string& path, bool createIfMissing, bool backup, char separator);
  // Writes the file when it was changed, write-on-close is set and a path is known.
  virtual ~IniFile();
  IniFile(const IniFile&) = delete;
  IniFile& operator=(const IniFile&) = delete;

  virtual std::string path() const { return path_; }
  virtual const char* className() const { return "IniFile"; }
  // Parses again when a path is known; the ok flag.
  virtual bool Reload();
  // Takes the path by the construction rules and parses; the ok flag.
  virtual bool Open(const std::string& path);
  virtual bool Save();
  // Saves to the current path when changed, then to the new one.
  virtual bool SaveAs(const std::string& path);
  virtual void SetSeparator(char separator) { separator_ = separator; }
  virtual char Separator() const { return separator_; }
  virtual bool Parse();

  // The value of the first key (any case) in the first section of that name
  // (any case; "" is the first, unnamed section). True when it is non-empty.
  bool GetValue(const std::string& section, const std::string& key, std::string& value) const;
  // Replaces or appends the entry (and the section), key and value trimmed.
  // Marks the INI changed when something was added or the value differs.
  void SetValue(const std::string& section, const std::string& key, const std::string& value);
  // Every key=value entry of every section set into the target, in order.
  void Merge(IniFile& target) const;

  std::vector<std::string> SectionNames() const;
  // The key=value entries of a section.
  std::vector<IniEntry> Entries(const std::string& section) const;
  const std::vector<IniSectionRecord>& sections() const { return sections_; }

  bool ok() const { return ok_; }
  bool dirty() const { return dirty_; }
  bool writeOnClose() const { return writeOnClose_; }
  void setWriteOnClose(bool on) { writeOnClose_ = on; }

  // The entry a line gives (split at the first '=', both sides trimmed).
  static IniEntry parseEntry(const std::string& trimmedLine);

 protected:
  // For the drawing form: no file, no backup, no write on close.
  IniFile();

  void clearSections() { sections_.clear(); }
  // Starts the text: one unnamed section.
  void beginText() { sections_.assign(1, IniSectionRecord{}); }
  // Hands one line to the text as a file line: '[' first opens a new section;
  // a header names the last section, anything else is an entry of it.
  void addLine(const std::string& line);
  void setChanged(bool changed);

  std::vector<IniSectionRecord> sections_;
  std::string path_;
  char separator_ = '=';
  bool dirty_ = false;
  bool createIfMissing_ = false;
  bool ok_ = false;
  bool backup_ = false;
  bool writeOnClose_ = true;

 private:
  bool takePath(const std::string& path);
  IniSectionRecord* findSection(const std::string& name);
  const IniSectionRecord* findSection(const std::string& name) const;
};

}  // namespace ov::cityplan
