#include "platform/win/CommandLine.h"

#include <gtest/gtest.h>

namespace ov {
namespace {

TEST(CommandLine, SplitsByTheCRuntimeRules) {
  using Args = std::vector<std::string>;
  struct Case {
    const char* line;
    Args args;
  } cases[] = {
      {"prog a b", {"prog", "a", "b"}},
      {"  prog \t a   b  ", {"prog", "a", "b"}},
      {"\"C:\\Program Files\\x.exe\" /silent", {"C:\\Program Files\\x.exe", "/silent"}},
      {"prog \"a b\" c", {"prog", "a b", "c"}},
      {"prog a\"b c\"d", {"prog", "ab cd"}},      // quotes inside an argument
      {"prog a\\\\b", {"prog", "a\\\\b"}},        // backslashes alone are literal
      {"prog a\\\"b", {"prog", "a\"b"}},          // \" is a quote
      {"prog a\\\\\"b c\"", {"prog", "a\\b c"}},  // \\" is a backslash and a grouping quote
      {"prog a\\\\\\\"b", {"prog", "a\\\"b"}},    // \\\" is a backslash and a quote
      {"prog \"a\"\"b\"", {"prog", "a\"b"}},      // "" inside quotes is one quote
      {"prog \"\"", {"prog", ""}},                // an empty argument
      {"prog \"unterminated arg", {"prog", "unterminated arg"}},
      {"C:\\dir\\prog\\ \"x\"", {"C:\\dir\\prog\\", "x"}},  // the program takes backslashes literally
      {"\"C:\\dir\\\"rest", {"C:\\dir\\rest"}},
      {"prog /SkpExe=\"C:\\Su\\s.exe\"", {"prog", "/SkpExe=C:\\Su\\s.exe"}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(splitCommandLine(c.line), c.args) << c.line;
  EXPECT_EQ(splitArguments(" a \"b c\""), (Args{"a", "b c"}));
}

}  // namespace
}  // namespace ov
