// The simulated graphics program as an automation server library: a host
// whose registry names this library under the program's class ids creates
// the program's objects through it, in whichever models are registered.
#include "platform/peers/photoshop/SimulatedPhotoshop.h"

extern "C" __attribute__((visibility("default"))) HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid,
                                                                            void** object) {
  return ov::photoshop::SimulatedPhotoshop::instance().classObject(clsid, iid, object);
}
