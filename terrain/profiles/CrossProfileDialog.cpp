// The cross profiles along an axis (relief-prfq) with their dialog.
#include "terrain/profiles/ProfileDialogs.h"

#include <cmath>

#include "platform/cad/ed/Graphics.h"
#include "platform/cad/ed/Input.h"
#include "terrain/host/DialogText.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/HostUtilities.h"
#include "terrain/host/SystemCalls.h"
#include "terrain/profiles/PolylineIo.h"
#include "terrain/profiles/ProfileDialogParts.h"
#include "terrain/profiles/ProfileFileOutput.h"
#include "terrain/profiles/SurfaceSection.h"
#include "terrain/tin/TinLog.h"

namespace ov::terrain {

using namespace profile_dialog;

namespace {

// What has to outlast one showing of the dialog. The command owns it and passes it to a new dialog
// each time a pick or a drawing has closed the one before.
struct CrossProfileState {
  AxisStations stations;
  std::vector<DtmSurface*> surfaces;
  VertexList axis_list;
  std::vector<CrossProfileRecord> records;
  int shown = 0;  // from 1; 0 for none
  int planned = 0;
  double interval = 10.0, width = 10.0;
  bool station_marks = false, mirrored = false;
};

// One value for as long as the program runs. The dialog writes to it as soon as the field is left,
// so cancelling does not bring the old number back.
double& stored_cross_arc_deviation() {
  static double value = 0.1;
  return value;
}

bool& stored_at_vertices() {
  static bool value = false;
  return value;
}

// The dialog closes itself for a pick or for drawing, with a result code that tells the command
// what to do. Since it is then built anew, OnInitDialog has to fill the controls from the state
// and the stored values.
class CPrfQdialog : public TerrainDialog {
 public:
  static constexpr UINT kTemplateId = 134;
  // Its own controls beside the shared ones.
  enum : int {
    kInterval = 1018,      // "Intervall"
    kWidth = 1037,         // "Breite"
    kStationMarks = 1318,  // "Stationierung im Plan"
    kAtVertices = 1490,    // "Profile an Hauptpunkten"
    kMirrored = 1491,      // "Profile gespiegelt"
    kStation = 1313,       // the station of the profile shown
    kCount = 1312,         // "Anzahl Profile"
    kFirst = 1317,         // " << "
    kPrevious = 1316,      // " < "
    kNext = 1314,          // " > "
    kLast = 1315,          // " >> "
  };
  CPrfQdialog(CrossProfileState& state, ProfilePlotSettings& settings, CWnd* parent)
      : TerrainDialog(kTemplateId, parent), state_(state), settings_(settings) {
    SetTemplate("Querprofile", 420, 200);
    add_station_controls(*this);
    AddControl(kArcDeviation, "Edit", "", kEdit, 70, 67, 60, 12);
    add_label(*this, "Intervall", 7, 82);
    AddControl(kInterval, "Edit", "", kEdit, 70, 82, 60, 12);
    add_label(*this, "Breite", 7, 97);
    AddControl(kWidth, "Edit", "", kEdit, 70, 97, 60, 12);
    AddControl(kStationMarks, "Button", "Stationierung im Plan", kCheck, 7, 112, 120, 12);
    AddControl(kAtVertices, "Button", "Profile an Hauptpunkten", kCheck, 7, 125, 120, 12);
    AddControl(kMirrored, "Button", "Profile gespiegelt", kCheck, 7, 138, 120, 12);
    add_label(*this, "Station", 210, 132, 40);
    AddControl(kStation, "Edit", "", kTab | WS_BORDER | ES_READONLY, 250, 132, 70, 12);
    add_label(*this, "Anzahl Profile", 210, 147, 50);
    AddControl(kCount, "Edit", "", kTab | WS_BORDER | ES_READONLY, 265, 147, 40, 12);
    AddControl(kFirst, "Button", " << ", kTab, 330, 132, 18, 12);
    AddControl(kPrevious, "Button", " < ", kTab, 350, 132, 18, 12);
    AddControl(kNext, "Button", " > ", kTab, 370, 132, 18, 12);
    AddControl(kLast, "Button", " >> ", kTab, 390, 132, 18, 12);
    add_action_buttons(*this, 175);
  }

  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    preview_.create_over(GetDlgItem(kPreview), this);
    state_.stations.show(this);
    set_item_text(this, kArcDeviation, format_text("%g", stored_cross_arc_deviation()));
    set_item_text(this, kInterval, format_text("%g", state_.interval));
    set_item_text(this, kWidth, format_text("%g", state_.width));
    CheckDlgButton(kStationMarks, state_.station_marks ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kAtVertices, stored_at_vertices() ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kMirrored, state_.mirrored ? BST_CHECKED : BST_UNCHECKED);
    if (state_.planned) set_item_text(this, kCount, format_text("%d", state_.planned));
    show_record();
    return TRUE;
  }

  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    // Numbers are taken when a field loses the focus. A refused entry leaves the stored number
    // alone, and the calls below write that number back, so that the field and the value in use
    // agree.
    if (code == EN_KILLFOCUS) {
      if (state_.stations.edited(this, id)) return TRUE;
      double value = 0.0;
      if (id == kArcDeviation && read_number_field(this, id, 0.001, 100.0, value))
        stored_cross_arc_deviation() = value;
      if (id == kInterval && read_number_field(this, id, 0.01, 100000.0, value)) state_.interval = value;
      if (id == kWidth && read_number_field(this, id, 0.01, 100000.0, value)) state_.width = value;
      if (id == kArcDeviation)
        set_item_text(this, kArcDeviation, format_text("%g", stored_cross_arc_deviation()));
      if (id == kInterval) set_item_text(this, kInterval, format_text("%g", state_.interval));
      if (id == kWidth) set_item_text(this, kWidth, format_text("%g", state_.width));
      return TRUE;
    }
    if (code != BN_CLICKED) return CDialog::OnCommand(wParam, lParam);
    // The ticks are read on a click of any button, before the switch, so that compute() and a
    // dialog opened again have the present ones.
    state_.station_marks = IsDlgButtonChecked(kStationMarks) == BST_CHECKED;
    stored_at_vertices() = IsDlgButtonChecked(kAtVertices) == BST_CHECKED;
    state_.mirrored = IsDlgButtonChecked(kMirrored) == BST_CHECKED;
    const int count = static_cast<int>(state_.records.size());
    switch (id) {
      case kSurfaces:
        choose_surfaces(this, state_.surfaces);
        break;
      case kPickAxis:
        EndDialog(kActionResult);
        return TRUE;
      case kCompute:
        compute();
        break;
      case kOptions:
        run_profile_options("Q", settings_);
        break;
      case kDraw:
        EndDialog(kDrawResult);
        return TRUE;
      case kFileOutput:
        write_cross_profile_file(state_.records);
        break;
      case kFirst:
        // Without records shown stays 0. The single steps below stop at 1 and at count and do not
        // wrap round.
        if (count) state_.shown = 1;
        break;
      case kPrevious:
        if (state_.shown > 1) --state_.shown;
        break;
      case kNext:
        if (state_.shown < count) ++state_.shown;
        break;
      case kLast:
        if (count) state_.shown = count;
        break;
      default:
        if (help_buttons(id)) return TRUE;
        return CDialog::OnCommand(wParam, lParam);
    }
    show_record();
    return TRUE;
  }

