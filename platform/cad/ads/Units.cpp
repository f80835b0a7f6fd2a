#include "platform/cad/ads/Units.h"

#include "platform/cad/ads/ResBuf.h"
#include "platform/cad/ads/SysVars.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <numeric>
#include <string>
#include <string_view>

namespace {

constexpr std::size_t kTextCapacity = 132;  // the host's buffers hold 132 bytes
constexpr double kTwoPi = 2 * std::numbers::pi;
// Values counted in whole ticks stay exact below this.
constexpr double kMaxTicks = 9e15;

int currentShort(const char* name, int fallback) {
  return static_cast<int>(ov::currentSysVars().number(name, fallback));
}

int output(const std::string& text, char* str) {
  if (text.size() >= kTextCapacity) return RTERROR;
  std::memcpy(str, text.c_str(), text.size() + 1);
  return RTNORM;
}

std::string printf1(const char* format, int prec, double value) {
  const int n = std::snprintf(nullptr, 0, format, prec, value);
  std::string out(n > 0 ? n : 0, '\0');
  std::snprintf(out.data(), out.size() + 1, format, prec, value);
  // A value that rounds to zero has no sign.
  if (!out.empty() && out[0] == '-' && out.find_first_of("123456789") == std::string::npos) out.erase(0, 1);
  return out;
}

// DIMZIN bit 4: "0.5" -> ".5"; bit 8: "12.500" -> "12.5", "12.000" -> "12".
std::string suppressDecimalZeros(std::string s, int dimzin) {
  if ((dimzin & 8) && s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  if (dimzin & 4) {
    const std::size_t digit = (s[0] == '-') ? 1 : 0;
    if (s.compare(digit, 2, "0.") == 0) s.erase(digit, 1);
  }
  if (s.empty() || s == "-" || s == "." || s == "-.") return "0";
  return s;
}

std::string fraction(long long num, long long den) {
  const long long g = std::gcd(num, den);
  return std::to_string(num / g) + "/" + std::to_string(den / g);
}

// Feet and inches joined under the zero rules of DIMZIN's low two bits.
std::string feetAndInches(long long feet, bool inchesZero, const std::string& inches, int dimzin) {
  const int mode = dimzin & 3;
  const bool dropZeroFeet = mode == 0 || mode == 3;
  const bool dropZeroInches = mode == 0 || mode == 2;
  const std::string feetText = std::to_string(feet) + "'";
  if (feet == 0 && dropZeroFeet) return inches + "\"";
  if (inchesZero && dropZeroInches) return feetText;
  return feetText + "-" + inches + "\"";
}

bool formatDistance(double value, int unit, int prec, int dimzin, std::string& out) {
  const bool negative = value < 0;
  const double magnitude = std::fabs(value);
  switch (unit) {
    case 1:
      out = printf1("%.*E", prec, value);
      return true;
    case 2:
      out = suppressDecimalZeros(printf1("%.*f", prec, value), dimzin);
      return true;
    case 3: {
      long long scale = 1;
      for (int k = 0; k < std::min(prec, 8); ++k) scale *= 10;
      prec = std::min(prec, 8);
      if (magnitude * scale >= kMaxTicks) return false;
      const long long ticks = std::llround(magnitude * scale);
      const long long perFoot = 12 * scale;
      const long long rem = ticks % perFoot;
      std::string inches = std::to_string(rem / scale);
      if (prec > 0) {
        std::string decimals = std::to_string(rem % scale);
        inches += "." + std::string(prec - decimals.size(), '0') + decimals;
      }
      out = (negative && ticks > 0 ? "-" : "") + feetAndInches(ticks / perFoot, rem == 0, inches, dimzin);
      return true;
    }
    case 4:
    case 5: {
      const long long den = 1LL << std::min(prec, 8);
      if (magnitude * den >= kMaxTicks) return false;
      const long long ticks = std::llround(magnitude * den);
      const std::string sign = negative && ticks > 0 ? "-" : "";
      if (unit == 5) {
        const long long whole = ticks / den, num = ticks % den;
        if (num == 0)
          out = sign + std::to_string(whole);
        else if (whole == 0)
          out = sign + fraction(num, den);
        else
          out = sign + std::to_string(whole) + " " + fraction(num, den);
        return true;
      }
      const long long perFoot = 12 * den;
      const long long feet = ticks / perFoot, rem = ticks % perFoot;
      const long long whole = rem / den, num = rem % den;
      const int mode = dimzin & 3;
      const bool feetShown = !(feet == 0 && (mode == 0 || mode == 3));
      std::string inches;
      if (num == 0)
        inches = std::to_string(whole);
      else if (whole == 0 && !feetShown)
        inches = fraction(num, den);
      else
        inches = std::to_string(whole) + " " + fraction(num, den);
      out = sign + feetAndInches(feet, rem == 0, inches, dimzin);
      return true;
    }
  }
  return false;
}

// ---- reading --------------------------------------------------------------

struct Cursor {
  std::string_view s;
  std::size_t i = 0;

  bool atEnd() const { return i >= s.size(); }
  char peek() const { return atEnd() ? '\0' : s[i]; }
  bool take(char c) {
    if (peek() != c) return false;
    ++i;
    return true;
  }
  bool takeNoCase(char c) {
    if (atEnd() || (s[i] | 0x20) != c) return false;
    ++i;
    return true;
  }
  void skipBlanks() {
    while (peek() == ' ' || peek() == '\t') ++i;
  }
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// An unsigned decimal or scientific number; integer tells whether it was
// written with digits only.
bool readNumber(Cursor& c, double& value, bool* integer = nullptr) {
  const std::size_t start = c.i;
  std::size_t digits = 0;
  while (isDigit(c.peek())) ++c.i, ++digits;
  bool whole = true;
  if (c.peek() == '.') {
    ++c.i;
    whole = false;
    while (isDigit(c.peek())) ++c.i, ++digits;
  }
  if (digits == 0) {
    c.i = start;
    return false;
  }
  if (c.peek() == 'e' || c.peek() == 'E') {
    std::size_t k = c.i + 1;
    if (k < c.s.size() && (c.s[k] == '+' || c.s[k] == '-')) ++k;
    if (k < c.s.size() && isDigit(c.s[k])) {
      while (k < c.s.size() && isDigit(c.s[k])) ++k;
      c.i = k;
      whole = false;
    }
  }
  const auto r = std::from_chars(c.s.data() + start, c.s.data() + c.i, value);
  if (r.ec != std::errc() || !std::isfinite(value)) {
    c.i = start;
    return false;
  }
  if (integer) *integer = whole;
  return true;
}

// "/den" after a numerator.
bool readDenominator(Cursor& c, double numerator, double& value) {
  if (!c.take('/')) return false;
  double den;
  bool integer = false;
  if (!readNumber(c, den, &integer) || !integer || den == 0) return false;
  value = numerator / den;
  return true;
}

// Inches or plain units: "2", "2.5", "1/2", "2 1/2", "2-1/2", each with an
// optional closing ".
bool readInches(Cursor& c, double& value) {
  double a;
  bool integer = false;
  if (!readNumber(c, a, &integer)) return false;
  value = a;
  if (c.peek() == '/') {
    if (!integer || !readDenominator(c, a, value)) return false;
  } else if (integer && (c.peek() == ' ' || c.peek() == '-')) {
    // A fraction after the whole inches; anything else is left to the caller.
    Cursor probe = c;
    if (!probe.take('-')) probe.skipBlanks();
    double num, part;
    bool numInteger = false;
    if (readNumber(probe, num, &numInteger) && numInteger && readDenominator(probe, num, part)) {
      value = a + part;
      c = probe;
    }
  }
  c.take('"');
  return true;
}

bool readDistance(std::string_view text, double& value) {
  Cursor c{text};
  c.skipBlanks();
  const bool negative = c.take('-');
  if (!negative) c.take('+');
  Cursor feetProbe = c;
  double feet;
  double result;
  if (readNumber(feetProbe, feet) && feetProbe.take('\'')) {
    c = feetProbe;
    result = feet * 12;
    c.skipBlanks();
    if (c.take('-')) c.skipBlanks();
    if (!c.atEnd()) {
      double inches;
      if (!readInches(c, inches)) return false;
      result += inches;
    }
  } else if (!readInches(c, result)) {
    return false;
  }
  c.skipBlanks();
  // Feet beyond a double's range once they are inches are no distance.
  if (!c.atEnd() || !std::isfinite(result)) return false;
  value = negative ? -result : result;
  return true;
}

double normalizeAngle(double rad) {
  double a = std::fmod(rad, kTwoPi);
  if (a < 0) a += kTwoPi;
  if (a >= kTwoPi) a = 0;
  return a;
}

// Degrees, optionally followed by minutes and seconds: 45, 45.5, 45d,
// 45d30', 45d30'15.5". After the number, "d" (or "°") marks degrees.
bool readDegrees(Cursor& c, double first, double& degrees) {
  degrees = first;
  const std::string_view degreeSign = "\xC2\xB0";
  if (!c.takeNoCase('d')) {
    if (c.s.substr(c.i, 2) != degreeSign) return true;
    c.i += 2;
  }
  c.skipBlanks();
  double part;
  Cursor probe = c;
  if (readNumber(probe, part) && probe.take('\'')) {
    degrees += part / 60;
    c = probe;
    c.skipBlanks();
    probe = c;
  }
  if (readNumber(probe, part) && probe.take('"')) {
    degrees += part / 3600;
    c = probe;
  }
  return true;
}

bool readAngle(std::string_view text, int unit, double& rad) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  if (text.empty()) return false;
  const auto upper = [](char ch) { return static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 32 : ch); };
  const char first = upper(text.front()), last = upper(text.back());
  if (text.size() == 1) {
    const char* compass = "ENWS";
    if (const char* p = std::strchr(compass, first); p && first) {
      rad = (p - compass) * std::numbers::pi / 2;
      return true;
    }
  }
  if (text.size() > 2 && (first == 'N' || first == 'S') && (last == 'E' || last == 'W')) {
    Cursor c{text.substr(1, text.size() - 2)};
    c.skipBlanks();
    double a, bearing;
    if (!readNumber(c, a) || !readDegrees(c, a, bearing)) return false;
    c.skipBlanks();
    if (!c.atEnd() || bearing > 90) return false;
    double degrees;
    if (first == 'N')
      degrees = last == 'E' ? 90 - bearing : 90 + bearing;
    else
      degrees = last == 'W' ? 270 - bearing : 270 + bearing;
    rad = normalizeAngle(degrees * std::numbers::pi / 180);
    return true;
  }
  Cursor c{text};
  const bool negative = c.take('-');
  if (!negative) c.take('+');
  double a;
  if (!readNumber(c, a)) return false;
  double result;
  if (c.takeNoCase('g')) {
    result = a * std::numbers::pi / 200;
  } else if (c.takeNoCase('r')) {
    result = a;
  } else if (c.peek() == 'd' || c.peek() == 'D' || c.peek() == '\xC2') {
    double degrees;
    if (!readDegrees(c, a, degrees)) return false;
    result = degrees * std::numbers::pi / 180;
  } else if (unit == 2) {
    result = a * std::numbers::pi / 200;
  } else if (unit == 3) {
    result = a;
  } else {
    result = a * std::numbers::pi / 180;
  }
  if (!c.atEnd()) return false;
  rad = normalizeAngle(negative ? -result : result);
  return true;
}

// Degrees, minutes and seconds of a whole count of ticks per degree.
std::string dmsText(long long ticks, int prec) {
  if (prec <= 0) return std::to_string(ticks) + "d";
  if (prec <= 2) return std::to_string(ticks / 60) + "d" + std::to_string(ticks % 60) + "'";
  const int decimals = prec > 4 ? std::min(prec - 4, 4) : 0;
  long long scale = 1;
  for (int k = 0; k < decimals; ++k) scale *= 10;
  const long long perMinute = 60 * scale, perDegree = 3600 * scale;
  const long long deg = ticks / perDegree, min = ticks % perDegree / perMinute, sec = ticks % perMinute;
  std::string seconds = std::to_string(sec / scale);
  if (decimals > 0) {
    const std::string frac = std::to_string(sec % scale);
    seconds += "." + std::string(decimals - frac.size(), '0') + frac;
  }
  return std::to_string(deg) + "d" + std::to_string(min) + "'" + seconds + "\"";
}

long long ticksPerDegree(int prec) {
  if (prec <= 0) return 1;
  if (prec <= 2) return 60;
  long long t = 3600;
  for (int k = 4; k < std::min(prec, 8); ++k) t *= 10;
  return t;
}

bool formatAngle(double rad, int unit, int prec, int dimzin, std::string& out) {
  const double a = normalizeAngle(rad);
  const double degrees = a * 180 / std::numbers::pi;
  const auto decimal = [&](double v, double full, const char* suffix) {
    // Rounding up to a full circle reads as zero.
    std::string s = printf1("%.*f", prec, v);
    if (std::strtod(s.c_str(), nullptr) >= full) s = printf1("%.*f", prec, 0.0);
    return suppressDecimalZeros(s, dimzin) + suffix;
  };
  switch (unit) {
    case 0:
      out = decimal(degrees, 360, "");
      return true;
    case 2:
      out = decimal(a * 200 / std::numbers::pi, 400, "g");
      return true;
    case 3:
      out = decimal(a, kTwoPi, "r");
      return true;
    case 1:
    case 4: {
      const long long perDegree = ticksPerDegree(prec);
      const long long circle = 360 * perDegree, quarter = 90 * perDegree;
      const long long ticks = std::llround(degrees * perDegree) % circle;
      if (unit == 1) {
        out = dmsText(ticks, prec);
        return true;
      }
      if (ticks == 0)
        out = "E";
      else if (ticks == quarter)
        out = "N";
      else if (ticks == 2 * quarter)
        out = "W";
      else if (ticks == 3 * quarter)
        out = "S";
      else if (ticks < quarter)
        out = "N " + dmsText(quarter - ticks, prec) + " E";
      else if (ticks < 2 * quarter)
        out = "N " + dmsText(ticks - quarter, prec) + " W";
      else if (ticks < 3 * quarter)
        out = "S " + dmsText(3 * quarter - ticks, prec) + " W";
      else
        out = "S " + dmsText(ticks - 3 * quarter, prec) + " E";
      return true;
    }
  }
  return false;
}

// ---- named units ----------------------------------------------------------

enum class UnitKind { Length, Angle };

struct NamedUnit {
  const char* names;  // '|'-separated, lower case
  UnitKind kind;
  double factor;  // meters or radians
};

constexpr double kDegree = std::numbers::pi / 180;
constexpr NamedUnit kUnits[] = {
    {"inch|inches|in", UnitKind::Length, 0.0254},
    {"foot|feet|ft", UnitKind::Length, 0.3048},
    {"yard|yards|yd", UnitKind::Length, 0.9144},
    {"mile|miles|mi", UnitKind::Length, 1609.344},
    {"microinch|microinches", UnitKind::Length, 2.54e-8},
    {"mil|mils", UnitKind::Length, 2.54e-5},
    {"angstrom|angstroms", UnitKind::Length, 1e-10},
    {"nanometer|nanometers|nm", UnitKind::Length, 1e-9},
    {"micron|microns|micrometer|micrometers|um", UnitKind::Length, 1e-6},
    {"millimeter|millimeters|mm", UnitKind::Length, 1e-3},
    {"centimeter|centimeters|cm", UnitKind::Length, 1e-2},
    {"decimeter|decimeters|dm", UnitKind::Length, 0.1},
    {"meter|meters|m", UnitKind::Length, 1.0},
    {"dekameter|dekameters|decameter|decameters|dam", UnitKind::Length, 10.0},
    {"hectometer|hectometers|hm", UnitKind::Length, 100.0},
    {"kilometer|kilometers|km", UnitKind::Length, 1000.0},
    {"gigameter|gigameters", UnitKind::Length, 1e9},
    {"astronomical unit|astronomical units|au", UnitKind::Length, 1.495978707e11},
    {"light year|light years|lightyear|lightyears", UnitKind::Length, 9.4607304725808e15},
    {"parsec|parsecs|pc", UnitKind::Length, 3.0856775814913673e16},
    {"radian|radians|rad", UnitKind::Angle, 1.0},
    {"degree|degrees|deg", UnitKind::Angle, kDegree},
    {"grad|grads|gradian|gradians|gon", UnitKind::Angle, std::numbers::pi / 200},
};

// Lower case, blanks trimmed, underscores and runs of blanks as one blank,
// and the British "metre" spelt "meter".
std::string unitKey(std::string_view name) {
  std::string key;
  for (char ch : name) {
    if (ch == '_' || ch == '\t') ch = ' ';
    if (ch == ' ' && (key.empty() || key.back() == ' ')) continue;
    key += static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch + 32 : ch);
  }
  while (!key.empty() && key.back() == ' ') key.pop_back();
  for (std::size_t p; (p = key.find("metre")) != std::string::npos;) key.replace(p, 5, "meter");
  return key;
}

