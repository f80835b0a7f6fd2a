/*
 * Registers the standard commands group by group through the register functions in namespace cmd;
 * a static flag makes every call after the first do nothing.
 */
#include "platform/cad/ed/HostCommands.h"
#include "platform/cad/ed/commands/CommandHelpers.h"

namespace ov {

void registerStandardHostCommands() {
  static bool done = false;
  if (done) return;
  done = true;
  cmd::registerViewCommands();
  cmd::registerEditCommands();
  cmd::registerDrawCommands();
  cmd::registerTableCommands();
  cmd::registerPolylineCommands();
  cmd::registerLinetypeCommands();
  cmd::registerUndoAndSaveCommands();
  cmd::registerSettingsCommands();
}

}  // namespace ov
