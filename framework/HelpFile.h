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
  // The variant of modules with several topic files beside one help file:
  // the topic file is "<base name><suffix>.top" beside the help file named
  // by SetHelpFileName (default "<base name>.chm"), and failures go to the
  // report set by SetFailureReport (default: the error box).
  void ShowTopicIn(std::string_view section, std::string_view key, std::string_view suffix) const;
  void SetHelpFileName(std::string name) { helpFileName_ = std::move(name); }
  using FailureReport = void (*)(const std::string& text);
  void SetFailureReport(FailureReport report) { report_ = report; }
  // Opens the topic for the help file "<title>.chm". A help file the product
  // core does not know, a key missing in the topic file and a page HTML
  // Help cannot open are each shown in an error box.
  static void ShowTopic(std::string_view title, std::string_view section, std::string_view key);

 private:
  std::string baseName_;
  std::string helpFileName_;
  FailureReport report_ = nullptr;
};
