#include "platform/cad/dxf/DxfTagWriter.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstring>

#include "platform/cad/dxf/DxfText.h"

namespace ov {

namespace {

// Room a group-code line takes at most, with the bytes putCode may write
// past its end.
constexpr std::size_t kCodeRoom = 32;
// Room of a number's line (a real's is the longest).
constexpr std::size_t kValueRoom = kDxfRealChars + 1;

// The decimal digits of value at out, right-aligned in `width` columns
// (at most 8); writes up to 24 bytes past out + width (the copy has a fixed
// size, which the compiler makes a few moves instead of a call).
template <class Int>
char* putDecimal(char* out, Int value, std::size_t width) {
  if (width == 0) return std::to_chars(out, out + 24, value).ptr;
  char digits[24] = {};
  const auto length =
      static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, value).ptr - digits);
  if (length < width) {
    std::memset(out, ' ', 8);
    out += width - length;
  }
  std::memcpy(out, digits, sizeof digits);
  return out + length;
}

// The lines of the codes 0 to 999: the code right-aligned in three columns.
constexpr auto kCodeLines = [] {
  std::array<std::array<char, 4>, 1000> lines{};
  for (int c = 0; c < 1000; ++c)
    lines[static_cast<std::size_t>(c)] = {c >= 100 ? static_cast<char>('0' + c / 100) : ' ',
                                          c >= 10 ? static_cast<char>('0' + c / 10 % 10) : ' ',
                                          static_cast<char>('0' + c % 10), '\n'};
  return lines;
}();

// The group-code line at out.
char* putCode(char* out, int code) {
  if (code >= 0 && code < 1000) {
    std::memcpy(out, kCodeLines[static_cast<std::size_t>(code)].data(), 4);
    return out + 4;
  }
  out = putDecimal(out, code, 3);
  *out++ = '\n';
  return out;
}

}  // namespace

char* DxfTagWriter::putReal(char* out, int code, double value) {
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

void DxfTagWriter::writeString(int c, std::string_view utf8) {
  // Most texts of a drawing are plain ASCII, the same in either encoding.
  const bool plain = std::all_of(utf8.begin(), utf8.end(), [](char ch) {
    const auto byte = static_cast<unsigned char>(ch);
    return byte < 0x80 && byte != '\r' && byte != '\n';
  });
  if (plain)
    textLine(c, utf8);
  else
    textLine(c, dxfEncodeCp1252(utf8));
}

void DxfTagWriter::writeReal(int c, double value) { done(putReal(room(kCodeRoom + kValueRoom), c, value)); }

void DxfTagWriter::writePoint(int c, double x, double y, double z, int dims) {
  char* end = putReal(putReal(room(3 * (kCodeRoom + kValueRoom)), c, x), c + 10, y);
  if (dims != 2) end = putReal(end, c + 20, z);
  done(end);
}

void DxfTagWriter::writeInt(int c, std::int64_t value) {
  char* end = putDecimal(putCode(room(kCodeRoom + 32), c), value, dxfKindOf(c) == DxfKind::Int16 ? 6 : 0);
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
