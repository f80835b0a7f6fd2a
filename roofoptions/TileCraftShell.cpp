/*
 * Runs the module from start to unload and carries out its options command. An invocation enters
 * at dispatchTileCraftCommand, which prepares the resources and passes the function code to
 * onTileCraftOptions. From there the current drawing's context is carried through reading, dialog
 * and writing.
 */
#include "roofoptions/TileCraftShell.h"

#include "framework/DummyDialog.h"
#include "framework/MsgBoxOwner.h"
#include "framework/OvInvoce.h"
#include "framework/PathHelpers.h"
#include "framework/Reactors.h"
#include "framework/TextFormat.h"
#include "platform/cad/ads/ResBuf.h"
#include "platform/cad/app/Lisp.h"
#include "platform/cad/ed/Output.h"
#include "roofoptions/DlgTileCraft.h"
#include "roofoptions/TileCraftPictures.h"
#include "roofoptions/TileCraftSettings.h"

namespace {

constexpr UINT kDummyDialogId = 7000;

cModuleReactors& reactors() {
  static cModuleReactors instance;
  return instance;
}

}  // namespace

cModuleRes& tileCraftResources() {
  static cModuleRes instance;
  return instance;
}

bool startTileCraftModule(HINSTANCE instance) {
  tileCraftContext().Init();
  registerTileCraftPictures(instance);
  // The reactor start activates the drawing open now, so the command works
  // without waiting for a document event.
  return reactors().Start(tileCraftDocContexts());
}

void stopTileCraftModule() { reactors().Stop(); }

void dispatchTileCraftCommand(HINSTANCE instance) {
  tileCraftResources().Init(instance);
  cDummy::CreateAndDestroy(kDummyDialogId);
  onTileCraftOptions(acedGetFunCode());
}

bool checkLispLibraryLoaded(const std::string& name) {
  // The 0 ends acutBuildList's variable arguments; leaving it out would make the call read past
  // them.
  ov::ResBufPtr call(acutBuildList(RTSTR, ("C:" + name).c_str(), 0));
  resbuf* answer = nullptr;
  const int rc = acedInvoke(call.get(), &answer);
  acutRelRb(answer);
  if (rc == RTNORM) return true;
  const std::string text = ov::fw::formatText("Fatal Error:\ncommand '%s' not found", name.c_str());
  acutPrintf("%s\n", text.c_str());
  msgBoxOwnerError(text, nullptr);
  return false;
}

void onTileCraftOptions(int functionCode) {
  // Set before the checks, so that the early returns below also leave the Lisp caller a void
  // result.
  acedRetVoid();
  cTileCraftDocCntx* context = currentTileCraftContext();
  // LibraryReady is set only after an answer, so a failed check is repeated at the next run.
  if (context && !context->LibraryReady) {
    if (!checkLispLibraryLoaded("Ovax_LispLibraryLoaded")) return;
    context->LibraryReady = true;
  }
  if (functionCode != 1 || !context) return;
  cTileCraftContext& module = tileCraftContext();
  if (cOvInvoce().GetUserIniFile(kCommandKey, module.ModuleTitle() + ".ini", module.IniFile) != RTNORM)
    module.IniFile.clear();
  module.IniFolder = driveDir(module.IniFile);
  readTileCraftSettings(*context);
  ensureTileCraftLayers(*context);
  readTileCraftLayerNames(*context);
  runTileCraftDialog(*context);
  // Runs however the dialog ended, and so also stores replaced values: a GROUP of 5 is read as 2
  // and, unless changed in the dialog, written back as 2.
  writeTileCraftSettings(*context);
}
