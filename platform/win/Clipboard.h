// The clipboard, inside this process. Data is handed over in global memory
// blocks (GlobalMemory.h), which the clipboard owns once set. Text is UTF-8
// here, so CF_TEXT, CF_OEMTEXT and CF_UNICODETEXT are one and the same.
#pragma once

#include <optional>
#include <string>

#include "platform/win/GlobalMemory.h"
#include "platform/win/WinTypes.h"

constexpr UINT CF_TEXT = 1;
constexpr UINT CF_BITMAP = 2;
constexpr UINT CF_OEMTEXT = 7;
constexpr UINT CF_UNICODETEXT = 13;

// FALSE while the clipboard is open already.
BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
// The following need the clipboard open (ERROR_CLIPBOARD_NOT_OPEN otherwise).
BOOL EmptyClipboard();
// Takes the block over and answers it; nullptr on failure (the block stays
// the caller's).
HANDLE SetClipboardData(UINT format, HANDLE data);
// The clipboard's block (still the clipboard's); nullptr when it has none.
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);

namespace ov {

// Conveniences for tests and the host's scripts; they need no open clipboard.
void setClipboardText(const std::string& text);
// The text up to its first NUL, or nullopt when there is none.
std::optional<std::string> clipboardText();
void clearClipboard();

}  // namespace ov
