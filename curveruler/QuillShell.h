// The curve ruler's start, unload and dispatcher, and the module-wide
// objects the commands share.
#pragma once

#include "framework/HelpFile.h"
#include "framework/ModuleRes.h"
#include "platform/win/WinTypes.h"

// Context and texts, the document-manager reactor (the open drawing's
// context at once), the help object and the box captions.
bool startQuillModule();
void stopQuillModule();
// The invoke message: nil as the LISP result, the hidden dialog, the
// settings read afresh, then the command of the function code (1..6).
void dispatchQuillCommand(HINSTANCE instance);

cModuleRes& quillResources();
cHelpFile& quillHelp();

// The twelve LISP names by function code (each code has two).
struct QuillCommandName {
  const char* name;
  int code;
};
inline constexpr QuillCommandName kQuillCommands[] = {
    {"C:quill", 1}, {"C:OVAX_quill", 1}, {"C:spld", 2}, {"C:OVAX_spld", 2}, {"C:spli", 3}, {"C:OVAX_spli", 3},
    {"C:sple", 4},  {"C:OVAX_sple", 4},  {"C:splp", 5}, {"C:OVAX_splp", 5}, {"C:splr", 6}, {"C:OVAX_splr", 6},
};
