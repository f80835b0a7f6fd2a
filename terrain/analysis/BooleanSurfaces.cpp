/*
 * Combines two terrain surfaces into a new one by adding, subtracting, multiplying or dividing
 * their heights. The command reads the surfaces, lets the dialog collect the choices and passes
 * them to combine_surfaces. There each point of one surface is paired with the height interpolated
 * on the other at the same plan position. The result holds points only; no triangles are made
 * here. Surface 1 is remembered by name between runs to preselect it in the dialog.
 */
#include "terrain/analysis/BooleanSurfaces.h"

#include "platform/cad/ads/EntityList.h"
#include "platform/mfc/ComboBox.h"
#include "terrain/analysis/NewSurfaceFields.h"
#include "terrain/earthworks/SurfaceChoice.h"
#include "terrain/host/DialogText.h"
#include "terrain/host/DrawingContext.h"
#include "terrain/host/HostCalls.h"
#include "terrain/store/SurfaceDialogs.h"
#include "terrain/store/SurfaceStorage.h"
#include "terrain/store/SurveyPoints.h"
#include "terrain/tin/TriangleLocation.h"

namespace ov::terrain {
namespace {

// The order is that of the indexes in height_operator, since the dialog hands over only the
// position in the list.
constexpr const char* kOperatorNames[] = {"Addieren", "Subtrahieren", "Multiplizieren", "Dividieren"};
constexpr const char* kMissLayer = "DIFFDEFF";
constexpr double kMissRadius = 1.5;

double add(double a, double b) { return a + b; }
double subtract(double a, double b) { return a - b; }
double multiply(double a, double b) { return a * b; }
// Only a divisor of exactly 0 is replaced, which keeps the result finite: 5 / 0 gives 5 / 0.001 =
// 5000.
double divide(double a, double b) { return a / (b == 0.0 ? 0.001 : b); }

// Surface 1 of the last run, by name: the record may be gone by the next
// run (the list read again), the name finds its successor.
std::string& remembered_surface1() {
  static std::string name;
  return name;
}

// The height of the surface at the plan position; none off the surface. A
// surface combined with another of the same outline (or with itself) keeps
// every point of its border. A degenerate triangle gives 0.
std::optional<double> height_on(const DtmSurface& s, double x, double y) {
  // The hull is dereferenced without a check, so callers must have loaded it; combine_surfaces
  // tests both hulls before it gets here.
  const DtmTriangle* t = find_triangle_on_surface(*s.hull, x, y);
  if (!t) return std::nullopt;
  double z = 0.0;
  triangle_height(*t, x, y, z);
  return z;
}

// The circle is drawn at the point's own height, since no combined height exists there.
void mark_miss(const DtmPoint& p) {
  const double centre[3] = {p.x, p.y, p.z};
  ads_entmake(
      ResBufPtr(acutBuildList(RTDXF0, "CIRCLE", 8, kMissLayer, 10, centre, 40, kMissRadius, 0)).get());
  ads_printf("\nKein D\n");
}

}  // namespace

// An index outside 1 to 3 means addition. That covers 0 and also -1, which GetCurSel returns when
// nothing in the list is selected.
HeightOperator height_operator(int index) {
  switch (index) {
    case 1:
      return subtract;
    case 2:
      return multiply;
    case 3:
      return divide;
    default:
      return add;
  }
}

CSfBoolDialog::CSfBoolDialog(CWnd* parent) : TerrainDialog(kTemplateId, parent) {
  SetTemplate("BOOLsche Flächenverknüpfung", 260, 170);
  AddControl(-1, "Static", "Fläche 1", WS_VISIBLE, 7, 9, 60, 10);
  AddControl(kSurface1, "ComboBox", "", kTab | CBS_DROPDOWNLIST | WS_VSCROLL, 80, 7, 170, 80);
  AddControl(-1, "Static", "Operator", WS_VISIBLE, 7, 25, 60, 10);
  AddControl(kOperator, "ComboBox", "", kTab | CBS_DROPDOWN | WS_VSCROLL, 80, 23, 170, 80);
  AddControl(-1, "Static", "Fläche 2", WS_VISIBLE, 7, 41, 60, 10);
  AddControl(kSurface2, "ComboBox", "", kTab | CBS_DROPDOWN | WS_VSCROLL, 80, 39, 170, 80);
  AddControl(-1, "Button", "Ergebnis speichern in ", WS_VISIBLE | BS_GROUPBOX, 7, 58, 246, 48);
  AddControl(-1, "Static", "Flächenbezeichnung", WS_VISIBLE, 14, 72, 64, 10);
  AddControl(kName, "Edit", "", kTab | WS_BORDER | ES_AUTOHSCROLL, 80, 70, 165, 12);
  AddControl(-1, "Static", "Layer", WS_VISIBLE, 14, 88, 64, 10);
  AddControl(kLayer, "Edit", "", kTab | WS_BORDER | ES_AUTOHSCROLL, 80, 86, 165, 12);
  AddControl(kUse1, "Button", "Verwende Punkte der Fläche1", kTab | BS_AUTOCHECKBOX, 7, 112, 160, 12);
  AddControl(kUse2, "Button", "Verwende Punkte der Fläche2", kTab | BS_AUTOCHECKBOX, 7, 126, 160, 12);
  add_common_buttons(*this, 148);
}

BOOL CSfBoolDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  SurfaceState& state = working_surfaces();
  DtmSurface* first = nullptr;
  // Without a current surface the first one becomes current and is remembered as surface 1.
  // Otherwise the name from the last run decides the selection.
  if (!state.current && !state.surfaces.empty()) {
    state.current = state.surfaces.front().get();
    remembered_surface1() = state.current->name;
  }
  first = find_surface_by_name(remembered_surface1());
  fill_surface_combo(static_cast<CComboBox*>(GetDlgItem(kSurface1)), first);
  // Both lists start on the same surface, so the user has to change one of them to combine two
  // different ones.
  fill_surface_combo(static_cast<CComboBox*>(GetDlgItem(kSurface2)), first);
  auto* ops = static_cast<CComboBox*>(GetDlgItem(kOperator));
  for (const char* text : kOperatorNames) ops->AddString(ansi_to_wide(text).c_str());
  ops->SetCurSel(0);
  set_item_text(this, kName, default_surface_name());
  set_item_text(this, kLayer, default_surface_layer());
  CheckDlgButton(kUse1, BST_CHECKED);
  CheckDlgButton(kUse2, BST_CHECKED);
  return TRUE;
}

