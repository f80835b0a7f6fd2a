// The spot-height module's entry: start-up, load-time initialisation, the
// command OVAX_3Dfall (runPalette) and the attribute styles of the point
// blocks.
#pragma once

#include "platform/cad/app/Rx.h"

class CWnd;
class cModuleRes;

// The host's messages to the module.
AcRx::AppRetCode slopeEntryPoint(AcRx::AppMsgCode message, void* appId);

// The module's start-up: its folder, its resources, the idle flag.
bool initInstance();
bool initApplication();
void runPalette();
void buildAttributeLayerTable();
// The user's settings file and the current drawing's point blocks with
// their attribute layout: read when the module loads, whenever a drawing
// becomes current and when the command starts, so that the reactors of a
// reopened drawing work with what the user chose.
void readSessionSettings();
int getShortSysVar(const char* name, int& value);

// Loads a point block into the working drawing from its drawing file when
// the drawing lacks it; withLayout reads the attribute offsets too.
void loadPointBlock(bool fixed, bool withLayout);

// The main dialog the command runs; installed by the dialogs.
using MainDialogRunner = void (*)();
void setMainDialogRunner(MainDialogRunner runner);

extern bool g_paletteReady;
// The module's resources, switched back to the host's while a dialog steps
// aside for a pick.
cModuleRes& moduleResources();
