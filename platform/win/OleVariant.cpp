/*
 * Implements the BSTR and VARIANT routines of OLE automation: allocating strings, and clearing,
 * copying and converting values. A type change first follows references to a plain value, then
 * takes one route: an owned copy for the same type, text formatting, an interface query, or a
 * numeric route through the intermediate Number. Text uses a decimal comma and dates are written
 * day first, whatever locale id is passed. Results are built in a local variant and the
 * destination is cleared after success, so a failed change leaves it as it was and source and
 * destination may be the same variant.
 */
#include "platform/win/OleVariant.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "platform/win/CodePage.h"

const IID IID_NULL = {};
const IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IDispatch = {0x00020400, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

// ---------------------------------------------------------------------------
// BSTR: [uint32 byte length][bytes][NUL]; the BSTR points at the bytes.

BSTR SysAllocStringByteLen(const char* bytes, UINT length) {
  // For "ab" this is 4 + 2 + 1 = 7 bytes, and the caller gets the address at offset 4.
  // SysFreeString steps back by the same amount, so the prefix size and the use of malloc must
  // stay in line with it.
  auto* block = static_cast<char*>(std::malloc(sizeof(std::uint32_t) + length + 1));
  if (!block) return nullptr;
  std::uint32_t stored = length;
  std::memcpy(block, &stored, sizeof stored);
  char* text = block + sizeof stored;
  // Null bytes ask for a zero-filled string of the given length, which the caller can fill in
  // later.
  if (bytes)
    std::memcpy(text, bytes, length);
  else
    std::memset(text, 0, length);
  text[length] = '\0';
  return text;
}

// A character is one byte here, so the character count and the byte count are the same number.
BSTR SysAllocStringLen(LPCOLESTR text, UINT length) { return SysAllocStringByteLen(text, length); }

BSTR SysAllocString(LPCOLESTR text) {
  // Null stays null, whereas an empty text gets a real block of length 0.
  if (!text) return nullptr;
  return SysAllocStringByteLen(text, static_cast<UINT>(std::strlen(text)));
}

INT SysReAllocString(BSTR* target, LPCOLESTR text) {
  // The copy is made before the old string is freed, so text may point into *target, and a failed
  // allocation leaves *target valid. Null text gives an empty string here, unlike in
  // SysAllocString.
  BSTR copy = SysAllocStringByteLen(text, text ? static_cast<UINT>(std::strlen(text)) : 0);
  if (!copy) return FALSE;
  SysFreeString(*target);
  *target = copy;
  return TRUE;
}

void SysFreeString(BSTR text) {
  if (text) std::free(text - sizeof(std::uint32_t));
}

UINT SysStringByteLen(BSTR text) {
  if (!text) return 0;
  std::uint32_t length;
  // memcpy reads the prefix without assuming that it is aligned for a 32-bit integer.
  std::memcpy(&length, text - sizeof length, sizeof length);
  return length;
}

UINT SysStringLen(BSTR text) { return SysStringByteLen(text); }

namespace {

// A null BSTR counts as the empty string, as is the custom in automation. The view borrows the
// text and must not outlive it.
std::string_view bstrView(BSTR text) { return {text ? text : "", SysStringByteLen(text)}; }

BSTR allocText(std::string_view text) {
  return SysAllocStringByteLen(text.data(), static_cast<UINT>(text.size()));
}

bool isSpaceTabOrLineEnd(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && isSpaceTabOrLineEnd(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpaceTabOrLineEnd(text.back())) text.remove_suffix(1);
  return text;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// ---------------------------------------------------------------------------
// Numbers in the stand-in locale: decimal comma, point as thousands separator.

constexpr char kDecimalSeparator = ',';
constexpr char kGroupSeparator = '.';

// A number read from text: value = digits × 10^exponent.
struct DecimalText {
  bool negative = false;
  std::string digits;  // without leading zeros; empty for zero
  int exponent = 0;
};

// "1.234,50" gives digits "123450" and exponent -2. Nothing is rounded here, so scaledInteger can
// later work on the exact decimal digits.
std::optional<DecimalText> parseLocaleNumber(std::string_view text) {
  text = trimmed(text);
  DecimalText out;
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) out.negative = text[i++] == '-';
  // Tells "0", which stores no digits, from a text without a digit such as "-" or ",", which is
  // refused.
  bool anyDigit = false;
  auto takeDigit = [&](char c, bool fraction) {
    anyDigit = true;
    // The exponent moves before a leading zero is skipped, so "0,05" becomes digits "5" with
    // exponent -2.
    if (fraction) --out.exponent;
    if (c == '0' && out.digits.empty()) return;
    out.digits += c;
  };
  // After the first digit a point is skipped wherever it stands, without checking for groups of
  // three: "1.5" reads as 15.
  for (; i < text.size() && (isDigit(text[i]) || (text[i] == kGroupSeparator && anyDigit)); ++i)
    if (isDigit(text[i])) takeDigit(text[i], false);
  if (i < text.size() && text[i] == kDecimalSeparator) {
    for (++i; i < text.size() && isDigit(text[i]); ++i) takeDigit(text[i], true);
  }
  if (!anyDigit) return std::nullopt;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool negativeExponent = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
    if (i == text.size() || !isDigit(text[i])) return std::nullopt;
    long exponent = 0;
    // The cap stops a long run of exponent digits from overflowing; 100000 is already far outside
    // what the targets can hold.
    for (; i < text.size() && isDigit(text[i]); ++i)
      exponent = std::min(exponent * 10 + (text[i] - '0'), 100000L);
    out.exponent += static_cast<int>(negativeExponent ? -exponent : exponent);
  }
  // The whole text must be used up, so "12 kg" is refused.
  if (i != text.size()) return std::nullopt;
  // Gives zero a single form: "0,00" and "0e9" both end with no digits and exponent 0.
  if (out.digits.empty()) out.exponent = 0;
  return out;
}

long double toLongDouble(const DecimalText& number) {
  if (number.digits.empty()) return 0.0L;
  // The text built here has an exponent but no decimal point, so strtold reads it the same
  // whatever separator the C locale uses.
  std::string c = number.digits + "e" + std::to_string(number.exponent);
  long double value = std::strtold(c.c_str(), nullptr);
  return number.negative ? -value : value;
}

// The value × 10^shift rounded half to even, or nothing when it leaves 64 bits.
std::optional<std::int64_t> scaledInteger(const DecimalText& number, int shift) {
  using Wide = __int128;
  // This is 2^63, one above the largest positive result, because the smallest negative number has
  // that magnitude. Stopping above it also keeps the next multiplication by ten well inside 128
  // bits.
  const Wide limit = static_cast<Wide>(std::numeric_limits<std::int64_t>::max()) + 1;
  Wide value = 0;
  // A negative exponent says how many digits at the end must go. "1,23456" with shift 4 gives -5 +
  // 4 = -1: "12345" is kept, "6" is dropped, and the result rounds to 12346.
  int exponent = number.exponent + shift;
  std::size_t kept = number.digits.size();
  if (exponent < 0)
    kept = number.digits.size() > static_cast<std::size_t>(-exponent)
               ? number.digits.size() - static_cast<std::size_t>(-exponent)
               : 0;
  for (std::size_t k = 0; k < kept; ++k) {
    value = value * 10 + (number.digits[k] - '0');
    if (value > limit) return std::nullopt;
  }
  // A nonzero value passes the limit within 19 rounds, so a huge exponent ends early.
  for (int k = 0; k < exponent; ++k) {
    value *= 10;
    if (value > limit) return std::nullopt;
  }
  if (exponent < 0) {
    // Round on the dropped digits: above half up, exactly half to even.
    std::string_view dropped(number.digits);
    dropped.remove_prefix(kept);
    // With padding left, the dropped part is below a tenth and rounds down: "0,05" at shift 0 has
    // exponent -2 and one dropped digit, so padding is 1 and the result 0.
    int padding = -exponent - static_cast<int>(dropped.size());  // implied leading zeros
    if (padding == 0 && !dropped.empty()) {
      // With shift 4, "0,00025" is 2.5 and stays at the even 2, while "0,00035" is 3.5 and goes up
      // to 4.
      bool exactlyHalf = dropped[0] == '5' && dropped.find_first_not_of('0', 1) == std::string_view::npos;
      if (dropped[0] > '5' || (dropped[0] == '5' && !exactlyHalf) || (exactlyHalf && (value & 1))) ++value;
    }
  }
  if (number.negative) value = -value;
  // A magnitude of exactly 2^63 gets through the loops; it fits if the number is negative and is
  // refused here if it is positive.
  if (value > std::numeric_limits<std::int64_t>::max() || value < std::numeric_limits<std::int64_t>::min())
    return std::nullopt;
  return static_cast<std::int64_t>(value);
}

std::string withDecimalComma(std::string text) {
  for (char& c : text)
    if (c == '.') c = kDecimalSeparator;
  return text;
}

std::string formatReal(double value, int significantDigits) {
  char buffer[64];
  // %G drops trailing zeros and switches to exponent form once the exponent reaches the precision:
  // with 15 digits, 0.1 gives "0,1" and 1e15 gives "1E+15".
  std::snprintf(buffer, sizeof buffer, "%.*G", significantDigits, value);
  return withDecimalComma(buffer);
}

std::string formatCurrency(std::int64_t value) {
  bool negative = value < 0;
  // The sign is removed in unsigned arithmetic because the smallest 64-bit number has no positive
  // signed counterpart.
  std::uint64_t magnitude =
      negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  // The minus is written separately, as a whole part of 0 would lose it: -5 becomes "-0,0005", and
  // 12500 becomes "1,25".
  std::string text = (negative ? "-" : "") + std::to_string(magnitude / 10000);
  unsigned fraction = static_cast<unsigned>(magnitude % 10000);
  if (fraction == 0) return text;
  char digits[8];
  std::snprintf(digits, sizeof digits, "%04u", fraction);
  // A fraction of 0 has already returned, so a nonzero digit is left to stop the stripping of
  // zeros.
  std::string decimals(digits);
  while (decimals.back() == '0') decimals.pop_back();
  return text + kDecimalSeparator + decimals;
}

// ---------------------------------------------------------------------------
// Dates: day numbers of the proleptic Gregorian calendar.

constexpr double kMinDate = -657434.0;  // 1 January 100
constexpr double kMaxDate = 2958466.0;  // 1 January 10000 (excluded)

// Days since 1 January 1970, negative before it. The year is taken to start in March, which puts
// the leap day at its end, so one formula covers the month starts. Eras of 400 years have a fixed
// 146097 days.
long daysFromCivil(long y, unsigned m, unsigned d) {
  y -= m <= 2;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // March counts as month 0 and February as 11. The term (153 * month + 2) / 5 gives the days
  // before a month: 0 for March, 31 for April.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long>(doe) - 719468;
}

// The inverse of daysFromCivil; both must use the same March-based year and the same offset
// 719468.
void civilFromDays(long z, long& y, unsigned& m, unsigned& d) {
  z += 719468;
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // The leap days passed so far are taken out before dividing by 365, otherwise the last days of
  // an era would land in a later year.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  y = static_cast<long>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp + (mp < 10 ? 3 : -9);
  // January and February belong to the March-based year before, so the calendar year is one
  // higher.
  y += m <= 2;
}

// The value is -25569. Subtracting it turns days since 1970 into an OLE day number, so 1 January
// 1900 is day 2.
const long kDateZero = daysFromCivil(1899, 12, 30);

bool isLeap(long y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

unsigned daysInMonth(long y, unsigned m) {
  static const unsigned days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month must already be in 1..12, as it indexes the table; parseDateText checks it
  // beforehand.
  return m == 2 && isLeap(y) ? 29 : days[m - 1];
}

// An OLE date counts days from the zero date; for dates before it the
// fraction still runs forward through the day (-1.25 is 29.12.1899 06:00).
double oleDate(long dayNumber, long seconds) {
  double time = seconds / 86400.0;
  return dayNumber >= 0 ? dayNumber + time : dayNumber - time;
}

// Reads an unsigned decimal field of 1..maxDigits digits.
bool readField(std::string_view text, std::size_t& i, int maxDigits, long& value, int& digits) {
  // i stops at the first character not taken. A digit beyond maxDigits remains in the text, where
  // the caller's next test meets it.
  value = 0;
  digits = 0;
  while (i < text.size() && isDigit(text[i]) && digits < maxDigits) {
    value = value * 10 + (text[i++] - '0');
    ++digits;
  }
  return digits > 0;
}

// "H:mm" or "H:mm:ss" from i to the end of the text.
bool parseTime(std::string_view text, std::size_t& i, long& seconds) {
  long hour, minute, second = 0;
  int digits;
  if (!readField(text, i, 2, hour, digits) || i >= text.size() || text[i++] != ':') return false;
  // Minutes and seconds need two digits while the hour may have one: "9:05" is a time, "9:5" is
  // not.
  if (!readField(text, i, 2, minute, digits) || digits != 2) return false;
  if (i < text.size() && text[i] == ':') {
    ++i;
    if (!readField(text, i, 2, second, digits) || digits != 2) return false;
  }
  if (hour > 23 || minute > 59 || second > 59) return false;
  seconds = hour * 3600 + minute * 60 + second;
  return true;
}

enum class DateParse { Ok, NotADate, OutOfRange };

// "d.M.yyyy", "d.M.yy" or "yyyy-MM-dd", each with an optional time after a
// blank, or a time alone.
DateParse parseDateText(std::string_view text, double& out) {
  text = trimmed(text);
  std::size_t i = 0;
  long seconds = 0;
  // A colon with neither point nor dash marks a time alone, which belongs to day zero: "06:00"
  // gives 0.25.
  if (text.find(':') != std::string_view::npos && text.find_first_of(".-") == std::string_view::npos) {
    if (!parseTime(text, i, seconds) || i != text.size()) return DateParse::NotADate;
    out = oleDate(0, seconds);
    return DateParse::Ok;
  }
  long a, b, c;
  int digitsA, digitsC;
  int dummy;
  // Up to four digits are read, since the first field may be a day or a year; its length and the
  // separator after it decide which.
  if (!readField(text, i, 4, a, digitsA) || i >= text.size()) return DateParse::NotADate;
  long year, month, day;
  char separator = text[i++];
  if (separator == '.' && digitsA <= 2) {
    if (!readField(text, i, 2, b, dummy) || i >= text.size() || text[i++] != '.') return DateParse::NotADate;
    if (!readField(text, i, 4, c, digitsC) || digitsC == 3) return DateParse::NotADate;
    day = a;
    month = b;
    // Short years below 30 belong to the 2000s: 29 means 2029 and 30 means 1930. A four-digit year
    // is taken as written.
    year = digitsC <= 2 ? (c < 30 ? 2000 + c : 1900 + c) : c;
  } else if (separator == '-' && digitsA == 4) {
    if (!readField(text, i, 2, b, dummy) || i >= text.size() || text[i++] != '-') return DateParse::NotADate;
    if (!readField(text, i, 2, c, dummy)) return DateParse::NotADate;
    year = a;
    month = b;
    day = c;
  } else {
    return DateParse::NotADate;
  }
  if (month < 1 || month > 12 || day < 1) return DateParse::NotADate;
  if (i < text.size()) {
    if (text[i] != ' ' && text[i] != 'T') return DateParse::NotADate;
    while (i < text.size() && isSpaceTabOrLineEnd(text[i])) ++i;
    if (i < text.size() && text[i] == 'T') ++i;
    if (!parseTime(text, i, seconds) || i != text.size()) return DateParse::NotADate;
  }
  // Tested before the day, so a well-formed date outside the range is reported as overflow and not
  // as a type mismatch: "01.01.0050" takes this way.
  if (year < 100 || year > 9999) return DateParse::OutOfRange;
  if (static_cast<unsigned>(day) > daysInMonth(year, static_cast<unsigned>(month)))
    return DateParse::NotADate;
  out = oleDate(daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - kDateZero,
                seconds);
  return DateParse::Ok;
}

std::optional<std::string> formatDate(double value) {
  // Written as a negated range so that NaN, which fails both comparisons, is refused as well.
  if (!(value >= kMinDate && value < kMaxDate)) return std::nullopt;
  double whole = std::trunc(value);
  long dayNumber = static_cast<long>(whole);
  // The fraction's sign is dropped to match oleDate, where time runs forward on days before zero
  // too.
  long seconds = std::lround(std::fabs(value - whole) * 86400.0);
  // Rounding to whole seconds can fill the day: 1.999999 gives 86400 seconds and is carried to day
  // 2 at midnight. Without the carry the time would read 24:00:00.
  if (seconds >= 86400) {
    seconds -= 86400;
    ++dayNumber;
  }
  char buffer[48];
  char time[32];
  std::snprintf(time, sizeof time, "%02ld:%02ld:%02ld", seconds / 3600, seconds / 60 % 60, seconds % 60);
  // Day zero stands for no date, so 0.25 is written as "06:00:00" alone and 0 as "00:00:00".
  if (dayNumber == 0) return std::string(time);
  long y;
  unsigned m, d;
  civilFromDays(dayNumber + kDateZero, y, m, d);
  std::snprintf(buffer, sizeof buffer, "%02u.%02u.%04ld", d, m, y);
  std::string text(buffer);
  if (seconds != 0) text += std::string(" ") + time;
  return text;
}

// ---------------------------------------------------------------------------
// Type changes.

// The variant a by-reference variant refers to, followed through any depth
// of VT_VARIANT | VT_BYREF.
VARIANT dereferenced(const VARIANT& v) {
  // The result borrows its string or interface pointer from the source. Callers may read it or
  // pass it to ownedCopy, but clearing it would free something it does not own.
  const VARIANT* at = &v;
  while (at->vt == (VT_VARIANT | VT_BYREF) && at->pvarVal) at = at->pvarVal;
  if (!(at->vt & VT_BYREF)) return *at;
  VARIANT out;
  out.vt = static_cast<VARTYPE>(at->vt & ~VT_BYREF);
  // A null reference reads as an empty value.
  if (!at->byref) {
    out.vt = VT_EMPTY;
    return out;
  }
  switch (out.vt) {
    case VT_I1:
      out.cVal = *at->pcVal;
      break;
    case VT_UI1:
      out.bVal = *at->pbVal;
      break;
    case VT_I2:
      out.iVal = *at->piVal;
      break;
    case VT_UI2:
      out.uiVal = *at->puiVal;
      break;
    case VT_BOOL:
      out.boolVal = *at->pboolVal;
      break;
    case VT_I4:
      out.lVal = *at->plVal;
      break;
    case VT_UI4:
      out.ulVal = *at->pulVal;
      break;
    case VT_INT:
      out.intVal = *at->pintVal;
      break;
    case VT_UINT:
      out.uintVal = *at->puintVal;
      break;
    case VT_ERROR:
      out.scode = *at->pscode;
      break;
    case VT_I8:
      out.llVal = *at->pllVal;
      break;
    case VT_UI8:
      out.ullVal = *at->pullVal;
      break;
    case VT_R4:
      out.fltVal = *at->pfltVal;
      break;
    case VT_R8:
      out.dblVal = *at->pdblVal;
      break;
    case VT_DATE:
      out.date = *at->pdate;
      break;
    case VT_CY:
      out.cyVal = *at->pcyVal;
      break;
    case VT_DECIMAL:
      out.decVal = *at->pdecVal;
      break;
    case VT_BSTR:
      out.bstrVal = *at->pbstrVal;
      break;
    case VT_UNKNOWN:
      out.punkVal = *at->ppunkVal;
      break;
    case VT_DISPATCH:
      out.pdispVal = *at->ppdispVal;
      break;
    default:
      // A normal result has the VT_BYREF bit removed, so this combination cannot be mistaken for a
      // value; VariantCopyInd and VariantChangeTypeEx test for it.
      out.vt = VT_ERROR | VT_BYREF;
      break;  // marks an unsupported type
  }
  return out;
}

// The comparison is with bare types, so a type carrying an array or by-reference bit fails it.
bool isKnownType(VARTYPE vt) {
  switch (vt) {
    case VT_EMPTY:
    case VT_NULL:
    case VT_I2:
    case VT_I4:
    case VT_R4:
    case VT_R8:
    case VT_CY:
    case VT_DATE:
    case VT_BSTR:
    case VT_DISPATCH:
    case VT_ERROR:
    case VT_BOOL:
    case VT_UNKNOWN:
    case VT_DECIMAL:
    case VT_I1:
    case VT_UI1:
    case VT_UI2:
    case VT_UI4:
    case VT_I8:
    case VT_UI8:
    case VT_INT:
    case VT_UINT:
      return true;
    default:
      return false;
  }
}

long double decimalValue(const DECIMAL& d) {
  // The 96-bit integer is put together as Hi32 × 2^64 + Lo64 and then divided by ten for each
  // decimal place: 1234 with scale 2 is 12.34.
  long double value =
      static_cast<long double>(d.Hi32) * 18446744073709551616.0L + static_cast<long double>(d.Lo64);
  for (int k = 0; k < d.scale; ++k) value /= 10.0L;
  return (d.sign & DECIMAL_NEG) ? -value : value;
}

std::string formatDecimal(const DECIMAL& d) {
  // Integer arithmetic keeps each of the 96 bits, which a way through long double could not
  // promise.
  unsigned __int128 magnitude = (static_cast<unsigned __int128>(d.Hi32) << 64) | d.Lo64;
  std::string digits;
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(magnitude % 10)));
    magnitude /= 10;
  } while (magnitude != 0);
  if (d.scale > 0) {
    // Zeros are added until one digit stands before the comma: 5 with scale 2 is padded to "005"
    // and becomes "0,05". Trailing zeros stay, so 150 with scale 2 is "1,50".
    if (digits.size() <= d.scale) digits.insert(0, d.scale - digits.size() + 1, '0');
    digits.insert(digits.size() - d.scale, 1, kDecimalSeparator);
  }
  // Keeps a zero with its sign bit set from being written as "-0".
  bool zero = digits.find_first_not_of("0,") == std::string::npos;
  return ((d.sign & DECIMAL_NEG) && !zero ? "-" : "") + digits;
}