BOOL CSfBoolDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  return common_command(wParam) || CDialog::OnCommand(wParam, lParam);
}

void CSfBoolDialog::OnOK() {
  const std::string layer = dialog_surface_layer(*this, kLayer);
  const std::string name = dialog_surface_name(*this, kName);
  // Returning before CDialog::OnOK keeps the dialog open for another try, and choices is still
  // untouched at this point.
  if (!new_surface_names_acceptable(name, layer)) return;
  choices.name = name;
  choices.layer = layer;
  choices.surface1 = surface_of_combo(static_cast<CComboBox*>(GetDlgItem(kSurface1)));
  choices.surface2 = surface_of_combo(static_cast<CComboBox*>(GetDlgItem(kSurface2)));
  // The two check boxes become independent bits: either surface, both or neither can supply the
  // plan positions.
  choices.sources = (IsDlgButtonChecked(kUse1) == BST_CHECKED ? kPointsOfSurface1 : 0) |
                    (IsDlgButtonChecked(kUse2) == BST_CHECKED ? kPointsOfSurface2 : 0);
  choices.op = static_cast<CComboBox*>(GetDlgItem(kOperator))->GetCurSel();
  if (choices.surface1) remembered_surface1() = choices.surface1->name;
  CDialog::OnOK();
}

// Gives 1 only when the dialog was confirmed; with no surfaces or after a cancel it gives 0 and
// leaves choices as it was.
int run_bool_dialog(BoolChoices& choices) {
  if (working_surfaces().surfaces.empty()) return 0;
  CSfBoolDialog dialog(acad_main_wnd());
  if (dialog.DoModal() != IDOK) return 0;
  choices = dialog.choices;
  return 1;
}

