// The image module's application object, its entry point and the bodies of
// its two commands.
#pragma once

#include "platform/cad/app/Rx.h"
#include "platform/mfc/WinApp.h"

namespace ov::images {

// Started when the module's library is loaded: module folder, texts and
// captions, the companion library "PictureMakerDlg.dll" (the load fails
// without it).
class CVexOApp : public CWinApp {
 public:
  BOOL InitInstance() override;
  int ExitInstance() override;
};

// The application object of the loaded module; the profile functions run
// through it.
CVexOApp& pictureMakerApp();

AcRx::AppRetCode pictureMakerEntryPoint(AcRx::AppMsgCode msg, void* appId);

// The host's module state (its resources), kept when OVAX_IMGCREATE starts
// so host dialogs and commands can run in it; the current one until then.
void keepHostModuleState();
HINSTANCE hostModuleState();

// The paths and settings the first command needs; once per load.
void preparePictureMakerCommand();
void runImgEdit();

}  // namespace ov::images
