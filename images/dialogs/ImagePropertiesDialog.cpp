/*
 * Shows the image settings and the PostScript resolution for editing and takes them over on Ok.
 * OnInitDialog fills the controls from the settings record, unitChanged converts the resolution
 * field whenever the other unit is picked, and OnOK checks all input before it changes the record.
 * unitSelection_ remembers the unit the field's number is in, so it has to follow each change of
 * the box. Ok also brings the drawing's image frame variable into line with the frame setting.
 */
#include "images/dialogs/ImagePropertiesDialog.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "framework/NumberText.h"
#include "images/ImageHelp.h"
#include "images/ImageTexts.h"
#include "images/PictureMakerSettings.h"
#include "images/run/RasterDrawing.h"
#include "platform/mfc/Button.h"
#include "platform/mfc/ComboBox.h"
#include "platform/win/CodePage.h"

namespace ov::images {

namespace {

// Gives the three decimals that the INI file and the bounds use too: 28 becomes "28.000".
std::string formatResolution(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.3lf", value);
  return text;
}

}  // namespace

// The texts and the settings are kept as references and must outlive the dialog; the plot file
// type is held as the dialog's own string.
CVexOIPDialog::CVexOIPDialog(const ImageTexts& texts, PictureMakerSettings& settings,
                             std::string plotFileType)
    : CDialog(IDD), texts_(texts), settings_(settings), plotFileType_(std::move(plotFileType)) {
  const auto imageText = [&texts](const char* key, const char* defaultText) {
    return texts.lookUp(TextSection::GroupImage, key, defaultText);
  };
  SetTemplate(texts.lookUp(TextSection::Title, "ImagePropertiesDlgTitle", "Image properties").c_str(), 200,
              150);
  AddControl(kGroup, "Button", imageText("ImageProperties", "Image properties:").c_str(),
             WS_VISIBLE | BS_GROUPBOX, 7, 7, 186, 62);
  AddControl(kTransparencyLabel, "Static", imageText("Transparency", "Transparency:").c_str(), WS_VISIBLE, 14,
             20, 70, 8);
  // WS_GROUP starts a new group at the first button of each pair. Automatic radio buttons clear
  // the others in their group, so without it on the frame pair, a click there would also clear the
  // transparency choice.
  AddControl(kTransparencyOn, "Button", "on", WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 90, 19,
             40, 10, "transparencyOn");
  AddControl(kTransparencyOff, "Button", "off", WS_VISIBLE | BS_AUTORADIOBUTTON, 135, 19, 40, 10,
             "transparencyOff");
  AddControl(kFrameLabel, "Static", imageText("Imageframe", "Imageframe:").c_str(), WS_VISIBLE, 14, 34, 70,
             8);
  AddControl(kFrameOn, "Button", "on", WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 90, 33, 40,
             10, "frameOn");
  AddControl(kFrameOff, "Button", "off", WS_VISIBLE | BS_AUTORADIOBUTTON, 135, 33, 40, 10, "frameOff");
  AddControl(kBackgroundLabel, "Static", imageText("Background", "Background").c_str(), WS_VISIBLE, 14, 48,
             70, 8);
  AddControl(kBackground, "Button", "", WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 90, 47, 10, 10,
             "background");
  AddControl(kResolutionGroup, "Button", imageText("PostscriptResolution", "Postscript-Resolution:").c_str(),
             WS_VISIBLE | BS_GROUPBOX, 7, 74, 186, 34);
  AddControl(kResolution, "Edit", "", WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 14, 88, 80, 14,
             "resolution");
  AddControl(kUnit, "ComboBox", "", WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST, 100, 88, 86, 60, "unit");
  AddControl(kOk, "Button", texts.lookUp(TextSection::Button, "Ok", "Ok").c_str(),
             WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 31, 120, 50, 14, "ok");
  AddControl(kCancel, "Button", texts.lookUp(TextSection::Button, "Cancel", "Cancel").c_str(),
             WS_VISIBLE | WS_TABSTOP, 87, 120, 50, 14, "cancel");
  AddControl(kHelp, "Button", texts.lookUp(TextSection::Button, "Help", "Help").c_str(),
             WS_VISIBLE | WS_TABSTOP, 143, 120, 50, 14, "help");
}

BOOL CVexOIPDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  const PictureMakerSettings& s = settings_;
  SetDlgItemText(kResolution, formatResolution(s.resolution).c_str());
  auto* unit = static_cast<CComboBox*>(GetDlgItem(kUnit));
  // The order fixes the indexes that unitChanged and OnOK test: 0 is Pixel/inch and 1 is Pixel/cm.
  // The box has no sort style, which would put them in another order.
  unit->AddString("Pixel/inch");
  unit->AddString("Pixel/cm");
  unit->SetCurSel(s.resolutionUnit == ResolutionUnit::PixelPerCm ? 1 : 0);
  unitSelection_ = unit->GetCurSel();
  const bool postScript = utf8EqualNoCase(plotFileType_, "eps");
  // The resolution can be edited for EPS plots only. For other types the greyed field still holds
  // the record's value, and OnOK reads and checks it all the same.
  for (int id : {kResolutionGroup, kResolution, kUnit}) GetDlgItem(id)->EnableWindow(postScript);
  // The ids of a pair are not in order, so each button is set on its own.
  CheckDlgButton(kFrameOn, s.frame ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kFrameOff, s.frame ? BST_UNCHECKED : BST_CHECKED);
  CheckDlgButton(kTransparencyOn, s.transparency ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kTransparencyOff, s.transparency ? BST_UNCHECKED : BST_CHECKED);
  CheckDlgButton(kBackground, s.background ? BST_CHECKED : BST_UNCHECKED);
  return TRUE;
}

