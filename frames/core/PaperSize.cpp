/*
 * Turns a sheet record into one line of text and back, scales it to a rectangle, and compares and
 * archives it. On the way out the inch field picks the number format and the unit label; on the
 * way in the label found in the text sets that field. Nothing here converts between inches and
 * millimetres.
 */
#include "frames/core/PaperSize.h"

#include "frames/core/FrameArchive.h"

using namespace ov::frames;

std::string frameLengthText(double value, bool inches) { return lengthText(value, inches ? 2 : 0); }

bool CPaperSize::operator==(const CPaperSize& o) const {
  return inch == o.inch && height == o.height && width == o.width && name == o.name &&
         inchLabel == o.inchLabel && mmLabel == o.mmLabel && layerKey == o.layerKey && color == o.color;
}

std::string CPaperSize::GetWidthText() const { return frameLengthText(width, inch != 0); }
std::string CPaperSize::GetHeightText() const { return frameLengthText(height, inch != 0); }
void CPaperSize::SetWidthText(const std::string& text) { width = leadingNumber(text); }
void CPaperSize::SetHeightText(const std::string& text) { height = leadingNumber(text); }

std::string CPaperSize::Format() const {
  return name + "(" + GetWidthText() + " x " + GetHeightText() + " " + (inch != 0 ? inchLabel : mmLabel) +
         ")";
}

int CPaperSize::Parse(const std::string& text, std::string* widthText, std::string* heightText) {
  // A label at the very start does not count: a name must come first.
  const auto labelAt = [&](const std::string& label) {
    if (label.empty()) return std::string::npos;
    const std::size_t at = text.find(label);
    return at != std::string::npos && at > 0 ? at : std::string::npos;
  };
  bool inches = false;
  // The millimetre label is tried first, so a text holding both labels counts as millimetres. No
  // member is touched until a label is found.
  std::size_t cut = labelAt(mmLabel);
  if (cut == std::string::npos) {
    cut = labelAt(inchLabel);
    if (cut == std::string::npos) return 0;
    inches = true;
  }
  // "A4(210 x 297 mm)" is cut to "A4(210 x 297 ", which gives the name "A4" and the rest "210 x
  // 297 ".
  const std::string head = text.substr(0, cut);
  const std::size_t paren = head.find('(');
  std::string rest;
  if (paren == std::string::npos) {
    name.clear();
    rest = head;
  } else {
    name = head.substr(0, paren);
    rest = head.substr(paren + 1);
  }
  // Searched behind the parenthesis, so an x in the name does not split the size.
  const std::size_t times = rest.find('x');
  const std::string widthPart = times == std::string::npos ? "" : rest.substr(0, times);
  const std::string heightPart = times == std::string::npos ? "" : rest.substr(times + 1);
  width = leadingNumber(widthPart);
  height = leadingNumber(heightPart);
  if (widthText) *widthText = widthPart;
  if (heightText) *heightText = heightPart;
  inch = inches ? 1 : 0;
  return 1;
}

CRect CPaperSize::GetRect(double factor) const {
  // The casts cut towards zero: 8.5 at factor 1 gives 8, at factor 10 it gives 85.
  return CRect(0, 0, static_cast<int>(width * factor), static_cast<int>(height * factor));
}

void CPaperSize::Serialize(CArchive& ar) {
  // The order of these calls is the stored layout, height before width; another order would
  // misread existing archives.
  archiveString(ar, layerKey);
  archiveInt(ar, inch);
  archiveDouble(ar, height);
  archiveDouble(ar, width);
  archiveString(ar, name);
  archiveString(ar, inchLabel);
  archiveString(ar, mmLabel);
  color.Serialize(ar);
}
