/*
 * Builds dialogs from stored templates and lets a script operate them through the messages and
 * control calls a user would cause. SetTemplate and AddControl must come before creation, because
 * createWindow and CreateControls read what they stored. DoModal creates the window, hands it to
 * ov::driver() and destroys it afterwards. applyAction carries out one scripted action: it
 * resolves a name to an id, the id to a window, and passes that to applyToWindow. Handlers run
 * inside these calls and may end or destroy the dialog, so ended_ and m_hWnd are checked again
 * after messages have been handled.
 */
#include "platform/mfc/Dialog.h"

#include "platform/mfc/ControlEvents.h"

#include <cxxabi.h>
#include <cstdlib>
#include <sstream>
#include <typeinfo>

#include "platform/base/Transcript.h"
#include "platform/mfc/CmdUI.h"
#include "platform/mfc/ControlEvents.h"
#include "platform/mfc/DataExchange.h"
#include "platform/mfc/GdiObjects.h"
#include "platform/mfc/Menu.h"
#include "platform/mfc/NativeControl.h"
#include "platform/mfc/Paint.h"
#include "platform/mfc/UserInput.h"
#include "platform/win/CodePage.h"
#include "platform/win/Process.h"

namespace {

// Pixels of 4 horizontal and 8 vertical dialog units in the dialog font.
constexpr int kBaseUnitX = 6;
constexpr int kBaseUnitY = 13;

// The denominator must be positive. mulDiv(7, 13, 8) is 91/8 = 11.375 and gives 11; mulDiv(-3, 6,
// 4) is -4.5 and gives -5. The 64-bit product keeps large values from overflowing before the
// division.
int mulDiv(int value, int numerator, int denominator) {
  const long long p = static_cast<long long>(value) * numerator;
  // Rounds half away from zero, as the platform's MulDiv does.
  return static_cast<int>(p >= 0 ? (p + denominator / 2) / denominator
                                 : -((-p + denominator / 2) / denominator));
}

// Falls back to the raw type name when demangling fails. The demangler allocates its result with
// malloc, so the text is copied to a string before the buffer is freed.
std::string demangledName(const std::type_info& type) {
  int status = 0;
  char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string out = status == 0 && name ? name : type.name();
  std::free(name);
  // The class's own name, without the namespaces it is declared in.
  const auto colon = out.rfind("::");
  return colon == std::string::npos ? out : out.substr(colon + 2);
}

// The button type is a number held in the low style bits, not a set of flags, so it is masked and
// compared whole. Check boxes and radio buttons fail the test.
bool isPushButton(HWND hwnd) {
  if (!ov::utf8EqualNoCase(GetClassNameOf(hwnd), "Button")) return false;
  const DWORD type = GetWindowStyle(hwnd) & BS_TYPEMASK;
  return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_OWNERDRAW;
}

// Adds a match before searching below it, so out is in depth-first order. Several matches are
// possible because pages of one dialog may reuse an id; findControl chooses among them.
void collectDescendants(HWND parent, int id, std::vector<HWND>& out) {
  for (HWND c = GetNextChild(parent, nullptr); c; c = GetNextChild(parent, c)) {
    // Child dialogs (pages) are searched, not matched.
    if (GetDlgCtrlID(c) == id && GetClassNameOf(c) != "#32770") out.push_back(c);
    collectDescendants(c, id, out);
  }
}

// A window can be enabled itself and still be out of the user's reach because an ancestor is
// disabled, so the whole chain is tested.
bool enabledWithParents(HWND hwnd) {
  for (HWND h = hwnd; h; h = GetParent(h))
    if (!IsWindowEnabled(h)) return false;
  return true;
}

}  // namespace

IMPLEMENT_DYNAMIC(CDialog, CWnd)

CDialog::CDialog(UINT templateId, CWnd* parent) : m_pParentWnd(parent), templateId_(templateId) {}

void CDialog::SetTemplate(LPCTSTR caption, int width, int height, DWORD style) {
  caption_ = caption ? caption : "";
  width_ = width;
  height_ = height;
  style_ = style;
}

