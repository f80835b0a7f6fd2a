// The plot options of the longitudinal and the cross profiles (131, 132).
#include "terrain/profiles/ProfileDialogs.h"

#include <cstdlib>
#include <iterator>

#include "platform/mfc/ComboBox.h"
#include "terrain/host/DialogText.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/HostUtilities.h"
#include "terrain/profiles/ProfileDialogParts.h"
#include "terrain/store/SurfaceStorage.h"
#include "terrain/tin/TinLog.h"

namespace ov::terrain {

using namespace profile_dialog;

ProfilePlotSettings& long_profile_settings() {
  static ProfilePlotSettings settings;
  return settings;
}

ProfilePlotSettings& cross_profile_settings() {
  static ProfilePlotSettings settings;
  return settings;
}

namespace {

// Ties a check box to the settings member it shows, so that the constructor, OnInitDialog and OnOK
// can all walk one table instead of naming every flag three times.
struct FlagControl {
  int id;
  bool ProfilePlotSettings::*flag;
};
// The order matters: the constructor takes each caption from flag_labels by the same index, so a
// new row here needs its caption at the same position there.
constexpr FlagControl kFlags[] = {
    {CProfOptDlg::kFrame, &ProfilePlotSettings::frame},
    {CProfOptDlg::kSeparation, &ProfilePlotSettings::separation},
    {CProfOptDlg::kSurfaceLabel, &ProfilePlotSettings::surface_label},
    {CProfOptDlg::kHorizonLabel, &ProfilePlotSettings::horizon_label},
    {CProfOptDlg::kPointNumbers, &ProfilePlotSettings::point_numbers},
    {CProfOptDlg::kVerticalLines, &ProfilePlotSettings::vertical_lines},
    {CProfOptDlg::kDistanceLabels, &ProfilePlotSettings::distance_labels},
    {CProfOptDlg::kHeightLabels, &ProfilePlotSettings::height_labels},
    {CProfOptDlg::kCentre, &ProfilePlotSettings::centre},
};
// Each value with the range OK takes: heights and sizes of a terrain's
// plot, text heights and an exaggeration that show at two decimals. A size
// may be 0, as the computation gives it for a flat profile.
struct ValueControl {
  int id;
  double ProfilePlotSettings::*value;
  const char* label;
  double low, high;
};
// Only the horizon may be negative, since terrain can lie below zero; the widths and heights below
// start at 0.
constexpr double kPlotLimit = 1e6;
constexpr double kSmallestShown = 0.01;
constexpr double kLargestText = 1000.0;
// The order gives the rows of the dialog from top to bottom, and also the order in which OnOK
// checks the fields, so the first unusable one from the top stops it.
constexpr ValueControl kValues[] = {
    {CProfOptDlg::kHorizon, &ProfilePlotSettings::horizon, "Horizont", -kPlotLimit, kPlotLimit},
    {CProfOptDlg::kExaggeration, &ProfilePlotSettings::exaggeration, "Überhöhung", kSmallestShown, 1000.0},
    {CProfOptDlg::kAnnotationHeight, &ProfilePlotSettings::annotation_height, "Textgröße Bemaßung",
     kSmallestShown, kLargestText},
    {CProfOptDlg::kSurfaceTextHeight, &ProfilePlotSettings::surface_text_height, "Textgröße Flächen",
     kSmallestShown, kLargestText},
    {CProfOptDlg::kHorizonTextHeight, &ProfilePlotSettings::horizon_text_height, "Textgröße Horizont",
     kSmallestShown, kLargestText},
    {CProfOptDlg::kPointNumberHeight, &ProfilePlotSettings::point_number_height, "Textgröße Punktnr.",
     kSmallestShown, kLargestText},
    {CProfOptDlg::kTotalWidth, &ProfilePlotSettings::total_width, "Gesamtbreite", 0.0, kPlotLimit},
    {CProfOptDlg::kTotalHeight, &ProfilePlotSettings::total_height, "Gesamthöhe", 0.0, kPlotLimit},
    {CProfOptDlg::kProfileWidth, &ProfilePlotSettings::profile_width, "Breite Profil", 0.0, kPlotLimit},
    {CProfOptDlg::kProfileHeight, &ProfilePlotSettings::profile_height, "Höhe Profil", 0.0, kPlotLimit},
};
// Both the first list entry and the mark OnOK compares with, so the two uses have to keep sharing
// this constant.
constexpr const char* kNoBlock = " -kein-";

}  // namespace

CProfOptDlg::CProfOptDlg(bool cross, ProfilePlotSettings& settings, CWnd* parent)
    : TerrainDialog(cross ? kCrossTemplate : kLongTemplate, parent), cross_(cross), settings_(settings) {
  SetTemplate(cross ? "Querprofil Einstellungen" : "Längsprofil Einstellungen", 300, 230);
  const char* flag_labels[] = {"Rahmen",      "Abtrennung links", "Flächenbezeichnung",
                               "Horizont",    "Punktnummern",     "vertikale Linien",
                               "Bem Abstand", "Bem Höhen",        "zentrieren"};
  // Nine rows of 14 units starting at 7 leave y at 133, which is where the cross profile's
  // additional check box goes.
  int y = 7;
  for (std::size_t i = 0; i < std::size(kFlags); ++i, y += 14)
    AddControl(kFlags[i].id, "Button", flag_labels[i], kCheck, 7, y, 90, 12);
  if (cross) AddControl(kStationTitle, "Button", "Stationierung", kCheck, 7, y, 90, 12);
  y = 7;
  for (const ValueControl& v : kValues) {
    add_label(*this, v.label, 110, y, 90);
    AddControl(v.id, "Edit", "", kEdit, 205, y, 60, 12);
    y += 15;
  }
  add_label(*this, "Benutzerblock", 110, y, 90);
  // OnInitDialog remembers the index AddString gave for the current block. With CBS_SORT later
  // names could be inserted before it, and the remembered index would then select another block.
  AddControl(kUserBlock, "ComboBox", "", kTab | CBS_DROPDOWNLIST, 205, y, 80, 80);
  AddControl(IDOK, "Button", "OK", kTab | BS_DEFPUSHBUTTON, 7, 205, 50, 14);
  AddControl(IDCANCEL, "Button", "Abbruch", kTab, 62, 205, 50, 14);
}

// A lenient reading for the live updates: strtod stops at the first character that does not fit,
// so "12x" counts as 12 and an empty field as 0. The strict check with ranges happens only in
// OnOK.
double CProfOptDlg::value(int id) const { return std::strtod(item_text(this, id).c_str(), nullptr); }

// Shows two decimals, and OnOK reads the text back, so even an untouched 1.234 is stored as 1.23.
// A positive size below 0.005 would show as 0.00, which the fields with kSmallestShown as lower
// limit refuse.
void CProfOptDlg::show(int id, double value) { set_item_text(this, id, format_text("%.2lf", value)); }

// Works from the fields as they stand, not from the stored heights; only band_count comes from
// settings_. With a profile height of 20, a text height of 0.2, one band and both label boxes
// ticked, the total is 20 + 2 + 2 = 24.
void CProfOptDlg::total_height() {
  const double annotation = value(kAnnotationHeight);
  double height = value(kProfileHeight);
  for (int id : {kDistanceLabels, kHeightLabels})
    if (IsDlgButtonChecked(id)) height += 10.0 * settings_.band_count * annotation;
  show(kTotalHeight, height);
}

BOOL CProfOptDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  for (const FlagControl& f : kFlags) CheckDlgButton(f.id, settings_.*f.flag ? BST_CHECKED : BST_UNCHECKED);
  if (cross_) CheckDlgButton(kStationTitle, settings_.title_flag ? BST_CHECKED : BST_UNCHECKED);
  for (const ValueControl& v : kValues) show(v.id, settings_.*v.value);
  // plot_profiles uses the horizon only when the heights are not centred, so the field is open
  // only then. OnOK still checks its text while it is disabled.
  enable(this, kHorizon, !settings_.centre);
  auto* blocks = static_cast<CComboBox*>(GetDlgItem(kUserBlock));
  blocks->AddString(ansi_to_wide(kNoBlock).c_str());
  int chosen = 0;
  // The argument 1 starts the block table from its first record, 0 goes on to the next. The reset
  // frees the previous record, which is why the name is copied into a string first.
  for (ResBufPtr block(ads_tblnext("BLOCK", 1)); block; block.reset(ads_tblnext("BLOCK", 0))) {
    const resbuf* name = rb_find(2, block.get());
    if (!name || !name->resval.rstring) continue;
    const std::string text = name->resval.rstring;
    // Names with an asterisk belong to anonymous blocks and layouts. The plots themselves are
    // anonymous blocks, so earlier ones do not turn up as user blocks.
    if (text.find('*') != std::string::npos || text == kDefinitionBlock) continue;
    const int index = blocks->AddString(ansi_to_wide(text).c_str());
    // A stored block that this drawing does not have leaves index 0, the entry for no block.
    if (text == settings_.block_name) chosen = index;
  }
  blocks->SetCurSel(chosen);
  return TRUE;
}

