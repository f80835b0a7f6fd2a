// CHotKeyCtrl: the hot-key control. Its value is a virtual key and HOTKEYF_*
// modifiers; a user's entry (the driver's Set with a text such as
// "Ctrl+Shift+F5" or "Alt+A") sends EN_CHANGE to the parent.
#pragma once

#include "platform/mfc/CommonControlMessages.h"
#include "platform/mfc/Window.h"

class CHotKeyCtrl : public CWnd {
  DECLARE_DYNAMIC(CHotKeyCtrl)
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  void SetHotKey(WORD virtualKey, WORD modifiers);
  DWORD GetHotKey() const;
  void GetHotKey(WORD& virtualKey, WORD& modifiers) const;
  void SetRules(WORD invalidCombinations, WORD replacementModifiers);
};
