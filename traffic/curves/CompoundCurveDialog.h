// The compound-curve dialog (template 7006, "Korbbogen"): edge state, curve
// kind with its picture, radii, ratios and label height, tie-in, dimension,
// group and layer options. Every button that needs the drawing ends the
// dialog with its own code; the loop acts and shows it again.
#pragma once

#include <iterator>
#include <string>

#include "platform/mfc/Dialog.h"
#include "platform/mfc/ImageList.h"
#include "traffic/DialogLayout.h"
#include "traffic/SmallControls.h"

namespace trf {

struct ElCurveState;

class DlgElCurve : public CDialog {
 public:
  enum { IDD = 7006 };

  // "Übersicht": the picture of the curve kind and the two road edges, each
  // with its pick button and what is known of it.
  static constexpr int kOverviewGroup = 7065;
  static constexpr int kPicture = 7037;
  static constexpr int kEntryLabel = 7066;
  static constexpr int kPickEntry = 7068;
  static constexpr int kEntryStatus = 7070;
  static constexpr int kExitLabel = 7067;
  static constexpr int kPickExit = 7069;
  static constexpr int kExitStatus = 7071;

  // "Parameter": the curve kind (1 to 3), radios in that order.
  static constexpr int kParameterGroup = 7072;
  static constexpr int kKindArc = 7073;
  static constexpr int kKindTwoCentre = 7074;
  static constexpr int kKindThreeCentre = 7075;
  static constexpr int kFirstKind = kKindArc;  // the radio of kind 1
  static constexpr int kKindCount = 3;
  static constexpr int kRadius1Label = 7076;
  static constexpr int kRadius1 = 7078;
  static constexpr int kPickRadius1 = 7080;
  static constexpr int kRadius2Label = 7077;
  static constexpr int kRadius2 = 7079;
  static constexpr int kPickRadius2 = 7010;
  // The angle ratio "a : b : c" with its two colons.
  static constexpr int kRatioLabel = 7099;
  static constexpr int kRatio1 = 7081;
  static constexpr int kRatioColon1 = 7041;
  static constexpr int kRatio2 = 7082;
  static constexpr int kRatioColon2 = 7042;
  static constexpr int kRatio3 = 7083;

  // The details: tie-in, dimension and layer.
  static constexpr int kTieEdges = 7084;
  static constexpr int kDimGroup = 7085;
  static constexpr int kDimension = 7086;
  static constexpr int kDimAsGroup = 7087;
  static constexpr int kDimTextHeightLabel = 7095;
  static constexpr int kDimTextHeight = 7096;
  static constexpr int kPickDimTextHeight = 7097;
  static constexpr int kDimLayerLabel = 7088;
  static constexpr int kDimLayer = 7089;
  static constexpr int kDimSwatch = 7090;
  static constexpr int kChooseDimLayer = 7091;
  static constexpr int kLayerGroup = 7094;
  static constexpr int kCurrentLayer = 7092;
  static constexpr int kTangentLayer = 7093;

  // The bottom row: Apply (IDOK), Preview, Details, Close (IDCANCEL), Help.
  static constexpr int kPreview = kPreviewButton;
  static constexpr int kDetails = kDetailsButton;
  static constexpr int kHelp = kHelpButton;

  // The edits that check their number when left, and the buttons with a
  // picture (each ends the dialog with its own id).
  static constexpr int kNumberEdits[] = {kRadius1, kRadius2, kRatio1, kRatio2, kRatio3, kDimTextHeight};
  static constexpr int kPictureButtons[] = {kPickEntry,   kPickExit,          kPickRadius1,
                                            kPickRadius2, kPickDimTextHeight, kChooseDimLayer};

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
  CEditEx edits_[std::size(kNumberEdits)];
  cBtnIndic pickButtons_[std::size(kPictureButtons)];
  std::string shownTextHeight_;
  CImageList pictures_;
};

}  // namespace trf