// A number as the type change sees it: exact as an integer where it is one.
struct Number {
  bool isInteger = false;
  __int128 integer = 0;
  long double real = 0;
  std::optional<std::int64_t> currency;  // ten-thousandths, when the source was exact
  long double value() const { return isInteger ? static_cast<long double>(integer) : real; }
};

Number integerNumber(__int128 value) {
  Number n;
  n.isInteger = true;
  n.integer = value;
  n.real = static_cast<long double>(value);
  return n;
}

Number realNumber(long double value) {
  Number n;
  n.real = value;
  return n;
}

// The German and English words are both accepted, in either case. No answer means the text may
// still be a number, which toNumber tries next.
std::optional<bool> boolFromText(std::string_view text) {
  text = trimmed(text);
  auto equalsNoCase = [&](std::string_view word) { return ov::utf8Upper(text) == ov::utf8Upper(word); };
  if (equalsNoCase("True") || equalsNoCase("Wahr")) return true;
  if (equalsNoCase("False") || equalsNoCase("Falsch")) return false;
  return std::nullopt;
}

// The source as a number for a numeric target; target matters for texts
// (dates, booleans and currency read their own forms).
HRESULT toNumber(const VARIANT& v, VARTYPE target, Number& out) {
  switch (v.vt) {
    case VT_EMPTY:
      out = integerNumber(0);
      return S_OK;
    case VT_I1:
      out = integerNumber(v.cVal);
      return S_OK;
    case VT_UI1:
      out = integerNumber(v.bVal);
      return S_OK;
    case VT_I2:
      out = integerNumber(v.iVal);
      return S_OK;
    case VT_UI2:
      out = integerNumber(v.uiVal);
      return S_OK;
    case VT_BOOL:
      // True is -1 in automation, so a nonzero boolean becomes -1 in a number type.
      out = integerNumber(v.boolVal ? -1 : 0);
      return S_OK;
    case VT_I4:
      out = integerNumber(v.lVal);
      return S_OK;
    case VT_INT:
      out = integerNumber(v.intVal);
      return S_OK;
    case VT_UI4:
      out = integerNumber(v.ulVal);
      return S_OK;
    case VT_UINT:
      out = integerNumber(v.uintVal);
      return S_OK;
    case VT_I8:
      out = integerNumber(v.llVal);
      return S_OK;
    case VT_UI8:
      out = integerNumber(v.ullVal);
      return S_OK;
    case VT_R4:
      out = realNumber(v.fltVal);
      return S_OK;
    case VT_R8:
      out = realNumber(v.dblVal);
      return S_OK;
    case VT_DATE:
      out = realNumber(v.date);
      return S_OK;
    case VT_DECIMAL:
      out = realNumber(decimalValue(v.decVal));
      return S_OK;
    case VT_CY:
      out = realNumber(static_cast<long double>(v.cyVal.int64) / 10000.0L);
      out.currency = v.cyVal.int64;
      return S_OK;
    case VT_BSTR: {
      std::string_view text = bstrView(v.bstrVal);
      // A date target reads date text and nothing else; a plain number such as "12" is a mismatch
      // and is not taken as a day number.
      if (target == VT_DATE) {
        double date = 0;
        HRESULT hr = VarDateFromStr(std::string(text).c_str(), LOCALE_USER_DEFAULT, 0, &date);
        if (FAILED(hr)) return hr;
        out = realNumber(date);
        return S_OK;
      }
      if (target == VT_BOOL) {
        if (auto b = boolFromText(text)) {
          out = integerNumber(*b ? -1 : 0);
          return S_OK;
        }
      }
      auto parsed = parseLocaleNumber(text);
      if (!parsed) return DISP_E_TYPEMISMATCH;
      out = realNumber(toLongDouble(*parsed));
      // A whole number that fits 64 bits is kept as an exact integer, so later range checks and
      // conversions do not depend on floating point. One that does not fit stays a real.
      if (parsed->exponent >= 0 && parsed->digits.size() + static_cast<std::size_t>(parsed->exponent) <= 38) {
        if (auto exact = scaledInteger(*parsed, 0)) out = integerNumber(*exact);
      }
      // Taken from the decimal digits and not from the real, so "0,1" is exactly 1000
      // ten-thousandths. Overflow matters to a currency target alone; the other targets check
      // their own ranges.
      out.currency = scaledInteger(*parsed, 4);
      if (target == VT_CY && !out.currency) return DISP_E_OVERFLOW;
      return S_OK;
    }
    default:
      return DISP_E_TYPEMISMATCH;
  }
}

