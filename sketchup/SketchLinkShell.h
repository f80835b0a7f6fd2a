// The module around the exchange dialog: its start and unload, the command
// C:OVAX_SKETCHLINK and its dispatch, the module's folder and resources.
#pragma once

#include <string>

#include "platform/win/WinTypes.h"

class cModuleRes;

namespace skl {

// Module path, pictures and text defaults, the document-manager reactor, and the
// current drawing's context. False when the reactor cannot be made.
bool initSketchLinkApp(HINSTANCE instance);
void unloadSketchLinkApp();
// The host's invoke message: resources, the hidden dialog, the dispatch.
void invokeSketchLinkCommand(HINSTANCE instance);
// Runs the exchange dialog when the function code is 1 and a document
// context exists; returns nothing to LISP.
void dispatchSketchLinkCommand();
void runExchangeDialog();

cModuleRes& moduleResources();
// The module's folder (with its separator) and title ("SketchLink").
const std::string& moduleFolder();
const std::string& moduleTitle();
// For tests that use the module's code without loading it: the folder its
// .msg file and "skp" folder are looked for in.
void setModuleFolderForTests(const std::string& folder);

}  // namespace skl
