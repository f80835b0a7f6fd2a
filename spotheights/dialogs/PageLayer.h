// The layer settings dialog of the SETUP page: the nine layers the module
// puts its objects on, each with its colour swatch, its drawing layer name
// and a button that opens the product core's layer dialog. The dialog works
// on copies of the settings record's descriptors; OK copies them back and
// writes the settings file, Cancel forgets them and puts back the
// assignment file that the core's dialog rewrote on each choice.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "framework/LayerDesc.h"
#include "platform/mfc/Dialog.h"

class CPageLayer : public CDialog {
 public:
  static constexpr UINT kTemplateId = 3027;
  static constexpr int kRows = 9;
  enum : int {
    kSwatch = 4000,     // + row
    kChoose = 4010,     // + row
    kLayerName = 4020,  // + row
    kConnectionGroup = 3269,
    kPointGroup = 3268,
    kHelp = 9,
    // The rows' labels.
    kSlopeLabel = 3240,
    kSlopeSymbolLabel = 3244,
    kDistanceLabel = 3248,
    kLine2DLabel = 3252,
    kPointHeightLabel = 3256,
    kPointNameLabel = 3260,
    kPointSymbol2DLabel = 3264,
    kLine3DLabel = 3253,
    kPointSymbol3DLabel = 3265,
  };

  CPageLayer();
  ~CPageLayer() override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnDrawItem(int controlId, LPDRAWITEMSTRUCT drawItem) override;

  // The working copy of row i (0-8), or null before the dialog opened.
  const cLayerDesc* workingCopy(int row) const { return copies_[row].get(); }

 private:
  void chooseLayer(int row);
  void onOk();
  void OnCancel() override;

  std::unique_ptr<cLayerDesc> copies_[kRows];
  // The core's layer assignment file and its bytes when the dialog opened
  // (none when there was no file).
  std::string layerFile_;
  std::optional<std::string> layerFileBefore_;
};
