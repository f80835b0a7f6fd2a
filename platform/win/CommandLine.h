// Splitting a command line into arguments by the C runtime's rules, which a
// started program applies to the one line it is given:
// - arguments are separated by blanks (space, tab) outside quotes;
// - double quotes group and are removed; "" inside quotes is one quote;
// - backslashes are literal except before a quote: 2n backslashes and a
//   quote give n backslashes and a grouping quote, 2n+1 give n backslashes
//   and a literal quote;
// - the first argument (the program) ends at the first blank outside quotes
//   and takes backslashes literally.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ov {

std::vector<std::string> splitCommandLine(std::string_view commandLine);

// The arguments after the program (the rules above without the first-argument
// exception), for a line whose program part was taken off already.
std::vector<std::string> splitArguments(std::string_view arguments);

}  // namespace ov
