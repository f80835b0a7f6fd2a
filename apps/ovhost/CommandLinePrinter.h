// Prints the transcript as the host's command line shows it: prompts with
// the input typed after them, command-line output, alerts, message boxes,
// dialogs and file dialogs. Transient graphics are not shown; recorded
// platform calls only when asked for (as "[Call] ..." lines). Every prompt starts a line of its own; output
// that starts with a line feed right after an input goes on the next line (the input ended the line), as on
// the host's command line.
#pragma once

#include <ostream>
#include <vector>

#include "platform/base/Transcript.h"

namespace ovhost {

class CommandLinePrinter {
 public:
  explicit CommandLinePrinter(std::ostream& out, bool showCalls = false) : out_(out), showCalls_(showCalls) {}
  // The kinds of entry it prints (the listener need hear no others).
  std::vector<ov::TranscriptKind> printedKinds() const;
  void print(const ov::TranscriptEntry& entry);
  // Ends a line left open (a prompt without answer).
  void finishLine();

 private:
  void write(const std::string& text);
  void writeLine(const std::string& text);

  std::ostream& out_;
  bool showCalls_;
  bool atLineStart_ = true;
  bool afterInput_ = false;    // the line ends with what the user typed
  bool afterBracket_ = false;  // a bracketed line ([Alert] ...) was the last
};

}  // namespace ovhost
