// The stationing dialog (template 7019, "Stationierung"): the axis with its
// length, direction and ends, the stationing mode with its interval or
// typed station, the label properties and the two layers. Every button that
// needs the drawing ends it with an action code; the loop acts and shows it
// again until it is closed.
#pragma once

#include <array>
#include <iterator>
#include <string>

#include "platform/mfc/Dialog.h"
#include "platform/mfc/ImageList.h"
#include "traffic/DialogLayout.h"
#include "traffic/SmallControls.h"

namespace trf {

struct DeployState;

class DlgDeploy : public CDialog {
 public:
  enum { IDD = 7019 };

  // "Achseneigenschaften": the axis, its length, direction and ends.
  static constexpr int kAxisGroup = 7141;
  static constexpr int kSelectAxisLabel = 7142;
  static constexpr int kSelectAxis = 7168;
  static constexpr int kAxisStatus = 7145;  // "bitte wählen" until an axis is chosen
  static constexpr int kAxisLengthLabel = 7146;
  static constexpr int kAxisLength = 7149;
  static constexpr int kReverseAxis = 7118;
  static constexpr int kDirectionLabel = 7174;
  static constexpr int kZoomStart = 7119;
  static constexpr int kStartPointLabel = 7147;
  static constexpr int kZoomEnd = 7120;
  static constexpr int kEndPointLabel = 7148;

  // "Stationierung": the first station and the three modes, each with its
  // Apply button. The three modes are consecutive radios in mode order.
  static constexpr int kStationingGroup = 7176;
  static constexpr int kStartStationLabel = 7143;
  static constexpr int kStartStation = 7152;
  static constexpr int kModeInterval = 7153;
  static constexpr int kModePoint = 7154;
  static constexpr int kModeTyped = 7155;
  static constexpr int kFirstMode = kModeInterval;
  static constexpr int kModeCount = 3;
  static constexpr int kInterval = 7157;
  static constexpr int kPickInterval = 7121;
  static constexpr int kPickStationPoint = 7122;
  static constexpr int kTypedStation = 7158;
  static constexpr int kStationEndPoint = 7156;
  // The Apply buttons end the dialog with their ids; in the point mode the
  // dialog ends with kApplyPoint (its own button stays hidden), from Apply
  // and from the point button alike.
  static constexpr int kApplyInterval = 3;
  static constexpr int kApplyTyped = 4;
  static constexpr int kApplyPoint = 5;

  // "Beschriftungseigenschaften": the labels.
  static constexpr int kLabelGroup = 7177;
  static constexpr int kLabelHeightLabel = 7095;
  static constexpr int kLabelHeight = 7096;
  static constexpr int kPickLabelHeight = 7097;
  static constexpr int kDecimalsLabel = 7099;
  static constexpr int kDecimals = 7144;
  static constexpr int kUsePrefix = 7159;
  static constexpr int kPrefix = 7162;
  static constexpr int kUseSuffix = 7160;
  static constexpr int kSuffix = 7163;
  static constexpr int kLabelLeft = 7150;
  static constexpr int kLabelRight = 7151;
  // The four station formats, consecutive radios in format order.
  static constexpr int kFormatPlus = 7048;       // "0 + 100.000"
  static constexpr int kFormatKilometre = 7049;  // "km 1 + 100.000"
  static constexpr int kFormatHecto = 7050;      // "1.1 + 00.00"
  static constexpr int kFormatPlain = 7051;      // "1100.00"
  static constexpr int kFirstFormat = kFormatPlus;
  static constexpr int kFormatCount = 4;
  static constexpr int kCrossLineLabel = 7161;
  static constexpr int kLeftLengthLabel = 7100;
  static constexpr int kLeftLength = 7098;
  static constexpr int kPickLeftLength = 7102;
  static constexpr int kRightLengthLabel = 7101;
  static constexpr int kRightLength = 7103;
  static constexpr int kPickRightLength = 7104;

  // "Layereigenschaften": the layers of the station lines and labels, each
  // a name, a colour swatch and a button choosing it.
  static constexpr int kLayerGroup = 7175;
  static constexpr int kLineLayerLabel = 7164;
  static constexpr int kLineLayer = 7165;
  static constexpr int kLineSwatch = 7166;
  static constexpr int kChooseLineLayer = 7167;
  static constexpr int kLabelLayerLabel = 7140;
  static constexpr int kLabelLayer = 7137;
  static constexpr int kLabelSwatch = 7138;
  static constexpr int kChooseLabelLayer = 7139;

  static constexpr int kHelp = kHelpButton;

  // The buttons with a picture; each ends the dialog with its own id.
  static constexpr int kPictureButtons[] = {kSelectAxis,      kReverseAxis,     kZoomStart,
                                            kZoomEnd,         kPickInterval,    kPickStationPoint,
                                            kPickLabelHeight, kPickLeftLength,  kPickRightLength,
                                            kChooseLineLayer, kChooseLabelLayer};
  // The number fields; kStartStation and kLabelHeight show the drawing's
  // units, the others three decimals.
  static constexpr int kNumberFields[] = {kStartStation, kInterval,   kTypedStation,
                                          kLabelHeight,  kLeftLength, kRightLength};

  // Sets the axis length to 0 and the interval to 10 in the state.
  DlgDeploy(DeployState& state, CWnd* parent);
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnDrawItem(int controlId, LPDRAWITEMSTRUCT drawItem) override;

  bool axisSelected = false;
  COLORREF lineColour = 0;
  COLORREF labelColour = 0;

 private:
  void updateModeControls();
  void updateFormatRadios();
  void checkNumber(int id);
  void showNumber(int id);
  void keepPosition();

  DeployState& state_;
  std::array<std::string, std::size(kNumberFields)> shown_;  // what each number field shows
  cBtnIndic buttons_[std::size(kPictureButtons)];
  CImageList pictures_;
};

}  // namespace trf