// An integer of the given range: reals round half to even.
HRESULT toInteger(const Number& n, long double low, long double high, __int128& out) {
  if (n.isInteger) {
    if (static_cast<long double>(n.integer) < low || static_cast<long double>(n.integer) > high)
      return DISP_E_OVERFLOW;
    out = n.integer;
    return S_OK;
  }
  // nearbyintl follows the current rounding mode, by default half to even: 2.5 becomes 2 and 3.5
  // becomes 4. The range is tested after rounding, so for VT_UI1 255.4 passes as 255 and 255.5
  // fails as 256.
  long double rounded = std::nearbyintl(n.real);
  if (std::isnan(rounded) || rounded < low || rounded > high) return DISP_E_OVERFLOW;
  // The cast has to follow the range check, because casting NaN or a value too large for the type
  // is undefined.
  out = static_cast<__int128>(rounded);
  return S_OK;
}

HRESULT numberToDecimal(const Number& n, DECIMAL& out) {
  out = DECIMAL{};
  if (n.isInteger) {
    unsigned __int128 magnitude = n.integer < 0 ? static_cast<unsigned __int128>(-n.integer)
                                                : static_cast<unsigned __int128>(n.integer);
    // A DECIMAL holds 96 bits of magnitude, 32 in Hi32 and 64 in Lo64; higher bits mean overflow.
    if (magnitude >> 96) return DISP_E_OVERFLOW;
    out.sign = n.integer < 0 ? DECIMAL_NEG : 0;
    out.Hi32 = static_cast<ULONG>(magnitude >> 64);
    out.Lo64 = static_cast<ULONGLONG>(magnitude);
    return S_OK;
  }
  long double value = n.real;
  // The limit is 2^96, the first value the magnitude cannot hold.
  if (!std::isfinite(value) || std::fabs(value) >= 7.9228162514264337593543950335e28L) return DISP_E_OVERFLOW;
  // Fifteen significant digits, as a double holds them.
  int magnitudeDigits = value == 0 ? 1 : static_cast<int>(std::floor(std::log10(std::fabs(value)))) + 1;
  // 12.5 has two digits before the point, so scale is 13 and the scaled value 125000000000000.
  // Stripping zeros below leaves 125 with scale 1. The upper bound 28 is the largest scale of a
  // DECIMAL.
  int scale = std::clamp(15 - magnitudeDigits, 0, 28);
  long double scaled = std::nearbyintl(std::fabs(value) * std::pow(10.0L, scale));
  unsigned __int128 magnitude = static_cast<unsigned __int128>(scaled);
  while (scale > 0 && magnitude % 10 == 0) {
    magnitude /= 10;
    --scale;
  }
  out.scale = static_cast<BYTE>(scale);
  // A value that rounded to zero gets no sign.
  out.sign = value < 0 && magnitude != 0 ? DECIMAL_NEG : 0;
  out.Hi32 = static_cast<ULONG>(magnitude >> 64);
  out.Lo64 = static_cast<ULONGLONG>(magnitude);
  return S_OK;
}

