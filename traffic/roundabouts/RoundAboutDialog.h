// The roundabout dialog (template 7011, "Kreisverkehr"): centre, radius and
// lane widths edited straight into the context, lane options, the five
// layer rows; every action that needs the drawing ends it with its code.
#pragma once

#include <array>
#include <string>

#include "platform/mfc/Dialog.h"
#include "platform/mfc/ImageList.h"
#include "traffic/DialogLayout.h"
#include "traffic/SmallControls.h"

namespace trf {

struct RoundAboutState;

class DlgRoundAbout : public CDialog {
 public:
  enum { IDD = 7011 };
  // The controls; a pick or layer button ends the dialog with its own id.
  enum : int {
    kParametersGroup = 7100,
    kCenterLabel = 7110,
    kXLabel = 7178,
    kCenterX = 7105,
    kYLabel = 7179,
    kCenterY = 7106,
    kPickCenter = 7126,
    kRadiusLabel = 7101,
    kRadius = 7104,
    kPickRadius = 7113,
    kThreePointsLabel = 7103,
    kPickThreePoints = 7011,
    kOverviewGroup = 7127,
    kPicture = 7017,
    kTracksGroup = 7107,
    kAsGroup = 7087,
    kMainTrackLabel = 7108,
    kMainWidthLabel = 7109,
    kMainWidth = 7130,
    kMainWidthUnit = 7171,
    kPickMainWidth = 7026,
    kShowSecondTrack = 7129,
    kSecondWidthLabel = 7112,
    kSecondWidth = 7131,
    kSecondWidthUnit = 7172,
    kPickSecondWidth = 7027,
    kSecondFull = 7137,         // "vollwertige Fahrspur"
    kSecondTraversable = 7138,  // "überfahrbare Fahrspur"
    kShowCycleTrack = 7046,
    kCycleWidthLabel = 7111,
    kCycleWidth = 7132,
    kCycleWidthUnit = 7173,
    kPickCycleWidth = 7031,
    kLayerGroup = 7170,
    // The layer rows: label, layer name, colour swatch, choose button.
    kMainLayerLabel = 7133,
    kMainLayerName = 7134,
    kMainLayerSwatch = 7135,
    kMainLayerChoose = 7136,
    kSecondLayerLabel = 7055,
    kSecondLayerName = 7062,
    kSecondLayerSwatch = 7023,
    kSecondLayerChoose = 7029,
    kCycleLayerLabel = 7056,
    kCycleLayerName = 7063,
    kCycleLayerSwatch = 7024,
    kCycleLayerChoose = 7030,
    kLimitLayerLabel = 7057,
    kLimitLayerName = 7064,
    kLimitLayerSwatch = 7032,
    kLimitLayerChoose = 7139,
    kInnerLayerLabel = 7058,
    kInnerLayerName = 7065,
    kInnerLayerSwatch = 7034,
    kInnerLayerChoose = 7035,
    // The command dialogs' bottom row beside OK (Apply) and Cancel (Close).
    kPreview = kPreviewButton,
    kDetails = kDetailsButton,
    kHelp = kHelpButton,
  };
  static constexpr int kValueEditCount = 6;
  static constexpr int kPickButtonCount = 11;
  static constexpr int kLayerRowCount = 5;

  explicit DlgRoundAbout(RoundAboutState& state);
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnDrawItem(int controlId, LPDRAWITEMSTRUCT drawItem) override;

  // A number from the start of the text (leading blanks skipped): at most
  // three decimals stay as typed, more are cut (floor(v * 1000) / 1000).
  static bool ParseReal3(const char* text, double& value);

 private:
  void onShowTrack2();
  void onShowCycleTrack();
  void updateDetails();
  void keepPosition();
  void checkValue(int id);
  void show(int id, double value);

  RoundAboutState& state_;
  std::array<COLORREF, kLayerRowCount> swatches_{};
  std::array<std::string, kValueEditCount> shown_;  // what each value edit shows
  cBtnIndic buttons_[kPickButtonCount];
  CImageList pictures_;
};

}  // namespace trf
