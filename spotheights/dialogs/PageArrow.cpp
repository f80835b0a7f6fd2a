/*
 * Offers the arrow type and slope type as picture buttons, with edits for the arrow scale and two
 * pairs of offsets. OnInitDialog fills the controls from g_settings; a click then changes only the
 * pending arrowType or slopeType, and leaving an offset edit moves the matching preview picture.
 * Nothing reaches g_settings before onOk, which takes the five numbers first, then stores the two
 * types and saves. While initialising_ is set, focus changes caused by the setup do not move the
 * pictures.
 */
#include "spotheights/dialogs/PageArrow.h"

#include <cstdlib>
#include <string>

#include "platform/mfc/ControlMessages.h"
#include "platform/mfc/DataExchange.h"
#include "spotheights/dialogs/ControlStyles.h"
#include "spotheights/dialogs/NumberField.h"
#include "spotheights/dialogs/SettingsDialogSupport.h"
#include "spotheights/model/SlopeSettings.h"
#include "spotheights/model/Texts.h"

namespace {

// The position of an id is the type value kept in the settings, so reordering either array would
// change what stored values mean.
constexpr int kArrowTypeIds[] = {CPageArrow::kArrowType0, CPageArrow::kArrowType1, CPageArrow::kArrowType2};
constexpr int kSlopeTypeIds[] = {CPageArrow::kSlopeType0, CPageArrow::kSlopeType1, CPageArrow::kSlopeType2,
                                 CPageArrow::kSlopeType3};

// Invalidate only marks the window for painting; UpdateWindow has it painted at once, so the
// change shows before the handler returns.
void repaint(CWnd& wnd) {
  wnd.Invalidate(TRUE);
  wnd.UpdateWindow();
}

}  // namespace

IMPLEMENT_DYNAMIC(CPageArrow, CDialog)

CPageArrow::CPageArrow() : CDialog(kTemplateId) {
  // The title is empty here because OnInitDialog sets the translated one.
  SetTemplate("", 281, 268);
  AddControl(kArrowScaleLabel, "Static", "", kLabel, 10, 12, 60, 8);
  AddControl(kArrowScale, "Edit", "", kEditField, 75, 10, 50, 13);
  AddControl(kArrowTypeLabel, "Static", "", kLabel, 10, 32, 60, 8);
  // The buttons start at x 75, 127 and 179, three units apart; the slope row below goes on to a
  // fourth at 231.
  for (int i = 0; i < 3; ++i)
    AddControl(kArrowTypeIds[i], "Button", "", kPictureButton, 75 + 52 * i, 30, 49, 27);
  AddControl(kSlopeTypeLabel, "Static", "", kLabel, 10, 66, 60, 8);
  for (int i = 0; i < 4; ++i)
    AddControl(kSlopeTypeIds[i], "Button", "", kPictureButton, 75 + 52 * i, 64, i == 3 ? 50 : 49, 27);
  AddControl(kArrowDistanceGroup, "Button", "", WS_VISIBLE | BS_GROUPBOX, 10, 98, 261, 70);
  AddControl(kArrowPicture, "Button", "", kPictureButton, 20, 108, 190, 37);
  AddControl(kArrowXLabel, "Static", "", kLabel, 20, 151, 40, 8);
  AddControl(kArrowX, "Edit", "", kEditField, 62, 149, 40, 13);
  AddControl(kArrowYLabel, "Static", "", kLabel, 110, 151, 40, 8);
  AddControl(kArrowY, "Edit", "", kEditField, 152, 149, 40, 13);
  AddControl(kSlopeDistanceGroup, "Button", "", WS_VISIBLE | BS_GROUPBOX, 10, 172, 261, 70);
  AddControl(kSlopePicture, "Button", "", kPictureButton, 20, 182, 188, 37);
  AddControl(kSlopeXLabel, "Static", "", kLabel, 20, 225, 40, 8);
  AddControl(kSlopeX, "Edit", "", kEditField, 62, 223, 40, 13);
  AddControl(kSlopeYLabel, "Static", "", kLabel, 110, 225, 40, 8);
  AddControl(kSlopeY, "Edit", "", kEditField, 152, 223, 40, 13);
  addOkCancelHelp(*this, 80, 248);
}

