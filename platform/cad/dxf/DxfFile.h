// Reading and writing whole drawings as DXF files (ASCII, the AC1015
// layout: HEADER, CLASSES, TABLES, BLOCKS, ENTITIES, OBJECTS). Files are
// written in Windows-1252 with \U+XXXX escapes; reading also takes the UTF-8
// files of later versions.
//
// Reading fills a database made with AcDbDatabase(false): the file's
// handles are kept, references resolve once the whole file is read, and a
// damaged file loads as far as it can, each repair or skipped object noted
// in the report (and on the transcript). Only a file whose group structure
// cannot be read further fails; the report then names the line. The host's
// native drawing format is not available here: installDxfDrawingFiles()
// makes AcDbDatabase::readDwgFile and saveAs read and write DXF content.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

#include "platform/cad/dxf/DxfError.h"
#include "platform/cad/dxf/DxfText.h"

class AcDbDatabase;

namespace ov {

struct DxfReadReport {
  bool ok = false;
  std::string error;                         // why nothing (more) could be read; empty when ok
  int errorLine = 0;                         // line of the error, 0 when not tied to a line
  std::string version;                       // $ACADVER as read
  DxfEncoding encoding = DxfEncoding::Auto;  // how text was decoded
  DxfNotes notes;                            // repairs and skipped items
  std::size_t objects = 0;                   // objects read
};

// Reads a DXF file into db, which must be fresh (made with
// buildDefaultDrawing false). Returns report.ok. Never throws for bad input.
bool readDxf(const std::string& path, AcDbDatabase& db, DxfReadReport& report);
bool readDxf(std::istream& in, AcDbDatabase& db, DxfReadReport& report);
// The same from the bytes of a file.
bool readDxfText(std::string_view text, AcDbDatabase& db, DxfReadReport& report);

// Writes the file through a temporary file and a rename, so a failure leaves
// the file as it was; a file replaced is kept as backup when that is given.
// False with *error saying why ("the disk is full") when it cannot be written.
bool writeDxf(const AcDbDatabase& db, const std::string& path, std::string* error = nullptr,
              const std::string& backup = {});
void writeDxf(const AcDbDatabase& db, std::ostream& out);
// The bytes of the file.
std::string writeDxfText(const AcDbDatabase& db);

// Makes AcDbDatabase::readDwgFile and saveAs read and write DXF files; the
// database keeps why a read or write failed and what a read repaired.
void installDxfDrawingFiles();

}  // namespace ov