const NamedUnit* findUnit(const char* name) {
  const std::string key = unitKey(name);
  for (const auto& u : kUnits) {
    std::string_view names = u.names;
    while (!names.empty()) {
      const std::size_t bar = names.find('|');
      if (names.substr(0, bar) == key) return &u;
      if (bar == std::string_view::npos) break;
      names.remove_prefix(bar + 1);
    }
  }
  return nullptr;
}

}  // namespace

int acdbRToS(double value, int unit, int prec, char* str) {
  if (!str) return RTERROR;
  if (unit == -1) unit = currentShort("LUNITS", 2);
  if (prec == -1) prec = currentShort("LUPREC", 4);
  if (unit < 1 || unit > 5 || prec < 0 || prec > 16 || !std::isfinite(value)) return RTERROR;
  std::string text;
  if (!formatDistance(value, unit, prec, currentShort("DIMZIN", 8), text)) return RTERROR;
  return output(text, str);
}

int acdbDisToF(const char* str, int unit, double* v) {
  if (!str || !v) return RTERROR;
  if (unit != -1 && (unit < 1 || unit > 5)) return RTERROR;
  double value;
  if (!readDistance(str, value)) return RTERROR;
  *v = value;
  return RTNORM;
}

int acdbAngToS(double rad, int unit, int prec, char* str) {
  if (!str) return RTERROR;
  if (unit == -1) unit = currentShort("AUNITS", 0);
  if (prec == -1) prec = currentShort("AUPREC", 0);
  if (unit < 0 || unit > 4 || prec < 0 || prec > 16 || !std::isfinite(rad)) return RTERROR;
  std::string text;
  if (!formatAngle(rad, unit, prec, currentShort("DIMZIN", 8), text)) return RTERROR;
  return output(text, str);
}

int acdbAngToF(const char* str, int unit, double* v) {
  if (!str || !v) return RTERROR;
  if (unit == -1) unit = currentShort("AUNITS", 0);
  if (unit < 0 || unit > 4) return RTERROR;
  double rad;
  if (!readAngle(str, unit, rad)) return RTERROR;
  *v = rad;
  return RTNORM;
}

int acutCvUnit(double value, const char* oldunit, const char* newunit, double* result) {
  if (!oldunit || !newunit || !result) return RTERROR;
  const NamedUnit* from = findUnit(oldunit);
  const NamedUnit* to = findUnit(newunit);
  if (!from || !to || from->kind != to->kind) return RTERROR;
  *result = value * from->factor / to->factor;
  return RTNORM;
}