HRESULT toNumericType(const Number& n, VARTYPE vt, VARIANT& out) {
  // Stays 0 when toInteger fails, so the casts below still work on a defined value; the caller
  // drops the variant when hr is a failure.
  __int128 i = 0;
  HRESULT hr = S_OK;
  out.vt = vt;
  switch (vt) {
    case VT_I1:
      hr = toInteger(n, -128, 127, i);
      out.cVal = static_cast<CHAR>(i);
      break;
    case VT_UI1:
      hr = toInteger(n, 0, 255, i);
      out.bVal = static_cast<BYTE>(i);
      break;
    case VT_I2:
      hr = toInteger(n, -32768, 32767, i);
      out.iVal = static_cast<SHORT>(i);
      break;
    case VT_UI2:
      hr = toInteger(n, 0, 65535, i);
      out.uiVal = static_cast<USHORT>(i);
      break;
    case VT_I4:
    case VT_INT:
      hr = toInteger(n, -2147483648.0L, 2147483647.0L, i);
      // VT_INT is stored through lVal too, relying on lVal and intVal sharing the variant's
      // storage.
      out.lVal = static_cast<LONG>(i);
      break;
    case VT_UI4:
    case VT_UINT:
      hr = toInteger(n, 0, 4294967295.0L, i);
      out.ulVal = static_cast<ULONG>(i);
      break;
    case VT_I8:
      hr = toInteger(n, -9223372036854775808.0L, 9223372036854775807.0L, i);
      out.llVal = static_cast<LONGLONG>(i);
      break;
    case VT_UI8:
      hr = toInteger(n, 0, 18446744073709551615.0L, i);
      out.ullVal = static_cast<ULONGLONG>(i);
      break;
    case VT_BOOL:
      out.boolVal = n.value() != 0 ? VARIANT_TRUE : VARIANT_FALSE;
      break;
    case VT_R4: {
      long double v = n.value();
      // Infinity and NaN pass on to the float; a finite value beyond its range is an overflow and
      // does not turn into infinity.
      if (std::isfinite(v) && std::fabs(v) > std::numeric_limits<float>::max()) return DISP_E_OVERFLOW;
      out.fltVal = static_cast<float>(v);
      break;
    }
    case VT_R8:
      out.dblVal = static_cast<double>(n.value());
      break;
    case VT_DATE: {
      long double v = n.value();
      if (!(v >= kMinDate && v < kMaxDate)) return DISP_E_OVERFLOW;
      out.date = static_cast<double>(v);
      break;
    }
    case VT_CY: {
      // The exact amount read from a text is preferred, as scaling n.real could bring in a binary
      // rounding error.
      if (n.currency) {
        out.cyVal.int64 = *n.currency;
        break;
      }
      Number scaled = n.isInteger ? integerNumber(n.integer * 10000) : realNumber(n.real * 10000.0L);
      // Whole amounts may go up to 922337203685477 either way, the most that still fits 64 bits
      // after scaling by 10000. The product above was formed in 128 bits, so it has not wrapped.
      if (n.isInteger && (n.integer > (static_cast<__int128>(1) << 63) / 10000 ||
                          n.integer < -(static_cast<__int128>(1) << 63) / 10000))
        return DISP_E_OVERFLOW;
      hr = toInteger(scaled, -9223372036854775808.0L, 9223372036854775807.0L, i);
      out.cyVal.int64 = static_cast<LONGLONG>(i);
      break;
    }
    case VT_DECIMAL:
      hr = numberToDecimal(n, out.decVal);
      break;
    default:
      return DISP_E_BADVARTYPE;
  }
  return hr;
}

