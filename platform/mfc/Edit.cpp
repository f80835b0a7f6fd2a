#include "platform/mfc/Edit.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/mfc/BuiltInControls.h"
#include "platform/win/Clipboard.h"
#include "platform/win/CodePage.h"

namespace ov::mfc {

namespace {

constexpr int kLargestLimit = 0x7FFFFFFE;
constexpr int kDefaultLimit = 30000;

// Characters as the limit counts them: UTF-16 units.
std::size_t unitsOf(const std::string& text) {
  std::size_t units = 0;
  for (std::size_t pos = 0; pos < text.size();) units += decodeUtf8(text, pos) >= 0x10000 ? 2 : 1;
  return units;
}

// The bytes of the longest prefix of text with at most `units` characters.
std::size_t prefixWithin(const std::string& text, std::size_t units) {
  std::size_t pos = 0, used = 0;
  while (pos < text.size()) {
    std::size_t next = pos;
    const std::size_t size = decodeUtf8(text, next) >= 0x10000 ? 2 : 1;
    if (used + size > units) break;
    used += size;
    pos = next;
  }
  return pos;
}

// The length of the longest prefix of text with at most limit bytes that
// does not end inside a character.
std::size_t fitLength(const std::string& text, std::size_t limit) {
  if (text.size() <= limit) return text.size();
  std::size_t n = limit;
  while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  return n;
}

std::size_t previousCharStart(const std::string& text, std::size_t pos) {
  if (pos == 0) return 0;
  --pos;
  while (pos > 0 && (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80) --pos;
  return pos;
}

std::size_t nextCharEnd(const std::string& text, std::size_t pos) {
  if (pos >= text.size()) return text.size();
  ++pos;
  while (pos < text.size() && (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80) ++pos;
  return pos;
}

class EditControl : public NativeControl {
 public:
  bool userAction(const DialogAction& action, std::string& error) override {
    if (action.kind == DialogAction::Kind::Click) {
      focusByUser();
      return true;
    }
    if (action.kind != DialogAction::Kind::Set) return NativeControl::userAction(action, error);
    if (style() & ES_READONLY) {
      error = "the edit " + std::to_string(controlId()) + " is read-only";
      return false;
    }
    if ((style() & ES_NUMBER) && action.value.find_first_not_of("0123456789") != std::string::npos) {
      // A digits-only edit refuses every other key, so no user can type this.
      error = "the edit " + std::to_string(controlId()) + " takes digits only";
      return false;
    }
    focusByUser();
    // The user selects everything and types the new text.
    text_.assign(action.value, 0, prefixWithin(action.value, static_cast<std::size_t>(limit_)));
    selStart_ = selEnd_ = text_.size();
    modified_ = true;
    changed();
    return true;
  }

 protected:
  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_CREATE:
        text_ = creationText();
        break;
      case WM_SETTEXT:
        text_ = lParam ? reinterpret_cast<const char*>(lParam) : "";
        selStart_ = selEnd_ = 0;
        modified_ = false;
        if (!(style() & ES_MULTILINE)) changed();
        return TRUE;
      case WM_GETTEXT: {
        auto* buffer = reinterpret_cast<char*>(lParam);
        if (!buffer || wParam == 0) return 0;
        const std::size_t n = fitLength(text_, static_cast<std::size_t>(wParam) - 1);
        std::memcpy(buffer, text_.data(), n);
        buffer[n] = '\0';
        return static_cast<LRESULT>(n);
      }
      case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(text_.size());
      case EM_GETSEL:
        if (wParam) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(selStart_);
        if (lParam) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(selEnd_);
        if (selStart_ > 0xFFFF || selEnd_ > 0xFFFF) return -1;
        return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(selStart_), static_cast<WORD>(selEnd_)));
      case EM_SETSEL:
        setSelection(static_cast<long>(static_cast<int>(wParam)),
                     static_cast<long>(static_cast<int>(lParam)));
        return 0;
      case EM_REPLACESEL:
        replaceSelection(lParam ? reinterpret_cast<const char*>(lParam) : "");
        return 0;
      case EM_GETMODIFY:
        return modified_ ? TRUE : FALSE;
      case EM_SETMODIFY:
        modified_ = wParam != 0;
        return 0;
      case EM_SETREADONLY:
        SetWindowStyle(hwnd(), wParam ? (style() | ES_READONLY) : (style() & ~ES_READONLY));
        return TRUE;
      case EM_LIMITTEXT: {
        const auto v = static_cast<long long>(wParam);
        limit_ = (v <= 0 || v > kLargestLimit) ? kLargestLimit : static_cast<int>(v);
        return 0;
      }
      case EM_GETLIMITTEXT:
        return limit_;
      case EM_SETPASSWORDCHAR:
        password_ = static_cast<char>(wParam);
        return 0;
      case EM_GETPASSWORDCHAR:
        return static_cast<unsigned char>(password_);
      case EM_SCROLLCARET:
        return TRUE;
      case EM_SCROLL:
      case EM_LINESCROLL:
        return TRUE;
      case EM_CANUNDO:
      case EM_UNDO:
        return FALSE;
      case EM_EMPTYUNDOBUFFER:
        return 0;
      case EM_GETLINECOUNT:
        return static_cast<LRESULT>(lineStarts().size());
      case EM_LINEINDEX: {
        const auto starts = lineStarts();
        long line = static_cast<int>(wParam);
        if (line < 0) line = lineOf(selStart_);
        return line < static_cast<long>(starts.size())
                   ? static_cast<LRESULT>(starts[static_cast<std::size_t>(line)])
                   : -1;
      }
      case EM_LINEFROMCHAR: {
        const long at = static_cast<int>(wParam);
        return lineOf(at < 0 ? selStart_ : static_cast<std::size_t>(at));
      }
      case EM_LINELENGTH: {
        const long at = static_cast<int>(wParam);
        return static_cast<LRESULT>(
            lineText(lineOf(at < 0 ? selStart_ : static_cast<std::size_t>(at))).size());
      }
      case EM_GETLINE: {
        auto* buffer = reinterpret_cast<char*>(lParam);
        if (!buffer) return 0;
        WORD max = 0;
        std::memcpy(&max, buffer, sizeof max);  // the buffer's first word holds its size
        const std::string line = lineText(static_cast<long>(wParam));
        const std::size_t n = std::min<std::size_t>(line.size(), max);
        std::memcpy(buffer, line.data(), n);
        return static_cast<LRESULT>(n);
      }
      case WM_CHAR:
        typeCharacter(static_cast<char32_t>(wParam));
        return 0;
      case WM_KEYDOWN:
        pressKey(static_cast<UINT>(wParam));
        return 0;
      case WM_CUT:
        handle(WM_COPY, 0, 0);
        [[fallthrough]];
      case WM_CLEAR:
        if (!(style() & ES_READONLY) && selStart_ != selEnd_) {
          replaceSelection("");
        }
        return 0;
      case WM_COPY:
        if (selStart_ != selEnd_) setClipboardText(text_.substr(selStart_, selEnd_ - selStart_));
        return 0;
      case WM_PASTE:
        if (!(style() & ES_READONLY))
          if (const auto pasted = clipboardText()) replaceSelection(*pasted);
        return 0;
      case WM_SETFOCUS:
        notifyParent(EN_SETFOCUS);
        return 0;
      case WM_KILLFOCUS:
        notifyParent(EN_KILLFOCUS);
        return 0;
      default:
        break;
    }
    return NativeControl::handle(message, wParam, lParam);
  }

