/*
 * Colours points, triangle faces and polyface meshes by height. Each of the three commands finds
 * the lowest and highest z, lets choose_color_steps run the dialog on its own remembered steps,
 * and then looks up a colour per height and writes it into the entities. Writing goes through the
 * entity's result-buffer list: set_colour_group changes the list and ads_entmod hands it back to
 * the drawing. The remembered steps are changed only by a confirmed dialog, and an empty set of
 * steps ends a command before any entity is changed.
 */
#include "terrain/analysis/ColorizeCommands.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "platform/cad/ads/EntityList.h"
#include "platform/cad/ed/Graphics.h"
#include "terrain/analysis/ColorSeriesStore.h"
#include "terrain/host/DialogText.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/HostUtilities.h"
#include "terrain/host/LayerLock.h"
#include "terrain/host/SystemCalls.h"
#include "terrain/host/TransientGraphics.h"
#include "terrain/store/DtmData.h"
#include "terrain/store/SurfaceDialogs.h"
#include "terrain/store/SurfaceStorage.h"

namespace ov::terrain {
namespace {

constexpr const char* kNoAssignment = "\nKeine Farbzuweisung. Abbruch.";

void redraw_screen() { acedRedraw(nullptr, 0); }

// The colour a command writes: the step rule's, the last step's also when
// the walk runs out.
int written_colour(const ColorSteps& steps, double value) { return step_colour(steps, value).colour; }

// Elements without a drawn entity carry an empty name; they are passed over here, so callers need
// not test for it.
bool write_colour(const DtmEntityName& name, int colour) {
  if (name.none()) return false;
  ads_name ent;
  to_name(name, ent);
  return write_entity_colour(ent, colour);
}

// Sets or inserts group 62 in a list: after group 8, nothing without one.
bool set_colour_group(resbuf* list, int colour) {
  // An entity with a colour of its own already has group 62, and changing it in place avoids a
  // second one in the list.
  if (resbuf* group = rb_find(62, list)) {
    group->resval.rint = static_cast<short>(colour);
    return true;
  }
  resbuf* layer = rb_find(8, list);
  if (!layer) return false;
  resbuf* added = acutNewRb(62);
  added->resval.rint = static_cast<short>(colour);
  // The new node takes over the rest of the chain before the layer node points to it; in the other
  // order the groups behind the layer would be lost. The node then belongs to the caller's list.
  added->rbnext = layer->rbnext;
  layer->rbnext = added;
  return true;
}

}  // namespace

ColorSteps& remembered_point_steps() {
  // Static inside the function: built on the first call, and the returned reference stays valid
  // between commands. The point, TIN and mesh commands each have their own, so a choice in one
  // does not alter the others.
  static ColorSteps steps;
  return steps;
}
ColorSteps& remembered_tin_steps() {
  static ColorSteps steps;
  return steps;
}
ColorSteps& remembered_mesh_steps() {
  static ColorSteps steps;
  return steps;
}

// ---- CColorizeDlg ------------------------------------------------------------------------

CColorizeDlg::CColorizeDlg(std::string caption, std::string range, CWnd* parent)
    : CColorSeriesDialog(kTemplateId, parent), range_(std::move(range)) {
  SetTemplate(caption.c_str(), 330, 250);
  AddControl(-1, "Button", "Aktueller Wertebereich", WS_VISIBLE | BS_GROUPBOX, 7, 5, 316, 26);
  AddControl(kRange, "Static", "", WS_VISIBLE, 12, 16, 300, 10);
  // The editor starts below the range group, which ends at 5 + 26 = 31 dialog units.
  add_editor_controls(7, 36);
  AddControl(IDOK, "Button", "Zuweisen", kTab | BS_DEFPUSHBUTTON, 7, 229, 70, 14);
  AddControl(IDCANCEL, "Button", "Abbrechen", kTab, 82, 229, 70, 14);
  AddControl(kHelp, "Button", "Hilfe", kTab, 157, 229, 70, 14);
}

BOOL CColorizeDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Runs after the base call, because the editor works on control windows that must exist by then.
  init_editor();
  set_item_text(this, kRange, range_);
  if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(TRUE);
  return TRUE;
}

BOOL CColorizeDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The editor gets each command first; what it does not claim goes on to the base class, which
  // also leads to OnOK and the cancel handling.
  if (editor_command(LOWORD(wParam), HIWORD(wParam))) return TRUE;
  return CDialog::OnCommand(wParam, lParam);
}

BOOL CColorizeDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (editor_notify(reinterpret_cast<const NMHDR*>(lParam))) return TRUE;
  return CDialog::OnNotify(wParam, lParam, result);
}

void CColorizeDlg::OnOK() {
  if (!current_series()) {
    message_box("Farbreihe nicht zuweisbar.", nullptr, MB_OK);
    // Ending with IDCANCEL makes choose_color_steps return 0, so the remembered steps stay as they
    // were.
    EndDialog(IDCANCEL);
    return;
  }
  EndDialog(IDOK);
}

