/*
 * Converts DXF string values between file bytes and the platform's UTF-8. Decoding returns plain
 * ASCII without backslashes unchanged; other bytes are first brought to UTF-8, then searched for
 * escapes. Encoding goes the other way, character by character, and escapes what has no
 * Windows-1252 byte. Both directions work in UTF-16 units, so a character above U+FFFF takes two
 * escapes.
 */
#include "platform/cad/dxf/DxfText.h"

#include <cstdint>
#include <cstring>

#include "platform/win/CodePage.h"

namespace ov {

namespace {

// Asked of every text read: eight bytes at a time.
bool isPlainAscii(std::string_view s) {
  const char* p = s.data();
  std::size_t n = s.size();
  for (; n >= 8; p += 8, n -= 8) {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    // A byte of x is 0 where the word holds a backslash.
    const std::uint64_t x = word ^ 0x5C5C5C5C5C5C5C5CULL;
    // A zero byte of x borrows and sets its high bit: 0x00 - 0x01 gives 0xFF. A borrow can also
    // mark the byte above it, but only when a real match lies below, so the answer holds.
    if ((word | ((x - 0x0101010101010101ULL) & ~x)) & 0x8080808080808080ULL) return false;
  }
  for (; n > 0; ++p, --n) {
    const auto c = static_cast<unsigned char>(*p);
    if (c >= 0x80 || c == '\\') return false;
  }
  return true;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The UTF-16 unit of "\U+XXXX" at pos, or -1.
int escapeAt(std::string_view s, std::size_t pos) {
  // The length is tested first, so a text cut short inside an escape gives -1 without reading past
  // its end.
  if (pos + 7 > s.size() || s[pos] != '\\' || s[pos + 1] != 'U' || s[pos + 2] != '+') return -1;
  int unit = 0;
  for (std::size_t i = pos + 3; i < pos + 7; ++i) {
    const int d = hexDigit(s[i]);
    if (d < 0) return -1;
    unit = unit * 16 + d;
  }
  return unit;
}

// Replaces \U+XXXX escapes in UTF-8 text by their characters.
std::string resolveEscapes(std::string_view s) {
  if (s.find("\\U+") == std::string_view::npos) return std::string(s);
  std::string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    const int unit = escapeAt(s, i);
    if (unit < 0) {
      out += s[i++];
      continue;
    }
    i += 7;
    char32_t cp = static_cast<char32_t>(unit);
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      const int low = escapeAt(s, i);
      // D83D then DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. Without a low half only the
      // first escape is consumed, and what follows is read on its own.
      if (low >= 0xDC00 && low <= 0xDFFF) {
        cp = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (static_cast<char32_t>(low) - 0xDC00);
        i += 7;
      } else {
        cp = 0xFFFD;
      }
    } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
      cp = 0xFFFD;
    }
    appendUtf8(out, cp);
  }
  return out;
}

void appendEscape(std::string& out, unsigned unit) {
  static const char kHex[] = "0123456789ABCDEF";
  out += "\\U+";
  // Writes exactly four digits; higher bits would be lost, so callers split larger code points
  // first.
  for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(unit >> shift) & 0xF];
}

}  // namespace

std::string dxfDecodeText(std::string_view bytes, DxfEncoding encoding, bool* repaired) {
  std::string out;
  dxfDecodeText(bytes, encoding, out, repaired);
  return out;
}

void dxfDecodeText(std::string_view bytes, DxfEncoding encoding, std::string& out, bool* repaired) {
  if (repaired) *repaired = false;
  if (isPlainAscii(bytes)) {
    out.assign(bytes);
    return;
  }
  bool asUtf8 = false;
  switch (encoding) {
    case DxfEncoding::Cp1252:
      break;
    case DxfEncoding::Auto:
      // Falling back to Windows-1252 is expected here and not reported as a repair.
      asUtf8 = isValidUtf8(bytes);
      break;
    case DxfEncoding::Utf8:
      asUtf8 = isValidUtf8(bytes);
      if (!asUtf8 && repaired) *repaired = true;
      break;
  }
  // Escapes come last because they are resolved into UTF-8, which a later code page conversion
  // would garble.
  out = resolveEscapes(asUtf8 ? std::string(bytes) : cp1252ToUtf8(bytes));
}

std::string dxfEncodeCp1252(std::string_view utf8) {
  bool plain = true;
  for (unsigned char c : utf8)
    if (c >= 0x80 || c == '\r' || c == '\n') plain = false;
  if (plain) return std::string(utf8);
  std::string out;
  out.reserve(utf8.size() + 8);
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const char32_t cp = decodeUtf8(utf8, pos);
    // Tested before the code page lookup, so that a line break never reaches the output as a raw
    // byte.
    if (cp == '\r' || cp == '\n') {
      appendEscape(out, cp);
      continue;
    }
    const int byte = codePointToCp1252(cp);
    if (byte >= 0) {
      out += static_cast<char>(byte);
      continue;
    }
    if (cp >= 0x10000) {
      // 0x1F600 leaves v = 0xF600, written as \U+D83D\U+DE00.
      const char32_t v = cp - 0x10000;
      appendEscape(out, 0xD800 + (v >> 10));
      appendEscape(out, 0xDC00 + (v & 0x3FF));
    } else {
      appendEscape(out, cp);
    }
  }
  return out;
}

}  // namespace ov
