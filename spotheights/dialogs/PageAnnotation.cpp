/*
 * Runs the annotation settings dialog: g_settings is copied into the controls when it opens and
 * written back when OK is accepted. The four text rows are driven by one table, kRows, whose
 * member pointers let a single loop lay out, fill or read them. The member controls must be
 * attached by DoDataExchange before OnInitDialog sets them up, and the text styles must be listed
 * before the style lists are filled. Changes stay in the dialog until onOk, which takes the
 * numbers first; the osnap boxes are the exception and write g_settings on each click.
 */
#include "spotheights/dialogs/PageAnnotation.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/mfc/ComboBox.h"
#include "platform/mfc/ControlMessages.h"
#include "platform/mfc/DataExchange.h"
#include "spotheights/dialogs/ControlStyles.h"
#include "spotheights/dialogs/NumberField.h"
#include "spotheights/dialogs/SettingsDialogSupport.h"
#include "spotheights/model/DrawingHelpers.h"
#include "spotheights/model/Osnaps.h"
#include "spotheights/model/PaletteServices.h"
#include "spotheights/model/SlopeApp.h"
#include "spotheights/model/SlopeSettings.h"
#include "spotheights/model/Texts.h"

namespace {

// The position is the number of decimals: "0.00" sits at index 2 and means two places.
// OnInitDialog selects an entry by that number and decimalsFromText turns the text back into it,
// so the order must hold. A further entry also needs the loop bound 5 there and the limit 4 in
// OnInitDialog raised.
constexpr const char* kDecimals[] = {"0", "0.0", "0.00", "0.000", "0.0000"};

// One row of the text table: the controls and the settings they edit.
struct TextRow {
  // The name row has 0 for decimals, and that zero must go together with a null decimalsField: the
  // constructor tests the id before it creates the list, while OnInitDialog and onOk test the
  // field before they look the list up.
  int label, prefix, suffix, height, button, decimals, style;
  std::string CSlopeSettings::*prefixField;
  std::string CSlopeSettings::*suffixField;
  double CSlopeSettings::*heightField;
  std::uint32_t CSlopeSettings::*decimalsField;  // null: the name row has none
  std::string CSlopeSettings::*styleField;
  const char* heightKey;  // the text height's key in 3Dfall.INI
};

using D = CPageAnnotation;

// Row r must own edit kFirstHeightEdit + r and button kFirstHeightButton + r, because
// DoDataExchange binds heights_[r] from the table while onTextHeightButton works the index out
// from the button id. Swapping two rows without swapping their offsets would make a button act on
// the other row's edit.
const TextRow kRows[D::kTextRows] = {
    {D::kSlopeRowLabel, D::kSlopePrefix, D::kSlopeSuffix, D::kFirstHeightEdit, D::kFirstHeightButton,
     D::kSlopeDecimals, D::kSlopeStyle, &CSlopeSettings::SlopePrefix, &CSlopeSettings::SlopeSuffix,
     &CSlopeSettings::SlopeHeight, &CSlopeSettings::SlopeDecimals, &CSlopeSettings::SlopeFont, "SlopeHeight"},
    {D::kDistanceRowLabel, D::kDistancePrefix, D::kDistanceSuffix, D::kFirstHeightEdit + 1,
     D::kFirstHeightButton + 1, D::kDistanceDecimals, D::kDistanceStyle, &CSlopeSettings::DistancePrefix,
     &CSlopeSettings::DistanceSuffix, &CSlopeSettings::DistanceHeight, &CSlopeSettings::DistanceDecimals,
     &CSlopeSettings::DistanceFont, "DistanceHeight"},
    {D::kHeightRowLabel, D::kHeightPrefix, D::kHeightSuffix, D::kFirstHeightEdit + 2,
     D::kFirstHeightButton + 2, D::kHeightDecimals, D::kHeightStyle, &CSlopeSettings::HeightPrefix,
     &CSlopeSettings::HeightSuffix, &CSlopeSettings::HeightHeight, &CSlopeSettings::HeightDecimals,
     &CSlopeSettings::HeightFont, "HeightHeight"},
    {D::kNameRowLabel, D::kNamePrefix, D::kNameSuffix, D::kFirstHeightEdit + 3, D::kFirstHeightButton + 3, 0,
     D::kNameStyle, &CSlopeSettings::NamePrefix, &CSlopeSettings::NameSuffix, &CSlopeSettings::NameHeight,
     nullptr, &CSlopeSettings::NameFont, "NameHeight"},
};

// The dialog's texts from section SETUP_PAGE (DIALOG for Cancel and Help).
struct DialogText {
  int id;
  const char* key;
  const char* text;
};

// A key may serve several controls, as "Scale" does for both scale labels; the control id is what
// has to be unique.
const DialogText kTexts[] = {
    {D::kPrefixHeading, "Prefix", "Prefix"},
    {D::kSuffixHeading, "Suffix", "Suffix"},
    {D::kTextHeightHeading, "TextHeight", "Text height"},
    {D::kDecimalsHeading, "Decimals", "Decimals"},
    {D::kTextTypeHeading, "TextType", "Text type"},
    {D::kSlopeRowLabel, "Slope", "Slope:"},
    {D::kDistanceRowLabel, "Distance", "Distance:"},
    {D::kHeightRowLabel, "Height", "Height:"},
    {D::kNameRowLabel, "Name", "Name:"},
    {D::kDistanceTypeLabel, "DistanceType", "Distance type:"},
    {D::kProjection, "Projection", "Projection"},
    {D::kDistance3D, "3D", "3D"},
    {D::kVariableGroup, "BlockVariable", "Pointblock-variable:"},
    {D::kFixedGroup, "BlockFixed", "Pointblock-fixed:"},
    {D::kVariableScaleLabel, "Scale", "Scale:"},
    {D::kFixedScaleLabel, "Scale", "Scale:"},
    {D::kUseStandardVariable, "UseStandardBlock", "Use standard block"},
    {D::kUseStandardFixed, "UseStandardBlock", "Use standard block"},
    {D::kHeightDistanceGroup, "HeightDistance", "Height text distance"},
    {D::kNameDistanceGroup, "NameDistance", "Name text distance"},
    {D::kHeightXLabel, "XDirection", "X-Direction"},
    {D::kNameXLabel, "XDirection", "X-Direction"},
    {D::kHeightYLabel, "YDirection", "Y-Direction"},
    {D::kNameYLabel, "YDirection", "Y-Direction"},
    {D::kPerpOsnap, "PerpOsnap", "Activate perpendicular on projection osnap"},
    {D::kPointOsnap, "PointOsnap", "Activate point osnap"},
    {D::kConnectionOsnap, "ConnectionOsnap", "Activate connection osnap"},
    {D::kArcGroup, "3dArcSegmentation", "3D-Arc segmentation"},
    {D::kRiseArcLabel, "RiseArc", "Rise on arc:"},
    {D::kObjectsLabel, "Objects3D2D", "Objects in 2D/3D:"},
    {D::kObjects2D3D, "2D&3D", "2D & 3D"},
    {D::kObjects3D, "3D", "3D"},
    {D::kAnnotFromBlock, "AnnotFromBlock", "Point annotations from block attributes"},
};

// The cast is unchecked, so id must name a combo box. The result is null when the dialog has no
// such control; OnInitDialog relies on the constructor having created the lists it asks for.
CComboBox* combo(CDialog& d, int id) { return static_cast<CComboBox*>(d.GetDlgItem(id)); }

// The text of the list's selected entry; false when none is selected.
bool selectedText(CDialog& d, int id, std::string& text) {
  // CB_ERR is -1, so the one test below covers a missing list as well as a list without a
  // selection. In both cases text keeps its old content.
  CComboBox* list = combo(d, id);
  const int index = list ? list->GetCurSel() : CB_ERR;
  if (index < 0) return false;
  CString entry;
  list->GetLBText(index, entry);
  text = entry.GetString();
  return true;
}

}  // namespace

