/*
 * Starts SketchUp and operates its user interface from outside until its import dialog has been
 * given the export file. driveSketchUpImport hands the session to a Drive object, whose run checks
 * the input, writes the hand-off key, starts the process, finds the main window, types the
 * shortcut and fills in the dialog. The order is fixed, as each step works on what the one before
 * brought up, and the first code other than 0 ends the run. The session carries the input and
 * receives the system error of some failures. The hand-off key stays in the registry until
 * deleteHandOffKey is called.
 */
#include "sketchup/SketchUpDriver.h"

#include <cstring>

#include "platform/mfc/ControlMessages.h"
#include "platform/win/CodePage.h"
#include "platform/win/Error.h"
#include "platform/win/GuiThreads.h"
#include "platform/win/Keyboard.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Process.h"
#include "platform/win/Registry.h"
#include "platform/win/Time.h"
#include "platform/win/Window.h"

namespace skl {

namespace {

// The waits are in milliseconds. kStartWait limits the wait for the started program, kDialogWait
// each single idle wait in the dialog loop. The 20 tries sleep 1 second each, the 50 rounds 100
// milliseconds each, so the sleeps alone add up to about 20 and 5 seconds.
constexpr DWORD kStartWait = 60000;
constexpr DWORD kDialogWait = 120000;
constexpr int kMainWindowTries = 20;
constexpr int kDialogRounds = 50;

bool setText(HKEY key, const char* name, const std::string& text) {
  return RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                       static_cast<DWORD>(text.size() + 1)) == ERROR_SUCCESS;
}

KEYBDINPUT keyEvent(WORD vk, bool up) {
  KEYBDINPUT k;
  k.wVk = vk;
  k.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  return k;
}

// The last window below the desktop above hwnd.
HWND topLevelOf(HWND hwnd) {
  while (HWND parent = GetParent(hwnd)) hwnd = parent;
  return hwnd;
}

bool isMainWindowCandidate(HWND hwnd) {
  if (!IsWindow(hwnd)) return false;
  const DWORD style = GetWindowStyle(hwnd);
  // A style of 0 means the window could not be queried. Popup windows are turned down, so
  // findMainWindow goes on waiting while one of them is in front.
  return style != 0 && !(style & WS_POPUP);
}

bool belongsTo(HWND hwnd, DWORD processId) {
  DWORD owner = 0;
  // GetWindowThreadProcessId returns 0 for a handle that is no longer valid, so owner is compared
  // only after a successful query.
  return hwnd && GetWindowThreadProcessId(hwnd, &owner) && owner == processId;
}

// The caret window or its nearest ancestor of the dialog class.
HWND dialogOf(HWND caret, bool exactCase) {
  // Starts at the caret window itself and climbs until a class name matches or no parent is left;
  // a null caret gives null at once.
  for (HWND h = caret; h; h = GetParent(h)) {
    const std::string name = GetClassNameOf(h);
    if (exactCase ? name == "#32770" : ov::utf8EqualNoCase(name, "#32770")) return h;
  }
  return nullptr;
}

// The state of SketchUp's user-interface thread while it is being driven.
class Drive {
 public:
  explicit Drive(ExchangeSession& session) : s_(session) {}
  // Handles exist only once CreateProcess has succeeded. Closing them does not end SketchUp, which
  // goes on running after the Drive object is gone.
  ~Drive() {
    if (started_) {
      CloseHandle(process_.hThread);
      CloseHandle(process_.hProcess);
    }
  }
  int run();

 private:
  // Has to be called directly after the failed system call, as another call in between could
  // replace the error.
  int fail(int code) {
    s_.lastError = GetLastError();
    return code;
  }
  bool readThread(GUITHREADINFO& info) {
    // Clears the handles of the previous round, so a failed query cannot leave an old window or
    // caret behind.
    info = GUITHREADINFO{};
    return GetGUIThreadInfo(process_.dwThreadId, &info);
  }
  int findMainWindow(HWND& main);
  int sendShortcut(HWND main);
  int fillImportDialog();

