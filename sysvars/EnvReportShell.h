// The variable browser's start, unload and command, and the module-wide
// objects its dialogs share.
#pragma once

#include "framework/HelpFile.h"
#include "framework/ModuleRes.h"
#include "platform/win/WinTypes.h"

// Context and texts, the reactors (the open drawing's context at once), the
// help object and the user settings path. False when a reactor cannot be made.
bool initEnvReportApp();
void unloadEnvReportApp();
// The invoke message: the hidden dialog, then C:OVAX_ENVREP.
void invokeEnvReport(HINSTANCE instance);
// The body of C:OVAX_ENVREP.
void runEnvReportCommand();

cModuleRes& envResources();
cHelpFile& envHelp();
// Help topics live in section "EnvRep".
void showEnvReportHelp(const char* key);
