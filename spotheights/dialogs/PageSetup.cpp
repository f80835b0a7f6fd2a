/*
 * Gives access to the annotation, layer and arrow dialogs, the global scale factor, the redrawing
 * of the model and the settings files. The controls write to g_settings as soon as a box is
 * clicked or the factor field is left, but the drawing follows only when onUpdateDrawing goes
 * through the current model. Saving and loading work on that same settings record. OnCommand
 * routes each click and the factor's loss of focus to its handler.
 */
#include "spotheights/dialogs/PageSetup.h"

#include "platform/mfc/ControlMessages.h"
#include "platform/mfc/FileDialog.h"
#include "spotheights/dialogs/ControlStyles.h"
#include "spotheights/dialogs/PageAnnotation.h"
#include "spotheights/dialogs/PageArrow.h"
#include "spotheights/dialogs/PageLayer.h"
#include "spotheights/dialogs/SettingsDialogSupport.h"
#include "spotheights/model/SlopeApp.h"
#include "spotheights/model/SlopeConnection.h"
#include "spotheights/model/SlopeModel.h"
#include "spotheights/model/SlopePoint.h"
#include "spotheights/model/SlopeSettings.h"
#include "spotheights/model/Texts.h"

namespace {

// Pairs of description and pattern separated by bars, with two bars at the end. A translated text
// has to keep this form.
constexpr const char* kIniFilter = "INI files  (*.INI)|*.INI||";

// The settings file the user names in a file dialog; empty after Cancel.
std::string askSettingsFile(bool open, const char* filterKey) {
  const std::string filter = moduleText("SETUP_PAGE", filterKey, kIniFilter);
  // The first argument chooses between the Open dialog (true) and the Save As dialog (false).
  CFileDialog dialog(open, "", nullptr, OFN_HIDEREADONLY, filter.c_str(), nullptr);
  // The empty string stands for no file, and both callers test for it before they touch the
  // settings.
  if (dialog.DoModal() != IDOK) return {};
  return dialog.GetPathName().GetString();
}

}  // namespace

IMPLEMENT_DYNAMIC(CPageSetup, CPropertyPage)

CPageSetup::CPageSetup() : CPropertyPage(kTemplateId) {
  SetTemplate("", 319, 207);
  // The captions given here are placeholders, as OnInitDialog replaces them with the module's
  // texts.
  AddControl(kSettingsGroup, "Button", "Settings:", WS_VISIBLE | BS_GROUPBOX, 7, 18, 304, 105);
  AddControl(kAnnotation, "Button", "Annotation", kPushButton, 16, 33, 58, 14);
  AddControl(kLayer, "Button", "Layer", kPushButton, 89, 33, 58, 14);
  AddControl(kArrow, "Button", "Arrow", kPushButton, 162, 33, 58, 14);
  AddControl(kGlobalFactorLabel, "Static", "Global scale factor for all settings", WS_VISIBLE | SS_LEFT, 16,
             55, 159, 8);
  AddControl(kGlobalFactor, "Edit", "", WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 179, 53, 40,
             14);
  AddControl(kUpdateDrawing, "Button", "Update the drawing", kPushButton, 16, 74, 204, 14);
  AddControl(kKeepTextPos, "Button", "Keep curent text position",
             WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX | BS_LEFTTEXT, 20, 102, 97, 10);
  AddControl(kConfigurationGroup, "Button", "Current configuration filename:", WS_VISIBLE | BS_GROUPBOX, 7,
             131, 304, 54);
  AddControl(kSave, "Button", "Save", kPushButton, 18, 148, 50, 14);
  AddControl(kLoad, "Button", "Load", kPushButton, 73, 148, 50, 14);
}

