/*
 * Turns the steepness of a triangulated surface into the heights of a new surface. The command
 * asks for the input and the new name and layer, loads the triangles, and computes one point per
 * triangle in memory. Only when that is done does it create the output surface, draw the points
 * and hand them over, so a failure while loading leaves no empty surface behind. The new surface
 * then becomes the current one.
 */
#include "terrain/analysis/DerivedSurface.h"

#include <algorithm>
#include <cmath>

#include "platform/mfc/ComboBox.h"
#include "terrain/analysis/NewSurfaceFields.h"
#include "terrain/earthworks/SurfaceChoice.h"
#include "terrain/host/DialogText.h"
#include "terrain/host/DrawingContext.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/SystemCalls.h"
#include "terrain/store/SurfaceDialogs.h"
#include "terrain/store/SurfaceStorage.h"
#include "terrain/store/SurveyPoints.h"
#include "terrain/tin/TriangleLocation.h"

namespace ov::terrain {
namespace {

// Height for triangles without a usable tangent. It fits the limit in slope_tangent: a unit normal
// with z = 0.001 has a tangent of almost exactly 1 / 0.001 = 1000.
constexpr double kSteepHeight = 1000.0;

}  // namespace

CSfDeriveDialog::CSfDeriveDialog(CWnd* parent) : TerrainDialog(kTemplateId, parent) {
  SetTemplate("Differentialfläche erstellen", 250, 110);
  AddControl(-1, "Static", "Eingabefläche", WS_VISIBLE, 7, 9, 60, 10);
  AddControl(kInput, "ComboBox", "", kTab | CBS_DROPDOWNLIST | WS_VSCROLL, 80, 7, 160, 80);
  AddControl(-1, "Button", "Ausgabefläche", WS_VISIBLE | BS_GROUPBOX, 7, 26, 236, 50);
  AddControl(-1, "Static", "Bezeichnung", WS_VISIBLE, 14, 40, 60, 10);
  AddControl(kName, "Edit", "", kTab | WS_BORDER | ES_AUTOHSCROLL, 80, 38, 155, 12);
  AddControl(-1, "Static", "Layer", WS_VISIBLE, 14, 56, 60, 10);
  AddControl(kLayer, "Edit", "", kTab | WS_BORDER | ES_AUTOHSCROLL, 80, 54, 155, 12);
  add_common_buttons(*this, 88);
}

BOOL CSfDeriveDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  SurfaceState& state = working_surfaces();
  // Sets the shared state, not just the combo: opening the dialog without a current surface makes
  // the first one current, even if the dialog is then cancelled. The surface stays owned by the
  // list.
  if (!state.current && !state.surfaces.empty()) state.current = state.surfaces.front().get();
  fill_surface_combo(static_cast<CComboBox*>(GetDlgItem(kInput)), state.current);
  set_item_text(this, kName, default_surface_name());
  set_item_text(this, kLayer, default_surface_layer());
  return TRUE;
}

BOOL CSfDeriveDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The shared buttons are tried first; OK and cancel are left to the base class if they are not
  // handled there.
  return common_command(wParam) || CDialog::OnCommand(wParam, lParam);
}

void CSfDeriveDialog::OnOK() {
  const std::string new_layer = dialog_surface_layer(*this, kLayer);
  const std::string new_name = dialog_surface_name(*this, kName);
  // Returning without the base call keeps the dialog open for correction, and the members keep
  // their old values.
  if (!new_surface_names_acceptable(new_name, new_layer)) return;
  name = new_name;
  layer = new_layer;
  input = surface_of_combo(static_cast<CComboBox*>(GetDlgItem(kInput)));
  CDialog::OnOK();
}

// The three outputs are written only on OK, so after a 0 they hold what the caller put in.
int run_derive_dialog(DtmSurface*& input, std::string& name, std::string& layer) {
  if (working_surfaces().surfaces.empty()) {
    message_box("Es ist noch keine RELIEF-Fläche vorhanden.", "Altivex", MB_OK | MB_ICONINFORMATION);
    return 0;
  }
  CSfDeriveDialog dialog(acad_main_wnd());
  if (dialog.DoModal() != IDOK) return 0;
  input = dialog.input;
  name = dialog.name;
  layer = dialog.layer;
  return 1;
}

