#include "platform/win/Shell.h"

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/base/InteractionDriver.h"
#include "platform/base/Transcript.h"
#include "platform/win/CBuffer.h"
#include "platform/win/FileSystem.h"
#include "platform/win/Path.h"
#include "platform/win/Window.h"

namespace {

// "http://...", "mailto:..." but not a drive letter ("C:\...").
bool isUrl(const std::string& text) {
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos || colon < 2) return false;
  for (std::size_t i = 0; i < colon; ++i) {
    const char c = text[i];
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' ||
          c == '-' || c == '.'))
      return false;
  }
  return true;
}

const char* commandName(UINT command) {
  switch (command) {
    case HH_DISPLAY_TOPIC:
      return "HH_DISPLAY_TOPIC";
    case HH_DISPLAY_TOC:
      return "HH_DISPLAY_TOC";
    case HH_DISPLAY_INDEX:
      return "HH_DISPLAY_INDEX";
    case HH_DISPLAY_SEARCH:
      return "HH_DISPLAY_SEARCH";
    case HH_HELP_CONTEXT:
      return "HH_HELP_CONTEXT";
    case HH_CLOSE_ALL:
      return "HH_CLOSE_ALL";
    case HH_INITIALIZE:
      return "HH_INITIALIZE";
    case HH_UNINITIALIZE:
      return "HH_UNINITIALIZE";
    default:
      return nullptr;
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
    helpWindow = CreateWindowEx(0, "HH Parent", title.c_str(), WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800,
                                600, nullptr, 0, nullptr, nullptr);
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
    if (target.empty() || !ov::findPathNoCase(path)) return reinterpret_cast<HINSTANCE>(SE_ERR_FNF);
  }
  return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(42));
}

HWND HtmlHelp(HWND, const char* file, UINT command, DWORD_PTR data) {
  const char* name = commandName(command);
  std::string entry = name ? name : "HtmlHelp command " + std::to_string(command);
  const std::string path = file ? file : "";
  if (!path.empty()) entry += " " + path;
  if (command == HH_DISPLAY_TOPIC && data)
    entry += " topic " + std::string(reinterpret_cast<const char*>(data));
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

// ---- folder browser ------------------------------------------------------------------------

struct ITEMIDLIST {
  std::string path;
};

namespace {

// The window the browser's callback talks to.
class BrowserWindow : public WindowReceiver {
 public:
  std::string selection;
  LRESULT receiveMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == BFFM_SETSELECTION && wParam && lParam) {
      selection = reinterpret_cast<const char*>(lParam);
      return TRUE;
    }
    return ::DefWindowProc(hwnd, message, wParam, lParam);
  }
};

std::unordered_map<const void*, std::unique_ptr<ITEMIDLIST>>& lists() {
  static std::unordered_map<const void*, std::unique_ptr<ITEMIDLIST>> map;
  return map;
}

}  // namespace

PIDLIST_ABSOLUTE SHBrowseForFolder(LPBROWSEINFO info) {
  if (!info) return nullptr;
  BrowserWindow window;
  const HWND hwnd =
      CreateWindowFor(&window, "#32770", info->lpszTitle ? info->lpszTitle : "Browse For Folder", WS_POPUP,
                      RECT{}, nullptr, 0);
  // The browser's window lives until the answer is in, so the callback can
  // talk to it at both notifications.
  struct WindowGuard {
    HWND hwnd;
    ~WindowGuard() { ::DestroyWindow(hwnd); }
  } guard{hwnd};
  if (info->lpfn) info->lpfn(hwnd, BFFM_INITIALIZED, 0, info->lParam);
  ov::FileDialogRequest request;
  request.kind = ov::FileDialogRequest::Kind::Folder;
  request.title = info->lpszTitle ? info->lpszTitle : "";
  request.initialPath = window.selection;
  ov::transcript().record(ov::TranscriptKind::FileDialog,
                          "folder dialog \"" + request.title + "\" at \"" + request.initialPath + "\"");
  const std::optional<std::string> answer = ov::driver().fileDialog(request);
  if (!answer) {
    ov::transcript().record(ov::TranscriptKind::FileDialog, "-> cancelled");
    return nullptr;
  }
  ov::transcript().record(ov::TranscriptKind::FileDialog, "-> " + *answer);
  if (!ov::isDirectory(ov::resolvePath(*answer)))
    throw ov::NoAnswerError("the folder dialog \"" + request.title + "\" cannot choose \"" + *answer +
                            "\": it is not an existing folder");
  if (info->pszDisplayName) ov::copyToBuffer(ov::splitPath(*answer).fname, info->pszDisplayName, MAX_PATH);
  auto list = std::make_unique<ITEMIDLIST>();
  list->path = *answer;
  ITEMIDLIST* handle = list.get();
  lists().emplace(handle, std::move(list));
  // The user's choice selects the folder in the tree before OK is pressed.
  if (info->lpfn) info->lpfn(hwnd, BFFM_SELCHANGED, reinterpret_cast<LPARAM>(handle), info->lParam);
  return handle;
}

BOOL SHGetPathFromIDList(LPCITEMIDLIST list, LPTSTR path) {
  const auto it = lists().find(list);
  if (it == lists().end() || !path) return FALSE;
  ov::copyToBuffer(it->second->path, path, MAX_PATH);
  return TRUE;
}

void CoTaskMemFree(void* memory) { lists().erase(memory); }
