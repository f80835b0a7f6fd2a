// Map templates kept with the drawing (one Xrecord of 49 items per template
// under "MAP§n" in OVAX_MAP_DEF) and carried between drawings in a map
// template file (*.mvd: archive string "MapDef v.1.0", int32 inch flag, then
// the records until the file ends).
#pragma once

#include <string>
#include <vector>

#include "frames/core/KartenRahmenData.h"

struct resbuf;

class CFileException;

// Replaces the key's chain or adds a new Xrecord; false when the drawing
// has no dictionary to hold it.
bool WriteMapDefXrecord(const CKartenRahmenData& map, const std::string& key);
// A fresh read: items 1–48 must be there with their codes (the members
// read before a fault stay in map); a missing 49th reads "Layout1". False
// also for values no template holds (see RecordChecks.h).
bool ReadMapDefXrecord(const std::string& key, CKartenRahmenData& map);
// True also when there was nothing to delete; false for an empty key.
bool DeleteMapDefXrecord(const std::string& key);
// Erases OVAX_MAP_DEF itself; false when the drawing has none.
bool DeleteAllMapDefs();
// Every stored template: its designation and key number, in dictionary
// order; counter is raised to the highest number seen. Templates whose
// first item is no text are left out.
struct StoredMapTemplate {
  std::string designation;
  int number = 0;
};
std::vector<StoredMapTemplate> ListMapDefs(int& counter);

// The 49 items of a template, as stored (for tests and the writer).
resbuf* BuildMapDefChain(const CKartenRahmenData& map);

enum class MapFileStatus {
  kOk,
  kCannotOpen,    // the file exception says why
  kBadHeader,     // no header or another one
  kUnitMismatch,  // written in the other unit; nothing read
  kBadRecord,     // a record is damaged; the ones before it were read
};

struct MapFileRead {
  MapFileStatus status = MapFileStatus::kOk;
  int inch = 0;
  std::vector<CKartenRahmenData> templates;
  // Bytes after the last whole record (a record cut short, or bytes that
  // are no record): not read.
  unsigned long long ignoredBytes = 0;
  // Records read whole whose values no template holds (see RecordChecks.h):
  // left out of templates.
  int rejectedTemplates = 0;
};

// Header and inch flag only.
MapFileRead checkMapTemplateFile(const std::string& path, CFileException* openError = nullptr);
// The records when the file's unit is documentInch; a clean end of file
// after a record ends the list.
MapFileRead readMapTemplateFile(const std::string& path, int documentInch,
                                CFileException* openError = nullptr);
// Replaces the file whole (the old one stays when the write fails); false
// (openError filled when given) when it cannot be written.
bool writeMapTemplateFile(const std::string& path, int inch, std::vector<CKartenRahmenData>& templates,
                          CFileException* openError = nullptr);
