// The roof-hatch module's start, unload and options command, and the
// module-wide objects they share.
#pragma once

#include <string>

#include "framework/ModuleRes.h"
#include "platform/win/WinTypes.h"

// Context and texts, the pictures of the dialog, and the reactors (the
// open drawing's context at once). False when the reactors cannot be made.
bool startTileCraftModule(HINSTANCE instance);
void stopTileCraftModule();
// The invoke message: the hidden dialog, then the command of the code.
void dispatchTileCraftCommand(HINSTANCE instance);
// C:Ovax_TileCraftOptionsC: the library check once per drawing, then the
// settings, the layers, the dialog and the settings written back.
void onTileCraftOptions(int functionCode);
// True when the roof-hatching library answers the function "C:<name>";
// otherwise the fatal error is printed and shown.
bool checkLispLibraryLoaded(const std::string& name);

cModuleRes& tileCraftResources();
