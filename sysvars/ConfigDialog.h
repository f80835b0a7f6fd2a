// The configuration dialog: the description file and the editor that shows
// the error log. A path that names nothing on disk is taken only when the
// user confirms it.
#pragma once

#include <string>

#include "framework/EditEx.h"
#include "platform/mfc/Dialog.h"

class cEnvDocCntx;

class cDlgConfig : public CDialog {
 public:
  enum { IDD = 1118 };
  explicit cDlgConfig(cEnvDocCntx& context, CWnd* parent = nullptr);

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;
  void OnCancel() override;

 private:
  void onOkClicked();
  void browse(bool variableList);
  void storeRectangle();
  void layoutControls();

  cEnvDocCntx& context_;
  std::string listPath_;
  std::string editorPath_;
  int labelWidth_ = 0;
  CEditEx listEdit_{true};
  CEditEx editorEdit_{true};
};