// Formats a value that is already free of references; out is set only when the answer is S_OK.
HRESULT toText(const VARIANT& v, USHORT flags, std::string& out) {
  switch (v.vt) {
    case VT_EMPTY:
      out.clear();
      return S_OK;
    case VT_BSTR:
      out = std::string(bstrView(v.bstrVal));
      return S_OK;
    case VT_I1:
      out = std::to_string(static_cast<int>(v.cVal));
      return S_OK;
    case VT_UI1:
      out = std::to_string(v.bVal);
      return S_OK;
    case VT_I2:
      out = std::to_string(v.iVal);
      return S_OK;
    case VT_UI2:
      out = std::to_string(v.uiVal);
      return S_OK;
    case VT_I4:
      out = std::to_string(v.lVal);
      return S_OK;
    case VT_INT:
      out = std::to_string(v.intVal);
      return S_OK;
    case VT_UI4:
      out = std::to_string(v.ulVal);
      return S_OK;
    case VT_UINT:
      out = std::to_string(v.uintVal);
      return S_OK;
    case VT_I8:
      out = std::to_string(v.llVal);
      return S_OK;
    case VT_UI8:
      out = std::to_string(v.ullVal);
      return S_OK;
    case VT_R4:
      // Seven digits suit a float: 0.1f prints as "0,1", where fifteen would show its binary error
      // as "0,100000001490116".
      out = formatReal(v.fltVal, 7);
      return S_OK;
    case VT_R8:
      out = formatReal(v.dblVal, 15);
      return S_OK;
    case VT_DECIMAL:
      out = formatDecimal(v.decVal);
      return S_OK;
    case VT_CY:
      out = formatCurrency(v.cyVal.int64);
      return S_OK;
    case VT_BOOL:
      if (flags & VARIANT_LOCALBOOL)
        out = v.boolVal ? "Wahr" : "Falsch";
      else
        out = v.boolVal ? "True" : "False";
      return S_OK;
    case VT_DATE: {
      auto text = formatDate(v.date);
      if (!text) return DISP_E_OVERFLOW;
      out = *text;
      return S_OK;
    }
    default:
      return DISP_E_TYPEMISMATCH;
  }
}

