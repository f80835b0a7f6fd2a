#include "platform/win/Clipboard.h"

#include <cstring>
#include <map>

#include "platform/win/Error.h"

namespace {

struct ClipboardState {
  bool open = false;
  std::map<UINT, HGLOBAL> data;  // owned blocks by format
};

ClipboardState& clipboard() {
  static ClipboardState instance;
  return instance;
}

UINT canonical(UINT format) { return format == CF_OEMTEXT || format == CF_UNICODETEXT ? CF_TEXT : format; }

void freeAll() {
  for (auto& [format, block] : clipboard().data) GlobalFree(block);
  clipboard().data.clear();
}

bool requireOpen() {
  if (clipboard().open) return true;
  SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
  return false;
}

}  // namespace

BOOL OpenClipboard(HWND) {
  if (clipboard().open) return FALSE;
  clipboard().open = true;
  return TRUE;
}

BOOL CloseClipboard() {
  if (!requireOpen()) return FALSE;
  clipboard().open = false;
  return TRUE;
}

BOOL EmptyClipboard() {
  if (!requireOpen()) return FALSE;
  freeAll();
  return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
  if (!requireOpen()) return nullptr;
  if (!ov::isGlobalBlock(data)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  HGLOBAL& slot = clipboard().data[canonical(format)];
  if (slot && slot != data) GlobalFree(slot);
  slot = data;
  return data;
}

HANDLE GetClipboardData(UINT format) {
  if (!requireOpen()) return nullptr;
  const auto it = clipboard().data.find(canonical(format));
  return it == clipboard().data.end() ? nullptr : it->second;
}

BOOL IsClipboardFormatAvailable(UINT format) {
  return clipboard().data.count(canonical(format)) ? TRUE : FALSE;
}

namespace ov {

void setClipboardText(const std::string& text) {
  freeAll();
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
  std::memcpy(GlobalLock(block), text.c_str(), text.size() + 1);
  GlobalUnlock(block);
  clipboard().data[CF_TEXT] = block;
}

std::optional<std::string> clipboardText() {
  const auto it = clipboard().data.find(CF_TEXT);
  if (it == clipboard().data.end()) return std::nullopt;
  const auto* bytes = static_cast<const char*>(GlobalLock(it->second));
  const std::size_t size = GlobalSize(it->second);
  std::string text(bytes, strnlen(bytes, size));
  GlobalUnlock(it->second);
  return text;
}

void clearClipboard() {
  freeAll();
  clipboard().open = false;
}

}  // namespace ov
