// The module's 82 keyed texts: English defaults compiled in, overrides from
// "<module folder><module title>.msg" (section SketchLink), loaded anew each
// time the exchange dialog is made.
#pragma once

#include <string>
#include <string_view>

namespace skl {

// The table's keys in table order with their defaults.
struct TextKey {
  const char* key;
  const char* defaultText;
};
// All 82, in the order the file is read.
const TextKey* textKeys();
int textKeyCount();

// Puts every key of the table with its default into the framework's table
// (the module's start).
void setTextDefaults();
// Reads every key from the file (see SketchLink.msg): the first missing key
// raises the host alert naming it, two or more missing ones the alert
// "%d message texts not found\n". False when two or more were missing.
bool loadMessageTexts(const std::string& msgPath);
// A key's current text.
const std::string& tx(std::string_view key);
// The text with every "%1" replaced by value. Texts come from a file the
// user may edit, so they are never used as a format.
std::string replacePlaceholder(std::string text, std::string_view value);

}  // namespace skl
