/*
 * Merges one surface into another by way of their entities in the drawing. After the dialog both
 * surfaces are loaded and checked; then the base gives up its triangles and the points under the
 * cutting surface, and the cutting surface's points and lines are redrawn on the base's layer with
 * ids from the base's counter. The data in memory is out of date after that, so the base is loaded
 * again by force before it is triangulated. The order of the steps matters, as later ones rely on
 * entity names cleared and ids given by earlier ones.
 */
#include "terrain/analysis/SurfaceMerge.h"

#include "platform/cad/ads/EntityList.h"
#include "platform/mfc/ComboBox.h"
#include "terrain/analysis/core/PointInHull.h"
#include "terrain/commands/TinCommands.h"
#include "terrain/commands/XdataRemoval.h"
#include "terrain/earthworks/SurfaceChoice.h"
#include "terrain/host/DialogText.h"
#include "terrain/host/DrawingContext.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/LayerLock.h"
#include "terrain/store/DtmData.h"
#include "terrain/store/LinePolylines.h"
#include "terrain/store/StorageNames.h"
#include "terrain/store/SurfaceDialogs.h"
#include "terrain/store/SurfaceEntities.h"
#include "terrain/store/SurfaceList.h"
#include "terrain/store/SurfaceStorage.h"
#include "terrain/store/SurfaceWriters.h"
#include "terrain/store/SurveyPoints.h"

namespace ov::terrain {
namespace {

// acdbEntDel toggles: a second call on the same name would bring the entity back. Clearing the
// name prevents that and also marks the point as gone for release_broken_lines.
void erase_entity(DtmEntityName& name) {
  if (name.none()) return;
  ads_name ent;
  to_name(name, ent);
  acdbEntDel(ent);
  name = {};
}

// Whether the parts a merge reads (points, triangles, hull) are loaded.
bool tin_parts_loaded(DtmSurface* s) {
  // Lines are left out on purpose of this test: a surface without any can still be merged, and the
  // code below checks the lines pointer itself.
  const std::uint32_t wanted = kLoadPoints | kLoadTriangles | kLoadHull;
  return (s->loaded_parts & wanted) == wanted && s->points && s->triangles && s->hull;
}

bool refuse_without_tin(DtmSurface* s) {
  if (tin_parts_loaded(s)) return false;
  char text[400];
  std::snprintf(text, sizeof text, "Zu Fläche %s ist noch kein TIN berechnet !\nAbbruch", s->name.c_str());
  ads_alert(text);
  return true;
}

// A line that lost a point no longer belongs to the surface: its polyline
// stays in the drawing as a plain one.
void release_broken_lines(DtmSurface& base) {
  // Must run after the point entities have been erased, because an empty entity name is how a lost
  // point is recognised. One lost point out of five is enough to strip the kDtmApp data from the
  // polyline and its vertices.
  if (!base.lines) return;
  for (const auto& line : base.lines->lines) {
    if (!line->polyline_entity) continue;
    bool broken = false;
    for (const DtmLineVertex& v : line->vertices) broken |= !v.point || v.point->point_entity.none();
    if (!broken) continue;
    remove_xdata(*line->polyline_entity, kDtmApp);
    for (const DtmLineVertex& v : line->vertices)
      if (v.vertex_entity) remove_xdata(*v.vertex_entity, kDtmApp);
  }
}

}  // namespace

CSfMeltDlg::CSfMeltDlg(DtmSurface*& cutting, DtmSurface*& base, CWnd* parent)
    : TerrainDialog(kTemplateId, parent), cutting_(cutting), base_(base) {
  SetTemplate("Flächen verschmelzen", 250, 150);
  AddControl(-1, "Button", "&schneidende Fläche", WS_VISIBLE | BS_GROUPBOX, 7, 4, 236, 30);
  AddControl(kCutting, "ComboBox", "", kTab | CBS_DROPDOWNLIST | WS_VSCROLL, 14, 15, 160, 80);
  AddControl(kPickCutting, "Button", "Element>", kTab, 180, 14, 55, 14);
  AddControl(-1, "Button", "einrechnen in &Grundfläche", WS_VISIBLE | BS_GROUPBOX, 7, 38, 236, 30);
  AddControl(kBase, "ComboBox", "", kTab | CBS_DROPDOWNLIST | WS_VSCROLL, 14, 49, 160, 80);
  AddControl(kPickBase, "Button", "Element>", kTab, 180, 48, 55, 14);
  AddControl(-1, "Static", "Die schneidende Fläche wird in die Grundfläche ein-\ngerechnet.", WS_VISIBLE, 7,
             74, 236, 18);
  AddControl(-1, "Static", "WARNUNG: Die schneidende Fläche wird glöscht!", WS_VISIBLE, 7, 94, 236, 10);
  add_common_buttons(*this, 128);
  SetDlgItemText(IDOK, "&Start...");
}

BOOL CSfMeltDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDlgItemText(IDOK, "&Start...");
  fill_surface_combo(static_cast<CComboBox*>(GetDlgItem(kCutting)), cutting_);
  fill_surface_combo(static_cast<CComboBox*>(GetDlgItem(kBase)), base_);
  update_start();
  return TRUE;
}

