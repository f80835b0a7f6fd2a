// The host's command prompt. Each input at "Command: " is a command name
// (the command stack's commands, the host's own, then LISP functions
// defined as "C:NAME"), LISP typed in parentheses (its value is printed),
// or Escape. Text a program sends with sendStringToExecute is typed here
// first. A host command that a LISP function or command left waiting for
// input is finished from the command line when that function returns.
//
// Problems are printed as the host prints them ("Unknown command ...",
// "; error: ...") and counted, and the prompt goes on.
#pragma once

#include <string>

namespace ov {

class CommandLine {
 public:
  // Runs one input at the command prompt; false when none was waiting.
  // Throws NoAnswerError when a command asks for an answer the driver does
  // not have.
  static bool runOne();
  // Runs inputs until none is left; answers the number of problems met.
  static int runAll();
  // Runs one typed command line now (as if entered at the prompt).
  static void execute(const std::string& line);

  static int problemCount();
  // The script line (the driver's) of the input that ran into the first
  // problem counted by runAll; 0 when none, or when the input has no line.
  static int firstProblemLine();
  // What that first problem was, as one line ("" when none): the message
  // the host printed for it.
  static std::string firstProblem();
  static void resetProblems();
};

// Sets up the host once: its own commands, its built-in LISP functions
// ((command ...), (princ ...), (arxload ...), (arxunload ...)), how
// acedCommand finds module commands, and the clean-up of what an unloaded
// module leaves behind.
void initHost();

}  // namespace ov
