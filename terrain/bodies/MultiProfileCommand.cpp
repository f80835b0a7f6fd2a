/*
 * Lets the user collect cross sections by station, from the drawing or from a REB file, and draws
 * the lines of a body that runs through them along an axis. The command shows one dialog object in
 * a loop: a pick in the drawing ends the dialog with its own result code, the command carries out
 * the pick and shows the dialog again. Axis, sections and step are members of that object and so
 * outlast each closing. The list control shows the sections in the order of entries, and its row
 * number serves as index into them, so each change of entries must be followed by FillStationList.
 */
#include "terrain/bodies/MultiProfileCommand.h"

#include <optional>

#include "platform/cad/ads/EntityList.h"
#include "platform/mfc/ComboBox.h"
#include "platform/mfc/DataExchange.h"
#include "platform/mfc/FileDialog.h"
#include "platform/mfc/ListCtrl.h"
#include "terrain/host/DialogText.h"
#include "terrain/host/DrawingContext.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/HostUtilities.h"
#include "terrain/host/ModuleHelp.h"
#include "terrain/host/SystemCalls.h"
#include "terrain/profiles/AxisPick.h"
#include "terrain/profiles/PolylineIo.h"
#include "terrain/tin/TinLog.h"

namespace ov::terrain {
namespace {

constexpr const char* kBoxTitle = "komplexer Profilkörper";
constexpr const char* kRebFilter = "REB D66 Datei (*.d66)|*.d66| Alle Dateien (*.*)|*.*||";
constexpr const char* kStationTaken = "Für die Station ist bereits ein Profil definiert.";
constexpr int kColumnWidth = 100;

int box(const char* text) { return message_box(text, kBoxTitle, MB_OK | MB_ICONWARNING); }

// "< Profil aus Zeichnung": a section for the station, its vertices taken
// relative to a reference point (x the offset, y the height).
void pick_station_section(CMultiProfDialog& dialog) {
  // Cancelling either pick, or an entity that yields no vertices, returns before the list is
  // touched, so the sections already collected stay.
  const std::string prompt = format_text("\nProfil wählen für Station %.3lf:", dialog.pick_station);
  ads_name entity;
  if (select_entity_of_type(prompt.c_str(), "POLYLINE;LWPOLYLINE", nullptr, entity) != RTNORM) return;
  ads_point reference;
  if (ads_getpoint(nullptr, "\nBezugspunkt:", reference) != RTNORM) return;
  VertexList profile = read_polyline_vertices(entity, nullptr, nullptr, nullptr, nullptr);
  if (!profile) return;
  // With the reference at (100, 50), a profile vertex at (103, 48) becomes offset 3 and height -2.
  for (StationVertex* v = profile.get(); v; v = v->next) {
    v->x -= reference[0];
    v->y -= reference[1];
  }
  // Counted before the entry is built, as the list is moved into it and would then be empty here.
  const int count = static_cast<int>(vertex_count(profile.get())) - 1;
  insert_by_station(dialog.entries, {std::move(profile), count, dialog.pick_station, 0});
}

}  // namespace

// ---- CMultiProfDialog -----------------------------------------------------------------

CMultiProfDialog::CMultiProfDialog(CWnd* parent) : TerrainDialog(kTemplateId, parent) {
  SetTemplate("komplexer Profilkörper", 340, 250);
  AddControl(kPickAxis, "Button", "< Achse wählen", kTab, 7, 7, 80, 14);
  AddControl(-1, "Static", "Achse Länge:", WS_VISIBLE, 96, 9, 50, 10);
  AddControl(kAxisLength, "Static", "*** m", WS_VISIBLE, 150, 9, 80, 10);
  AddControl(kStations, "SysListView32", "",
             kTab | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SINGLESEL, 7, 28, 230, 150);
  AddControl(-1, "Static", "Station:", WS_VISIBLE, 246, 30, 40, 10);
  AddControl(kStation, "Edit", "", kTab | WS_BORDER | ES_AUTOHSCROLL, 246, 42, 86, 12);
  AddControl(kPickSection, "Button", "< Profil aus Zeichnung", kTab, 246, 60, 86, 14);
  AddControl(kImport, "Button", "Profildaten aus Datei ...", kTab, 246, 78, 86, 14);
  AddControl(kAdd, "Button", "hinzu", kTab, 246, 100, 86, 14);
  AddControl(kChange, "Button", "ändern", kTab, 246, 118, 86, 14);
  AddControl(kDelete, "Button", "löschen", kTab, 246, 136, 86, 14);
  AddControl(-1, "Button", "Zwischenprofile", WS_VISIBLE | BS_GROUPBOX, 7, 184, 230, 30);
  AddControl(-1, "Static", "Schrittweite[m]", WS_VISIBLE, 14, 197, 70, 10);
  AddControl(kStep, "Edit", "", kTab | WS_BORDER | ES_AUTOHSCROLL, 90, 195, 64, 12);
  // Starts disabled; FillStationList enables it once there are both an axis and at least one
  // section.
  AddControl(IDOK, "Button", "Erzeugen", kTab | BS_DEFPUSHBUTTON | WS_DISABLED, 7, 228, 64, 14);
  AddControl(IDCANCEL, "Button", "Abbrechen", kTab, 78, 228, 64, 14);
  AddControl(kHelp, "Button", "&Hilfe", kTab, 149, 228, 64, 14);
  // SS_NOTIFY makes the static control report clicks, which OnCommand receives under its id.
  AddControl(kLogo, "Static", "", WS_VISIBLE | SS_NOTIFY, 282, 206, 50, 36);
}

// Runs again each time the command reopens the dialog after a pick, so the axis length and the
// rows are restored here from the members.
BOOL CMultiProfDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  auto* list = static_cast<CListCtrl*>(GetDlgItem(kStations));
  list->SetExtendedStyle(LVS_EX_FULLROWSELECT);
  list->InsertColumn(0, "Station", LVCFMT_LEFT, kColumnWidth);
  list->InsertColumn(1, "Profil", LVCFMT_LEFT, kColumnWidth);
  // Inserted at 1 again, this column pushes "Profil" one place to the right. Subitem 1, which
  // FillStationList fills with the count, is therefore "Stützpunkte".
  list->InsertColumn(1, ansi_to_wide("Stützpunkte").c_str(), LVCFMT_LEFT, kColumnWidth);
  if (axis) set_item_text(this, kAxisLength, format_text("%.3lf", axis_length));
  FillStationList();
  return TRUE;
}

