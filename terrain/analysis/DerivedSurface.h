// relief-fableit: a new surface whose heights are the steepness of a
// triangulated one, one point per triangle at its centroid.
#pragma once

#include <optional>
#include <string>

#include "platform/mfc/Dialog.h"
#include "terrain/host/DialogText.h"

namespace ov::terrain {

struct DtmSurface;
struct DtmTriangle;

// The input surface and the new surface's name and layer.
class CSfDeriveDialog : public TerrainDialog {
 public:
  static constexpr UINT kTemplateId = 114;
  static constexpr int kInput = 1063;
  static constexpr int kName = 1051;
  static constexpr int kLayer = 1066;

  explicit CSfDeriveDialog(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;

  DtmSurface* input = nullptr;
  std::string name;
  std::string layer;
};

// 1 on OK with the choices; 0 on cancel, and with a message when the drawing
// has no surface.
int run_derive_dialog(DtmSurface*& input, std::string& name, std::string& layer);

// The tangent of a triangle's slope: rise over run of its steepest line;
// none for a triangle standing steeper than a tangent of 1000 (its normal's
// z below 0.001), including vertical and overhanging ones.
std::optional<double> slope_tangent(const DtmTriangle& triangle);

// 1 when the new surface was written.
int cmd_derived_surface();

}  // namespace ov::terrain
