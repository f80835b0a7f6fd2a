/*
 * Turns a message box call into a transcript entry, a question to the interaction driver and a
 * second entry with the answer. The button list derived from the type runs through all of it: an
 * empty list fails the call, and a filled one names the default button and limits the answers
 * accepted. The beep functions show the same pattern without a question: they only write a
 * transcript line.
 */
#include "platform/win/MessageBox.h"

#include <vector>

#include "platform/base/BoxButtons.h"
#include "platform/base/Transcript.h"
#include "platform/win/Error.h"

namespace {

// Null when the icon bits match no icon; callers then leave the icon out or say "default".
const char* iconName(UINT type) {
  switch (type & MB_ICONMASK) {
    case MB_ICONHAND:
      return "error";
    case MB_ICONQUESTION:
      return "question";
    case MB_ICONEXCLAMATION:
      return "warning";
    case MB_ICONASTERISK:
      return "information";
    default:
      return nullptr;
  }
}

}  // namespace

namespace ov {

std::string messageBoxButtons(UINT type) {
  std::string out;
  for (const int b : ov::messageBoxButtonsOf(type)) {
    if (!out.empty()) out += '|';
    out += boxAnswerName(b);
  }
  return out;
}

}  // namespace ov

int MessageBox(HWND, const char* text, const char* caption, UINT type) {
  const std::vector<int> buttons = ov::messageBoxButtonsOf(type);
  if (buttons.empty()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  ov::MessageBoxRequest request;
  request.text = text ? text : "";
  request.caption = caption ? caption : "Error";
  request.flags = type;

  // "Caption: text [Yes|No] (question, default No)"
  std::string entry = request.caption + ": " + request.text + " [" + ov::messageBoxButtons(type) + "]";
  // MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2 is 0x124: the icon bits 0x20 give "question", and
  // 0x100 >> 8 gives index 1, the second button. Index 0 goes unmentioned as the ordinary default,
  // and an index past the last button is ignored.
  const std::size_t defaultIndex = (type & MB_DEFMASK) >> 8;
  std::string notes;
  if (const char* icon = iconName(type)) notes = icon;
  if (defaultIndex > 0 && defaultIndex < buttons.size())
    notes += std::string(notes.empty() ? "" : ", ") + "default " + ov::boxAnswerName(buttons[defaultIndex]);
  if (!notes.empty()) entry += " (" + notes + ")";
  // Recorded before the driver is asked, so the box is in the transcript even when no valid answer
  // follows.
  ov::transcript().record(ov::TranscriptKind::MessageBox, entry);

  const int answer = ov::driver().messageBox(request);
  bool offered = false;
  for (const int b : buttons) offered = offered || b == answer;
  if (!offered)
    throw ov::NoAnswerError("the answer " + std::string(ov::boxAnswerName(answer)) +
                            " is not a button of message box \"" + request.caption + "\" (" + request.text +
                            "), which offers " + ov::messageBoxButtons(type));
  ov::transcript().record(ov::TranscriptKind::MessageBox, std::string("-> ") + ov::boxAnswerName(answer));
  return answer;
}

int MessageBoxEx(HWND owner, const char* text, const char* caption, UINT type, WORD) {
  return MessageBox(owner, text, caption, type);
}

BOOL MessageBeep(UINT type) {
  // 0xFFFFFFFF is tested first because its icon bits, 0xF0, match no icon and would read as
  // "default".
  const char* kind = type == 0xFFFFFFFF ? "simple" : iconName(type);
  ov::transcript().record(ov::TranscriptKind::Call, std::string("MessageBeep ") + (kind ? kind : "default"));
  return TRUE;
}

BOOL Beep(DWORD frequency, DWORD duration) {
  // Both limits are accepted; a frequency outside them fails and is not recorded.
  if (frequency < 37 || frequency > 32767) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  ov::transcript().record(ov::TranscriptKind::Call,
                          "Beep " + std::to_string(frequency) + " " + std::to_string(duration));
  return TRUE;
}
