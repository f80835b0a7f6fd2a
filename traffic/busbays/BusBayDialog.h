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
  // The controls; every pick and the layer button end the dialog with their
  // own id.
  enum : int {
    kPicture = 1003,
    kReferenceLabel = 1050,
    kPickReference = 1020,
    kReferenceStatus = 1031,  // whether a reference line is chosen
    kTypeLabel = 1051,
    kTypes = 1023,
    kLayerGroup = 1052,
    kFromLeader = 1024,
    kCurrentLayer = 1025,
    kDimension = 1026,
    kTextHeightLabel = 1053,
    kTextHeightField = 1027,
    kPickTextHeight = 1030,
    kDimLayerName = 1029,
    kDimLayerSwatch = 1028,  // a click chooses the layer like kChooseDimLayer
    kChooseDimLayer = 1022,
    kParameterGroup = 1054,
    kRadiusGroup = 1059,
    // The eight values (a, l, b, t, R1 to R4): the label at kFirstValueLabel
    // + i, the edit at kFirstValue + 2i and its pick button just after it.
    kFirstValueLabel = 1055,
    kFirstValue = 1004,
    kPreview = 1002,
    kHelp = 1001,
  };
  static constexpr int kValueCount = 8;
  static constexpr int valueEdit(int i) { return kFirstValue + 2 * i; }
  static constexpr int valuePick(int i) { return valueEdit(i) + 1; }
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
  // The fields into the working set; false (said, the field focused) when
  // one does not hold a length.
  bool readParameters();
  void onChangeValue(int id);
  void keepPosition();

  BusBayState& state_;
  cEditReal fields_[1 + kValueCount];   // the text height, then the values
  cBtnIndic buttons_[3 + kValueCount];  // reference, text height, layer, value picks
  CImageList pictures_;
};

}  // namespace trf