IMPLEMENT_DYNAMIC(CPageAnnotation, CDialog)

int decimalsFromText(const std::string& text) {
  // The match is exact: "0.000" gives 3, while "0.00000" or an empty text gives -1, which onOk
  // takes as a reason to leave the stored value alone.
  for (int i = 0; i < 5; ++i)
    if (text == kDecimals[i]) return i;
  return -1;
}

CPageAnnotation::CPageAnnotation() : CDialog(kTemplateId) {
  SetTemplate("Annotation", 390, 317);
  AddControl(kPrefixHeading, "Static", "", kLabel, 52, 8, 50, 8);
  AddControl(kSuffixHeading, "Static", "", kLabel, 106, 8, 50, 8);
  AddControl(kTextHeightHeading, "Static", "", kLabel, 160, 8, 60, 8);
  AddControl(kDecimalsHeading, "Static", "", kLabel, 224, 8, 40, 8);
  AddControl(kTextTypeHeading, "Static", "", kLabel, 268, 8, 50, 8);
  for (int r = 0; r < kTextRows; ++r) {
    const TextRow& row = kRows[r];
    // The rows start at y 20, 38, 56 and 74. The last row's edits end at 87, just above the block
    // groups at 96, so a fifth row would need the lower controls moved down.
    const int y = 20 + r * 18;
    AddControl(row.label, "Static", "", kLabel, 8, y + 2, 40, 8);
    AddControl(row.prefix, "Edit", "", kEditField, 52, y, 50, 13);
    AddControl(row.suffix, "Edit", "", kEditField, 106, y, 50, 13);
    AddControl(row.height, "Edit", "", kEditField, 160, y, 40, 13);
    AddControl(row.button, "Button", "", WS_VISIBLE | WS_TABSTOP | BS_BITMAP, 202, y, 16, 13);
    // Skipped for the name row, whose id is 0; its place in the decimals column stays empty.
    if (row.decimals) AddControl(row.decimals, "ComboBox", "", kDropList, 224, y, 40, 80);
    AddControl(row.style, "ComboBox", "", kDropList, 268, y, 60, 80);
  }
  AddControl(kArcGroup, "Button", "", WS_VISIBLE | BS_GROUPBOX, 332, 4, 54, 86);
  AddControl(kRiseArcLabel, "Static", "", kLabel, 336, 56, 46, 8);
  AddControl(kRiseArc, "Edit", "", kEditField, 336, 68, 46, 13);
  AddControl(kVariableGroup, "Button", "", WS_VISIBLE | BS_GROUPBOX, 8, 96, 186, 92);
  AddControl(kVariablePath, "Edit", "", kEditField | ES_READONLY, 90, 108, 100, 13);
  AddControl(kVariableScaleLabel, "Static", "", kLabel, 90, 128, 30, 8);
  AddControl(kVariableScale, "Edit", "", kEditField, 124, 126, 40, 13);
  AddControl(kUseStandardVariable, "Button", "", kCheckBox, 90, 146, 100, 10);
  AddControl(kFixedGroup, "Button", "", WS_VISIBLE | BS_GROUPBOX, 200, 96, 186, 92);
  AddControl(kFixedPath, "Edit", "", kEditField | ES_READONLY, 282, 108, 100, 13);
  AddControl(kFixedScaleLabel, "Static", "", kLabel, 282, 128, 30, 8);
  AddControl(kFixedScale, "Edit", "", kEditField, 316, 126, 40, 13);
  AddControl(kUseStandardFixed, "Button", "", kCheckBox, 282, 146, 100, 10);
  AddControl(kHeightDistanceGroup, "Button", "", WS_VISIBLE | BS_GROUPBOX, 8, 194, 110, 44);
  AddControl(kHeightXLabel, "Static", "", kLabel, 12, 206, 50, 8);
  AddControl(kHeightX, "Edit", "", kEditField, 66, 204, 46, 13);
  AddControl(kHeightYLabel, "Static", "", kLabel, 12, 222, 50, 8);
  AddControl(kHeightY, "Edit", "", kEditField, 66, 220, 46, 13);
  AddControl(kNameDistanceGroup, "Button", "", WS_VISIBLE | BS_GROUPBOX, 122, 194, 110, 44);
  AddControl(kNameXLabel, "Static", "", kLabel, 126, 206, 50, 8);
  AddControl(kNameX, "Edit", "", kEditField, 180, 204, 46, 13);
  AddControl(kNameYLabel, "Static", "", kLabel, 126, 222, 50, 8);
  AddControl(kNameY, "Edit", "", kEditField, 180, 220, 46, 13);
  AddControl(kAnnotFromBlock, "Button", "", kCheckBox, 12, 242, 200, 10);
  AddControl(kDistanceTypeLabel, "Static", "", kLabel, 240, 196, 80, 8);
  // WS_GROUP opens a radio group that lasts until the next control with that style. Without it on
  // kObjects2D3D below, choosing an objects button would clear the distance choice, since
  // automatic radio buttons clear the others in their group.
  AddControl(kProjection, "Button", "", WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 240, 206, 60,
             10);
  AddControl(kDistance3D, "Button", "", WS_VISIBLE | BS_AUTORADIOBUTTON, 310, 206, 40, 10);
  AddControl(kObjectsLabel, "Static", "", kLabel, 240, 222, 80, 8);
  AddControl(kObjects2D3D, "Button", "", WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 240, 232,
             60, 10);
  AddControl(kObjects3D, "Button", "", WS_VISIBLE | BS_AUTORADIOBUTTON, 310, 232, 40, 10);
  // WS_GROUP here closes the radio group opened by kObjects2D3D.
  AddControl(kPerpOsnap, "Button", "", kCheckBox | WS_GROUP, 8, 258, 250, 10);
  AddControl(kPointOsnap, "Button", "", kCheckBox, 8, 270, 250, 10);
  AddControl(kConnectionOsnap, "Button", "", kCheckBox, 8, 282, 250, 10);
  addOkCancelHelp(*this, 160, 298);
}