void CMultiProfDialog::DoDataExchange(CDataExchange* dx) {
  // A station lies along the axis from its start, no farther than a REB
  // line can name (eight digits of millimetres).
  DDX_Text(dx, kStation, station_);
  DDV_MinMaxDouble(dx, station_, 0.0, kLastStation);
  // A step of 0 adds no intermediate profiles; any other splits the axis
  // into pieces of a centimetre at least (a smaller one would split it into
  // more vertices than a drawing holds).
  DDX_Text(dx, kStep, step);
  if (step != 0.0 || dx->HasDeferredRefusal()) DDV_MinMaxDouble(dx, step, kShortestStep, kLongestStep);
}

void CMultiProfDialog::FillStationList() {
  auto* list = static_cast<CListCtrl*>(GetDlgItem(kStations));
  // An emptied list shows no rows of entries that are gone, and builds nothing.
  if (entries.empty()) {
    list->DeleteAllItems();
    GetDlgItem(IDOK)->EnableWindow(FALSE);
    return;
  }
  // Sections alone are not enough to build: the button stays off until an axis has been picked.
  GetDlgItem(IDOK)->EnableWindow(axis != nullptr);
  list->DeleteAllItems();
  int row = 0;
  // Rows are appended in the order of entries and the list has no sort style, which is what lets
  // selected_row return an index into entries.
  for (const MultiProfileEntry& e : entries) {
    const int at = list->InsertItem(row++, format_text("%.3lf", e.station).c_str());
    list->SetItemText(at, 1, format_text("%d", e.count).c_str());
  }
}

int CMultiProfDialog::selected_row() const {
  const auto* list = static_cast<const CListCtrl*>(GetDlgItem(kStations));
  const int row = list->GetNextItem(-1, LVNI_SELECTED);
  // Answers -1 when no row is selected or the row has no entry behind it, so a caller can use any
  // other answer as an index without checking.
  return row >= 0 && static_cast<std::size_t>(row) < entries.size() ? row : -1;
}