// Position and size are in dialog units and are stored as edges; no window exists until
// CreateControls runs. Controls are later created in the order of these calls. WS_CHILD is added
// whatever the caller passes.
void CDialog::AddControl(int id, LPCTSTR className, LPCTSTR text, DWORD style, int x, int y, int width,
                         int height, LPCTSTR name, DWORD exStyle) {
  DialogControlTemplate c;
  c.id = id;
  c.className = className ? className : "";
  c.text = text ? text : "";
  c.style = style | WS_CHILD;
  c.exStyle = exStyle;
  c.rect = RECT{x, y, x + width, y + height};
  c.name = name ? name : "";
  controls_.push_back(c);
  if (!c.name.empty()) SetControlName(id, name);
}

// Keys are stored in upper case, and controlIdOf converts its argument the same way, so lookup
// ignores case. Registering a name again replaces its earlier id.
void CDialog::SetControlName(int id, LPCTSTR name) {
  if (name && *name) names_[ov::utf8Upper(name)] = id;
}

// Converts each edge rather than the size, so controls that share an edge in dialog units still
// share it in pixels. For x = 7 and width 50, left is 10.5, rounded to 11, and right is 57 * 6 / 4
// = 85.5, rounded to 86. A bottom edge at 14 becomes 22.75, rounded to 23.
void CDialog::MapDialogRect(LPRECT rect) const {
  if (!rect) return;
  rect->left = mulDiv(rect->left, kBaseUnitX, 4);
  rect->right = mulDiv(rect->right, kBaseUnitX, 4);
  rect->top = mulDiv(rect->top, kBaseUnitY, 8);
  rect->bottom = mulDiv(rect->bottom, kBaseUnitY, 8);
}