// Both surfaces must be non-null, and they may be the same one. The new surface is created only
// after all heights have been computed. The return value is 0 only when that surface cannot be
// created; a missing boundary is reported on the command line and ends the work with 1.
int combine_surfaces(DtmSurface* surface1, DtmSurface* surface2, const std::string& name,
                     const std::string& layer, int sources, HeightOperator op) {
  const std::uint32_t parts = kLoadForce | kLoadPoints | kLoadTriangles | kLoadHull;
  load_surface_data(surface1, parts);
  if (surface2 != surface1) load_surface_data(surface2, parts);
  if (!surface1->hull || surface1->hull->empty()) {
    ads_printf("\nKeine Boundary für Fläche 1");
    return 1;
  }
  if (!surface2->hull || surface2->hull->empty()) {
    ads_printf("\nKeine Boundary für Fläche 2");
    return 1;
  }
  // One surface combined with itself gives its points once.
  bool take1 = (sources & kPointsOfSurface1) != 0;
  bool take2 = (sources & kPointsOfSurface2) != 0;
  // Both passes would visit the same positions, so the second is dropped. If only the second box
  // is checked, that pass still runs.
  if (surface1 == surface2 && take1) take2 = false;

  auto points = std::make_unique<DtmPointArray>();
  // The id is raised before use, so element ids begin at 2 while point numbers begin at 1: after
  // three points made is 3 and id is 4.
  std::uint32_t id = 1;
  std::int32_t made = 0;
  auto add_point = [&](const DtmPoint& at, double z) {
    DtmPoint& p = points->add();
    p.x = at.x;
    p.y = at.y;
    p.z = z;
    p.set_integer_number(++made);
    p.element_id = ++id;
  };
  if (take1 && surface1->points)
    for (const DtmPoint* p : surface1->points->points()) {
      // The height of surface 1 is the left operand in both passes, which matters for subtraction
      // and division. With 10 on surface 1 and 4 on surface 2, the result is 6 whichever surface
      // supplied the point.
      if (const std::optional<double> b = height_on(*surface2, p->x, p->y))
        add_point(*p, op(p->z, *b));
      else
        mark_miss(*p);
    }
  // Points of surface 2 that lie off surface 1 are left out without a mark; only the first pass
  // draws circles.
  if (take2 && surface2->points)
    for (const DtmPoint* q : surface2->points->points())
      if (const std::optional<double> a = height_on(*surface1, q->x, q->y)) add_point(*q, op(*a, q->z));

  DtmSurface* output = new_surface(layer.c_str(), name.c_str());
  if (!output) {
    ads_alert("Kann Fläche nicht anlegen");
    return 0;
  }
  working_surfaces().current = output;
  surface_id(*output, id);
  // Drawing has to come before the move below, which leaves points null.
  draw_points(*points, output->layer, true);
  output->points = std::move(points);
  // The points exist in memory from here on, and the flag records that for the loading functions.
  output->loaded_parts |= kLoadPoints;
  ads_printf("\r%d Punkte für Fläche %s berechnet.", made, output->name.c_str());
  return 1;
}

int cmd_boolean_surfaces() {
  ads_printf("\nBOOLSCHE Flächenoperationen");
  // The surface list must be read before it is tested, or a drawing with stored surfaces could
  // look empty.
  ensure_surfaces_read();
  if (working_surfaces().surfaces.empty()) {
    ads_alert("\nEs ist noch keine Fläche vorhanden");
    return 0;
  }
  BoolChoices choices;
  if (!run_bool_dialog(choices)) return 0;
  const HeightOperator op = height_operator(choices.op);
  // Either list can come back without a surface, and combine_surfaces uses both pointers
  // unchecked.
  if (!choices.surface1 || !choices.surface2) return 0;
  ads_printf("\nFläche 1:%s", choices.surface1->name.c_str());
  ads_printf("\nFläche 2:%s", choices.surface2->name.c_str());
  combine_surfaces(choices.surface1, choices.surface2, choices.name, choices.layer, choices.sources, op);
  return 0;
}

}  // namespace ov::terrain
