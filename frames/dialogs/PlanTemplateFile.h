// The plan-template file (*.pvd): int32 inch flag, int32 count, then the
// records in list order, in the class library's archive form.
#pragma once

#include <string>
#include <vector>

#include "frames/core/VeroduduvuData.h"

enum class PlanFileStatus {
  kOk,
  kCannotOpen,    // the file cannot be opened (the file exception says why)
  kBadHeader,     // inch flag or count missing
  kUnitMismatch,  // written in the other unit; nothing read
  kBadRecord,     // a record is damaged; the ones before it were read
};

struct PlanFileRead {
  PlanFileStatus status = PlanFileStatus::kOk;
  int inch = 0;
  std::vector<CVeroduduvuData> templates;
  // Records read whole whose values no template holds (see RecordChecks.h):
  // left out of templates.
  int rejectedTemplates = 0;
};

class CFileException;

// Only the header: the inch flag (and the count, which is not kept). An
// open failure fills openError when given.
PlanFileRead checkPlanTemplateFile(const std::string& path, CFileException* openError = nullptr);
// Header and records; records only when the file's unit is documentInch.
PlanFileRead readPlanTemplateFile(const std::string& path, int documentInch,
                                  CFileException* openError = nullptr);
// Replaces the file whole (the old one stays when the write fails); false
// (openError filled when given) when it cannot be written.
bool writePlanTemplateFile(const std::string& path, int inch, std::vector<CVeroduduvuData>& templates,
                           CFileException* openError = nullptr);
