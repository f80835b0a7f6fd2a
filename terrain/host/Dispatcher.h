// Binding the command table to the host and the one dispatcher every
// terrain command and LISP function runs through: the row is found from the
// call's function code, its name is kept for help, the drawing's surface
// context is switched in with document activation disabled, and the handler
// runs under a guard that turns a failure into a message box instead of
// taking the host down.
#pragma once

#include <span>
#include <string>

#include "terrain/host/CommandEntry.h"

namespace ov::terrain {

// Binds every row twice into the drawing the host is talking about: codes
// 0..n-1 as "C:" + the name upper-cased (Windows-1252 rules), codes n..2n-1
// as the plain name. The first row that defines a name keeps it; a name the
// host refuses stays unbound. The table must outlive the bindings.
void register_functions(std::span<const CommandEntry> table);

// The callback of every code: runs the row's handler in the drawing's
// context and answers 0 to the host whatever happened.
int dispatch_function();

// Runs a handler with document activation disabled, after switching in the
// drawing's context; the handler's answer.
int call_in_context(CommandHandler handler);
// Runs a handler; an exception ends it with the module's error box (the
// code of a structured exception, else the run time's) and the answer 0. The driver running out of answers is
// no failure of the command and passes on, so a script stops where it lacks an answer.
int call_guarded(CommandHandler handler);

// The number of rows bound (0 before the first registration).
int function_count();
// The row the dispatcher runs now or ran last; null before the first call.
const CommandEntry* dispatched_row();
// The name help is shown for: the last row dispatched whose name does not
// contain "help"; "RELIEF?" before the first command.
const char* current_command_name();
void set_current_command_name(const char* name);

// The code the module's error box shows for a C++ exception (the run time's
// software exception code).
inline constexpr unsigned kCppExceptionCode = 0xE06D7363u;

}  // namespace ov::terrain
