/*
 * Turns the four edge distances of the inner border into text and back, and copies, compares and
 * archives the whole record. The inch flag affects only the text going out; the setters and Parse
 * store the number they read without looking at it. Format and Parse share the order left, top,
 * right, bottom, while the archive keeps its own.
 */
#include "frames/core/OffsetInnen.h"

#include "frames/core/FrameArchive.h"
#include "frames/core/PaperSize.h"

using namespace ov::frames;

// The copy constructor runs through here as well, so a copy starts with an empty name. A field
// added to the class must be listed here by hand, or both ways of copying drop it.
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

// The unit labels are left out although assignment copies them, so borders that differ only in a
// label are equal.
bool COffsetInnen::operator==(const COffsetInnen& o) const {
  return enable == o.enable && inch == o.inch && left == o.left && top == o.top && right == o.right &&
         bottom == o.bottom && layerKey == o.layerKey && color == o.color;
}

void COffsetInnen::SetLeftText(const std::string& text) { left = leadingNumber(text); }
void COffsetInnen::SetTopText(const std::string& text) { top = leadingNumber(text); }
void COffsetInnen::SetRightText(const std::string& text) { right = leadingNumber(text); }
void COffsetInnen::SetBottomText(const std::string& text) { bottom = leadingNumber(text); }
std::string COffsetInnen::GetLeftText() const { return frameLengthText(left, inch != 0); }
std::string COffsetInnen::GetTopText() const { return frameLengthText(top, inch != 0); }
std::string COffsetInnen::GetRightText() const { return frameLengthText(right, inch != 0); }
std::string COffsetInnen::GetBottomText() const { return frameLengthText(bottom, inch != 0); }

std::string COffsetInnen::Format() const {
  const char* separator = inch != 0 ? ";" : " ; ";
  return GetLeftText() + separator + GetTopText() + separator + GetRightText() + separator + GetBottomText();
}

// Splits at the bare semicolon, so both of Format's separators work. The last distance comes from
// whatever remains: "10 ; 20 ; 30 ; 40" leaves " 40" for bottom, and "5" alone also goes to
// bottom, with the other three read from empty text.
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

// The distances go bottom, left, right, top; reordering them would load old archives into the
// wrong edges.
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