  // A reference, so the session has to outlive this object.
  ExchangeSession& s_;
  PROCESS_INFORMATION process_;
  bool started_ = false;
};

// The first attempt starts from the focus window, the later ones from the active window, once a
// second. A thread without such a window gives 10 at once and is not tried again. main holds a
// usable window only when the result is 0.
int Drive::findMainWindow(HWND& main) {
  GUITHREADINFO info;
  if (!readThread(info)) return fail(9);
  if (!info.hwndFocus) return 10;
  main = topLevelOf(info.hwndFocus);
  if (isMainWindowCandidate(main)) return 0;
  for (int i = 0; i < kMainWindowTries; ++i) {
    Sleep(1000);
    if (!readThread(info)) return fail(9);
    if (!info.hwndActive) return 10;
    main = topLevelOf(info.hwndActive);
    if (isMainWindowCandidate(main)) return 0;
  }
  return 10;
}

int Drive::sendShortcut(HWND main) {
  std::vector<INPUT> events = buildShortcutInput(s_.shortcut);
  if (events.empty()) return 3;
  SetForegroundWindow(main);
  // Keys go to whatever window is in front: type only into SketchUp itself.
  if (!belongsTo(GetForegroundWindow(), process_.dwProcessId)) return 10;
  // The low bit of the key state is the toggle, the high bit tells whether the key is down. Caps
  // Lock is switched off for the typing by a press and a release.
  const bool capsLock = GetKeyState(VK_CAPITAL) & 1;
  INPUT caps[2];
  caps[0].ki = keyEvent(VK_CAPITAL, false);
  caps[1].ki = keyEvent(VK_CAPITAL, true);
  caps[0].ki.wScan = caps[1].ki.wScan = 0x3A;
  if (capsLock) SendInput(2, caps, sizeof(INPUT));
  const UINT sent = SendInput(static_cast<UINT>(events.size()), events.data(), sizeof(INPUT));
  // Taken at once, because restoring Caps Lock below may call SendInput again and change the last
  // error.
  const DWORD error = GetLastError();
  // Caps Lock comes back on whatever happened to the shortcut.
  if (capsLock && !(GetKeyState(VK_CAPITAL) & 1)) SendInput(2, caps, sizeof(INPUT));
  // SendInput returns how many events it inserted; fewer than asked means that the shortcut did
  // not arrive whole.
  if (sent < events.size()) {
    s_.lastError = error;
    return 11;
  }
  return 0;
}

int Drive::fillImportDialog() {
  Sleep(200);
  GUITHREADINFO info;
  for (int round = 0; round < kDialogRounds; ++round) {
    Sleep(100);
    // Anything but 0 is a timeout or a failure; the session's window then comes back to the front
    // before the run is given up.
    if (WaitForInputIdle(process_.hProcess, kDialogWait) != 0) {
      SetForegroundWindow(s_.window);
      return 12;
    }
    // A caret shows that an edit field has the focus, which is taken as the file name field. When
    // all rounds pass without one, caret below is null and the result is 12.
    if (readThread(info) && info.hwndCaret) break;
  }
  const HWND caret = info.hwndCaret;
  const HWND dialog = caret ? dialogOf(caret, false) : nullptr;
  // Type and click only in SketchUp's own dialog.
  if (!dialog || !belongsTo(dialog, process_.dwProcessId)) return 12;
  // Takes the next control in tab order after the name field as the list of file types; the class
  // test below turns down a dialog laid out differently.
  const HWND types = GetNextDlgTabItem(dialog, caret, FALSE);
  if (!types || !ov::utf8EqualNoCase(GetClassNameOf(types), "COMBOBOX")) return 12;

  const int count = static_cast<int>(SendMessage(types, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    const auto length = SendMessage(types, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0);
    if (length < 0) continue;
    // The reported length leaves out the terminating zero, so one more character is needed; the
    // resize after the call cuts it off again.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    SendMessage(types, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
    text.resize(std::strlen(text.c_str()));
    // Matches the pattern in lower case anywhere in the entry, so "Drawing (*.DWG)" is found as
    // well. The first match is used and ends the function.
    if (ov::utf8Lower(text).find("*.dwg") == std::string::npos) continue;
    if (SendMessage(types, CB_GETCURSEL, 0, 0) != i) {
      SendMessage(types, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
      const int id = GetDlgCtrlID(types);
      // CB_SETCURSEL does not notify the dialog, so the messages a user's choice would cause are
      // sent by hand. Without them the dialog would not learn of the new file type.
      SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(types));
      SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELENDOK), reinterpret_cast<LPARAM>(types));
    }
    // Selects the whole field, so the file name replaces what stood there and is not added to it.
    SendMessage(caret, EM_SETSEL, 0, -1);
    SendMessage(caret, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(s_.dwg2skpFileName.c_str()));
    const HWND owner = dialogOf(caret, true);
    if (!owner) return 12;
    SendMessage(owner, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                reinterpret_cast<LPARAM>(GetDlgItem(owner, IDOK)));
    return 0;
  }
  // Reached when no entry of the list names "*.dwg".
  return 1;
}