void CDialog::CreateControls() {
  for (const auto& c : controls_) {
    RECT r = c.rect;
    MapDialogRect(&r);
    const HWND hwnd = ov::mfc::createControlWindow(c.className, c.text.c_str(), c.style, r, m_hWnd, c.id);
    if (!hwnd) {
      // A class no control implements: a plain window that takes no actions.
      const HWND plain =
          CreateWindowFor(nullptr, c.className.c_str(), c.text.c_str(), c.style, r, m_hWnd, c.id);
      SetWindowExStyle(plain, c.exStyle);
      continue;
    }
    SetWindowExStyle(hwnd, c.exStyle);
    ::SendMessage(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(ov::mfc::extrasOf(m_hWnd).font), FALSE);
    // If several push buttons have the default style, the last one in template order supplies the
    // default id.
    if (isPushButton(hwnd) && (c.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) defId_ = static_cast<UINT>(c.id);
  }
}

// Shared by DoModal and Create. It refuses to run while a window exists, and resets the state of
// the previous run so that one object can be shown repeatedly. The result stays -1 until EndDialog
// sets it.
BOOL CDialog::createWindow(CWnd* parent, bool modal) {
  if (m_hWnd) return FALSE;
  if (parent) m_pParentWnd = parent;
  ended_ = false;
  modal_ = modal;
  result_ = -1;
  lastSelected_ = nullptr;
  RECT r{0, 0, width_, height_};
  MapDialogRect(&r);
  const bool child = (style_ & WS_CHILD) != 0;
  // Top-level dialogs are owned by their parent, not its children.
  const HWND parentHwnd = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
  // The window is created hidden in either case, so WM_INITDIALOG can fill the controls before
  // anything is seen. Afterwards a modal dialog is shown whatever its style says, a modeless one
  // only if its style has WS_VISIBLE.
  const DWORD style = modal ? (style_ & ~WS_VISIBLE) : style_;
  const HWND hwnd = CreateWindowFor(this, "#32770", caption_.c_str(), style & ~WS_VISIBLE, r,
                                    child ? parentHwnd : nullptr, child ? static_cast<int>(templateId_) : 0);
  if (!hwnd || !IsWindow(hwnd)) return FALSE;
  if (!child) ov::mfc::extrasOf(hwnd).owner = parentHwnd ? parentHwnd : GetMainWindow();
  // The dialog font (8-point MS Shell Dlg), given to every control of the template.
  ov::mfc::extrasOf(hwnd).font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  // Must follow the font assignment, since CreateControls reads the dialog's font to send it to
  // the controls, and precede WM_INITDIALOG, whose handler expects the controls to exist.
  CreateControls();
  ::SendMessage(hwnd, WM_INITDIALOG, 0, 0);
  // The initialisation handler may have destroyed the window; creation then counts as failed.
  if (!IsWindow(hwnd)) return FALSE;
  if ((style & WS_VISIBLE) || modal) ::ShowWindow(hwnd, SW_SHOW);
  if (m_hWnd) Invalidate();
  return TRUE;
}

// Returns -1 if the window cannot be created, otherwise the value given to EndDialog, or -1 if
// nothing ended the dialog before the driver returned.
INT_PTR CDialog::DoModal() {
  if (!createWindow(nullptr, true)) return -1;
  const std::string name = dialogName();
  ov::transcript().record(ov::TranscriptKind::Dialog, "open " + name);
  // Kept in a local because m_hWnd may no longer hold the handle if a handler destroys the window,
  // and the cleanup below needs to test it.
  const HWND hwnd = m_hWnd;
  try {
    // OnInitDialog may already have called EndDialog, in which case the driver is never asked for
    // actions. The test is repeated after pumping because a posted message can end the dialog too.
    if (!ended_) {
      PumpMessages();
      ov::mfc::paintPendingWindows();
    }
    if (!ended_) ov::driver().runDialog(*this);
  } catch (...) {
    // The window is destroyed before the exception travels on, so an aborted script leaves no
    // dialog window behind.
    if (IsWindow(hwnd)) ::DestroyWindow(hwnd);
    ov::transcript().record(ov::TranscriptKind::Dialog, "abandoned " + name);
    throw;
  }
  if (IsWindow(hwnd)) ::DestroyWindow(hwnd);
  ov::transcript().record(ov::TranscriptKind::Dialog, "closed " + name + " with " + std::to_string(result_));
  return result_;
}

// A template id of 0 keeps the one given to the constructor. Child dialogs, such as pages, are
// left out of the transcript.
BOOL CDialog::Create(UINT templateId, CWnd* parent) {
  if (templateId) templateId_ = templateId;
  if (!createWindow(parent, false)) return FALSE;
  if (!(style_ & WS_CHILD)) ov::transcript().record(ov::TranscriptKind::Dialog, "open " + dialogName());
  return TRUE;
}

// Copies the members into the controls. Returning TRUE lets WindowProc focus the first tab stop;
// an override that sets the focus itself returns FALSE to keep it.
BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

// When the data exchange or validation fails, the dialog stays open and the result is unchanged.
void CDialog::OnOK() {
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

// Does not destroy the window, so the handler that called it can still use the controls until it
// returns. DoModal destroys the window later; a modeless dialog is only hidden.
void CDialog::EndDialog(int result) {
  result_ = result;
  ended_ = true;
  if (m_hWnd) ::ShowWindow(m_hWnd, SW_HIDE);
}

void CDialog::GotoDlgCtrl(CWnd* control) {
  if (!control || !control->m_hWnd) return;
  ::SetFocus(control->m_hWnd);
  // Selecting the whole text of an edit control means that typing next replaces it, as when a user
  // tabs into a field.
  if (ov::utf8EqualNoCase(GetClassNameOf(control->m_hWnd), "Edit"))
    ::SendMessage(control->m_hWnd, EM_SETSEL, 0, -1);
}

void CDialog::NextDlgCtrl() const {
  if (CWnd* next = GetNextDlgTabItem(CWnd::GetFocus(), FALSE)) const_cast<CDialog*>(this)->GotoDlgCtrl(next);
}

void CDialog::PrevDlgCtrl() const {
  if (CWnd* previous = GetNextDlgTabItem(CWnd::GetFocus(), TRUE))
    const_cast<CDialog*>(this)->GotoDlgCtrl(previous);
}

void CDialog::SetDefID(UINT id) { defId_ = id; }
// The high word marks the low word as a valid id. PreTranslateMessage takes only the low word.
DWORD CDialog::GetDefID() const { return MAKELONG(static_cast<WORD>(defId_), DC_HASDEFID); }

// Clicks on IDOK and IDCANCEL go straight to the virtual functions and do not reach
// CWnd::OnCommand. BN_CLICKED is 0, the same code a menu command carries, so a menu item with
// either id takes this path as well.
BOOL CDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  const WORD id = LOWORD(wParam);
  const WORD code = HIWORD(wParam);
  if (code == BN_CLICKED) {
    if (id == IDOK) {
      OnOK();
      return TRUE;
    }
    if (id == IDCANCEL) {
      OnCancel();
      return TRUE;
    }
  }
  return CWnd::OnCommand(wParam, lParam);
}

LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      const BOOL focusFirst = OnInitDialog();
      if (focusFirst && m_hWnd)
        if (CWnd* first = GetNextDlgTabItem(nullptr)) GotoDlgCtrl(first);
      return focusFirst;
    }
    case DM_GETDEFID:
      return static_cast<LRESULT>(GetDefID());
    case DM_SETDEFID:
      SetDefID(static_cast<UINT>(wParam));
      return TRUE;
    // Closing is turned into a Cancel command, so an OnCancel override decides whether the dialog
    // ends. Returning 0 without calling the base class keeps the window from being destroyed here.
    case WM_CLOSE:
      ::SendMessage(m_hWnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
      return 0;
    default:
      return CWnd::WindowProc(message, wParam, lParam);
  }
}

