/*
 * Feeds prompts one input at a time from three sources in fixed order: the rest of the line in
 * progress, then lines typed by the program, then the driver. Whichever line is taken is split
 * once, and its rest is kept for the following prompt. Non-text driver answers skip the splitting
 * and go straight back to the caller.
 */
#include "platform/cad/ed/CommandLineInput.h"

#include <string>
#include <utility>

#include "platform/base/Transcript.h"

namespace ov {

namespace {

// The end of a parenthesised expression starting at 0 (one past its closing
// parenthesis), or npos when the line ends first. Strings may hold
// parentheses and escaped quotes.
std::size_t expressionEnd(const std::string& line) {
  // The depth counts only parentheses outside strings: in (a ")" b) the quoted one is passed over
  // and the last one brings the depth back to 0.
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (inString) {
      // The character after a backslash is skipped, so an escaped quote does not end the string.
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"')
      inString = true;
    else if (c == '(')
      ++depth;
    else if (c == ')' && --depth == 0)
      return i + 1;
  }
  return std::string::npos;
}

std::string trimRight(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
  return s;
}

}  // namespace

CommandLineInput& CommandLineInput::instance() {
  static CommandLineInput input;
  return input;
}

bool CommandLineInput::splitToken(std::string line, bool blanksAllowed, std::string& token,
                                  std::string& rest) {
  // A line that is one token (a LISP expression may be megabytes long) is
  // moved, not copied.
  rest.clear();
  if (blanksAllowed) {
    token = std::move(line);
    return false;
  }
  std::size_t end = std::string::npos;
  if (!line.empty() && line[0] == '(') {
    end = expressionEnd(line);
    if (end == std::string::npos) {
      token = std::move(line);
      return false;
    }
    // A blank (or nothing) must follow the expression for it to end there.
    if (end < line.size() && line[end] != ' ') end = line.find(' ', end);
  } else {
    end = line.find(' ');
  }
  if (end == std::string::npos) {
    token = std::move(line);
    return false;
  }
  token = line.substr(0, end);
  rest = end < line.size() ? line.substr(end + 1) : std::string();
  return end < line.size();
}

bool CommandLineInput::hasInput() { return hasPending() || driver().hasPendingInput(); }

void CommandLineInput::pushTyped(const std::string& text) {
  std::string line;
  for (char c : text) {
    if (c == '\n' || c == '\r') {
      if (c == '\n') typed_.push_back(line);
      line.clear();
      continue;
    }
    line += c;
  }
  // Text without a final newline still counts as a line, while "A\n" gives one line and no extra
  // empty one.
  if (!line.empty()) typed_.push_back(line);
}

void CommandLineInput::clearPending() {
  pending_.clear();
  hasPending_ = false;
  typed_.clear();
}

InputAnswer CommandLineInput::next(const InputRequest& request, bool blanksAllowed) {
  recordPrompt(request.prompt);
  InputAnswer answer;
  std::string line;
  if (hasPending_) {
    line = std::move(pending_);
    // A moved-from string has no specified content, so it is cleared explicitly.
    pending_.clear();
    hasPending_ = false;
  } else if (!typed_.empty()) {
    line = trimRight(std::move(typed_.front()));
    typed_.pop_front();
  } else {
    answer = driver().input(request);
    if (answer.kind != InputAnswer::Kind::Text) {
      transcript().record(TranscriptKind::Input, answer.describe());
      return answer;
    }
    line = trimRight(std::move(answer.text));
  }
  std::string token, rest;
  hasPending_ = splitToken(std::move(line), blanksAllowed, token, rest);
  pending_ = std::move(rest);
  transcript().record(TranscriptKind::Input, token);
  return InputAnswer::typed(std::move(token));
}

void recordPrompt(const std::string& prompt) {
  if (!prompt.empty()) transcript().record(TranscriptKind::Prompt, prompt);
}

void recordHostMessage(const std::string& text) { transcript().record(TranscriptKind::Output, text + "\n"); }

}  // namespace ov
