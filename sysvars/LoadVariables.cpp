// The main dialog's load step (first load with the write probe and the
// comparison with the host, or a fresh reading of the current values), the
// error log file and the editor that shows it.
#include "framework/MsgBox.h"
#include "framework/PathHelpers.h"
#include "framework/TextFormat.h"
#include "platform/cad/ed/Output.h"
#include "platform/win/Error.h"
#include "platform/win/Process.h"
#include "platform/win/Shell.h"
#include "platform/win/Time.h"
#include "sysvars/DescriptionFile.h"
#include "sysvars/EnvReportContext.h"
#include "sysvars/EnvReportTexts.h"
#include "sysvars/MainDialog.h"
#include "sysvars/TextLineFile.h"

namespace {

// Adds the log's title, the path of the description file and the local date and time, with an
// empty line after the title and at the end.
void appendHeader(std::vector<std::string>& log, const std::string& listPath) {
  SYSTEMTIME now;
  GetLocalTime(&now);
  log.push_back(etx("TxErrorLogTitle"));
  log.emplace_back();
  log.push_back(etx("TxFile") + ": " + listPath);
  log.push_back(etx("TxDate") + ": " + ov::fw::formatText("%02d.%02d.%04d", now.wDay, now.wMonth, now.wYear));
  log.push_back(etx("TxTime") + ": " +
                ov::fw::formatText("%02d:%02d:%02d", now.wHour, now.wMinute, now.wSecond));
  log.emplace_back();
}

}  // namespace

// An empty model gets the full load, a filled one only a refresh of its values. actionCode carries
// the progress between the steps: 1 while a first load is being checked, 2 during a refresh, 16
// when the step is finished.
bool cDlgEnvRep::LoadVariables() {
  SysVarList& model = context_.Model;
  EnvReportSettings& s = context_.Settings;
  if (model.records().empty()) {
    std::vector<std::string> errors;
    // A count other than zero means a log was already begun, so new entries are added to it
    // without a second header.
    if (s.ErrorCount == 0) {
      logLines_.clear();
      appendHeader(logLines_, s.AutoCADVarList);
    }
    model.descriptionFolder = driveDir(s.AutoCADVarList);
    model.descriptionName = fileNameExt(s.AutoCADVarList);
    // This name marks a list that has no file yet; SaveList compares with it and then asks for a
    // name.
    model.listName = etx("TxNewVarFile");
    loadSysVarDescriptions(model, errors);
    if (!errors.empty()) {
      s.ErrorCount += static_cast<int>(errors.size());
      logLines_.push_back(etx("TxSysLoadError0") + " " + model.descriptionName);
      logLines_.insert(logLines_.end(), errors.begin(), errors.end());
    }
    if (!model.records().empty()) {
      actionCode = 1;
      // Values are read before the purge further down, which removes the records that could not be
      // read.
      model.refreshAndProbe();
      model.collectUndescribedHostVars(context_.Undescribed);
    } else {
      // Without records there is nothing to check or refresh: 16 skips both blocks below.
      actionCode = 16;
    }
  }
  if (actionCode == 1) {
    std::vector<std::string> unreadable;
    if (model.purgeUnreadableRecords(unreadable) > 0) {
      // The count sums up all three sources: 2 errors from the file, 3 unreadable records and 1
      // undescribed variable make 6.
      s.ErrorCount += static_cast<int>(unreadable.size());
      logLines_.emplace_back();
      logLines_.push_back(etx("TxReadError") + ":");
      logLines_.insert(logLines_.end(), unreadable.begin(), unreadable.end());
    }
    if (!context_.Undescribed.empty()) {
      s.ErrorCount += static_cast<int>(context_.Undescribed.size());
      logLines_.emplace_back();
      logLines_.push_back(etx("TxProofError"));
      logLines_.insert(logLines_.end(), context_.Undescribed.begin(), context_.Undescribed.end());
      // The names are now in the log; emptying the list keeps a later load from reporting them
      // again.
      context_.Undescribed.clear();
    }
    if (s.ErrorCount != 0) {
      const std::string& ini = envContext().UserIniFile;
      // Writing has to come before ShowErrorLog, which opens the file and not logLines_. A
      // successful write also empties logLines_.
      WriteErrorLog(logLines_, driveDir(ini), envContext().ModuleTitle(), false);
      if (msgBoxQuestion(etx("TxShowErrorLog")) == IDYES) ShowErrorLog();
    }
    actionCode = 16;
  }
  // Reached with another code than 16 only when the model already had records on entry; a first
  // load has just read the values and skips this.
  if (actionCode != 16) {
    actionCode = 2;
    model.refreshAllCurrentValues();
    actionCode = 16;
  }
  return true;
}

// The lines are emptied once the file could be opened. If it cannot be opened they are kept, with
// the failure added as a further line. The result is false when opening, a single line or closing
// fails.
bool cDlgEnvRep::WriteErrorLog(std::vector<std::string>& lines, const std::string& folder,
                               const std::string& name, bool echo) {
  const std::string path = folder + name + ".ERR";
  TextLineWriter file;
  if (!file.Open(path)) {
    msgBoxError(path + etx("TxFileOpenFailure"));
    lines.push_back(path + etx("TxFileOpenFailure"));
    return false;
  }
  bool written = true;
  for (const std::string& line : lines) {
    // WriteLine stands before the && so that the lines after a failed one are still tried; Close
    // below stands first for the same reason.
    written = file.WriteLine(line) && written;
    if (echo) acutPrintf("%s\n", line.c_str());
  }
  lines.clear();
  return file.Close() && written;
}

// The path must be put together exactly as in LoadVariables and WriteErrorLog: the folder of the
// user settings file, the module title and .ERR.
void cDlgEnvRep::ShowErrorLog() {
  // The file the load step wrote (file names are case-sensitive here).
  const std::string log = driveDir(envContext().UserIniFile) + envContext().ModuleTitle() + ".ERR";
  const std::string& editor = context_.Settings.Editor;
  // ShellExecute reports success with a value above 32.
  if (editor.empty()) {
    // No editor configured: the platform's viewer for text files.
    if (reinterpret_cast<INT_PTR>(
            ShellExecute(GetSafeHwnd(), "open", log.c_str(), nullptr, nullptr, SW_SHOWNORMAL)) <= 32)
      msgBoxError(log + " " + etx("TxSpawnNotFound"));
    return;
  }
  // The editor is started as a program file with the log as its one
  // argument: the configured path is never parsed as a command line.
  const std::string commandLine = "\"" + editor + "\" \"" + log + "\"";
  STARTUPINFO startup;
  PROCESS_INFORMATION process;
  if (CreateProcess(editor.c_str(), commandLine.c_str(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                    &startup, &process)) {
    // Closing the handles does not end the editor; it only gives up this side's hold on it, and
    // the dialog does not wait.
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    return;
  }
  // The error code belongs to the call just made, so it is read before anything else can change
  // it. Codes not listed here produce no message.
  switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      msgBoxError(editor + " " + etx("TxSpawnNotFound"));
      break;
    case ERROR_BAD_FORMAT:
      msgBoxError(editor + " " + etx("TxSpawnNoExe"));
      break;
    case ERROR_NOT_ENOUGH_MEMORY:
      msgBoxError(etx("TxSpawnNoMemory"));
      break;
    default:
      break;
  }
}