// TRUE means the key is used up here; FALSE lets it go on to the focused window.
BOOL CDialog::PreTranslateMessage(MSG* msg) {
  if (!msg || msg->message != WM_KEYDOWN || !m_hWnd) return FALSE;
  const HWND focus = ::GetFocus();
  switch (msg->wParam) {
    case VK_RETURN: {
      // The class is checked along with the style because this bit has another meaning for other
      // window classes, such as buttons.
      if (focus && (GetWindowStyle(focus) & ES_WANTRETURN) &&
          ov::utf8EqualNoCase(GetClassNameOf(focus), "Edit"))
        return FALSE;
      // A focused push button directly on the dialog takes Enter ahead of the default button: with
      // the focus on Cancel, Enter cancels. Otherwise the default id is used.
      HWND button = focus && ::GetParent(focus) == m_hWnd && isPushButton(focus) ? focus : nullptr;
      const int id = button ? ::GetDlgCtrlID(button)
                            : static_cast<int>(LOWORD(::SendMessage(m_hWnd, DM_GETDEFID, 0, 0)));
      if (!button) button = ::GetDlgItem(m_hWnd, id);
      // A disabled button swallows the key without a command. If no window has the default id, the
      // command is still sent, with a null handle.
      if (button && !::IsWindowEnabled(button)) return TRUE;
      ::SendMessage(m_hWnd, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
                    reinterpret_cast<LPARAM>(button));
      return TRUE;
    }
    case VK_ESCAPE: {
      const HWND cancel = ::GetDlgItem(m_hWnd, IDCANCEL);
      if (cancel && !::IsWindowEnabled(cancel)) return TRUE;
      ::SendMessage(m_hWnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
      return TRUE;
    }
    case VK_TAB:
      if (focus && ov::utf8EqualNoCase(GetClassNameOf(focus), "Edit") &&
          (GetWindowStyle(focus) & ES_MULTILINE))
        return FALSE;
      NextDlgCtrl();
      return TRUE;
    default:
      return FALSE;
  }
}

// Gives, for example, dialog 102 "Options" (CMyDialog). The caption is read from the window while
// one exists, as it may have changed since SetTemplate.
std::string CDialog::dialogName() const {
  std::string name = "dialog " + std::to_string(templateId_);
  const std::string caption = m_hWnd ? GetWindowTextString(m_hWnd) : caption_;
  if (!caption.empty()) name += " \"" + caption + "\"";
  return name + " (" + demangledName(typeid(*this)) + ")";
}

// The id must be written in plain decimal and the class name must match in case; only the caption
// is compared without regard to case.
bool CDialog::matchesName(const std::string& name) const {
  if (name == std::to_string(templateId_)) return true;
  if (name == demangledName(typeid(*this))) return true;
  const std::string caption = m_hWnd ? GetWindowTextString(m_hWnd) : caption_;
  return !caption.empty() && ov::utf8EqualNoCase(caption, name);
}

int CDialog::controlIdOf(const std::string& control, std::string& error) const {
  int id = 0;
  if (ov::utf8EqualNoCase(control, "OK")) {
    id = IDOK;
  } else if (ov::utf8EqualNoCase(control, "Cancel")) {
    id = IDCANCEL;
  } else {
    char* end = nullptr;
    // Base 0 accepts decimal, hexadecimal and octal: "1000" and "0x3E8" are both 1000, while "010"
    // is 8. Text with anything left after the number is looked up as a name, and so is an empty
    // string, which would otherwise pass as 0.
    const long n = std::strtol(control.c_str(), &end, 0);
    if (!control.empty() && *end == '\0') {
      id = static_cast<int>(n);
    } else {
      const auto it = names_.find(ov::utf8Upper(control));
      if (it == names_.end()) {
        error = "the dialog has no control named \"" + control + "\"";
        return kNoId;
      }
      id = it->second;
    }
  }
  return id;
}

// Prefers a visible control that takes the action, then any visible one, then the first match.
// Returning a hidden control lets the caller report it as hidden rather than missing.
HWND CDialog::findControl(int id, const ov::DialogAction& action, std::string& error) const {
  std::vector<HWND> found;
  collectDescendants(m_hWnd, id, found);
  if (found.empty()) {
    error = "the dialog has no control " + action.control;
    return nullptr;
  }
  for (HWND h : found) {
    const ov::mfc::NativeControl* native = ov::mfc::nativeControl(h);
    if (::IsWindowVisible(h) && native && native->takesAction(action)) return h;
  }
  for (HWND h : found)
    if (::IsWindowVisible(h)) return h;
  return found.front();
}

namespace {

// Descends through windows that have no native control too, so a tool bar inside a plain frame or
// page is found.
void collectNatives(HWND parent, std::vector<ov::mfc::NativeControl*>& out) {
  for (HWND c = GetNextChild(parent, nullptr); c; c = GetNextChild(parent, c)) {
    if (ov::mfc::NativeControl* n = ov::mfc::nativeControl(c)) out.push_back(n);
    collectNatives(c, out);
  }
}

// What the owner's update handler says of a command's check mark.
class CheckProbe : public CCmdUI {
 public:
  // Only the check mark is noted. The other overrides do nothing, so asking the update handler
  // leaves the real menu or tool bar unchanged.
  void SetCheck(int check) override {
    known = true;
    checked = check != 0;
  }
  void Enable(BOOL) override {}
  void SetRadio(BOOL on) override { SetCheck(on ? 1 : 0); }
  void SetText(LPCTSTR) override {}
  // Stays false when the handler never sets a check or radio mark, which tells a command without a
  // mark from one that is unchecked.
  bool known = false;
  bool checked = false;
};

}  // namespace

// Returns false with error untouched when neither a tool bar nor the menu has the command, and
// normally with a reason when it was found but cannot be used. applyAction depends on that
// difference. The first tool bar holding the command decides, even when it is hidden.
bool CDialog::clickCommand(int id, std::string& error) {
  std::vector<ov::mfc::NativeControl*> natives;
  collectNatives(m_hWnd, natives);
  for (ov::mfc::NativeControl* n : natives) {
    if (!n->hasCommand(id)) continue;
    if (!::IsWindowVisible(n->hwnd()) || !enabledWithParents(n->hwnd())) {
      error = "the tool bar with button " + std::to_string(id) + " is hidden or disabled";
      return false;
    }
    return n->clickCommand(id, error);
  }
  const HMENU bar = ::GetMenu(m_hWnd);
  int position = 0;
  const HMENU popup = bar ? ov::mfc::findCommand(bar, static_cast<UINT>(id), &position) : nullptr;
  if (!popup) return false;
  // The user opens the menu first: its owner may update the items.
  ::SendMessage(m_hWnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup),
                MAKELPARAM(static_cast<WORD>(position), FALSE));
  // Read only after WM_INITMENUPOPUP, since that handler may just have enabled or greyed the item.
  if (::GetMenuState(bar, static_cast<UINT>(id), MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED)) {
    error = "the menu item " + std::to_string(id) + " is disabled";
    return false;
  }
  ::SendMessage(m_hWnd, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0), 0);
  return true;
}

