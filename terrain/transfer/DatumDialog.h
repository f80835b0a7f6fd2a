// The datums of datum.csv beside the module's file, the dialog that picks
// the drawing's datum and the one transformed from or into, and
// relief-srtm-rect, which remembers both choices.
#pragma once

#include <vector>

#include "platform/mfc/Dialog.h"
#include "terrain/exchange/datum/DatumFile.h"
#include "terrain/host/DialogText.h"

namespace ov::terrain {

// The datums of the last successful read, in file order.
const std::vector<DatumRecord>& datum_list();
// Reads datum.csv again; the number of datums, 0 (with a message box, the
// list kept) when the file cannot be opened.
int datum_read_file();

class CDatumSelectDlg : public TerrainDialog {
 public:
  static constexpr UINT kTemplateId = 177;
  static constexpr int kTransformList = 1497;
  static constexpr int kDrawingList = 1496;

  explicit CDatumSelectDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;

  int transform_selection = -1;
  bool transform_enabled = true;
  int drawing_selection = -1;
  bool drawing_enabled = true;
};

// relief-srtm-rect: 0.
int cmd_srtm_rect();

}  // namespace ov::terrain
