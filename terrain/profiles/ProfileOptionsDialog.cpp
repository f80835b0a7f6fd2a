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

struct FlagControl {
  int id;
  bool ProfilePlotSettings::*flag;
};
constexpr FlagControl kFlags[] = {
    {1287, &ProfilePlotSettings::frame},           {1289, &ProfilePlotSettings::separation},
    {1303, &ProfilePlotSettings::surface_label},   {1304, &ProfilePlotSettings::horizon_label},
    {1305, &ProfilePlotSettings::point_numbers},   {1300, &ProfilePlotSettings::vertical_lines},
    {1301, &ProfilePlotSettings::distance_labels}, {1302, &ProfilePlotSettings::height_labels},
    {1306, &ProfilePlotSettings::centre},
};
struct ValueControl {
  int id;
  double ProfilePlotSettings::*value;
  const char* label;
};
constexpr ValueControl kValues[] = {
    {1062, &ProfilePlotSettings::horizon, "Horizont"},
    {1056, &ProfilePlotSettings::exaggeration, "Überhöhung"},
    {1310, &ProfilePlotSettings::annotation_height, "Textgröße Bemaßung"},
    {1049, &ProfilePlotSettings::surface_text_height, "Textgröße Flächen"},
    {1052, &ProfilePlotSettings::horizon_text_height, "Textgröße Horizont"},
    {1054, &ProfilePlotSettings::point_number_height, "Textgröße Punktnr."},
    {1064, &ProfilePlotSettings::total_width, "Gesamtbreite"},
    {1065, &ProfilePlotSettings::total_height, "Gesamthöhe"},
    {1058, &ProfilePlotSettings::profile_width, "Breite Profil"},
    {1060, &ProfilePlotSettings::profile_height, "Höhe Profil"},
};
constexpr const char* kNoBlock = " -kein-";

}  // namespace

CProfOptDlg::CProfOptDlg(bool cross, ProfilePlotSettings& settings, CWnd* parent)
    : CDialog(cross ? kCrossTemplate : kLongTemplate, parent), cross_(cross), settings_(settings) {
  SetTemplate(ansi_to_wide(cross ? "Querprofil Einstellungen" : "Längsprofil Einstellungen").c_str(), 300,
              230);
  const char* flag_labels[] = {"Rahmen",      "Abtrennung links", "Flächenbezeichnung",
                               "Horizont",    "Punktnummern",     "vertikale Linien",
                               "Bem Abstand", "Bem Höhen",        "zentrieren"};
  int y = 7;
  for (std::size_t i = 0; i < std::size(kFlags); ++i, y += 14)
    AddControl(kFlags[i].id, "Button", ansi_to_wide(flag_labels[i]).c_str(), kCheck, 7, y, 90, 12);
  if (cross) AddControl(1307, "Button", "Stationierung", kCheck, 7, y, 90, 12);
  y = 7;
  for (const ValueControl& v : kValues) {
    add_label(*this, v.label, 110, y, 90);
    AddControl(v.id, "Edit", "", kEdit, 205, y, 60, 12);
    y += 15;
  }
  add_label(*this, "Benutzerblock", 110, y, 90);
  AddControl(1311, "ComboBox", "", kTab | CBS_DROPDOWNLIST, 205, y, 80, 80);
  AddControl(IDOK, "Button", "OK", kTab | BS_DEFPUSHBUTTON, 7, 205, 50, 14);
  AddControl(IDCANCEL, "Button", "Abbruch", kTab, 62, 205, 50, 14);
}

double CProfOptDlg::value(int id) const { return std::strtod(item_text(this, id).c_str(), nullptr); }

void CProfOptDlg::show(int id, double value) { set_item_text(this, id, format_text("%.2lf", value)); }

void CProfOptDlg::total_height() {
  const double annotation = value(1310);
  double height = value(1060);
  for (int id : {1301, 1302})
    if (IsDlgButtonChecked(id)) height += 10.0 * settings_.band_count * annotation;
  show(1065, height);
}

BOOL CProfOptDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  for (const FlagControl& f : kFlags) CheckDlgButton(f.id, settings_.*f.flag ? BST_CHECKED : BST_UNCHECKED);
  if (cross_) CheckDlgButton(1307, settings_.title_flag ? BST_CHECKED : BST_UNCHECKED);
  for (const ValueControl& v : kValues) show(v.id, settings_.*v.value);
  enable(this, 1062, !settings_.centre);
  auto* blocks = static_cast<CComboBox*>(GetDlgItem(1311));
  blocks->AddString(ansi_to_wide(kNoBlock).c_str());
  int chosen = 0;
  for (ResBufPtr block(ads_tblnext("BLOCK", 1)); block; block.reset(ads_tblnext("BLOCK", 0))) {
    const resbuf* name = rb_find(2, block.get());
    if (!name || !name->resval.rstring) continue;
    const std::string text = name->resval.rstring;
    if (text.find('*') != std::string::npos || text == kDefinitionBlock) continue;
    const int index = blocks->AddString(ansi_to_wide(text).c_str());
    if (text == settings_.block_name) chosen = index;
  }
  blocks->SetCurSel(chosen);
  return TRUE;
}

BOOL CProfOptDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  if (id == 1306 && code == BN_CLICKED) enable(this, 1062, !IsDlgButtonChecked(1306));
  if (code == EN_KILLFOCUS && id == 1058) show(1064, value(1058) * 1.05);
  if (code == EN_KILLFOCUS && id == 1056) {
    show(1060, settings_.profile_height * value(1056));
    total_height();
  }
  if ((code == EN_KILLFOCUS && (id == 1060 || id == 1310)) ||
      (code == BN_CLICKED && (id == 1301 || id == 1302)))
    total_height();
  return CDialog::OnCommand(wParam, lParam);
}

void CProfOptDlg::OnOK() {
  for (const FlagControl& f : kFlags) settings_.*f.flag = IsDlgButtonChecked(f.id) == BST_CHECKED;
  if (cross_) settings_.title_flag = IsDlgButtonChecked(1307) == BST_CHECKED;
  for (const ValueControl& v : kValues) settings_.*v.value = value(v.id);
  auto* blocks = static_cast<CComboBox*>(GetDlgItem(1311));
  CString chosen;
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

int run_profile_options(const char* kind, ProfilePlotSettings& settings) {
  CProfOptDlg dialog(kind && kind[0] == 'Q', settings, acad_main_wnd());
  return dialog.DoModal() == IDOK ? 1 : 0;
}

}  // namespace ov::terrain
