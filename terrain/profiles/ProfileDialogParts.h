// What the two profile dialogs share: their control styles and end codes,
// the station edits of the axis with their rules, the surface choice and
// the row of action buttons.
#pragma once

#include <string>
#include <vector>

#include "platform/mfc/Dialog.h"
#include "terrain/host/DialogText.h"
#include "terrain/profiles/AxisPick.h"
#include "terrain/tin/DtmSurface.h"

namespace ov::terrain::profile_dialog {

constexpr DWORD kCheck = kTab | BS_AUTOCHECKBOX;
constexpr const char* kCaption = "RELIEF";
constexpr int kActionResult = 4660;  // the dialog ends for a pick in the drawing
constexpr int kDrawResult = 4661;    // ... for drawing the cross profiles

// The controls both profile dialogs have.
enum ControlId : int {
  kZeroStation = 1047,   // "Nullstation": the station of the axis's start
  kStartStation = 1271,  // "Profil von"
  kEndStation = 1272,    // "Profil bis"
  kAxisLength = 1251,    // "Achslänge" (static)
  kArcDeviation = 1032,  // "Bogenabw. max:"
  kSurfaces = 1268,      // "Flächen"
  kPickAxis = 1269,      // "Achse ->"
  kCompute = 1275,       // "..berechnen.."
  kOptions = 1276,       // "Einstellungen"
  kDraw = 1277,          // "Zeichnen"
  kFileOutput = 1278,    // "Dateiausgabe"
  kHelp = 1002,          // "Hilfe"
  kLogo = 1376,          // the logo: the home page
  kPreview = 1267,       // the placeholder the preview replaces
};

void enable(CWnd* dialog, int id, bool on);
void add_label(TerrainDialog& d, const char* text, int x, int y, int w = 60);
// The chosen surfaces still in the drawing's list.
bool all_known(const std::vector<DtmSurface*>& surfaces);
// "Flächen": the multiple selection replaces the list on OK.
void choose_surfaces(CWnd* parent, std::vector<DtmSurface*>& surfaces);
bool ask_frame_corner(double point[3]);

// The stations of the axis shared by both profile dialogs, with the rules
// of their three edits.
struct AxisStations {
  ads_name axis = {0, 0};
  bool has_axis = false;
  double length = 0.0;
  double zero = 0.0, start = 0.0, end = 0.0;

  // A new axis: its stations run over the whole length.
  void take(const PickedAxis& picked);
  void show(CWnd* d) const;
  // A station edit left; true when it was one of the three.
  bool edited(CWnd* d, int id);
};

void add_station_controls(TerrainDialog& d);
void add_action_buttons(TerrainDialog& d, int y);
bool help_buttons(int id);

}  // namespace ov::terrain::profile_dialog
