#include "terrain/host/ErrorLog.h"

#include <cstdarg>
#include <cstdio>

#include "platform/base/Printf.h"
#include "platform/mfc/ControlMessages.h"
#include "platform/mfc/ListBox.h"
#include "platform/win/CodePage.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/HostUtilities.h"
#include "terrain/host/SystemCalls.h"

namespace ov::terrain {

namespace {

// The one open log.
UniqueFile g_log;

// The line without the line feed, carriage return and other control codes
// below 14 at its end.
std::string without_line_end(std::string line) {
  while (!line.empty() && static_cast<unsigned char>(line.back()) < 14) line.pop_back();
  return line;
}

}  // namespace

std::string log_path() {
  std::string prefix;
  std::string name;
  if (!read_text_variable("DWGPREFIX", prefix) || !read_text_variable("DWGNAME", name)) return {};
  std::string log = name;
  if (log.size() >= 3)
    log.replace(log.size() - 3, 3, "LOG");
  else
    log += ".LOG";
  // A drawing whose name ends in LOG would be its own log (names compare
  // without case, as the file system of the host does): its log then takes
  // a further extension, so writing the log never touches the drawing.
  if (cp1252Upper(log) == cp1252Upper(name)) log = name + ".LOG";
  return prefix + log;
}

bool open_log(const char* mode) {
  close_log();
  const std::string path = log_path();
  if (path.empty()) return false;
  g_log = ansi_fopen(path.c_str(), mode);
  return g_log != nullptr;
}

bool close_log() {
  if (!g_log) return false;
  g_log.reset();
  return true;
}

ErrorLogSession::ErrorLogSession(const char* mode) : open_(open_log(mode)) {}

ErrorLogSession::~ErrorLogSession() {
  if (open_) close_log();
}

bool log_message(const char* format, ...) {
  if (!g_log || !format) return false;
  std::va_list args;
  va_start(args, format);
  const std::string bytes = to_text_mode(ov::vformatPrintf(format, args));
  va_end(args);
  std::fwrite(bytes.data(), 1, bytes.size(), g_log.get());
  std::fflush(g_log.get());
  return true;
}

CLogFileView::CLogFileView(CWnd* parent) : TerrainDialog(kTemplateId, parent) {
  SetTemplate("Altivex Fehlerlog", 300, 200);
  AddControl(kLines, "ListBox", "", WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | WS_BORDER | LBS_NOTIFY, 7, 7, 286,
             160);
  AddControl(IDOK, "Button", "Fortfahren", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 7, 176, 60, 14);
  AddControl(IDCANCEL, "Button", "Abbrechen", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 233, 176, 60, 14);
}

BOOL CLogFileView::OnInitDialog() {
  close_log();
  auto* lines = static_cast<CListBox*>(GetDlgItem(kLines));
  if (lines && open_log("rt")) {
    lines->ResetContent();
    std::string content;
    char chunk[4096];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, g_log.get())) > 0;) content.append(chunk, n);
    std::size_t start = 0;
    while (start < content.size()) {
      std::size_t end = content.find('\n', start);
      if (end == std::string::npos) end = content.size();
      lines->AddString(ansi_to_wide(without_line_end(content.substr(start, end - start))).c_str());
      start = end + 1;
    }
    close_log();
  }
  return CDialog::OnInitDialog();
}

int show_log() {
  CLogFileView view(acad_main_wnd());
  return static_cast<int>(view.DoModal());
}

}  // namespace ov::terrain