 private:
  void changed() {
    notifyParent(EN_UPDATE);
    notifyParent(EN_CHANGE);
  }

  void setSelection(long start, long end) {
    const long size = static_cast<long>(text_.size());
    if (start == -1) {
      selStart_ = selEnd_;
      return;
    }
    if (end < 0 || end > size) end = size;
    if (start < 0 || start > size) start = size;
    if (start > end) std::swap(start, end);
    selStart_ = static_cast<std::size_t>(start);
    selEnd_ = static_cast<std::size_t>(end);
  }

  // Replaces the selection, cut to the limit; false when nothing fit.
  bool insertAtSelection(const std::string& insert) {
    const std::size_t kept = unitsOf(text_) - unitsOf(text_.substr(selStart_, selEnd_ - selStart_));
    const std::size_t room =
        kept >= static_cast<std::size_t>(limit_) ? 0 : static_cast<std::size_t>(limit_) - kept;
    const std::size_t n = prefixWithin(insert, room);
    if (n < insert.size()) notifyParent(EN_MAXTEXT);
    if (n == 0 && !insert.empty()) return false;
    text_.replace(selStart_, selEnd_ - selStart_, insert, 0, n);
    selStart_ = selEnd_ = selStart_ + n;
    return true;
  }

  void replaceSelection(const std::string& insert) {
    if (insertAtSelection(insert)) {
      modified_ = true;
      changed();
    }
  }

