// relief-fbool: a new surface whose points are those of two surfaces, each
// with a height combined from both surfaces' heights there.
#pragma once

#include <string>

#include "platform/mfc/Dialog.h"
#include "terrain/host/DialogText.h"

namespace ov::terrain {

struct DtmSurface;

// Which points the new surface takes.
enum BoolSources : int { kPointsOfSurface1 = 1, kPointsOfSurface2 = 2 };

using HeightOperator = double (*)(double a, double b);
// The operator of the dialog's list: 0 add, 1 subtract, 2 multiply, 3 divide
// (a divisor of exactly 0 counts as 0.001); any other index adds.
HeightOperator height_operator(int index);

struct BoolChoices {
  DtmSurface* surface1 = nullptr;
  DtmSurface* surface2 = nullptr;
  std::string name;
  std::string layer;
  int sources = kPointsOfSurface1 | kPointsOfSurface2;
  int op = 0;
};

class CSfBoolDialog : public TerrainDialog {
 public:
  static constexpr UINT kTemplateId = 113;
  static constexpr int kSurface1 = 1053;
  static constexpr int kSurface2 = 1057;
  static constexpr int kOperator = 1055;
  static constexpr int kName = 1034;
  static constexpr int kLayer = 1050;
  static constexpr int kUse1 = 1059;
  static constexpr int kUse2 = 1061;

  explicit CSfBoolDialog(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;

  BoolChoices choices;
};

// 1 on OK with the choices; 0 on cancel or when the drawing has no surface.
int run_bool_dialog(BoolChoices& choices);

// Computes and writes the new surface: 0 when it cannot be made, else 1
// (also when a surface without hull stops the computation).
int combine_surfaces(DtmSurface* surface1, DtmSurface* surface2, const std::string& name,
                     const std::string& layer, int sources, HeightOperator op);

int cmd_boolean_surfaces();

}  // namespace ov::terrain
