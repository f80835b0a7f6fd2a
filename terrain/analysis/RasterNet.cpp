#include "terrain/analysis/RasterNet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/cad/ed/Graphics.h"
#include "platform/mfc/ComboBox.h"
#include "platform/mfc/DataExchange.h"
#include "platform/mfc/RangeControls.h"
#include "terrain/analysis/GridMeshes.h"
#include "terrain/earthworks/SurfaceChoice.h"
#include "terrain/host/DialogText.h"
#include "terrain/host/DrawingContext.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/HostUtilities.h"
#include "terrain/host/SystemCalls.h"
#include "terrain/store/SurfaceDialogs.h"
#include "terrain/store/SurfaceList.h"
#include "terrain/store/SurfaceStorage.h"
#include "terrain/tin/NumberText.h"
#include "terrain/tin/SmoothSurface.h"
#include "terrain/tin/TinLog.h"
#include "terrain/tin/TriangleLocation.h"
#include "terrain/tin/VectorGeometry.h"

namespace ov::terrain {
namespace {

constexpr const char* kTitle = "Altivex";
constexpr int kLargestWeight = 100;  // percent
// Counts beyond this are refused as too many anyway; it keeps the
// truncation to a whole number defined.
constexpr double kCountCeiling = 1e15;

long long whole_count(double value) {
  if (!(value >= 0.0)) return 0;
  return static_cast<long long>(std::min(value, kCountCeiling));
}

}  // namespace

CRasterInput::CRasterInput(RasterChoices& choices, CWnd* parent)
    : TerrainDialog(kTemplateId, parent), choices_(choices) {
  SetTemplate("Raster RELIEF", 260, 200);
  AddControl(-1, "Static", "Verwende Fläche", WS_VISIBLE, 7, 9, 60, 10);
  AddControl(kSurface, "ComboBox", "", kTab | CBS_DROPDOWNLIST | WS_VSCROLL, 80, 7, 170, 80);
  AddControl(-1, "Button", "Ausgabetyp", WS_VISIBLE | BS_GROUPBOX, 7, 24, 110, 40);
  AddControl(kMnMesh, "Button", "M/N Netz", kTab | BS_AUTORADIOBUTTON | WS_GROUP, 14, 34, 90, 12);
  AddControl(kPfaceMesh, "Button", "P-Netz", kTab | BS_AUTORADIOBUTTON, 14, 48, 90, 12);
  AddControl(kPickCorners, "Button", "Eckpunkte bestimmen >", kTab, 125, 26, 125, 14);
  AddControl(-1, "Static", "Breite", WS_VISIBLE, 125, 46, 40, 10);
  AddControl(kWidth, "Edit", "", WS_VISIBLE | WS_BORDER | ES_READONLY, 170, 44, 80, 12);
  AddControl(-1, "Static", "Länge", WS_VISIBLE, 125, 62, 40, 10);
  AddControl(kLength, "Edit", "", WS_VISIBLE | WS_BORDER | ES_READONLY, 170, 60, 80, 12);
  AddControl(kSmoothing, "Button", "Kantenextrapolation", kTab | BS_AUTOCHECKBOX, 7, 80, 120, 12);
  AddControl(-1, "Static", "Gewicht der Tangentenflächen", WS_VISIBLE, 7, 96, 120, 10);
  AddControl(kWeightBar, TRACKBAR_CLASS, "", kTab, 7, 108, 150, 15);
  AddControl(kWeight, "Edit", "", kTab | WS_BORDER | ES_NUMBER, 165, 108, 30, 12);
  AddControl(-1, "Static", "%", WS_VISIBLE, 198, 110, 10, 10);
  AddControl(-1, "Button", "Maschenzahl", WS_VISIBLE | BS_GROUPBOX, 7, 128, 246, 30);
  AddControl(-1, "Static", "Breite", WS_VISIBLE, 14, 141, 30, 10);
  AddControl(kU, "Edit", "", kTab | WS_BORDER | ES_NUMBER, 48, 139, 60, 12);
  AddControl(-1, "Static", "Länge", WS_VISIBLE, 125, 141, 30, 10);
  AddControl(kV, "Edit", "", kTab | WS_BORDER | ES_NUMBER, 160, 139, 60, 12);
  add_common_buttons(*this, 176);
}

BOOL CRasterInput::OnInitDialog() {
  CDialog::OnInitDialog();
  SurfaceState& state = working_surfaces();
  fill_surface_combo(static_cast<CComboBox*>(GetDlgItem(kSurface)), choices_.surface);
  if (!choices_.surface && !state.surfaces.empty()) choices_.surface = state.surfaces.front().get();
  auto* bar = static_cast<CSliderCtrl*>(GetDlgItem(kWeightBar));
  bar->SetRange(0, kLargestWeight);
  bar->SetPos(choices_.weight);
  set_item_text(this, kWeight, std::to_string(choices_.weight));
  set_item_text(this, kLength, format_text("%.3lf", choices_.length));
  set_item_text(this, kWidth, format_text("%.3lf", choices_.width));
  set_item_text(this, kU, format_text("%.0lf", choices_.u));
  set_item_text(this, kV, format_text("%.0lf", choices_.v));
  return TRUE;
}

void CRasterInput::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Radio(dx, kMnMesh, choices_.output_kind);
  DDX_Check(dx, kSmoothing, choices_.check_state);
}

