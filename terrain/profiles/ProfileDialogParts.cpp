/*
 * Supplies the building blocks of a profile dialog: its common controls, the surface choice, the
 * corner prompt and the rules for the three station fields. AxisStations holds the picked axis and
 * its stations; take fills it, show writes it to the dialog, and edited checks a field and then
 * shows the stations again, so a refused entry gives way to the old value. The boolean results of
 * edited and help_buttons tell the caller whether the control was handled.
 */
#include "terrain/profiles/ProfileDialogParts.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "terrain/host/DialogText.h"
#include "terrain/host/DrawingContext.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/ModuleHelp.h"
#include "terrain/host/SystemCalls.h"
#include "terrain/store/SurfaceDialogs.h"
#include "terrain/tin/TinLog.h"

namespace ov::terrain::profile_dialog {

// A control the dialog does not have is passed over.
void enable(CWnd* dialog, int id, bool on) {
  if (CWnd* item = dialog->GetDlgItem(id)) item->EnableWindow(on ? TRUE : FALSE);
}

void add_label(TerrainDialog& d, const char* text, int x, int y, int w) {
  d.AddControl(-1, "Static", text, WS_VISIBLE, x, y + 2, w, 10);
}

// Compares addresses without following them, so a pointer whose surface has left the list can
// still be tested. An empty selection counts as known.
bool all_known(const std::vector<DtmSurface*>& surfaces) {
  const SurfaceState& state = working_surfaces();
  for (DtmSurface* s : surfaces) {
    const bool known = std::any_of(state.surfaces.begin(), state.surfaces.end(),
                                   [&](const std::unique_ptr<DtmSurface>& own) { return own.get() == s; });
    if (!known) return false;
  }
  return true;
}

void choose_surfaces(CWnd* parent, std::vector<DtmSurface*>& surfaces) {
  CSfMSel dialog(parent);
  if (dialog.DoModal() == IDOK) surfaces = dialog.chosen;
}

bool ask_frame_corner(double point[3]) {
  // The caller's point is written on success alone; a cancelled prompt leaves it as it was.
  ads_point p;
  if (ads_getpoint(nullptr, "\nWählen Sie den unteren linken Rahmenpunkt:", p) != RTNORM) return false;
  std::copy(p, p + 3, point);
  return true;
}

void AxisStations::take(const PickedAxis& picked) {
  axis[0] = picked.entity[0];
  axis[1] = picked.entity[1];
  has_axis = true;
  length = picked.length;
  zero = 0.0, start = 0.0, end = picked.length;
}

void AxisStations::show(CWnd* d) const {
  if (!has_axis) {
    for (int id : {kZeroStation, kStartStation, kEndStation, kAxisLength}) set_item_text(d, id, "-");
    return;
  }
  set_item_text(d, kZeroStation, format_station(zero));
  set_item_text(d, kStartStation, format_station(start));
  set_item_text(d, kEndStation, format_station(end));
  set_item_text(d, kAxisLength, format_text("%.3lf", length));
}

bool AxisStations::edited(CWnd* d, int id) {
  if (id != kZeroStation && id != kStartStation && id != kEndStation) return false;
  // Without an axis the fields show dashes, so the text is not read, yet the edit counts as
  // handled.
  if (!has_axis) return true;
  // A text that is no station, or one beyond any axis, is refused and the
  // field shows the station it had.
  double value = 0.0;
  if (!read_station(item_text(d, id).c_str(), value)) {
    const char* name = id == kZeroStation    ? "Nullstation"
                       : id == kStartStation ? "Profilstart"
                                             : "Profilende";
    tell(format_text("Ungültiger Wert  %s", name), kCaption);
    show(d);
    return true;
  }
  if (id == kZeroStation) {
    // Moving the zero station carries the stretch along, so it stays on the same part of the axis:
    // zero 0 to 100 turns 20 and 80 into 120 and 180.
    start += value - zero;
    end += value - zero;
    zero = value;
  } else if (id == kStartStation) {
    // The limits themselves are allowed, so the start may equal the zero station or the end.
    if (value < zero || value > end)
      tell("Ungültiger Wert  Profilstart", kCaption);
    else
      start = value;
  } else {
    const double axis_end = zero + length;
    if (value < start || value > axis_end - 0.0009)
      tell(format_text("Ungültig Profilende:%lf Achsende:%lf", value, axis_end), kCaption);
    else
      end = value;
  }
  show(d);
  return true;
}

void add_station_controls(TerrainDialog& d) {
  add_label(d, "Nullstation", 7, 7);
  d.AddControl(kZeroStation, "Edit", "-", kEdit, 70, 7, 60, 12);
  add_label(d, "Profil von", 7, 22);
  d.AddControl(kStartStation, "Edit", "-", kEdit, 70, 22, 60, 12);
  add_label(d, "Profil bis", 7, 37);
  d.AddControl(kEndStation, "Edit", "-", kEdit, 70, 37, 60, 12);
  add_label(d, "Achslänge", 7, 52);
  d.AddControl(kAxisLength, "Static", "-", WS_VISIBLE, 70, 54, 60, 10);
  // The edit for this label is not created here; the row at 67 is left to the dialog.
  add_label(d, "Bogenabw. max:", 7, 67);
}

// The height y places the bottom row alone; the column of action buttons and the preview area are
// fixed.
void add_action_buttons(TerrainDialog& d, int y) {
  d.AddControl(kSurfaces, "Button", "Flächen", kTab, 140, 7, 60, 14);
  d.AddControl(kPickAxis, "Button", "Achse ->", kTab, 140, 24, 60, 14);
  d.AddControl(kCompute, "Button", "..berechnen..", kTab, 140, 41, 60, 14);
  d.AddControl(kOptions, "Button", "Einstellungen", kTab, 140, 58, 60, 14);
  d.AddControl(kDraw, "Button", "Zeichnen", kTab, 140, 75, 60, 14);
  d.AddControl(kFileOutput, "Button", "Dateiausgabe", kTab, 140, 92, 60, 14);
  d.AddControl(IDOK, "Button", "beenden", kTab | BS_DEFPUSHBUTTON, 7, y, 50, 14);
  d.AddControl(kHelp, "Button", "Hilfe", kTab, 62, y, 50, 14);
  // A static control reports clicks only with SS_NOTIFY, which help_buttons needs for the logo.
  d.AddControl(kLogo, "Static", "", WS_VISIBLE | SS_NOTIFY, 117, y, 20, 14);
  d.AddControl(kPreview, "Static", "", WS_VISIBLE, 210, 7, 200, 120);
}

bool help_buttons(int id) {
  if (id == kHelp) {
    show_help(nullptr, "RELIEF?");
    return true;
  }
  if (id == kLogo) {
    open_home_page();
    return true;
  }
  return false;
}

}  // namespace ov::terrain::profile_dialog