std::optional<double> slope_tangent(const DtmTriangle& triangle) {
  Vec3 n;
  triangle_normal(&triangle, n);
  // Written as a negated >= so that a NaN from a degenerate triangle also counts as having no
  // tangent.
  if (!(n[2] >= 0.001)) return std::nullopt;
  // Horizontal part over vertical part: a normal of (0.6, 0, 0.8) gives 0.6 / 0.8 = 0.75, and a
  // level triangle with (0, 0, 1) gives 0.
  return std::sqrt(n[0] * n[0] + n[1] * n[1]) / n[2];
}

int cmd_derived_surface() {
  ensure_surfaces_read();
  DtmSurface* input = nullptr;
  std::string name, layer;
  if (!run_derive_dialog(input, name, layer)) return 0;
  // The dialog can be confirmed with no surface chosen in the combo, so the pointer is tested
  // before use.
  if (!input) {
    ads_alert("\nKeine Eingabefläche");
    return 0;
  }
  ads_printf("\n Berechne Differentialfläche aus Fläche%s", input->name.c_str());
  ads_printf("\n Neue Fläche:%s", name.c_str());
  ads_printf("\n Neuer Layer:%s", layer.c_str());
  const std::uint32_t wanted = kLoadPoints | kLoadTriangles;
  // Both bits must come back; points without triangles are not enough, as the slope belongs to a
  // triangle.
  if ((load_surface_data(input, kLoadForce | wanted) & wanted) != wanted) {
    ads_alert("\nKeine TIN-Daten. Abbruch");
    return 0;
  }
  if (!input->triangles || input->triangles->count() == 0) {
    ads_alert("\nKeine TIN-Daten eingelesen.");
    return 0;
  }
  const auto triangles = input->triangles->triangles();
  ads_printf("\nBearbeite %d Dreiecke/Punkte", static_cast<int>(triangles.size()));
  auto points = std::make_unique<DtmPointArray>();
  double minimum = 1e99, maximum = -1e99;
  std::uint32_t id = 1;
  for (const DtmTriangle& t : triangles) {
    DtmPoint& p = points->add();
    // Counted up before use, so the ids start at 2: three triangles give 2, 3 and 4.
    p.element_id = ++id;
    // The point's number is the id of its triangle, which lets a height be traced back to the face
    // it came from.
    p.set_integer_number(static_cast<std::int32_t>(t.element_id));
    for (const DtmPoint* c : t.corners) {
      // Adding a third of each corner gives the centroid, which needs a point that starts at 0:
      // corners with x = 0, 3 and 9 add up to 0 + 1 + 3 = 4.
      p.x += c->x / 3.0;
      p.y += c->y / 3.0;
    }
    if (const std::optional<double> tangent = slope_tangent(t)) {
      p.z = *tangent;
    } else {
      ads_printf(
          "\nDer Tangens in Punkt %.2lf %.2lf übersteigt 1000. Die Ausgabehöhe wird auf 1000.00 gesetzt.",
          p.x, p.y);
      p.z = kSteepHeight;
    }
    // Taken after the substitution, so one steep triangle puts the reported maximum at 1000.
    minimum = std::min(minimum, p.z);
    maximum = std::max(maximum, p.z);
  }
  DtmSurface* output = new_surface(layer.c_str(), name.c_str());
  if (!output) {
    ads_alert("Kann Fläche nicht anlegen");
    return 0;
  }
  working_surfaces().current = output;
  surface_id(*output, id);
  // Has to come before the move below, after which points is null.
  draw_points(*points, output->layer, true);
  output->points = std::move(points);
  // Marks the points as present, since they were made here and not loaded.
  output->loaded_parts |= kLoadPoints;
  ads_printf("%d Punkte für Fläche %s berechnet.", static_cast<int>(triangles.size()), name.c_str());
  ads_printf("\nWertebereich Min:%.3lf  Max:%.3lf", minimum, maximum);
  return 1;
}

}  // namespace ov::terrain