void CPageArrow::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  for (int i = 0; i < 3; ++i) DDX_Control(dx, kArrowTypeIds[i], arrowButtons_[i]);
  for (int i = 0; i < 3; ++i) DDX_Control(dx, kSlopeTypeIds[i], slopeButtons_[i]);
  DDX_Control(dx, kArrowPicture, arrowPicture_);
  DDX_Control(dx, kSlopePicture, slopePicture_);
  DDX_Control(dx, kArrowScale, scale_);
  DDX_Control(dx, kArrowX, arrowX_);
  DDX_Control(dx, kArrowY, arrowY_);
  DDX_Control(dx, kSlopeX, slopeX_);
  DDX_Control(dx, kSlopeY, slopeY_);
  // The loop over slopeButtons_ above stops at three, so the fourth is bound here. OnInitDialog
  // addresses all four and depends on it.
  DDX_Control(dx, kSlopeType3, slopeButtons_[3]);
}

BOOL CPageArrow::OnInitDialog() {
  if (!CDialog::OnInitDialog()) return FALSE;
  SetWindowText(setupText("Arrows", "Arrows").c_str());
  SetDlgItemText(kArrowScaleLabel, setupText("ArrowScale", "Arrow scale:").c_str());
  SetDlgItemText(kArrowTypeLabel, setupText("ArrowType", "Arrow type:").c_str());
  SetDlgItemText(kSlopeTypeLabel, setupText("SlopeType", "Slope type:").c_str());
  SetDlgItemText(kArrowDistanceGroup, setupText("ArrowDistance", "Arrow distance").c_str());
  SetDlgItemText(kArrowXLabel, setupText("XDirection", "X-Direction").c_str());
  SetDlgItemText(kArrowYLabel, setupText("YDirection", "Y-Direction").c_str());
  SetDlgItemText(kSlopeDistanceGroup, setupText("SlopeDistance", "Slope text distance").c_str());
  SetDlgItemText(kSlopeXLabel, setupText("XDirection", "X-Direction").c_str());
  SetDlgItemText(kSlopeYLabel, setupText("YDirection", "Y-Direction").c_str());
  setCancelHelpTexts(*this);

  // Each button is told its type before one of them is selected below.
  for (int i = 0; i < 3; ++i) arrowButtons_[i].setType(i);
  for (int i = 0; i < 4; ++i) slopeButtons_[i].setType(i);
  // A stored value out of range selects no button and is kept unless one is clicked.
  arrowType = static_cast<int>(g_settings.ArrowType);
  // The setting is unsigned, so this single comparison rules out every index outside the three
  // buttons.
  if (g_settings.ArrowType < 3) arrowButtons_[g_settings.ArrowType].select();
  slopeType = static_cast<int>(g_settings.SlopeType);
  if (g_settings.SlopeType < 4) slopeButtons_[g_settings.SlopeType].select();

  // Setting the edits up moves the focus through them; the pictures keep
  // their own offsets until the user leaves an edit.
  initialising_ = true;
  // Each edit takes its stored value here, still under initialising_, so the kill-focus messages
  // this may raise are passed on by OnCommand without reaching onDistanceKillFocus.
  scale_.setup(g_settings.ArrowScale, 2, true);
  arrowX_.setup(g_settings.ArrowXDir, 2, true);
  arrowY_.setup(g_settings.ArrowYDir, 2, false);
  slopeX_.setup(g_settings.SlopeXDir, 2, true);
  slopeY_.setup(g_settings.SlopeYDir, 2, false);
  initialising_ = false;
  return TRUE;
}

