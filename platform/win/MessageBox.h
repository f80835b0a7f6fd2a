// Message boxes. Nothing is shown: the box (caption, text, buttons, icon) is
// recorded in the transcript, the interaction driver answers it, and the
// answer must be one of the box's buttons (a script answering "Yes" to an OK
// box stops with NoAnswerError).
#pragma once

#include <string>

#include "platform/base/InteractionDriver.h"
#include "platform/win/WinTypes.h"

// Buttons.
constexpr UINT MB_OK = 0x00000000;
constexpr UINT MB_OKCANCEL = 0x00000001;
constexpr UINT MB_ABORTRETRYIGNORE = 0x00000002;
constexpr UINT MB_YESNOCANCEL = 0x00000003;
constexpr UINT MB_YESNO = 0x00000004;
constexpr UINT MB_RETRYCANCEL = 0x00000005;
// Icons.
constexpr UINT MB_ICONHAND = 0x00000010;
constexpr UINT MB_ICONERROR = MB_ICONHAND;
constexpr UINT MB_ICONSTOP = MB_ICONHAND;
constexpr UINT MB_ICONQUESTION = 0x00000020;
constexpr UINT MB_ICONEXCLAMATION = 0x00000030;
constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr UINT MB_ICONASTERISK = 0x00000040;
constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
// Default button.
constexpr UINT MB_DEFBUTTON1 = 0x00000000;
constexpr UINT MB_DEFBUTTON2 = 0x00000100;
constexpr UINT MB_DEFBUTTON3 = 0x00000200;
constexpr UINT MB_DEFBUTTON4 = 0x00000300;
// Modality and other options.
constexpr UINT MB_APPLMODAL = 0x00000000;
constexpr UINT MB_SYSTEMMODAL = 0x00001000;
constexpr UINT MB_TASKMODAL = 0x00002000;
constexpr UINT MB_HELP = 0x00004000;
constexpr UINT MB_NOFOCUS = 0x00008000;
constexpr UINT MB_SETFOREGROUND = 0x00010000;
constexpr UINT MB_DEFAULT_DESKTOP_ONLY = 0x00020000;
constexpr UINT MB_TOPMOST = 0x00040000;
constexpr UINT MB_RIGHT = 0x00080000;
constexpr UINT MB_RTLREADING = 0x00100000;
constexpr UINT MB_SERVICE_NOTIFICATION = 0x00200000;
// Masks of the groups.
constexpr UINT MB_TYPEMASK = 0x0000000F;
constexpr UINT MB_ICONMASK = 0x000000F0;
constexpr UINT MB_DEFMASK = 0x00000F00;
constexpr UINT MB_MODEMASK = 0x00003000;
constexpr UINT MB_MISCMASK = 0x0000C000;

// The answers (the values of ov::BoxAnswer).
constexpr int IDOK = ov::kIdOk;
constexpr int IDCANCEL = ov::kIdCancel;
constexpr int IDABORT = ov::kIdAbort;
constexpr int IDRETRY = ov::kIdRetry;
constexpr int IDIGNORE = ov::kIdIgnore;
constexpr int IDYES = ov::kIdYes;
constexpr int IDNO = ov::kIdNo;
constexpr int IDHELP = 9;

// Shows a box and answers the button pressed. A nullptr caption is "Error",
// as on the original. A button set outside MB_OK..MB_RETRYCANCEL fails with 0.
int MessageBox(HWND owner, const char* text, const char* caption, UINT type);
int MessageBoxEx(HWND owner, const char* text, const char* caption, UINT type, WORD languageId);
inline int MessageBoxW(HWND owner, const char* text, const char* caption, UINT type) {
  return MessageBox(owner, text, caption, type);
}
inline int MessageBoxExW(HWND owner, const char* text, const char* caption, UINT type, WORD languageId) {
  return MessageBoxEx(owner, text, caption, type, languageId);
}

// The warning sound of a kind (0xFFFFFFFF, MB_OK or an MB_ICON* value); recorded only.
BOOL MessageBeep(UINT type);
// A tone of the frequency (37 to 32767 Hz) for the duration in milliseconds;
// recorded only, as "Beep <frequency> <duration>".
BOOL Beep(DWORD frequency, DWORD duration);

namespace ov {

// "OK|Cancel" for MB_OKCANCEL and so on; empty for an unknown set.
std::string messageBoxButtons(UINT type);

}  // namespace ov
