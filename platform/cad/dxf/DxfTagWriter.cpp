#include "platform/cad/dxf/DxfTagWriter.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

#include "platform/cad/dxf/DxfText.h"

namespace ov {

namespace {

// Room a group-code line takes at most, with the bytes putCode may write
// past its end.
constexpr std::size_t kCodeRoom = 32;
// Room of a number's line (a real's is the longest).
constexpr std::size_t kValueRoom = kDxfRealChars + 1;

// "00" to "99".
constexpr auto kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (int i = 0; i < 100; ++i) {
    pairs[static_cast<std::size_t>(2 * i)] = static_cast<char>('0' + i / 10);
    pairs[static_cast<std::size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

// The decimal text of value (with its '-'), as std::to_chars writes it, at
// out, right-aligned in `width` columns (at most 8; 0 for none). Writes up
// to 24 bytes past out + width (the copy has a fixed size, which the
// compiler makes a few moves instead of a call). Integers are a good part
// of a drawing's groups (extended data, flags), so the digits are made two
// at a time by hand.
char* putDecimal(char* out, std::int64_t value, std::size_t width) {
  char digits[48] = {};
  char* const end = digits + 24;
  char* first = end;
  std::uint64_t u = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  while (u >= 100) {
    first -= 2;
    std::memcpy(first, &kDigitPairs[static_cast<std::size_t>(u % 100 * 2)], 2);
    u /= 100;
  }
  if (u >= 10) {
    first -= 2;
    std::memcpy(first, &kDigitPairs[static_cast<std::size_t>(u * 2)], 2);
  } else {
    *--first = static_cast<char>('0' + u);
  }
  if (value < 0) *--first = '-';
  const auto length = static_cast<std::size_t>(end - first);
  if (length < width) {
    std::memset(out, ' ', 8);
    out += width - length;
  }
  std::memcpy(out, first, 24);
  return out + length;
}

// The lines of the codes 0 to 1071 (those of a file): the code
// right-aligned in three columns and its line end; the last byte holds the
// line's length.
constexpr int kTabledCodes = 1072;
constexpr auto kCodeLines = [] {
  std::array<std::array<char, 8>, kTabledCodes> lines{};
  for (int c = 0; c < kTabledCodes; ++c) {
    auto& line = lines[static_cast<std::size_t>(c)];
    int at = 0;
    if (c >= 1000) line[at++] = static_cast<char>('0' + c / 1000);
    line[at++] = c >= 100 ? static_cast<char>('0' + c / 100 % 10) : ' ';
    line[at++] = c >= 10 ? static_cast<char>('0' + c / 10 % 10) : ' ';
    line[at++] = static_cast<char>('0' + c % 10);
    line[at++] = '\n';
    line[7] = static_cast<char>(at);
  }
  return lines;
}();

// The group-code line at out (writes up to 8 bytes).
char* putCode(char* out, int code) {
  if (code >= 0 && code < kTabledCodes) {
    const auto& line = kCodeLines[static_cast<std::size_t>(code)];
    std::memcpy(out, line.data(), 8);
    return out + line[7];
  }
  out = putDecimal(out, code, 3);
  *out++ = '\n';
  return out;
}

// Whether a code's integers are written right-aligned in six columns (the
// 16-bit ones), by code: asked for every integer written.
bool isInt16Code(int code) {
  static const auto kInt16 = [] {
    std::array<bool, kTabledCodes> int16{};
    for (int c = 0; c < kTabledCodes; ++c)
      int16[static_cast<std::size_t>(c)] = dxfKindOf(c) == DxfKind::Int16;
    return int16;
  }();
  if (code >= 0 && code < kTabledCodes) return kInt16[static_cast<std::size_t>(code)];
  return dxfKindOf(code) == DxfKind::Int16;
}

}  // namespace

char* DxfTagWriter::putReal(char* out, int code, double value) {
  if (!std::isfinite(value) && nonFiniteCode_ < 0) [[unlikely]]
    nonFiniteCode_ = code;
  out = putCode(out, code);
  const auto bits = std::bit_cast<std::uint64_t>(value);
  RealText& known = realTexts_[(bits * 0x9E3779B97F4A7C15ull) >> (64 - kRealTextBits)];
  if (known.length && known.bits == bits) {
    std::memcpy(out, known.text, sizeof known.text);
    out += known.length;
  } else {
    char* end = dxfFormatRealTo(out, value);
    const auto length = static_cast<std::size_t>(end - out);
    if (length < sizeof known.text) {
      std::memcpy(known.text, out, length);
      known.bits = bits;
      known.length = static_cast<std::uint8_t>(length);
    }
    out = end;
  }
  *out++ = '\n';
  return out;
}

DxfTagWriter::DxfTagWriter(std::string& out)
    : realTexts_(std::make_unique<RealText[]>(std::size_t{1} << kRealTextBits)),
      out_(&out),
      block_(std::make_unique_for_overwrite<char[]>(kSlack)) {
  at_ = block_.get();
  end_ = at_ + kSlack;
}

DxfTagWriter::DxfTagWriter(Spill spill)
    : realTexts_(std::make_unique<RealText[]>(std::size_t{1} << kRealTextBits)),
      spill_(std::move(spill)),
      block_(std::make_unique_for_overwrite<char[]>(kSpillSize + kSlack)) {
  at_ = block_.get();
  end_ = at_ + kSpillSize + kSlack;
}

void DxfTagWriter::flush() {
  const std::string_view piece(block_.get(), static_cast<std::size_t>(at_ - block_.get()));
  at_ = block_.get();
  if (piece.empty()) return;
  if (!spill_)
    out_->append(piece);
  else if (!spillFailed_ && !spill_(piece))
    spillFailed_ = true;
}

bool DxfTagWriter::finish() {
  flush();
  return !spillFailed_;
}

void DxfTagWriter::text(std::string_view bytes) {
  while (bytes.size() > static_cast<std::size_t>(end_ - at_)) {
    const auto part = static_cast<std::size_t>(end_ - at_);
    std::memcpy(at_, bytes.data(), part);
    at_ = end_;
    bytes.remove_prefix(part);
    flush();
  }
  std::memcpy(at_, bytes.data(), bytes.size());
  at_ += bytes.size();
}

void DxfTagWriter::textLine(int c, std::string_view bytes) {
  at_ = putCode(room(kCodeRoom), c);
  text(bytes);
  char* end = room(1);
  *end++ = '\n';
  done(end);
}

void DxfTagWriter::write(const DxfTag& tag) {
  switch (tag.kind) {
    case DxfKind::String:
      writeString(tag.code, tag.text);
      return;
    case DxfKind::Binary:
      writeBinary(tag.code, tag.text);
      return;
    case DxfKind::Real:
      writeReal(tag.code, tag.v[0]);
      return;
    case DxfKind::Point:
      writePoint(tag.code, tag.v[0], tag.v[1], tag.v[2], tag.dims);
      return;
    case DxfKind::Int16:
    case DxfKind::Int32:
    case DxfKind::Int64:
      writeInt(tag.code, tag.integer);
      return;
    case DxfKind::Handle:
      writeHandle(tag.code, tag.handle());
      return;
  }
}

namespace {

// Plain ASCII without line ends: the same bytes in either encoding. Eight
// bytes at a time: a byte is zero in w ^ pattern where it equals the
// pattern's byte, found by the borrow it leaves in the high bit.
bool isPlainText(std::string_view utf8) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
  const auto hasZeroByte = [](std::uint64_t w) { return ((w - kOnes) & ~w & kHigh) != 0; };
  std::size_t i = 0;
  for (; i + 8 <= utf8.size(); i += 8) {
    std::uint64_t w;
    std::memcpy(&w, utf8.data() + i, 8);
    if ((w & kHigh) || hasZeroByte(w ^ (kOnes * '\n')) || hasZeroByte(w ^ (kOnes * '\r'))) return false;
  }
  for (; i < utf8.size(); ++i) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    if (byte >= 0x80 || byte == '\r' || byte == '\n') return false;
  }
  return true;
}

// Texts up to this long are written in place like numbers (names, markers).
constexpr std::size_t kShortText = 256;

}  // namespace

void DxfTagWriter::writeString(int c, std::string_view utf8) {
  // Most texts of a drawing are plain ASCII, the same in either encoding.
  if (!isPlainText(utf8)) {
    textLine(c, dxfEncodeCp1252(utf8));
    return;
  }
  if (utf8.size() > kShortText) {
    textLine(c, utf8);
    return;
  }
  char* out = putCode(room(kCodeRoom + kShortText + 1), c);
  std::memcpy(out, utf8.data(), utf8.size());
  out += utf8.size();
  *out++ = '\n';
  done(out);
}

void DxfTagWriter::writeReal(int c, double value) { done(putReal(room(kCodeRoom + kValueRoom), c, value)); }

void DxfTagWriter::writePoint(int c, double x, double y, double z, int dims) {
  char* end = putReal(putReal(room(3 * (kCodeRoom + kValueRoom)), c, x), c + 10, y);
  if (dims != 2) end = putReal(end, c + 20, z);
  done(end);
}

void DxfTagWriter::writeInt(int c, std::int64_t value) {
  char* end = putDecimal(putCode(room(kCodeRoom + 32), c), value, isInt16Code(c) ? 6 : 0);
  *end++ = '\n';
  done(end);
}

void DxfTagWriter::writeHandle(int c, std::uint64_t handle) {
  char* end = dxfFormatHandleTo(putCode(room(kCodeRoom + kDxfHandleChars + 1), c), handle);
  *end++ = '\n';
  done(end);
}

void DxfTagWriter::writeBinary(int c, std::string_view hex) { textLine(c, hex); }

}  // namespace ov
