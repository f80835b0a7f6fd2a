// Text helpers of the driver: quoted splitting, bounded copies, line-break
// and pipe conversions, path parts, string lists and number texts.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/mfc/StringCollections.h"

// Names (of modules, aliases, databases, tables, columns, links) compare
// without regard to letter case, as the host's CompareNoCase does. A missing
// or empty wanted name is no name: it matches nothing, not even an empty
// stored one, so a lookup with an empty argument never finds an entry.
bool SameName(const char* stored, const char* wanted);

// True for a null or empty text.
bool IsEmptyText(const char* text);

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

// The text after the last back slash or slash (the whole text when there is
// none), and the text before it (empty when there is none).
std::string FileNamePart(std::string_view path);
std::string FolderPart(std::string_view path);
// The extension (after the last point of the file-name part, empty when
// none), and the path cut at the first point of its file-name part.
std::string FileExtension(std::string_view path);
std::string PathWithoutExtension(std::string_view path);

// The 1-based position of the first such character, 0 when absent.
int CharPosition(std::string_view text, char c);
// Every such character replaced, in place.
void ReplaceChar(std::string& text, char c, char replacement);

// The target emptied, then given the source's entries in order.
void CopyStringList(CStringList& target, const CStringList& source);
// The position of the first entry equal to the text, or null.
POSITION FindInStringList(const CStringList& list, const char* text);
// The entry at the index, empty outside 0..count-1.
CString StringAt(const CStringList& list, int index);

// After trimming: only digits and at most one sign, not empty. The number
// is set when the text is valid.
bool IsValidInteger(std::string_view text, long long& number);
// After trimming: digits, points, signs and exponent letters, with at least
// one digit, at most one point, one exponent letter, one plus and one minus,
// and not both a plus and a minus.
bool IsValidReal(std::string_view text, double& number);
