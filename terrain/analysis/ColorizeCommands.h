// Colouring by height: the colouring dialog with the colour series editor,
// the choice of a series with the steps each command remembers, and the
// three commands that write the colours of a series into points, the TIN's
// faces and the faces of a grid mesh.
#pragma once

#include "platform/cad/ads/ResBuf.h"
#include "terrain/analysis/ColorSeriesEditor.h"

namespace ov::terrain {

// The colouring dialog (173): the editor, the range of the data, and
// "Zuweisen", which needs a current series.
class CColorizeDlg : public CColorSeriesDialog {
 public:
  static constexpr UINT kTemplateId = 173;
  static constexpr int kRange = 1487;

  CColorizeDlg(std::string caption, std::string range, CWnd* parent);
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnOK() override;

 private:
  std::string range_;
};

// The steps each colouring command remembers for its next run while the
// module stays loaded (empty: none yet).
ColorSteps& remembered_point_steps();
ColorSteps& remembered_tin_steps();
ColorSteps& remembered_mesh_steps();

// Lets the user choose or edit a series for data from min to max: the
// stored series, with "User" holding the slot's steps in front when it has
// any. 1 after "Zuweisen" (the slot takes the chosen steps), else 0 (the
// slot keeps its steps).
int choose_color_steps(ColorSteps& slot, double min, double max);

// Writes the colour into the entity's group 62 (added after its layer when
// it has none); false when the entity cannot be read or changed.
bool write_entity_colour(const ads_name entity, int colour);

int cmd_color_points();     // relief-pcol
int cmd_color_tin();        // relief-tinexpo
int cmd_color_grid_mesh();  // relief-rstexpo

}  // namespace ov::terrain
