// The small parts of a map-frame template: outer border, coordinate grid
// (raster), coordinate texts and the viewport. Every part copies and
// compares all its fields (strings case-sensitively, doubles exactly,
// points within 1e-9).
#pragma once

#include <cstdint>
#include <string>

#include "frames/core/FrameGeometry.h"
#include "frames/core/PaperSize.h"

class CMapExternBorderData : public CObject {
 public:
  CMapExternBorderData() = default;
  CMapExternBorderData(const CMapExternBorderData&) = default;
  CMapExternBorderData& operator=(const CMapExternBorderData&) = default;
  bool operator==(const CMapExternBorderData& other) const;
  bool operator!=(const CMapExternBorderData& other) const { return !(*this == other); }
  void Serialize(CArchive& ar) override;

  std::int32_t enable = 0;
  CColorData color;
  std::string layerKey;
  // BuildMapFrame divides this by the viewport factor to grow the map area: 10 at a factor of 0.5
  // adds 20 drawing units on every side. With enable 0 it counts as 0.
  double distance = 0;  // paper units
};

class CMapRasterData : public CObject {
 public:
  CMapRasterData() = default;
  CMapRasterData(const CMapRasterData&) = default;
  CMapRasterData& operator=(const CMapRasterData&) = default;
  bool operator==(const CMapRasterData& other) const;
  bool operator!=(const CMapRasterData& other) const { return !(*this == other); }
  void Serialize(CArchive& ar) override;

  // x spaces the vertical grid lines and y the horizontal ones, at multiples of the size: 100 over
  // x from 250 to 620 gives lines at 300, 400, 500 and 600. A size of 0 or less gives no lines in
  // that direction, and then no crosses either.
  CPoint2D rasterSize;  // drawing units
  std::string layerKey;
  CColorData color;
  double crossSize = 1.0;  // paper units
  std::int32_t enable = 0;
  // Takes effect only when this enable and the outer border's are both set.
  std::int32_t bandStrokes = 0;
};

// The x flags label vertical grid lines and the y flags horizontal ones, chosen by the side of the
// map area the line crosses, so a turned area can use xLeft too. These texts need the outer
// border; the corner texts do not.
class CMapTextData : public CObject {
 public:
  CMapTextData() = default;
  CMapTextData(const CMapTextData&) = default;
  CMapTextData& operator=(const CMapTextData&) = default;
  bool operator==(const CMapTextData& other) const;
  bool operator!=(const CMapTextData& other) const { return !(*this == other); }
  void Serialize(CArchive& ar) override;

  std::string layerKey;
  std::string textStyle;
  CColorData color;
  std::int32_t enable = 0;
  std::int32_t xBottom = 0;
  std::int32_t xTop = 0;
  std::int32_t xLeft = 0;
  std::int32_t xRight = 0;
  std::int32_t yBottom = 0;
  std::int32_t yTop = 0;
  std::int32_t yLeft = 0;
  std::int32_t yRight = 0;
  std::int32_t cornerTexts = 0;
  double textHeight = 0;  // paper units
};

class CViewPortData : public CObject {
 public:
  CViewPortData() = default;
  CViewPortData(const CViewPortData&) = default;
  CViewPortData& operator=(const CViewPortData&) = default;
  bool operator==(const CViewPortData& other) const;
  bool operator!=(const CViewPortData& other) const { return !(*this == other); }
  void Serialize(CArchive& ar) override;

  // InsertMap overwrites width and height with the area's size times factor for the jig and
  // restores them before it returns.
  CPaperSize sheet;
  std::string scaleText;
  double factor = 1.0;  // paper length per drawing unit
  CColorData color;
};
