// What the embankment and the dam dialog share: eight slope angles (start
// and end, left and right, cut and fill) in edits shown in a unit, the two
// cross-section previews, the steps, the hatch switch and the surface list,
// and the loop a body command runs its dialog in. The state outlives the
// dialog, which is made anew for each pass of the loop.
#pragma once

#include <array>
#include <string>

#include "platform/mfc/Dialog.h"
#include "terrain/bodies/ProfilePreview.h"
#include "terrain/host/DialogText.h"
#include "terrain/profiles/ProfileParams.h"
#include "terrain/tin/DtmSurface.h"

namespace ov::terrain {

// Angle order: start left cut, start left fill, start right cut, start
// right fill, then the same at the end. Radians, 0 <= a < 1.570796.
using SlopeAngleSet = std::array<double, 8>;
inline constexpr double kDefaultSlopeAngle = 0.78539816339744;

struct SlopeDialogState {
  SlopeAngleSet angles{kDefaultSlopeAngle, kDefaultSlopeAngle, kDefaultSlopeAngle, kDefaultSlopeAngle,
                       kDefaultSlopeAngle, kDefaultSlopeAngle, kDefaultSlopeAngle, kDefaultSlopeAngle};
  int unit = 0;  // SlopeUnit
  double angle_step = 10.0;
  double segment_step = 5.0;
  int hatch = 0;
  DtmSurface* surface = nullptr;
};

class CSlopeDialog : public TerrainDialog {
 public:
  static constexpr int kAngleEdits[8] = {1020, 1029, 1027, 1031, 1033, 1039, 1035, 1044};
  static constexpr int kPickAxis = 1338;
  static constexpr int kToEnd = 1334;
  static constexpr int kToStart = 1335;
  static constexpr int kSegmentStep = 1350;
  static constexpr int kAngleStep = 1351;
  static constexpr int kSurfaces = 1355;
  static constexpr int kHatch = 1359;
  static constexpr int kShow = 1352;
  static constexpr int kDraw = 1353;
  static constexpr int kHelp = 1002;
  static constexpr int kLogo = 1376;
  static constexpr int kStartPreview = 1336;
  static constexpr int kEndPreview = 1337;
  // End codes of the passes.
  static constexpr int kPickAxisResult = 4660;
  static constexpr int kShowResult = 4663;
  static constexpr int kDrawResult = 4664;

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void DoDataExchange(CDataExchange* dx) override;

 protected:
  CSlopeDialog(UINT template_id, int unit_combo, SlopeDialogState& state, CWnd* parent);
  // The controls both dialogs have, the angle groups at (x, y).
  void add_angle_groups(int x, int y);
  void add_common_controls(int y);
  // The surface chosen in the list (the embankment makes it current too).
  virtual void surface_chosen(DtmSurface* surface);
  // ">>" and "<<": the angles of one end to the other (the dam adds its sections).
  virtual void copy_end(bool start_to_end);
  // Whether "Anzeigen" and "Zeichnen" may be pressed.
  virtual bool can_build() const = 0;
  // The previews show the angles (and the dam its sections).
  virtual void refresh_previews();
  void update_buttons();
  // Ends the pass with the code once the controls' values are taken.
  void end_pass(int code);

  SlopeDialogState& state_;
  CProfBCtrl start_preview_;
  CProfBCtrl end_preview_;

 private:
  void angle_edited(int index);
  void format_texts();
  int unit_combo_;
  CString texts_[8];
};

}  // namespace ov::terrain
