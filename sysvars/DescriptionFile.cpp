/*
 * Feeds a description file line by line into the model. Text after ";;" is cut off, then the
 * number of fields decides: three make a topic, four a variable record. A rejected line adds an
 * entry to the error list and reading continues.
 */
#include "sysvars/DescriptionFile.h"

#include "framework/MsgBox.h"
#include "framework/TextFormat.h"
#include "platform/win/CodePage.h"
#include "sysvars/EnvReportTexts.h"
#include "sysvars/ListFileReading.h"
#include "sysvars/SysVarModel.h"
#include "sysvars/TextFields.h"

namespace {

// The error key of a line, or nullptr when the line was taken.
const char* takeLine(SysVarList& list, const std::string& line, int lineNumber) {
  std::string f1, f2, f3, f4;
  const int fields = splitFields(line, f1, f2, f3, f4);
  if (fields < 3) return "TxSysLoadError1";
  if (fields > 4) return "TxSysLoadError2";
  if (fields == 3) {
    // A topic line starts with 0: the fields "0", "System", "5" add topic 5 named "System".
    if (leadingInt(f1) != 0) return "TxSysLoadError3";
    switch (list.addSysVarTopic(leadingInt(f3), trimBlanks(f2))) {
      case 0:
        return nullptr;
      case 2:
        return "TxSysLoadError7";
      case 3:
        return "TxSysLoadError8";
      case 4:
        return "TxSysLoadError9";
      default:
        return "TxSysLoadError3";
    }
  }
  // A name met before is a duplicate, whatever else the line holds.
  if (list.findSysVarRecord(ov::utf8Upper(trimBlanks(f2)))) return "TxSysLoadError5";
  if (list.addSysVarRecord(f1, f2, f3, f4, lineNumber) != 0) return "TxSysLoadError4";
  return nullptr;
}

}  // namespace

int loadSysVarDescriptions(SysVarList& list, std::vector<std::string>& errors) {
  const std::string path = list.descriptionFolder + list.descriptionName;
  const ListFileResult read =
      readListFileLines(path, list.descriptionName, errors, [&](const std::string& trimmed, int lineNumber) {
        std::string line = trimmed;
        const std::size_t comment = line.find(";;");
        // The cut line is also what the error entry quotes.
        if (comment != std::string::npos) line.erase(comment);
        if (const char* error = takeLine(list, line, lineNumber))
          errors.push_back(ov::fw::formatText("%s %-4d: ", etx(error).c_str(), lineNumber) + line);
      });
  // Only a file that cannot be opened raises a message box here; a failed read just returns 0.
  if (read == ListFileResult::CannotOpen) {
    msgBoxError(path + " " + etx("TxFileOpenFailure"));
    return 0;
  }
  if (read == ListFileResult::Failed) return 0;
  // Records from earlier loads count too, and an empty list still returns 1.
  if (list.records().empty()) {
    const std::string entry = path + " " + etx("TxNoAcadVar");
    msgBoxWarning(entry);
    errors.push_back(entry);
  }
  return 1;
}
