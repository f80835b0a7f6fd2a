#include "platform/win/CommandLine.h"

namespace ov {

namespace {

bool isSpaceOrTab(char c) { return c == ' ' || c == '\t'; }

void appendArguments(std::string_view line, std::size_t pos, std::vector<std::string>& args) {
  for (;;) {
    while (pos < line.size() && isSpaceOrTab(line[pos])) ++pos;
    if (pos >= line.size()) return;
    std::string arg;
    bool inQuotes = false;
    while (pos < line.size()) {
      std::size_t backslashes = 0;
      while (pos < line.size() && line[pos] == '\\') {
        ++backslashes;
        ++pos;
      }
      bool copy = true;
      if (pos < line.size() && line[pos] == '"') {
        if (backslashes % 2 == 0) {
          if (inQuotes && pos + 1 < line.size() && line[pos + 1] == '"') {
            ++pos;  // "" inside quotes: one literal quote
          } else {
            copy = false;
            inQuotes = !inQuotes;
          }
        }
        backslashes /= 2;
      }
      arg.append(backslashes, '\\');
      if (pos >= line.size() || (!inQuotes && isSpaceOrTab(line[pos]))) break;
      if (copy) arg += line[pos];
      ++pos;
    }
    args.push_back(std::move(arg));
  }
}

}  // namespace

std::vector<std::string> splitCommandLine(std::string_view line) {
  std::vector<std::string> args;
  std::size_t pos = 0;
  while (pos < line.size() && isSpaceOrTab(line[pos])) ++pos;
  if (pos >= line.size()) return args;
  // The program: quotes group, nothing is escaped.
  std::string program;
  bool inQuotes = false;
  for (; pos < line.size(); ++pos) {
    const char c = line[pos];
    if (c == '"') {
      inQuotes = !inQuotes;
      continue;
    }
    if (!inQuotes && isSpaceOrTab(c)) break;
    program += c;
  }
  args.push_back(std::move(program));
  appendArguments(line, pos, args);
  return args;
}

std::vector<std::string> splitArguments(std::string_view arguments) {
  std::vector<std::string> args;
  appendArguments(arguments, 0, args);
  return args;
}

}  // namespace ov
