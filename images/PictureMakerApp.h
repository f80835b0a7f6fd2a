// The image module's application object, its entry point and the bodies of
// its two commands.
#pragma once

#include <memory>

#include "platform/cad/app/Rx.h"
#include "platform/mfc/WinApp.h"

namespace ov::images {

struct PictureMakerState;

// The functions the host calls for OVAX_IMGCREATE and OVAX_IMGEDIT: plain
// functions of the module's library that run the command on its one
// application object.
struct PictureMakerCommands {
  void (*create)();
  void (*edit)();
};

// Started when the module's library is loaded: the module's state with its
// folder, texts and captions, and the companion library
// "PictureMakerDlg.dll" (the load fails without it). Ended when the library
// is freed, and the state with it.
class CVexOApp : public CWinApp {
 public:
  CVexOApp();
  ~CVexOApp() override;

  BOOL InitInstance() override;
  int ExitInstance() override;

  // The host's messages: loading registers the commands, unloading removes
  // them and frees the companion library, an invoke runs the LISP function.
  AcRx::AppRetCode entryPoint(AcRx::AppMsgCode msg, void* appId, const PictureMakerCommands& commands);
  void runImgCreate();
  void runImgEdit();

 private:
  AcRx::AppRetCode unloadModule();
  // The paths and settings the first command needs; once per load.
  void prepareCommand();

  std::unique_ptr<PictureMakerState> state_;
};

}  // namespace ov::images
