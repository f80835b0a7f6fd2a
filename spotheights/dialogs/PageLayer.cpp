/*
 * Lets the user reassign the module's nine layers through one table that ties each row to its
 * label, its layer key and its member of the settings record. Opening fills copies_ from
 * g_settings, and choosing a layer works on the copy of that row. OK assigns the copies to
 * g_settings and saves; Cancel writes back the file contents read at opening. The row number
 * indexes the table and copies_ and is added to the base control ids, so these must stay in step.
 */
#include "spotheights/dialogs/PageLayer.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/mfc/ControlMessages.h"
#include "spotheights/dialogs/SettingsDialogSupport.h"
#include "spotheights/model/SlopeSettings.h"
#include "spotheights/model/Texts.h"

namespace {

// Row i of the dialog: its label, its layer key and the record's descriptor.
struct LayerRow {
  int label;
  const char* key;
  // A pointer to member, so that loops over the table can reach the matching descriptor in
  // g_settings without a case for each layer.
  std::unique_ptr<cLayerDesc> CSlopeSettings::*descriptor;
  const char* textKey;
  const char* text;
};

// The position in this table is the row number. Moving an entry also means adapting kShownOrder,
// which names rows by that number.
constexpr LayerRow kLayerRows[CPageLayer::kRows] = {
    {CPageLayer::kSlopeLabel, "SlopeLayer", &CSlopeSettings::SlopeLayer, "SlopeL", "Slope"},
    {CPageLayer::kSlopeSymbolLabel, "SlopeSymbolLayer", &CSlopeSettings::SlopeSymbolLayer, "SlopeSymbol",
     "Slope symbol"},
    {CPageLayer::kDistanceLabel, "DistanceLayer", &CSlopeSettings::DistanceLayer, "DistanceL", "Distance"},
    {CPageLayer::kLine2DLabel, "2DLineLayer", &CSlopeSettings::LineLayer2D, "Line", "Line/Arc 2D"},
    {CPageLayer::kPointHeightLabel, "PointHeightLayer", &CSlopeSettings::PointHeightLayer, "PointHeight",
     "Point height"},
    {CPageLayer::kPointNameLabel, "PointNameLayer", &CSlopeSettings::PointNameLayer, "PointName",
     "Point name"},
    {CPageLayer::kPointSymbol2DLabel, "2DPointSymbolLayer", &CSlopeSettings::PointSymbolLayer2D,
     "PointSymbol", "2D Point symbol"},
    {CPageLayer::kLine3DLabel, "LineLayer", &CSlopeSettings::LineLayer, "Line3D", "Line/Arc 3D"},
    {CPageLayer::kPointSymbol3DLabel, "PointSymbolLayer", &CSlopeSettings::PointSymbolLayer, "PointSymbol3D",
     "3D Point symbol"},
};

// The order in which the rows stand in the dialog, top to bottom.
constexpr int kShownOrder[CPageLayer::kRows] = {0, 1, 2, 3, 7, 4, 5, 6, 8};

}  // namespace

CPageLayer::CPageLayer() : CDialog(kTemplateId) {
  SetTemplate("Layer", 280, 261);
  AddControl(kConnectionGroup, "Button", "", WS_VISIBLE | BS_GROUPBOX, 7, 7, 266, 112);
  AddControl(kPointGroup, "Button", "", WS_VISIBLE | BS_GROUPBOX, 7, 124, 266, 92);
  for (int place = 0; place < kRows; ++place) {
    const int i = kShownOrder[place];
    // Places 0 to 4 lie in the connection box and the rest in the point box, 17 units further
    // down: place 4 stands at 100, place 5 at 137. Control ids use the row i, not the place.
    const int y = 20 + place * 20 + (place >= 5 ? 17 : 0);
    AddControl(kLayerRows[i].label, "Static", "", WS_VISIBLE | SS_LEFT, 14, y + 3, 80, 8);
    AddControl(kSwatch + i, "Button", "", WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, 96, y, 16, 14);
    AddControl(kLayerName + i, "Edit", "", WS_VISIBLE | WS_BORDER | ES_READONLY | ES_AUTOHSCROLL, 116, y, 135,
               14);
    AddControl(kChoose + i, "Button", "", WS_VISIBLE | WS_TABSTOP | BS_BITMAP, 254, y, 16, 14);
  }
  addOkCancelHelp(*this, 55, 236);
}