BOOL CRasterInput::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (common_command(wParam)) return TRUE;
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  if (code == BN_CLICKED && id == kPickCorners) {
    EndDialog(kPickResult);
    return TRUE;
  }
  if (code == BN_CLICKED && (id == kMnMesh || id == kPfaceMesh)) {
    choices_.output_kind = id == kPfaceMesh ? 1 : 0;
    return TRUE;
  }
  if (code == CBN_SELCHANGE && id == kSurface) {
    choices_.surface = surface_of_combo(static_cast<CComboBox*>(GetDlgItem(kSurface)));
    return TRUE;
  }
  if (code == EN_CHANGE && id == kWeight) {
    weight_typed();
    return TRUE;
  }
  if (code == EN_KILLFOCUS && id == kU) {
    u_left();
    return TRUE;
  }
  if (code == EN_KILLFOCUS && id == kV) {
    v_left();
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

LRESULT CRasterInput::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_HSCROLL && reinterpret_cast<HWND>(lParam) == GetDlgItem(kWeightBar)->m_hWnd) {
    choices_.weight = static_cast<CSliderCtrl*>(GetDlgItem(kWeightBar))->GetPos();
    set_item_text(this, kWeight, std::to_string(choices_.weight));
    return 0;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}

void CRasterInput::weight_typed() {
  // A share in percent: the track bar's range holds what is typed beyond
  // it, as the bar shows it; an emptied field is 0.
  const std::string text = item_text(this, kWeight).substr(0, 79);
  const double typed = ov::terrain::read_whole_number(text.c_str()).value_or(0.0);
  choices_.weight = static_cast<int>(std::clamp(typed, 0.0, static_cast<double>(kLargestWeight)));
  static_cast<CSliderCtrl*>(GetDlgItem(kWeightBar))->SetPos(choices_.weight);
  if (typed > kLargestWeight) set_item_text(this, kWeight, std::to_string(choices_.weight));
}

void CRasterInput::u_left() {
  if (in_u_) return;
  in_u_ = true;
  const double u = std::atof(item_text(this, kU).c_str());
  if (u == 0.0) {
    choices_.u = choices_.v;
  } else {
    choices_.u = u;
    // Whole rows: the field shows, and the mesh uses, the same count.
    choices_.v = choices_.width != 0.0 ? std::trunc(u * choices_.length / choices_.width) : choices_.u;
  }
  set_item_text(this, kV, format_text("%.0lf", choices_.v));
  in_u_ = false;
}

void CRasterInput::v_left() {
  if (in_v_) return;
  in_v_ = true;
  const double v = std::atof(item_text(this, kV).c_str());
  if (v == 0.0) {
    choices_.v = choices_.u;
  } else {
    choices_.v = v;
    choices_.u = choices_.length != 0.0 ? std::trunc(v * choices_.width / choices_.length) : choices_.v;
  }
  set_item_text(this, kU, format_text("%.0lf", choices_.u));
  in_v_ = false;
}

void CRasterInput::OnOK() {
  choices_.smoothing = IsDlgButtonChecked(kSmoothing) == BST_CHECKED ? 1 : 0;
  choices_.surface = surface_of_combo(static_cast<CComboBox*>(GetDlgItem(kSurface)));
  CDialog::OnOK();
}

bool pick_raster_corners(RasterChoices& choices) {
  acedRedraw(nullptr, 0);
  double corners[4][3];
  if (!get_rectangle(corners)) return false;
  for (int k = 0; k < 4; ++k)
    for (int c = 0; c < 3; ++c) choices.corners[k][c] = corners[k][c];
  choices.width = plan_distance(corners[0], corners[1]);
  choices.length = plan_distance(corners[1], corners[2]);
  return true;
}