  void typeCharacter(char32_t c) {
    if (style() & ES_READONLY) return;
    switch (c) {
      case 3:
        SendMessage(hwnd(), WM_COPY, 0, 0);
        return;
      case 22:
        SendMessage(hwnd(), WM_PASTE, 0, 0);
        return;
      case 24:
        SendMessage(hwnd(), WM_CUT, 0, 0);
        return;
      case VK_BACK:
        if (selStart_ == selEnd_) selStart_ = previousCharStart(text_, selStart_);
        if (selStart_ == selEnd_) return;
        text_.erase(selStart_, selEnd_ - selStart_);
        selEnd_ = selStart_;
        modified_ = true;
        changed();
        return;
      default:
        break;
    }
    std::string insert;
    if (c == '\r') {
      if (!(style() & ES_MULTILINE)) return;
      insert = "\r\n";
    } else if (c < 0x20) {
      return;
    } else {
      if ((style() & ES_NUMBER) && (c < '0' || c > '9')) return;
      if (style() & ES_UPPERCASE) c = toUpperCodePoint(c);
      if (style() & ES_LOWERCASE) c = toLowerCodePoint(c);
      appendUtf8(insert, c);
    }
    if (insertAtSelection(insert)) {
      modified_ = true;
      changed();
    }
  }

  void pressKey(UINT key) {
    switch (key) {
      case VK_DELETE:
        if (style() & ES_READONLY) return;
        if (selStart_ == selEnd_) selEnd_ = nextCharEnd(text_, selEnd_);
        if (selStart_ == selEnd_) return;
        text_.erase(selStart_, selEnd_ - selStart_);
        selEnd_ = selStart_;
        modified_ = true;
        changed();
        return;
      case VK_LEFT:
        selStart_ = selEnd_ = selStart_ == selEnd_ ? previousCharStart(text_, selStart_) : selStart_;
        return;
      case VK_RIGHT:
        selStart_ = selEnd_ = selStart_ == selEnd_ ? nextCharEnd(text_, selEnd_) : selEnd_;
        return;
      case VK_HOME:
        selStart_ = selEnd_ = 0;
        return;
      case VK_END:
        selStart_ = selEnd_ = text_.size();
        return;
      default:
        return;
    }
  }

  std::vector<std::size_t> lineStarts() const {
    std::vector<std::size_t> starts{0};
    if (!(style() & ES_MULTILINE)) return starts;
    for (std::size_t i = 0; i < text_.size(); ++i)
      if (text_[i] == '\n') starts.push_back(i + 1);
    return starts;
  }

  long lineOf(std::size_t pos) const {
    const auto starts = lineStarts();
    long line = 0;
    for (std::size_t i = 0; i < starts.size(); ++i)
      if (starts[i] <= pos) line = static_cast<long>(i);
    return line;
  }

  std::string lineText(long line) const {
    const auto starts = lineStarts();
    if (line < 0 || line >= static_cast<long>(starts.size())) return {};
    const std::size_t b = starts[static_cast<std::size_t>(line)];
    std::size_t e = static_cast<std::size_t>(line) + 1 < starts.size()
                        ? starts[static_cast<std::size_t>(line) + 1]
                        : text_.size();
    while (e > b && (text_[e - 1] == '\n' || text_[e - 1] == '\r')) --e;
    return text_.substr(b, e - b);
  }

  std::string text_;
  std::size_t selStart_ = 0;
  std::size_t selEnd_ = 0;
  bool modified_ = false;
  int limit_ = kDefaultLimit;
  char password_ = '\0';
};

}  // namespace

