// The hidden dialog a module creates over the host's main window and
// destroys at once on every command, before the command runs: it makes the
// class library attach the module's window state to the host's main window.
// Each module creates it from its own template id.
#pragma once

#include "platform/mfc/Dialog.h"

class cDummy : public CDialog {
 public:
  explicit cDummy(UINT templateId);
  BOOL Create(CWnd* parent);
  // Creates the dialog as a child of the host's main window and destroys it.
  static void CreateAndDestroy(UINT templateId);

 private:
  UINT templateId_;
};
