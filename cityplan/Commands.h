// The handlers of the module's function table. Each opens the system-variable
// guard, which also tells the host that the function returns nothing to LISP.
#pragma once

namespace ov::cityplan {

// Legend conversion: marks the symbol blocks and hatches of another
// application's urban-planning drawing with the product's legend keys.
int SB2OvhvLegende();
// Land-use data of one picked area, printed and shown in a dialog.
int SBDaten();
// The display filters of the legend conversion.
int FilterBlocksOn();
int FilterBlocksOff();
int FilterSolidHatchOn();
int FilterSolidHatchOff();
// Debugging: an Xrecord in an object's extension dictionary, and its dump.
int TestX();

// The filter flags (both on when the module loads).
bool blocksWithKennungFiltered();
bool solidHatchesFiltered();
void resetDisplayFilters();

}  // namespace ov::cityplan
