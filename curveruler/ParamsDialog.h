// The parameters dialog: the two sampling parameters of the current curve
// (trackbar and edit each, 1 to 100), the curve colour with its swatch, and
// the number of support points and whether the curve is closed. The colour
// button ends the dialog with 1006 so the command can show the colour
// dialog and open this one again.
#pragma once

#include "framework/ColorValue.h"
#include "platform/mfc/Dialog.h"
#include "platform/mfc/RangeControls.h"

class cQuillDocCntx;

class cDlgParams : public CDialog {
 public:
  enum { IDD = 102 };
  static constexpr INT_PTR kColourResult = 1006;

  cDlgParams(CWnd* parent, cQuillDocCntx& context);

  int Resolution = 10;
  int MinPartRes = 10;
  cColorValue Colour;
  int CurveType = 2;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnDrawItem(int controlId, LPDRAWITEMSTRUCT drawItem) override;
  void OnOK() override;
  void OnCancel() override;

 private:
  // An edit's text as a whole number 1..100 moves its trackbar.
  void editChanged(int editId);
  void storePosition();

  cQuillDocCntx& context_;
  CSliderCtrl resolutionBar_;
  CSliderCtrl minPartBar_;
  COLORREF swatch_ = 0;
  bool filling_ = false;
};
