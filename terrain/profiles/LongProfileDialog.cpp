// The longitudinal profile along an axis (relief-prfl) with its dialog.
#include "terrain/profiles/ProfileDialogs.h"

#include "platform/cad/ed/Graphics.h"
#include "terrain/host/DialogText.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/HostUtilities.h"
#include "terrain/host/SystemCalls.h"
#include "terrain/profiles/ProfileDialogParts.h"
#include "terrain/profiles/ProfileFileOutput.h"
#include "terrain/tin/TinLog.h"

namespace ov::terrain {

using namespace profile_dialog;

namespace {

// Lives in cmd_long_profile, not in the dialog: picking an axis or drawing closes the window, and
// the next one is built from this state with its axis, surfaces and profiles intact.
struct LongProfileState {
  AxisStations stations;
  std::vector<DtmSurface*> surfaces;
  ProfileList profiles;
  double arc_deviation = 0.1;
  bool main_points = true;
  bool crossings = true;
  // Set just before EndDialog(kActionResult), so that the command knows which request closed the
  // window.
  enum class Action { None, PickAxis, Draw } pending = Action::None;
};

// The command reads and writes through the returned reference, so the value outlasts a single run
// of the command.
double& stored_long_arc_deviation() {
  static double value = 0.1;
  return value;
}

class CPrfLdialog : public TerrainDialog {
 public:
  static constexpr UINT kTemplateId = 133;
  // Its own controls beside the shared ones.
  enum : int {
    kMainPoints = 1273,  // "Hauptpunkte"
    kCrossings = 1274,   // "Schnittpunkte"
  };
  // Both references are kept, not copied, so the state and the settings must outlive the dialog.
  CPrfLdialog(LongProfileState& state, ProfilePlotSettings& settings, CWnd* parent)
      : TerrainDialog(kTemplateId, parent), state_(state), settings_(settings) {
    SetTemplate("Profilinterpolation Längsprofil", 420, 160);
    add_station_controls(*this);
    AddControl(kArcDeviation, "Edit", "", kEdit, 70, 67, 60, 12);
    AddControl(kMainPoints, "Button", "Hauptpunkte", kCheck, 7, 84, 80, 12);
    AddControl(kCrossings, "Button", "Schnittpunkte", kCheck, 7, 98, 80, 12);
    add_action_buttons(*this, 135);
  }

  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    preview_.create_over(GetDlgItem(kPreview), this);
    state_.stations.show(this);
    set_item_text(this, kArcDeviation, format_text("%g", state_.arc_deviation));
    CheckDlgButton(kMainPoints, state_.main_points ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kCrossings, state_.crossings ? BST_CHECKED : BST_UNCHECKED);
    // A null pointer stands for an empty preview; a reopened dialog shows the profiles computed
    // earlier at once.
    preview_.set_profiles(state_.profiles.empty() ? nullptr : &state_.profiles);
    update_buttons();
    return TRUE;
  }

  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    // The station fields get the first look at the id. A kArcDeviation entry that is not accepted
    // as a number from 0.01 to 100 is replaced by the stored value, so field and state agree
    // again.
    if (code == EN_KILLFOCUS) {
      if (!state_.stations.edited(this, id) && id == kArcDeviation &&
          !read_number_field(this, kArcDeviation, 0.01, 100.0, state_.arc_deviation))
        set_item_text(this, kArcDeviation, format_text("%g", state_.arc_deviation));
      return TRUE;
    }
    if (code != BN_CLICKED) return CDialog::OnCommand(wParam, lParam);
    // Read on every click, before the switch, so kDraw finds the current check marks whichever
    // button was pressed.
    state_.main_points = IsDlgButtonChecked(kMainPoints) == BST_CHECKED;
    state_.crossings = IsDlgButtonChecked(kCrossings) == BST_CHECKED;
    switch (id) {
      case kSurfaces:
        choose_surfaces(this, state_.surfaces);
        break;
      case kPickAxis:
        state_.pending = LongProfileState::Action::PickAxis;
        EndDialog(kActionResult);
        return TRUE;
      case kCompute:
        compute();
        break;
      case kOptions:
        run_profile_options("L", settings_);
        break;
      case kDraw:
        // Bit 1 stands for the main points, bit 2 for the crossings: both checked give 3,
        // crossings alone 2, neither 0.
        settings_.kind_mask = (state_.main_points ? 1 : 0) | (state_.crossings ? 2 : 0);
        state_.pending = LongProfileState::Action::Draw;
        EndDialog(kActionResult);
        return TRUE;
      case kFileOutput:
        write_long_profile_file(state_.profiles);
        break;
      default:
        if (help_buttons(id)) return TRUE;
        return CDialog::OnCommand(wParam, lParam);
    }
    update_buttons();
    return TRUE;
  }

 private:
  // Computing needs a surface and an axis; options, drawing and file output need a result, so they
  // are disabled again when compute() clears the profiles.
  void update_buttons() {
    enable(this, kCompute, !state_.surfaces.empty() && state_.stations.has_axis);
    const bool computed = !state_.profiles.empty();
    for (int id : {kOptions, kDraw, kFileOutput}) enable(this, id, computed);
  }

  void compute() {
    if (!state_.stations.has_axis) return;
    const AxisStations& s = state_.stations;
    ProfileExtents extents;
    compute_long_profiles(s.axis, state_.surfaces, s.zero, s.start, s.end, state_.profiles, extents);
    if (extents.empty()) {
      // Nothing to scale a plot by: neither drawing nor a file.
      state_.profiles.clear();
      tell("Die Achse liegt auf keiner der gewählten Flächen.", kCaption);
    } else {
      size_plot(settings_, extents, static_cast<int>(state_.surfaces.size()));
    }
    preview_.set_profiles(state_.profiles.empty() ? nullptr : &state_.profiles);
  }

  LongProfileState& state_;
  ProfilePlotSettings& settings_;
  CProfCtrl preview_;
};

}  // namespace

// Runs the dialog in rounds: the axis and the frame corner are picked in the drawing while the
// window is closed, then a new window opens on the same state. The plot settings are edited in a
// copy.
int cmd_long_profile() {
  ProfilePlotSettings working = long_profile_settings();
  LongProfileState state;
  state.arc_deviation = stored_long_arc_deviation();
  INT_PTR result = 0;
  for (;;) {
    state.pending = LongProfileState::Action::None;
    CPrfLdialog dialog(state, working, acad_main_wnd());
    result = dialog.DoModal();
    if (result != kActionResult || state.pending == LongProfileState::Action::None) break;
    if (state.pending == LongProfileState::Action::PickAxis) {
      // A cancelled pick keeps the old axis with its profiles; a new axis discards them, since
      // they were computed along the old one.
      if (auto axis = pick_axis("\nPolylinie wählen:", AxisDirection::AsDrawn)) {
        state.profiles.clear();
        state.stations.take(*axis);
      }
      continue;
    }
    if (ask_frame_corner(working.insertion)) {
      plot_profiles(state.profiles, working);
      acedRedraw(nullptr, 0);
    }
    wait_for_return();
  }
  // Leaving without OK drops the edited plot settings, but the arc deviation is stored whichever
  // way the dialog ended.
  if (result == IDOK) long_profile_settings() = working;
  stored_long_arc_deviation() = state.arc_deviation;
  return 0;
}

}  // namespace ov::terrain
