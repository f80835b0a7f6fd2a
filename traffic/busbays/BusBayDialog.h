// The bus-bay dialog (template 101, "Busbucht konstruieren"): the type list
// with its eight values (only the user's set editable), the layer mode, the
// dimension options and the reference-line pick. Every action that needs
// the drawing ends it with its code; the loop acts and shows it again.
#pragma once

#include "platform/mfc/Dialog.h"
#include "platform/mfc/ImageList.h"
#include "traffic/SmallControls.h"

namespace trf {

struct BusBayState;

class cDlgBusBay : public CDialog {
 public:
  enum { IDD = 101 };
  cDlgBusBay(BusBayState& state, CWnd* parent);
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnDrawItem(int controlId, LPDRAWITEMSTRUCT drawItem) override;

  // Set by the loop from each reference-line pick.
  bool objectSelected = false;
  // The dimension layer's display colour, taken when the dialog opens.
  COLORREF colour = 0;

 private:
  void showParameters();
  void readParameters();
  void onChangeValue(int id);
  void keepPosition();

  BusBayState& state_;
  cEditReal fields_[9];
  cBtnIndic buttons_[11];
  CImageList pictures_;
};

}  // namespace trf
