// The traffic module's start, unload and command invocation, and the small
// helpers its dialogs share.
#pragma once

#include "platform/mfc/Dialog.h"
#include "platform/win/WinTypes.h"

class cModuleRes;

namespace trf {

// Module path, message texts (Traffic.msg beside the module), the trace
// switch and the two host reactors; the current drawing's context is made
// at once. False when the reactors cannot be made.
bool initTrafficApp();
void unloadTrafficApp();
// The module's resource switch.
cModuleRes& moduleResources();
// What the host's invoke message does: records the module's instance,
// creates and destroys the hidden dialog and runs the dispatcher.
void invokeTrafficCommand(HINSTANCE instance);

// The hidden dialog 7000 made over the host's main window at every command.
class cDummy : public CDialog {
 public:
  enum { IDD = 7000 };
  cDummy();
  BOOL Create(CWnd* parent);
};

// Icon 7003 of the module as the dialog's large icon.
void setDialogIcon(CDialog& dialog);

}  // namespace trf
