// INI files as the class library models them: the abstract TCustomIniFile
// (typed reads and writes on top of a few string operations that each kind
// of INI file provides) and the library's own TMemIniFile, which reads the
// whole file into memory and writes it back only on UpdateFile.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/StringList.h"

namespace ov::vcl {

// The sections of an INI text in memory, each a list of lines, in file
// order. Names compare without regard to case; of equal names the first is
// found.
class IniSections {
 public:
  struct Section {
    std::string name;
    TStringList lines;
  };
  Section* find(const std::string& name) const;
  // Appends a section, also when one of that name exists.
  Section& append(const std::string& name);
  Section& ensure(const std::string& name);
  // Removes the first section of that name.
  void erase(const std::string& name);
  void names(TStrings& out) const;
  void clear() { sections_.clear(); }
  // Writes "[name]", the lines and an empty line for each section.
  void save(const std::string& fileName) const;

 private:
  std::vector<std::unique_ptr<Section>> sections_;
};

}  // namespace ov::vcl

class TCustomIniFile : public TObject {
 public:
  explicit TCustomIniFile(std::string fileName) : fileName_(std::move(fileName)) {}
  std::string ClassName() const override { return "TCustomIniFile"; }
  const std::string& FileName() const { return fileName_; }

  virtual std::string ReadString(const std::string& section, const std::string& key,
                                 const std::string& def) = 0;
  virtual void WriteString(const std::string& section, const std::string& key, const std::string& value) = 0;
  virtual void ReadSection(const std::string& section, TStrings& strings) = 0;
  virtual void ReadSections(TStrings& strings) = 0;
  virtual void ReadSectionValues(const std::string& section, TStrings& strings) = 0;
  virtual void EraseSection(const std::string& section) = 0;
  virtual void DeleteKey(const std::string& section, const std::string& key) = 0;
  virtual void UpdateFile() = 0;

  // The typed forms, built on ReadString and WriteString: an integer in
  // decimal or "0x" hexadecimal, a boolean as "0" (false) or anything else
  // (true), written as "1" and "0". A value that does not read gives def.
  int ReadInteger(const std::string& section, const std::string& key, int def);
  void WriteInteger(const std::string& section, const std::string& key, int value);
  bool ReadBool(const std::string& section, const std::string& key, bool def);
  void WriteBool(const std::string& section, const std::string& key, bool value);
  bool SectionExists(const std::string& section);
  bool ValueExists(const std::string& section, const std::string& key);

 private:
  std::string fileName_;
};

// The whole file in memory: section and key names compare without regard to
// case, the first of equal names wins; blanks around lines, names and values
// are trimmed; ";" lines are comments; lines without "=" stay in the section.
class TMemIniFile : public TCustomIniFile {
 public:
  // Reads the file when it exists (Windows-1252 on disk).
  explicit TMemIniFile(std::string fileName);
  std::string ClassName() const override { return "TMemIniFile"; }

  std::string ReadString(const std::string& section, const std::string& key, const std::string& def) override;
  void WriteString(const std::string& section, const std::string& key, const std::string& value) override;
  void ReadSection(const std::string& section, TStrings& strings) override;
  void ReadSections(TStrings& strings) override;
  void ReadSectionValues(const std::string& section, TStrings& strings) override;
  void EraseSection(const std::string& section) override;
  void DeleteKey(const std::string& section, const std::string& key) override;
  // Writes every section as "[name]", its lines and an empty line.
  void UpdateFile() override;

  // Replaces the content by the lines of strings.
  void SetStrings(const TStrings& strings);

 private:
  ov::vcl::IniSections sections_;
};
