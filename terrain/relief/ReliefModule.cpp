// The relief module's entry point: the host loads the module by name and
// sends its messages here.
#include "platform/cad/app/Rx.h"
#include "terrain/relief/ReliefShell.h"

extern "C" AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  return ov::terrain::relief_entry_point(msg, appId);
}

extern "C" int acrxGetApiVersion() { return kOvHostApiVersion; }
