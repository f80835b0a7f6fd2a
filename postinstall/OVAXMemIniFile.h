// TOVAXMemIniFile: a whole INI-format file in memory as a list of sections,
// each a list of raw lines. Lines without "=" (the path lines of the
// post-installation list file) are kept and handed back unchanged. Changes
// reach the file only through UpdateFile.
//
// Parsing: every line is trimmed; empty lines and lines beginning with ";"
// are skipped; a line beginning with "[" and holding a "]" opens a new
// section named by the text up to the first "]" (also when a section of that
// name exists: both are kept, reads find the first); a "[" line without "]"
// is skipped; other lines belong to the current section, and those before
// the first header are dropped. A key is the text before a line's first "=",
// as stored (blanks included), compared without regard to case.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/IniFile.h"

class TOVAXMemIniFile : public TCustomIniFile {
 public:
  // Loads the file when the name is not empty and the file exists.
  explicit TOVAXMemIniFile(std::string fileName);
  std::string ClassName() const override { return "TOVAXMemIniFile"; }

  std::string ReadString(const std::string& section, const std::string& key, const std::string& def) override;
  void WriteString(const std::string& section, const std::string& key, const std::string& value) override;
  // The name part of every line (empty for lines without "=").
  void ReadSection(const std::string& section, TStrings& strings) override;
  void ReadSections(TStrings& strings) override;
  // Every line of the section as stored.
  void ReadSectionValues(const std::string& section, TStrings& strings) override;
  void EraseSection(const std::string& section) override;
  void DeleteKey(const std::string& section, const std::string& key) override;
  // Writes "[name]", the lines and an empty line for every section.
  void UpdateFile() override;

  void SetStrings(const TStrings& lines);
  void Clear() { sections_.clear(); }

 private:
  // The index of the first line of the section whose name part is key; -1.
  static int indexOfKey(const TStringList& lines, const std::string& key);

  ov::vcl::IniSections sections_;
};
