// The traffic module's resource switch: the module's own resources current
// while one of its dialogs runs.
#pragma once

#include "platform/mfc/Dialog.h"

class cModuleRes;

namespace trf {

// The module's resource switch.
cModuleRes& moduleResources();

// Shows a dialog of the module modally with the module's resources
// current. A dialog that cannot be shown (-1) is reported once in an error
// box; the loops then end instead of trying again.
INT_PTR runModuleDialog(CDialog& dialog);

}  // namespace trf
