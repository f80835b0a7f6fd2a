/*
 * Keeps three flags, Ctrl held, Shift held and Caps Lock on, which the ov setters write and
 * GetKeyState turns into Windows key-state bits. Separately, keyName turns a virtual-key code into
 * a display name, by arithmetic for the regular ranges and by two tables for the rest. It reads
 * none of the flags, so its answer depends on its arguments alone.
 */
#include "platform/win/Keyboard.h"

namespace {

bool ctrlHeld = false;
bool shiftHeld = false;
bool capsLockOn = false;

}  // namespace

SHORT GetKeyState(int virtualKey) {
  const bool down = (virtualKey == static_cast<int>(VK_CONTROL) && ctrlHeld) ||
                    (virtualKey == static_cast<int>(VK_SHIFT) && shiftHeld);
  // Caps Lock reports only its toggle bit and never as held, since no flag tracks the key itself.
  if (virtualKey == static_cast<int>(VK_CAPITAL)) return capsLockOn ? 1 : 0;
  // As a signed 16-bit value 0x8000 is -32768, so a held key can be tested by its sign as well as
  // by the high bit.
  return down ? static_cast<SHORT>(0x8000) : 0;
}

namespace ov {

// Replaces both flags, so releasing one key while the other stays down means passing true for the
// other.
void setKeysHeld(bool ctrl, bool shift) {
  ctrlHeld = ctrl;
  shiftHeld = shift;
}

void setCapsLockToggle(bool on) { capsLockOn = on; }

std::string keyName(UINT vk, bool extended) {
  // The codes of digits and letters equal their ASCII values, so 0x46 is simply "F".
  if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) return std::string(1, static_cast<char>(vk));
  // Covers F1 (0x70) to F24 (0x87): 0x74 - 0x70 + 1 gives "F5".
  if (vk >= VK_F1 && vk < VK_F1 + 24) return "F" + std::to_string(vk - VK_F1 + 1);
  if (vk >= 0x60 && vk <= 0x69) return "Num " + std::to_string(vk - 0x60);
  // Keys that share their place with the number pad: the extended one is the
  // key of its own, the other one the pad's.
  struct Shared {
    UINT vk;
    const char* own;
    const char* pad;
  };
  // Enter runs the other way from the rest: its extended code is the number pad's key, so own
  // holds "Num Enter" and pad holds the main key's "Enter".
  static const Shared kShared[] = {
      {VK_INSERT, "Insert", "Num 0"}, {VK_DELETE, "Delete", "Num Del"}, {VK_HOME, "Home", "Num 7"},
      {VK_END, "End", "Num 1"},       {VK_PRIOR, "Page Up", "Num 9"},   {VK_NEXT, "Page Down", "Num 3"},
      {VK_LEFT, "Left", "Num 4"},     {VK_RIGHT, "Right", "Num 6"},     {VK_UP, "Up", "Num 8"},
      {VK_DOWN, "Down", "Num 2"},     {VK_RETURN, "Num Enter", "Enter"}};
  for (const Shared& k : kShared)
    if (k.vk == vk) return extended ? k.own : k.pad;
  // The extended flag plays no part in these names.
  static const std::pair<UINT, const char*> kNames[] = {{VK_BACK, "Backspace"},
                                                        {VK_TAB, "Tab"},
                                                        {VK_SHIFT, "Shift"},
                                                        {VK_CONTROL, "Ctrl"},
                                                        {VK_MENU, "Alt"},
                                                        {0x13, "Pause"},
                                                        {VK_CAPITAL, "Caps Lock"},
                                                        {VK_ESCAPE, "Esc"},
                                                        {VK_SPACE, "Space"},
                                                        {0x2C, "Prnt Scrn"},
                                                        {0x6A, "Num *"},
                                                        {0x6B, "Num +"},
                                                        {0x6D, "Num -"},
                                                        {0x6E, "Num Del"},
                                                        {0x6F, "Num /"},
                                                        {0x90, "Num Lock"},
                                                        {0x91, "Scroll Lock"},
                                                        {0xBA, ";"},
                                                        {0xBB, "="},
                                                        {0xBC, ","},
                                                        {0xBD, "-"},
                                                        {0xBE, "."},
                                                        {0xBF, "/"},
                                                        {0xC0, "`"},
                                                        {0xDB, "["},
                                                        {0xDC, "\\"},
                                                        {0xDD, "]"},
                                                        {0xDE, "'"}};
  for (const auto& [key, name] : kNames)
    if (key == vk) return name;
  // A code in neither table nor range, such as 0x6C, gets an empty name.
  return {};
}

}  // namespace ov
