// The roof-hatch options dialog (7001): the working copies of the settings,
// the sun-direction dial and the layers of the six roof elements. Actions
// that need the host (picking a distance, choosing a layer, editing object
// snaps) end the dialog with an action code; runTileCraftDialog performs
// the action and opens the dialog again, until OK or Cancel.
#pragma once

#include "platform/mfc/Dialog.h"
#include "platform/mfc/ImageList.h"
#include "roofoptions/AngleBtn.h"
#include "roofoptions/TileCraftContext.h"

class DlgTileCraft : public CDialog {
 public:
  static constexpr UINT kTemplateId = 7001;
  static constexpr UINT kIcon = 7002;
  static constexpr UINT kButtonImages = 7003;
  static constexpr int kLines = 3;
  static constexpr int kRidge = 4;
  static constexpr int kDormer = 5;
  static constexpr int kHelp = 6;
  static constexpr int kFillBackground = 7004;
  static constexpr int kAsk4Sun = 7005;
  static constexpr int kPoint4Hatch = 7006;
  static constexpr int kHatchSync = 7007;
  static constexpr int kOverhang = 7008;
  static constexpr int kHatchDistance = 7009;
  static constexpr int kPickHatchDistance = 7012;
  static constexpr int kPickOverhangDistance = 7013;
  static constexpr int kOverhangDistance = 7014;
  static constexpr int kAsGroup = 7037;
  static constexpr int kAsBlock = 7038;
  static constexpr int kSunDial = 7039;
  // The group boxes and the distance label, which only carry texts.
  static constexpr int kCommonFrame = 7042;
  static constexpr int kHatchDistanceLabel = 7043;
  static constexpr int kCatchObjectsFrame = 7041;
  static constexpr int kSunAlignmentFrame = 7040;

  // Per element in table order: its group box, swatch, name field and layer
  // button; the button's id is the element's end code.
  struct ElementControls {
    int frame;
    const char* frameText;
    int swatch;
    int name;
    int button;
  };
  static constexpr ElementControls kElements[kRoofElementCount] = {
      {7035, "FrmBuildTileCraft", 7034, 7036, 7033}, {7016, "FrmSunnyside", 7011, 7015, 7010},
      {7019, "FrmShadyside", 7018, 7020, 7017},      {7023, "FrmRidge", 7022, 7024, 7021},
      {7027, "FrmTileCraft", 7026, 7028, 7025},      {7031, "FrmRoofEdge", 7030, 7032, 7029},
  };

  explicit DlgTileCraft(cTileCraftDocCntx& context, CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnDrawItem(int controlId, LPDRAWITEMSTRUCT drawItem) override;
  void OnOK() override;
  void OnCancel() override;

 private:
  void setTexts();
  // Checks a distance field the user leaves; shows the copy again.
  void validateDistance(int id);
  // Keeps the position and the dial's direction, then ends with the code.
  void endWith(int code);

  cTileCraftDocCntx& context_;
  CImageList images_;
  cAngleBtn dial_;
};

// Runs the dialog until OK or Cancel, performing the actions it ends with.
void runTileCraftDialog(cTileCraftDocCntx& context);
// Lets the user edit one object-snap setting in the host's drafting
// settings (object-snap tab); the setting takes the new OSMODE when the
// command ended normally.
void editObjectSnaps(int& setting);
// The distance shown for a copy: at most three decimals, the rest cut.
double distanceShown(double copy);
