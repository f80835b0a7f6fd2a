// Small services on top of the host call layer that the whole terrain module
// shares: the undo mark every editing command sets first, the command
// echo guard around host commands, and reading a text variable.
#pragma once

#include <string>

namespace ov::terrain {

// The value of a text variable of the host (Windows-1252); false when it
// cannot be read or holds no text.
bool read_text_variable(const char* name, std::string& value);

// Sets an undo mark: CMDECHO is read and set to 0, the host command
// "_undo" "_m" runs, and CMDECHO gets its old value back. Answers the
// result of restoring CMDECHO.
int undo_mark();

// Keeps the current CMDECHO in the module-wide slot, then sets CMDECHO to
// the value (16 bits). Answers the result of the set.
int set_cmdecho(int value);
// The CMDECHO value the last set_cmdecho kept.
int saved_cmdecho();

}  // namespace ov::terrain
