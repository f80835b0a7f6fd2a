// TPathDialog: the shell's folder browser, rooted at the desktop, offering
// only file-system folders, with an optional status line and events when it
// opens and when its selection changes.
#pragma once

#include <functional>
#include <string>

#include "platform/vcl/Component.h"
#include "platform/win/WinTypes.h"

using TSelectEvent = std::function<void(TObject* sender, const std::string& path)>;

class TPathDialog : public TComponent {
 public:
  explicit TPathDialog(TComponent* owner) : TComponent(owner) {}
  std::string ClassName() const override { return "TPathDialog"; }

  std::string Title;
  bool ShowStatus = false;
  TNotifyEvent OnShow;
  TSelectEvent OnSelect;

  const std::string& Directory() const { return directory_; }
  // Removes one trailing backslash; while the browser is open a non-empty
  // value is selected in it.
  void SetDirectory(const std::string& directory);
  const std::string& StatusText() const { return statusText_; }
  // While the browser is open and ShowStatus is set, it shows the text.
  void SetStatusText(const std::string& text);
  // The browser's window while it is open, else nullptr.
  HWND Handle() const { return window_; }

  // True when a file-system folder was chosen (then in Directory). Without
  // a window control as owner: false at once, nothing shown.
  bool Execute();

 private:
  static int callback(HWND window, UINT message, LPARAM lParam, LPARAM data);

  std::string directory_;
  std::string statusText_;
  HWND window_ = nullptr;
};