int cmd_raster_net() {
  if (working_surfaces().surfaces.empty()) read_surfaces();
  if (working_surfaces().surfaces.empty()) {
    message_box("Es ist noch keine RELIEF Fläche vorhanden. Abbruch.", kTitle, MB_OK);
    return 0;
  }
  RasterChoices choices;
  for (;;) {
    CRasterInput dialog(choices, acad_main_wnd());
    const INT_PTR result = dialog.DoModal();
    if (result == CRasterInput::kPickResult) {
      pick_raster_corners(choices);
      continue;
    }
    if (result != IDOK) choices.surface = nullptr;
    break;
  }
  const double(&p)[4][3] = choices.corners;
  ads_printf("\nRasterfläche über Rechteck:");
  ads_printf("\nP1:%lf %lf %lf", p[0][0], p[0][1], p[0][2]);
  ads_printf("\nP2:%lf %lf %lf", p[1][0], p[1][1], p[1][2]);
  ads_printf("\nP3:%lf %lf %lf", p[2][0], p[2][1], p[2][2]);
  ads_printf("\nP4:%lf %lf %lf", p[3][0], p[3][1], p[3][2]);
  ads_printf("\nBreite: %lf", choices.width);
  ads_printf("\nLänge\t: %lf", choices.length);
  ads_printf("\nSpline (%d) Splinegewicht: %d", choices.smoothing, choices.weight);
  ads_printf("\nMaschenzahl U:%.0lf V:%.0lf", choices.u, choices.v);
  ads_printf("\nNetztyp:%s", choices.output_kind == 1 ? "PNETZ" : "RASTER");
  if (choices.surface)
    ads_printf("\nRELIEF-Fläche:%s", choices.surface->name.c_str());
  else
    ads_printf("\nKeine Fläche!!!!");

  const long long nu = whole_count(choices.u);
  const long long nv = whole_count(choices.v);
  if (!choices.surface) {
    message_box("Keine Interpolationsfläche gewählt.\nAbbruch", kTitle, MB_OK);
    return 0;
  }
  if (nu * nv == 0) {
    message_box("Stützpunktzahl 0.\nAbbruch", kTitle, MB_OK);
    return 0;
  }
  // Refused before anything is allocated.
  std::string reason;
  if (!grid_point_count(nu, nv, reason)) {
    message_box((reason.substr(1) + "\nAbbruch").c_str(), kTitle, MB_OK);
    return 0;
  }
  DtmSurface* surface = choices.surface;
  const std::uint32_t wanted = kLoadPoints | kLoadTriangles | kLoadHull;
  if ((load_surface_data(surface, wanted) & wanted) != wanted || !surface->hull) {
    message_box("Für die gewählte Fläche ist noch kein TIN berechnet.\nAbbruch", kTitle, MB_OK);
    return 0;
  }
  // Without a picked rectangle every raster point would lie at the origin.
  if (choices.width == 0.0 || choices.length == 0.0) {
    message_box("Keine Eckpunkte bestimmt.\nAbbruch", kTitle, MB_OK);
    return 0;
  }
  GridPoint corners[4];
  for (int k = 0; k < 4; ++k) corners[k] = {p[k][0], p[k][1], 0.0};
  const int u = static_cast<int>(nu), v = static_cast<int>(nv);
  std::optional<std::vector<GridPoint>> grid = grid_points_from_corners(corners, u, v);
  if (!grid) return 0;
  const auto triangles = grid_triangles(*surface, *grid);
  if (!triangles) return 0;
  const double w = choices.weight / 100.0;
  if (choices.smoothing) ads_printf("\nErzeuge Splineoberfläche mit Gewichtung:%.0lf (%%)", w * 100.0);
  for (std::size_t k = 0; k < grid->size(); ++k) {
    const DtmTriangle* t = (*triangles)[k];
    if (!t) continue;
    GridPoint& g = (*grid)[k];
    if (choices.smoothing) {
      double at[3] = {g.x, g.y, 0.0};
      spline_surface_height(at, *t, w);
      g.z = at[2];
    } else {
      triangle_height(*t, g.x, g.y, g.z);
    }
  }
  if (choices.output_kind == 1) {
    ads_printf("\nZeichne Pnetz");
    write_pface_mesh(*grid, grid_vertex_numbers(*triangles), u, v);
  } else {
    ads_printf("\nZeichne u-v-Raster");
    write_mn_mesh(*grid, u, v);
  }
  acedRedraw(nullptr, 0);
  return 0;
}

}  // namespace ov::terrain
