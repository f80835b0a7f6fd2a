/*
 * Turns transcript entries into console text and tracks where the output line stands, so that
 * prompts, typed input and bracketed reports do not run together. print() picks the form by kind,
 * and all text goes out through write(), which updates the shared flags and flushes. write()
 * clears afterInput_ and afterBracket_, so code that sets one of them has to do so after the call.
 */
#include "apps/ovhost/CommandLinePrinter.h"

namespace ovhost {

std::vector<ov::TranscriptKind> CommandLinePrinter::printedKinds() const {
  std::vector<ov::TranscriptKind> kinds{
      ov::TranscriptKind::Prompt,     ov::TranscriptKind::Input,      ov::TranscriptKind::Output,
      ov::TranscriptKind::Alert,      ov::TranscriptKind::MessageBox, ov::TranscriptKind::Dialog,
      ov::TranscriptKind::FileDialog, ov::TranscriptKind::Help,       ov::TranscriptKind::Shell,
      ov::TranscriptKind::Call};  // the highlight records always, the others when asked for
  return kinds;
}

void CommandLinePrinter::write(const std::string& text) {
  if (text.empty()) return;
  out_ << text;
  atLineStart_ = text.back() == '\n';
  afterInput_ = false;
  afterBracket_ = false;
  out_.flush();
}

void CommandLinePrinter::writeLine(const std::string& text) {
  finishLine();
  write(text + "\n");
  afterBracket_ = true;
}

void CommandLinePrinter::finishLine() {
  if (!atLineStart_) write("\n");
}

void CommandLinePrinter::print(const ov::TranscriptEntry& e) {
  switch (e.kind) {
    case ov::TranscriptKind::Prompt: {
      finishLine();
      std::string text = e.text;
      // finishLine() has already started a new line, so the prompt's own leading line feed would
      // leave a blank one.
      if (!text.empty() && text[0] == '\n') text.erase(0, 1);
      write(text);
      break;
    }
    case ov::TranscriptKind::Input:
      write(e.text);
      afterInput_ = true;
      // write() returns at once for empty text, so the flag is cleared here to make the next
      // finishLine() print the line end.
      if (e.text.empty()) atLineStart_ = false;  // Enter: the line still ends here
      break;
    case ov::TranscriptKind::Output: {
      std::string text = e.text;
      const bool leadingFeed = !text.empty() && text[0] == '\n';
      // After typed input, "ok" needs a line end first, while "\nok" brings its own.
      if (afterInput_ && !leadingFeed) finishLine();
      // A bracketed line has already ended itself, so "\nDone" prints as "Done" without a blank
      // line above.
      if (afterBracket_ && leadingFeed) text.erase(0, 1);
      write(text);
      break;
    }
    case ov::TranscriptKind::Alert:
      writeLine("[Alert] " + e.text);
      break;
    case ov::TranscriptKind::MessageBox:
      writeLine("[Message box] " + e.text);
      break;
    case ov::TranscriptKind::Dialog:
      writeLine("[Dialog] " + e.text);
      break;
    case ov::TranscriptKind::FileDialog:
      writeLine("[File dialog] " + e.text);
      break;
    case ov::TranscriptKind::Help:
      writeLine("[Help] " + e.text);
      break;
    case ov::TranscriptKind::Shell:
      writeLine("[Shell] " + e.text);
      break;
    case ov::TranscriptKind::Call:
      // What the product core marks in the drawing the user sees.
      if (e.text.rfind("Highlight ", 0) == 0)
        writeLine("[Highlight] " + e.text.substr(10));
      else if (showCalls_)
        writeLine("[Call] " + e.text);
      break;
    case ov::TranscriptKind::Graphics:
      break;
  }
}

}  // namespace ovhost
