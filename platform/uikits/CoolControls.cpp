/*
 * Holds one process-wide set of windows; null is ignored, and repeated installs or removals change
 * nothing.
 */
#include "platform/uikits/CoolControls.h"

CCoolControlsManager& CCoolControlsManager::Instance() {
  static CCoolControlsManager manager;
  return manager;
}

void CCoolControlsManager::Install(HWND window) {
  if (window) installed_.insert(window);
}

void CCoolControlsManager::Uninstall(HWND window) { installed_.erase(window); }
