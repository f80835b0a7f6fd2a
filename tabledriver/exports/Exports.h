// The driver's exports (the kernel resolves them by name). Texts are UTF-8;
// out-parameters are the kernel's objects, filled and never kept.
#pragma once

#include "platform/kernel/KbxInterface.h"

#define KBX_EXPORT extern "C" __attribute__((visibility("default")))

KBX_EXPORT int DSM$InitDll(HINSTANCE instance);
KBX_EXPORT void* DSM$SetModuleData(void* kernelSystem, KbxDsmModule* moduleNumber);
KBX_EXPORT int DSM$GetModuleInfo(CString* name, CString* text1, CString* text2, CStringList* list);
KBX_EXPORT void DSM$GetModuleFeatures(CString* extension, int* mask);
KBX_EXPORT int DSM$UpdateMonitor();
KBX_EXPORT int DSM$QuitDSM();
KBX_EXPORT int DSM$ReInit();
KBX_EXPORT int DSM$SaveDSM();
KBX_EXPORT int DSM$GetModuleData(const char* dsm, DsmAlias** head);
KBX_EXPORT int DSM$ProofConsistency(int* count, int* bad, const char* dsm, int flags);
