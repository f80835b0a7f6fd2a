/*
 * Links the module to the host. Loading starts the reactors and registers the resources, each
 * drawing gets the two Lisp commands defined and later undefined, and invoking one activates the
 * current drawing's context and opens the main dialog. The globals here carry the module's
 * context, the per-drawing contexts, the reactors and the resource switch between these messages.
 * DispatchFunCode opens the dialog only when the current drawing has a frame context.
 */
#include "frames/dialogs/FrameApp.h"

#include <memory>

#include "frames/core/FrameDocContext.h"
#include "frames/core/FrameTexts.h"
#include "frames/dialogs/FrameDlgBasis.h"
#include "frames/dialogs/FrameResources.h"
#include "frames/dialogs/MainFrameDialog.h"
#include "frames/dialogs/PropItemBase.h"
#include "framework/Context.h"
#include "framework/DocContext.h"
#include "framework/HelpFile.h"
#include "framework/ModuleRes.h"
#include "framework/MsgTexts.h"
#include "framework/Reactors.h"
#include "platform/cad/app/Lisp.h"
#include "platform/cad/app/Rx.h"
#include "platform/cad/ed/Documents.h"
#include "platform/cad/ed/View.h"
#include "platform/mfc/Window.h"
#include "platform/win/Module.h"

namespace {

cContext g_context;
cDocCntxList g_documents([] { return std::make_unique<cFrameDocCntx>(); });
cModuleReactors g_reactors;
cModuleRes g_resources;

struct Command {
  const char* name;
  int code;
};
// The C: prefix is what lets a Lisp function be typed as a command at the prompt. Both codes lead
// to the same dialog.
constexpr Command kCommands[] = {{"C:OVAX_VERODUDUVU", 1}, {"C:OVAX_PLANBORDER", 2}};

// Does nothing; its address lies inside this library, and that is all moduleInstance needs.
void moduleMarker() {}

// The instance of the library that holds this code.
HINSTANCE moduleInstance() {
  HMODULE module = nullptr;
  // With the reference count left unchanged, the handle must not be given to FreeLibrary.
  GetModuleHandleEx(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                    reinterpret_cast<const char*>(&moduleMarker), &module);
  return reinterpret_cast<HINSTANCE>(module);
}

}  // namespace

CkartenrahmenApp& frameApp() {
  static CkartenrahmenApp app;
  return app;
}

void loadFrameTexts() {
  g_context.InitModulePath();
  msgTexts().Load(g_context.ModuleFolder() + g_context.ModuleTitle() + ".msg", "Veroduduvu");
}

cFrameDocCntx* currentFrameContext() { return g_documents.CurrentAs<cFrameDocCntx>(); }

AcRx::AppRetCode CkartenrahmenApp::On_kInitAppMsg(void* appId) {
  // Without the unlock the host keeps the module loaded until it closes.
  acrxUnlockApplication(appId);
  acrxRegisterAppMDIAware(appId);
  g_context.InitModulePath();
  setFrameTextDefaults(msgTexts());
  registerFrameResources(moduleInstance());
  return g_reactors.Start(g_documents) ? AcRx::kRetOK : AcRx::kRetError;
}

AcRx::AppRetCode CkartenrahmenApp::On_kUnloadAppMsg() {
  // The reactors were started on g_documents, so they stop before the list is emptied.
  g_reactors.Stop();
  g_documents.Clear();
  // The scale-bar module goes with this one, started or not.
  acedArxUnload("Strichlatte.arx");
  return AcRx::kRetOK;
}

AcRx::AppRetCode CkartenrahmenApp::On_kLoadDwgMsg() {
  for (const Command& c : kCommands) acedDefun(c.name, c.code);
  return AcRx::kRetOK;
}

AcRx::AppRetCode CkartenrahmenApp::On_kUnloadDwgMsg() {
  for (const Command& c : kCommands) acedUndef(c.name, c.code);
  return AcRx::kRetOK;
}

AcRx::AppRetCode CkartenrahmenApp::On_kInvkSubrMsg() {
  g_resources.Init(moduleInstance());
  if (AcApDocument* document = acDocManager->curDocument()) g_documents.Activate(document);
  DispatchFunCode();
  return AcRx::kRetOK;
}

void CkartenrahmenApp::DispatchFunCode() {
  // A void result keeps the host from echoing nil after the command.
  acedRetVoid();
  const int code = acedGetFunCode();
  if ((code == 1 || code == 2) && currentFrameContext()) DlgKartenrahmen();
}

void CkartenrahmenApp::DlgKartenrahmen() {
  g_resources.SwitchToModule();
  try {
    // Needs a current frame context; DispatchFunCode has tested for one before it calls.
    COKHVDerIruduviduv dialog(CWnd::FromHandle(adsw_acadMainWnd()), *currentFrameContext());
    dialog.DoModal();
  } catch (const std::exception& e) {
    // The driver's own refusals (a script without answers) are not ours to hide.
    if (dynamic_cast<const ov::NoAnswerError*>(&e)) {
      // The rethrow skips the last line of the method, so the resources are switched back here.
      g_resources.SwitchBack();
      throw;
    }
    showFrameException("CkartenrahmenApp::DlgKartenrahmen");
  }
  g_resources.SwitchBack();
}
