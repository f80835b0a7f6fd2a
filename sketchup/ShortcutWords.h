// The import shortcut: hotkey words (low byte the virtual key; 0x100 Shift,
// 0x200 Ctrl, 0x400 Alt, 0x800 extended key), their display names and their
// storage as hexadecimal words joined by one blank.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace skl {

using HotkeyWords = std::vector<std::uint16_t>;

// "Ctrl + Shift + Alt + K": the modifiers in that order, then the key.
std::string hotkeyDisplayName(std::uint16_t word);
// The display names joined by three blanks.
std::string shortcutDisplayText(const HotkeyWords& words);
// Each word "%x", joined by one blank.
std::string formatShortcut(const HotkeyWords& words);
// The tokens read as hexadecimal numbers, low 16 bits; a token whose key
// (low byte) is 0, or that is no number, is skipped.
HotkeyWords parseShortcut(const std::string& text);

}  // namespace skl
