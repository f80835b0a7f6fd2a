#include "sketchup/SketchLinkShell.h"

#include <memory>

#include "framework/Context.h"
#include "framework/DummyDialog.h"
#include "framework/ModuleRes.h"
#include "framework/OvInvoce.h"
#include "framework/Reactors.h"
#include "platform/cad/app/Lisp.h"
#include "platform/cad/ed/Documents.h"
#include "platform/win/Window.h"
#include "sketchup/MainDialog.h"
#include "sketchup/SketchLinkPictures.h"
#include "sketchup/SketchLinkSettings.h"
#include "sketchup/SketchLinkTexts.h"

namespace skl {

namespace {

// The module's hidden dialog, created and destroyed at each invocation.
constexpr UINT kDummyDialogId = 12001;

cContext& moduleContext() {
  static cContext context;
  return context;
}

std::string& folderOverride() {
  static std::string folder;
  return folder;
}

std::unique_ptr<CDocReactor>& docReactor() {
  static std::unique_ptr<CDocReactor> reactor;
  return reactor;
}

}  // namespace

cModuleRes& moduleResources() {
  static cModuleRes instance;
  return instance;
}

const std::string& moduleFolder() {
  return folderOverride().empty() ? moduleContext().ModuleFolder() : folderOverride();
}

const std::string& moduleTitle() {
  static const std::string fallback = "SketchLink";
  return moduleContext().ModuleTitle().empty() ? fallback : moduleContext().ModuleTitle();
}

void setModuleFolderForTests(const std::string& folder) { folderOverride() = folder; }

bool initSketchLinkApp(HINSTANCE instance) {
  moduleContext().InitModulePath();
  registerSketchLinkPictures(instance);
  setTextDefaults();
  try {
    docReactor() = std::make_unique<CDocReactor>(documentContexts());
  } catch (const std::bad_alloc&) {
    return false;
  }
  acDocManager->addReactor(docReactor().get());
  // A module loaded into a running host hears of no document until the user
  // switches drawings: the drawing in front gets its context at once, or the
  // command would do nothing there.
  if (AcApDocument* current = acDocManager->curDocument()) documentContexts().Activate(current);
  return true;
}

void unloadSketchLinkApp() {
  if (docReactor()) acDocManager->removeReactor(docReactor().get());
  docReactor().reset();
  documentContexts().Clear();
}

void dispatchSketchLinkCommand() {
  acedRetVoid();
  if (acedGetFunCode() != 1 || !currentContext()) return;
  runExchangeDialog();
}

void runExchangeDialog() {
  SketchLinkContext* context = currentContext();
  AcApDocument* document = context ? context->Document() : nullptr;
  if (!document) return;
  CMainDialog dialog(*context, *document->database());
  cOvInvoce core;
  core.GetUserIniFile("OVAX_SKETCHLINK", "SketchLink.ini", context->settingsPath);
  context->readSketchLinkSettings();
  moduleResources().SwitchToModule();
  dialog.DoModal();
  moduleResources().SwitchBack();
}

void invokeSketchLinkCommand(HINSTANCE instance) {
  moduleResources().Init(instance);
  // The hidden dialog of every invocation, over the host's main window.
  cDummy::CreateAndDestroy(kDummyDialogId);
  dispatchSketchLinkCommand();
}

}  // namespace skl