// ---- choosing and writing ------------------------------------------------------------------

int choose_color_steps(ColorSteps& slot, double min, double max) {
  char range[128];
  // snprintf cuts an overlong text to 127 characters instead of writing past the buffer.
  std::snprintf(range, sizeof range, "Von: %.2lf .. bis: %.2lf", min, max);
  CColorizeDlg dialog("Farbe", range, acad_main_wnd());
  dialog.series = read_color_series();
  // Goes in front so that index 0 selects it: with remembered steps and three stored series the
  // dialog opens on "User" as the first of four. With an empty slot it opens on the first stored
  // series, and with no series at all on -1.
  if (!slot.empty()) dialog.series.insert(dialog.series.begin(), ColorSeries{"User", 0, min, max, slot});
  dialog.current = dialog.series.empty() ? -1 : 0;
  if (dialog.DoModal() != IDOK) return 0;
  const ColorSeries* chosen = dialog.current_series();
  if (!chosen) return 0;
  // Only the steps are kept. The name and range of the series are dropped, so the next run shows
  // them as "User" with the range of its own data.
  slot = chosen->steps;
  return 1;
}

// Reads the whole entity, changes one group and writes everything back. A list without group 8
// cannot take a new colour group and gives false, with the entity unchanged.
bool write_entity_colour(const ads_name entity, int colour) {
  ResBufPtr list(ads_entget(entity));
  if (!list || !set_colour_group(list.get(), colour)) return false;
  return ads_entmod(list.get()) == RTNORM;
}

// ---- relief-pcol ---------------------------------------------------------------------------

int cmd_color_points() {
  DtmSurface* surface = current_or_chosen_surface();
  if (!surface) {
    ads_printf("\nKeine Fläche aktiv");
    return RTNORM;
  }
  // Both tests are needed: the returned bits say whether points were loaded, and the pointer is
  // dereferenced below.
  if (!(load_surface_data(surface, kLoadPoints) & kLoadPoints) || !surface->points) {
    ads_printf("\nNoch keine Punkte");
    return RTNORM;
  }
  DtmPointArray& points = *surface->points;
  if (points.count() < 1) {
    ads_printf("\nKeine Punkte vorhanden.");
    return RTNORM;
  }
  read_point_numbers(points, surface->layer);
  // Starting from a real height rather than 0 keeps the range right when all points lie above or
  // below zero; the count test above makes front() valid.
  double min = points.points().front()->z, max = min;
  for (const DtmPoint* p : points.points()) {
    min = std::min(min, p->z);
    max = std::max(max, p->z);
  }
  redraw_screen();
  ColorSteps& slot = remembered_point_steps();
  if (!choose_color_steps(slot, min, max)) return RTNORM;
  // "Zuweisen" can also confirm a series without steps, and then there is no colour to write.
  if (slot.empty()) {
    ads_printf("%s", kNoAssignment);
    return RTNORM;
  }
  redraw_screen();
  // relief-tin leaves the layer locked, and the host changes nothing on a
  // locked layer.
  LayerEditScope edit(surface->layer);
  for (const DtmPoint* p : points.points()) {
    // The colour comes from the point's own height, and its number text takes the same one so that
    // both stay matched.
    const int colour = written_colour(slot, p->z);
    write_colour(p->point_entity, colour);
    if (p->number_text) write_colour(*p->number_text, colour);
  }
  return RTNORM;
}

// ---- relief-tinexpo ------------------------------------------------------------------------

namespace {

// The height that classifies a face: corners at 10, 20 and 33 give 63 / 3 = 21, and the whole face
// takes the colour for 21.
double mean_height(const DtmTriangle& t) {
  double sum = 0.0;
  for (const DtmPoint* corner : t.corners) sum += corner ? corner->z : 0.0;
  return sum / 3.0;
}

}  // namespace