// Keeps dependent fields in step while the user edits; settings_ itself stays unchanged until
// OnOK. Every message still goes on to CDialog, which needs it for OK and Abbruch.
BOOL CProfOptDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  if (id == kCentre && code == BN_CLICKED) enable(this, kHorizon, !IsDlgButtonChecked(kCentre));
  // Adds 5 percent to the profile width: 100 gives a total width of 105.00, replacing whatever
  // total was typed before.
  if (code == EN_KILLFOCUS && id == kProfileWidth) show(kTotalWidth, value(kProfileWidth) * 1.05);
  if (code == EN_KILLFOCUS && id == kExaggeration) {
    show(kProfileHeight, settings_.profile_height * value(kExaggeration));
    // Setting the height's text from code moves no focus, so no EN_KILLFOCUS follows for that
    // field and the total has to be renewed here.
    total_height();
  }
  if ((code == EN_KILLFOCUS && (id == kProfileHeight || id == kAnnotationHeight)) ||
      (code == BN_CLICKED && (id == kDistanceLabels || id == kHeightLabels)))
    total_height();
  return CDialog::OnCommand(wParam, lParam);
}

// A refused field returns before CDialog::OnOK, so the dialog stays open with the settings as they
// were. The base call comes last because it ends the dialog, and the controls are read before
// that.
void CProfOptDlg::OnOK() {
  // Every value is read whole and in its range before anything is taken.
  double values[std::size(kValues)];
  for (std::size_t i = 0; i < std::size(kValues); ++i)
    if (!read_number_field(this, kValues[i].id, kValues[i].low, kValues[i].high, values[i])) return;
  for (std::size_t i = 0; i < std::size(kValues); ++i) settings_.*kValues[i].value = values[i];
  for (const FlagControl& f : kFlags) settings_.*f.flag = IsDlgButtonChecked(f.id) == BST_CHECKED;
  if (cross_) settings_.title_flag = IsDlgButtonChecked(kStationTitle) == BST_CHECKED;
  auto* blocks = static_cast<CComboBox*>(GetDlgItem(kUserBlock));
  CString chosen;
  // GetCurSel is negative when nothing is selected; chosen then stays empty and counts as no
  // block.
  if (blocks->GetCurSel() >= 0) blocks->GetLBText(blocks->GetCurSel(), chosen);
  const std::string name = wide_to_ansi(chosen.GetString());
  if (name.empty() || name == kNoBlock) {
    settings_.use_block = false;
  } else {
    settings_.block_name = name.substr(0, 31);
    settings_.use_block = true;
  }
  CDialog::OnOK();
}

// A kind starting with a capital Q selects the cross profile form; any other text, or null,
// selects the longitudinal one. Answers 1 only after OK; Abbruch and a dialog that cannot be
// opened both give 0.
int run_profile_options(const char* kind, ProfilePlotSettings& settings) {
  CProfOptDlg dialog(kind && kind[0] == 'Q', settings, acad_main_wnd());
  return dialog.DoModal() == IDOK ? 1 : 0;
}

}  // namespace ov::terrain
