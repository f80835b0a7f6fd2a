/*
 * Brackets each modal dialog with a switch to the module's resources and back, using one shared
 * switch object built on first use.
 */
#include "traffic/ModuleResources.h"

#include "framework/ModuleRes.h"
#include "framework/MsgBox.h"
#include "traffic/TrafficTexts.h"

namespace trf {

cModuleRes& moduleResources() {
  static cModuleRes instance;
  return instance;
}

INT_PTR runModuleDialog(CDialog& dialog) {
  moduleResources().SwitchToModule();
  const INT_PTR result = dialog.DoModal();
  // Comes before the result is examined, so a failed dialog switches back too.
  moduleResources().SwitchBack();
  if (result == -1) msgBoxError(tx(key::MsgAbort));
  return result;
}

}  // namespace trf
