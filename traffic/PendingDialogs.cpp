// The dialog loops whose dialogs this version does not have yet.
#include "platform/cad/ed/Output.h"
#include "traffic/CrossSection.h"

namespace trf {

namespace {

void notYet() {
  acutPrintf("\nDieser Dialog ist in dieser Version des Verkehrsmoduls noch nicht verfügbar.\n");
}

}  // namespace

void runCrossSectionDialog(cTrafficDocCntx&) { notYet(); }

}  // namespace trf
