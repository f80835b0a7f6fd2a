#include "platform/win/Shell.h"

#include <algorithm>
#include <string>

#include "platform/base/Transcript.h"
#include "platform/win/FileSystem.h"
#include "platform/win/Window.h"

namespace {

// "http://...", "mailto:..." but not a drive letter ("C:\...").
bool isUrl(const std::string& text) {
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos || colon < 2) return false;
  for (std::size_t i = 0; i < colon; ++i) {
    const char c = text[i];
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' || c == '-' ||
          c == '.'))
      return false;
  }
  return true;
}

const char* commandName(UINT command) {
  switch (command) {
    case HH_DISPLAY_TOPIC: return "HH_DISPLAY_TOPIC";
    case HH_DISPLAY_TOC: return "HH_DISPLAY_TOC";
    case HH_DISPLAY_INDEX: return "HH_DISPLAY_INDEX";
    case HH_DISPLAY_SEARCH: return "HH_DISPLAY_SEARCH";
    case HH_HELP_CONTEXT: return "HH_HELP_CONTEXT";
    case HH_CLOSE_ALL: return "HH_CLOSE_ALL";
    case HH_INITIALIZE: return "HH_INITIALIZE";
    case HH_UNINITIALIZE: return "HH_UNINITIALIZE";
    default: return nullptr;
  }
}

HWND helpWindow = nullptr;

LRESULT helpWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY && hwnd == helpWindow) helpWindow = nullptr;
  return DefWindowProc(hwnd, message, wParam, lParam);
}

HWND showHelpWindow(const std::string& title) {
  if (!helpWindow || !IsWindow(helpWindow)) {
    static bool registered = false;
    if (!registered) {
      WNDCLASS wc;
      wc.lpfnWndProc = helpWindowProc;
      wc.lpszClassName = "HH Parent";
      registered = RegisterClass(&wc) != 0;
    }
    helpWindow = CreateWindowEx(0, "HH Parent", title.c_str(), WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800, 600,
                                nullptr, 0, nullptr, nullptr);
  } else {
    SetWindowText(helpWindow, title.c_str());
  }
  return helpWindow;
}

}  // namespace

HINSTANCE ShellExecute(HWND, const char* operation, const char* file, const char* parameters,
                       const char* directory, INT) {
  const std::string target = file ? file : "";
  std::string entry = std::string(operation && *operation ? operation : "open") + " " + target;
  if (parameters && *parameters) entry += " " + std::string(parameters);
  if (directory && *directory) entry += " in " + std::string(directory);
  ov::transcript().record(ov::TranscriptKind::Shell, entry);
  if (!isUrl(target)) {
    std::string path = target;
    if (directory && *directory && !target.empty() && target[0] != '/' && target[0] != '\\')
      path = std::string(directory) + "/" + target;
    if (target.empty() || !ov::findPathNoCase(path))
      return reinterpret_cast<HINSTANCE>(SE_ERR_FNF);
  }
  return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(42));
}

HWND HtmlHelp(HWND, const char* file, UINT command, DWORD_PTR data) {
  const char* name = commandName(command);
  std::string entry = name ? name : "HtmlHelp command " + std::to_string(command);
  const std::string path = file ? file : "";
  if (!path.empty()) entry += " " + path;
  if (command == HH_DISPLAY_TOPIC && data) entry += " topic " + std::string(reinterpret_cast<const char*>(data));
  if (command == HH_HELP_CONTEXT) entry += " context " + std::to_string(data);
  ov::transcript().record(ov::TranscriptKind::Help, entry);

  if (command == HH_CLOSE_ALL) {
    if (helpWindow) DestroyWindow(helpWindow);
    return nullptr;
  }
  if (command == HH_INITIALIZE || command == HH_UNINITIALIZE || !name) return nullptr;
  // The help file is the part before "::/topic" or ">window".
  const std::size_t end = std::min(path.find("::"), path.find('>'));
  const std::string helpFile = path.substr(0, end);
  if (helpFile.empty() || !ov::isRegularFile(helpFile)) return nullptr;
  return showHelpWindow(helpFile);
}
