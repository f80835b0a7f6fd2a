/*
 * Reads and writes typed values as text through the private-profile functions. The typed readers
 * go through shortValue to readText, and the writers format their value and end in writeText, so
 * the checks for a null section, key or path sit in those few places. Numbers are parsed as an
 * unsigned magnitude and a sign, which lets signed and unsigned readers share one parser.
 */
#include "spotheights/model/IniFile.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/win/CodePage.h"
#include "platform/win/Profile.h"

namespace {

// Returns the magnitude and reports the sign separately: "-12" gives 12 with negative set, and the
// caller negates. Parsing stops at the first character that is no digit of the radix, and text
// without digits gives 0, not the caller's default.
std::uint32_t parseUnsigned(const std::string& text, int radix, bool& negative) {
  if (radix != 2 && radix != 8 && radix != 16) radix = 10;
  std::size_t at = 0;
  while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
  negative = at < text.size() && text[at] == '-';
  if (negative || (at < text.size() && text[at] == '+')) ++at;
  return static_cast<std::uint32_t>(std::strtoul(text.c_str() + at, nullptr, radix));
}

std::string binaryDigits(std::uint32_t value) {
  if (value == 0) return "0";
  std::string digits;
  while (value != 0) {
    // The lowest bit comes first, so each digit goes in front of the earlier ones: 6 yields "0",
    // "10", "110".
    digits.insert(digits.begin(), static_cast<char>('0' + (value & 1)));
    value >>= 1;
  }
  return digits;
}

}  // namespace

void CIniFile::setFileName(const char* file) {
  if (file)
    path_ = file;
  else
    path_.reset();
}

std::string CIniFile::readText(const char* section, const char* key, const char* def) const {
  const std::string fallback = def ? def : "";
  if (!section || !key || !path_) return fallback;
  // The buffer grows by 512 until the value fits, so long values come whole.
  std::vector<char> buffer(512);
  for (;;) {
    const DWORD got = GetPrivateProfileString(section, key, fallback.c_str(), buffer.data(),
                                              static_cast<DWORD>(buffer.size()), path_->c_str());
    // A cut value is reported as the buffer size less one, so that length cannot be told from an
    // exact fit and is read again: with 512 bytes, 510 characters are accepted and 511 lead to
    // another round with 1024.
    if (got + 1 < buffer.size()) return std::string(buffer.data(), got);
    buffer.resize(buffer.size() + 512);
  }
}

std::size_t CIniFile::readStringInto(const char* section, const char* key, char* buffer, std::size_t size,
                                     const char* def) const {
  const std::string value = readText(section, key, def);
  if (!buffer) return value.size();
  const std::size_t n = std::min(value.size(), size);
  // No terminating zero is written; the caller must use the returned length.
  std::memcpy(buffer, value.data(), n);
  return n;
}

std::optional<std::string> CIniFile::shortValue(const char* section, const char* key) const {
  if (!section || !key) return std::nullopt;
  // With an empty default, a missing key and an empty value look alike, and the typed readers
  // answer their own default for both.
  std::string value = readText(section, key, "");
  if (value.size() > 64) value.resize(64);
  if (value.empty()) return std::nullopt;
  return value;
}

std::int32_t CIniFile::readInt(const char* section, const char* key, std::int32_t def, int radix) const {
  const auto value = shortValue(section, key);
  if (!value) return def;
  bool negative = false;
  const std::uint32_t magnitude = parseUnsigned(*value, radix, negative);
  // Negated in unsigned arithmetic: "-2147483648" is the lowest int, not an overflow.
  return static_cast<std::int32_t>(negative ? 0u - magnitude : magnitude);
}

std::uint32_t CIniFile::readUInt(const char* section, const char* key, std::uint32_t def, int radix) const {
  const auto value = shortValue(section, key);
  if (!value) return def;
  bool negative = false;
  const std::uint32_t magnitude = parseUnsigned(*value, radix, negative);
  return negative ? 0u - magnitude : magnitude;
}

bool CIniFile::readBool(const char* section, const char* key, bool def) const {
  const auto value = shortValue(section, key);
  if (!value) return def;
  const std::string word = ov::utf8Lower(*value);
  if (word == "true" || word == "yes") return true;
  // Other words count by their leading decimal number: "2" is true, while "0" and "on" are false,
  // since text without digits parses as 0.
  return std::strtol(word.c_str(), nullptr, 10) != 0;
}

double CIniFile::readDouble(const char* section, const char* key, double def) const {
  const auto value = shortValue(section, key);
  if (!value) return def;
  // The default covers only an empty or missing value; text that is no number gives 0.0.
  return std::strtod(value->c_str(), nullptr);
}

bool CIniFile::writeText(const char* section, const char* key, const char* value) const {
  if (!section || !key || !path_) return false;
  // A null value is stored as empty text, because WritePrivateProfileString deletes the key when
  // it is given null.
  return WritePrivateProfileString(section, key, value ? value : "", path_->c_str()) != 0;
}

bool CIniFile::writeInt(const char* section, const char* key, std::int32_t value, int radix) const {
  char text[80];
  switch (radix) {
    case 2:
      // Radixes other than 10 store the bit pattern without a sign: -1 is written as 32 ones, or
      // as FFFFFFFF in radix 16, and readInt turns either back into -1.
      return writeText(section, key, binaryDigits(static_cast<std::uint32_t>(value)).c_str());
    case 8:
      std::snprintf(text, sizeof text, "%o", static_cast<unsigned>(value));
      break;
    case 16:
      std::snprintf(text, sizeof text, "%X", static_cast<unsigned>(value));
      break;
    default:
      std::snprintf(text, sizeof text, "%d", value);
  }
  return writeText(section, key, text);
}

bool CIniFile::writeUInt(const char* section, const char* key, std::uint32_t value, int radix) const {
  // Decimal needs its own branch, as writeInt would print values above 2147483647 as negative. An
  // unlisted radix is written as decimal, matching the readers.
  if (radix == 10 || (radix != 2 && radix != 8 && radix != 16)) {
    char text[32];
    std::snprintf(text, sizeof text, "%u", value);
    return writeText(section, key, text);
  }
  return writeInt(section, key, static_cast<std::int32_t>(value), radix);
}

bool CIniFile::writeBool(const char* section, const char* key, bool value) const {
  return writeText(section, key, value ? "1" : "0");
}

bool CIniFile::writeDouble(const char* section, const char* key, double value, int precision) const {
  // Holds the largest double under "%f": 309 digits, the sign, the point and six decimals.
  // snprintf cuts off what a greater precision would add.
  char text[400];
  if (precision > 0)
    std::snprintf(text, sizeof text, "%.*f", precision, value);
  else
    std::snprintf(text, sizeof text, "%f", value);
  return writeText(section, key, text);
}
