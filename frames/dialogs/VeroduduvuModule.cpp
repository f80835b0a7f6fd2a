// The frame module the host loads by name: its one export hands every
// message to the application object.
#include "frames/dialogs/FrameApp.h"

extern "C" __attribute__((visibility("default"))) AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg,
                                                                                  void* appId) {
  CkartenrahmenApp& app = frameApp();
  switch (msg) {
    case AcRx::kInitAppMsg:
      return app.On_kInitAppMsg(appId);
    case AcRx::kUnloadAppMsg:
      return app.On_kUnloadAppMsg();
    case AcRx::kLoadDwgMsg:
      return app.On_kLoadDwgMsg();
    case AcRx::kUnloadDwgMsg:
      return app.On_kUnloadDwgMsg();
    case AcRx::kInvkSubrMsg:
      return app.On_kInvkSubrMsg();
    default:
      return AcRx::kRetOK;
  }
}

extern "C" __attribute__((visibility("default"))) int acrxGetApiVersion() { return kOvHostApiVersion; }
