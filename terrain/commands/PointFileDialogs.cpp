/*
 * Lays out the two point dialogs in code and carries values between their controls and the caller.
 * The constructors describe the controls, OnInitDialog fills them once their windows exist, and
 * OnOK takes the answers over. PktFileDlg holds a reference to the caller's settings but keeps the
 * chosen file in a member of its own until OK, while PnktEditDlg leaves its results in public
 * members for the caller. Combo box rows double as column codes and as positions in the list of
 * working surfaces, so both orders must be kept.
 */
#include "terrain/commands/PointFileDialogs.h"

#include <climits>
#include <cstdlib>

#include "platform/mfc/ComboBox.h"
#include "platform/mfc/FileDialog.h"
#include "terrain/host/DialogText.h"
#include "terrain/host/DrawingContext.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/ModuleHelp.h"
#include "terrain/store/SurfaceStorage.h"

namespace ov::terrain {
namespace {

// Without CBS_SORT the rows stay in the order they were added, which the use of row numbers as
// codes and indexes depends on.
constexpr DWORD kDropDown = kTab | CBS_DROPDOWNLIST | WS_VSCROLL;
// The entry at index i is the label of column code i, so a change of order here would change the
// meaning of stored layouts.
constexpr const char* kColumnNames[kPointColumnCount] = {"Punktnummer", "Rechtswert", "Hochwert",
                                                         "Höhe",        "Code",       "leer"};
constexpr int kProductBitmap = 105;

// The cast is unchecked: the id must be that of a combo box, and the dialog's windows must already
// exist.
CComboBox* combo(CWnd* dialog, int id) { return static_cast<CComboBox*>(dialog->GetDlgItem(id)); }

}  // namespace

// ---- PktFileDlg ---------------------------------------------------------------------------------

PktFileDlg::PktFileDlg(PointFileSettings& settings, CWnd* parent)
    : TerrainDialog(kTemplateId, parent), settings_(settings), file_(settings.file) {
  static_assert(kProductBitmap == 105);
  SetTemplate("Punkte aus Datei einlesen", 300, 190);
  AddControl(-1, "Button", "Punktnummer", WS_VISIBLE | BS_GROUPBOX, 7, 7, 100, 70);
  const char* types[kPointNumberTypes] = {"&Ganzzahl", "&Dezimalzahl", "Text (<&8)", "Text (&lang)"};
  // WS_GROUP on the first button alone joins all four into one group that excludes one another.
  // They stand at 19, 33, 47 and 61.
  for (int i = 0; i < kPointNumberTypes; ++i)
    AddControl(kTypes[i], "Button", types[i], kTab | BS_AUTORADIOBUTTON | (i == 0 ? WS_GROUP : 0), 14,
               19 + 14 * i, 86, 12);
  AddControl(-1, "Button", "Reihenfolge in Datei", WS_VISIBLE | BS_GROUPBOX, 114, 7, 179, 90);
  const char* labels[kPointFields] = {"Pos. &1:", "Pos. 2:", "Pos. 3:", "Pos. 4:", "Pos. 5:"};
  for (int i = 0; i < kPointFields; ++i) {
    AddControl(-1, "Static", labels[i], WS_VISIBLE, 121, 21 + 15 * i, 40, 10);
    // The height of 80 includes the list that drops down, not just the closed box.
    AddControl(kColumns[i], "ComboBox", "", kDropDown, 165, 19 + 15 * i, 120, 80);
  }
  AddControl(-1, "Button", "RELIEF-&Fläche", WS_VISIBLE | BS_GROUPBOX, 7, 100, 286, 30);
  AddControl(kSurfaces, "ComboBox", "", kDropDown, 14, 112, 272, 80);
  AddControl(kChooseFile, "Button", "&Punktdatei wählen...", kTab, 7, 140, 100, 14);
  // Starts disabled; choose_file enables it.
  AddControl(IDOK, "Button", "&Start...", kTab | BS_DEFPUSHBUTTON | WS_DISABLED, 7, 168, 60, 14);
  AddControl(IDCANCEL, "Button", "&Abbruch", kTab, 72, 168, 60, 14);
  AddControl(kHelp, "Button", "&Hilfe", kTab, 137, 168, 60, 14);
  add_logo(*this, 250, 140);
}

BOOL PktFileDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  const int type = settings_.layout.number_type;
  // Clears the buttons from the first id to the last before setting one, so the ids must ascend. A
  // type out of range shows as the first.
  CheckRadioButton(kTypes[0], kTypes[kPointNumberTypes - 1], kTypes[type >= 0 && type < 4 ? type : 0]);
  for (int i = 0; i < kPointFields; ++i) {
    CComboBox* list = combo(this, kColumns[i]);
    for (const char* name : kColumnNames) list->AddString(ansi_to_wide(name).c_str());
    list->SetCurSel(settings_.layout.columns[static_cast<std::size_t>(i)]);
  }
  CComboBox* surfaces = combo(this, kSurfaces);
  // Rows follow the list of working surfaces one to one, which OnOK uses to get from the row back
  // to the surface. Without a current surface no row is selected.
  int row = 0;
  for (const auto& surface : working_surfaces().surfaces) {
    surfaces->AddString(ansi_to_wide(surface->name).c_str());
    if (surface.get() == working_surfaces().current) surfaces->SetCurSel(row);
    ++row;
  }
  return TRUE;
}

