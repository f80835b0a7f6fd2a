// Tool bars and status bars: the common controls (CToolBarCtrl,
// CStatusBarCtrl) and the class library's control bars built on them
// (CToolBar, CStatusBar).
//
// A tool bar lays its buttons out from the left (23 x 22 pixels,
// separators 8 wide) and sizes itself to its parent's width at the top
// (26 pixels high) on TB_AUTOSIZE; a status bar sits at its parent's bottom
// (20 pixels high) when the parent resizes it. A user's click on a tool-bar
// button (the driver's Click with the button's command id) toggles a check
// button, checks the button of a check group, and sends NM_CLICK and then
// WM_COMMAND with the command id to the parent. The class library's tool bar
// takes the states of its buttons from its owner's update handlers when the
// program idles.
#pragma once

#include <memory>
#include <vector>

#include "platform/mfc/CommonControlMessages.h"
#include "platform/mfc/Window.h"

class CImageList;
class CToolTipCtrl;

constexpr UINT AFX_IDW_TOOLBAR = 0xE800;
constexpr UINT AFX_IDW_STATUS_BAR = 0xE801;
constexpr UINT ID_SEPARATOR = 0;
// Control-bar styles (kept by the bar, not the window).
constexpr DWORD CBRS_ALIGN_TOP = 0x2000;
constexpr DWORD CBRS_ALIGN_BOTTOM = 0x8000;
constexpr DWORD CBRS_TOOLTIPS = 0x0010;
constexpr DWORD CBRS_FLYBY = 0x0020;
constexpr DWORD CBRS_TOP = CBRS_ALIGN_TOP;
constexpr DWORD CBRS_BOTTOM = CBRS_ALIGN_BOTTOM;
// The class library's button styles: the tool-bar style in the low word,
// the state in the high word with "disabled" in place of "enabled".
constexpr UINT TBBS_BUTTON = TBSTYLE_BUTTON;
constexpr UINT TBBS_SEPARATOR = TBSTYLE_SEP;
constexpr UINT TBBS_CHECKBOX = TBSTYLE_CHECK;
constexpr UINT TBBS_GROUP = TBSTYLE_GROUP;
constexpr UINT TBBS_CHECKGROUP = TBSTYLE_CHECKGROUP;
constexpr UINT TBBS_CHECKED = TBSTATE_CHECKED << 16;
constexpr UINT TBBS_PRESSED = TBSTATE_PRESSED << 16;
constexpr UINT TBBS_DISABLED = TBSTATE_ENABLED << 16;
constexpr UINT TBBS_HIDDEN = TBSTATE_HIDDEN << 16;
constexpr UINT TBBS_INDETERMINATE = TBSTATE_INDETERMINATE << 16;
constexpr UINT SBPS_NORMAL = 0x0000;
constexpr UINT SBPS_NOBORDERS = SBT_NOBORDERS;
constexpr UINT SBPS_POPOUT = SBT_POPOUT;
constexpr UINT SBPS_STRETCH = 0x0800;

class CToolBarCtrl : public CWnd {
  DECLARE_DYNAMIC(CToolBarCtrl)
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  void SetButtonStructSize(int size);
  BOOL AddButtons(int count, LPTBBUTTON buttons);
  BOOL InsertButton(int index, LPTBBUTTON button);
  BOOL DeleteButton(int index);
  int GetButtonCount() const;
  BOOL GetButton(int index, LPTBBUTTON button) const;
  int CommandToIndex(UINT id) const;
  BOOL EnableButton(int id, BOOL enable = TRUE);
  BOOL CheckButton(int id, BOOL check = TRUE);
  BOOL PressButton(int id, BOOL press = TRUE);
  BOOL HideButton(int id, BOOL hide = TRUE);
  BOOL Indeterminate(int id, BOOL indeterminate = TRUE);
  BOOL IsButtonEnabled(int id) const;
  BOOL IsButtonChecked(int id) const;
  BOOL IsButtonPressed(int id) const;
  BOOL IsButtonHidden(int id) const;
  BOOL SetState(int id, UINT state);
  int GetState(int id) const;
  CImageList* SetImageList(CImageList* images);
  CImageList* GetImageList() const;
  BOOL SetButtonSize(CSize size);
  BOOL SetBitmapSize(CSize size);
  void AutoSize();
  BOOL GetItemRect(int index, LPRECT rect) const;
  BOOL SetIndent(int indent);
  void SetStyle(DWORD style);
  DWORD GetStyle() const;
  DWORD SetExtendedStyle(DWORD style);
  DWORD GetExtendedStyle() const;
  void SetToolTips(CToolTipCtrl* tips);
  CToolTipCtrl* GetToolTips() const;
};