BOOL CPageSetup::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  // The captions as the texts spell them, the misspelled ones included.
  SetDlgItemText(kSettingsGroup, moduleText("SETUP", "Settings", "Settings:").c_str());
  SetDlgItemText(kAnnotation, moduleText("SETUP_PAGE", "Annotation", "Annotation").c_str());
  SetDlgItemText(kLayer, moduleText("SETUP_PAGE", "Layer", "Layer").c_str());
  SetDlgItemText(kArrow, moduleText("SETUP_PAGE", "Arrows", "Arrows").c_str());
  SetDlgItemText(kConfigurationGroup,
                 moduleText("SETUP", "CurentConfigaration", "Curent configuration filename:").c_str());
  SetDlgItemText(kSave, moduleText("SETUP", "Save", "Save").c_str());
  SetDlgItemText(kLoad, moduleText("SETUP", "Load", "Load").c_str());
  SetDlgItemText(kGlobalFactorLabel,
                 moduleText("SETUP_PAGE", "GlobalFact", "Global scale factor for all settings").c_str());
  SetDlgItemText(kUpdateDrawing, moduleText("SETUP_PAGE", "UpdateDrawing", "Update the drawing").c_str());
  SetDlgItemText(kKeepTextPos, moduleText("SETUP_PAGE", "KeepTextPos", "Keep curent text position").c_str());
  factor_.SubclassDlgItem(kGlobalFactor, this);
  factor_.setup(g_settings.GblFactor, 2, true);
  // The permitted range is looked up by the name of the settings entry, so the field and the
  // settings file share one rule.
  factor_.setRange("GblFactor");
  factor_.showValue();
  CheckDlgButton(kKeepTextPos, g_settings.KeepTextPos ? BST_CHECKED : BST_UNCHECKED);
  return TRUE;
}

// Runs modally and redraws nothing afterwards: existing points and connections take up changed
// settings through onUpdateDrawing. The layer and arrow handlers work the same way.
void CPageSetup::onAnnotation() {
  CPageAnnotation dialog;
  dialog.DoModal();
}

void CPageSetup::onLayer() {
  CPageLayer dialog;
  dialog.DoModal();
}

void CPageSetup::onArrow() {
  CPageArrow dialog;
  dialog.DoModal();
}

void CPageSetup::onGlobalFactorKillFocus() {
  // A factor of 0 or below mirrors or collapses every point block, a huge
  // one overflows the texts it scales: only what the settings file takes.
  if (factor_.takeTyped()) g_settings.GblFactor = factor_.value();
}

// The box has already toggled itself when the click arrives, so its state is the new one. It takes
// effect at the next onUpdateDrawing.
void CPageSetup::onKeepTextPos() { g_settings.KeepTextPos = IsDlgButtonChecked(kKeepTextPos) == BST_CHECKED; }

// Redraws all points and connections of the current model with the present settings; without a
// model it does nothing.
void CPageSetup::onUpdateDrawing() {
  CSlopeModel* model = currentModel();
  if (!model) return;
  const bool keep = g_settings.KeepTextPos != 0;
  for (CSlopePoint* point : model->m_points) {
    // Clearing the flags gives up the kept text positions before the block is updated. With the
    // box checked the flags are left as they are and not raised: a point with just m_keepNamePos
    // set keeps its name position only.
    if (!keep) point->m_keepNamePos = point->m_keepHeightPos = false;
    point->updateBlockReference(nullptr);
  }
  for (CSlopeConnection* connection : model->m_connections) {
    // The same rule for the slope and distance texts, again ahead of the redraw that reads the
    // flags.
    if (!keep) connection->m_keepSlopeTextPos = connection->m_keepDistanceTextPos = false;
    connection->updateDrawing();
  }
}

void CPageSetup::onSaveIni() {
  const std::string file = askSettingsFile(false, "Save_INI_files");
  if (!file.empty()) saveSettings(file.c_str());
}

void CPageSetup::onLoadIni() {
  const std::string file = askSettingsFile(true, "Load_INI_files");
  if (!file.empty()) readSettings(file.c_str());
  // The table is derived from the settings, so it has to be rebuilt after reading them. After
  // Cancel it is rebuilt from unchanged settings.
  buildAttributeLayerTable();
}

BOOL CPageSetup::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  if (id == kGlobalFactor && code == EN_KILLFOCUS) {
    onGlobalFactorKillFocus();
    return TRUE;
  }
  // The factor field's EN_KILLFOCUS is dealt with above; other notifications that are not clicks
  // go to the base class.
  if (code != BN_CLICKED) return CPropertyPage::OnCommand(wParam, lParam);
  switch (id) {
    case kAnnotation:
      onAnnotation();
      return TRUE;
    case kLayer:
      onLayer();
      return TRUE;
    case kArrow:
      onArrow();
      return TRUE;
    case kUpdateDrawing:
      onUpdateDrawing();
      return TRUE;
    case kSave:
      onSaveIni();
      return TRUE;
    case kLoad:
      onLoadIni();
      return TRUE;
    case kKeepTextPos:
      onKeepTextPos();
      return TRUE;
    default:
      return CPropertyPage::OnCommand(wParam, lParam);
  }
}
