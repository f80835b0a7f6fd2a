// The inner border of a plan frame: its distances from the sheet edges in
// paper units, unit labels, enable flag, layer key and colour. The name is
// only carried through the archive.
#pragma once

#include <cstdint>
#include <string>

#include "frames/core/FrameGeometry.h"

class COffsetInnen : public CObject {
 public:
  COffsetInnen() = default;
  COffsetInnen(const COffsetInnen& other) : CObject() { *this = other; }
  // Copies everything but the name.
  COffsetInnen& operator=(const COffsetInnen& other);
  // Enable, inch flag, the distances (exact), layer key and colour.
  bool operator==(const COffsetInnen& other) const;
  bool operator!=(const COffsetInnen& other) const { return !(*this == other); }

  double GetLeft() const { return left; }
  double GetTop() const { return top; }
  double GetRight() const { return right; }
  double GetBottom() const { return bottom; }
  void SetLeftText(const std::string& text);
  void SetTopText(const std::string& text);
  void SetRightText(const std::string& text);
  void SetBottomText(const std::string& text);
  std::string GetLeftText() const;
  std::string GetTopText() const;
  std::string GetRightText() const;
  std::string GetBottomText() const;

  // "left ; top ; right ; bottom" in millimetres (whole numbers as "%d", a
  // fraction to two places), or "%.2f;%.2f;%.2f;%.2f" in inches.
  std::string Format() const;
  // Reads Format's text (and shorter forms); always 1.
  int Parse(const std::string& text);

  void Serialize(CArchive& ar) override;

  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
  std::int32_t inch = 0;
  std::string inchLabel = "Zoll";
  std::string mmLabel = "mm";
  std::string name;
  std::int32_t enable = 0;
  std::string layerKey;
  CColorData color;
};
