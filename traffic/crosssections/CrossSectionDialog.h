// The standard cross-section dialog (110, "Regelquerschnitt") with its slide
// preview, and the options dialog (111, "Optionen") with the strip layers
// and the library folder.
#pragma once

#include <string>

#include "platform/cad/ui/Slide.h"
#include "platform/mfc/Dialog.h"
#include "platform/mfc/ImageList.h"
#include "traffic/SmallControls.h"

namespace trf {

class cTrafficDocCntx;

class cDlgStdCrossSection : public CDialog {
 public:
  enum { IDD = 110 };
  // The controls; the pick, insert, options and preview buttons end the
  // dialog with their own id.
  enum : int {
    kAreaLabel = 1083,
    kRoadLabel = 1084,
    kAreas = 1035,
    kRoads = 1036,
    kSlide = 1037,       // made in the place the template leaves for it
    kFirstWidth = 1044,  // + strip, left outer to right outer
    kHint = 1085,
    kFillArea = 1038,
    kReset = 1039,
    kAxisGroup = 1086,
    kAxisLabel = 1087,
    kPickAxis = 1041,
    kFromLabel = 1088,
    kFrom = 1042,
    kToLabel = 1089,
    kTo = 1043,
    kSectionGroup = 1090,
    kInsert = 1040,
    kOptions = 1033,
    kPreview = 1034,
    kHelp = 1032,
  };
  static constexpr int kWidthCount = 9;
  cDlgStdCrossSection(cTrafficDocCntx& context, CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  // The shown width fields into the widths; false (with the error box) when one is invalid.
  bool ReadWidths();

 private:
  void fillRoadCombo();
  void applySelection(bool reload);
  void showSlide(const std::string& path);
  void showWidthFields();
  void fillWidthFields();
  void endWith(int code);

  cTrafficDocCntx& context_;
  CSlide slide_;
  cEditReal widthFields_[kWidthCount];
  CImageList pictures_;
};

class cDlgCrSectOpts : public CDialog {
 public:
  enum { IDD = 111 };
  // The controls; a layer row's swatch and button end the dialog with the
  // button's id.
  enum : int {
    kLayerGroup = 1072,
    // The layer rows: label, colour swatch, layer name, choose button.
    kTrackLabel = 1074,
    kTrackSwatch = 1048,
    kTrackLayer = 1049,
    kTrackChoose = 1050,
    kParkingLabel = 1075,
    kParkingSwatch = 1051,
    kParkingLayer = 1052,
    kParkingChoose = 1053,
    kSideStripLabel = 1076,  // its second line is kGreenStripLabel
    kSideStripSwatch = 1054,
    kSideStripLayer = 1055,
    kSideStripChoose = 1056,
    kGreenStripLabel = 1077,
    kStripLabel = 1078,
    kStripSwatch = 1057,
    kStripLayer = 1058,
    kStripChoose = 1059,
    kCycleLabel = 1079,
    kCycleSwatch = 1060,
    kCycleLayer = 1061,
    kCycleChoose = 1062,
    kFootLabel = 1080,
    kFootSwatch = 1063,
    kFootLayer = 1064,
    kFootChoose = 1065,
    kBorderLabel = 1082,
    kBorderSwatch = 1069,
    kBorderLayer = 1070,
    kBorderChoose = 1071,
    kSectionLabel = 1081,
    kSectionSwatch = 1066,
    kSectionLayer = 1067,
    kSectionChoose = 1068,
    kLibraryGroup = 1073,
    kLibraryPath = 1046,
    kBrowse = 1047,
    kHelp = 1045,
  };
  static constexpr int kLayerRowCount = 8;
  cDlgCrSectOpts(cTrafficDocCntx& context, CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnDrawItem(int controlId, LPDRAWITEMSTRUCT drawItem) override;

 private:
  void browseLibrary();
  cTrafficDocCntx& context_;
  COLORREF swatches_[kLayerRowCount] = {};
  CImageList pictures_;
};

// The dialog loops.
void runCrossSectionOptions(cTrafficDocCntx& context);

}  // namespace trf
