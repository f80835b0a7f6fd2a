#include "platform/win/Keyboard.h"

namespace {

bool ctrlHeld = false;
bool shiftHeld = false;
bool capsLockOn = false;

}  // namespace

SHORT GetKeyState(int virtualKey) {
  const bool down = (virtualKey == static_cast<int>(VK_CONTROL) && ctrlHeld) ||
                    (virtualKey == static_cast<int>(VK_SHIFT) && shiftHeld);
  if (virtualKey == static_cast<int>(VK_CAPITAL)) return capsLockOn ? 1 : 0;
  return down ? static_cast<SHORT>(0x8000) : 0;
}

namespace ov {

void setKeysHeld(bool ctrl, bool shift) {
  ctrlHeld = ctrl;
  shiftHeld = shift;
}

void setCapsLockToggle(bool on) { capsLockOn = on; }

}  // namespace ov