// An empty source or a null pointer gives a null interface of the wanted type and counts as
// success. Otherwise the result holds one reference that its owner must release.
HRESULT toInterface(const VARIANT& v, VARTYPE vt, VARIANT& out) {
  out.vt = vt;
  if (v.vt == VT_EMPTY) {
    out.punkVal = nullptr;
    return S_OK;
  }
  if (v.vt != VT_UNKNOWN && v.vt != VT_DISPATCH) return DISP_E_TYPEMISMATCH;
  IUnknown* source = v.vt == VT_DISPATCH ? static_cast<IUnknown*>(v.pdispVal) : v.punkVal;
  if (!source) {
    out.punkVal = nullptr;
    return S_OK;
  }
  // An IDispatch is also an IUnknown, so no query is needed in that direction; adding a reference
  // is enough.
  if (vt == VT_UNKNOWN || v.vt == VT_DISPATCH) {
    source->AddRef();
    if (vt == VT_UNKNOWN)
      out.punkVal = source;
    else
      out.pdispVal = v.pdispVal;
    return S_OK;
  }
  void* dispatch = nullptr;
  // A successful QueryInterface has already added the reference, so none is added here.
  HRESULT hr = source->QueryInterface(IID_IDispatch, &dispatch);
  if (FAILED(hr) || !dispatch) return DISP_E_TYPEMISMATCH;
  out.pdispVal = static_cast<IDispatch*>(dispatch);
  return S_OK;
}

}  // namespace

