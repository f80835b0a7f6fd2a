/*
 * Gives each drawing's context its start values, opens a command's settings store on it and hands
 * out the list of contexts.
 */
#include "traffic/TrafficDocContext.h"

#include "framework/PathHelpers.h"
#include "traffic/busbays/BusBay.h"

namespace trf {

namespace {

constexpr const char* kSettingsSection = "Settings";
constexpr const char* kDrawingPrefix = "Ovax_";

}  // namespace

cTrafficDocCntx::cTrafficDocCntx() {
  sharedIds.reserve(8);
  initBusBayDefaults(busBay);
  crossSection.catalog.Fill();
}

void cTrafficDocCntx::OpenCommandSettings(Command command) {
  // The path must already have been built in trafficContext(); for a file Traffic_BusBay.ini the
  // title used in the drawing is Traffic_BusBay.
  const std::string& path = trafficContext().Settings(command).path;
  const bool usable = !path.empty();
  Open(path, kDrawingPrefix, pathWithoutExt(fileNameExt(path)), kSettingsSection, usable, usable);
}

cDocCntxList& documentContexts() {
  static cDocCntxList list([] { return std::make_unique<cTrafficDocCntx>(); });
  return list;
}

cTrafficDocCntx* currentContext() { return documentContexts().CurrentAs<cTrafficDocCntx>(); }

}  // namespace trf
