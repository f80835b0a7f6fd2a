/*
 * Trims white space by narrowing a string_view, so nothing is copied and the result points into
 * the caller's text.
 */
#include "platform/win/WhiteSpace.h"

namespace ov {

std::string_view trimBlanks(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  return trimTrailingBlanks(text);
}

std::string_view trimTrailingBlanks(std::string_view text) {
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace ov
