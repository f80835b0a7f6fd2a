#include "framework/TextFormat.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <vector>

#include "platform/base/Printf.h"
#include "platform/win/WhiteSpace.h"

namespace ov::fw {
namespace {

// Skips the blanks and an optional sign; false when nothing is left.
bool takeSign(std::string_view& text, bool& negative) {
  std::size_t i = 0;
  while (i < text.size() && ov::isBlank(text[i])) ++i;
  negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  text.remove_prefix(i);
  return !text.empty();
}

// The decimal digits at the start of text as a magnitude that saturates
// instead of overflowing; false when text does not start with a digit.
bool takeDigits(std::string_view text, std::uint64_t& magnitude) {
  if (text.empty() || text[0] < '0' || text[0] > '9') return false;
  magnitude = 0;
  constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max() / 10 - 9;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    magnitude = magnitude < kMax ? magnitude * 10 + static_cast<unsigned>(c - '0') : kMax;
  }
  return true;
}

}  // namespace

bool scanInt(std::string_view text, std::int32_t& out) {
  bool negative = false;
  std::uint64_t magnitude = 0;
  if (!takeSign(text, negative) || !takeDigits(text, magnitude)) return false;
  // A number beyond the range reads as the nearer end of it, never wrapped
  // into range, so that a caller's range check refuses it.
  const auto value = static_cast<std::int64_t>(std::min<std::uint64_t>(magnitude, std::uint64_t{1} << 32));
  out = static_cast<std::int32_t>(std::clamp<std::int64_t>(negative ? -value : value, INT32_MIN, INT32_MAX));
  return true;
}

bool scanUInt(std::string_view text, std::uint32_t& out) {
  bool negative = false;
  std::uint64_t magnitude = 0;
  if (!takeSign(text, negative) || !takeDigits(text, magnitude)) return false;
  if (magnitude > UINT32_MAX) {
    out = UINT32_MAX;  // beyond the range: its end, never wrapped into it
    return true;
  }
  const std::uint32_t low = static_cast<std::uint32_t>(magnitude);
  out = negative ? 0u - low : low;
  return true;
}

bool scanDouble(std::string_view text, double& out) {
  bool negative = false;
  if (!takeSign(text, negative)) return false;
  // from_chars takes no sign of its own after ours ("+-1" is no number).
  if (text[0] == '+' || text[0] == '-') return false;
  double value = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ptr == text.data()) return false;
  if (ec == std::errc::result_out_of_range) {
    // Beyond the range of a double: infinity or zero, as strtod gives them
    // (the matched span is plain digits, so the locale cannot matter).
    value = std::strtod(std::string(text.data(), ptr).c_str(), nullptr);
  } else if (ec != std::errc()) {
    return false;
  }
  // "nan", "inf" and numbers beyond a double are no value any setting can
  // mean: they are not read, and the setting keeps what it had.
  if (!std::isfinite(value)) return false;
  out = negative ? -value : value;
  return true;
}

std::string formatText(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string out = vformatPrintf(format, args);
  va_end(args);
  return out;
}

std::string fillInNumber(std::string_view text, long long value) {
  std::string out;
  out.reserve(text.size() + 20);
  bool filled = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    if (text[i + 1] == '%') {
      out += '%';
      ++i;
      continue;
    }
    // A conversion: flags, width, precision and length, then its letter.
    std::size_t end = i + 1;
    while (end < text.size() &&
           std::string_view("-+ #0123456789.*hlLqjzt").find(text[end]) != std::string_view::npos)
      ++end;
    if (end == text.size() || !std::isalpha(static_cast<unsigned char>(text[end]))) {
      out += text[i];
      continue;
    }
    if (filled) {
      out.append(text.substr(i, end + 1 - i));  // only one number to give
    } else {
      out += std::to_string(value);
      filled = true;
    }
    i = end;
  }
  return out;
}

std::string cutToChars(std::string_view text, std::size_t maxChars) {
  std::size_t chars = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A character starts at every byte that is not a UTF-8 continuation byte.
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      if (chars == maxChars) return std::string(text.substr(0, i));
      ++chars;
    }
  }
  return std::string(text);
}

}  // namespace ov::fw
