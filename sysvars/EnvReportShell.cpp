#include "sysvars/EnvReportShell.h"

#include "framework/DummyDialog.h"
#include "framework/Reactors.h"
#include "platform/cad/app/Lisp.h"
#include "platform/cad/db/Database.h"
#include "sysvars/EnvReportContext.h"
#include "sysvars/MainDialog.h"
#include "sysvars/WindowHelpers.h"

namespace {

cModuleReactors& reactors() {
  static cModuleReactors instance;
  return instance;
}

constexpr UINT kDummyDialogId = 1101;

// The drawing's number format: DIMDSEP joins coordinates, LUPREC gives the
// decimals. A separator that could be read as part of a number (a digit, an
// exponent, a decimal point, a sign) is a blank.
void setNumberFormat(SysVarList& model) {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  int separator = db ? db->dimdsep() : ' ';
  int precision = db ? db->luprec() : -1;
  if (separator < 32 || separator > 255 || (separator >= '0' && separator <= '9') || separator == 'E' ||
      separator == 'e' || separator == '.' || separator == '+' || separator == '-')
    separator = ' ';
  if (precision < 0) precision = 4;
  model.separator = static_cast<char>(separator);
  model.precision = static_cast<std::int16_t>(precision);
}

void runEnvReportLoop(cEnvDocCntx& context) {
  setNumberFormat(context.Model);
  cModuleRes& resources = envResources();
  resources.SwitchToModule();
  cDlgEnvRep dialog(context);
  resources.SwitchBack();
  do {
    resources.SwitchToModule();
    dialog.DoModal();
    resources.SwitchBack();
  } while (dialog.actionCode != 0 && dialog.GetResult() != -1);
}

}  // namespace

cModuleRes& envResources() {
  static cModuleRes instance;
  return instance;
}

cHelpFile& envHelp() {
  static cHelpFile instance;
  return instance;
}

void showEnvReportHelp(const char* key) { envHelp().ShowTopic("EnvRep", key); }

bool initEnvReportApp() {
  cEnvContext& context = envContext();
  context.Init();
  envHelp().SetBaseName(context.ModuleTitle());
  // The reactor start activates the drawing open now, so the command works
  // without waiting for a document event.
  if (!reactors().Start(envDocContexts())) return false;
  updateUserIniFile(context);
  return true;
}

void unloadEnvReportApp() {
  reactors().Stop();
  envDocContexts().Clear();
}

void invokeEnvReport(HINSTANCE instance) {
  envResources().Init(instance);
  registerEnvReportResources(instance);
  cDummy::CreateAndDestroy(kDummyDialogId);
  runEnvReportCommand();
}

void runEnvReportCommand() {
  acedRetVoid();
  updateUserIniFile(envContext());
  cEnvDocCntx* context = currentEnvContext();
  if (acedGetFunCode() != 1 || !context) return;
  readEnvReportSettings(*context);
  runEnvReportLoop(*context);
  writeEnvReportSettings(*context);
}
