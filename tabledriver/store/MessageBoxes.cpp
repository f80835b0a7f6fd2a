/*
 * Shows the driver's message boxes and gives the display names of colours. Both box functions
 * build their text with boxText and differ in icon, flags and the separator before the second
 * text.
 */
#include "tabledriver/store/MessageBoxes.h"

#include <cstdlib>

#include "platform/win/MessageBox.h"
#include "tabledriver/store/KbxSystem.h"
#include "tabledriver/values/TextHelpers.h"

namespace {

// The box text: the text, the separator and the second text, cut to the
// 512-unit buffer, every "|" a line feed.
std::string boxText(const char* text, const char* secondText, const char* separator) {
  std::string message = text ? text : "";
  if (secondText && *secondText) message += std::string(separator) + secondText;
  // Cut before the replacement, which swaps one character for one and so keeps the length. A "|"
  // in the second text becomes a line feed too.
  message = CopyFieldText(message, kKbxTextUnits - 1);
  return ReplaceSubstring(message, "|", "\n");
}

}  // namespace

int ShowMessageBox(int kind, const char* caption, const char* text, const char* secondText) {
  UINT icon;
  switch (kind) {
    case kBoxInformation:
      icon = MB_ICONINFORMATION;
      break;
    case kBoxWarning:
      icon = MB_ICONWARNING;
      break;
    case kBoxError:
      icon = MB_ICONERROR;
      break;
    default:
      // An unknown kind shows no box.
      return 0;
  }
  return MessageBoxExW(nullptr, boxText(text, secondText, "\n\n").c_str(), caption, icon, 0);
}

int AskYesNo(const char* caption, const char* text, const char* secondText) {
  return MessageBoxExW(nullptr, boxText(text, secondText, "\n").c_str(), caption, 0x1024, 0);
}

std::string ColorName(int number) {
  // The sign is dropped: 7 and -7 both look up "Color_7" and fall back to "7".
  int magnitude = std::abs(number);
  std::string key = "Color_" + std::to_string(magnitude);
  std::string text = MessageText(key.c_str());
  return text.empty() ? std::to_string(magnitude) : text;
}
