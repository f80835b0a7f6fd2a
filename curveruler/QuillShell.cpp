/*
 * Starts and stops the module and carries out its commands. Start-up loads the texts before it
 * sets the box captions, which are taken from them. Each command call then refreshes the
 * resources, the paths and the curve settings before the command itself runs.
 */
#include "curveruler/QuillShell.h"

#include "curveruler/CurveCommands.h"
#include "curveruler/QuillContext.h"
#include "curveruler/QuillTexts.h"
#include "framework/DummyDialog.h"
#include "framework/MsgBoxOwner.h"
#include "framework/Reactors.h"
#include "platform/cad/app/Lisp.h"
#include "platform/cad/ed/Output.h"

namespace {

cModuleReactors& reactors() {
  static cModuleReactors instance;
  return instance;
}

constexpr UINT kDummyDialogId = 101;

void alertHelpFailure(const std::string& text) { acedAlert(text.c_str()); }

}  // namespace

cModuleRes& quillResources() {
  static cModuleRes instance;
  return instance;
}

cHelpFile& quillHelp() {
  static cHelpFile instance;
  return instance;
}

bool startQuillModule() {
  cQuillContext& context = quillContext();
  context.Init();
  // The reactor start activates the drawing open now, so commands work
  // without waiting for a document event.
  const bool started = reactors().Start(quillDocContexts());
  cHelpFile& help = quillHelp();
  help.SetBaseName(context.ModuleTitle());
  help.SetHelpFileName("shadowpen.chm");
  help.SetFailureReport(alertHelpFailure);
  setMsgBoxOwnerTitles(qtx("TxProductName"), qtx("TiMsgBoxError"), qtx("TiMsgBoxWarn"), qtx("TiMsgBoxInfo"),
                       qtx("TiMsgBoxQuestion"));
  // Help and captions are set up even when the reactors did not start; only the result tells the
  // caller.
  return started;
}

void stopQuillModule() { reactors().Stop(); }

void dispatchQuillCommand(HINSTANCE instance) {
  acedRetVoid();
  const int code = acedGetFunCode();
  quillResources().Init(instance);
  cDummy::CreateAndDestroy(kDummyDialogId);
  cQuillDocCntx* context = currentQuillContext();
  if (context) {
    // The paths come first, because readCurveSettings opens the INI file named here.
    updateSettingsPaths(quillContext());
    readCurveSettings(*context);
  }
  // Function codes count from 1 and runCurveCommand from 0, so C:splr with code 6 runs as 5.
  // Without a document context no command runs.
  if (code >= 1 && code <= 6 && context) runCurveCommand(code - 1);
}