void CDialog::kickIdle() {
  // A handler that never finishes its idle work must not hold up the script.
  constexpr LPARAM kMostTurns = 16;
  PumpMessages();
  ov::mfc::paintPendingWindows();
  // The turn number goes in lParam and a zero answer stops the loop. A handler that always asks
  // for more gets turns 0 to 15.
  for (LPARAM turn = 0; turn < kMostTurns && m_hWnd && !ended_; ++turn)
    if (!::SendMessage(m_hWnd, WM_KICKIDLE, MSGF_DIALOGBOX, turn)) break;
  PumpMessages();
  ov::mfc::paintPendingWindows();
}

bool CDialog::applyOutsideAnswer(const std::string& answer, std::string& error) {
  if (ended_ || !m_hWnd) {
    error = "the dialog has ended";
    return false;
  }
  if (!ov::deliverPeerAnswer(answer, error)) return false;
  PumpMessages();
  ov::mfc::paintPendingWindows();
  return true;
}

bool CDialog::applyAction(const ov::DialogAction& action, std::string& error) {
  if (ended_ || !m_hWnd) {
    error = "the dialog has ended";
    return false;
  }
  // WM_KICKIDLE belongs to a modal loop, so modeless dialogs skip this step.
  if (modal_) {
    kickIdle();
    // The idle work may have ended the dialog.
    if (ended_ || !m_hWnd) {
      error = "the dialog has ended";
      return false;
    }
  }
  // Sent as the system command of the close box, so the dialog may still refuse. The action
  // succeeds either way.
  if (action.kind == ov::DialogAction::Kind::Close) {
    ::SendMessage(m_hWnd, WM_SYSCOMMAND, SC_CLOSE, 0);
    PumpMessages();
    ov::mfc::paintPendingWindows();
    return true;
  }
  if (action.kind == ov::DialogAction::Kind::Show) return showText(action, error);
  if (action.control == ".") return applyToWindow(focusedWindow(error), action, error);
  const int id = controlIdOf(action.control, error);
  if (id == kNoId) return false;
  const HWND control = findControl(id, action, error);
  const ov::mfc::NativeControl* native = control ? ov::mfc::nativeControl(control) : nullptr;
  // A button of a tool bar or an item of the dialog's menu with that command,
  // unless a control of the id takes the click (a bar's own id is no button).
  if (!control && action.kind == ov::DialogAction::Kind::Set &&
      (action.value == "on" || action.value == "off")) {
    // A menu or tool-bar command with a check mark: clicked only when the
    // mark is not yet as asked, so a script can say the state it wants.
    CheckProbe probe;
    probe.m_nID = static_cast<UINT>(id);
    probe.DoUpdate(this, FALSE);
    // Without a known mark the action fails, and the error findControl left, that no such control
    // exists, stands.
    if (!probe.known) return false;
    if (probe.checked == (action.value == "on")) return true;
    if (!clickCommand(id, error)) return false;
    PumpMessages();
    ov::mfc::paintPendingWindows();
    return true;
  }
  if (!control || (action.kind == ov::DialogAction::Kind::Click && native && !native->takesAction(action))) {
    if (action.kind != ov::DialogAction::Kind::Click) return false;
    std::string why;
    if (!clickCommand(id, why)) {
      // An empty reason means no command has this id, so the control that was found gets the click
      // and supplies any error. With no control either, findControl's error is kept.
      if (control && why.empty()) return applyToWindow(control, action, error);
      if (!why.empty()) error = why;
      return false;
    }
    // The search for a control may have left an error, which no longer applies once the command
    // was clicked.
    error.clear();
    PumpMessages();
    ov::mfc::paintPendingWindows();
    return true;
  }
  return applyToWindow(control, action, error);
}

