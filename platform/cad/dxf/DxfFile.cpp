#include "platform/cad/dxf/DxfFile.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "platform/base/Transcript.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/dxf/DxfLoader.h"
#include "platform/cad/dxf/DxfSections.h"
#include "platform/cad/dxf/DxfTagReader.h"
#include "platform/cad/dxf/DxfWriter.h"
#include "platform/win/Error.h"
#include "platform/win/FileSystem.h"
#include "platform/win/MappedFile.h"

namespace ov {

namespace {

// Why a read failed, with the line when there is one.
std::string failureText(const DxfReadReport& report) {
  return DxfNotes::format({report.errorLine, report.error});
}

// What the reader repaired or skipped goes to the command line, as the host
// reports a drawing it had to mend.
void recordNotes(const DxfReadReport& report) {
  for (const DxfNote& n : report.notes.list())
    transcript().record(TranscriptKind::Output, DxfNotes::format(n) + "\n");
  if (report.notes.suppressed())
    transcript().record(TranscriptKind::Output,
                        "DXF: " + std::to_string(report.notes.suppressed()) + " further notes not shown\n");
  if (!report.ok) transcript().record(TranscriptKind::Output, failureText(report) + "\n");
}

// Whether the sections a read paused at the entities has passed are all
// those loaded before the entities: then nothing after the entities can
// change how they load, and they are read before what follows them is.
bool loadsBeforeEntities(const DxfSections& sections) {
  for (const char* name : {"HEADER", "CLASSES", "TABLES", "BLOCKS"})
    if (!sections.find(name)) return false;
  return true;
}

bool readBytes(std::string_view text, const DxfTagReader::Passed& passed, AcDbDatabase& db,
               DxfReadReport& report, const MappedFile* mapped = nullptr) {
  report = DxfReadReport();
  // The notes of the sections' groups come first, then the loader's, as
  // when every section is read before any is loaded.
  DxfNotes loaderNotes;
  bool sectionsFailed = false;  // then the loader's notes are not the file's
  try {
    DxfTagReader reader(text, report.notes);
    reader.setPassed(passed);
    // The entities and the objects, most of a drawing, are read one by one
    // as they are loaded: held all at once as groups they took more memory
    // than the database they make (a table of 100k rows kept in records
    // took eight times the file). The sections after the entities are read
    // once they are loaded (their end is where the loading of them finds
    // it); the objects' end is searched for as they are passed.
    const std::vector<std::string> later = {"ENTITIES", "OBJECTS"};
    DxfSections sections = readDxfSections(reader, report.notes, later, true);
    const auto resume = [&](const DxfTagReader::Mark* boundary) {
      try {
        if (boundary) reader.seek(boundary->pos, boundary->line);
        resumeDxfSections(reader, report.notes, sections, later);
      } catch (const DxfError&) {
        sectionsFailed = true;
        throw;
      }
      report.version = reader.version();
      report.encoding = reader.encoding();
    };
    if (sections.paused && !loadsBeforeEntities(sections)) resume(nullptr);
    report.version = reader.version();
    report.encoding = reader.encoding();
    if (sections.sections.empty()) {
      report.error = "no sections: not a DXF file or an empty one";
    } else {
      DxfLoader loader(db, loaderNotes);
      report.ok = loader.load(sections, report.error, resume);
      report.objects = loader.objectsRead();
    }
  } catch (const DxfError& e) {
    report.ok = false;
    report.error = e.message();
    report.errorLine = e.line();
  }
  if (!sectionsFailed) report.notes.append(loaderNotes);
  // Bytes past the end of a file another program cut short read as zeros:
  // whatever the reader made of them, the drawing is not what was saved.
  if (mapped && mapped->cutShort()) {
    report.ok = false;
    report.error = "the file was cut short while it was read";
  }
  recordNotes(report);
  return report.ok;
}

}  // namespace

bool readDxfText(std::string_view text, AcDbDatabase& db, DxfReadReport& report) {
  return readBytes(text, nullptr, db, report);
}

bool readDxf(std::istream& in, AcDbDatabase& db, DxfReadReport& report) {
  std::ostringstream buffer;
  buffer << in.rdbuf();
  const std::string bytes = std::move(buffer).str();
  return readDxfText(bytes, db, report);
}

bool readDxf(const std::string& path, AcDbDatabase& db, DxfReadReport& report) {
  // Mapped, its pages given back as the reader passes them: a drawing can be
  // hundreds of megabytes, and held whole while its database grows it
  // counted twice in the reader's memory.
  MappedFile mapped;
  if (mapped.open(path))
    return readBytes(
        mapped.bytes(),
        [&mapped](std::size_t from, std::size_t to) {
          mapped.drop(from, to);
          // The step the reader goes on into, mapped in one call: no more
          // of the file is held than when it is touched page by page.
          mapped.mapAhead(to, to + DxfTagReader::kPassedStep);
        },
        db, report, &mapped);
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    report = DxfReadReport();
    report.error = "cannot open " + path;
    recordNotes(report);
    return false;
  }
  // Read whole at its size: a stream copy would grow its buffer step by
  // step, and a drawing can be hundreds of megabytes.
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) return readDxf(in, db, report);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  if (in.peek() != std::char_traits<char>::eof()) {
    in.clear();
    in.seekg(0);
    return readDxf(in, db, report);  // it grew while read
  }
  return readDxfText(bytes, db, report);
}

std::string writeDxfText(const AcDbDatabase& db) {
  std::string out;
  appendDxfText(db, out);
  return out;
}

void writeDxf(const AcDbDatabase& db, std::ostream& out) {
  streamDxfText(db, [&out](std::string_view piece) {
    out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
    return static_cast<bool>(out);
  });
}

bool writeDxf(const AcDbDatabase& db, const std::string& path, std::string* error,
              const std::string& backup) {
  // Streamed: the text of a large drawing is as large as the drawing's
  // memory.
  std::string refused;
  const auto produce = [&db, &refused](const ByteSink& sink) { return streamDxfText(db, sink, &refused); };
  if (streamFileAtomically(path, produce, backup)) return true;
  if (error) *error = refused.empty() ? writeFailureText(path, GetLastError()) : refused;
  return false;
}

void installDxfDrawingFiles() {
  db::DrawingFileHooks hooks;
  hooks.read = [](AcDbDatabase& db, const std::string& path, std::string& why) {
    DxfReadReport report;
    const bool ok = readDxf(path, db, report);
    std::vector<std::string> repairs;
    for (const DxfNote& n : report.notes.list())
      if (n.repair) repairs.push_back(DxfNotes::format(n));
    db.ovSetReadRepairs(report.notes.repairs(), std::move(repairs));
    if (ok) return Acad::eOk;
    why = failureText(report);
    return report.error.rfind("cannot open", 0) == 0 ? Acad::eFileNotFound : Acad::eBadDxfSequence;
  };
  hooks.write = [](const AcDbDatabase& db, const std::string& path, const std::string& backup,
                   std::string& why) {
    return writeDxf(db, path, &why, backup) ? Acad::eOk : Acad::eFileAccessErr;
  };
  db::setDrawingFileHooks(std::move(hooks));
}

}  // namespace ov
