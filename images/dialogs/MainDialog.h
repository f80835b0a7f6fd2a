// The main dialog (12000) of OVAX_IMGCREATE: the current layout's plot
// set-up, the plot file and its world file, the raster type, the image
// layer and the graphics program; OK starts the creation run, Edit the
// editing of an inserted image.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/mfc/Dialog.h"
#include "platform/mfc/Geometry.h"

class CToolTipCtrl;
class CImageList;

namespace ov::images {

struct PictureMakerState;

class CVexODialog : public CDialog {
 public:
  enum {
    IDD = 12000,
    kPlotterGroup = 12022,
    kNameLabel = 12023,
    kPlotter = 14008,
    kPlotProperties = 12004,
    kPaperLabel = 15024,
    kPaper = 12009,
    kPlotPreview = 12010,
    kPlotFileLabel = 12025,
    kPlotFile = 12002,
    kBrowse = 12015,
    kWorldFileLabel = 12026,
    kWorldFile = 12005,
    kImageGroup = 12027,
    kFileTypeLabel = 12028,
    kFileType = 12006,
    kImagePropertiesLabel = 12050,
    kImageProperties = 12013,
    kLayerLabel = 14029,
    kSwatchFrame = 12045,
    kLayer = 12058,
    kLayerChoice = 12011,
    kGraphicGroup = 12030,
    kEditorLabel = 12031,
    kEditor = 18019,
    kEdit = 12014,
    kOk = 12032,
    kCancel = 14033,
    kHelp = 12016,
  };
  // Works on the module's state: its texts and settings, its host plot
  // object while open, and its main dialog window (this one's) for the
  // boxes of the runs.
  explicit CVexODialog(PictureMakerState& state);
  ~CVexODialog() override;

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;
  void OnCancel() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  // Paints the layer-colour swatch; a left click in it chooses the layer.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // What the creation run reads.
  std::string plotterName() const;
  std::string plotFileField() const;
  std::string layerField() const;
  int editorSelection() const;
  int fileTypeSelection() const;
  int plotRotation() const { return rotation_; }
  const std::string& plotFileType() const { return plotFileType_; }
  // The swatch's colour (a COLORREF).
  std::uint32_t layerColour() const { return layerColour_; }

 private:
  CRect swatchRect() const;
  void readPlotSettings();
  void updateFileFields();
  void plotFileChanged();
  void plotProperties();
  void plotPreview();
  void chooseLayer();
  void edit();
  // Hands the input to the host while its own window works, and back.
  void hideForHost();
  void showAgain();

  PictureMakerState& state_;
  std::string plotFileType_, worldExtension_, basePath_;
  int rotation_ = 0;
  std::uint32_t layerColour_ = 0;
  std::unique_ptr<CToolTipCtrl> tips_;
  std::unique_ptr<CImageList> editorImages_;
};

}  // namespace ov::images
