/*
 * Compares, checks, stores and converts the measurements of a plan frame's fold marks. Format and
 * Parse turn them into one line of text and back, passing each length through DistToString and
 * StringToDist, which use the drawing's current units. Serialize keeps them in the drawing's
 * archive in a fixed order, with a fallback for files that hold fewer values.
 */
#include "frames/core/FaltMarkenData.h"

#include <exception>

#include "frames/core/FrameArchive.h"
#include "framework/MsgBox.h"
#include "framework/MsgTexts.h"
#include "framework/TextFormat.h"
#include "platform/cad/ads/ResBuf.h"
#include "platform/cad/ads/Units.h"
#include "platform/mfc/Archive.h"

using namespace ov::frames;

// Covers each field of the class and compares lengths exactly, without a tolerance; a new field
// has to be added here too.
bool CFaltMarkenData::operator==(const CFaltMarkenData& o) const {
  return enable == o.enable && restWidening == o.restWidening && color == o.color &&
         foldedHeight == o.foldedHeight && foldedWidth == o.foldedWidth && bindingMargin == o.bindingMargin &&
         strokeLength == o.strokeLength && minRestWidth == o.minRestWidth &&
         minBindingMargin == o.minBindingMargin && minRestHeight == o.minRestHeight &&
         layerKey == o.layerKey && formatName == o.formatName;
}

// A default object is not valid, because its stroke length is 0.
bool CFaltMarkenData::IsValid() const { return foldedWidth > 1 && foldedHeight > 1 && strokeLength > 0.1; }

std::string CFaltMarkenData::DistToString(double length) {
  try {
    char buffer[256] = {};
    // The two -1 arguments select the drawing's current unit format and precision.
    if (acdbRToS(length, -1, -1, buffer) != RTNORM) {
      msgBox("Err", MB_OK);
      return "Err. doubleToString";
    }
    return buffer[0] ? std::string(buffer) : std::string("0");
  } catch (const std::exception&) {
    msgBoxError(msgTexts().Text(msgkey::EtException) + " : COVAcadPropItemBase::ConvertDoubleToString");
    return "Err. doubleToString";
  }
}

double CFaltMarkenData::StringToDist(const std::string& text) {
  double value = 0;
  // A failed conversion cannot be told from a real length of 0.
  if (acdbDisToF(text.c_str(), -1, &value) != RTNORM) return 0;
  return value;
}

namespace {

// A length of the format in the drawing's units, as the rows show it; where
// that text reads back as another number (more decimals than the drawing's
// precision keeps), the shortest text that reads back as the length.
std::string formatLength(double length) {
  const std::string shown = CFaltMarkenData::DistToString(length);
  // With two decimals 0.126 is shown as "0.13", which reads back as another number, so lengthText
  // writes it instead.
  return CFaltMarkenData::StringToDist(shown) == length ? shown : lengthText(length, 0);
}

}  // namespace

std::string CFaltMarkenData::Format() const {
  // The order must match targets in Parse.
  return formatName + "(" + formatLength(foldedWidth) + ";" + formatLength(foldedHeight) + ";" +
         formatLength(bindingMargin) + ";" + formatLength(minBindingMargin) + ";" +
         formatLength(minRestWidth) + ";" + formatLength(minRestHeight) + ";" + formatLength(strokeLength) +
         ")";
}

// "A4(210;297)" gives the name A4, width 210, height 297 and the result 2. Without a parenthesis
// the name stays as it was.
int CFaltMarkenData::Parse(const std::string& input) {
  std::string text = input;
  const std::size_t paren = text.find('(');
  if (paren != std::string::npos) {
    formatName = text.substr(0, paren);
    text = text.substr(paren + 1);
  }
  const std::size_t close = text.find(')');
  if (close != std::string::npos && close > 0) text = text.substr(0, close);

  std::string values[7];
  int count = 0;
  while (count < 7) {
    const std::size_t semicolon = text.find(';');
    // An empty value ends the list: what is left, semicolon included, becomes the last value.
    if (semicolon == std::string::npos || semicolon == 0) {
      values[count++] = text;
      break;
    }
    values[count++] = text.substr(0, semicolon);
    text = text.substr(semicolon + 1);
  }
  double* const targets[7] = {&foldedWidth,  &foldedHeight,  &bindingMargin, &minBindingMargin,
                              &minRestWidth, &minRestHeight, &strokeLength};
  // Lengths the text does not give become 0 instead of keeping their old values.
  for (double* target : targets) *target = 0;
  for (int i = 0; i < count; ++i) *targets[i] = StringToDist(values[i]);
  return count;
}

// The order of the calls is the file format, so it must stay the same for storing and loading.
void CFaltMarkenData::Serialize(CArchive& ar) {
  archiveInt(ar, enable);
  archiveBool(ar, restWidening);
  archiveDouble(ar, foldedHeight);
  archiveDouble(ar, bindingMargin);
  archiveDouble(ar, strokeLength);
  archiveDouble(ar, foldedWidth);
  archiveString(ar, layerKey);
  if (ar.IsStoring()) {
    archiveDouble(ar, minBindingMargin);
    archiveDouble(ar, minRestWidth);
    archiveDouble(ar, minRestHeight);
    archiveString(ar, formatName);
  } else {
    // Older files end before these; they then read as 0 and the name stays.
    try {
      archiveDouble(ar, minBindingMargin);
      archiveDouble(ar, minRestWidth);
      archiveDouble(ar, minRestHeight);
      archiveString(ar, formatName);
    } catch (...) {
      // Also clears minimums already read when a later value fails, so a short file never leaves
      // some of them set.
      minBindingMargin = 0;
      minRestWidth = 0;
      minRestHeight = 0;
    }
  }
  color.Serialize(ar);
}
