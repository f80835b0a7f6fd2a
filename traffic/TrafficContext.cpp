/*
 * Keeps the command table and, for each command, the path and folder of its settings file. A
 * command's path has to be built before Settings is asked for it, since Settings only hands back
 * what was stored last. Table and settings array share one index, which slot makes from the
 * function code.
 */
#include "traffic/TrafficContext.h"

#include "framework/OvInvoce.h"
#include "framework/PathHelpers.h"
#include "traffic/TrafficTexts.h"

namespace trf {

namespace {

// Looked up by position and not by the code field, so the rows must stay in code order: ViewArea
// (1) is row 0, CrossSection (8) is row 7.
constexpr CommandInfo kCommands[kCommandCount] = {
    {Command::ViewArea, "C:Ovax_TrfViewArea", "Ovax_TrfViewArea", "ViewArea"},
    {Command::ElCurve, "C:Ovax_TrfEllipticalCurve", "Ovax_TrfEllipticalCurve", "ElCurve"},
    {Command::BusBay, "C:Ovax_TrfBusBay", "Ovax_TrfBusBay", "BusBay"},
    {Command::RoundAbout, "C:Ovax_TrfRoundAbout", "Ovax_TrfRoundAbout", "RoundAbout"},
    {Command::CirCon, "C:Ovax_TrfCircleConnection", "Ovax_TrfCircleConnection", "CirCon"},
    {Command::EaeSymbols, "C:Ovax_TrfEaeSymbols", "Ovax_TrfEaeSymbols", nullptr},
    {Command::Deployment, "C:Ovax_TrfDeployment", "Ovax_TrfDeployment", "Deployment"},
    {Command::CrossSection, "C:Ovax_TrfStdCrossSection", "Ovax_TrfStdCrossSection", "CrossSection"},
};

constexpr const char* kEaeSymbolsIniFile = "zibo_schlepp.ini";

std::size_t slot(Command command) { return static_cast<std::size_t>(command) - 1; }

}  // namespace

const CommandInfo& commandInfo(Command command) { return kCommands[slot(command)]; }

void cTrafficContext::Start() {
  InitModulePath();
  // The texts must be loaded by now; a capital W anywhere in SyTrace turns the trace on.
  layerTrace_ = tx(key::SyTrace).find('W') != std::string::npos;
}

void cTrafficContext::BuildCommandIniPath(Command command) {
  const CommandInfo& info = commandInfo(command);
  SettingsFile& file = settings_[slot(command)];
  // Emptied first, so that a request without an answer leaves no path from an earlier invocation.
  file = {};
  // The result code is not looked at: without an answer the path is empty.
  cOvInvoce().GetUserIniFile(info.moduleKey, CommandClass(command) + ".ini", file.path);
  file.folder = driveDir(file.path);
}

void cTrafficContext::BuildEaeSymbolsIniPath() {
  SettingsFile& file = settings_[slot(Command::EaeSymbols)];
  file = {};
  cOvInvoce().GetUserIniFile(commandInfo(Command::EaeSymbols).moduleKey, kEaeSymbolsIniFile, file.path);
  file.folder = driveDir(file.path);
}

const cTrafficContext::SettingsFile& cTrafficContext::Settings(Command command) const {
  return settings_[slot(command)];
}

std::string cTrafficContext::CommandClass(Command command) const {
  const char* shortName = commandInfo(command).shortName;
  // Without a short name the result ends in the underscore.
  return ModuleTitle() + "_" + (shortName ? shortName : "");
}

cTrafficContext& trafficContext() {
  static cTrafficContext context;
  return context;
}

}  // namespace trf
