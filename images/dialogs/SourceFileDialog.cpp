/*
 * Lets the user confirm or replace the image file to be edited, working directly on two strings of
 * the caller. OnInitDialog settles the type and shows the full name, browse offers files of that
 * type, and OnOK splits the field into base and type again. Both strings are held by reference, so
 * the caller's must outlive the dialog.
 */
#include "images/dialogs/SourceFileDialog.h"

#include "images/ImageFileNames.h"
#include "images/ImageHelp.h"
#include "images/ImageTexts.h"
#include "images/PictureMakerSettings.h"
#include "images/run/PlotFileNames.h"
#include "platform/mfc/Button.h"
#include "platform/mfc/FileDialog.h"
#include "platform/win/CodePage.h"

namespace ov::images {

CVexOCISFDialog::CVexOCISFDialog(const ImageTexts& texts, const PictureMakerSettings& settings,
                                 std::string& sourceBase, std::string& sourceType)
    : CDialog(IDD), texts_(texts), settings_(settings), base_(sourceBase), type_(sourceType) {
  const std::string title = texts_.lookUp(TextSection::Title, "ImageEditDlgTitle", "Image Edit");
  SetTemplate(title.c_str(), 260, 80);
  const std::string group = texts_.lookUp(TextSection::GroupImage, "ImageSourceFile", "Image source file:");
  AddControl(kGroup, "Button", group.c_str(), WS_VISIBLE | BS_GROUPBOX, 7, 7, 246, 40);
  AddControl(kFile, "Edit", "", WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 14, 22, 210, 14,
             "file");
  AddControl(kBrowse, "Button", "...", WS_VISIBLE | WS_TABSTOP, 228, 22, 18, 14, "browse");
  const std::string ok = texts_.lookUp(TextSection::Button, "Ok", "Ok");
  const std::string cancel = texts_.lookUp(TextSection::Button, "Cancel", "Cancel");
  const std::string help = texts_.lookUp(TextSection::Button, "Help", "Help");
  AddControl(kOk, "Button", ok.c_str(), WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 89, 56, 50, 14, "ok");
  AddControl(kCancel, "Button", cancel.c_str(), WS_VISIBLE | WS_TABSTOP, 145, 56, 50, 14, "cancel");
  AddControl(kHelp, "Button", help.c_str(), WS_VISIBLE | WS_TABSTOP, 201, 56, 50, 14, "help");
}

BOOL CVexOCISFDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  // An existing layered image wins over the type handed in. With base "plan" and type "tif" the
  // field shows "plan.PSD" if that image exists, else "plan.TIF".
  if (fileExists(layeredImageFile(base_))) type_ = "psd";
  type_ = utf8Upper(type_);
  SetDlgItemText(kFile, (base_ + "." + type_).c_str());
  return TRUE;
}

BOOL CVexOCISFDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (HIWORD(wParam) == BN_CLICKED) {
    if (id == kOk) {
      OnOK();
      return TRUE;
    }
    if (id == kCancel) {
      OnCancel();
      return TRUE;
    }
    if (id == kBrowse) {
      browse();
      return TRUE;
    }
    if (id == kHelp) {
      showImageHelp(settings_, "Edit");
      return TRUE;
    }
  }
  return CDialog::OnCommand(wParam, lParam);
}

void CVexOCISFDialog::browse() {
  // For the type TIF this gives "TIF Files (*.TIF)|*.TIF|", the bar separating the shown text from
  // the pattern.
  const std::string filter = type_ + " Files (*." + type_ + ")|*." + type_ + "|";
  CFileDialog files(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter.c_str(), this);
  if (files.DoModal() == IDOK) SetDlgItemText(kFile, files.GetPathName());
}

void CVexOCISFDialog::OnOK() {
  CString field;
  GetDlgItemText(kFile, field);
  const std::string type = utf8Lower(extensionOf(field.str()));
  // Case is ignored because type_ was put in upper case for display while the typed extension is
  // in lower case. On a mismatch the dialog stays open and the caller's strings are not touched.
  if (!utf8EqualNoCase(type, type_)) {
    texts_.plainBox(GetSafeHwnd(), texts_.lookUp(TextSection::Message, "IncorrectFileExtension",
                                                 "The extension is not corect!"));
    return;
  }
  // "C:\img\plan.tif" is split into the base "C:\img\plan" and the type "tif", now in lower case.
  base_ = folderOf(field.str()) + titleOf(field.str());
  type_ = type;
  EndDialog(IDOK);
}

void CVexOCISFDialog::OnCancel() {
  // The empty base tells the caller of the cancellation; the type is left as it stands.
  base_.clear();
  EndDialog(IDCANCEL);
}

}  // namespace ov::images
