#include "platform/cad/dxf/DxfTag.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "platform/cad/ads/ResBuf.h"

namespace ov {

bool isDxfPointCode(int code) {
  return (code >= 10 && code <= 18) || (code >= 110 && code <= 112) || code == 210 ||
         (code >= 1010 && code <= 1013);
}

namespace {

DxfKind kindOfCode(int code) {
  if (code == 5) return DxfKind::Handle;  // an object's own handle; text in entity lists
  switch (rbValueKind(code)) {
    case RbValue::Real:
      return DxfKind::Real;
    case RbValue::Point:
      return isDxfPointCode(code) ? DxfKind::Point : DxfKind::Real;
    case RbValue::Short:
      return DxfKind::Int16;
    case RbValue::Long:
      return DxfKind::Int32;
    case RbValue::Int64:
      return DxfKind::Int64;
    case RbValue::Binary:
      return DxfKind::Binary;
    case RbValue::Handle:
    case RbValue::Name:
      return code < 0 ? DxfKind::String : DxfKind::Handle;
    case RbValue::String:
    case RbValue::None:
      return DxfKind::String;
  }
  return DxfKind::String;
}

constexpr int kFirstCode = -5;
constexpr int kLastCode = 1071;

}  // namespace

const DxfKind* dxfKindsOfGroupCodes() {
  static_assert(kFirstCode == -5);
  static const auto kKinds = [] {
    std::array<DxfKind, kLastCode - kFirstCode + 1> kinds{};
    for (int c = kFirstCode; c <= kLastCode; ++c)
      kinds[static_cast<std::size_t>(c - kFirstCode)] = kindOfCode(c);
    return kinds;
  }();
  return kKinds.data();
}

DxfKind dxfKindOf(int code) {
  // Asked for every group of a file: the codes a file may carry are looked up.
  if (code < kFirstCode || code > kLastCode) return kindOfCode(code);
  return dxfKindsOfGroupCodes()[code - kFirstCode];
}

DxfTag DxfTag::makeString(int code, std::string text) {
  DxfTag t;
  t.code = code;
  t.kind = DxfKind::String;
  t.text = std::move(text);
  return t;
}

DxfTag DxfTag::makeReal(int code, double value) {
  DxfTag t;
  t.code = code;
  t.kind = DxfKind::Real;
  t.v[0] = value;
  return t;
}

DxfTag DxfTag::makePoint(int code, double x, double y, double z, int dims) {
  DxfTag t;
  t.code = code;
  t.kind = DxfKind::Point;
  t.dims = dims == 2 ? 2 : 3;
  t.v = {x, y, t.dims == 2 ? 0.0 : z};
  return t;
}

DxfTag DxfTag::makeInt(int code, std::int64_t value) {
  DxfTag t;
  t.code = code;
  t.kind = dxfKindOf(code);
  if (t.kind != DxfKind::Int32 && t.kind != DxfKind::Int64) t.kind = DxfKind::Int16;
  t.integer = value;
  return t;
}

DxfTag DxfTag::makeHandle(int code, std::uint64_t handle) {
  DxfTag t;
  t.code = code;
  t.kind = DxfKind::Handle;
  t.integer = static_cast<std::int64_t>(handle);
  return t;
}

DxfTag DxfTag::makeBinary(int code, std::string hex) {
  DxfTag t;
  t.code = code;
  t.kind = DxfKind::Binary;
  t.text = std::move(hex);
  return t;
}

bool DxfTag::sameValue(const DxfTag& o) const {
  if (code != o.code || kind != o.kind) return false;
  switch (kind) {
    case DxfKind::String:
    case DxfKind::Binary:
      return text == o.text;
    case DxfKind::Real:
      return v[0] == o.v[0];
    case DxfKind::Point:
      return dims == o.dims && v == o.v;
    case DxfKind::Int16:
    case DxfKind::Int32:
    case DxfKind::Int64:
    case DxfKind::Handle:
      return integer == o.integer;
  }
  return false;
}

std::string DxfTag::toString() const {
  std::string s = "(" + std::to_string(code) + " ";
  switch (kind) {
    case DxfKind::String:
      s += "\"" + text + "\"";
      break;
    case DxfKind::Binary:
      s += "<" + text + ">";
      break;
    case DxfKind::Real:
      s += dxfFormatReal(v[0]);
      break;
    case DxfKind::Point:
      s += dxfFormatReal(v[0]) + " " + dxfFormatReal(v[1]);
      if (dims == 3) s += " " + dxfFormatReal(v[2]);
      break;
    case DxfKind::Int16:
    case DxfKind::Int32:
    case DxfKind::Int64:
      s += std::to_string(integer);
      break;
    case DxfKind::Handle:
      s += "#" + dxfFormatHandle(handle());
      break;
  }
  return s + ")";
}

namespace {

constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8, 1e9,
                                   1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};

// The shortest text of a value with few decimals (coordinates in metres to
// the millimetre and the like), the same text the general conversion gives
// (with ".0" on integral values), without its cost; null when the value is
// not such a value. With k decimals, m = |value| * 10^k rounded is the
// answer when m / 10^k gives the value back. While m stays below 2^50, the
// decimal spacing 10^-k is wider than the value's rounding interval, so at
// most one m fits and it is the product rounded (which is off by at most
// 1/4); and a text of fewer decimals is the same m with zeros at its end.
// So one try at the most decimals that keep m below 2^50 finds every such
// text, and the zeros it ends in give the shortest.
char* shortestFewDecimals(char* out, double value) {
  const double a = std::fabs(value);
  if (!(a >= 1e-6 && a < 0x1p50)) return nullptr;
  // a < 2^(e+1), so a * 10^k < 2^50 for k <= (49 - e) * log10(2), taken
  // a little low (78913 / 2^18 < log10(2)).
  const int e = static_cast<int>((std::bit_cast<std::uint64_t>(a) >> 52) & 0x7FF) - 1023;
  int k = std::min(((49 - e) * 78913) >> 18, static_cast<int>(std::size(kPowersOfTen)) - 1);
  auto m = static_cast<std::uint64_t>(a * kPowersOfTen[k] + 0.5);
  if (static_cast<double>(m) / kPowersOfTen[k] != a) return nullptr;
  // The zeros m ends in, while there are decimals to drop (as few steps as
  // the count has binary digits).
  const auto drop = [&m, &k](int places, std::uint64_t power) {
    if (k >= places && m % power == 0) {
      m /= power;
      k -= places;
      return true;
    }
    return false;
  };
  while (drop(8, 100000000)) {
  }
  drop(4, 10000);
  drop(2, 100);
  drop(1, 10);
  // The digits, then room for the copies of a fixed size below (the
  // compiler makes them a few moves instead of calls).
  char digits[48] = {};
  const int length = static_cast<int>(std::to_chars(digits, digits + 24, m).ptr - digits);
  // The general conversion writes the shorter of the fixed and the
  // scientific form (fixed on a tie); leave the scientific cases to it.
  int significant = length;
  while (k == 0 && significant > 1 && digits[significant - 1] == '0') --significant;
  const int exponent = length - 1 - k;
  const int scientific = significant + (significant > 1 ? 1 : 0) + 2 + (std::abs(exponent) >= 100 ? 3 : 2);
  const int fixed = k == 0 ? length : (length > k ? length + 1 : k + 2);
  if (fixed > scientific) return nullptr;
  if (value < 0) *out++ = '-';
  if (k == 0) {  // integral: ".0" as files show reals
    std::memcpy(out, digits, 24);
    out += length;
    *out++ = '.';
    *out++ = '0';
    return out;
  }
  if (length > k) {
    const int whole = length - k;
    std::memcpy(out, digits, 24);
    out[whole] = '.';
    std::memcpy(out + whole + 1, digits + whole, 24);
    return out + length + 1;
  }
  std::memset(out, '0', 24);  // "0." and the zeros before the digits
  out[1] = '.';
  out += 2 + k - length;
  std::memcpy(out, digits, 24);
  return out + length;
}

}  // namespace

