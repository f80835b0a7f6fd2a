// The flat-controls kit: installed on a window, it gives its controls the
// flat look. Here it records on which windows it was installed.
#pragma once

#include <set>

#include "platform/win/WinTypes.h"

class CCoolControlsManager {
 public:
  // The kit's one manager.
  static CCoolControlsManager& Instance();
  void Install(HWND window);
  void Uninstall(HWND window);
  bool IsInstalled(HWND window) const { return installed_.count(window) != 0; }

 private:
  std::set<HWND> installed_;
};
