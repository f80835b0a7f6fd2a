/*
 * Runs two dialog commands that build sloped bodies along a picked axis: embankment foot lines on
 * a surface, and a body between a start and an end cross-section. Each command loops over a state
 * object that outlives its dialogs. A dialog closes with a result code, the command picks,
 * previews or draws accordingly, and a new dialog opens on the same state until a pass ends the
 * loop. Settings go into the session memory when the last result is IDOK, and the two steps also
 * go to the ini file if its section was found at the start.
 */
#include "terrain/bodies/BodyCommands.h"

#include <memory>
#include <string>

#include "platform/cad/ads/EntityList.h"
#include "platform/mfc/Button.h"
#include "platform/mfc/DataExchange.h"
#include "terrain/bodies/BodyPolylines.h"
#include "terrain/bodies/ProfileBody.h"
#include "terrain/bodies/SlopeFootLine.h"
#include "terrain/host/DialogText.h"
#include "terrain/host/DrawingContext.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/HostUtilities.h"
#include "terrain/host/ReliefIni.h"
#include "terrain/host/SystemCalls.h"
#include "terrain/host/TransientGraphics.h"
#include "terrain/profiles/AxisPick.h"
#include "terrain/profiles/PolylineIo.h"
#include "terrain/profiles/ProfileParams.h"

