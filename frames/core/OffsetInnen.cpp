#include "frames/core/OffsetInnen.h"

#include <cmath>

#include "frames/core/FrameArchive.h"
#include "frames/core/PaperSize.h"
#include "framework/TextFormat.h"

using namespace ov::frames;

namespace {

// A distance as the user reads it: "%.2f" in inches; in millimetres whole
// numbers as "%d" and a fraction (20.5) kept to two places, as typed, so
// that what is stored draws the same border again.
std::string distanceText(double value, bool inches) {
  const bool whole = std::trunc(value) == value && std::fabs(value) < 2147483647.0;
  if (inches || whole) return frameLengthText(value, inches);
  std::string text = ov::fw::formatText("%.2f", value);
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text;
}

}  // namespace

COffsetInnen& COffsetInnen::operator=(const COffsetInnen& o) {
  inch = o.inch;
  left = o.left;
  top = o.top;
  right = o.right;
  bottom = o.bottom;
  inchLabel = o.inchLabel;
  mmLabel = o.mmLabel;
  enable = o.enable;
  color = o.color;
  layerKey = o.layerKey;
  return *this;
}

bool COffsetInnen::operator==(const COffsetInnen& o) const {
  return enable == o.enable && inch == o.inch && left == o.left && top == o.top && right == o.right &&
         bottom == o.bottom && layerKey == o.layerKey && color == o.color;
}

void COffsetInnen::SetLeftText(const std::string& text) { left = leadingNumber(text); }
void COffsetInnen::SetTopText(const std::string& text) { top = leadingNumber(text); }
void COffsetInnen::SetRightText(const std::string& text) { right = leadingNumber(text); }
void COffsetInnen::SetBottomText(const std::string& text) { bottom = leadingNumber(text); }
std::string COffsetInnen::GetLeftText() const { return distanceText(left, inch != 0); }
std::string COffsetInnen::GetTopText() const { return distanceText(top, inch != 0); }
std::string COffsetInnen::GetRightText() const { return distanceText(right, inch != 0); }
std::string COffsetInnen::GetBottomText() const { return distanceText(bottom, inch != 0); }

std::string COffsetInnen::Format() const {
  if (inch != 0) return ov::fw::formatText("%.2f;%.2f;%.2f;%.2f", left, top, right, bottom);
  return distanceText(left, false) + " ; " + distanceText(top, false) + " ; " + distanceText(right, false) +
         " ; " + distanceText(bottom, false);
}

int COffsetInnen::Parse(const std::string& text) {
  std::string values[3];
  std::string rest = text;
  for (std::string& value : values) {
    const std::size_t semicolon = rest.find(';');
    if (semicolon == 0) continue;                  // nothing taken in this pass
    if (semicolon == std::string::npos) continue;  // empty value, the whole text remains
    value = rest.substr(0, semicolon);
    rest = rest.substr(semicolon + 1);
  }
  left = leadingNumber(values[0]);
  top = leadingNumber(values[1]);
  right = leadingNumber(values[2]);
  bottom = leadingNumber(rest);
  return 1;
}

void COffsetInnen::Serialize(CArchive& ar) {
  archiveInt(ar, enable);
  archiveString(ar, layerKey);
  archiveInt(ar, inch);
  archiveDouble(ar, bottom);
  archiveDouble(ar, left);
  archiveDouble(ar, right);
  archiveDouble(ar, top);
  archiveString(ar, name);
  archiveString(ar, inchLabel);
  archiveString(ar, mmLabel);
  color.Serialize(ar);
}
