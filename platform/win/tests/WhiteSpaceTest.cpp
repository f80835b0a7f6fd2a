#include "platform/win/WhiteSpace.h"

#include <gtest/gtest.h>

#include <cctype>

namespace ov {
namespace {

TEST(WhiteSpace, IsTheCRuntimeSetAndNothingBeyondAscii) {
  struct Case {
    std::string_view text;
    std::string_view trimmed;
    std::string_view trailingTrimmed;
  } cases[] = {
      {" \t\r\n a b \n\r\t ", "a b", " \t\r\n a b"},
      {"\v\f42\f\v", "42", "\v\f42"},  // vertical tab and form feed count too
      {"\xC2\xA0x\xC2\xA0", "\xC2\xA0x\xC2\xA0", "\xC2\xA0x\xC2\xA0"},  // a no-break space does not
      {"\xA0x\x85", "\xA0x\x85", "\xA0x\x85"},  // nor do Windows-1252 bytes above 0x7F
      {std::string_view("\0x\0", 3), std::string_view("\0x\0", 3), std::string_view("\0x\0", 3)},
      {" \f\v\t ", "", ""},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(trimBlanks(c.text), c.trimmed) << c.text;
    EXPECT_EQ(trimTrailingBlanks(c.text), c.trailingTrimmed) << c.text;
  }
  for (int c = -128; c < 128; ++c)
    EXPECT_EQ(isBlank(static_cast<char>(c)), c >= 0 && std::isspace(c) != 0) << c;
}

}  // namespace
}  // namespace ov