std::unique_ptr<NativeControl> newEditControl() { return std::make_unique<EditControl>(); }

}  // namespace ov::mfc

IMPLEMENT_DYNAMIC(CEdit, CWnd)

BOOL CEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create("Edit", nullptr, style, rect, parent, id);
}

void CEdit::GetSel(int& start, int& end) const {
  DWORD s = 0, e = 0;
  SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
  start = static_cast<int>(s);
  end = static_cast<int>(e);
}

DWORD CEdit::GetSel() const { return static_cast<DWORD>(SendMessage(EM_GETSEL, 0, 0)); }
void CEdit::SetSel(int start, int end, BOOL) { SendMessage(EM_SETSEL, static_cast<WPARAM>(start), end); }
void CEdit::SetSel(DWORD selection, BOOL noScroll) {
  SetSel(static_cast<int>(static_cast<short>(LOWORD(selection))),
         static_cast<int>(static_cast<short>(HIWORD(selection))), noScroll);
}
void CEdit::ReplaceSel(LPCTSTR text, BOOL canUndo) {
  SendMessage(EM_REPLACESEL, static_cast<WPARAM>(canUndo), reinterpret_cast<LPARAM>(text));
}
void CEdit::Clear() { SendMessage(WM_CLEAR); }
void CEdit::Copy() { SendMessage(WM_COPY); }
void CEdit::Cut() { SendMessage(WM_CUT); }
void CEdit::Paste() { SendMessage(WM_PASTE); }
BOOL CEdit::Undo() { return static_cast<BOOL>(SendMessage(EM_UNDO)); }
BOOL CEdit::CanUndo() const { return static_cast<BOOL>(SendMessage(EM_CANUNDO)); }
void CEdit::EmptyUndoBuffer() { SendMessage(EM_EMPTYUNDOBUFFER); }
BOOL CEdit::GetModify() const { return static_cast<BOOL>(SendMessage(EM_GETMODIFY)); }
void CEdit::SetModify(BOOL modified) { SendMessage(EM_SETMODIFY, static_cast<WPARAM>(modified)); }
BOOL CEdit::SetReadOnly(BOOL readOnly) {
  return static_cast<BOOL>(SendMessage(EM_SETREADONLY, static_cast<WPARAM>(readOnly)));
}
void CEdit::LimitText(int maxChars) { SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(maxChars)); }
void CEdit::SetLimitText(UINT maxChars) { SendMessage(EM_SETLIMITTEXT, maxChars); }
UINT CEdit::GetLimitText() const { return static_cast<UINT>(SendMessage(EM_GETLIMITTEXT)); }
void CEdit::SetPasswordChar(TCHAR c) { SendMessage(EM_SETPASSWORDCHAR, static_cast<unsigned char>(c)); }
TCHAR CEdit::GetPasswordChar() const { return static_cast<TCHAR>(SendMessage(EM_GETPASSWORDCHAR)); }
int CEdit::GetLineCount() const { return static_cast<int>(SendMessage(EM_GETLINECOUNT)); }
int CEdit::LineIndex(int line) const {
  return static_cast<int>(SendMessage(EM_LINEINDEX, static_cast<WPARAM>(line)));
}
int CEdit::LineLength(int charIndex) const {
  return static_cast<int>(SendMessage(EM_LINELENGTH, static_cast<WPARAM>(charIndex)));
}
int CEdit::LineFromChar(int charIndex) const {
  return static_cast<int>(SendMessage(EM_LINEFROMCHAR, static_cast<WPARAM>(charIndex)));
}
int CEdit::GetLine(int line, LPTSTR buffer, int maxLength) const {
  if (!buffer || maxLength < static_cast<int>(sizeof(WORD))) return 0;
  const WORD max = static_cast<WORD>(std::min(maxLength, 0xFFFF));
  std::memcpy(buffer, &max, sizeof max);
  return static_cast<int>(
      SendMessage(EM_GETLINE, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(buffer)));
}
void CEdit::LineScroll(int lines, int chars) {
  SendMessage(EM_LINESCROLL, static_cast<WPARAM>(chars), lines);
}
