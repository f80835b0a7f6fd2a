// The fold marks of a plan frame: the folded format (width, height), the
// binding margin and its minimum, the minimum rest fold, the stroke length
// (paper units), enable flag, layer key, colour and the format's name.
#pragma once

#include <cstdint>
#include <string>

#include "frames/core/FrameGeometry.h"

class CFaltMarkenData : public CObject {
 public:
  CFaltMarkenData() = default;
  CFaltMarkenData(const CFaltMarkenData&) = default;
  CFaltMarkenData& operator=(const CFaltMarkenData&) = default;
  bool operator==(const CFaltMarkenData& other) const;
  bool operator!=(const CFaltMarkenData& other) const { return !(*this == other); }

  // Folded width and height above 1, stroke above 0.1.
  bool IsValid() const;
  // "NAME(width;height;margin;minMargin;minRestWidth;minRestHeight;stroke)"
  // in the drawing's linear units.
  std::string Format() const;
  // Reads Format's text; the count of values found (1 to 7).
  int Parse(const std::string& text);
  // The host's real-to-string conversion in the current units; "0" for an
  // empty result, "Err. doubleToString" when the host fails.
  static std::string DistToString(double length);
  // The host's distance conversion in the current units; 0 when it fails.
  static double StringToDist(const std::string& text);

  void Serialize(CArchive& ar) override;

  double foldedHeight = 0;
  bool restWidening = false;
  double foldedWidth = 110.0;
  double bindingMargin = 20.0;
  double strokeLength = 0;
  std::int32_t enable = 0;
  std::string layerKey;
  CColorData color;
  double minRestWidth = 40.0;
  double minBindingMargin = 16.0;
  double minRestHeight = 16.0;
  std::string formatName;
};
