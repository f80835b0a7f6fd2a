// The sheet of a plan frame or of a map viewport: size in paper units
// (millimetres, or inches with the inch flag), unit labels, a format name,
// layer key and colour.
#pragma once

#include <cstdint>
#include <string>

#include "frames/core/FrameGeometry.h"
#include "platform/mfc/Geometry.h"

class CPaperSize : public CObject {
 public:
  CPaperSize() = default;
  CPaperSize(const CPaperSize&) = default;
  CPaperSize& operator=(const CPaperSize&) = default;
  bool operator==(const CPaperSize& other) const;
  bool operator!=(const CPaperSize& other) const { return !(*this == other); }

  double GetWidth() const { return width; }
  double GetHeight() const { return height; }
  void SetWidth(double value) { width = value; }
  void SetHeight(double value) { height = value; }
  void SetInchLabel(const std::string& label) { inchLabel = label; }
  void SetMmLabel(const std::string& label) { mmLabel = label; }
  void SetName(const std::string& text) { name = text; }

  // "%.2f" in inches, "%d" of the truncated value in millimetres.
  std::string GetWidthText() const;
  std::string GetHeightText() const;
  void SetWidthText(const std::string& text);
  void SetHeightText(const std::string& text);

  // "A4(210 x 297 mm)" or "Letter(8.50 x 11.00 Zoll)".
  std::string Format() const;
  // 1 when a unit label was found (the record then takes the text), else 0
  // and nothing changes. The texts the width and the height were read from
  // go to widthText and heightText when given (empty when the text has no
  // "x" between them).
  int Parse(const std::string& text, std::string* widthText = nullptr, std::string* heightText = nullptr);
  CRect GetRect(double factor) const;

  void Serialize(CArchive& ar) override;

  double width = 0;
  double height = 0;
  std::int32_t inch = 0;
  std::string inchLabel = "inch";
  std::string mmLabel = "mm";
  std::string name;
  std::string layerKey;
  CColorData color;
};

// The length texts of the sheet and inner-border records: two decimals in
// inches, whole millimetres, and more digits where the value has them.
std::string frameLengthText(double value, bool inches);