namespace ov::terrain {
namespace {

constexpr const char* kPolylineTypes = "POLYLINE;LWPOLYLINE";
constexpr const char* kEmbankmentTitle = "Böschungskonstruktion";
constexpr const char* kDamTitle = "Profilkörper Damm und Graben";
// Dialog angles are in degrees and are divided by this to get radians: 45 / 57.29577951 is about
// 0.7854.
constexpr double kDegreesPerRadian = 57.29577951;

// The two steps of the section "RELIEF Profile" where its keys are; false
// (after the message box) when the file or the section is missing.
bool read_steps(double& angle_step, double& length_step, const char* title) {
  std::unique_ptr<IniSectionList> ini = ini_read(nullptr, {kProfileSection});
  if (!ini) {
    message_box("ini-Set nicht gefunden", title, MB_OK);
    return false;
  }
  IniSection* section = ini_find_section(ini.get(), kProfileSection);
  if (!section) {
    message_box("ini-chp nicht gefunden", title, MB_OK);
    return false;
  }
  profile_key_read(section, "minangseg", angle_step);
  profile_key_read(section, "minseglength", length_step);
  return true;
}

// The file is read afresh because the list used by read_steps is gone once that function returns.
// The section belongs to the list, so the values set in it are saved by writing the list. A
// missing section ends the call without a message.
void write_steps(double angle_step, double length_step) {
  std::unique_ptr<IniSectionList> ini = ini_read(nullptr, {kProfileSection});
  IniSection* section = ini_find_section(ini.get(), kProfileSection);
  if (!section) return;
  ini_set_double(section, "minangseg", angle_step);
  ini_set_double(section, "minseglength", length_step);
  ini_write(ini.get());
}

// A cross-section picked with its reference point: x the offset from the
// axis, y the height above it. Unchanged when either pick is cancelled.
void pick_section(const char* prompt, SharedSection& section, int& count) {
  // The outputs are assigned at the very end, so an early return at any step leaves the earlier
  // section and its count in place together.
  ads_name entity;
  if (select_entity_of_type(prompt, kPolylineTypes, nullptr, entity) != RTNORM) return;
  ads_point reference;
  if (ads_getpoint(nullptr, "\nBezugspunkt:", reference) != RTNORM) return;
  VertexList list = read_polyline_vertices(entity, nullptr, nullptr, nullptr, nullptr);
  if (!list) return;
  // With the reference point at (100, 50), a vertex at (103, 52) becomes (3, 2): three units from
  // the axis and two above it.
  for (StationVertex* v = list.get(); v; v = successor(v, list.get())) {
    v->x -= reference[0];
    v->y -= reference[1];
  }
  // The count is that of the segments in an open line, so five vertices give 4. Both ends are
  // counted alike, which is what the comparison in the dam dialog needs.
  count = static_cast<int>(vertex_count(list.get())) - 1;
  // Ownership passes from the list to a shared pointer with the list's own deleter, because
  // copy_end lets both ends hold the same vertices.
  section = SharedSection(list.release(), VertexListDeleter{});
}

void add_surface_group(TerrainDialog& d, const char* title, int x, int y) {
  d.AddControl(-1, "Button", title, WS_VISIBLE | BS_GROUPBOX, x, y, 140, 32);
  d.AddControl(CSlopeDialog::kSurfaces, "ComboBox", "", kTab | CBS_DROPDOWNLIST | WS_VSCROLL, x + 6, y + 12,
               128, 80);
}

}  // namespace

// ---- relief-bösch ------------------------------------------------------------------

EmbankmentMemory& embankment_memory() {
  // One instance lives until the program ends, so values confirmed in one run of the command are
  // the defaults of the next.
  static EmbankmentMemory memory;
  return memory;
}

// The dialog and its base work on the caller's state by reference, so the state has to outlive the
// dialog.
CBoeschDialog::CBoeschDialog(EmbankmentState& state, CWnd* parent)
    : CSlopeDialog(kTemplateId, kUnits, state, parent), embankment_(state) {
  SetTemplate(kEmbankmentTitle, 310, 260);
  AddControl(kPickAxis, "Button", "< Achse wählen", kTab, 7, 7, 70, 14);
  AddControl(kUnits, "ComboBox", "", kTab | CBS_DROPDOWNLIST, 90, 7, 50, 60);
  add_angle_groups(7, 26);
  add_surface_group(*this, "Fläche", 7, 140);
  // The order of the buttons fixes the stored number: side is 0 for left, 1 for right and 2 for
  // both. WS_GROUP on the first button of a set starts a new group, so line_mode counts
  // separately, 0 for 2D and 1 for 3D.
  AddControl(kLeft, "Button", "Links", kTab | BS_AUTORADIOBUTTON | WS_GROUP, 155, 140, 45, 12);
  AddControl(kRight, "Button", "Rechts", kTab | BS_AUTORADIOBUTTON, 200, 140, 45, 12);
  AddControl(kBoth, "Button", "Beide", kTab | BS_AUTORADIOBUTTON, 245, 140, 45, 12);
  AddControl(kFlat, "Button", "als 2D-Linien", kTab | BS_AUTORADIOBUTTON | WS_GROUP, 155, 156, 60, 12);
  AddControl(kSpatial, "Button", "als 3D-Linien", kTab | BS_AUTORADIOBUTTON, 220, 156, 60, 12);
  add_common_controls(180);
}

void CBoeschDialog::DoDataExchange(CDataExchange* dx) {
  CSlopeDialog::DoDataExchange(dx);
  DDX_Radio(dx, kLeft, embankment_.side);
  DDX_Radio(dx, kFlat, embankment_.line_mode);
  // Comes last so that the buttons are set from the values just exchanged.
  update_buttons();
}

void CBoeschDialog::surface_chosen(DtmSurface* surface) {
  CSlopeDialog::surface_chosen(surface);
  // This changes the current surface for the whole program, which is why cmd_embankment saves the
  // previous one and puts it back.
  working_surfaces().current = surface;
}

bool CBoeschDialog::can_build() const { return embankment_.line && embankment_.surface; }

// False means the axis or the surface is missing, and the command then opens the dialog again. An
// empty prepared line is not reported: no foot line results and the call still returns true.
bool build_embankment(const EmbankmentState& s, bool preview) {
  if (!s.line) {
    message_box("Keine Achse gewählt", kEmbankmentTitle, MB_OK);
    return false;
  }
  if (!s.surface) {
    message_box("Keine Fläche gewählt", kEmbankmentTitle, MB_OK);
    return false;
  }
  const int mode = s.side == 0 ? kTurnRight : s.side == 1 ? kTurnLeft : kTurnAny;
  VertexList prepared =
      prepare_slope_line(s.line.get(), s.segment_step, s.angle_step / kDegreesPerRadian, mode, s.closed);
  const SlopeAngleSet& a = s.angles;
  VertexList feet[2];
  // Side 0 computes the first foot line alone, side 1 the second alone, and side 2 both. The sign
  // -1 or 1 tells the two sides apart, and each takes its own four of the eight angles.
  if (prepared && s.side != 1)
    feet[0] = slope_foot_line(s.surface, prepared.get(), {a[1], a[0], a[5], a[4]}, -1, s.closed);
  if (prepared && s.side != 0)
    feet[1] = slope_foot_line(s.surface, prepared.get(), {a[3], a[2], a[7], a[6]}, 1, s.closed);
  // A preview returns here, before anything is written to the drawing as a polyline or hatch
  // block.
  if (preview) {
    end_preview();
    ads_command(RTSTR, "_redraw", 0);
    return true;
  }
  std::string layer;
  read_text_variable("CLAYER", layer);
  ads_printf("\nZeichne Böschung..");
  for (const VertexList& foot : feet) {
    // A side that was not asked for, or that gave no foot line, is empty and is passed over.
    if (!foot) continue;
    write_3d_polyline(foot.get(), nullptr, layer.c_str());
    if (s.hatch) draw_slope_hatch_block(prepared.get(), foot.get(), s.line_mode == 0);
  }
  ads_command(RTSTR, "_redraw", 0);
  return true;
}

int cmd_embankment() {
  DtmSurface* previous = working_surfaces().current;
  EmbankmentMemory& memory = embankment_memory();
  // False does not stop the command. It goes on with the remembered steps, and section later
  // prevents writing to an ini section that was not there.
  const bool section = read_steps(memory.angle_step, memory.segment_step, kEmbankmentTitle);
  EmbankmentState state;
  state.angles = memory.angles;
  state.angle_step = memory.angle_step;
  state.segment_step = memory.segment_step;
  INT_PTR result = IDCANCEL;
  for (bool more = true; more;) {
    // Picking in the drawing needs the dialog closed, so each pass builds a new one and all input
    // has to live in state.
    CBoeschDialog dialog(state, acad_main_wnd());
    result = dialog.DoModal();
    switch (result) {
      case CSlopeDialog::kPickAxisResult:
        // A cancelled pick returns nothing and keeps the axis chosen before, together with its
        // closed flag.
        if (auto axis = pick_axis("\nAchse wählen:", AxisDirection::AskToReverse)) {
          state.line = std::move(axis->vertices);
          state.closed = axis->closed;
        }
        break;
      case CSlopeDialog::kShowResult:
        build_embankment(state, true);
        break;
      case CSlopeDialog::kDrawResult:
        // A refused build keeps the loop running, so the user gets the dialog back with the input
        // intact.
        more = !build_embankment(state, false);
        break;
      default:
        more = false;
    }
  }
  if (result == IDOK) {
    memory.angles = state.angles;
    memory.angle_step = state.angle_step;
    memory.segment_step = state.segment_step;
    if (section) write_steps(memory.angle_step, memory.segment_step);
  }
  // Runs however the loop ended, so a choice made in the dialog does not outlast the command.
  working_surfaces().current = previous;
  return 0;
}

// ---- relief-damm -------------------------------------------------------------------

DamMemory& dam_memory() {
  static DamMemory memory;
  return memory;
}

CDammDialog::CDammDialog(DamState& state, CWnd* parent)
    : CSlopeDialog(kTemplateId, kUnits, state, parent), dam_(state) {
  SetTemplate(kDamTitle, 310, 270);
  AddControl(kPickAxis, "Button", "< Achse wählen", kTab, 7, 7, 70, 14);
  AddControl(kUnits, "ComboBox", "", kTab | CBS_DROPDOWNLIST, 90, 7, 50, 60);
  AddControl(kPickStart, "Button", "<  Profil", kTab, 150, 7, 60, 14);
  AddControl(kPickEnd, "Button", "Profil  >", kTab, 215, 7, 60, 14);
  add_angle_groups(7, 26);
  AddControl(kUseTerrain, "Button", "Schnitt mit Fläche", kTab | BS_AUTOCHECKBOX, 7, 140, 90, 12);
  add_surface_group(*this, "Bezugsfläche", 7, 154);
  AddControl(-1, "Button", "Objekterzeugung", WS_VISIBLE | BS_GROUPBOX, 155, 140, 145, 50);
  AddControl(kAsPolylines, "Button", "Als Polylinien", kTab | BS_AUTORADIOBUTTON | WS_GROUP, 161, 150, 130,
             12);
  AddControl(kIntoSurface, "Button", "In Fläche einrechnen", kTab | BS_AUTORADIOBUTTON, 161, 162, 130, 12);
  AddControl(kNewSurface, "Button", "Neue Fläche erzeugen", kTab | BS_AUTORADIOBUTTON, 161, 174, 130, 12);
  add_common_controls(196);
}

void CDammDialog::DoDataExchange(CDataExchange* dx) {
  CSlopeDialog::DoDataExchange(dx);
  DDX_Check(dx, kUseTerrain, dam_.use_terrain);
  DDX_Radio(dx, kAsPolylines, dam_.output);
  // Sections with 5 and 4 vertices have counts 4 and 3 and bring up the notice. It stays silent
  // while either end is still unpicked.
  if (dam_.start_section && dam_.end_section && dam_.start_count != dam_.end_count)
    message_box(
        "Hinweis:\nStart- und Endprofil haben unterschiedliche Stützpunktzahl.\nEine Berechnung ist nicht "
        "möglich.\nBitte wählen Sie andere Profile, oder kopieren Sie ein Profil\nmit den \"<<>>\" Knöpfen.",
        kDamTitle, MB_OK);
  update_buttons();
}

BOOL CDammDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (HIWORD(wParam) == BN_CLICKED) {
    if (id == kPickStart || id == kPickEnd) {
      // The pick itself is left to cmd_profile_body, which gets this code from DoModal once the
      // dialog has closed.
      end_pass(id == kPickStart ? kPickStartResult : kPickEndResult);
      return TRUE;
    }
    if (id == kUseTerrain) {
      // The state is updated before the buttons because can_build reads use_terrain from it, not
      // from the check box.
      dam_.use_terrain = IsDlgButtonChecked(kUseTerrain) == BST_CHECKED;
      update_buttons();
      return TRUE;
    }
  }
  return CSlopeDialog::OnCommand(wParam, lParam);
}