bool CDialog::showText(const ov::DialogAction& action, std::string& error) const {
  HWND control = nullptr;
  if (action.control == ".") {
    control = focusedWindow(error);
  } else if (const int id = controlIdOf(action.control, error); id != kNoId) {
    control = findControl(id, action, error);
  }
  if (!control) return false;
  // Only what the user can see: a control of a page that is not shown is not.
  if (!::IsWindowVisible(control)) {
    error = "the control " + action.control + " is hidden";
    return false;
  }
  const int length = ::GetWindowTextLength(control);
  // One extra byte holds the terminator; the string is then cut to the count actually copied. For
  // "abc" the buffer has 4 bytes and the result 3.
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  text.resize(static_cast<std::size_t>(::GetWindowText(control, text.data(), length + 1)));
  ov::transcript().record(ov::TranscriptKind::Dialog, action.control + " shows \"" + text + "\"");
  return true;
}

// Climbs from the focused window until it meets this dialog, so a control deep inside a page is
// accepted and the focus of another window is refused.
HWND CDialog::focusedWindow(std::string& error) const {
  const HWND focus = ::GetFocus();
  for (HWND h = focus; h; h = ::GetParent(h))
    if (h == m_hWnd) return focus;
  error = "no window of the dialog has the focus";
  return nullptr;
}

