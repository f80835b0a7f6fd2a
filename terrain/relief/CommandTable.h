// The table of every terrain command and LISP function. A row's position is
// its function code; each row is bound twice, as the command "C:" + its name
// upper-cased and as the LISP function of its plain name, and every call of
// either runs through the one dispatcher (Dispatcher.h).
#pragma once

#include <span>

#include "terrain/host/CommandEntry.h"

namespace ov::terrain {

// The module's 129 rows, in code order.
std::span<const CommandEntry> command_table();

// The shared handler of the rows whose feature is not built yet: says so on
// the command line, naming the row that was called.
int cmd_not_available();

// Handler of relief-default: writes the registry defaults again.
int cmd_registry_defaults();

}  // namespace ov::terrain
