// The spot-height main dialog as far as the module's command needs it: the
// create page's controls on one modal dialog.
#pragma once

#include "platform/mfc/Dialog.h"
#include "spotheights/dialogs/PageCreate.h"

class CPaletteDlg : public CDialog {
 public:
  static constexpr UINT kTemplateId = 129;

  explicit CPaletteDlg(CWnd* parent = nullptr);
  // Writes the model's extended data into the drawing.
  ~CPaletteDlg() override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  CPageCreate create_;
};
