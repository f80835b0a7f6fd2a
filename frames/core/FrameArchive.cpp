#include "frames/core/FrameArchive.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "framework/TextFormat.h"
#include "platform/mfc/Archive.h"

namespace ov::frames {

void archiveInt(CArchive& ar, std::int32_t& value) {
  int v = value;
  if (ar.IsStoring()) {
    ar << v;
    return;
  }
  ar >> v;
  value = v;
}

void archiveBool(CArchive& ar, bool& value) {
  if (ar.IsStoring())
    ar << value;
  else
    ar >> value;
}

void archiveDouble(CArchive& ar, double& value) {
  if (ar.IsStoring())
    ar << value;
  else
    ar >> value;
}

void archiveString(CArchive& ar, std::string& value) {
  if (ar.IsStoring()) {
    ar << CString(value);
    return;
  }
  CString text;
  ar >> text;
  value = text.GetString();
}

double leadingNumber(const std::string& text) {
  double value = 0;
  if (ov::fw::scanDouble(text, value)) return value;
  // "nan", "inf" and numbers beyond a double are no length: not a number,
  // so that every range check refuses them; other text reads as 0.
  return std::isfinite(std::strtod(text.c_str(), nullptr)) ? 0.0 : std::numeric_limits<double>::quiet_NaN();
}

std::string lengthText(double value, int decimals) {
  // Fixed decimals only where they are short: beyond 1e15 "%f" spells out
  // every digit of the double.
  if (std::isfinite(value) && std::fabs(value) < 1e15) {
    std::string fixed = ov::fw::formatText("%.*f", decimals, value);
    if (leadingNumber(fixed) == value) return fixed;
  }
  char text[32];
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

}  // namespace ov::frames
