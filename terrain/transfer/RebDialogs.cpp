/*
 * Builds and runs the two modal dialogs that collect file names and options for REB import and
 * export. The settings live in one static object for each direction; a dialog holds a reference to
 * it and writes its fields there on OK, where the commands then read them. Choosing the 45 file on
 * import, or ticking the combined box on export, puts the same path into all three fields, which
 * the commands take as one shared file. The export run also makes the chosen surface the current
 * one, by its index in the list.
 */
#include "terrain/transfer/RebDialogs.h"

#include "platform/mfc/ComboBox.h"
#include "platform/mfc/FileDialog.h"
#include "terrain/host/DialogText.h"
#include "terrain/host/DrawingContext.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/HostUtilities.h"
#include "terrain/host/ModuleHelp.h"
#include "terrain/host/SystemCalls.h"
#include "terrain/host/TerrainHelpers.h"
#include "terrain/store/SurfaceDialogs.h"
#include "terrain/store/SurfaceList.h"
#include "terrain/tin/TinLog.h"

namespace ov::terrain {
namespace {

// The file dialogs of both: title, filter and whether it opens or saves.
std::string ask_file(CWnd* parent, bool open, const char* title, const char* filter) {
  // The converted texts need names of their own: lpstrTitle stores just a pointer, so the title
  // must live until DoModal returns.
  const std::string wide_filter = ansi_to_wide(filter);
  const std::string wide_title = ansi_to_wide(title);
  // Opening insists on an existing file; saving asks before a new one is created. The extension
  // asc is added when the user types none.
  const DWORD flags = open ? OFN_HIDEREADONLY | OFN_FILEMUSTEXIST : OFN_HIDEREADONLY | OFN_CREATEPROMPT;
  CFileDialog dialog(open ? TRUE : FALSE, "asc", nullptr, flags, wide_filter.c_str(), parent);
  dialog.m_ofn.lpstrTitle = wide_title.c_str();
  // An empty path means cancelled, and the callers then leave their fields as they are.
  if (dialog.DoModal() != IDOK) return {};
  return wide_to_ansi(dialog.GetPathName().GetString());
}

// Help and logo, the same in both dialogs; true when handled.
bool common_command(int id, int code) {
  // Both dialogs place the help button and the logo under the import dialog's ids, so one test
  // serves both.
  if (id == CRebInDialog::kHelp && code == BN_CLICKED) {
    show_help(nullptr, "Inhalt");
    return true;
  }
  if (id == CRebInDialog::kLogo && code == STN_CLICKED) {
    open_home_page();
    return true;
  }
  return false;
}

// A row takes 23 units: the label at y, the field from y + 11 to y + 23. The callers step by 28,
// as in 7, 35, 63, which leaves a gap of 5.
void add_file_row(TerrainDialog& dialog, const char* label, int edit, int button, int y) {
  dialog.AddControl(-1, "Static", label, WS_VISIBLE, 7, y, 200, 10);
  dialog.AddControl(edit, "Edit", "", kEdit, 7, y + 11, 200, 12);
  dialog.AddControl(button, "Button", "Datei..", kTab, 212, y + 10, 50, 14);
}

void add_foot(TerrainDialog& dialog, int y) {
  dialog.AddControl(IDOK, "Button", "OK", kTab | BS_DEFPUSHBUTTON, 7, y, 50, 14);
  dialog.AddControl(IDCANCEL, "Button", "Abbrechen", kTab, 62, y, 50, 14);
  dialog.AddControl(CRebInDialog::kHelp, "Button", "Hilfe", kTab, 117, y, 50, 14);
  // SS_NOTIFY is needed for the logo: without it a static control sends no click, and
  // common_command would not see one.
  dialog.AddControl(CRebInDialog::kLogo, "Static", "", WS_VISIBLE | SS_BITMAP | SS_NOTIFY, 222, y - 6, 40,
                    20);
}

void enable(CWnd* dialog, int id, bool on) {
  if (CWnd* item = dialog->GetDlgItem(id)) item->EnableWindow(on ? TRUE : FALSE);
}

std::string variable(const char* name) {
  std::string value;
  read_text_variable(name, value);
  return value;
}

}  // namespace

// One object for the whole session, so name and layer prefixes return when the dialog is opened
// again.
RebImportSettings& reb_import_settings() {
  static RebImportSettings settings;
  return settings;
}

RebExportSettings& reb_export_settings() {
  static RebExportSettings settings;
  return settings;
}

// ---- import ------------------------------------------------------------------------------------

CRebInDialog::CRebInDialog(RebImportSettings& settings, CWnd* parent)
    : TerrainDialog(kTemplateId, parent), settings_(settings) {
  SetTemplate("REB-Dateien importieren", 270, 190);
  add_file_row(*this, "DA 45 -Datei", kFile45, kBrowse45, 7);
  add_file_row(*this, "DA 49 -Datei", kFile49, kBrowse49, 35);
  add_file_row(*this, "DA 58 -Datei", kFile58, kBrowse58, 63);
  AddControl(-1, "Static", "Flächenname", WS_VISIBLE, 7, 95, 60, 10);
  AddControl(kNamePrefix, "Edit", "", kEdit, 70, 93, 120, 12);
  AddControl(-1, "Static", "Ziel-Layer", WS_VISIBLE, 7, 113, 60, 10);
  AddControl(kLayerPrefix, "Edit", "", kEdit, 70, 111, 120, 12);
  AddControl(kLayers, "ComboBox", "", kTab | CBS_DROPDOWNLIST | WS_VSCROLL, 70, 129, 120, 80);
  add_foot(*this, 165);
}

BOOL CRebInDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  set_item_text(this, kNamePrefix, settings_.name_prefix);
  set_item_text(this, kLayerPrefix, settings_.layer_prefix);
  fill_layers(static_cast<CComboBox*>(GetDlgItem(kLayers)));
  // The fields for 49 and 58 stay locked until a 45 file is chosen. Their browse buttons work
  // before that, but choosing the 45 file later replaces what they filled in.
  enable(this, kFile49, false);
  enable(this, kFile58, false);
  return TRUE;
}

