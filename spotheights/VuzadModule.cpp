// The spot-height module's entry point: the host loads Vuzad by name and
// sends its messages here.
#include "platform/cad/app/Rx.h"
#include "spotheights/dialogs/SlopeDialogs.h"
#include "spotheights/model/SlopeApp.h"

extern "C" __attribute__((visibility("default"))) AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg,
                                                                                  void* appId) {
  if (msg == AcRx::kInitAppMsg) installSlopeDialogs();
  return slopeEntryPoint(msg, appId);
}

extern "C" __attribute__((visibility("default"))) int acrxGetApiVersion() { return kOvHostApiVersion; }
