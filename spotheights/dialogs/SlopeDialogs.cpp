#include "spotheights/dialogs/SlopeDialogs.h"

#include "spotheights/dialogs/DlgCreate.h"
#include "spotheights/dialogs/PaletteDlg.h"
#include "spotheights/model/PickRun.h"
#include "spotheights/model/SlopeApp.h"

namespace {

void runMainDialog() {
  auto* palette = new CPaletteDlg(nullptr);
  palette->DoModal();
  delete palette;
}

void runInputDialog(PickRunState& run, CSlopePoint* firstCopy) {
  cDlgCreate dialog(&run, nullptr);
  dialog.m_points.push_back(firstCopy);
  dialog.DoModal();
}

}  // namespace

void installSlopeDialogs() {
  setMainDialogRunner(runMainDialog);
  setInputDialogRunner(runInputDialog);
}
