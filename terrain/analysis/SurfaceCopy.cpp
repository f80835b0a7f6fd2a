/*
 * Copies a surface by duplicating the entities on its layer in place and rewriting the duplicates.
 * A dialog supplies the source, the new name and the new layer; the host's copy command then makes
 * the duplicates, and each is moved to the new layer, with definition inserts also taking the new
 * name. The new layer must exist before the copying starts. Afterwards the surfaces are read again
 * from the drawing, which is how the copy enters the working list.
 */
#include "terrain/analysis/SurfaceCopy.h"

#include "platform/cad/ads/EntityList.h"
#include "platform/cad/ads/SelectionSet.h"
#include "platform/mfc/ComboBox.h"
#include "terrain/analysis/NewSurfaceFields.h"
#include "terrain/earthworks/SurfaceChoice.h"
#include "terrain/host/DialogText.h"
#include "terrain/host/DrawingContext.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/HostUtilities.h"
#include "terrain/host/LayerLock.h"
#include "terrain/host/SystemCalls.h"
#include "terrain/store/DtmData.h"
#include "terrain/store/StorageNames.h"
#include "terrain/store/SurfaceDialogs.h"
#include "terrain/store/SurfaceEntities.h"
#include "terrain/store/SurfaceList.h"
#include "terrain/tin/TinLog.h"

namespace ov::terrain {
namespace {

// Puts a copied entity on the new layer; a copied definition insert gets
// the new surface name.
void adopt_copy(const ads_name ent, const std::string& name, const std::string& layer) {
  // The list is fetched with its extended data, because an insert keeps the surface name there as
  // its first 1000 string. The edits touch only this list until ads_entmod writes it back.
  ResBufPtr list = entget_dtm(ent);
  if (!list) return;
  if (resbuf* group8 = rb_find(8, list.get())) rbSetString(group8, layer);
  const resbuf* type = rb_find(0, list.get());
  if (type && type->resval.rstring && std::string(type->resval.rstring) == "INSERT")
    if (resbuf* surface_name = first_item_of(dtm_items(list.get()), 1000)) rbSetString(surface_name, name);
  ads_entmod(list.get());
}

}  // namespace

CSfCopyDlg::CSfCopyDlg(CWnd* parent) : TerrainDialog(kTemplateId, parent) {
  SetTemplate("Flächenkopie", 250, 100);
  AddControl(-1, "Static", "Zu kopierende Fläche", WS_VISIBLE, 7, 9, 75, 10);
  AddControl(kSurface, "ComboBox", "", kTab | CBS_DROPDOWNLIST | WS_VSCROLL, 85, 7, 155, 80);
  AddControl(-1, "Static", "Neuer Flächenname", WS_VISIBLE, 7, 27, 75, 10);
  AddControl(kName, "Edit", "", kTab | WS_BORDER | ES_AUTOHSCROLL, 85, 25, 155, 12);
  AddControl(-1, "Static", "Neuer Layer", WS_VISIBLE, 7, 45, 75, 10);
  AddControl(kLayer, "Edit", "", kTab | WS_BORDER | ES_AUTOHSCROLL, 85, 43, 155, 12);
  AddControl(IDOK, "Button", "OK", kTab | BS_DEFPUSHBUTTON, 7, 78, 50, 14);
  AddControl(IDCANCEL, "Button", "Abbrechen", kTab, 62, 78, 50, 14);
  AddControl(CSfSel::kHelp, "Button", "&Hilfe", kTab, 117, 78, 50, 14);
  AddControl(CSfSel::kLogo, "Static", "", WS_VISIBLE | SS_BITMAP | SS_NOTIFY, 200, 72, 40, 20);
}

BOOL CSfCopyDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SurfaceState& state = working_surfaces();
  // Without a current surface the first one becomes current, so that the combo box has an entry to
  // preselect.
  if (!state.current && !state.surfaces.empty()) state.current = state.surfaces.front().get();
  fill_surface_combo(static_cast<CComboBox*>(GetDlgItem(kSurface)), state.current);
  set_item_text(this, kName, default_surface_name());
  set_item_text(this, kLayer, default_surface_layer());
  return TRUE;
}