CPageLayer::~CPageLayer() = default;

BOOL CPageLayer::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(setupText("Layer", "Layer").c_str());
  for (const LayerRow& row : kLayerRows) SetDlgItemText(row.label, setupText(row.textKey, row.text).c_str());
  SetDlgItemText(kPointGroup, setupText("StandardPoints", "Standard points").c_str());
  setCancelHelpTexts(*this);
  SetDlgItemText(kConnectionGroup, setupText("ConnectionLayer", "Connection Layer").c_str());

  for (int i = 0; i < kRows; ++i) {
    const LayerRow& row = kLayerRows[i];
    // The core creates a missing layer of the key; then the copy takes the
    // record's descriptor as it is.
    copies_[i] = std::make_unique<cLayerDesc>(row.key, "3Dfall", g_settings.userIniFolder, kModuleKey, true);
    // A layer without a stored descriptor starts from a reset copy.
    if (const auto& stored = g_settings.*row.descriptor)
      *copies_[i] = *stored;
    else
      copies_[i]->Reset();
    copies_[i]->ShowName(this, kLayerName + i);
  }
  // The core writes its assignment as soon as its own dialog ends with OK;
  // a Cancel here has to take that back.
  layerFile_ = copies_[0]->GetLayerFile();
  // Clears bytes kept from an earlier opening. An existing but empty file gives an empty string
  // below, which differs from having no value.
  layerFileBefore_.reset();
  if (std::ifstream in{layerFile_, std::ios::binary}; !layerFile_.empty() && in)
    layerFileBefore_.emplace(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return TRUE;
}

// g_settings needs no undoing, since only the copies were changed. The file is removed if there
// were no bytes to keep, otherwise overwritten with them in binary mode so that line ends stay as
// they were.
void CPageLayer::OnCancel() {
  if (!layerFile_.empty()) {
    if (!layerFileBefore_) {
      std::remove(layerFile_.c_str());
    } else if (std::ofstream out{layerFile_, std::ios::binary | std::ios::trunc}; out) {
      out << *layerFileBefore_;
    }
  }
  CDialog::OnCancel();
}

// The answer is not looked at; the name is simply shown again from the copy.
void CPageLayer::chooseLayer(int row) {
  cLayerChoice answer;
  copies_[row]->Choose(answer);
  copies_[row]->ShowName(this, kLayerName + row);
  // The swatch shows the new colour.
  Invalidate(TRUE);
}

void CPageLayer::OnDrawItem(int controlId, LPDRAWITEMSTRUCT drawItem) {
  const int row = controlId - kSwatch;
  // The copy is null before the dialog is set up and again after OK, so a draw request at those
  // times must not reach it.
  if (row >= 0 && row < kRows && copies_[row]) copies_[row]->DrawColorSwatch(this, controlId, drawItem);
  CDialog::OnDrawItem(controlId, drawItem);
}

void CPageLayer::onOk() {
  for (int i = 0; i < kRows; ++i) {
    auto& stored = g_settings.*kLayerRows[i].descriptor;
    // An existing descriptor is assigned in place, and a new object is made only where there was
    // none.
    if (!stored) stored = std::make_unique<cLayerDesc>();
    *stored = *copies_[i];
    copies_[i].reset();
  }
  // Must follow the loop, so that the file receives the new descriptors.
  saveSettings(nullptr);
  EndDialog(IDOK);
}

BOOL CPageLayer::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (HIWORD(wParam) != BN_CLICKED) return CDialog::OnCommand(wParam, lParam);
  // Swatch and choose button of a row do the same.
  const bool swatch = id >= kSwatch && id < kSwatch + kRows;
  // The row is the distance from the base id: 4002 and 4012 both mean row 2.
  if (swatch || (id >= kChoose && id < kChoose + kRows)) {
    const int row = id - (swatch ? kSwatch : kChoose);
    if (copies_[row]) chooseLayer(row);
    return TRUE;
  }
  if (id == IDOK) {
    onOk();
    return TRUE;
  }
  if (id == kHelp) {
    showHelpTopic(nullptr, "Main");
    return TRUE;
  }
  // Cancel is not handled above; the base class passes it on to OnCancel.
  return CDialog::OnCommand(wParam, lParam);
}
