// The image-source dialog (12037) of the editing: shows the file to edit
// (the layered image when it is there, else the raster) and lets the user
// choose another file of the same type.
#pragma once

#include <string>

#include "platform/mfc/Dialog.h"

namespace ov::images {

class ImageTexts;
struct PictureMakerSettings;

class CVexOCISFDialog : public CDialog {
 public:
  enum {
    IDD = 12037,
    kGroup = 12058,
    kFile = 12056,
    kBrowse = 12057,
    kOk = 12053,
    kCancel = 12054,
    kHelp = 12055,
  };
  // Works on the caller's source base (folder and name, no extension) and
  // source type (extension): OK sets both, Cancel empties the base. Its help
  // is the settings'.
  CVexOCISFDialog(const ImageTexts& texts, const PictureMakerSettings& settings, std::string& sourceBase,
                  std::string& sourceType);

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;
  void OnCancel() override;

 private:
  void browse();
  const ImageTexts& texts_;
  const PictureMakerSettings& settings_;
  std::string& base_;
  std::string& type_;
};

}  // namespace ov::images
