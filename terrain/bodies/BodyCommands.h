// The commands of the earth bodies: relief-bösch, the slopes of an
// embankment along a polyline (CBoeschDialog), and relief-damm, a dam or a
// ditch along an axis (CDammDialog), with what both share: the steps kept in
// the INI section "RELIEF Profile" and the pick of a polyline.
#pragma once

#include <memory>

#include "terrain/bodies/SlopeDialog.h"
#include "terrain/profiles/core/StationVertex.h"

namespace ov::terrain {

// ---- relief-bösch ------------------------------------------------------------------

struct EmbankmentState : SlopeDialogState {
  VertexList line;
  bool closed = false;
  int line_mode = 0;  // 0 flat hatch ("als 2D-Linien"), 1 in space
  int side = 0;       // 0 left, 1 right, 2 both
};

// What relief-bösch keeps from one run to the next while the module is
// loaded: the eight angles and the two steps.
struct EmbankmentMemory {
  SlopeAngleSet angles{kDefaultSlopeAngle, kDefaultSlopeAngle, kDefaultSlopeAngle, kDefaultSlopeAngle,
                       kDefaultSlopeAngle, kDefaultSlopeAngle, kDefaultSlopeAngle, kDefaultSlopeAngle};
  double angle_step = 10.0;
  double segment_step = 5.0;
};
EmbankmentMemory& embankment_memory();

class CBoeschDialog : public CSlopeDialog {
 public:
  static constexpr UINT kTemplateId = 144;
  static constexpr int kUnits = 1367;
  static constexpr int kLeft = 1362;
  static constexpr int kRight = 1364;
  static constexpr int kBoth = 1363;
  static constexpr int kFlat = 1365;
  static constexpr int kSpatial = 1366;

  CBoeschDialog(EmbankmentState& state, CWnd* parent = nullptr);
  void DoDataExchange(CDataExchange* dx) override;

 protected:
  void surface_chosen(DtmSurface* surface) override;
  bool can_build() const override;

 private:
  EmbankmentState& embankment_;
};

// relief-bösch. 0.
int cmd_embankment();

// The foot lines of the embankment as the dialog's state asks, shown
// (preview) or drawn with their hatch. False, after the message box, when
// the line or the surface is missing.
bool build_embankment(const EmbankmentState& state, bool preview);

// ---- relief-damm -------------------------------------------------------------------

// A section list that both ends may share.
using SharedSection = std::shared_ptr<StationVertex>;

struct DamState : SlopeDialogState {
  VertexList axis;
  SharedSection start_section;
  int start_count = 0;
  SharedSection end_section;
  int end_count = 0;
  int use_terrain = 1;
  int output = 0;  // 0 polylines, 1 into the surface, 2 a new surface
};

// The steps relief-damm keeps while the module is loaded.
struct DamMemory {
  double angle_step = 10.0;
  double axis_step = 6.0;
};
DamMemory& dam_memory();

class CDammDialog : public CSlopeDialog {
 public:
  static constexpr UINT kTemplateId = 142;
  static constexpr int kUnits = 1339;
  static constexpr int kPickStart = 1360;
  static constexpr int kPickEnd = 1333;
  static constexpr int kUseTerrain = 1354;
  static constexpr int kAsPolylines = 1356;
  static constexpr int kIntoSurface = 1357;
  static constexpr int kNewSurface = 1358;
  static constexpr int kPickStartResult = 4661;
  static constexpr int kPickEndResult = 4662;

  CDammDialog(DamState& state, CWnd* parent = nullptr);
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void DoDataExchange(CDataExchange* dx) override;

 protected:
  void copy_end(bool start_to_end) override;
  bool can_build() const override;
  void refresh_previews() override;

 private:
  DamState& dam_;
};

// relief-damm. 0.
int cmd_profile_body();

// Hands the dialog's state to the body engine.
void build_dam(const DamState& state, bool preview);

}  // namespace ov::terrain
