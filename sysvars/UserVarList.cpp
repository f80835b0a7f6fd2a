/*
 * Saves chosen records as lines of a name, "#" and a value, and reads such lines back as new
 * values. Both directions use the record's own text forms, so the variables must have been read
 * from the host before a list is loaded.
 */
#include "sysvars/UserVarList.h"

#include "framework/MsgBox.h"
#include "framework/TextFormat.h"
#include "platform/win/CodePage.h"
#include "sysvars/EnvReportTexts.h"
#include "sysvars/ListFileReading.h"
#include "sysvars/SysVarModel.h"
#include "sysvars/TextFields.h"
#include "sysvars/TextLineFile.h"

namespace {

std::string padded(const std::string& name) {
  std::string out = name;
  // Padding counts characters, as the file's single-byte code page does.
  std::size_t chars = 0;
  // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted, so a two-byte
  // letter counts as one column.
  for (unsigned char c : name) chars += (c & 0xC0) != 0x80;
  if (chars < 25) out.append(25 - chars, ' ');
  return out;
}

}  // namespace

bool saveUserVarList(const SysVarList& list, const std::string& folder, const std::string& fileName,
                     UserListChoice choice) {
  const std::string path = folder + fileName;
  TextLineWriter file;
  if (!file.Open(path)) {
    msgBoxError(path + etx("TxFileOpenFailure"));
    return false;
  }
  const std::uint32_t flag =
      choice == UserListChoice::InUserList ? sysvarflag::InUserList : sysvarflag::Preselect;
  bool written = true;
  for (const auto& record : list.records()) {
    if (!record->has(flag)) continue;
    // A record without a new value is saved with its current one.
    const std::string& value = record->newText.empty() ? record->currentText : record->newText;
    if (!file.WriteLine(padded(record->name) + "#" + value)) {
      written = false;
      break;
    }
  }
  // Close runs after a failed write too, and its result counts, since the last bytes may fail only
  // then.
  if (!file.Close()) written = false;
  if (!written) {
    msgBoxError(ov::fw::formatText("%s '%s'.", etx("TxFileWriteFailure").c_str(), fileName.c_str()) +
                etx("TxAbort"));
    return false;
  }
  return true;
}

int loadUserVarList(SysVarList& list, std::vector<std::string>& errors) {
  const std::string path = list.listFolder + list.listName;
  // Starts at 1 because 0 reports failure: 1 means every line was taken, 3 that two were not.
  int unknown = 1;
  const ListFileResult read =
      readListFileLines(path, list.listName, errors, [&](const std::string& line, int /*lineNumber*/) {
        std::string name, value, rest1, rest2;
        splitFields(line, name, value, rest1, rest2);
        // Records carry upper-case names, and the saved name is padded with blanks, so both are
        // evened out before the lookup.
        name = ov::utf8Upper(trimBlanks(name));
        value = trimBlanks(value);
        // A value the variable cannot take counts as a variable not inserted.
        SysVarRecord* record = list.recordNamed(name);
        if (!record || !record->takeNewValueFromList(list, value)) ++unknown;
      });
  if (read == ListFileResult::CannotOpen) {
    msgBoxError(path + etx("TxFileOpenFailure"));
    return 0;
  }
  if (read == ListFileResult::Failed) return 0;
  return unknown;
}