void CSfMeltDlg::read_choices() {
  cutting_ = surface_of_combo(static_cast<CComboBox*>(GetDlgItem(kCutting)));
  base_ = surface_of_combo(static_cast<CComboBox*>(GetDlgItem(kBase)));
}

// Compares list positions, which works because both lists are filled by the same function. Two
// lists without a selection both give -1 and so keep the button disabled.
void CSfMeltDlg::update_start() {
  const int cutting = static_cast<CComboBox*>(GetDlgItem(kCutting))->GetCurSel();
  const int base = static_cast<CComboBox*>(GetDlgItem(kBase))->GetCurSel();
  GetDlgItem(IDOK)->EnableWindow(cutting != base);
}

BOOL CSfMeltDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (common_command(wParam)) return TRUE;
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  if (code == CBN_SELCHANGE && (id == kCutting || id == kBase)) {
    update_start();
    return TRUE;
  }
  if (code == BN_CLICKED && (id == kPickCutting || id == kPickBase)) {
    read_choices();
    // Both pick buttons end the dialog with the same code, so the one pressed is kept here for
    // run_merge_dialog to read after DoModal.
    picking = id;
    EndDialog(kPickResult);
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

void CSfMeltDlg::OnOK() {
  read_choices();
  EndDialog(IDOK);
}

// Repeats until the dialog ends with something other than a pick. A failed pick changes nothing,
// and the choices last because the dialog writes into the caller's variables.
int run_merge_dialog(DtmSurface*& cutting, DtmSurface*& base) {
  for (;;) {
    CSfMeltDlg dialog(cutting, base, acad_main_wnd());
    const INT_PTR result = dialog.DoModal();
    if (result != CSfMeltDlg::kPickResult) return result == IDOK ? 1 : 0;
    DtmSurface* picked = nullptr;
    if (pick_surface_by_element(picked) == RTNORM && picked)
      (dialog.picking == CSfMeltDlg::kPickCutting ? cutting : base) = picked;
  }
}

int cmd_merge_surfaces() {
  ensure_surfaces_read();
  SurfaceState& state = working_surfaces();
  if (state.surfaces.empty()) return 0;
  DtmSurface* cutting = state.current;
  DtmSurface* base = nullptr;
  if (!run_merge_dialog(cutting, base)) return 0;
  // The dialog's button compares list positions only, so a missing choice is caught here.
  if (!cutting || !base || cutting == base) return 0;
  const std::uint32_t wanted = kLoadPoints | kLoadLines | kLoadTriangles | kLoadHull;
  load_surface_data(cutting, wanted);
  load_surface_data(base, wanted);
  // Both refusals come before the first change to the drawing.
  if (refuse_without_tin(cutting) || refuse_without_tin(base)) return 0;
  ads_printf("\nFläche 1:%s in Fläche 2:%s einrechnen..", cutting->name.c_str(), base->name.c_str());
  std::uint32_t id = surface_id(*base, 0);
  ads_printf("\nNext-ID 2:%d", static_cast<int>(id));
  // The hull goes with the triangles: keep the cutting surface's own.
  double min[2], max[2];
  // The bounds are worked out once here and passed along with the hull for each base point tested
  // below.
  hull_bounds(*cutting->hull, min, max);
  // Freeing the triangles locks the layer again: the points go after it.
  if (!free_triangles(*base)) return 0;
  {
    LayerEditScope edit(base->layer);
    for (DtmPoint* p : base->points->points()) {
      const double at[2] = {p->x, p->y};
      if (point_in_hull(at, *cutting->hull, min, max)) erase_entity(p->point_entity);
    }
    release_broken_lines(*base);
  }
  {
    LayerEditScope edit(cutting->layer);
    for (DtmPoint* p : cutting->points->points()) {
      // New ids start above the base's counter, so they do not meet ids already counted there. The
      // old entity goes because draw_points makes a new one on the base's layer.
      p->element_id = ++id;
      erase_entity(p->point_entity);
    }
  }
  ads_printf("\nFüge %d Punkte der Fläche 1 in Fläche 2 hinzu..", static_cast<int>(cutting->points->count()));
  {
    LayerEditScope edit(base->layer);
    draw_points(*cutting->points, base->layer, true);
    if (cutting->lines)
      for (const auto& line : cutting->lines->lines)
        write_line_polyline(*line, base->layer, line->kind & 3, ++id);
  }
  surface_id(*base, id);
  if (!delete_surface_entities(*cutting)) return 0;
  // cutting must not be used from here on.
  remove_surface(cutting);
  // The parts already count as loaded, and base still holds the erased points and lacks the new
  // ones; kLoadForce makes the loader read them again.
  load_surface_data(base, kLoadForce | wanted);
  // cmd_triangulate takes no argument, so the base has to be the current surface before the call.
  state.current = base;
  cmd_triangulate();
  return 0;
}

}  // namespace ov::terrain
