/*
 * Converts hotkey words to readable names and to and from their stored hexadecimal text.
 * formatShortcut and parseShortcut are a pair: words with a non-zero key byte survive the round
 * trip in order.
 */
#include "sketchup/ShortcutWords.h"

#include <cstdlib>
#include <sstream>

#include "framework/TextFormat.h"
#include "platform/win/Keyboard.h"

namespace skl {

// Example: 0x34B has the bits 0x200 and 0x100 and the key 0x4B, so it reads Ctrl + Shift + K.
std::string hotkeyDisplayName(std::uint16_t word) {
  std::string text;
  if (word & 0x200) text += ov::keyName(VK_CONTROL, false) + " + ";
  if (word & 0x100) text += ov::keyName(VK_SHIFT, false) + " + ";
  if (word & 0x400) text += ov::keyName(VK_MENU, false) + " + ";
  return text + ov::keyName(word & 0xFF, (word & 0x800) != 0);
}

std::string shortcutDisplayText(const HotkeyWords& words) {
  std::string text;
  for (std::size_t i = 0; i < words.size(); ++i) text += (i ? "   " : "") + hotkeyDisplayName(words[i]);
  return text;
}

std::string formatShortcut(const HotkeyWords& words) {
  std::string text;
  for (std::size_t i = 0; i < words.size(); ++i) text += (i ? " " : "") + ov::fw::formatText("%x", words[i]);
  return text;
}

HotkeyWords parseShortcut(const std::string& text) {
  HotkeyWords words;
  std::istringstream tokens(text);
  for (std::string token; tokens >> token;) {
    char* end = nullptr;
    const unsigned long value = std::strtoul(token.c_str(), &end, 16);
    // No hexadecimal digit was read. Trailing rubbish is tolerated, though: "24bzz" still gives
    // 0x24B.
    if (end == token.c_str()) continue;
    const auto word = static_cast<std::uint16_t>(value & 0xFFFF);
    // "200" is Ctrl without a key and is dropped, so "24b zz 200 70" yields 0x24B and 0x70.
    if ((word & 0xFF) == 0) continue;
    words.push_back(word);
  }
  return words;
}

}  // namespace skl