// ---------------------------------------------------------------------------

void VariantInit(VARIANTARG* value) {
  // Overwrites without releasing, so it is meant for a variant that owns nothing yet; VariantClear
  // is the one that frees.
  if (value) *value = VARIANT{};
}

HRESULT VariantClear(VARIANTARG* value) {
  if (!value) return E_INVALIDARG;
  // A by-reference variant does not own what it points to, so it is reset and its target is left
  // alone.
  if (!(value->vt & VT_BYREF)) {
    switch (value->vt) {
      case VT_BSTR:
        SysFreeString(value->bstrVal);
        break;
      case VT_UNKNOWN:
        if (value->punkVal) value->punkVal->Release();
        break;
      case VT_DISPATCH:
        if (value->pdispVal) value->pdispVal->Release();
        break;
      default:
        // An unknown type returns before the reset, leaving the variant as it was.
        if (!isKnownType(value->vt)) return DISP_E_BADVARTYPE;
        break;
    }
  }
  *value = VARIANT{};
  return S_OK;
}

namespace {

// A copy of v that owns its own text and interface reference.
HRESULT ownedCopy(const VARIANT& v, VARIANT& out) {
  // The plain copy shares the source's pointers at first; the branches below then replace the
  // string or add a reference, so that both variants can be cleared independently.
  out = v;
  if (v.vt == VT_BSTR && v.bstrVal) {
    out.bstrVal = SysAllocStringByteLen(v.bstrVal, SysStringByteLen(v.bstrVal));
    if (!out.bstrVal) return E_OUTOFMEMORY;
  } else if (v.vt == VT_UNKNOWN && v.punkVal) {
    v.punkVal->AddRef();
  } else if (v.vt == VT_DISPATCH && v.pdispVal) {
    v.pdispVal->AddRef();
  }
  return S_OK;
}

}  // namespace