char* dxfFormatRealTo(char* out, double value) {
  if (!std::isfinite(value)) return std::copy_n("0.0", 3, out);
  if (char* end = shortestFewDecimals(out, value)) return end;
  // Without a format the shortest text that round-trips, in the "C" form.
  auto [end, ec] = std::to_chars(out, out + kDxfRealChars - 2, value);
  if (ec != std::errc()) return std::copy_n("0.0", 3, out);
  if (std::find_if(out, end, [](char c) { return c == '.' || c == 'e'; }) == end) {
    *end++ = '.';
    *end++ = '0';
  }
  return end;
}

std::string dxfFormatReal(double value) {
  char buf[kDxfRealChars];
  return std::string(buf, dxfFormatRealTo(buf, value));
}

char* dxfFormatHandleTo(char* out, std::uint64_t handle) {
  static const char kHex[] = "0123456789ABCDEF";
  // The highest non-zero hex digit first (the null handle is "0").
  for (int shift = (63 - std::countl_zero(handle | 1)) & ~3; shift >= 0; shift -= 4)
    *out++ = kHex[(handle >> shift) & 15];
  return out;
}

std::string dxfFormatHandle(std::uint64_t handle) {
  char buf[kDxfHandleChars];
  return std::string(buf, dxfFormatHandleTo(buf, handle));
}

bool dxfParseHandle(std::string_view text, std::uint64_t& handle) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  if (text.empty() || text.size() > 16) return false;
  // Digit by digit: every object's handle and owner are read so, and sixteen
  // hex digits cannot overflow.
  std::uint64_t value = 0;
  for (const char c : text) {
    unsigned digit = static_cast<unsigned>(c - '0');
    if (digit >= 10) {
      digit = static_cast<unsigned>((c | 0x20) - 'a');
      if (digit >= 6) return false;
      digit += 10;
    }
    value = value << 4 | digit;
  }
  handle = value;
  return true;
}

}  // namespace ov
