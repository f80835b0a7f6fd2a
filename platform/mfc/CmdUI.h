// Command routing and command updates. A window answers for its commands in
// CWnd::OnCmdMsg: code CN_COMMAND runs a command (WM_COMMAND arrives there
// when OnCommand does not handle it), code CN_UPDATE_COMMAND_UI asks the
// command's update handler to set the state of a menu item, tool-bar button
// or control through the CCmdUI record it is handed (Enable, SetCheck,
// SetText). With a handler-info record, CN_COMMAND only answers whether the
// window has a handler for the command.
//
// Idle updates: when a modal dialog's loop has nothing left to do it sends
// the dialog WM_KICKIDLE (see Dialog.h); a dialog that keeps command states
// answers by sending WM_IDLEUPDATECMDUI to its descendants, and every visible
// tool bar among them updates each of its buttons through the owner's
// update handlers. Menu items are updated by their owner when their popup
// opens (WM_INITMENUPOPUP).
#pragma once

#include "platform/mfc/Window.h"

class CMenu;

constexpr int CN_COMMAND = 0;
constexpr int CN_UPDATE_COMMAND_UI = -1;

// wParam: TRUE disables the commands that have neither an update handler
// that set their state nor a command handler.
constexpr UINT WM_IDLEUPDATECMDUI = 0x0363;
// wParam: MSGF_DIALOGBOX; lParam: how often the loop asked in this idle
// time. A nonzero answer asks for another turn.
constexpr UINT WM_KICKIDLE = 0x036A;
constexpr WPARAM MSGF_DIALOGBOX = 0;

struct AFX_CMDHANDLERINFO {
  CWnd* pTarget = nullptr;
};

class CCmdUI {
 public:
  UINT m_nID = 0;
  UINT m_nIndex = 0;
  // A menu item: the menu and the item's position in it.
  CMenu* m_pMenu = nullptr;
  CMenu* m_pSubMenu = nullptr;
  // A control or control bar.
  CWnd* m_pOther = nullptr;
  BOOL m_bEnableChanged = FALSE;
  BOOL m_bContinueRouting = FALSE;

  virtual ~CCmdUI() = default;
  virtual void Enable(BOOL on = TRUE);
  // 0 unchecked, 1 checked, 2 indeterminate.
  virtual void SetCheck(int check = 1);
  virtual void SetRadio(BOOL on = TRUE);
  virtual void SetText(LPCTSTR text);
  // A handler that leaves the update to the next target in the route.
  void ContinueRouting() { m_bContinueRouting = TRUE; }
  // Offers the record to the target's update handler; TRUE when one handled it.
  BOOL DoUpdate(CWnd* target, BOOL disableIfNoHandler);
};
