// The conversion module's utilities on the host's result-buffer interface:
// application names, entity lists with extended data, selection sets, files
// and paths of the product library, small text helpers and the result-buffer
// dump of the debugging command.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cad/ads/ResBuf.h"

namespace ov::cityplan {

// ---- application names -----------------------------------------------------

// Registers the application name unless the "APPID" table has it. An empty
// name or a failed registration alerts and answers false.
bool ensureRegApp(const std::string& name);

// ---- entity lists and extended data ------------------------------------------

// Whether the entity exists: not erased, and its list can be read.
bool entityExists(const ads_name entity);

// An entity's list with one application's extended data (all applications
// when the name is empty), split at its (-3) group. One owner frees both parts.
class EntityListX {
 public:
  EntityListX(const ads_name entity, const std::string& application);
  bool ok() const { return list_ != nullptr; }
  const resbuf* entityPart() const { return list_.get(); }
  // The (-3) group and what follows it, or nullptr without extended data.
  const resbuf* xdataPart() const { return xdata_; }
  // The first group of the entity part with that code, or nullptr.
  const resbuf* group(int code) const;

 private:
  ResBufPtr list_;
  const resbuf* xdata_ = nullptr;
};

// The string of the entity's first group with that code, or "" when it has none.
std::string groupText(const ads_name entity, int code);

// Whether the first occurrence of the group (every occurrence with repeat)
// holds the text, compared in upper case: "is it a HATCH", "is the pattern SOLID".
bool groupHoldsText(const ads_name entity, const char* text, int code, bool repeat);

// Sets the extended data of an entity list (starting after its (-3) group) on
// the entity its (-1) group names, opened for write. Other applications' data
// stays as it is.
bool setEntityXData(const resbuf* list);

// ---- selection sets ---------------------------------------------------------

// A selection set that may not exist yet; freed with the object.
class SelectionSet {
 public:
  SelectionSet() = default;
  ~SelectionSet() { free(); }
  SelectionSet(const SelectionSet&) = delete;
  SelectionSet& operator=(const SelectionSet&) = delete;

  // The whole drawing ("_X") through the filter; false when nothing passes.
  bool selectAll(const resbuf* filter);
  // 0 for a set never made.
  std::int32_t length() const;
  bool name(std::int32_t index, ads_name entity) const;
  // Adds an entity (a SEQEND never); the set is made by the first add.
  bool add(const ads_name entity);
  // Adds every member of the other set, after freeing this one when asked.
  void copyFrom(const SelectionSet& other, bool freeFirst);
  bool remove(const ads_name entity);
  void free();
  bool empty() const { return !made_; }

 private:
  ads_name set_ = {0, 0};
  bool made_ = false;
};

// ---- files and folders -------------------------------------------------------

// The size of a file in bytes; a failure prints the system's error for
// "Problem getting information" and gives 0.
long fileSize(const std::string& path);

// Looks a product file up on the host's file search. Found: true, with the
// found path ('\' turned into '/') in found. Otherwise alerts the path and the
// "file_not_found" text.
bool findProductFile(const std::string& path, std::string& found);

// Whether the path names an existing file; otherwise its file name is looked
// up on the host's file search, and a found path replaces path. Alerts
// "file_not_found" and the path when asked to and nothing was found.
bool locateFile(std::string& path, bool alert);

bool isDirectory(const std::string& path);
// isDirectory, alerting "dir_not_found" and the path when it is none.
bool checkDirectory(const std::string& path);

// Reads a product text file (Windows-1252 on disk, in text mode) whole, as
// UTF-8: RTNORM, or RTERROR after an alert.
int readWholeTextFile(const std::string& path, std::string& text);

// Reads a file's bytes in text mode (CR LF as LF) and converts them from
// Windows-1252; false when it cannot be opened.
bool readTextFile(const std::string& path, std::string& text);

// ---- texts ---------------------------------------------------------------------

// The lines of a text as a line buffer of maxChars characters reads them: each
// with its line end, a longer line as several pieces, the last line also
// without a line end. Characters are counted as the file's single bytes.
std::vector<std::string> readPieces(std::string_view text, std::size_t maxChars);

// Splits text at its first separator: returns the head and keeps the rest in
// text. Without a separator the head is the whole text and text is unchanged.
std::string splitHead(std::string& text, char separator);
// The text before the first c (the whole text without one).
std::string cutAt(std::string_view text, char c);
// Every from turned into to.
std::string replaceChar(std::string text, char from, char to);
// Appends c unless the text ends with it; an empty text becomes c.
void appendUnlessEndsWith(std::string& text, char c);

// Parts of a path (either separator): folder with its separator, file name
// without extension, extension with its dot.
std::string folderPart(std::string_view path);
std::string fileNamePart(std::string_view path);
std::string extensionPart(std::string_view path);

// ---- the dump ------------------------------------------------------------------

// Prints a result-buffer list after a line feed, one line per buffer.
void dumpResbufList(const resbuf* list);
// The text dumpResbufList prints.
std::string formatResbufList(const resbuf* list);

}  // namespace ov::cityplan