BOOL PktFileDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  // Asked first, so help and logo clicks do not reach the base class, which handles the rest, OK
  // and Cancel included.
  if (help_or_logo_clicked(kHelp, id, HIWORD(wParam))) return TRUE;
  if (id == kChooseFile) {
    choose_file();
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

void PktFileDlg::choose_file() {
  const std::string filter =
      "ASCII-Dateien (*.asc) |*.asc|Textdateien (*.txt) |*.txt|Alle Dateien (*.*) |*.*||";
  CFileDialog dialog(TRUE, "asc", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, filter.c_str(), this);
  // Kept in a variable because the dialog stores only the pointer, which must stay valid through
  // DoModal.
  const std::string title = ansi_to_wide("Punktdatei wählen...");
  dialog.m_ofn.lpstrTitle = title.c_str();
  // Cancelling keeps a file chosen earlier.
  if (dialog.DoModal() != IDOK) return;
  file_ = wide_to_ansi(dialog.GetPathName().GetString());
  GetDlgItem(IDOK)->EnableWindow(TRUE);
}

void PktFileDlg::OnOK() {
  for (int i = 0; i < kPointFields; ++i) {
    const int chosen = combo(this, kColumns[i])->GetCurSel();
    // GetCurSel answers -1 when nothing is selected; such a position counts as empty.
    settings_.layout.columns[static_cast<std::size_t>(i)] = chosen >= 0 ? chosen : kColumnEmpty;
  }
  for (int type = 0; type < kPointNumberTypes; ++type)
    if (IsDlgButtonChecked(kTypes[type]) == BST_CHECKED) settings_.layout.number_type = type;
  settings_.file = file_;
  const int row = combo(this, kSurfaces)->GetCurSel();
  const auto& surfaces = working_surfaces().surfaces;
  // With no row selected the surface set by the caller stays.
  if (row >= 0 && static_cast<std::size_t>(row) < surfaces.size())
    settings_.surface = surfaces[static_cast<std::size_t>(row)].get();
  CDialog::OnOK();
}

int run_point_file_dialog(PointFileSettings& settings) {
  ensure_surfaces_read();
  if (working_surfaces().surfaces.empty()) return 0;
  PktFileDlg dialog(settings, acad_main_wnd());
  return dialog.DoModal() == IDOK ? 1 : 0;
}

// ---- PnktEditDlg --------------------------------------------------------------------------------

PnktEditDlg::PnktEditDlg(std::string number_, int code_, PointNumberKind kind, CWnd* parent)
    : TerrainDialog(kTemplateId, parent), number(std::move(number_)), code(code_), kind_(kind) {
  SetTemplate("Punkt editieren", 200, 90);
  AddControl(-1, "Static", "Punktnummer:", WS_VISIBLE, 7, 9, 60, 10);
  AddControl(kNumber, "Edit", "", kTab | WS_BORDER | ES_AUTOHSCROLL, 70, 7, 80, 12);
  AddControl(-1, "Static", "Punktcode:", WS_VISIBLE, 7, 27, 60, 10);
  AddControl(kCode, "Edit", "", kTab | WS_BORDER | ES_AUTOHSCROLL, 70, 25, 80, 12);
  AddControl(IDOK, "Button", "OK", kTab | BS_DEFPUSHBUTTON, 7, 68, 50, 14);
  AddControl(IDCANCEL, "Button", "&Abbruch", kTab, 62, 68, 50, 14);
  AddControl(kHelp, "Button", "&Hilfe", kTab, 117, 68, 50, 14);
  add_logo(*this, 155, 5);
}

BOOL PnktEditDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDlgItemText(kNumber, ansi_to_wide(number).c_str());
  SetDlgItemInt(kCode, static_cast<UINT>(code), TRUE);
  return TRUE;
}

BOOL PnktEditDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (help_or_logo_clicked(kHelp, LOWORD(wParam), HIWORD(wParam))) return TRUE;
  return CDialog::OnCommand(wParam, lParam);
}

void PnktEditDlg::OnOK() {
  // A code the point cannot hold would lose its high bits; a number of the
  // point's kind that is not typed whole would become another number.
  int typed_code = 0;
  // Returning before CDialog::OnOK keeps the dialog open, so the user can correct the entry.
  if (!read_integer_field(this, kCode, 0, static_cast<int>(kMaxPointCode), typed_code)) return;
  // The parsed values serve only as a check and are dropped; the text goes back to the caller,
  // whose take_number converts it. Both text kinds pass as typed.
  if (kind_ == PointNumberKind::Integer) {
    int whole = 0;
    if (!read_integer_field(this, kNumber, INT_MIN, INT_MAX, whole)) return;
  } else if (kind_ == PointNumberKind::Real) {
    double real = 0.0;
    if (!read_number_field(this, kNumber, -kLargestRealPointNumber, kLargestRealPointNumber, real)) return;
  }
  // Written after the last check, so a refused entry leaves both members unchanged.
  number = item_text(this, kNumber);
  code = typed_code;
  CDialog::OnOK();
}

}  // namespace ov::terrain