 private:
  // Null when no record is shown, when shown lies past the end or when the record has no profiles.
  // shown counts from 1: with 3 it is records[2].
  const ProfileList* shown_list() const {
    if (state_.shown < 1 || state_.shown > static_cast<int>(state_.records.size())) return nullptr;
    const ProfileList& list = state_.records[static_cast<std::size_t>(state_.shown - 1)].profiles;
    return list.empty() ? nullptr : &list;
  }

  void show_record() {
    const ProfileList* list = shown_list();
    preview_.set_profiles(list);
    // The index is used only with a list at hand, which shown_list() gives only for a shown within
    // range; with 0 it would point before the first record.
    set_item_text(
        this, kStation,
        list ? format_station(state_.records[static_cast<std::size_t>(state_.shown - 1)].station) : "");
    enable(this, kCompute, !state_.surfaces.empty() && state_.stations.has_axis);
    for (int id : {kOptions, kDraw, kFileOutput}) enable(this, id, list != nullptr);
  }

  void compute() {
    if (state_.surfaces.empty() || !state_.stations.has_axis) return;
    // Checked before anything is cleared, so after this message the profiles computed earlier are
    // still there.
    if (!all_known(state_.surfaces)) {
      tell("Fehler QP303", kCaption);
      return;
    }
    for (DtmSurface* surface : state_.surfaces) load_tin_for_section(*surface);
    // From here on a failure leaves no profiles, and shown goes to 0 along with the records it
    // counts in.
    state_.records.clear();
    state_.shown = 0;
    state_.axis_list = read_polyline_vertices(state_.stations.axis, "DTM0001", nullptr, nullptr, nullptr);
    if (!state_.axis_list) {
      tell("Profil nicht lesbar", kCaption);
      return;
    }
    CrossProfileRequest request;
    request.zero_station = state_.stations.zero;
    request.start = state_.stations.start;
    request.end = state_.stations.end;
    request.interval = state_.interval;
    request.width = state_.width;
    request.at_vertices = stored_at_vertices();
    request.mirrored = state_.mirrored;
    state_.planned = planned_cross_profiles(request, state_.stations.length);
    ads_printf("\n%d Profile zu berechnen\n", state_.planned);
    // A planned count below 1 computes nothing.
    if (state_.planned < 1) return;
    if (request.mirrored) tell("Hinweis:\nProfile werden gespiegelt berechnet !", kCaption);
    ProfileExtents extents;
    state_.records =
        compute_cross_profiles(state_.axis_list.get(), state_.surfaces, request, state_.planned, extents);
    ads_printf("\n%d Profile berechnet..", static_cast<int>(state_.records.size()));
    // Empty extents mean that the axis met none of the surfaces. The records are dropped then, so
    // that show_record() disables drawing and file output.
    if (extents.empty()) {
      state_.records.clear();
      tell("Die Achse liegt auf keiner der gewählten Flächen.", kCaption);
      return;
    }
    size_plot(settings_, extents, static_cast<int>(state_.surfaces.size()));
    // Only the first record is looked at: without a profile in it nothing is shown, and
    // show_record() turns off options, drawing and file output.
    state_.shown = !state_.records.empty() && !state_.records.front().profiles.empty() ? 1 : 0;
    ads_printf("\n%d Profile berechnet.\n", static_cast<int>(state_.records.size()));
    set_item_text(this, kCount, format_text("%d", state_.planned));
  }