// The low word of wParam is the control, the high word its notification. TRUE marks the command as
// handled; the rest, OK and Cancel among them, goes to the base class.
BOOL CRebInDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  if (common_command(id, code)) return TRUE;
  if (id == kLayers && code == CBN_SELCHANGE) {
    auto* combo = static_cast<CComboBox*>(GetDlgItem(kLayers));
    CString text;
    if (combo->GetCurSel() >= 0) combo->GetLBText(combo->GetCurSel(), text);
    // The chosen layer becomes the prefix, not the final name: picking DGM leads to DGM1 for
    // horizon 1.
    set_item_text(this, kLayerPrefix, wide_to_ansi(text.GetString()));
    return TRUE;
  }
  if (code == BN_CLICKED && (id == kBrowse45 || id == kBrowse49 || id == kBrowse58)) {
    choose(id == kBrowse45 ? 45 : id == kBrowse49 ? 49 : 58);
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

void CRebInDialog::choose(int type) {
  static const char* const kFilters[3] = {
      "Alle (*.*) | *.*| REB (*.reb) |*.reb| D45 (*.d45) | *.d45 |ASCII-Dateien (*.asc) |*.asc|Textdateien "
      "(*.txt) |*.txt||",
      "Alle (*.*) | *.*| REB (*.reb) |*.reb| D49 (*.d49) | *.d49 |ASCII-Dateien (*.asc) |*.asc|Textdateien "
      "(*.txt) |*.txt||",
      "Alle (*.*) | *.*| REB (*.reb) |*.reb| D58 (*.d58) | *.d58 |ASCII-Dateien (*.asc) |*.asc|Textdateien "
      "(*.txt) |*.txt||"};
  const int which = type == 45 ? 0 : type == 49 ? 1 : 2;
  const char* title = type == 45   ? "REB 45 Punktdatei wählen..."
                      : type == 49 ? "REB 49 Datei wählen..."
                                   : "REB 58 Datei wählen...";
  const std::string path = ask_file(this, true, title, kFilters[which]);
  if (path.empty()) return;
  // A 49 or 58 file fills its own field alone, so it can be set apart after the 45 file was
  // chosen.
  if (type != 45) {
    set_item_text(this, type == 49 ? kFile49 : kFile58, path);
    return;
  }
  // The 45 file is proposed for all types. If the fields stay equal, the import reads that file
  // once and takes all three record types from it.
  for (int id : {kFile45, kFile49, kFile58}) set_item_text(this, id, path);
  enable(this, kFile49, true);
  enable(this, kFile58, true);
}

void CRebInDialog::OnOK() {
  // The fields are stored before the layer name is tested, so the entries stay in the settings
  // even when the dialog remains open.
  settings_.file45 = item_text(this, kFile45);
  settings_.file49 = item_text(this, kFile49);
  settings_.file58 = item_text(this, kFile58);
  settings_.name_prefix = item_text(this, kNamePrefix);
  settings_.layer_prefix = item_text(this, kLayerPrefix);
  // Every horizon's layer is the prefix and its number: a prefix the host
  // refuses would end the import after the files were read.
  const std::string first_layer = settings_.layer_prefix + "1";
  if (!valid_name(first_layer.c_str())) {
    warn(format_text("Kein gültiger Layername: %s", first_layer.c_str()).c_str());
    // Returning without the base class keeps the dialog open for a correction.
    return;
  }
  CDialog::OnOK();
}

// ---- export ------------------------------------------------------------------------------------

CRebOutDialog::CRebOutDialog(RebExportSettings& settings, CWnd* parent)
    : TerrainDialog(kTemplateId, parent), settings_(settings) {
  SetTemplate("REB Export", 270, 210);
  AddControl(-1, "Static", "RELIEF-Fläche", WS_VISIBLE, 7, 9, 60, 10);
  AddControl(kSurfaces, "ComboBox", "", kTab | CBS_DROPDOWNLIST | WS_VSCROLL, 70, 7, 190, 80);
  AddControl(kCombined, "Button", "Zusammengefasste Datei ( DA45,49,58 )", kTab | BS_AUTOCHECKBOX, 7, 25, 200,
             12);
  add_file_row(*this, "DA 45 / Zusammengefasste REB -Datei", kFile45, kBrowse45, 41);
  add_file_row(*this, "DA 49 -Datei", kFile49, kBrowse49, 69);
  add_file_row(*this, "DA 58 -Datei", kFile58, kBrowse58, 97);
  AddControl(kSingle45, "Button", "DA45 einspaltig", kTab | BS_AUTOCHECKBOX, 7, 130, 80, 12);
  AddControl(kSingle49, "Button", "DA49 einspaltig", kTab | BS_AUTOCHECKBOX, 92, 130, 80, 12);
  AddControl(kSingle58, "Button", "DA58 einspaltig", kTab | BS_AUTOCHECKBOX, 177, 130, 80, 12);
  add_foot(*this, 185);
}

// The box is filled in the order of the surfaces, so its index leads straight into that list;
// sorting the box would break this. Without a box or a selection the name is empty.
std::string CRebOutDialog::surface_name() const {
  const auto& surfaces = working_surfaces().surfaces;
  auto* combo = static_cast<CComboBox*>(GetDlgItem(kSurfaces));
  const int index = combo ? combo->GetCurSel() : -1;
  if (index < 0 || static_cast<std::size_t>(index) >= surfaces.size()) return {};
  return surfaces[static_cast<std::size_t>(index)]->name;
}

BOOL CRebOutDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  std::string name = variable("DWGNAME");
  // Cut at the first dot: plan.dwg gives plan, and the proposals then start with the drawing's
  // folder and plan_. A name without a dot stays whole, since find returns npos.
  name = name.substr(0, name.find('.'));
  base_ = variable("DWGPREFIX") + name + "_";
  auto* combo = static_cast<CComboBox*>(GetDlgItem(kSurfaces));
  for (const auto& surface : working_surfaces().surfaces)
    combo->AddString(ansi_to_wide(surface->name).c_str());
  set_item_text(this, kFile45, settings_.file45);
  set_item_text(this, kFile49, settings_.file49);
  set_item_text(this, kFile58, settings_.file58);
  CheckDlgButton(kSingle45, settings_.single45 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kSingle49, settings_.single49 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kSingle58, settings_.single58 ? BST_CHECKED : BST_UNCHECKED);
  // With at least one surface the proposed names replace the remembered ones just filled in. This
  // has to follow SetCurSel, because the proposal contains the selected surface's name.
  if (combo->GetCount() > 0) {
    combo->SetCurSel(0);
    propose_names();
  }
  return TRUE;
}