int Drive::run() {
  if (s_.shortcut.empty()) return 3;
  if (s_.skp2dwgFileName.empty()) return 4;
  // Written before SketchUp starts, so the values are there for whatever reads them in the new
  // process. The key therefore also remains when one of the later steps fails.
  if (!writeHandOffKey(s_)) return 2;
  if (s_.skpPath.empty()) return 5;
  if (s_.version != 0 && s_.version != 1) return 13;

  // SketchUp is named as the program and quoted in its command line, so a
  // folder with blanks cannot start another program on the way; a quote in
  // the path could only add arguments of its own.
  if (s_.skpPath.find('"') != std::string::npos) return 6;
  std::string commandLine = "\"" + s_.skpPath + "\"";
  STARTUPINFO startup;
  if (!CreateProcess(s_.skpPath.c_str(), commandLine.data(), nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS,
                     nullptr, nullptr, &startup, &process_))
    return 6;
  started_ = true;

  // Returns 0 once the program waits for input. A timeout is told apart as 7, while any other
  // result is a failed call whose error is kept with 8.
  const DWORD idle = WaitForInputIdle(process_.hProcess, kStartWait);
  if (idle == WAIT_TIMEOUT) return 7;
  if (idle != 0) return fail(8);
  HWND main = nullptr;
  if (const int code = findMainWindow(main)) return code;
  if (const int code = sendShortcut(main)) return code;
  return fillImportDialog();
}

}  // namespace

bool writeHandOffKey(const ExchangeSession& session) {
  HKEY key = nullptr;
  if (RegCreateKeyEx(HKEY_CURRENT_USER, kHandOffKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr,
                     &key, nullptr) != ERROR_SUCCESS)
    return false;
  // Window handles have 32 significant bits on 64-bit Windows too, so the handle fits a REG_DWORD.
  const DWORD window = static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(session.window));
  // Stops at the first value that fails; those written before it remain. The key is closed in
  // either case.
  const bool ok = setText(key, "SKP2DWG_FileName", session.skp2dwgFileName) &&
                  setText(key, "DWG2SKP_FileName", session.dwg2skpFileName) &&
                  RegSetValueEx(key, "ArxWindowHandle", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&window),
                                sizeof window) == ERROR_SUCCESS;
  RegCloseKey(key);
  return ok;
}

void deleteHandOffKey() { RegDeleteTree(HKEY_CURRENT_USER, kHandOffKey); }

std::vector<INPUT> buildShortcutInput(const std::vector<std::uint16_t>& words) {
  std::vector<INPUT> events;
  const auto add = [&](WORD vk, bool up) {
    INPUT input;
    input.ki = keyEvent(vk, up);
    events.push_back(input);
  };
  for (std::uint16_t word : words) {
    const unsigned modifiers = word >> 8;
    if (modifiers & 2) add(VK_CONTROL, false);
    if (modifiers & 4) add(VK_MENU, false);
    if (modifiers & 1) add(VK_SHIFT, false);
    add(word & 0xFF, false);
    add(word & 0xFF, true);
    if (modifiers & 1) add(VK_SHIFT, true);
    if (modifiers & 4) add(VK_MENU, true);
    if (modifiers & 2) add(VK_CONTROL, true);
  }
  return events;
}

int driveSketchUpImport(ExchangeSession& session) {
  // Clears the error of an earlier run, so a value other than 0 afterwards belongs to this one.
  session.lastError = 0;
  return Drive(session).run();
}

std::string vuridaZrrorText(DWORD code) {
  char buffer[1024] = {};
  // No arguments are passed for the inserts, so they have to be ignored; marks such as "%1" stay
  // in the text. A text too long for the buffer makes the call fail and gives an empty result.
  if (!FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, buffer,
                     sizeof buffer, nullptr))
    return {};
  return buffer;
}

}  // namespace skl
