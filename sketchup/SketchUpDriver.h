// The hand-off to SketchUp: the hand-off key the provider reads, SketchUp's
// start, and the keystrokes and clicks that open its DWG import with the
// export file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/Input.h"
#include "sketchup/ExchangeSession.h"

namespace skl {

// Writes SKP2DWG_FileName, DWG2SKP_FileName and ArxWindowHandle, in that
// order; false when the key or a value cannot be written.
bool writeHandOffKey(const ExchangeSession& session);
// Deletes the hand-off key with its values.
void deleteHandOffKey();
// The keyboard events typing the hotkey words: per word Ctrl, Alt, Shift
// down (as set), the key down and up, Shift, Alt, Ctrl up.
std::vector<INPUT> buildShortcutInput(const std::vector<std::uint16_t>& words);
// Starts SketchUp and opens its import with the export file: 0 on success,
// else the code of the step that failed (1 to 13; see the exchange
// dialog's texts). Codes 8, 9 and 11 keep the system error in the session.
int driveSketchUpImport(ExchangeSession& session);
// The system's text of an error code (inserts ignored); empty when none.
std::string vuridaZrrorText(DWORD code);

}  // namespace skl
