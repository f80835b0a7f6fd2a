// relief-rasternetz: a raster of nu x nv points over a rectangle picked from
// the dialog, each point at the plain or smoothed height of a chosen
// surface, written as a polyface mesh cut at the surface's boundary or as a
// complete M x N mesh.
#pragma once

#include "platform/mfc/Dialog.h"
#include "terrain/host/DialogText.h"

namespace ov::terrain {

struct DtmSurface;

// What the dialog edits; it lives for one run of the command and keeps its
// values while the dialog is opened again after the corner pick.
struct RasterChoices {
  int smoothing = 0;
  double corners[4][3] = {};  // P1 lower left, P2 lower right, P3 upper right, P4 upper left
  double width = 0.0;         // plan distance P1-P2
  double length = 0.0;        // plan distance P2-P3
  int weight = 50;            // share of the neighbour planes in percent
  double u = 50.0;            // points per row
  double v = 50.0;            // rows
  DtmSurface* surface = nullptr;
  int output_kind = 0;  // 0 M x N mesh, 1 polyface mesh
  int check_state = 0;
};

class CRasterInput : public TerrainDialog {
 public:
  static constexpr UINT kTemplateId = 112;
  // The end code that asks the command to pick the corners and reopen.
  static constexpr int kPickResult = 119;
  static constexpr int kSurface = 1067;
  static constexpr int kMnMesh = 1005;
  static constexpr int kPfaceMesh = 1006;
  static constexpr int kPickCorners = 1007;
  static constexpr int kWidth = 1043;
  static constexpr int kLength = 1048;
  static constexpr int kSmoothing = 1008;
  static constexpr int kWeightBar = 1009;
  static constexpr int kWeight = 1010;
  static constexpr int kU = 1015;
  static constexpr int kV = 1016;

  explicit CRasterInput(RasterChoices& choices, CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;

 private:
  void weight_typed();
  void u_left();
  void v_left();

  RasterChoices& choices_;
  // The leave handlers set the other edit's text, which must not start them again.
  bool in_u_ = false;
  bool in_v_ = false;
};

// Asks the rectangle and stores its corners, width and length; false when
// it was not given.
bool pick_raster_corners(RasterChoices& choices);

int cmd_raster_net();

}  // namespace ov::terrain
