// The per-drawing error log: <drawing folder and name> with the last three
// characters of the name replaced by "LOG" (Plan.dwg logs into Plan.LOG;
// a drawing named like its own log, Plan.log, into Plan.log.LOG), one log
// open at a time, and its viewer dialog.
#pragma once

#include <string>

#include "platform/mfc/Dialog.h"
#include "terrain/host/DialogText.h"

namespace ov::terrain {

// The log file of the current drawing; empty when the drawing variables
// cannot be read.
std::string log_path();

// Closes an open log and opens the current drawing's log with the C file
// mode ("wt", "at", "rt"); false when the path or the file cannot be had.
bool open_log(const char* mode);
// True when a log was open.
bool close_log();
// The log open for a piece of work and closed on every way out of it.
class ErrorLogSession {
 public:
  explicit ErrorLogSession(const char* mode);
  ~ErrorLogSession();
  ErrorLogSession(const ErrorLogSession&) = delete;
  ErrorLogSession& operator=(const ErrorLogSession&) = delete;
  bool open() const { return open_; }

 private:
  bool open_;
};

// Writes a printf-formatted message to the open log (text mode: LF becomes
// CR LF); false, writing nothing, when no log is open.
bool log_message(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The log viewer: dialog 169 "Altivex Fehlerlog", the log's lines in list
// box 1473, "Fortfahren" (1) and "Abbrechen" (2).
class CLogFileView : public TerrainDialog {
 public:
  static constexpr UINT kTemplateId = 169;
  static constexpr int kLines = 1473;

  explicit CLogFileView(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
};

// Runs the viewer; 1 for "Fortfahren", 2 for "Abbrechen".
int show_log();

}  // namespace ov::terrain
