// The sight-triangle dialog (template 7001, "Sichtfelder konstruieren"): the
// overview picture with a pick button and an indicator at each car and at
// the road edge, classification and speed giving the sight-leg length, and
// the details panel with the display options and the five layers. Every
// action that needs the drawing ends it with its code; the loop acts and
// shows it again.
#pragma once

#include <array>
#include <iterator>

#include "platform/mfc/Dialog.h"
#include "platform/mfc/GdiObjects.h"
#include "platform/mfc/ImageList.h"
#include "traffic/SmallControls.h"

namespace trf {

struct ViewAreaState;

class cDlgVisibility : public CDialog {
 public:
  enum { IDD = 7001 };

  // "Übersicht": the junction's picture in a frame, and at each car and at
  // the road edge a pick button with an indicator of whether it is defined.
  static constexpr int kOverviewGroup = 7047;
  static constexpr int kOverviewFrame = 7008;
  static constexpr int kPickLeftCar = 7002;
  static constexpr int kLeftCarIndicator = 7029;
  static constexpr int kPickSideCar = 7007;
  static constexpr int kSideCarIndicator = 7031;
  static constexpr int kPickRightCar = 7005;
  static constexpr int kRightCarIndicator = 7030;
  static constexpr int kPickRoadEdge = 7006;
  static constexpr int kRoadEdgeIndicator = 7032;
  static constexpr int kPickAll = 7004;  // the three cars and the edge in one go
  static constexpr int kPickAllLabel = 7059;
  static constexpr int kBuildGroup = 7003;

  // "Eigenschaften": classification and speed give the sight-leg length.
  static constexpr int kPropertiesGroup = 7048;
  static constexpr int kClassificationLabel = 7050;
  static constexpr int kClassification = 7009;
  static constexpr int kSpeedLabel = 7051;
  static constexpr int kSpeed = 7010;
  static constexpr int kLegLengthLabel = 7052;
  static constexpr int kLegLength = 7011;

  // "Details": hatches, solid fills and cars, each with its layers (a name,
  // a colour swatch and a button choosing it).
  static constexpr int kDetailsGroup = 7049;
  static constexpr int kHatch = 7012;
  static constexpr int kHatchesToBack = 7020;
  static constexpr int kHatchApproachLabel = 7053;
  static constexpr int kHatchApproachLayer = 7060;
  static constexpr int kHatchApproachSwatch = 7021;
  static constexpr int kChooseHatchApproach = 7025;
  static constexpr int kHatchArriveLabel = 7055;
  static constexpr int kHatchArriveLayer = 7033;
  static constexpr int kHatchArriveSwatch = 7034;
  static constexpr int kChooseHatchArrive = 7035;
  static constexpr int kHatchScaleLabel = 7057;
  static constexpr int kHatchScale = 7019;
  static constexpr int kSolid = 7013;
  static constexpr int kSolidApproachLabel = 7054;
  static constexpr int kSolidApproachLayer = 7061;
  static constexpr int kSolidApproachSwatch = 7022;
  static constexpr int kChooseSolidApproach = 7026;
  static constexpr int kSolidArriveLabel = 7056;
  static constexpr int kSolidArriveLayer = 7062;
  static constexpr int kSolidArriveSwatch = 7023;
  static constexpr int kChooseSolidArrive = 7028;
  static constexpr int kCars = 7014;
  static constexpr int kCarLayerLabel = 7058;
  static constexpr int kCarLayer = 7063;
  static constexpr int kCarSwatch = 7024;
  static constexpr int kChooseCarLayer = 7027;

  // The bottom row: Apply (IDOK), Preview, Details, Close (IDCANCEL), Help.
  static constexpr int kPreview = 7001;
  static constexpr int kDetails = 7036;
  static constexpr int kHelp = 7000;

  // The indicators in the order of indicators: left car, side-street car,
  // right car, road edge.
  static constexpr int kIndicators[] = {kLeftCarIndicator, kSideCarIndicator, kRightCarIndicator,
                                        kRoadEdgeIndicator};
  // The pick buttons; each ends the dialog with its own id.
  static constexpr int kPickButtons[] = {kPickLeftCar, kPickSideCar, kPickRightCar, kPickRoadEdge, kPickAll};

  cDlgVisibility(ViewAreaState& state, CWnd* parent);
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnDrawItem(int controlId, LPDRAWITEMSTRUCT drawItem) override;
  HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT ctlColor) override;
  BOOL OnEraseBkgnd(CDC* dc) override;

  // The sight-leg length in metres of a classification and speed index; 0
  // when the pair has none.
  static int SideLength(int classification, int speed);

  // Left car, side-street car, right car, road edge.
  std::array<bool, std::size(kIndicators)> indicators{};

 private:
  void fillVelocities();
  void updateSideLength();
  void enableHatchControls();
  void enableSolidControls();
  void enableCarControls();
  void updateDetails();
  void keepPosition();
  // The scale field into the state; false when it holds no scale (said,
  // with the field focused, when tell is set).
  bool readHatchScale(bool tell);

  ViewAreaState& state_;
  std::array<COLORREF, 5> colours_{};
  CImageList images_;
  CBitmap overview_;
  CBrush background_;
  cBtnIndic indicatorButtons_[std::size(kIndicators)];
};

}  // namespace trf