BOOL CVexOIPDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (id == kUnit && HIWORD(wParam) == CBN_SELCHANGE) {
    unitChanged();
    return TRUE;
  }
  if (HIWORD(wParam) == BN_CLICKED) {
    // The buttons' ids are not IDOK and IDCANCEL, so their clicks have to be passed on to OnOK and
    // OnCancel here.
    if (id == kOk) {
      OnOK();
      return TRUE;
    }
    if (id == kCancel) {
      OnCancel();
      return TRUE;
    }
    if (id == kHelp) {
      showImageHelp(settings_, "Properties");
      return TRUE;
    }
  }
  return CDialog::OnCommand(wParam, lParam);
}

namespace {

// The resolution field's text as a number: the whole text (blanks around
// it allowed), finite; false for anything else ("5abc", "1,5", "inf").
bool readResolution(const CString& text, double& value) {
  return ov::fw::readWholeNumber(text.str().c_str(), value);
}

}  // namespace

void CVexOIPDialog::unitChanged() {
  const int selection = static_cast<CComboBox*>(GetDlgItem(kUnit))->GetCurSel();
  // Picking the unit that is already set must not convert the number a second time.
  if (selection == unitSelection_) return;
  CString field;
  GetDlgItemText(kResolution, field);
  // A text that cannot be read, or a negative number, is left as typed for OnOK to refuse.
  double value = -1.0;
  if (readResolution(field, value) && value >= 0) {
    const ResolutionUnit from =
        unitSelection_ == 0 ? ResolutionUnit::PixelPerInch : ResolutionUnit::PixelPerCm;
    const ResolutionUnit to = selection == 0 ? ResolutionUnit::PixelPerInch : ResolutionUnit::PixelPerCm;
    // 300 per inch becomes 118.110 per cm; going back gives 299.999, because the conversion starts
    // from the rounded field. The upper bound of 65536 per inch would show as 25801.575 per cm,
    // and the clamp makes it 25801.574. A number outside the bounds is not clamped, so 0 stays 0
    // and is not turned into a valid value unnoticed.
    double converted = unitSelection_ == 0 ? value / kCmPerInch : value * kCmPerInch;
    // A bound stays a bound: its three decimals in the other unit would
    // round past it.
    if (resolutionAllowed(value, from))
      converted = std::clamp(converted, fewestResolution(to), mostResolution(to));
    SetDlgItemText(kResolution, formatResolution(converted).c_str());
  }
  // Done even when nothing was converted, since a number typed next is in the new unit.
  unitSelection_ = selection;
}

// Checks first and writes afterwards: a refused resolution returns with the dialog still open and
// the record untouched, so the other choices are not taken over by halves.
void CVexOIPDialog::OnOK() {
  CString field;
  GetDlgItemText(kResolution, field);
  double value = 0.0;
  const bool perCm = static_cast<CComboBox*>(GetDlgItem(kUnit))->GetCurSel() == 1;
  // A text that is no number, and a resolution outside what makes an image
  // the editor takes, are refused like one that is not positive; the range
  // is named for a number outside it.
  const ResolutionUnit unit = perCm ? ResolutionUnit::PixelPerCm : ResolutionUnit::PixelPerInch;
  // Separates two kinds of refusal. "abc", "0" and "-5" get only the sentence about a positive
  // number, while 70000 Pixel/inch also gets the range, 1.000 - 65536.000.
  const bool number = readResolution(field, value) && value > 0;
  if (!number || !resolutionAllowed(value, unit)) {
    std::string text = texts_.message("PsResolutionNotValid", "Resolution must be a positive number.");
    if (number)
      text += " " + texts_.message("PsResolutionRange", "Resolution must lie between") + " " +
              formatResolution(fewestResolution(unit)) + " - " + formatResolution(mostResolution(unit)) +
              " " + (perCm ? "Pixel/cm" : "Pixel/inch") + ".";
    texts_.plainBox(GetSafeHwnd(), text);
    return;
  }
  PictureMakerSettings& s = settings_;
  s.resolution = value;
  s.resolutionUnit = static_cast<CComboBox*>(GetDlgItem(kUnit))->GetCurSel() == 1
                         ? ResolutionUnit::PixelPerCm
                         : ResolutionUnit::PixelPerInch;
  // Reading the "on" button of a pair is enough, because its "off" button is the opposite. Only
  // the record changes here; the INI file is written by writeImageSettings.
  s.frame = IsDlgButtonChecked(kFrameOn) == BST_CHECKED;
  s.transparency = IsDlgButtonChecked(kTransparencyOn) == BST_CHECKED;
  s.background = IsDlgButtonChecked(kBackground) == BST_CHECKED;
  bool framesShown = false;
  // The drawing is touched only when the variable could be read and differs from the choice, which
  // saves a redraw when nothing changed. The redraw comes after the variable is set, so that the
  // raster images are drawn with the new value.
  if (getImageFrameVariable(framesShown) && framesShown != s.frame) {
    setImageFrameVariable(s.frame);
    redrawEntitiesOfClass("AcDbRasterImage");
  }
  EndDialog(IDOK);
}

}  // namespace ov::images