bool CDialog::applyToWindow(HWND control, const ov::DialogAction& action, std::string& error) {
  using Kind = ov::DialogAction::Kind;
  if (!control) return false;
  if (!::IsWindowVisible(control)) {
    error = "the control " + action.control + " is hidden";
    return false;
  }
  if (!enabledWithParents(control)) {
    error = "the control " + action.control + " is disabled";
    return false;
  }
  // These actions act as raw input on any window, so no native control is needed. A right click
  // that carries a value continues below to the control's own userAction.
  if (action.kind == Kind::Key || action.kind == Kind::Type || action.kind == Kind::Mouse ||
      (action.kind == Kind::RClick && action.value.empty())) {
    if (!userInput(control, action, error)) return false;
    PumpMessages();
    ov::mfc::paintPendingWindows();
    return true;
  }
  // A hosted control answers a click with its event to the container.
  if (const DISPID event = ov::mfc::clickEventOf(control); event && action.kind == Kind::Click) {
    ov::mfc::raiseControlEvent(control, event);
    PumpMessages();
    ov::mfc::paintPendingWindows();
    return true;
  }
  ov::mfc::NativeControl* native = ov::mfc::nativeControl(control);
  if (!native) {
    error = "the control " + action.control + " (" + GetClassNameOf(control) + ") takes no user actions";
    return false;
  }
  // Tells the control whether this selection follows another on the same control. Any other kind
  // of action that gets this far clears lastSelected_, so the next selection starts afresh.
  native->setContinuingSelection(action.kind == ov::DialogAction::Kind::Select && lastSelected_ == control);
  const bool ok = native->userAction(action, error);
  lastSelected_ = action.kind == ov::DialogAction::Kind::Select ? control : nullptr;
  // Runs even when the action failed, since it may have posted messages or invalidated windows
  // before failing.
  PumpMessages();
  ov::mfc::paintPendingWindows();
  return ok;
}

bool CDialog::userInput(HWND control, const ov::DialogAction& action, std::string& error) {
  using Kind = ov::DialogAction::Kind;
  switch (action.kind) {
    case Kind::Key:
    case Kind::Type: {
      // Keys go to the focused window: the user puts the focus there first.
      if (::GetFocus() != control) ::SetFocus(control);
      if (action.kind == Kind::Key) {
        const auto key = ov::parseKeyName(action.value);
        if (!key) {
          error = "no key named \"" + action.value + "\"";
          return false;
        }
        ov::mfc::pressKey(*key, control);
        return true;
      }
      const int code = ov::parseRowReference(action.value);
      if (code > 0xFFFF) {
        error = "no character " + action.value;
        return false;
      }
      // A negative code means the value is not a character number and is typed as it stands. A
      // code from 0 to 0xFFFF becomes that single character in UTF-8; 65 types "A".
      std::string text = action.value;
      if (code >= 0) {
        text.clear();
        ov::appendUtf8(text, static_cast<char32_t>(code));
      }
      ov::mfc::typeText(text, control);
      return true;
    }
    case Kind::Mouse: {
      POINT at{};
      char comma = 0;
      std::istringstream in(action.value);
      // Accepts two whole numbers with a comma between them, such as "12,30"; "12;30" is refused.
      if (!(in >> at.x >> comma >> at.y) || comma != ',') {
        error = "no client point \"" + action.value + "\"";
        return false;
      }
      // The press reaches the window under the pointer: a child laid over
      // the control (a view drawn on a frame) takes it.
      HWND target = control;
      // Goes down one level per pass until the point lies on no further child. The point passes
      // through screen coordinates each time, so it stays relative to the current target: 12,30
      // over a child whose client area starts at 10,10 becomes 2,20.
      for (HWND child;
           (child = ::ChildWindowFromPointEx(target, at, CWP_SKIPINVISIBLE)) && child != target;) {
        ::ClientToScreen(target, &at);
        ::ScreenToClient(child, &at);
        target = child;
      }
      ov::mfc::clickMouse(target, at);
      return true;
    }
    case Kind::RClick: {
      // The right button released over a control asks for its context menu
      // at that point; a control without a menu of its own hands the request
      // on to its parent.
      RECT r{};
      ::GetClientRect(control, &r);
      // The message carries screen coordinates, so the centre of the client area is added to its
      // origin: an 80 x 20 control at 100,50 gives 140,60. Each coordinate is packed into 16 bits,
      // which keeps the sign of a negative one for a receiver that reads it as signed.
      const POINT origin = ov::mfc::screenOrigin(control);
      const POINT at{origin.x + (r.left + r.right) / 2, origin.y + (r.top + r.bottom) / 2};
      ::SendMessage(control, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(control),
                    MAKELPARAM(static_cast<WORD>(at.x), static_cast<WORD>(at.y)));
      return true;
    }
    default:
      return false;
  }
}
