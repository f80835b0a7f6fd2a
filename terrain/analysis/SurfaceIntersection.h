// relief-fschnitt: the lines along which two triangulated surfaces cut each
// other, drawn as 3D polylines or as 2D polylines at height 0.
#pragma once

#include <vector>

#include "platform/mfc/Dialog.h"
#include "terrain/analysis/core/SurfaceCut.h"
#include "terrain/host/DialogText.h"

namespace ov::terrain {

struct DtmSurface;

// The two surfaces and the output kind; the choices live for one command.
class CFSchnittDlg : public TerrainDialog {
 public:
  static constexpr UINT kTemplateId = 126;
  static constexpr int kFirst = 1221;
  static constexpr int kSecond = 1223;
  static constexpr int kPickFirst = 1207;
  static constexpr int kPickSecond = 1209;
  static constexpr int kFlat = 1224;
  static constexpr int kSpatial = 1225;
  // End codes that ask for a pick of surface 1 or surface 2.
  static constexpr int kPickFirstResult = 1000;
  static constexpr int kPickSecondResult = 1001;

  CFSchnittDlg(DtmSurface*& first, DtmSurface*& second, int& kind, CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;

 private:
  void read_choices();

  DtmSurface*& first_;
  DtmSurface*& second_;
  int& kind_;  // radio index: 0 flat, 1 3D
};

// 1 when the dialog ended with "&Start..." (flat set from the radio group),
// 0 on cancel.
int run_intersect_dialog(DtmSurface*& first, DtmSurface*& second, bool& flat);

// One polyline per chain on the layer (the current layer when null): 3D,
// or 2D at height 0 when flat; closed chains carry the closed flag and no
// repeated vertex.
int write_cut_polylines(const char* layer, const std::vector<CutChain>& chains, bool flat);

// The cut lines of two surfaces, checked and loaded, drawn as 3D polylines.
int intersect_surfaces(DtmSurface* first, DtmSurface* second);

int cmd_intersect_surfaces();

}  // namespace ov::terrain
