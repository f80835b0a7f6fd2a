#include "platform/win/CodePage.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace ov {

namespace {

// Code points of bytes 0x80-0x9F; the undefined ones map to themselves.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

}  // namespace

char32_t cp1252ToCodePoint(unsigned char byte) {
  if (byte >= 0x80 && byte <= 0x9F) return kHigh[byte - 0x80];
  return byte;
}

int codePointToCp1252(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
  for (int i = 0; i < 32; ++i)
    if (kHigh[i] == cp) return 0x80 + i;
  return -1;
}

char32_t decodeUtf8(std::string_view s, std::size_t& pos) {
  const auto b0 = static_cast<unsigned char>(s[pos]);
  if (b0 < 0x80) {
    ++pos;
    return b0;
  }
  int len = 0;
  char32_t cp = 0;
  if ((b0 & 0xE0) == 0xC0) {
    len = 2;
    cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3;
    cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4;
    cp = b0 & 0x07;
  } else {
    ++pos;
    return 0xFFFD;
  }
  if (pos + len > s.size()) {
    ++pos;
    return 0xFFFD;
  }
  for (int i = 1; i < len; ++i) {
    const auto b = static_cast<unsigned char>(s[pos + i]);
    if ((b & 0xC0) != 0x80) {
      ++pos;
      return 0xFFFD;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are malformed.
  static constexpr char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++pos;
    return 0xFFFD;
  }
  pos += len;
  return cp;
}

void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

bool isValidUtf8(std::string_view s) {
  std::size_t pos = 0;
  while (pos < s.size()) {
    const std::size_t before = pos;
    const char32_t cp = decodeUtf8(s, pos);
    // A real U+FFFD is three bytes; a replacement for bad input consumed one.
    if (cp == 0xFFFD && pos - before == 1) return false;
  }
  return true;
}

std::string cp1252ToUtf8(std::string_view ansi) {
  std::string out;
  out.reserve(ansi.size() + ansi.size() / 4);
  for (const char c : ansi) appendUtf8(out, cp1252ToCodePoint(static_cast<unsigned char>(c)));
  return out;
}

std::string utf8ToCp1252(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const std::size_t before = pos;
    const char32_t cp = decodeUtf8(utf8, pos);
    const int b = (cp == 0xFFFD && pos - before == 1) ? -1 : codePointToCp1252(cp);
    out += b < 0 ? '?' : static_cast<char>(b);
  }
  return out;
}

std::u16string utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const char32_t cp = decodeUtf8(utf8, pos);
    if (cp >= 0x10000) {
      const char32_t v = cp - 0x10000;
      out += static_cast<char16_t>(0xD800 + (v >> 10));
      out += static_cast<char16_t>(0xDC00 + (v & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return out;
}

std::string utf16ToUtf8(std::u16string_view w) {
  std::string out;
  out.reserve(w.size());
  for (std::size_t i = 0; i < w.size(); ++i) {
    char32_t cp = w[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < w.size() && w[i + 1] >= 0xDC00 && w[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (w[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;  // a lone surrogate
    }
    appendUtf8(out, cp);
  }
  return out;
}

std::string utf16ToLeBytes(std::u16string_view w) {
  std::string out;
  out.reserve(w.size() * 2);
  for (const char16_t u : w) {
    out += static_cast<char>(u & 0xFF);
    out += static_cast<char>(u >> 8);
  }
  return out;
}

std::u16string leBytesToUtf16(std::string_view bytes) {
  std::u16string out;
  out.reserve(bytes.size() / 2);
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
    out += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                 (static_cast<unsigned char>(bytes[i + 1]) << 8));
  return out;
}

unsigned char cp1252ToUpper(unsigned char c) {
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 32);
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 32);
  switch (c) {
    case 0x9A:
      return 0x8A;  // š
    case 0x9C:
      return 0x8C;  // œ
    case 0x9E:
      return 0x8E;  // ž
    case 0xFF:
      return 0x9F;  // ÿ
    default:
      return c;
  }
}

unsigned char cp1252ToLower(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 32);
  switch (c) {
    case 0x8A:
      return 0x9A;
    case 0x8C:
      return 0x9C;
    case 0x8E:
      return 0x9E;
    case 0x9F:
      return 0xFF;
    default:
      return c;
  }
}

char32_t toUpperCodePoint(char32_t cp) {
  const int b = codePointToCp1252(cp);
  if (b < 0) return cp;
  return cp1252ToCodePoint(cp1252ToUpper(static_cast<unsigned char>(b)));
}

char32_t toLowerCodePoint(char32_t cp) {
  const int b = codePointToCp1252(cp);
  if (b < 0) return cp;
  return cp1252ToCodePoint(cp1252ToLower(static_cast<unsigned char>(b)));
}

std::string cp1252Upper(std::string_view ansi) {
  std::string out(ansi);
  for (auto& c : out) c = static_cast<char>(cp1252ToUpper(static_cast<unsigned char>(c)));
  return out;
}

std::string cp1252Lower(std::string_view ansi) {
  std::string out(ansi);
  for (auto& c : out) c = static_cast<char>(cp1252ToLower(static_cast<unsigned char>(c)));
  return out;
}

namespace {

unsigned char asciiUpper(unsigned char c) {
  return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 32) : c;
}

template <typename Map, typename AsciiMap>
std::string mapUtf8(std::string_view s, Map map, AsciiMap ascii) {
  std::string out(s.size(), '\0');
  std::size_t pos = 0;
  // ASCII maps to ASCII, byte for byte: the common case needs no decoding.
  while (pos < s.size() && static_cast<unsigned char>(s[pos]) < 0x80) {
    out[pos] = static_cast<char>(ascii(static_cast<unsigned char>(s[pos])));
    ++pos;
  }
  if (pos == s.size()) return out;
  out.resize(pos);
  while (pos < s.size()) {
    const auto byte = static_cast<unsigned char>(s[pos]);
    if (byte < 0x80) {
      out += static_cast<char>(ascii(byte));
      ++pos;
      continue;
    }
    const std::size_t before = pos;
    const char32_t cp = decodeUtf8(s, pos);
    if (cp == 0xFFFD && pos - before == 1)
      out += s[before];  // keep malformed bytes as they are
    else
      appendUtf8(out, map(cp));
  }
  return out;
}

}  // namespace