// Only attaches controls to members; no values pass through here. The base class's OnInitDialog
// triggers this exchange, which is why the derived one calls it before any setup or init.
void CPageAnnotation::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  for (int r = 0; r < kTextRows; ++r) DDX_Control(dx, kRows[r].height, heights_[r]);
  DDX_Control(dx, kVariableScale, variableScale_);
  DDX_Control(dx, kVariableGroup, variableGroup_);
  DDX_Control(dx, kFixedGroup, fixedGroup_);
  DDX_Control(dx, kHeightX, heightX_);
  DDX_Control(dx, kHeightY, heightY_);
  DDX_Control(dx, kNameX, nameX_);
  DDX_Control(dx, kNameY, nameY_);
  DDX_Control(dx, kFixedScale, fixedScale_);
  DDX_Control(dx, kRiseArc, rise_);
}

// Kind 1, like any value other than 0, copies textStyles_, so that vector must be filled
// beforehand. Emptying the list first keeps a second call from doubling the entries.
void CPageAnnotation::fillValueCombo(CComboBox& list, int kind) {
  list.ResetContent();
  if (kind == 0)
    for (const char* entry : kDecimals) list.AddString(entry);
  else
    for (const std::string& style : textStyles_) list.AddString(style.c_str());
}

BOOL CPageAnnotation::OnInitDialog() {
  CDialog::OnInitDialog();
  const CSlopeSettings& s = g_settings;
  SetWindowText(moduleText("SETUP_PAGE", "Annotation", "Annotation").c_str());
  for (const DialogText& t : kTexts) SetDlgItemText(t.id, moduleText("SETUP_PAGE", t.key, t.text).c_str());
  setCancelHelpTexts(*this);

  // Here 0 selects the projection and any other value 3D. The next line runs the other way round:
  // Objects3D2D 0 means 3D alone, non-zero means 2D and 3D. onOk applies the same mapping in
  // reverse, so both places must change together.
  CheckRadioButton(kProjection, kDistance3D, s.DistanceType == 0 ? kProjection : kDistance3D);
  CheckRadioButton(kObjects2D3D, kObjects3D, s.Objects3D2D == 0 ? kObjects3D : kObjects2D3D);
  // Gathered once, ahead of the loop, because each of the four style lists is filled from this
  // vector.
  textStyles_.clear();
  listTextStyles(textStyles_);

  for (int r = 0; r < kTextRows; ++r) {
    const TextRow& row = kRows[r];
    SetDlgItemText(row.prefix, (s.*row.prefixField).c_str());
    SetDlgItemText(row.suffix, (s.*row.suffixField).c_str());
    heights_[r].setup(s.*row.heightField, 2, false);
    // The stored value is unsigned, so a -1 written into it reads as 4294967295 and fails the test
    // against 4 below; only a real index reaches the cast.
    if (row.decimalsField) {
      fillValueCombo(*combo(*this, row.decimals), 0);
      // A value outside 0 to 4 shows no entry.
      combo(*this, row.decimals)
          ->SetCurSel(s.*row.decimalsField <= 4 ? static_cast<int>(s.*row.decimalsField) : -1);
    }
    CComboBox& styles = *combo(*this, row.style);
    fillValueCombo(styles, 1);
    // A stored style that is not found falls back to Standard. If that is missing too, found stays
    // negative, SetCurSel leaves nothing selected, and onOk then keeps the stored style name.
    int found = styles.FindString(-1, (s.*row.styleField).c_str());
    if (found < 0) found = styles.FindString(-1, "Standard");
    styles.SetCurSel(found);
  }

  // Each group receives the stored path and name with the ids of its own path edit and switch. The
  // user's choice is read back in onOk from the group's blockPath and blockName.
  variableGroup_.init(s.PointBlockPath, s.PointBlockName, kVariablePath, kUseStandardVariable);
  variableScale_.setup(s.PointBlockScale, 2, false);
  fixedGroup_.init(s.PointFixedBlockPath, s.PointFixedBlockName, kFixedPath, kUseStandardFixed);
  fixedScale_.setup(s.PointFixedBlockScale, 2, false);

  // The four offsets follow the precision in the settings, where the heights, scales and rise are
  // set up with a fixed 2.
  const int places = s.linearPrecision;
  heightX_.setup(s.HeightXDir, places, true);
  heightY_.setup(s.HeightYDir, places, true);
  nameX_.setup(s.NameXDir, places, true);
  nameY_.setup(s.NameYDir, places, true);

  CheckDlgButton(kPerpOsnap, s.PerpendicularOnProjection != 0);
  CheckDlgButton(kPointOsnap, s.Point != 0);
  CheckDlgButton(kConnectionOsnap, s.Connection != 0);
  CheckDlgButton(kAnnotFromBlock, s.FromBlAnnt != 0);
  // Must come after the kAnnotFromBlock box is set, because it reads the box and not the setting.
  enableDistanceEdits();
  rise_.setup(s.RiseArc, 2, false);
  return TRUE;
}

