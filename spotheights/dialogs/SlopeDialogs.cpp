/*
 * Hands the module two functions that open its dialogs, after registering the palette's resources
 * under the handle of the module this code lives in.
 */
#include "spotheights/dialogs/SlopeDialogs.h"

#include "platform/win/Module.h"
#include "spotheights/dialogs/DlgCreate.h"
#include "spotheights/dialogs/PaletteDlg.h"
#include "spotheights/dialogs/PaletteResources.h"
#include "spotheights/model/PickRun.h"
#include "spotheights/model/SlopeApp.h"

namespace {

void runMainDialog() {
  auto* palette = new CPaletteDlg(nullptr);
  // The current palette is set before the modal run and cleared after it, so no pointer to the
  // deleted dialog remains.
  setCurrentPalette(palette);
  palette->DoModal();
  delete palette;
  setCurrentPalette(nullptr);
}

// Serves only for its address, from which GetModuleHandleEx finds the module containing it.
void moduleMarker() {}

void runInputDialog(PickRunState& run, CSlopePoint* firstCopy) {
  cDlgCreate dialog(&run, nullptr);
  dialog.m_points.push_back(firstCopy);
  dialog.DoModal();
}

}  // namespace

void installSlopeDialogs() {
  HMODULE module = nullptr;
  GetModuleHandleEx(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                    reinterpret_cast<const char*>(&moduleMarker), &module);
  registerPaletteResources(reinterpret_cast<HINSTANCE>(module));
  setMainDialogRunner(runMainDialog);
  setInputDialogRunner(runInputDialog);
}
