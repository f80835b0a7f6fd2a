/*
 * Moves a list of plan templates between memory and an archive file. Checking and reading share
 * one routine, which stops after the header or goes on to the records; its status tells how far it
 * got and must be looked at before the templates. Writing emits the same sequence, so both
 * directions have to change together.
 */
#include "frames/dialogs/PlanTemplateFile.h"

#include "frames/core/RecordChecks.h"

#include "platform/mfc/Archive.h"
#include "platform/mfc/File.h"

namespace {

PlanFileRead read(const std::string& path, int documentInch, bool records, CFileException* openError) {
  PlanFileRead r;
  CFile file;
  if (!file.Open(path.c_str(), CFile::modeRead | CFile::shareDenyWrite, openError)) {
    r.status = PlanFileStatus::kCannotOpen;
    return r;
  }
  CArchive ar(&file, CArchive::load);
  int count = 0;
  try {
    ar >> r.inch >> count;
  } catch (const CException&) {
    r.status = PlanFileStatus::kBadHeader;
    return r;
  }
  if (!records) return r;
  if (r.inch != documentInch) {
    r.status = PlanFileStatus::kUnitMismatch;
    return r;
  }
  try {
    for (int i = 0; i < count; ++i) {
      CVeroduduvuData record;
      // The record is consumed whole before it is judged, so a rejected one leaves the archive at
      // the start of the next.
      record.Serialize(ar);
      // A record of impossible values (an offset of 1e308) is no template.
      if (ov::frames::isSound(record))
        r.templates.push_back(record);
      else
        ++r.rejectedTemplates;
    }
  } catch (const CException&) {
    r.status = PlanFileStatus::kBadRecord;
  }
  return r;
}

}  // namespace

PlanFileRead checkPlanTemplateFile(const std::string& path, CFileException* openError) {
  // The 0 is never compared: without records, read returns before the unit test.
  return read(path, 0, false, openError);
}

PlanFileRead readPlanTemplateFile(const std::string& path, int documentInch, CFileException* openError) {
  return read(path, documentInch, true, openError);
}

bool writePlanTemplateFile(const std::string& path, int inch, std::vector<CVeroduduvuData>& templates,
                           CFileException* openError) {
  return ov::storeArchiveAtomically(
             path.c_str(),
             [&](CArchive& ar) {
               ar << inch << static_cast<int>(templates.size());
               for (CVeroduduvuData& t : templates) t.Serialize(ar);
             },
             openError) != FALSE;
}