// The offsets can be edited only while the point annotations do not come from block attributes.
// Disabling the edits does not take them out of onOk, which still hands all four over with the
// other numbers.
void CPageAnnotation::enableDistanceEdits() {
  const BOOL fromDistances = IsDlgButtonChecked(kAnnotFromBlock) != BST_CHECKED;
  for (int id : {kHeightX, kHeightY, kNameX, kNameY}) GetDlgItem(id)->EnableWindow(fromDistances);
}

void CPageAnnotation::onTextHeightButton(int id) {
  // Button id 4032 less 4030 gives heights_[2], the height row. The index is not tested here;
  // OnCommand passes only ids within the row range.
  CNumEdit& edit = heights_[id - kFirstHeightButton];
  // The text-height module works in the drawing: the host's window comes
  // first meanwhile (and stays enabled afterwards).
  CWnd* palette = g_settings.palette();
  // The dialog steps aside before the palette and is brought back after it, so the two calls nest.
  // With no palette only the dialog is moved.
  stepAside(this);
  if (palette) stepAside(palette);
  // Text that does not start with a number gives 0. The edit is rewritten only when
  // lispTextHeightIF returns true, and the setting itself waits for onOk.
  double height = std::atof(windowText(&edit).c_str());
  if (lispTextHeightIF(height, "", "", 16777215)) edit.setValue(height);
  if (palette) bringBack(palette);
  bringBack(this);
}

