// The host's bitmap button for module dialogs: a push button showing a
// bitmap resource named by a text, loaded from the current resources.
#pragma once

#include "platform/mfc/Button.h"

class CHostBitmapButton : public CButton {
 public:
  // Takes over the dialog's button of that id.
  BOOL AutoLoad(UINT id, CWnd* parent);
  // Shows the named bitmap; FALSE (the button stays as it was) when there is none.
  BOOL LoadBitmaps(LPCTSTR name);
};
