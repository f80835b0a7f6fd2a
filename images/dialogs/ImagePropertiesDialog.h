// The image-properties dialog (14031) of the main dialog: transparency,
// image frames, the background flag and the PostScript resolution of the
// module record, with the unit switch between pixels per inch and per cm.
#pragma once

#include <string>

#include "platform/mfc/Dialog.h"

namespace ov::images {

class ImageTexts;
struct PictureMakerSettings;

class CVexOIPDialog : public CDialog {
 public:
  enum {
    IDD = 14031,
    kGroup = 12046,
    kTransparencyLabel = 12048,
    kTransparencyOn = 14037,
    kTransparencyOff = 12038,
    kFrameLabel = 12049,
    kFrameOn = 12039,
    kFrameOff = 12040,
    kBackgroundLabel = 14050,
    kBackground = 16020,
    kResolutionGroup = 12051,
    kResolution = 12052,
    kUnit = 12001,
    kOk = 12041,
    kCancel = 12042,
    kHelp = 12043,
  };
  // The resolution controls are enabled only for PostScript plots (the main
  // dialog's plot file type "eps", in any case). OK writes the settings.
  CVexOIPDialog(const ImageTexts& texts, PictureMakerSettings& settings, std::string plotFileType);

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;

 private:
  void unitChanged();
  const ImageTexts& texts_;
  PictureMakerSettings& settings_;
  std::string plotFileType_;
  int unitSelection_ = 0;
};

}  // namespace ov::images
