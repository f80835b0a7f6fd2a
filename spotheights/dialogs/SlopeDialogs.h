// The dialogs of the spot-height module, as the module's command and its
// pick runs open them.
#pragma once

// Installs the main dialog and the input dialog in the module.
void installSlopeDialogs();