HRESULT VariantCopy(VARIANTARG* dest, const VARIANTARG* src) {
  if (!dest || !src) return E_INVALIDARG;
  // A variant copied onto itself needs no work and keeps its string.
  if (dest == src) return S_OK;
  if (!(src->vt & VT_BYREF) && !isKnownType(src->vt)) return DISP_E_BADVARTYPE;
  VARIANT copy;
  // A by-reference source is copied as a reference, so both variants then point to the same
  // target. VariantCopyInd copies the target's value instead.
  HRESULT hr = src->vt & VT_BYREF ? (copy = *src, S_OK) : ownedCopy(*src, copy);
  if (FAILED(hr)) return hr;
  VariantClear(dest);
  *dest = copy;
  return S_OK;
}

HRESULT VariantCopyInd(VARIANT* dest, const VARIANTARG* src) {
  if (!dest || !src) return E_INVALIDARG;
  // Following the references first means that dest never ends up by reference.
  VARIANT value = dereferenced(*src);
  if (value.vt == (VT_ERROR | VT_BYREF) || !isKnownType(value.vt)) return DISP_E_BADVARTYPE;
  VARIANT copy;
  HRESULT hr = ownedCopy(value, copy);
  if (FAILED(hr)) return hr;
  VariantClear(dest);
  *dest = copy;
  return S_OK;
}

HRESULT VariantChangeTypeEx(VARIANTARG* dest, const VARIANTARG* src, LCID, USHORT flags, VARTYPE vt) {
  if (!dest || !src) return E_INVALIDARG;
  if ((vt & (VT_BYREF | VT_ARRAY)) || !isKnownType(vt)) return DISP_E_BADVARTYPE;
  VARIANT value = dereferenced(*src);
  if (value.vt == (VT_ERROR | VT_BYREF) || !isKnownType(value.vt)) return DISP_E_BADVARTYPE;

  VARIANT result;
  HRESULT hr = S_OK;
  // The order of the tests matters: the same type is copied before the rules on null and errors
  // apply, so VT_NULL to VT_NULL succeeds.
  if (value.vt == vt) {
    hr = ownedCopy(value, result);
  } else if (vt == VT_EMPTY || vt == VT_NULL) {
    // These targets hold no data, so a source of whatever supported type can become them, an error
    // value included.
    result.vt = vt;
  } else if (value.vt == VT_NULL || value.vt == VT_ERROR || vt == VT_ERROR) {
    // Null does not count as zero or as empty text, and an error code does not turn into a number.
    hr = DISP_E_TYPEMISMATCH;
  } else if (vt == VT_BSTR) {
    std::string text;
    hr = toText(value, flags, text);
    if (SUCCEEDED(hr)) {
      result.vt = VT_BSTR;
      result.bstrVal = allocText(text);
      if (!result.bstrVal) hr = E_OUTOFMEMORY;
    }
  } else if (vt == VT_UNKNOWN || vt == VT_DISPATCH) {
    hr = toInterface(value, vt, result);
  } else {
    Number number;
    // The text "2,5" changed to VT_I2 is read as the real 2.5 and then rounded by toNumericType to
    // 2.
    hr = toNumber(value, vt, number);
    if (SUCCEEDED(hr)) hr = toNumericType(number, vt, result);
  }
  if (FAILED(hr)) return hr;
  VariantClear(dest);
  *dest = result;
  return S_OK;
}

HRESULT VariantChangeType(VARIANTARG* dest, const VARIANTARG* src, USHORT flags, VARTYPE vt) {
  return VariantChangeTypeEx(dest, src, LOCALE_USER_DEFAULT, flags, vt);
}

HRESULT VarCyFromStr(LPCOLESTR text, LCID, ULONG, CY* out) {
  if (!text || !out) return E_INVALIDARG;
  auto parsed = parseLocaleNumber(text);
  if (!parsed) return DISP_E_TYPEMISMATCH;
  // Shift 4 yields ten-thousandths straight from the digits: "1.234,5" has digits "12345" and
  // exponent -1, which gives 12345000.
  auto value = scaledInteger(*parsed, 4);
  if (!value) return DISP_E_OVERFLOW;
  out->int64 = *value;
  return S_OK;
}

HRESULT VarBstrFromCy(CY value, LCID, ULONG, BSTR* out) {
  if (!out) return E_INVALIDARG;
  *out = allocText(formatCurrency(value.int64));
  return *out ? S_OK : E_OUTOFMEMORY;
}

HRESULT VarDateFromStr(LPCOLESTR text, LCID, ULONG, DATE* out) {
  if (!text || !out) return E_INVALIDARG;
  // Parsed into a local, so *out keeps its old value when the text is refused.
  double value = 0;
  switch (parseDateText(text, value)) {
    case DateParse::Ok:
      *out = value;
      return S_OK;
    case DateParse::NotADate:
      return DISP_E_TYPEMISMATCH;
    case DateParse::OutOfRange:
      return DISP_E_OVERFLOW;
  }
  return DISP_E_TYPEMISMATCH;
}

HRESULT VarBstrFromDate(DATE value, LCID, ULONG, BSTR* out) {
  if (!out) return E_INVALIDARG;
  auto text = formatDate(value);
  // A date outside the years 100 to 9999, or NaN, is refused before *out is touched.
  if (!text) return DISP_E_OVERFLOW;
  *out = allocText(*text);
  return *out ? S_OK : E_OUTOFMEMORY;
}
