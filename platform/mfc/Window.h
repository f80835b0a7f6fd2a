// CWnd: the class library's window object. It wraps a window handle of
// platform/win and receives the window's messages in place of message maps:
// WindowProc dispatches WM_COMMAND to OnCommand (id in LOWORD, code in
// HIWORD of wParam), WM_NOTIFY to OnNotify, WM_DRAWITEM to OnDrawItem,
// WM_MEASUREITEM to OnMeasureItem, WM_CTLCOLOR* to OnCtlColor and
// WM_ERASEBKGND to OnEraseBkgnd,
// after offering the notification to the sending control's own object
// (OnChildNotify: "reflection"; it returns TRUE to keep the notification
// from the parent). Everything else goes to DefWindowProc, which is the
// window's previous receiver when the object subclassed an existing window
// (a control), else the class library's default procedure. Derived classes
// override WindowProc for other messages and call the base for default
// processing.
#pragma once

#include <memory>

#include "platform/mfc/ControlMessages.h"
#include "platform/mfc/Geometry.h"
#include "platform/mfc/MessageBox.h"
#include "platform/mfc/Object.h"
#include "platform/mfc/OleControls.h"
#include "platform/mfc/String.h"

struct AFX_CMDHANDLERINFO;
class CDataExchange;
class CDC;
class CFont;
class CMenu;

constexpr UINT RDW_INVALIDATE = 0x0001;
constexpr UINT RDW_ERASE = 0x0004;
constexpr UINT RDW_UPDATENOW = 0x0100;
constexpr UINT RDW_ALLCHILDREN = 0x0080;

// Registers (once) a window class with the class library's window
// procedure and the given class style, cursor, background brush and icon,
// and answers its generated name ("Afx:<instance>:<style>" followed by the
// three handles when any is given). Raises CResourceException when the
// system refuses the class.
LPCTSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor = nullptr, HBRUSH background = nullptr,
                            HICON icon = nullptr);

// What a window is made with; PreCreateWindow may change it.
struct CREATESTRUCT {
  LPVOID lpCreateParams = nullptr;
  HWND hwndParent = nullptr;
  UINT_PTR hMenu = 0;  // the child id of a child window
  int cy = 0;
  int cx = 0;
  int y = 0;
  int x = 0;
  LONG style = 0;
  LPCTSTR lpszName = nullptr;
  LPCTSTR lpszClass = nullptr;
  DWORD dwExStyle = 0;
};

// What RepositionBars asks of each bar (WM_SIZEPARENT, lParam the
// record's address): a bar takes its strip off rect and, when layout is
// set, moves itself there.
constexpr UINT WM_SIZEPARENT = 0x0361;
struct AFX_SIZEPARENTPARAMS {
  RECT rect{};
  SIZE sizeTotal{};
  BOOL bStretch = TRUE;
  BOOL bLayout = FALSE;
};

class CWnd : public CObject, public WindowReceiver {
  DECLARE_DYNAMIC(CWnd)
 public:
  HWND m_hWnd = nullptr;

  CWnd() = default;
  // Destroys the window when the object still owns it.
  ~CWnd() override;
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  operator HWND() const { return m_hWnd; }
  HWND GetSafeHwnd() const { return m_hWnd; }

  // ---- handles and objects ------------------------------------------------------
  // The object of a window: its permanent object, or a temporary one of the
  // window class's wrapper type (kept until the window is destroyed).
  static CWnd* FromHandle(HWND hwnd);
  // The object attached to the window, or nullptr.
  static CWnd* FromHandlePermanent(HWND hwnd);
  // Ties the object to an existing window without taking its messages.
  BOOL Attach(HWND hwnd);
  HWND Detach();
  // Ties the object to an existing window and takes its messages; the
  // window's previous receiver becomes the default processing.
  BOOL SubclassWindow(HWND hwnd);
  BOOL SubclassDlgItem(UINT id, CWnd* parent);
  HWND UnsubclassWindow();

