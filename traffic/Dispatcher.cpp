/*
 * Runs the traffic command whose function code the host reports. System variables are saved first,
 * then the code and the drawing's context are checked, and the command's ini path is built. A
 * table of up to four steps then reads settings, resolves layers, runs the dialog and writes
 * settings, all sharing the drawing's context. The turning symbols take a path of their own.
 */
#include "traffic/Dispatcher.h"

#include <string>

#include "framework/SysVarSave.h"
#include "platform/cad/app/Lisp.h"
#include "traffic/TrafficDocContext.h"
#include "traffic/busbays/BusBay.h"
#include "traffic/crosssections/CrossSection.h"
#include "traffic/curves/CompoundCurve.h"
#include "traffic/roundabouts/CircleConnection.h"
#include "traffic/roundabouts/RoundAbout.h"
#include "traffic/sightareas/ViewArea.h"
#include "traffic/stationing/Deployment.h"
#include "traffic/symbols/EaeSymbols.h"

namespace trf {

namespace {

// The turning symbols run outside the four steps (the dispatcher calls them
// directly); any other code has none.
const CommandSteps kNone{};
const CommandSteps kElCurve{readElCurveSettings, initElCurveLayers, runElCurveDialog, writeElCurveSettings};
const CommandSteps kRoundAbout{readRoundAboutSettings, initRoundAboutLayers, runRoundAboutDialog,
                               writeRoundAboutSettings};
const CommandSteps kViewArea{readViewAreaSettings, initViewAreaLayers, runViewAreaDialog,
                             writeViewAreaSettings};
const CommandSteps kBusBay{readBusBaySettings, initBusBayLayers, runBusBayDialog, writeBusBaySettings};
const CommandSteps kDeployment{readDeploySettings, initDeployLayers, runDeployDialog, writeDeploySettings};
// This command has no layers of its own, so the dispatcher skips that step.
const CommandSteps kCircleCon{readCircleConSettings, nullptr, runCircleConDialog, writeCircleConSettings};
const CommandSteps kCrossSection{readCrossSectionSettings, initCrossSectionLayers, runCrossSectionDialog,
                                 writeCrossSectionSettings};

// Remembers a variable's value and puts it back when the command ends.
std::string currentLayerName() {
  std::string name;
  getVarString("CLAYER", name);
  return name;
}

}  // namespace

// Codes outside the enum and the turning symbols both reach the default and get the empty table,
// so the result is always a valid reference.
const CommandSteps& commandSteps(int code) {
  switch (static_cast<Command>(code)) {
    case Command::ElCurve:
      return kElCurve;
    case Command::RoundAbout:
      return kRoundAbout;
    case Command::ViewArea:
      return kViewArea;
    case Command::BusBay:
      return kBusBay;
    case Command::Deployment:
      return kDeployment;
    case Command::CirCon:
      return kCircleCon;
    case Command::CrossSection:
      return kCrossSection;
    default:
      return kNone;
  }
}

int dispatchTrafficCommand() {
  // Keeps the command from leaving a return value on the LISP side.
  acedRetVoid();
  // Released in reverse order: DIMZIN first, CLAYER last.
  cSysVarSave clayer("CLAYER", currentLayerName().c_str());
  // CMDECHO is given 0 for the run; the other variables are given their own current values, so
  // they start unchanged and whatever a step alters is put back.
  cSysVarSave cmdecho("CMDECHO", static_cast<short>(0));
  cSysVarSave angdir("ANGDIR", getVarShort("ANGDIR"));
  cSysVarSave angbase("ANGBASE", getVarReal("ANGBASE"));
  cSysVarSave aunits("AUNITS", getVarShort("AUNITS"));
  cSysVarSave lunits("LUNITS", getVarShort("LUNITS"));
  cSysVarSave dimzin("DIMZIN", getVarShort("DIMZIN"));

  // The guards above already exist, so the early returns below restore the variables too.
  const int code = acedGetFunCode();
  if (code < 1 || code > kCommandCount) return 0;
  cTrafficDocCntx* context = currentContext();
  if (!context) return 0;

  const Command command = static_cast<Command>(code);
  if (command == Command::EaeSymbols) {
    trafficContext().BuildEaeSymbolsIniPath();
    insertEaeSymbol(*context);
    return 0;
  }
  // Must come before the steps, since reading and writing settings open the command's file.
  trafficContext().BuildCommandIniPath(command);
  const CommandSteps& steps = commandSteps(code);
  if (steps.readSettings) steps.readSettings(*context);
  if (steps.resolveLayers) steps.resolveLayers(*context);
  if (steps.dialogLoop) steps.dialogLoop(*context);
  // The steps report nothing back, so settings are written however the dialog ended.
  if (steps.writeSettings) steps.writeSettings(*context);
  return 0;
}

}  // namespace trf
