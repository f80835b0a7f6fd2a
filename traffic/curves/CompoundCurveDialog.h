// The compound-curve dialog (template 7006, "Korbbogen"): edge state, curve
// kind with its picture, radii, ratios and label height, tie-in, dimension,
// group and layer options. Every button that needs the drawing ends the
// dialog with its own code; the loop acts and shows it again.
#pragma once

#include <string>

#include "platform/mfc/Dialog.h"
#include "platform/mfc/ImageList.h"
#include "traffic/SmallControls.h"

namespace trf {

struct ElCurveState;

class DlgElCurve : public CDialog {
 public:
  enum { IDD = 7006 };
  DlgElCurve(ElCurveState& state, CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnDrawItem(int controlId, LPDRAWITEMSTRUCT drawItem) override;

  // A number from the start of the text, above 0: values with no more
  // decimals than the scale keeps stay as typed, further decimals are cut
  // (floor(value * scale) / scale). Otherwise the fallback and false.
  static bool ParsePositive(double& value, const char* text, double fallback, double scale);

  bool detailsShown = false;
  bool entryPicked = false;
  bool exitPicked = false;

 private:
  void buildTemplate();
  void onKind(int kind);
  void layoutDetails();
  void keepPosition();
  void checkField(int id);
  void showTextHeight();

  ElCurveState& state_;
  CEditEx edits_[6];
  cBtnIndic pickButtons_[6];
  std::string shownTextHeight_;
  CImageList pictures_;
};

}  // namespace trf
