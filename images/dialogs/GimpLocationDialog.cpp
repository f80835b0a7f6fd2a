/*
 * Asks the user for the GIMP program and puts the answer into the settings record. The path can be
 * typed or picked with the browse button, which only fills the field; the record changes in OnOK
 * alone, so Cancel leaves it as it was.
 */
#include "images/dialogs/GimpLocationDialog.h"

#include "images/ImageHelp.h"
#include "images/ImageTexts.h"
#include "images/PictureMakerSettings.h"
#include "platform/mfc/Button.h"
#include "platform/mfc/FileDialog.h"

namespace ov::images {

VexOBFGDialog::VexOBFGDialog(const ImageTexts& texts, PictureMakerSettings& settings)
    : CDialog(IDD), settings_(settings) {
  SetTemplate(texts.lookUp(TextSection::Title, "MainDlgTitle", "Picturesmith").c_str(), 260, 80);
  AddControl(kGroup, "Button",
             texts.lookUp(TextSection::GroupGraphic, "GimpLocation", "GIMP location:").c_str(),
             WS_VISIBLE | BS_GROUPBOX, 7, 7, 246, 40);
  AddControl(kPath, "Edit", "", WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 14, 22, 210, 14,
             "path");
  AddControl(kBrowse, "Button", "...", WS_VISIBLE | WS_TABSTOP, 228, 22, 18, 14, "browse");
  AddControl(kOk, "Button", texts.lookUp(TextSection::Button, "Ok", "Ok").c_str(),
             WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 89, 56, 50, 14, "ok");
  AddControl(kCancel, "Button", texts.lookUp(TextSection::Button, "Cancel", "Cancel").c_str(),
             WS_VISIBLE | WS_TABSTOP, 145, 56, 50, 14, "cancel");
  AddControl(kHelp, "Button", texts.lookUp(TextSection::Button, "Help", "Help").c_str(),
             WS_VISIBLE | WS_TABSTOP, 201, 56, 50, 14, "help");
}

BOOL VexOBFGDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED) {
    switch (LOWORD(wParam)) {
      // Ok and Cancel have ids of their own instead of IDOK and IDCANCEL, so the base class would
      // not close the dialog for them.
      case kOk:
        OnOK();
        return TRUE;
      case kCancel:
        OnCancel();
        return TRUE;
      case kHelp:
        showImageHelp(settings_, "Gimp");
        return TRUE;
      case kBrowse: {
        CFileDialog files(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                          "Exe files (*.exe)|*.exe|");
        // Leaving the file dialog without a choice keeps the text already in the field.
        if (files.DoModal() == IDOK) SetDlgItemText(kPath, files.GetPathName());
        return TRUE;
      }
      default:
        break;
    }
  }
  return CDialog::OnCommand(wParam, lParam);
}

void VexOBFGDialog::OnOK() {
  CString path;
  GetDlgItemText(kPath, path);
  // Whether the file exists is not tested here; readImageSettings does that when it reads the
  // stored path again.
  settings_.gimpExecutable = path.str();
  EndDialog(IDOK);
}

// The caller is not told which button closed the dialog. After Cancel the record holds its earlier
// path, which may be empty.
void runGimpLocationDialog(const ImageTexts& texts, PictureMakerSettings& settings) {
  VexOBFGDialog dialog(texts, settings);
  dialog.DoModal();
}

}  // namespace ov::images
