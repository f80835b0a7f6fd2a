// The table of every terrain command and LISP function. A row's position is
// its function code; each row is bound twice, as the command "C:" + its name
// upper-cased and as the LISP function of its plain name, and every call of
// either runs through the one dispatcher (Dispatcher.h).
#pragma once

#include <span>

namespace ov::terrain {

// A handler takes no arguments; what it answers is not used.
using CommandHandler = int (*)();

struct CommandEntry {
  enum class Kind { Command, LispFunction };  // descriptive only
  Kind kind;
  const char* name;         // as bound for LISP, Windows-1252
  const char* global_name;  // for the demand-load registration; empty: the name
  CommandHandler handler;
  const char* description;  // shown in the command list
};

// The module's 129 rows, in code order.
std::span<const CommandEntry> command_table();

// The shared handler of the rows whose feature is not built yet: says so on
// the command line, naming the row that was called.
int cmd_not_available();

}  // namespace ov::terrain
