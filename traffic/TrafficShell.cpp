/*
 * Starts the module with its texts, context and document reactors, stops the reactors at unload
 * and prepares the resources before a command is dispatched.
 */
#include "traffic/TrafficShell.h"

#include "framework/DummyDialog.h"
#include "framework/ModuleRes.h"
#include "framework/MsgBox.h"
#include "framework/Reactors.h"
#include "traffic/Dispatcher.h"
#include "traffic/ModuleResources.h"
#include "traffic/TrafficContext.h"
#include "traffic/TrafficDocContext.h"
#include "traffic/TrafficTexts.h"

namespace trf {

namespace {

cModuleReactors& reactors() {
  static cModuleReactors instance;
  return instance;
}

}  // namespace

bool initTrafficApp() {
  cTrafficContext& context = trafficContext();
  // Folder and title must be known before the message file's path can be put together, and the
  // texts must be loaded before Start reads SyTrace.
  context.InitModulePath();
  loadTexts(context.ModuleFolder() + context.ModuleTitle() + ".msg");
  context.Start();
  setMsgBoxTitle("OV·HORTAVO");
  return reactors().Start(documentContexts());
}

void unloadTrafficApp() { reactors().Stop(); }

void invokeTrafficCommand(HINSTANCE instance) {
  moduleResources().Init(instance);
  cDummy::CreateAndDestroy(kDummyDialogId);
  dispatchTrafficCommand();
}

}  // namespace trf