std::string utf8Upper(std::string_view s) { return mapUtf8(s, toUpperCodePoint, asciiUpper); }
std::string utf8Lower(std::string_view s) {
  return mapUtf8(s, toLowerCodePoint, [](unsigned char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c;
  });
}

int cp1252CompareNoCase(std::string_view a, std::string_view b) {
  const std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i) {
    const int ca = cp1252ToUpper(static_cast<unsigned char>(a[i]));
    const int cb = cp1252ToUpper(static_cast<unsigned char>(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

namespace {

constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
constexpr std::uint64_t kEveryByte = 0x0101010101010101ull;

// Eight bytes at once, all below 0x80, with a-z made A-Z: a byte gets its
// high bit from the first sum when it is 'a' or above and from the second
// when it is above 'z'; no sum carries into the next byte.
std::uint64_t asciiUpper8(std::uint64_t w) {
  const std::uint64_t fromA = w + (0x80 - 'a') * kEveryByte;
  const std::uint64_t aboveZ = w + (0x80 - 'z' - 1) * kEveryByte;
  return w ^ ((fromA & ~aboveZ & kHighBits) >> 2);
}

std::uint64_t mixWord(std::uint64_t h, std::uint64_t w) {
  h = (h ^ w) * 0x9E3779B97F4A7C15ull;
  return h ^ (h >> 29);
}

// Up to eight bytes, the missing ones zero (a whole word is one load).
std::uint64_t loadWord(const char* at, std::size_t n) {
  std::uint64_t w = 0;
  if (n == 8) {
    std::memcpy(&w, at, 8);
    return w;
  }
  for (std::size_t i = 0; i < n; ++i) w |= std::uint64_t{static_cast<unsigned char>(at[i])} << (8 * i);
  return w;
}

// A word at a time over bytes already upper-cased (fold false), or over
// plain ASCII folded on the way (fold true); false when fold meets a byte
// of 0x80 or above. Names are hashed by the million (table and dictionary
// look-ups), so this takes a few steps per eight bytes where a byte at a
// time took a few per byte.
bool hashWords(std::string_view bytes, bool fold, std::uint64_t& out) {
  std::uint64_t h = 0x243F6A8885A308D3ull ^ bytes.size();
  const char* at = bytes.data();
  std::size_t left = bytes.size();
  while (left) {
    const std::size_t n = left < 8 ? left : 8;
    std::uint64_t w = loadWord(at, n);
    if (fold) {
      if (w & kHighBits) return false;
      w = asciiUpper8(w);
    }
    h = mixWord(h, w);
    at += n;
    left -= n;
  }
  out = h ^ (h >> 32);
  return true;
}

}  // namespace

std::size_t Utf8NoCaseHash::operator()(std::string_view text) const {
  // The hash of the upper-cased bytes; plain ASCII needs no copy.
  std::uint64_t h = 0;
  if (!hashWords(text, true, h)) hashWords(utf8Upper(text), false, h);
  return static_cast<std::size_t>(h);
}

int utf8CompareNoCase(std::string_view a, std::string_view b) {
  // Eight bytes at a time while both sides are plain ASCII: names compared
  // by the million (dictionary look-ups, sorting) mostly share a start that
  // differs in case only, and a word folds in a few steps where a byte at a
  // time took a few per byte. The last word ends where the shorter name
  // ends and may overlap the one before, whose bytes were equal. The bytes
  // before the first of 0x80 or above are whole characters on both sides,
  // so the loop below goes on from there.
  std::size_t pa = 0;
  const std::size_t shorter = std::min(a.size(), b.size());
  while (pa < shorter && shorter >= 8) {
    const std::size_t at = std::min(pa, shorter - 8);
    std::uint64_t wa = 0, wb = 0;
    std::memcpy(&wa, a.data() + at, 8);
    std::memcpy(&wb, b.data() + at, 8);
    if ((wa | wb) & kHighBits) break;
    if (wa != wb) {
      const std::uint64_t ua = asciiUpper8(wa), ub = asciiUpper8(wb);
      if (ua != ub) {
        // The first byte that differs: the lowest of the word.
        static_assert(std::endian::native == std::endian::little);
        const int shift = std::countr_zero(ua ^ ub) & ~7;
        return ((ua >> shift) & 0xFF) < ((ub >> shift) & 0xFF) ? -1 : 1;
      }
    }
    pa = at + 8;
  }
  std::size_t pb = pa;
  while (pa < a.size() && pb < b.size()) {
    // Plain ASCII on both sides needs neither decoding nor the code-page table.
    const auto ba = static_cast<unsigned char>(a[pa]);
    const auto bb = static_cast<unsigned char>(b[pb]);
    if (ba < 0x80 && bb < 0x80) {
      const unsigned char ua = asciiUpper(ba);
      const unsigned char ub = asciiUpper(bb);
      if (ua != ub) return ua < ub ? -1 : 1;
      ++pa;
      ++pb;
      continue;
    }
    const char32_t ca = toUpperCodePoint(decodeUtf8(a, pa));
    const char32_t cb = toUpperCodePoint(decodeUtf8(b, pb));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  if (pa < a.size()) return 1;
  if (pb < b.size()) return -1;
  return 0;
}

}  // namespace ov