class CStatusBarCtrl : public CWnd {
  DECLARE_DYNAMIC(CStatusBarCtrl)
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  // Right edges of the parts; -1 runs to the end.
  BOOL SetParts(int count, int* rightEdges);
  int GetParts(int count, int* rightEdges) const;
  BOOL SetText(LPCTSTR text, int part, int type);
  CString GetText(int part, int* type = nullptr) const;
  int GetTextLength(int part, int* type = nullptr) const;
  void SetTipText(int part, LPCTSTR text);
  CString GetTipText(int part) const;
  void SetSimple(BOOL simple = TRUE);
  BOOL GetRect(int part, LPRECT rect) const;
  void SetMinHeight(int height);
};

class CToolBar : public CToolBarCtrl {
  DECLARE_DYNAMIC(CToolBar)
 public:
  CToolBar();
  ~CToolBar() override;
  BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT id = AFX_IDW_TOOLBAR);
  BOOL CreateEx(CWnd* parent, DWORD controlStyle = TBSTYLE_FLAT,
                DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP, CRect borders = CRect(0, 0, 0, 0),
                UINT id = AFX_IDW_TOOLBAR);
  // One button per id, ID_SEPARATOR for a separator; images in order.
  BOOL SetButtons(const UINT* ids, int count);
  // The buttons of a tool-bar resource (Resources.h) with the images of its
  // bitmap (light grey is transparent); FALSE when either is missing.
  BOOL LoadToolBar(UINT resourceId);
  // Button size (image plus 7 pixels each way) and image size.
  BOOL SetSizes(CSize button, CSize image);
  void SetButtonInfo(int index, UINT id, UINT style, int image);
  void GetButtonInfo(int index, UINT& id, UINT& style, int& image) const;
  UINT GetItemID(int index) const;
  UINT GetButtonStyle(int index) const;
  void SetButtonStyle(int index, UINT style);
  CToolBarCtrl& GetToolBarCtrl() { return *this; }
  DWORD GetBarStyle() const { return barStyle_; }
  void SetBarStyle(DWORD style) { barStyle_ = style; }
  // Enables and checks each button through the target's update handlers
  // (see CmdUI.h); a visible bar does this on WM_IDLEUPDATECMDUI, for its
  // owner (the window it was created for, also when it moved into a rebar).
  virtual void OnUpdateCmdUI(CWnd* target, BOOL disableIfNoHandler);
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  DWORD barStyle_ = 0;
  std::unique_ptr<CImageList> images_;  // the images LoadToolBar made
};

class CStatusBar : public CStatusBarCtrl {
  DECLARE_DYNAMIC(CStatusBar)
 public:
  BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, UINT id = AFX_IDW_STATUS_BAR);
  // One pane per id; ID_SEPARATOR gives an empty pane, other ids the
  // string-table entry of that id as text.
  BOOL SetIndicators(const UINT* ids, int count);
  BOOL SetPaneText(int index, LPCTSTR text, BOOL update = TRUE);
  CString GetPaneText(int index) const;
  void SetPaneInfo(int index, UINT id, UINT style, int width);
  void GetPaneInfo(int index, UINT& id, UINT& style, int& width) const;
  int CommandToIndex(UINT id) const;
  UINT GetItemID(int index) const;
  CStatusBarCtrl& GetStatusBarCtrl() { return *this; }

 private:
  void layOut();

  struct Pane {
    UINT id = 0;
    UINT style = 0;
    int width = 0;
  };
  std::vector<Pane> panes_;
};