  // ---- creation -----------------------------------------------------------------
  // Creates a window of className (a control class gets its control
  // behaviour as default processing); this object receives its messages,
  // WM_CREATE included.
  virtual BOOL Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                      UINT id, void* context = nullptr);
  virtual BOOL CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect,
                        CWnd* parent, UINT id, LPVOID param = nullptr);
  // Called by CreateEx before the window is made: may change class, styles
  // and rectangle; FALSE stops the creation (PostNcDestroy is called).
  virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
  virtual BOOL DestroyWindow();
  // A control by class id ("{...}") that a provider registered
  // (OleControls.h); FALSE when no provider has that class.
  BOOL CreateControl(LPCTSTR clsid, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id);
  // Dispatch properties of such a control; a refused value raises
  // COleDispatchException.
  void SetProperty(DISPID id, bool value);
  void SetProperty(DISPID id, LONG value);
  void SetProperty(DISPID id, LPCTSTR value);
  void SetProperty(DISPID id, const ov::mfc::PropertyValue& value);

  // ---- messages -------------------------------------------------------------------
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  LRESULT SendDlgItemMessage(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, BOOL deep = TRUE) const;

  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // Default processing of the message being handled.
  LRESULT Default();
  const MSG* GetCurrentMessage() const { return current_; }
  // WM_COMMAND: TRUE when handled. The default routes the command to
  // OnCmdMsg with its notification code.
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
  // The window's command handlers (see CmdUI.h): code CN_COMMAND runs the
  // command, CN_UPDATE_COMMAND_UI sets its state through the CCmdUI record in
  // extra; TRUE when the window has a handler. With handlerInfo, CN_COMMAND
  // only answers whether it has one. The default has none.
  virtual BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo);
  // WM_NOTIFY (lParam is the NMHDR*): TRUE when handled, result in *result.
  virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
  // A notification of this control offered to it before its parent sees it
  // (WM_COMMAND, WM_NOTIFY, WM_DRAWITEM, WM_MEASUREITEM, WM_HSCROLL,
  // WM_VSCROLL): TRUE keeps it from the parent.
  virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  // WM_DRAWITEM; the default lets the control's object draw itself.
  virtual void OnDrawItem(int controlId, LPDRAWITEMSTRUCT drawItem);
  // WM_MEASUREITEM; the default lets the child control of the record's id
  // measure its own item (OnChildNotify).
  virtual void OnMeasureItem(int controlId, LPMEASUREITEMSTRUCT measureItem);
  // WM_CTLCOLOR*: the brush that paints the control's background (and the
  // colours set on its device context); nullptr (the default) leaves the
  // default colours.
  virtual HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT ctlColor);
  // WM_ERASEBKGND: TRUE when the background was erased; the default erases
  // as the window's procedure does.
  virtual BOOL OnEraseBkgnd(CDC* dc);
  // A key or mouse message about to be dispatched to this window or one of
  // its children (see UserInput.h); TRUE when handled here.
  virtual BOOL PreTranslateMessage(MSG* msg);
  // Called after the window is gone (the object may delete itself here).
  virtual void PostNcDestroy() {}

  // ---- data exchange ----------------------------------------------------------------
  virtual void DoDataExchange(CDataExchange* dx);
  // save TRUE: controls to members (with validation); FALSE: members to
  // controls. FALSE when a value was refused (the user was told).
  BOOL UpdateData(BOOL save = TRUE);

  // ---- identity and family ----------------------------------------------------------
  int GetDlgCtrlID() const;
  CWnd* GetParent() const;
  CWnd* SetParent(CWnd* parent);
  CWnd* GetOwner() const;
  void SetOwner(CWnd* owner);
  CWnd* GetTopLevelParent() const;
  CWnd* GetDlgItem(int id) const;
  CWnd* GetWindow(UINT relation) const;
  // The next (or previous) visible, enabled tab stop among the siblings of
  // control inside this dialog, wrapping around.
  CWnd* GetNextDlgTabItem(CWnd* control, BOOL previous = FALSE) const;
  BOOL IsChild(const CWnd* wnd) const;

  // ---- text ---------------------------------------------------------------------------
  void SetWindowText(LPCTSTR text);
  int GetWindowText(LPTSTR buffer, int maxCount) const;
  void GetWindowText(CString& text) const;
  int GetWindowTextLength() const;
  void SetDlgItemText(int id, LPCTSTR text);
  int GetDlgItemText(int id, CString& text) const;
  int GetDlgItemText(int id, LPTSTR buffer, int maxCount) const;
  void SetDlgItemInt(int id, UINT value, BOOL isSigned = TRUE);
  UINT GetDlgItemInt(int id, BOOL* translated = nullptr, BOOL isSigned = TRUE) const;
  void CheckDlgButton(int id, UINT check);
  UINT IsDlgButtonChecked(int id) const;
  // Checks last... of the radio buttons first..last that is `check`, unchecks the others.
  void CheckRadioButton(int first, int last, int check);
  // The id of the checked radio button among first..last, or 0.
  int GetCheckedRadioButton(int first, int last) const;

  // ---- state ----------------------------------------------------------------------------
  BOOL EnableWindow(BOOL enable = TRUE);
  BOOL IsWindowEnabled() const;
  BOOL ShowWindow(int command);
  BOOL IsWindowVisible() const;
  DWORD GetStyle() const;
  DWORD GetExStyle() const;
  BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);
  BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT flags = 0);

  // ---- geometry (a window's position is kept relative to its parent's client
  // area; screen coordinates add up the positions of all parents) --------------------------
  void GetWindowRect(LPRECT rect) const;
  BOOL GetWindowPlacement(WINDOWPLACEMENT* placement) const;
  BOOL SetWindowPlacement(const WINDOWPLACEMENT* placement);
  void GetClientRect(LPRECT rect) const;
  void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
  void MoveWindow(LPCRECT rect, BOOL repaint = TRUE);
  BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);
  void ScreenToClient(LPPOINT point) const;
  void ScreenToClient(LPRECT rect) const;
  void ClientToScreen(LPPOINT point) const;
  void ClientToScreen(LPRECT rect) const;
  void CenterWindow(CWnd* alternateOwner = nullptr);
  // Lays the control bars out: each direct child with an id from first to
  // last is sent WM_SIZEPARENT and takes its strip of the client area (or of
  // *clientRect), stretched to the full width when stretch is set. With
  // reposQuery nothing moves and *rectParam receives the rectangle the bars
  // leave free; otherwise the bars move and the child leftOver fills that
  // rectangle (unless reposNoPosLeftOver is in flags).
  void RepositionBars(UINT first, UINT last, UINT leftOver, UINT flags = reposDefault,
                      LPRECT rectParam = nullptr, LPCRECT clientRect = nullptr, BOOL stretch = TRUE);
  static constexpr UINT reposDefault = 0;
  static constexpr UINT reposQuery = 1;
  static constexpr UINT reposNoPosLeftOver = 0x8000;

  // ---- focus ----------------------------------------------------------------------------------
  CWnd* SetFocus();
  static CWnd* GetFocus();

  // ---- painting (see DeviceContext.h) ----------------------------------------------------------
  void Invalidate(BOOL erase = TRUE);
  void InvalidateRect(LPCRECT rect, BOOL erase = TRUE);
  void UpdateWindow();
  BOOL RedrawWindow(LPCRECT rect = nullptr, HRGN region = nullptr,
                    UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
  CDC* GetDC();
  int ReleaseDC(CDC* dc);

  // ---- font and icons ----------------------------------------------------------------------------
  void SetFont(CFont* font, BOOL redraw = TRUE);
  CFont* GetFont() const;
  HICON SetIcon(HICON icon, BOOL big);
  HICON GetIcon(BOOL big) const;

  // ---- menus (see Menu.h) ------------------------------------------------------------------------------
  CMenu* GetMenu() const;
  BOOL SetMenu(CMenu* menu);

  // ---- message boxes ----------------------------------------------------------------------------------
  // A box owned by this window; the caption defaults to the program's name.
  int MessageBox(LPCTSTR text, LPCTSTR caption = nullptr, UINT type = MB_OK);

 protected:
  LRESULT receiveMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
  // The dispatch WindowProc does before DefWindowProc; TRUE when handled.
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

 private:
  friend class CDialog;
  void attachHandle(HWND hwnd);

  WindowReceiver* super_ = nullptr;  // previous receiver of a subclassed window
  const MSG* current_ = nullptr;
  bool subclassed_ = false;
};
