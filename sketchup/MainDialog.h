// The exchange dialog (12000): what to send, where SketchUp is, the import
// shortcut and how the result replaces the source; OK runs the exchange and
// the dialog waits, open and disabled, for the provider's message.
#pragma once

#include "platform/cad/ui/BitmapButton.h"
#include "platform/mfc/Dialog.h"
#include "platform/mfc/ToolTipCtrl.h"
#include "sketchup/ExchangeSession.h"
#include "sketchup/ShortcutWords.h"

class AcDbDatabase;

namespace skl {

class SketchLinkContext;

class CMainDialog : public CDialog {
 public:
  enum { IDD = 12000 };
  // Loads the message texts from the module's .msg file.
  CMainDialog(SketchLinkContext& context, AcDbDatabase& db);
  // Deletes the hand-off key, whatever state the exchange is in.
  ~CMainDialog() override;

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL PreTranslateMessage(MSG* msg) override;

  const ExchangeSession& session() const { return session_; }
  bool waiting() const { return waiting_; }

 private:
  enum class Source { Block, Drawing, Objects };
  Source checkedSource() const;
  void takePickfirstSelection();
  void preselectBlockSource();
  void updateExchangeControls();
  void pickExchangeObjects();
  void browseSketchUpExe();
  void editImportShortcut();
  void onExchangeOk();
  void onSketchUpDone();
  void storeSettings();
  void showDriveError(int code);
  bool& replaceFlagOfSource();

  SketchLinkContext& context_;
  AcDbDatabase& db_;
  ExchangeSession session_;
  bool enabled_ = true;
  bool waiting_ = false;
  bool replaceInDrawing_ = false;
  bool replaceInObjects_ = false;
  CToolTipCtrl tips_;
  CHostBitmapButton selectObjects_;
};

}  // namespace skl