// A new section is a copy of an existing one, the selected or else the first, placed at the
// station typed in. With an empty list there is nothing to copy, and the first section has to come
// from the drawing or from a file.
void CMultiProfDialog::add_entry() {
  if (entries.empty() || !UpdateData(TRUE)) return;
  const int row = selected_row();
  const double station = station_;
  if (station_taken(entries, station)) {
    box(kStationTaken);
    return;
  }
  // The copy is complete before the insertion, which may move the elements of entries and make
  // references to them invalid.
  MultiProfileEntry copy = copy_entry(entries[static_cast<std::size_t>(row < 0 ? 0 : row)]);
  copy.station = station;
  insert_by_station(entries, std::move(copy));
  FillStationList();
}

void CMultiProfDialog::change_entry() {
  if (entries.empty()) {
    ads_printf("\nKeine Liste zur Bearbeitung vorhanden.");
    return;
  }
  const int row = selected_row();
  if (row < 0) {
    ads_printf("\nKein Listeneintrag gewählt.");
    return;
  }
  if (!UpdateData(TRUE)) return;
  const double station = station_;
  // The entry itself is left out of the search, so confirming its present station is not refused
  // as taken.
  if (station_taken(entries, station, &entries[static_cast<std::size_t>(row)])) {
    box(kStationTaken);
    return;
  }
  // The entry is taken out and inserted again to keep the list ordered by station: with 0, 20 and
  // 50, changing 0 to 30 gives 20, 30, 50. The section is moved, not copied.
  MultiProfileEntry moved = std::move(entries[static_cast<std::size_t>(row)]);
  entries.erase(entries.begin() + row);
  moved.station = station;
  insert_by_station(entries, std::move(moved));
  FillStationList();
}

void CMultiProfDialog::delete_entry() {
  if (entries.empty()) return;
  const int row = selected_row();
  // Without a selection the first entry is deleted.
  entries.erase(entries.begin() + (row < 0 ? 0 : row));
  FillStationList();
}

void CMultiProfDialog::import_reb66_profiles() {
  const std::string filter = ansi_to_wide(kRebFilter);
  CFileDialog dialog(TRUE, "d66", nullptr, OFN_HIDEREADONLY, filter.c_str(), this);
  if (dialog.DoModal() != IDOK) return;
  const std::string path = wide_to_ansi(dialog.GetPathName().GetString());
  const std::optional<std::string> text = ansi_read_file(path.c_str());
  if (!text) {
    box("Die Datei konnte nicht geöffnet werden");
    return;
  }
  // The import is read and reduced in a list of its own. The entries in the dialog are replaced in
  // one step at the end, so each early return leaves them as they were.
  MultiProfileEntries imported = reb66_entries(*text);
  // A file without sections must not cost the user the sections he has.
  if (imported.empty()) {
    box("Die Datei enthält keine Profildaten der Datenart 66.");
    return;
  }
  const std::vector<unsigned> horizons = entry_horizons(imported);
  // With a single horizon there is nothing to choose and all imported sections stay.
  if (horizons.size() >= 2) {
    CMultiProfSelectHor select(horizons, this);
    // Without a horizon chosen the import is cancelled.
    if (select.DoModal() != IDOK) return;
    ads_printf("\nGewählter Horizont:%d\n", static_cast<int>(select.chosen));
    keep_horizon(imported, select.chosen);
  }
  // The imported sections replace the present ones; the two lists are not merged.
  entries = std::move(imported);
  FillStationList();
}

void CMultiProfDialog::end_for_pick(int code) {
  // Reads the fields before the dialog closes, so that station and step reappear when it is shown
  // again. An input that is refused keeps the dialog open, and this holds for the axis pick too,
  // although it does not use the station.
  if (!UpdateData(TRUE)) return;
  pick_station = station_;
  EndDialog(code);
}

BOOL CMultiProfDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case kPickAxis:
      end_for_pick(kPickAxisResult);
      return TRUE;
    case kPickSection:
      end_for_pick(kPickSectionResult);
      return TRUE;
    case kImport:
      import_reb66_profiles();
      return TRUE;
    case kAdd:
      add_entry();
      return TRUE;
    case kChange:
      change_entry();
      return TRUE;
    case kDelete:
      delete_entry();
      return TRUE;
    case kHelp:
      show_help();
      return TRUE;
    case kLogo:
      open_home_page();
      return TRUE;
    // OK and Cancel are among the commands passed on, so the base class ends the dialog for them.
    default:
      return CDialog::OnCommand(wParam, lParam);
  }
}

