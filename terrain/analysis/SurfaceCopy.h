// relief-fcopy: every entity of a surface copied by the host's copy
// command to a new layer under a new surface name, so that the copy is a
// surface of its own with the same ids, numbers and counter.
#pragma once

#include <string>

#include "platform/mfc/Dialog.h"
#include "terrain/host/DialogText.h"

namespace ov::terrain {

struct DtmSurface;

// The surface to copy and the new name and layer.
class CSfCopyDlg : public TerrainDialog {
 public:
  static constexpr UINT kTemplateId = 127;
  static constexpr int kSurface = 1206;
  static constexpr int kName = 1034;
  static constexpr int kLayer = 1050;

  explicit CSfCopyDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;

  DtmSurface* surface = nullptr;
  std::string name;
  std::string layer;
};

// 1 on OK with the choices (the surface preselected from `surface`); 0 on
// cancel, and with a message box when the drawing has no surface.
int run_copy_dialog(DtmSurface*& surface, std::string& name, std::string& layer);

// Copies the surface's entities to the layer and names the copy; 0 when
// there is no surface or nothing to select.
int copy_surface_entities(DtmSurface* surface, const std::string& name, const std::string& layer);

int cmd_copy_surface();

}  // namespace ov::terrain
