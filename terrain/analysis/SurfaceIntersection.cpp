/*
 * Draws the lines along which two triangulated surfaces cut each other. The command runs a modal
 * dialog in a loop: a pick button closes it, the user picks an element in the drawing, and the
 * dialog opens again with the choices kept in the caller's variables. Both entries then go through
 * one function that refuses missing, equal or untriangulated surfaces, computes the cut segments,
 * joins them into chains and passes these to the polyline writer. The command starts with 2D
 * output preselected, while the direct call draws in 3D.
 */
#include "terrain/analysis/SurfaceIntersection.h"

#include <string>

#include "platform/cad/ads/EntityList.h"
#include "platform/cad/ed/Graphics.h"
#include "platform/mfc/ComboBox.h"
#include "platform/mfc/DataExchange.h"
#include "terrain/earthworks/SurfaceChoice.h"
#include "terrain/host/DialogText.h"
#include "terrain/host/DrawingContext.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/HostUtilities.h"
#include "terrain/store/SurfaceDialogs.h"
#include "terrain/store/SurfaceList.h"
#include "terrain/store/SurfaceStorage.h"
#include "terrain/tin/DtmSurface.h"

namespace ov::terrain {
namespace {

// Draws the cut of two surfaces after the checks both entries share.
int intersect(DtmSurface* first, DtmSurface* second, bool flat) {
  if (!first) {
    ads_alert("Keine Fläche 1 gewählt.Abbruch.");
    return 0;
  }
  if (!second) {
    ads_alert("Keine Fläche 2 gewählt.Abbruch.");
    return 0;
  }
  if (first == second) {
    ads_alert("Schnitt zwischen gleichen Flächen?.Abbruch.");
    return 0;
  }
  const std::uint32_t wanted = kLoadPoints | kLoadLines | kLoadTriangles | kLoadHull;
  // The loader must report the triangle part and has_triangles must agree, because the triangles
  // pointers of both surfaces are dereferenced below without another test.
  const auto loaded_tin = [&](DtmSurface* s) {
    return (load_surface_data(s, wanted) & kLoadTriangles) && has_triangles(*s);
  };
  if (!loaded_tin(first)) {
    ads_alert("Erste gewählte Fläche: noch kein TIN vorhanden.");
    return 0;
  }
  if (!loaded_tin(second)) {
    ads_alert("Zweite gewählte Fläche: noch kein TIN vorhanden.");
    return 0;
  }
  // Set after the last check, so a refused call leaves no undo mark behind.
  undo_mark();
  ads_printf("\nVerschneide %s mit %s", first->name.c_str(), second->name.c_str());
  const std::vector<CutChain> chains =
      chain_cut_segments(cut_segments(first->triangles->triangles(), second->triangles->triangles()));
  // A null layer makes the writer use the current layer.
  write_cut_polylines(nullptr, chains, flat);
  return 0;
}

}  // namespace

// The dialog keeps references, so its choices land directly in the caller's variables. These must
// outlive it, and they carry the state from one dialog to the next when a pick interrupts it.
CFSchnittDlg::CFSchnittDlg(DtmSurface*& first, DtmSurface*& second, int& kind, CWnd* parent)
    : TerrainDialog(kTemplateId, parent), first_(first), second_(second), kind_(kind) {
  SetTemplate("Schnittlinie zwischen RELIEF-Flächen", 260, 130);
  AddControl(-1, "Static", "&erste Fläche", WS_VISIBLE, 7, 9, 70, 10);
  AddControl(kFirst, "ComboBox", "", kTab | CBS_DROPDOWNLIST | WS_VSCROLL, 80, 7, 110, 80);
  AddControl(kPickFirst, "Button", "Element >", kTab, 195, 7, 58, 14);
  AddControl(-1, "Static", "verschneiden mit", WS_VISIBLE, 7, 27, 70, 10);
  AddControl(-1, "Static", "&zweite Fläche", WS_VISIBLE, 7, 41, 70, 10);
  AddControl(kSecond, "ComboBox", "", kTab | CBS_DROPDOWNLIST | WS_VSCROLL, 80, 39, 110, 80);
  AddControl(kPickSecond, "Button", "Element >", kTab, 195, 39, 58, 14);
  AddControl(-1, "Button", "Schnittlinie zeichnen als", WS_VISIBLE | BS_GROUPBOX, 7, 58, 246, 40);
  // WS_GROUP makes this button the start of the radio group, which DDX_Radio needs to count from:
  // this one gives 0, the 3D button 1.
  AddControl(kFlat, "Button", "&2D-Polylinie auf Höhe 0", kTab | BS_AUTORADIOBUTTON | WS_GROUP, 14, 68, 200,
             12);
  AddControl(kSpatial, "Button", "&3D-Polylinie", kTab | BS_AUTORADIOBUTTON, 14, 82, 200, 12);
  add_common_buttons(*this, 108);
  SetDlgItemText(IDOK, "&Start...");
}

BOOL CFSchnittDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDlgItemText(IDOK, "&Start...");
  fill_surface_combo(static_cast<CComboBox*>(GetDlgItem(kFirst)), first_);
  fill_surface_combo(static_cast<CComboBox*>(GetDlgItem(kSecond)), second_);
  return TRUE;
}

void CFSchnittDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Radio(dx, kFlat, kind_);
}

// Runs on both ways out, OK and pick, so that a pick for one surface does not lose what was
// selected for the other. UpdateData(TRUE) brings the radio choice into kind_ through
// DoDataExchange.
void CFSchnittDlg::read_choices() {
  first_ = surface_of_combo(static_cast<CComboBox*>(GetDlgItem(kFirst)));
  second_ = surface_of_combo(static_cast<CComboBox*>(GetDlgItem(kSecond)));
  UpdateData(TRUE);
}

BOOL CFSchnittDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (common_command(wParam)) return TRUE;
  const int id = LOWORD(wParam);
  if (HIWORD(wParam) == BN_CLICKED && (id == kPickFirst || id == kPickSecond)) {
    read_choices();
    EndDialog(id == kPickFirst ? kPickFirstResult : kPickSecondResult);
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

void CFSchnittDlg::OnOK() {
  read_choices();
  EndDialog(IDOK);
}

// kind lives outside the loop, so the radio choice survives a pick. flat is written on OK alone,
// but a pick made before a cancel has already changed first or second.
int run_intersect_dialog(DtmSurface*& first, DtmSurface*& second, bool& flat) {
  int kind = flat ? 0 : 1;
  for (;;) {
    CFSchnittDlg dialog(first, second, kind, acad_main_wnd());
    const INT_PTR result = dialog.DoModal();
    if (result == CFSchnittDlg::kPickFirstResult || result == CFSchnittDlg::kPickSecondResult) {
      DtmSurface* picked = nullptr;
      // A failed pick leaves the earlier choice standing, and the dialog opens again either way.
      if (pick_surface_by_element(picked) == RTNORM && picked)
        (result == CFSchnittDlg::kPickFirstResult ? first : second) = picked;
      continue;
    }
    if (result != IDOK) return 0;
    flat = kind == 0;
    return 1;
  }
}

int write_cut_polylines(const char* layer, const std::vector<CutChain>& chains, bool flat) {
  std::string target = layer ? layer : "";
  if (!layer) read_text_variable("CLAYER", target);
  const double origin[3] = {0, 0, 0};
  const double up[3] = {0, 0, 1};
  for (const CutChain& chain : chains) {
    if (chain.segments.empty()) continue;
    // Bit 8 marks a 3D polyline, bit 128 runs the linetype on across the vertices, and bit 1
    // closes it: a closed flat chain gets 129, an open 3D chain 8.
    const int flags = (flat ? 128 : 8) + (chain.closed ? 1 : 0);
    // When the header is refused the chain is skipped, since vertices need an open POLYLINE to
    // belong to.
    if (!make_entity(
            ResBufPtr(acutBuildList(RTDXF0, "POLYLINE", 8, target.c_str(), 66, 1, 10, origin, 70, flags, 40,
                                    0.0, 41, 0.0, 210, up, 71, 0, 72, 0, 73, 0, 74, 0, 75, 0, 0))))
      continue;
    const auto vertex = [&](const double p[3]) {
      const double at[3] = {p[0], p[1], flat ? 0.0 : p[2]};
      make_entity(
          ResBufPtr(acutBuildList(RTDXF0, "VERTEX", 8, target.c_str(), 10, at, 70, flat ? 0 : 32, 0)));
    };
    // Each segment gives its start point, and only an open chain adds the last end. Three segments
    // give four vertices when open and three when closed, where the closed flag draws the way
    // back.
    for (const CutSegment& s : chain.segments) vertex(s.start);
    if (!chain.closed) vertex(chain.segments.back().end);
    // The host adds the polyline to the drawing only when SEQEND arrives, so the sequence must not
    // be left early.
    make_entity(ResBufPtr(acutBuildList(RTDXF0, "SEQEND", 8, target.c_str(), 0)));
  }
  return 0;
}

int intersect_surfaces(DtmSurface* first, DtmSurface* second) { return intersect(first, second, false); }

int cmd_intersect_surfaces() {
  ensure_surfaces_read();
  DtmSurface* first = nullptr;
  DtmSurface* second = nullptr;
  bool flat = true;
  if (!run_intersect_dialog(first, second, flat)) return 0;
  return intersect(first, second, flat);
}

}  // namespace ov::terrain
