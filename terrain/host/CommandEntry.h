// A row of the module's command table as the dispatcher sees it: the
// handler and the names it is bound by. The table itself belongs to the
// module (terrain/relief), the one place that knows every command.
#pragma once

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

}  // namespace ov::terrain
