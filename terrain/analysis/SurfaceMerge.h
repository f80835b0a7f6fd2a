// relief-fverb: a cutting surface merged into a base surface. The base
// loses its points inside the cutting surface's hull and every line that
// loses a point, takes over the cutting surface's points and lines under
// new ids, and is triangulated again; the cutting surface is deleted.
#pragma once

#include "platform/mfc/Dialog.h"
#include "terrain/host/DialogText.h"

namespace ov::terrain {

struct DtmSurface;

// The cutting and the base surface, each from its list or picked in the
// drawing; the start button only for two different surfaces.
class CSfMeltDlg : public TerrainDialog {
 public:
  static constexpr UINT kTemplateId = 125;
  static constexpr int kCutting = 1204;
  static constexpr int kBase = 1205;
  static constexpr int kPickCutting = 1203;
  static constexpr int kPickBase = 1201;
  // The end code that asks for a pick in the drawing.
  static constexpr int kPickResult = 119;

  CSfMeltDlg(DtmSurface*& cutting, DtmSurface*& base, CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;

  // The pick button pressed last (kPickCutting or kPickBase).
  int picking = 0;

 private:
  void read_choices();
  void update_start();

  DtmSurface*& cutting_;
  DtmSurface*& base_;
};

// 1 when the dialog ended with the start button; 0 on cancel.
int run_merge_dialog(DtmSurface*& cutting, DtmSurface*& base);

int cmd_merge_surfaces();

}  // namespace ov::terrain
