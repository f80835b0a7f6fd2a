/*
 * Turns typed answer text into numbers, points, entity picks and cancel signals, and formats reals
 * and points back into text. The parsers trim blanks first and give nullopt for blank or malformed
 * text, so a caller can ask again. Points are built on the distance and angle parsers, which take
 * the trimmed text to the units module. Nothing is stored here; besides the units, only the
 * ANGBASE and ANGDIR variables affect a result, and those only for polar points.
 */
#include "platform/cad/ed/InputText.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/base/InteractionDriver.h"
#include "platform/cad/ed/HostVars.h"
#include "platform/cad/ed/Units.h"

namespace ov::input {

namespace {

std::string trim(const std::string& s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  const auto last = s.find_last_not_of(" \t");
  return s.substr(first, last - first + 1);
}

// Keeps empty fields, so "1,,2" gives three parts with an empty middle one, which the number
// parsers then refuse. The last part is pushed without a comma after it, so there is at least one
// part even for empty text.
std::vector<std::string> splitCommas(const std::string& text) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : text) {
    if (c == ',') {
      parts.push_back(trim(part));
      part.clear();
      continue;
    }
    part += c;
  }
  parts.push_back(trim(part));
  return parts;
}

// The absolute direction of an angle typed in the user's convention.
double directionOf(double typedAngle) {
  const double base = hostvars::real("ANGBASE", 0.0);
  const bool clockwise = hostvars::integer("ANGDIR", 0) == 1;
  // With ANGDIR 1 angles grow clockwise: over a base of 0, a typed pi/2 becomes -pi/2 and points
  // down the negative y axis.
  return base + (clockwise ? -typedAngle : typedAngle);
}

}  // namespace

std::optional<long> parseInteger(const std::string& raw) {
  const std::string text = trim(raw);
  if (text.empty()) return std::nullopt;
  std::size_t i = 0;
  if (text[0] == '+' || text[0] == '-') i = 1;
  // A sign without digits is not a number.
  if (i >= text.size()) return std::nullopt;
  for (std::size_t k = i; k < text.size(); ++k)
    if (!std::isdigit(static_cast<unsigned char>(text[k]))) return std::nullopt;
  // More than 12 digits are not converted but pinned to plus or minus 10^12, which leaves the
  // caller's range check a huge value to refuse.
  if (text.size() - i > 12) return text[0] == '-' ? -1000000000000L : 1000000000000L;
  return std::strtol(text.c_str(), nullptr, 10);
}

std::optional<double> parseReal(const std::string& raw) {
  const std::string text = trim(raw);
  if (text.empty()) return std::nullopt;
  // strtod also reads "inf", "nan" and hex forms the host does not accept.
  for (char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c)) && !std::strchr("+-.eE", c)) return std::nullopt;
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  // The character filter lets "1-2" through, but strtod stops at the second sign and leaves end
  // short of the terminator. "1e999" overflows to infinity and is refused too.
  if (end == text.c_str() || *end != '\0' || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<double> parseDistance(const std::string& raw) {
  const std::string text = trim(raw);
  if (text.empty()) return std::nullopt;
  return units::distanceFromText(text);
}

std::optional<double> parseAngle(const std::string& raw) {
  const std::string text = trim(raw);
  if (text.empty()) return std::nullopt;
  return units::angleFromText(text);
}

std::optional<Point3> parsePoint(const std::string& raw, const Point3& last, double elevation) {
  std::string text = trim(raw);
  if (text.empty()) return std::nullopt;
  bool relative = false;
  if (text[0] == '@') {
    relative = true;
    text = trim(text.substr(1));
    // A lone "@" is the last point itself, with its own z rather than the elevation.
    if (text.empty()) return last;
  }
  Point3 p;
  const auto lt = text.find('<');
  // Polar form: "@5<90" splits into the distance "5" and the angle "90". An empty side, as in
  // "<45", refuses the whole text.
  if (lt != std::string::npos) {
    const auto dist = parseDistance(text.substr(0, lt));
    const auto ang = parseAngle(text.substr(lt + 1));
    if (!dist || !ang) return std::nullopt;
    const double dir = directionOf(*ang);
    p.x = *dist * std::cos(dir);
    p.y = *dist * std::sin(dir);
    // For a relative point z is still an offset here, so 0 keeps the last point's z once it is
    // added below.
    p.z = relative ? 0.0 : elevation;
  } else {
    const std::vector<std::string> parts = splitCommas(text);
    if (parts.size() < 2 || parts.size() > 3) return std::nullopt;
    // The third slot holds the z used when only two coordinates are typed. With a last point of
    // (10,10,3), "@2,1" gives the offsets 2, 1, 0 and so the point (12,11,3).
    double v[3] = {0, 0, relative ? 0.0 : elevation};
    for (std::size_t i = 0; i < parts.size(); ++i) {
      const auto d = parseDistance(parts[i]);
      if (!d) return std::nullopt;
      v[i] = *d;
    }
    p = {v[0], v[1], v[2]};
  }
  if (relative) {
    p.x += last.x;
    p.y += last.y;
    p.z += last.z;
  }
  return p;
}

std::optional<EntityToken> parseEntityToken(const std::string& raw) {
  const std::string text = trim(raw);
  if (text.size() < 2 || text[0] != '#') return std::nullopt;
  const auto at = text.find('@');
  // The second argument is a length: in "#1A@10,20" the '@' is at 3, so two characters are taken.
  // "#@1,2" leaves no digits and is refused.
  const std::string hex = text.substr(1, at == std::string::npos ? std::string::npos : at - 1);
  if (hex.empty() || hex.size() > 16) return std::nullopt;
  EntityToken token;
  for (char c : hex) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
    token.handle += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  if (at != std::string::npos) {
    const std::vector<std::string> parts = splitCommas(text.substr(at + 1));
    if (parts.size() < 2 || parts.size() > 3) return std::nullopt;
    double v[3] = {0, 0, 0};
    for (std::size_t i = 0; i < parts.size(); ++i) {
      // Pick coordinates are plain decimals, unlike those of parsePoint, so the current linear
      // units do not affect them.
      const auto d = parseReal(parts[i]);
      if (!d) return std::nullopt;
      v[i] = *d;
    }
    token.hasPoint = true;
    token.point = {v[0], v[1], v[2]};
  }
  return token;
}

bool isCancelToken(const std::string& text) { return trim(text) == "^C" || trim(text) == "^c"; }

bool isCancel(const InputAnswer& answer) {
  return answer.kind == InputAnswer::Kind::Cancel ||
         (answer.kind == InputAnswer::Kind::Text && isCancelToken(answer.text));
}

std::string formatReal(double v) {
  if (v == 0) v = 0;  // no "-0"
  char buf[64];
  // The fixed format puts a decimal point before the zeros, so stripping "10.000000" stops at
  // "10." and cannot eat the zero of the ten.
  std::snprintf(buf, sizeof buf, "%.6f", v);
  std::string s = buf;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  // A tiny negative such as -0.0000001 passes the zero test above but rounds to "-0.000000", which
  // strips down to "-0".
  if (s == "-0") s = "0";
  return s;
}

std::string formatPoint(const Point3& p) {
  return formatReal(p.x) + "," + formatReal(p.y) + "," + formatReal(p.z);
}

std::string formatPoint(const double p[3]) { return formatPoint(Point3{p[0], p[1], p[2]}); }

}  // namespace ov::input
