// Text helpers of the driver: quoted splitting, bounded copies, line-break
// and pipe conversions.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/mfc/StringCollections.h"

// Splits a text at the separator; a part in double quotes may hold the
// separator. Each part loses its trailing white space and all leading and
// trailing double quotes. Null for an empty or blank text.
std::unique_ptr<CStringList> SplitQuoted(std::string_view text, char separator);

// A copy of at most maxBytes bytes of the text, cut on a UTF-8 character
// boundary (the driver's fixed field buffers hold 511 characters).
std::string CopyFieldText(std::string_view text, std::size_t maxBytes = 511);

// Every "|" becomes "\r\n", or every "\r\n" becomes "|".
std::string PipeToLineBreaks(std::string_view text);
std::string LineBreaksToPipes(std::string_view text);

// Every occurrence of part replaced, the search going on after each replacement.
std::string ReplaceSubstring(std::string_view text, std::string_view part, std::string_view replacement);
