// The shortcut editor (dialog 12018): an ordered list of hotkey words,
// edited with a hot-key control and a list.
#pragma once

#include "platform/mfc/Dialog.h"
#include "platform/mfc/ToolTipCtrl.h"
#include "sketchup/ShortcutWords.h"

namespace skl {

class CSEDialog : public CDialog {
 public:
  enum { IDD = 12018 };
  CSEDialog();

  // Replaces the dialog's words by a copy (the list is refilled while open).
  void setWords(const HotkeyWords& words);
  // The dialog's words (collected from the list while it is open).
  void getWords(HotkeyWords& words);

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL PreTranslateMessage(MSG* msg) override;

 private:
  void fillShortcutList();
  void updateShortcutControls();
  // The hot-key control's word; 0 when it holds nothing.
  std::uint16_t enteredWord() const;
  void clearEntered();
  void add();
  void replace();
  void remove();
  void move(int by);
  void collectWords();

  HotkeyWords words_;
  CToolTipCtrl tips_;
};

}  // namespace skl
