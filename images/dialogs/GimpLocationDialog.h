// The GIMP location dialog (12029): asks for the GIMP program when none is
// known yet.
#pragma once

#include "platform/mfc/Dialog.h"

namespace ov::images {

class ImageTexts;
struct PictureMakerSettings;

class VexOBFGDialog : public CDialog {
 public:
  enum {
    IDD = 12029,
    kGroup = 12047,
    kPath = 12003,
    kBrowse = 14014,
    kOk = 14036,
    kCancel = 12035,
    kHelp = 12034
  };
  VexOBFGDialog(const ImageTexts& texts, PictureMakerSettings& settings);
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // The record's GIMP executable := the field, taken as it stands.
  void OnOK() override;

 private:
  PictureMakerSettings& settings_;
};

// Runs the dialog; the record holds the answer afterwards.
void runGimpLocationDialog(const ImageTexts& texts, PictureMakerSettings& settings);

}  // namespace ov::images
