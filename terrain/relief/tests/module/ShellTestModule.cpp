// A module built on the terrain shell with a table of its own, for the
// tests that run it in a host: it shows which drawing's surfaces a command
// works on, fails on purpose, and asks for an answer.
//
//   shelltest-wo      prints the drawing's key and its surface count, then adds a surface
//   shelltest-kaputt  throws
//   shelltest-frage   asks for a text
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/cad/app/Rx.h"
#include "terrain/host/Dispatcher.h"
#include "terrain/host/DrawingContext.h"
#include "terrain/host/HostCalls.h"

namespace {

using namespace ov::terrain;

int where() {
  SurfaceState& state = working_surfaces();
  ads_printf(
      "\nZeichnung %s: %d Fl\xE4"
      "chen",
      DrawingContexts::instance().current_key().c_str(), static_cast<int>(state.surfaces.size()));
  state.surfaces.insert(state.surfaces.begin(), std::make_unique<DtmSurface>());
  state.current = state.surfaces.front().get();
  return 0;
}

int broken() {
  ads_printf("\nGleich geht es schief.");
  throw std::runtime_error("broken on purpose");
}

int ask() {
  std::string answer;
  ads_getstring(0, "\nAntwort: ", answer);
  ads_printf("\nAntwort war %s", answer.c_str());
  return 0;
}

constexpr auto kCommand = CommandEntry::Kind::Command;
const CommandEntry kTable[] = {
    {kCommand, "shelltest-wo", "", where, "Wo"},
    {kCommand, "shelltest-kaputt", "", broken, "Kaputt"},
    {kCommand, "shelltest-frage", "", ask, "Frage"},
};

}  // namespace

extern "C" AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  switch (msg) {
    case AcRx::kInitAppMsg:
      acrxUnlockApplication(appId);
      acrxRegisterAppMDIAware(appId);
      break;
    case AcRx::kLoadDwgMsg:
      register_functions(kTable);
      break;
    default:
      break;
  }
  return AcRx::kRetOK;
}

extern "C" int acrxGetApiVersion() { return kOvHostApiVersion; }