// The setting and the osnap follow the box at once, so onOk has no need to read these three boxes.
// The default branch stands for the connection osnap, as OnCommand passes only the three ids;
// another osnap needs a case of its own.
void CPageAnnotation::onSnap(int id) {
  const bool on = IsDlgButtonChecked(id) == BST_CHECKED;
  switch (id) {
    case kPerpOsnap:
      g_settings.PerpendicularOnProjection = on;
      on ? activatePerpOsnap() : deactivatePerpOsnap();
      break;
    case kPointOsnap:
      g_settings.Point = on;
      on ? activatePointOsnap() : deactivatePointOsnap();
      break;
    default:
      g_settings.Connection = on;
      on ? activateConnectionOsnap() : deactivateConnectionOsnap();
      break;
  }
}

void CPageAnnotation::onOk() {
  // Every number is read before anything is stored: a zero text height or
  // scale would draw texts and blocks that no drawing can hold, so a refused
  // field keeps the dialog open on it with nothing applied.
  std::vector<SettingField> numbers;
  for (int r = 0; r < kTextRows; ++r)
    numbers.push_back({&heights_[r], kRows[r].heightKey, kRows[r].heightField});
  // Each entry ties an edit to its settings key and to the member meant to receive the number, so
  // a new numeric field needs a line here to be stored.
  numbers.insert(numbers.end(),
                 {{&variableScale_, "PointBlockScale", &CSlopeSettings::PointBlockScale},
                  {&fixedScale_, "PointFixedBlockScale", &CSlopeSettings::PointFixedBlockScale},
                  {&rise_, "RiseArc", &CSlopeSettings::RiseArc},
                  {&heightX_, "HeightXDir", &CSlopeSettings::HeightXDir},
                  {&heightY_, "HeightYDir", &CSlopeSettings::HeightYDir},
                  {&nameX_, "NameXDir", &CSlopeSettings::NameXDir},
                  {&nameY_, "NameYDir", &CSlopeSettings::NameYDir}});
  // The numbers are stored through this call alone; nothing below copies them. Returning here also
  // leaves the texts, blocks and radio choices unapplied, since all of those are handled further
  // down.
  if (!takeSettingFields(numbers)) return;
  CSlopeSettings& s = g_settings;
  for (int r = 0; r < kTextRows; ++r) {
    const TextRow& row = kRows[r];
    s.*row.prefixField = windowText(GetDlgItem(row.prefix));
    s.*row.suffixField = windowText(GetDlgItem(row.suffix));
    // The order of the tests below matters: the null field stops the name row from looking up
    // control 0, and the -1 of an unknown text is caught before the cast would turn it into
    // 4294967295.
    std::string entry;
    // A list showing no entry keeps the stored value: an unsigned -1 or an
    // empty style would break every later drawing.
    if (row.decimalsField && selectedText(*this, row.decimals, entry) && decimalsFromText(entry) >= 0)
      s.*row.decimalsField = static_cast<std::uint32_t>(decimalsFromText(entry));
    if (selectedText(*this, row.style, entry)) s.*row.styleField = entry;
  }
  // The new path and name are in place and the old id is reset to the null id before
  // loadPointBlock runs, so the id of the previous block does not outlive the change. The first
  // argument picks the block: false for the variable one, true for the fixed one, which goes
  // through the same steps below.
  s.PointBlockPath = variableGroup_.blockPath;
  s.PointBlockName = variableGroup_.blockName;
  s.pointBlockId = AcDbObjectId();
  loadPointBlock(false, false);
  s.PointFixedBlockPath = fixedGroup_.blockPath;
  s.PointFixedBlockName = fixedGroup_.blockName;
  s.fixedPointBlockId = AcDbObjectId();
  loadPointBlock(true, false);
  // Only 0 or 1 is written back: a stored 5 was shown as 3D and becomes 1 here.
  s.DistanceType = GetCheckedRadioButton(kProjection, kDistance3D) == kProjection ? 0 : 1;
  s.Objects3D2D = GetCheckedRadioButton(kObjects2D3D, kObjects3D) == kObjects3D ? 0 : 1;
  s.FromBlAnnt = IsDlgButtonChecked(kAnnotFromBlock) == BST_CHECKED ? 1 : 0;
  // Comes after the last assignment, so that the save sees the complete set of values.
  saveSettings(nullptr);
  buildAttributeLayerTable();
  EndDialog(IDOK);
}

// OK is caught here and does not reach the base class, which lets onOk refuse to close the dialog.
// Cancel has no case and falls through to the base class, so none of the writes in onOk take
// place.
BOOL CPageAnnotation::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (HIWORD(wParam) != BN_CLICKED) return CDialog::OnCommand(wParam, lParam);
  // Accepts ids 4030 to 4033, which keeps the index formed in onTextHeightButton inside heights_.
  if (id >= kFirstHeightButton && id < kFirstHeightButton + kTextRows) {
    onTextHeightButton(id);
    return TRUE;
  }
  switch (id) {
    case kUseStandardVariable:
      variableGroup_.onStandardSwitch();
      return TRUE;
    case kUseStandardFixed:
      fixedGroup_.onStandardSwitch();
      return TRUE;
    case kPerpOsnap:
    case kPointOsnap:
    case kConnectionOsnap:
      onSnap(id);
      return TRUE;
    case kAnnotFromBlock:
      enableDistanceEdits();
      return TRUE;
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
