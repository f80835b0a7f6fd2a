// The tooltip kit's control: tools (controls of a window) with their texts
// and display options. Nothing is drawn here; the tools, texts and options
// are kept so a dialog's set-up can be checked.
#pragma once

#include <map>
#include <string>

#include "platform/mfc/Window.h"

class COXToolTipCtrl {
 public:
  // Display options of the kit.
  static constexpr DWORD kBalloon = 0x0001;
  static constexpr DWORD kMultiLine = 0x0002;

  BOOL Create(CWnd* parent);
  // A tool for the control with its text; false without a control.
  BOOL AddTool(CWnd* tool, LPCTSTR text);
  void SetDisplayOption(DWORD option, BOOL on = TRUE);
  DWORD GetDisplayOptions() const { return options_; }
  // The text of the tool for the control id, empty when there is none.
  std::string GetToolText(int controlId) const;
  int GetToolCount() const { return static_cast<int>(tools_.size()); }
  // A mouse message for the tools (the kit would show a tip on hover);
  // counted only.
  void RelayEvent(MSG* msg);
  int GetRelayedCount() const { return relayed_; }

 private:
  CWnd* parent_ = nullptr;
  DWORD options_ = 0;
  std::map<int, std::string> tools_;
  int relayed_ = 0;
};
