// A single-line edit that hands Enter and Escape to its owner instead of
// taking them: the owner gets WM_NOTIFY (wParam: the control id) with an
// EditKeyNotify record, code kEditKeyNotification, and the key is consumed.
// Dialogs use it to act on Enter in one field without ending the dialog.
#pragma once

#include "platform/mfc/ControlMessages.h"
#include "platform/mfc/Edit.h"

// The notification code an edit sends for Enter and Escape.
inline constexpr UINT kEditKeyNotification = 0x100;

// What the owner receives with WM_NOTIFY: the header, the key, a zero field.
struct EditKeyNotify {
  NMHDR header;
  WORD virtualKey = 0;
  DWORD flags = 0;
};

class CEditEx : public CEdit {
 public:
  // By default a field whose style wants Enter (ES_WANTRETURN) keeps it;
  // with enterAlways Enter is handed on whatever the style.
  explicit CEditEx(bool enterAlways = false) : enterAlways_(enterAlways) {}
  BOOL PreTranslateMessage(MSG* msg) override;

 private:
  bool enterAlways_;
};