// After copying, both ends share one vertex list and have equal counts, so the notice about
// differing counts no longer applies. The sections are set before the base class does its part.
void CDammDialog::copy_end(bool start_to_end) {
  if (start_to_end) {
    dam_.end_section = dam_.start_section;
    dam_.end_count = dam_.start_count;
  } else {
    dam_.start_section = dam_.end_section;
    dam_.start_count = dam_.end_count;
  }
  CSlopeDialog::copy_end(start_to_end);
}

bool CDammDialog::can_build() const {
  // A surface is required only when the body is to be cut with the terrain; without that option
  // the axis and both sections are enough.
  return dam_.axis && dam_.start_section && dam_.end_section && (!dam_.use_terrain || dam_.surface);
}

void CDammDialog::refresh_previews() {
  CSlopeDialog::refresh_previews();
  // The previews get plain pointers, while the vertices stay owned by the state.
  start_preview_.set_profile(dam_.start_section.get());
  end_preview_.set_profile(dam_.end_section.get());
}

void build_dam(const DamState& s, bool preview) {
  ProfileBodyParams params;
  params.axis = s.axis.get();
  params.start_section = s.start_section.get();
  params.end_section = s.end_section.get();
  // A surface that is chosen but switched off is passed as null, so it has no effect on the body.
  params.terrain = s.use_terrain ? s.surface : nullptr;
  params.axis_step = s.segment_step;
  // The left column's angles belong to the first section vertex, the left
  // edge, as the previews show them.
  const SlopeAngleSet& a = s.angles;
  // Written in the order params.angles expects, with dialog angles 2, 3, 6 and 7 first and 0, 1, 4
  // and 5 after them.
  params.angles = {a[2], a[3], a[6], a[7], a[0], a[1], a[4], a[5]};
  params.preview = preview;
  // The radio index counts from 0 and the body builder's modes from 1, so "Neue Fläche erzeugen",
  // index 2, becomes 3.
  params.output_mode = s.output + 1;
  params.slope_hatch = s.hatch != 0;
  build_profile_body(params);
}

