#include "platform/cad/dxf/DxfFile.h"

#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/base/Transcript.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/dxf/DxfLoader.h"
#include "platform/cad/dxf/DxfSections.h"
#include "platform/cad/dxf/DxfTagReader.h"
#include "platform/cad/dxf/DxfWriter.h"

namespace ov {

namespace {

// What the reader repaired or skipped goes to the command line, as the host
// reports a drawing it had to mend.
void recordNotes(const DxfReadReport& report) {
  for (const DxfNote& n : report.notes.list())
    transcript().record(TranscriptKind::Output, DxfNotes::format(n));
  if (report.notes.suppressed())
    transcript().record(TranscriptKind::Output,
                        "DXF: " + std::to_string(report.notes.suppressed()) + " further notes not shown");
  if (!report.ok) {
    const std::string where =
        report.errorLine > 0 ? "DXF line " + std::to_string(report.errorLine) + ": " : "DXF: ";
    transcript().record(TranscriptKind::Output, where + report.error);
  }
}

}  // namespace

bool readDxfText(std::string_view text, AcDbDatabase& db, DxfReadReport& report) {
  report = DxfReadReport();
  try {
    DxfTagReader reader(text, report.notes);
    const DxfSections sections = readDxfSections(reader, report.notes);
    report.version = reader.version();
    report.encoding = reader.encoding();
    if (sections.sections.empty()) {
      report.error = "no sections: not a DXF file or an empty one";
    } else {
      DxfLoader loader(db, report.notes);
      report.ok = loader.load(sections, report.error);
      report.objects = loader.objectsRead();
    }
  } catch (const DxfError& e) {
    report.ok = false;
    report.error = e.message();
    report.errorLine = e.line();
  }
  recordNotes(report);
  return report.ok;
}

bool readDxf(std::istream& in, AcDbDatabase& db, DxfReadReport& report) {
  std::ostringstream buffer;
  buffer << in.rdbuf();
  const std::string bytes = std::move(buffer).str();
  return readDxfText(bytes, db, report);
}

bool readDxf(const std::string& path, AcDbDatabase& db, DxfReadReport& report) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    report = DxfReadReport();
    report.error = "cannot open " + path;
    recordNotes(report);
    return false;
  }
  return readDxf(in, db, report);
}

std::string writeDxfText(const AcDbDatabase& db) {
  std::string out;
  appendDxfText(db, out);
  return out;
}

void writeDxf(const AcDbDatabase& db, std::ostream& out) {
  const std::string text = writeDxfText(db);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

bool writeDxf(const AcDbDatabase& db, const std::string& path, std::string* error) {
  const std::string text = writeDxfText(db);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out) out.write(text.data(), static_cast<std::streamsize>(text.size()));
  if (out) out.close();
  if (out) return true;
  if (error) *error = "cannot write " + path;
  return false;
}

void installDxfDrawingFiles() {
  db::DrawingFileHooks hooks;
  hooks.read = [](AcDbDatabase& db, const std::string& path) {
    DxfReadReport report;
    if (readDxf(path, db, report)) return Acad::eOk;
    return report.error.rfind("cannot open", 0) == 0 ? Acad::eFileNotFound : Acad::eBadDxfSequence;
  };
  hooks.write = [](const AcDbDatabase& db, const std::string& path) {
    return writeDxf(db, path) ? Acad::eOk : Acad::eFileAccessErr;
  };
  db::setDrawingFileHooks(std::move(hooks));
}

}  // namespace ov
