// Help: a help button looks its topic key up in the module's topic file (an
// INI file "<title>.top" next to the help file "<title>.chm", mapping keys
// to pages) and opens that page of the help file through HTML Help. The help
// file's path comes from the product core.
#pragma once

#include <string>
#include <string_view>

class cHelpFile {
 public:
  cHelpFile() = default;
  explicit cHelpFile(std::string baseName) : baseName_(std::move(baseName)) {}

  // The name of the help and topic files without extension (the module title).
  void SetBaseName(std::string baseName) { baseName_ = std::move(baseName); }
  const std::string& BaseName() const { return baseName_; }

  // Opens the topic of key in section for the help file of this object.
  void ShowTopic(std::string_view section, std::string_view key) const;
  // Opens the topic for the help file "<title>.chm". A help file the product
  // core does not know, a key missing in the topic file and a page HTML
  // Help cannot open are each shown in an error box.
  static void ShowTopic(std::string_view title, std::string_view section, std::string_view key);

 private:
  std::string baseName_;
};