// Works like cmd_embankment, except that the slope angles are not taken from the memory: each run
// starts from the defaults of DamState, and just the two steps are carried over.
int cmd_profile_body() {
  DamMemory& memory = dam_memory();
  const bool section = read_steps(memory.angle_step, memory.axis_step, kDamTitle);
  DamState state;
  state.angle_step = memory.angle_step;
  state.segment_step = memory.axis_step;
  INT_PTR result = IDCANCEL;
  for (bool more = true; more;) {
    CDammDialog dialog(state, acad_main_wnd());
    result = dialog.DoModal();
    switch (result) {
      case CSlopeDialog::kPickAxisResult:
        if (auto axis = pick_axis("\nAchse wählen:", AxisDirection::AskToReverse))
          state.axis = std::move(axis->vertices);
        break;
      case CDammDialog::kPickStartResult:
        pick_section("\nStartprofil wählen:", state.start_section, state.start_count);
        break;
      case CDammDialog::kPickEndResult:
        pick_section("\nEndprofil wählen:", state.end_section, state.end_count);
        break;
      case CSlopeDialog::kShowResult:
        build_dam(state, true);
        break;
      case CSlopeDialog::kDrawResult:
        build_dam(state, false);
        // build_dam reports no result, so drawing ends the loop whatever came of it.
        more = false;
        break;
      default:
        more = false;
    }
  }
  if (result == IDOK) {
    memory.angle_step = state.angle_step;
    memory.axis_step = state.segment_step;
    if (section) write_steps(memory.angle_step, memory.axis_step);
  }
  return 0;
}

}  // namespace ov::terrain