// Works in two passes over the triangles. The first draws them on the screen only; the second,
// after the question, changes the colour of the face entities in the drawing.
int cmd_color_tin() {
  DtmSurface* surface = current_or_chosen_surface();
  if (!surface) {
    ads_printf("\nKeine Fläche aktiv");
    return RTNORM;
  }
  const std::uint32_t parts = load_surface_data(surface, kLoadPoints | kLoadTriangles);
  if (!(parts & kLoadPoints)) {
    ads_printf("\nNoch keine Punkte");
    return RTNORM;
  }
  if (!(parts & kLoadTriangles)) {
    ads_printf("\nNoch keine Flächen");
    return RTNORM;
  }
  ads_printf("\nFläche:%s", surface->name.c_str());
  if (!surface->triangles) return RTNORM;
  const int shown_layer_colour = layer_colour(surface->layer);
  const auto& triangles = surface->triangles->triangles();
  if (triangles.empty()) {
    ads_printf("\nKein Dreieck in TIN!");
    return RTNORM;
  }
  double min = 0.0, max = 0.0;
  bool first = true, any_face = false;
  for (const DtmTriangle& t : triangles) {
    for (const DtmPoint* corner : t.corners) {
      if (!corner) continue;
      // The first corner found sets both limits, so heights that are all above or all below zero
      // are not widened to include 0.
      if (first) min = max = corner->z;
      first = false;
      min = std::min(min, corner->z);
      max = std::max(max, corner->z);
    }
    any_face = any_face || !t.face_entity.none();
  }
  redraw_screen();
  ColorSteps& slot = remembered_tin_steps();
  if (!choose_color_steps(slot, min, max)) return RTNORM;
  if (slot.empty()) {
    ads_printf("%s", kNoAssignment);
    return RTNORM;
  }
  redraw_screen();
  for (const DtmTriangle& t : triangles) {
    const StepColour c = step_colour(slot, mean_height(t));
    if (!c.stopped) continue;  // above the last step: nothing shown
    // Step colours from 254 up are shown in the layer's colour, which was read before the loop;
    // the pass that writes the entities stores the number itself.
    grdraw_triangle(&t, c.colour >= 254 ? shown_layer_colour : c.colour);
  }
  // Without a single face entity there is nothing to recolour, so the screen drawing is the whole
  // result and the question is not asked.
  if (!any_face) return RTNORM;
  // Return and a cancelled question both draw, as the prompt's default says.
  if (ask_yes_no("\nZeichnen ? <J>a /Nein :", YesNo::Yes) == YesNo::No) return RTNORM;
  redraw_screen();
  unlock_layer(surface->layer.c_str());
  // Unlike the screen pass this one has no test for stopped: a face above the last step is written
  // with the last step's colour.
  for (const DtmTriangle& t : triangles)
    if (!t.face_entity.none()) write_colour(t.face_entity, written_colour(slot, mean_height(t)));
  // The layer is locked after the pass, whether or not it was locked before.
  lock_layer(surface->layer.c_str());
  return RTNORM;
}

// ---- relief-rstexpo ------------------------------------------------------------------------

int cmd_color_grid_mesh() {
  // The picked entity is the head of a chain. Records with 192 in group 70 give corner positions,
  // and records with 128 name the corners of a face by number.
  ads_name mesh;
  if (select_entity_of_type("\nRasternetz (PNETZ) wählen:", "POLYLINE", nullptr, mesh) != RTNORM)
    return RTNORM;
  ResBufPtr head(ads_entget(mesh));
  // The flags are compared as a whole, so a head with any further bit set is refused as well.
  if (!head || group_int(head.get(), 70, 0) != 64) {
    ads_printf("\nElement ist kein PNETZ !");
    return RTNORM;
  }
  std::vector<ResBufPtr> records = entity_chain(mesh, nullptr, "SEQEND");
  std::vector<double> vertex_heights;
  for (const ResBufPtr& record : records)
    if (group_int(record.get(), 70, 0) == 192)
      if (const resbuf* at = rb_find(10, record.get())) vertex_heights.push_back(at->resval.rpoint[2]);
  ads_printf("\nPnetz-Raster mit %d Punkten ", static_cast<int>(vertex_heights.size()));
  // Start values beyond any usual height, so the first vertex replaces both.
  double min = 1e64, max = -1e64;
  for (double z : vertex_heights) {
    min = std::min(min, z);
    max = std::max(max, z);
  }
  ads_printf("\nZmin:%lf Zmax:%lf", min, max);
  ColorSteps& slot = remembered_mesh_steps();
  if (!choose_color_steps(slot, min, max)) return RTNORM;
  if (slot.empty()) {
    ads_printf("%s", kNoAssignment);
    return RTNORM;
  }
  if (const resbuf* layer = rb_find(8, head.get())) unlock_layer(layer->resval.rstring);
  const int count = static_cast<int>(vertex_heights.size());
  for (const ResBufPtr& record : records) {
    if (group_int(record.get(), 70, 0) != 128) continue;
    // A face names its corners 1-based, negative for an invisible edge; a
    // number that names no vertex is left out of the mean.
    double sum = 0.0;
    int used = 0;
    for (int code : {71, 72, 73, 74}) {
      // With -3 in group 72 the number is 3 and the height is vertex_heights[2]. A three-cornered
      // face without group 74 reads 0 there and is averaged over its other three numbers.
      const int number = std::abs(group_int(record.get(), code, 0));
      if (number < 1 || number > count) continue;
      sum += vertex_heights[static_cast<std::size_t>(number - 1)];
      ++used;
    }
    // No valid corner means no mean height; skipping the face also avoids dividing by zero.
    if (used == 0) continue;
    if (set_colour_group(record.get(), written_colour(slot, sum / used))) ads_entmod(record.get());
  }
  // Changing the sub-entities does not redraw the mesh, so the head is updated once after the last
  // face.
  acdbEntUpd(mesh);
  return RTNORM;
}

}  // namespace ov::terrain
