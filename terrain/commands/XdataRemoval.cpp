/*
 * Strips extended data from drawing entities through two commands, each led by a dialog. One takes
 * the registered applications the user picks and clears their data across the drawing; the other
 * takes one surface and an option saying how much of its terrain data goes. Both rely on
 * remove_xdata for a single entity. The dialogs hand back their result as list positions or flags,
 * so the order of the rows must match the order of the list behind them. Since the surfaces in
 * memory are built from this data, they are read again after terrain data was removed.
 */
#include "terrain/commands/XdataRemoval.h"

#include <cstring>

#include "platform/mfc/ComboBox.h"
#include "platform/mfc/ListBox.h"
#include "terrain/host/DialogText.h"
#include "terrain/host/DrawingContext.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/HostUtilities.h"
#include "terrain/host/LayerLock.h"
#include "terrain/host/ModuleHelp.h"
#include "terrain/store/DtmData.h"
#include "terrain/store/SurfaceStorage.h"

namespace ov::terrain {
namespace {

AppList registered_apps() {
  AppList apps;
  if (auto table = tbl_name_list("APPID")) {
    for (const ResBufPtr& entry : table->entries) {
      // Group 2 of a symbol table record holds its name. Inserting at the front reverses the
      // table, so A, B, C is listed as C, B, A.
      const std::string name = text_of(rb_find(2, entry.get()));
      if (!name.empty()) apps.insert(apps.begin(), {name, false});
    }
  }
  return apps;
}

const char* option_text(int option) {
  switch (option) {
    case kRemoveTriangleLinks:
      return "Lösche Dreiecksverbindungen";
    case kRemoveLineLinks:
      return "Lösche Dreiecksverbindungen und Bruchlinienbezüge";
    case kRemovePointData:
      return "Lösche Dreiecksverbindungen, Bruchlinienbezüge und Punktdatan";
    case kRemoveAllSurfaceData:
      return "Lösche alle RELIEF-Informationen der gewählten Fläche";
    default:
      return "Lösche nichts";
  }
}

// The lowest option at which an entity of the type loses its data; -1 for
// types that keep it (the point-number texts among them).
int first_option_for(const std::string& type) {
  if (type == "3DFACE") return kRemoveTriangleLinks;
  if (type == "POLYLINE") return kRemoveLineLinks;
  if (type == "POINT") return kRemovePointData;
  if (type == "INSERT") return kRemoveAllSurfaceData;
  return -1;
}

}  // namespace

// Drops the application's data from the entity: its 1001 group stays
// alone, which the host takes as the order to delete that data. False
// when the entity has none or cannot be written back.
bool remove_xdata(const DtmEntityName& name, const char* app) {
  ads_name ent;
  to_name(name, ent);
  ResBufPtr apps(acutBuildList(RTSTR, app, 0));
  // ads_entgetx returns extended data just for the applications named in its list, so app has to
  // be passed for the 1001 group to appear at all.
  ResBufPtr list(ads_entgetx(ent, apps.get()));
  resbuf* group = list.get();
  while (group &&
         !(group->restype == 1001 && group->resval.rstring && std::strcmp(group->resval.rstring, app) == 0))
    group = group->rbnext;
  if (!group) return false;
  // The tail is released first and the link cleared right after; otherwise the list would still
  // point at freed items when it is written back and when its owner releases it.
  acutRelRb(group->rbnext);
  group->rbnext = nullptr;
  return ads_entmod(list.get()) == RTNORM;
}

// ---- RmvEEDdlg ---------------------------------------------------------------------------------

RmvEEDdlg::RmvEEDdlg(AppList& apps, CWnd* parent) : TerrainDialog(kTemplateId, parent), apps_(apps) {
  SetTemplate("Extended Entity Data entfernen", 220, 170);
  AddControl(-1, "Button", "&Registrierte Anwendungen", WS_VISIBLE | BS_GROUPBOX, 7, 7, 150, 130);
  AddControl(kList, "ListBox", "", kTab | WS_BORDER | WS_VSCROLL | LBS_EXTENDEDSEL, 14, 19, 136, 110);
  AddControl(kSelectAll, "Button", "&Alles auswählen", kTab, 162, 19, 52, 14);
  AddControl(kClear, "Button", "Auswahl l&öschen", kTab, 162, 37, 52, 14);
  AddControl(IDOK, "Button", "OK", kTab | BS_DEFPUSHBUTTON, 7, 148, 50, 14);
  AddControl(IDCANCEL, "Button", "&Abbruch", kTab, 62, 148, 50, 14);
  AddControl(kHelp, "Button", "&Hilfe", kTab, 117, 148, 50, 14);
  add_logo(*this, 170, 100);
}

BOOL RmvEEDdlg::OnInitDialog() {
  CDialog::OnInitDialog();
  auto* list = static_cast<CListBox*>(GetDlgItem(kList));
  // Rows are added in the order of apps_ and the list box style has no LBS_SORT, so row i stands
  // for apps_[i]. OnOK depends on that.
  for (const AppListEntry& app : apps_) list->AddString(ansi_to_wide(app.name).c_str());
  return TRUE;
}

BOOL RmvEEDdlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (help_or_logo_clicked(kHelp, id, HIWORD(wParam))) return TRUE;
  if (id == kSelectAll || id == kClear) {
    const bool select = id == kSelectAll;
    auto* list = static_cast<CListBox*>(GetDlgItem(kList));
    // The last index is inclusive, and the count check keeps an empty list from passing -1.
    if (list->GetCount() > 0) list->SelItemRange(select, 0, list->GetCount() - 1);
    for (AppListEntry& app : apps_) app.selected = select;
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

void RmvEEDdlg::OnOK() {
  const auto* list = static_cast<CListBox*>(GetDlgItem(kList));
  // GetSel gives a positive value for a selected row, 0 for an unselected one and LB_ERR (-1) on
  // failure, so comparing with > 0 counts a failure as not selected. apps_ refers to the caller's
  // list, which therefore receives the choice directly.
  for (std::size_t i = 0; i < apps_.size(); ++i) apps_[i].selected = list->GetSel(static_cast<int>(i)) > 0;
  CDialog::OnOK();
}

int run_remove_xdata_dialog(AppList* apps) {
  if (!apps) return 0;
  RmvEEDdlg dialog(*apps, acad_main_wnd());
  return dialog.DoModal() == IDOK ? 1 : 0;
}

// ---- CRemoveSfEED ------------------------------------------------------------------------------

CRemoveSfEED::CRemoveSfEED(CWnd* parent) : TerrainDialog(kTemplateId, parent) {
  SetTemplate("RELIEF-Flächeninformationen löschen ", 300, 210);
  AddControl(kSurfaces, "ComboBox", "", kTab | CBS_DROPDOWNLIST | WS_VSCROLL, 7, 7, 200, 80);
  AddControl(-1, "Button", "Löschoptionen", WS_VISIBLE | BS_GROUPBOX, 7, 25, 200, 80);
  const char* labels[4] = {"Dreiecksverbindungen", "Dreiecksverbindungen und Bruchlinienbezüge",
                           "Dreiecksverbindungen, Bruchlinienbezüge\nund Punktdaten ",
                           "Alle RELIEF-Daten dieser Fläche"};
  // The button at index i stands for the SurfaceXdataOption of value i, so labels, kOptions and
  // the enum must keep the same order. WS_GROUP on the first button starts the group within which
  // the automatic radio buttons exclude one another.
  for (int i = 0; i < 4; ++i)
    AddControl(kOptions[i], "Button", labels[i], kTab | BS_AUTORADIOBUTTON | (i == 0 ? WS_GROUP : 0), 14,
               37 + 16 * i, 186, 14);
  AddControl(-1, "Static",
             "Dieser Befehl löscht Verknüpfungsdaten der gewählten RELIEF Fläche. \nDie grafischen "
             "Objekte bleiben erhalten, -  verlieren jedoch ihre in den EED-Datensätzen "
             "gespeicherte RELIEF-Information.",
             WS_VISIBLE, 7, 110, 286, 30);
  AddControl(-1, "Static",
             "Hinweis:\nBenutzen Sie diese Funktion falls die Datenintegrität der RELIEF-Fläche "
             "gestört ist, und Sie die Fläche aus den grafischen Daten neu aufbauen wollen.",
             WS_VISIBLE, 7, 145, 286, 30);
  AddControl(IDOK, "Button", "Daten Löschen", kTab | BS_DEFPUSHBUTTON, 7, 188, 60, 14);
  AddControl(IDCANCEL, "Button", "Abbrechen", kTab, 72, 188, 60, 14);
  AddControl(kHelp, "Button", "&Hilfe", kTab, 137, 188, 60, 14);
  add_logo(*this, 220, 7);
}

BOOL CRemoveSfEED::OnInitDialog() {
  CDialog::OnInitDialog();
  auto* list = static_cast<CComboBox*>(GetDlgItem(kSurfaces));
  int row = 0;
  // Each row number equals the surface's position in working_surfaces, which the command later
  // uses as an index. With no current surface nothing is preselected.
  for (const auto& s : working_surfaces().surfaces) {
    list->AddString(ansi_to_wide(s->name).c_str());
    if (s.get() == working_surfaces().current) list->SetCurSel(row);
    ++row;
  }
  CheckRadioButton(kOptions[0], kOptions[3], kOptions[0]);
  return TRUE;
}

BOOL CRemoveSfEED::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (help_or_logo_clicked(kHelp, LOWORD(wParam), HIWORD(wParam))) return TRUE;
  return CDialog::OnCommand(wParam, lParam);
}

void CRemoveSfEED::OnOK() {
  // The controls are read before CDialog::OnOK closes the dialog, since the command looks at these
  // two members after DoModal returns. GetCurSel gives -1 when no row is chosen.
  surface = static_cast<CComboBox*>(GetDlgItem(kSurfaces))->GetCurSel();
  for (int i = 0; i < 4; ++i)
    if (IsDlgButtonChecked(kOptions[i]) == BST_CHECKED) option = i;
  CDialog::OnOK();
}

// ---- commands ----------------------------------------------------------------------------------

int cmd_remove_xdata() {
  AppList apps = registered_apps();
  if (!run_remove_xdata_dialog(&apps)) return RTNORM;
  bool terrain_data = false;
  for (const AppListEntry& app : apps) {
    if (!app.selected) continue;
    ads_printf("\nEntferne EED-Daten Applikation:%s", app.name.c_str());
    // The selection filter treats the 1001 string as a wildcard pattern, hence literal_pattern
    // here; remove_xdata gets the plain name because it compares with strcmp.
    const std::vector<DtmEntityName> names =
        select_all(ResBufPtr(acutBuildList(-3, 1001, literal_pattern(app.name).c_str(), 0)));
    if (names.empty()) continue;
    ads_printf(" %d Objekte", static_cast<int>(names.size()));
    for (const DtmEntityName& name : names) remove_xdata(name, app.name.c_str());
    // Reached just for applications whose data was found on some entity, so picking the terrain
    // application in a drawing without such data does not cause a regeneration.
    terrain_data |= app.name == kDtmApp;
  }
  // The surface list names entities that lost their data: read it anew.
  if (terrain_data) cmd_regen();
  return RTNORM;
}

int cmd_remove_surface_xdata() {
  // The dialog fills its list from the surfaces in memory, so they must have been read before the
  // empty check and before it opens.
  ensure_surfaces_read();
  if (working_surfaces().surfaces.empty()) {
    ads_printf("\nDie Zeichnung enthält keine RELIEF Daten");
    return RTNORM;
  }
  CRemoveSfEED dialog(acad_main_wnd());
  if (dialog.DoModal() != IDOK) return RTNORM;
  const auto& surfaces = working_surfaces().surfaces;
  // Covers OK without a chosen surface, where the position is -1, before it is used as an index.
  if (dialog.surface < 0 || static_cast<std::size_t>(dialog.surface) >= surfaces.size()) return RTNORM;
  const DtmSurface& surface = *surfaces[static_cast<std::size_t>(dialog.surface)];
  ads_printf("\n%s\n", option_text(dialog.option));
  ads_printf("\nGewählte RELIEF-Fläche:%s", surface.name.c_str());
  const std::string layer = surface.layer;
  // The host refuses to change or erase entities on a locked layer, so this comes before the loop.
  unlock_layer(layer.c_str());

  int removed = 0;
  {
    // The inner block ends this scope before the surfaces are read again below.
    LayerEditScope edit(layer);
    for (const DtmEntityName& name : select_surface_entities(nullptr, layer)) {
      ResBufPtr list = entget_dtm(name);
      const int first = first_option_for(text_of(rb_find(0, list.get())));
      // An entity is touched when the chosen option reaches its own level. With option 1, a 3DFACE
      // (0) and a POLYLINE (1) lose their data, while a POINT (2) and an INSERT (3) are skipped; a
      // TEXT (-1) is skipped under every option.
      if (first < 0 || dialog.option < first) continue;
      if (first == kRemoveAllSurfaceData) {
        // The definition insert is erased as a whole instead of being stripped; like the other
        // entities it counts only when the call succeeds.
        if (erase_entities({name})) ++removed;
      } else if (remove_xdata(name, kDtmApp)) {
        ++removed;
      }
    }
  }
  ads_printf("\n%d EED-Datensätze entfernt", removed);
  read_surfaces();
  return RTNORM;
}

}  // namespace ov::terrain
