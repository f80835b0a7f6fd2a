// The image module's library: its application object, the one global of the
// module, which holds the module's state, and the entry point and command
// functions the host calls.
#include "images/PictureMakerApp.h"

namespace {

ov::images::CVexOApp theApp;

void imgCreate() { theApp.runImgCreate(); }
void imgEdit() { theApp.runImgEdit(); }

}  // namespace

extern "C" AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  return theApp.entryPoint(msg, appId, {&imgCreate, &imgEdit});
}

extern "C" int acrxGetApiVersion() { return kOvHostApiVersion; }