// For a surface named Nord in plan.dwg the proposals end in plan_Nord.d45, .d49 and .d58, or three
// times in plan_Nord.reb when combined. Names typed by hand are replaced.
void CRebOutDialog::propose_names() {
  const std::string stem = base_ + surface_name();
  if (IsDlgButtonChecked(kCombined) == BST_CHECKED) {
    for (int id : {kFile45, kFile49, kFile58}) set_item_text(this, id, stem + ".reb");
    return;
  }
  set_item_text(this, kFile45, stem + ".d45");
  set_item_text(this, kFile49, stem + ".d49");
  set_item_text(this, kFile58, stem + ".d58");
}

void CRebOutDialog::combine_changed() {
  const bool combined = IsDlgButtonChecked(kCombined) == BST_CHECKED;
  // The 45 row stays usable, as it names the combined file; the other two rows are locked with
  // their buttons.
  for (int id : {kFile49, kBrowse49, kFile58, kBrowse58}) enable(this, id, !combined);
  if (combined) {
    const std::string name = base_ + surface_name() + ".reb";
    for (int id : {kFile45, kFile49, kFile58}) set_item_text(this, id, name);
    return;
  }
  propose_names();
}

BOOL CRebOutDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  if (common_command(id, code)) return TRUE;
  if (id == kSurfaces && code == CBN_SELCHANGE) {
    // The surface's name is part of the file names, so another surface needs new proposals.
    propose_names();
    return TRUE;
  }
  if (id == kCombined && code == BN_CLICKED) {
    combine_changed();
    return TRUE;
  }
  if (code == BN_CLICKED && (id == kBrowse45 || id == kBrowse49 || id == kBrowse58)) {
    choose(id == kBrowse45 ? 45 : id == kBrowse49 ? 49 : 58);
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

void CRebOutDialog::choose(int type) {
  const char* title = type == 45   ? "REB 45 Datei wählen..."
                      : type == 49 ? "REB 49 Datei wählen..."
                                   : "REB 58 Datei wählen...";
  const std::string path = ask_file(
      this, false, title, "Alle Dateien (*.*) |*.*|ASCII-Dateien (*.asc) |*.asc|Textdateien (*.txt) |*.txt|");
  if (!path.empty()) set_item_text(this, type == 45 ? kFile45 : type == 49 ? kFile49 : kFile58, path);
}

void CRebOutDialog::OnOK() {
  settings_.file45 = item_text(this, kFile45);
  const bool combined = IsDlgButtonChecked(kCombined) == BST_CHECKED;
  // In a combined export the 45 field decides. Browsing for it changes that field alone, so the
  // locked ones may still show an older path and must not be read.
  settings_.file49 = combined ? settings_.file45 : item_text(this, kFile49);
  settings_.file58 = combined ? settings_.file45 : item_text(this, kFile58);
  settings_.single45 = IsDlgButtonChecked(kSingle45) == BST_CHECKED;
  settings_.single49 = IsDlgButtonChecked(kSingle49) == BST_CHECKED;
  settings_.single58 = IsDlgButtonChecked(kSingle58) == BST_CHECKED;
  auto* combo = static_cast<CComboBox*>(GetDlgItem(kSurfaces));
  // Kept in a member because the box is gone once DoModal has returned; -1 stands for no
  // selection.
  chosen_surface = combo->GetCurSel();
  CDialog::OnOK();
}

int run_reb_import_dialog() {
  CRebInDialog dialog(reb_import_settings(), acad_main_wnd());
  return dialog.DoModal() == IDOK ? 1 : 0;
}

int run_reb_export_dialog() {
  // The list shows the drawing's surfaces also when no command has read
  // them since the drawing was opened.
  ensure_surfaces_read();
  RebExportSettings& settings = reb_export_settings();
  CRebOutDialog dialog(settings, acad_main_wnd());
  // Cancel returns before the current surface is changed, and the settings were not written
  // either.
  if (dialog.DoModal() != IDOK) return 0;
  SurfaceState& state = working_surfaces();
  // The index is checked against the list before use; without a valid one the previous current
  // surface stays. current is a plain pointer, and the list keeps the ownership.
  if (dialog.chosen_surface >= 0 && static_cast<std::size_t>(dialog.chosen_surface) < state.surfaces.size())
    state.current = state.surfaces[static_cast<std::size_t>(dialog.chosen_surface)].get();
  ads_printf("\nDateien: (%s) (%s) (%s)", settings.file45.c_str(), settings.file49.c_str(),
             settings.file58.c_str());
  return 1;
}

}  // namespace ov::terrain