BOOL CMultiProfDialog::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header->idFrom == static_cast<UINT_PTR>(kStations) && header->code == NM_CLICK) {
    const int row = selected_row();
    // Puts the clicked row's station into the field, where it can be edited and applied to the
    // same row. A click that selects no row leaves the field as it is.
    if (row >= 0)
      set_item_text(this, kStation, format_text("%.3lf", entries[static_cast<std::size_t>(row)].station));
  }
  return CDialog::OnNotify(wParam, lParam, result);
}

// ---- CMultiProfSelectHor --------------------------------------------------------------

CMultiProfSelectHor::CMultiProfSelectHor(std::vector<unsigned> horizon_list, CWnd* parent)
    : TerrainDialog(kTemplateId, parent), horizons(std::move(horizon_list)) {
  SetTemplate("Horizont auswählen", 160, 70);
  AddControl(kHorizons, "ComboBox", "", kTab | CBS_DROPDOWNLIST | WS_VSCROLL, 7, 10, 146, 80);
  AddControl(IDOK, "Button", "OK", kTab | BS_DEFPUSHBUTTON, 7, 48, 64, 14);
  AddControl(IDCANCEL, "Button", "Abbrechen", kTab, 89, 48, 64, 14);
}

BOOL CMultiProfSelectHor::OnInitDialog() {
  CDialog::OnInitDialog();
  auto* combo = static_cast<CComboBox*>(GetDlgItem(kHorizons));
  // The box has no sort style, so its entries keep the order of horizons and the selected index in
  // OnOK fits the vector.
  for (unsigned h : horizons)
    combo->AddString(format_text("Horizontnummer: %d", static_cast<int>(h)).c_str());
  combo->SetCurSel(0);
  return TRUE;
}

void CMultiProfSelectHor::OnOK() {
  const int index = static_cast<const CComboBox*>(GetDlgItem(kHorizons))->GetCurSel();
  // Without a valid selection the dialog stays open, so a caller that gets IDOK can rely on chosen
  // being set.
  if (index < 0 || static_cast<std::size_t>(index) >= horizons.size()) return;
  chosen_index = index;
  chosen = horizons[static_cast<std::size_t>(index)];
  CDialog::OnOK();
}

// ---- the command ----------------------------------------------------------------------

int cmd_multi_profile_body() {
  // Made once outside the loop: created inside, it would lose axis, sections and step at each
  // pick.
  CMultiProfDialog dialog(acad_main_wnd());
  for (;;) {
    const INT_PTR result = dialog.DoModal();
    if (result == CMultiProfDialog::kPickAxisResult) {
      // A cancelled pick leaves the previous axis and its length in place, and the dialog comes
      // back either way.
      if (auto axis = pick_axis("\nAchse wählen:", AxisDirection::AskToReverse)) {
        dialog.axis = std::move(axis->vertices);
        dialog.axis_length = axis->length;
      }
      continue;
    }
    if (result == CMultiProfDialog::kPickSectionResult) {
      pick_station_section(dialog);
      continue;
    }
    // Any other result, such as Cancel, leaves the loop without drawing, and the collected
    // sections go with the dialog object.
    if (result == IDOK) build_multi_profile_body(dialog.axis.get(), dialog.entries, dialog.step);
    return 1;
  }
}

// The answer is 0 on each path, so it doesn't tell whether anything was drawn; the user learns of
// a failure from the message box or the command line.
int build_multi_profile_body(const StationVertex* axis, const MultiProfileEntries& entries, double step) {
  ads_printf("\nZeichne Profillinien...");
  if (!axis || entries.empty()) return 0;
  const MultiProfileLines body = multi_profile_lines(axis, entries, step);
  // All lines are computed before the first is written, so an error in the stationing leaves no
  // half-drawn body behind.
  if (body.zero_segment) {
    message_box("Fehler in Berechnung der Stationierungspunkte", kBoxTitle, MB_OK | MB_ICONERROR);
    return 0;
  }
  for (const VertexList& line : body.lines) {
    // A line needs two vertices to be drawn. A shorter one is reported and skipped while the
    // others are still written.
    if (vertex_count(line.get()) < 2) {
      ads_printf("\nPolylinie wurde nicht gezeichnet.");
      continue;
    }
    write_polyline_3d(line.get(), false);
  }
  return 0;
}

}  // namespace ov::terrain
