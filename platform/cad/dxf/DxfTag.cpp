#include "platform/cad/dxf/DxfTag.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>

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

DxfKind dxfKindOf(int code) {
  // Asked for every group of a file: the codes a file may carry are looked up.
  static const auto kKinds = [] {
    std::array<DxfKind, kLastCode - kFirstCode + 1> kinds{};
    for (int c = kFirstCode; c <= kLastCode; ++c)
      kinds[static_cast<std::size_t>(c - kFirstCode)] = kindOfCode(c);
    return kinds;
  }();
  if (code < kFirstCode || code > kLastCode) return kindOfCode(code);
  return kKinds[static_cast<std::size_t>(code - kFirstCode)];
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

std::string dxfFormatReal(double value) {
  if (!std::isfinite(value)) return "0.0";
  char buf[64];
  // Without a format the shortest text that round-trips, in the "C" form.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  if (ec != std::errc()) return "0.0";
  std::string s(buf, end);
  if (s.find_first_of(".e") == std::string::npos) s += ".0";
  return s;
}

std::string dxfFormatHandle(std::uint64_t handle) {
  char buf[17];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, handle, 16);
  (void)ec;
  std::string s(buf, end);
  for (char& c : s)
    if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

bool dxfParseHandle(std::string_view text, std::uint64_t& handle) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  if (text.empty() || text.size() > 16) return false;
  std::uint64_t value = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  if (ec != std::errc() || ptr != text.data() + text.size()) return false;
  handle = value;
  return true;
}

}  // namespace ov
