// The command line: every prompt of the host asks here for its next answer.
//
// A typed line holds one or more inputs, as in the host's script files: a
// blank ends an input like Enter, except at prompts that take blanks (text
// strings); the rest of the line waits for the following prompts. An input
// that starts with '(' runs to its closing parenthesis, blanks included.
// Trailing blanks of a line are ignored. Each prompt and each answer is
// recorded in the transcript (prompt text, then the input as typed).
#pragma once

#include <deque>
#include <string>

#include "platform/base/InteractionDriver.h"

namespace ov {

class CommandLineInput {
 public:
  static CommandLineInput& instance();

  // The next answer for the request. `blanksAllowed` makes a typed line one
  // answer to its end. Throws NoAnswerError when the driver has none.
  InputAnswer next(const InputRequest& request, bool blanksAllowed = false);

  // True while the rest of a typed line waits for the next prompt.
  bool hasPending() const { return hasPending_ || !typed_.empty(); }
  // True when an answer is waiting here or in the driver.
  bool hasInput();
  // Drops what is left of a typed line (after Escape, or between runs).
  void clearPending();
  // Text typed by the program (sendStringToExecute): its lines answer the
  // next prompts before the driver is asked again.
  void pushTyped(const std::string& text);

  // Takes one input off a typed line; returns whether a rest is left, in
  // `rest` (an empty rest after a blank is an Enter still to come).
  static bool splitToken(std::string line, bool blanksAllowed, std::string& token, std::string& rest);

 private:
  std::string pending_;
  bool hasPending_ = false;
  std::deque<std::string> typed_;
};

// Records the prompt text the way the command line shows it (nothing for an
// empty prompt).
void recordPrompt(const std::string& prompt);
// Records a message of the host on its own line ("Requires an integer value.").
void recordHostMessage(const std::string& text);

}  // namespace ov