BOOL CSfCopyDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  return common_command(wParam) || CDialog::OnCommand(wParam, lParam);
}

void CSfCopyDlg::OnOK() {
  const std::string new_layer = dialog_surface_layer(*this, kLayer);
  const std::string new_name = dialog_surface_name(*this, kName);
  // Returning without CDialog::OnOK keeps the dialog open for another try. The result members are
  // set only after this check, so they never hold refused names.
  if (!new_surface_names_acceptable(new_name, new_layer)) return;
  name = new_name;
  layer = new_layer;
  surface = surface_of_combo(static_cast<CComboBox*>(GetDlgItem(kSurface)));
  CDialog::OnOK();
}

int run_copy_dialog(DtmSurface*& surface, std::string& name, std::string& layer) {
  if (working_surfaces().surfaces.empty()) {
    message_box("Es ist noch keine RELIEF-Fläche vorhanden.", "Altivex", MB_OK | MB_ICONINFORMATION);
    return 0;
  }
  // The dialog preselects the current surface, so the caller's choice is passed to it this way.
  if (surface) working_surfaces().current = surface;
  CSfCopyDlg dialog(acad_main_wnd());
  if (dialog.DoModal() != IDOK) return 0;
  // The caller's variables change only after OK; a cancel leaves them as they were.
  surface = dialog.surface;
  name = dialog.name;
  layer = dialog.layer;
  return 1;
}

int copy_surface_entities(DtmSurface* surface, const std::string& name, const std::string& layer) {
  if (!surface) {
    ads_printf("\nUngültige Fläche angewählt!");
    return 0;
  }
  ads_name set;
  // Takes its entities by the surface's layer. From here on each way out has to free the set.
  if (select_surface_set(nullptr, surface->layer, set) != RTNORM) return 0;
  // The copies are moved to the new layer one by one after the host made
  // them: without the layer they would stay on the source layer, twice.
  if (!make_layer_like_current(layer.c_str())) {
    acedSSFree(set);
    ads_alert(format_text("Kann Layer %s nicht anlegen", layer.c_str()).c_str());
    return 0;
  }
  {
    QuietCommands quiet;
    // The copies first land on the source layer and are modified there, which a locked layer would
    // refuse.
    unlock_layer(surface->layer.c_str());
    // Remembers the end of the drawing before the copy. New entities are appended, so whatever
    // follows this one is a copy, and the originals are never renamed.
    ads_name last = {0, 0};
    acdbEntLast(last);
    const double origin[3] = {0, 0, 0};
    // The empty string ends the selection. Base point and target are both the origin, so the
    // displacement is zero and the copies lie exactly on the originals.
    ads_command(RTSTR, "_copy", RTPICKS, set, RTSTR, "", RT3DPOINT, origin, RT3DPOINT, origin, 0);
    ads_name ent = {last[0], last[1]};
    // Begins after the remembered entity and runs until acdbEntNext finds no more; if the command
    // made no copies, the body never runs.
    for (int status = acdbEntNext(last, ent); status == RTNORM; status = acdbEntNext(ent, ent))
      adopt_copy(ent, name, layer);
    acedSSFree(set);
  }
  lock_layer(surface->layer.c_str());
  return 1;
}

int cmd_copy_surface() {
  ensure_surfaces_read();
  SurfaceState& state = working_surfaces();
  if (state.surfaces.empty()) {
    ads_printf("\nKeine Fläche vorhanden. Abbruch");
    return 0;
  }
  // Falls back to the first surface, which exists because an empty list was turned away above. The
  // user can still choose another in the dialog.
  DtmSurface* surface = state.current ? state.current : state.surfaces.front().get();
  std::string name, layer;
  if (!run_copy_dialog(surface, name, layer)) return 0;
  if (!copy_surface_entities(surface, name, layer)) return 0;
  // The copy exists only as entities so far; reading the surfaces again brings it into the list.
  read_surfaces();
  return 0;
}

}  // namespace ov::terrain
