// The two display filters of the legend conversion and their commands.
#include "cityplan/Commands.h"
#include "cityplan/SysVarGuard.h"
#include "platform/cad/ed/Output.h"

namespace ov::cityplan {

namespace {

// Shared by every open drawing while the module is loaded.
bool solidHatchFilter = true;
// True means that such blocks are passed over, so "On" commands hide objects from the conversion
// and "Off" commands let them in.
bool blocksWithKennungFilter = true;

// The reference selects which of the two flags changes. The guard lives until the return and so
// covers both the change and the message, which is passed as an argument to "%s" so that it is
// never read as a format.
int setFilter(bool& filter, bool on, const char* message) {
  CityPlanSysVarGuard guard(CityPlanSysVarGuard::kFilterCommands);
  filter = on;
  acutPrintf("%s", message);
  return 0;
}

}  // namespace

bool blocksWithKennungFiltered() { return blocksWithKennungFilter; }
bool solidHatchesFiltered() { return solidHatchFilter; }

// Runs on the init message, so both filters start switched on.
void resetDisplayFilters() {
  solidHatchFilter = true;
  blocksWithKennungFilter = true;
}

int FilterSolidHatchOn() {
  return setFilter(solidHatchFilter, true, "\n ** farbige Stadtbauflächen werden übergangen! **");
}

int FilterSolidHatchOff() {
  return setFilter(solidHatchFilter, false, "\n ** farbige Stadtbauflächen werden berücksichtigt! **");
}

int FilterBlocksOn() {
  return setFilter(blocksWithKennungFilter, true,
                   "\n ** Stadtbaublöcke mit Stadtbau-Kennung in den EEDs werden übergangen! **");
}

int FilterBlocksOff() {
  return setFilter(blocksWithKennungFilter, false,
                   "\n ** Stadtbaublöcke mit Stadtbau-Kennung in den EEDs werden berücksichtigt! **");
}

}  // namespace ov::cityplan
