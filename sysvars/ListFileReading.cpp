/*
 * Turns a text file into trimmed lines for a callback and adds problems to the caller's error
 * list, while the meaning of a line is left to the callback.
 */
#include "sysvars/ListFileReading.h"

#include "framework/MsgBox.h"
#include "framework/TextFormat.h"
#include "sysvars/EnvReportTexts.h"
#include "sysvars/TextFields.h"
#include "sysvars/TextLineFile.h"

ListFileResult readListFileLines(const std::string& path, const std::string& name,
                                 std::vector<std::string>& errors,
                                 const std::function<void(const std::string& line, int lineNumber)>& take) {
  TextLineReader file;
  if (!file.Open(path)) return ListFileResult::CannotOpen;
  int lineNumber = 0;
  std::string raw;
  for (;;) {
    const TextLineReader::Status status = file.Next(raw);
    if (status == TextLineReader::Status::End) break;
    // Counting comes before the skipping below: after a comment line and an empty one, the next
    // line reaches take as number 3.
    ++lineNumber;
    if (status == TextLineReader::Status::TooLong) {
      // A line longer than a line may be ends the reading here.
      errors.push_back(ov::fw::formatText("%s %d.", etx("TxFileReadError").c_str(), lineNumber));
      // The result is still Read and the lines already taken stay, so a caller learns of the early
      // end only from errors.
      break;
    }
    if (status == TextLineReader::Status::Fatal) {
      const std::string entry =
          ov::fw::formatText("%s '%s'.", etx("TxFileReadFailure").c_str(), name.c_str());
      errors.push_back(entry);
      // The file is closed first, so it is not held open while the message box waits.
      file.Close();
      msgBoxError(entry + etx("TxAbort"));
      return ListFileResult::Failed;
    }
    const std::string line = trimBlanks(raw);
    if (line.empty() || line[0] == ';') continue;
    take(line, lineNumber);
  }
  return ListFileResult::Read;
}
