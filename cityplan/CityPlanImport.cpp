// The CityPlanImport module's entry point: the host loads the module by name
// and sends its messages here.
#include "cityplan/CommandTable.h"
#include "platform/cad/app/Rx.h"

extern "C" AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  return ov::cityplan::cityPlanEntryPoint(msg, appId);
}

extern "C" int acrxGetApiVersion() { return kOvHostApiVersion; }
