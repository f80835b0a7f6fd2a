// Text conversions between the encodings that meet here: Windows-1252 (the
// ANSI code page of text files and of the terrain module), UTF-8 (the host's
// and the platform's strings) and UTF-16LE (wide archive strings, registry
// binary forms).
//
// The five bytes Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D)
// map to the C1 control code points of the same value and back, as the
// platform's converter does, so every byte string survives a round trip.
// Code points Windows-1252 cannot hold become '?'; malformed UTF-8 bytes
// become '?' (to Windows-1252) or U+FFFD (to UTF-16).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ov {

// The Unicode code point of a Windows-1252 byte.
char32_t cp1252ToCodePoint(unsigned char byte);
// The Windows-1252 byte of a code point, or -1 when it has none.
int codePointToCp1252(char32_t cp);

std::string cp1252ToUtf8(std::string_view ansi);
std::string utf8ToCp1252(std::string_view utf8);
std::u16string utf8ToUtf16(std::string_view utf8);
std::string utf16ToUtf8(std::u16string_view utf16);
// UTF-16LE bytes and back (an odd trailing byte is dropped).
std::string utf16ToLeBytes(std::u16string_view utf16);
std::u16string leBytesToUtf16(std::string_view bytes);

// True when the bytes are well-formed UTF-8.
bool isValidUtf8(std::string_view text);

// Decodes one code point at pos and advances pos; a malformed sequence gives
// U+FFFD and advances one byte.
char32_t decodeUtf8(std::string_view text, std::size_t& pos);
void appendUtf8(std::string& out, char32_t cp);

// Windows-1252 case rules for the Latin range (a-z, à-þ without ÷, š œ ž ÿ);
// other characters are left alone.
unsigned char cp1252ToUpper(unsigned char c);
unsigned char cp1252ToLower(unsigned char c);
char32_t toUpperCodePoint(char32_t cp);
char32_t toLowerCodePoint(char32_t cp);

std::string cp1252Upper(std::string_view ansi);
std::string cp1252Lower(std::string_view ansi);
std::string utf8Upper(std::string_view utf8);
std::string utf8Lower(std::string_view utf8);

// Case-insensitive comparisons under those rules (<0, 0, >0).
int cp1252CompareNoCase(std::string_view a, std::string_view b);
int utf8CompareNoCase(std::string_view a, std::string_view b);
inline bool utf8EqualNoCase(std::string_view a, std::string_view b) {
  return a == b || utf8CompareNoCase(a, b) == 0;
}
inline bool cp1252EqualNoCase(std::string_view a, std::string_view b) {
  return cp1252CompareNoCase(a, b) == 0;
}

// A hash under the UTF-8 rules above (names equal without regard to case
// hash alike), and the matching equality: for unordered containers keyed by
// names, looked up with any string type and no upper-cased copy.
struct Utf8NoCaseHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const;
};
struct Utf8NoCaseEqual {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const { return utf8EqualNoCase(a, b); }
};

}  // namespace ov