  CrossProfileState& state_;
  ProfilePlotSettings& settings_;
  CProfCtrl preview_;
};

void draw_cross_profiles(CrossProfileState& state, ProfilePlotSettings& settings) {
  if (state.records.empty()) {
    tell("Keine Profile zu Zeichnen!", kCaption);
    return;
  }
  if (!ask_frame_corner(settings.insertion)) return;
  std::string layer;
  read_text_variable("CLAYER", layer);
  for (CrossProfileRecord& record : state.records) {
    // The drawing ends at the first record without profiles; front() below needs at least one.
    if (record.profiles.empty()) break;
    const std::string station = format_station(record.station);
    record.profiles.front().title = station.substr(0, 30);
    if (state.station_marks) {
      // The pairs are DXF group codes with their values, ended by 0: 8 is the layer, 10 and 11 are
      // the line's ends.
      ResBufPtr line(acutBuildList(RTDXF0, "LINE", 8, layer.c_str(), 10, record.left, 11, record.right, 0));
      ads_entmake(line.get());
      // In radians, from the left end to the right. atan2 also takes a cut with equal x: left 0,0
      // and right 0,5 give a quarter turn.
      const double rotation = std::atan2(record.right[1] - record.left[1], record.right[0] - record.left[0]);
      // The two blanks keep the label clear of the axis point at which it starts.
      const std::string text = "  " + station;
      ResBufPtr label(acutBuildList(RTDXF0, "TEXT", 8, layer.c_str(), 10, record.axis, 40, 1.0, 50, rotation,
                                    1, text.c_str(), 0));
      ads_entmake(label.get());
    }
    plot_profiles(record.profiles, settings);
    // The next frame goes above this one: with a height of 100 and a gap of 20, y runs 0, 120,
    // 240.
    settings.insertion[1] += settings.total_height + settings.plot_gap;
    // Asked between profiles; those already drawn stay.
    if (acedUsrBrk()) break;
  }
  acedRedraw(nullptr, 0);
  // Waits so that the result can be looked at before the command opens the dialog again.
  wait_for_return();
}

}  // namespace

// Runs the dialog until it ends with something other than a pick or a drawing. It works on a copy
// of the settings, which goes back into the shared ones only on OK.
int cmd_cross_profiles() {
  ProfilePlotSettings working = cross_profile_settings();
  CrossProfileState state;
  INT_PTR result = 0;
  for (;;) {
    CPrfQdialog dialog(state, working, acad_main_wnd());
    result = dialog.DoModal();
    if (result == kActionResult) {
      // A cancelled pick gives nothing and leaves the axis and its profiles. With a new axis the
      // old records go, since they were cut along the one before.
      if (auto axis = pick_axis("\nPolylinie wählen:", AxisDirection::AsDrawn)) {
        state.records.clear();
        state.shown = 0;
        state.stations.take(*axis);
      }
      continue;
    }
    if (result == kDrawResult) {
      draw_cross_profiles(state, working);
      continue;
    }
    break;
  }
  if (result == IDOK) cross_profile_settings() = working;
  return 0;
}

}  // namespace ov::terrain
