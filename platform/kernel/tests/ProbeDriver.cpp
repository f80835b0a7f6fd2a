// A storage driver for the kernel's own tests: it starts, names itself
// PROBE and answers the calls every driver gets, so the kernel's handling
// of more than one driver shows without the table driver. It says on the
// command line when it is quit, which shows in the console host too.
#include "platform/cad/ed/Output.h"
#include "platform/kernel/KbxInterface.h"

#define PROBE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
int g_record = 0;  // what the kernel is handed as the driver's record
}

PROBE_EXPORT int DSM$InitDll(HINSTANCE) { return 1; }

PROBE_EXPORT void* DSM$SetModuleData(void*, KbxDsmModule*) { return &g_record; }

PROBE_EXPORT int DSM$GetModuleInfo(CString* name, CString* text1, CString* text2, CStringList* list) {
  if (name) *name = "PROBE";
  if (text1) *text1 = "Probe";
  if (text2) *text2 = "";
  if (list) list->RemoveAll();
  return 1;
}

PROBE_EXPORT void DSM$GetModuleFeatures(CString* extension, int* mask) {
  if (extension) *extension = "prb";
  if (mask) *mask = 0;
}

PROBE_EXPORT int DSM$ReInit() { return 1; }

PROBE_EXPORT int DSM$QuitDSM() {
  acutPrintf("\nPROBE beendet.\n");
  return 1;
}