// Only the pending type changes; g_settings follows in onOk, so Cancel drops the choice. Every
// button is visited, which leaves exactly one selected even when none was before.
void CPageArrow::chooseArrowType(int type) {
  arrowType = type;
  for (int i = 0; i < 3; ++i) {
    if (i == type)
      arrowButtons_[i].select();
    else
      arrowButtons_[i].deselect();
    repaint(arrowButtons_[i]);
  }
}

// Works as chooseArrowType does, over four buttons and with slopeType as the pending value.
void CPageArrow::chooseSlopeType(int type) {
  slopeType = type;
  for (int i = 0; i < 4; ++i) {
    if (i == type)
      slopeButtons_[i].select();
    else
      slopeButtons_[i].deselect();
    repaint(slopeButtons_[i]);
  }
}

// Moves the preview only; the exact number stays in the edit for onOk. The conversion cuts towards
// zero, so 12.9 moves the picture by 12 and -3.5 by -3, and text without a leading number gives 0.
void CPageArrow::onDistanceKillFocus(int editId) {
  // The pictures move by whole pixels: 0.75 shows as 0.
  const int value = std::atoi(windowText(GetDlgItem(editId)).c_str());
  switch (editId) {
    case kArrowX:
      arrowPicture_.setX(value);
      repaint(arrowPicture_);
      break;
    case kArrowY:
      arrowPicture_.setY(value);
      repaint(arrowPicture_);
      break;
    case kSlopeX:
      slopePicture_.setX(value);
      repaint(slopePicture_);
      break;
    case kSlopeY:
      slopePicture_.setY(value);
      repaint(slopePicture_);
      break;
    default:
      break;
  }
}

void CPageArrow::onOk() {
  // A refused field keeps the dialog open with nothing applied.
  if (!takeSettingFields({{GetDlgItem(kArrowScale), "ArrowScale", &CSlopeSettings::ArrowScale},
                          {GetDlgItem(kArrowX), "ArrowXDir", &CSlopeSettings::ArrowXDir},
                          {GetDlgItem(kArrowY), "ArrowYDir", &CSlopeSettings::ArrowYDir},
                          {GetDlgItem(kSlopeX), "SlopeXDir", &CSlopeSettings::SlopeXDir},
                          {GetDlgItem(kSlopeY), "SlopeYDir", &CSlopeSettings::SlopeYDir}}))
    return;
  // Reached only once all five numbers were accepted. A type that matched no button passes through
  // unchanged: a stored 7 became arrowType 7 and is written back as 7 unless a button was clicked.
  g_settings.ArrowType = static_cast<std::uint32_t>(arrowType);
  g_settings.SlopeType = static_cast<std::uint32_t>(slopeType);
  // Both types must be in g_settings by now, or the save would still see the old ones.
  saveSettings(nullptr);
  EndDialog(IDOK);
}

// Leaving one of the four offset edits updates its picture; the scale edit is not among them, as
// no picture depends on it. During setup the same message goes on to the base class instead.
BOOL CPageArrow::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  if (code == EN_KILLFOCUS && !initialising_ &&
      (id == kArrowX || id == kArrowY || id == kSlopeX || id == kSlopeY)) {
    onDistanceKillFocus(id);
    return TRUE;
  }
  if (code != BN_CLICKED) return CDialog::OnCommand(wParam, lParam);
  // The loop turns the clicked id into its type number, so the ids themselves need not be
  // consecutive.
  for (int i = 0; i < 3; ++i)
    if (id == kArrowTypeIds[i]) {
      chooseArrowType(i);
      return TRUE;
    }
  for (int i = 0; i < 4; ++i)
    if (id == kSlopeTypeIds[i]) {
      chooseSlopeType(i);
      return TRUE;
    }
  // OK is handled here so that a refused number can keep the dialog open; Cancel goes to the base
  // class and stores nothing.
  switch (id) {
    case IDOK:
      onOk();
      return TRUE;
    case kHelp:
      showHelpTopic(nullptr, "Main");
      return TRUE;
    default:
      return CDialog::OnCommand(wParam, lParam);
  }
}
