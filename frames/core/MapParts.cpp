/*
 * Compares and archives the four parts of a map-frame template. Each Serialize hands its fields to
 * the archive in one fixed order and adds no tags or version number, so that order is the stored
 * format. Each comparison covers the same fields as the Serialize next to it, and a new field has
 * to go into both.
 */
#include "frames/core/MapParts.h"

#include "frames/core/FrameArchive.h"

using namespace ov::frames;

bool CMapExternBorderData::operator==(const CMapExternBorderData& o) const {
  return enable == o.enable && color == o.color && layerKey == o.layerKey && distance == o.distance;
}

void CMapExternBorderData::Serialize(CArchive& ar) {
  archiveInt(ar, enable);
  archiveDouble(ar, distance);
  archiveString(ar, layerKey);
  color.Serialize(ar);
}

// The raster size uses the point comparison, so 100 and 100.0000000005 count as equal there, while
// the same difference in crossSize makes two rasters unequal.
bool CMapRasterData::operator==(const CMapRasterData& o) const {
  return rasterSize == o.rasterSize && layerKey == o.layerKey && color == o.color &&
         crossSize == o.crossSize && enable == o.enable && bandStrokes == o.bandStrokes;
}

void CMapRasterData::Serialize(CArchive& ar) {
  archiveInt(ar, enable);
  archiveInt(ar, bandStrokes);
  archiveDouble(ar, crossSize);
  archiveString(ar, layerKey);
  color.Serialize(ar);
  rasterSize.Serialize(ar);
}

bool CMapTextData::operator==(const CMapTextData& o) const {
  return layerKey == o.layerKey && textStyle == o.textStyle && color == o.color && enable == o.enable &&
         xBottom == o.xBottom && xTop == o.xTop && xLeft == o.xLeft && xRight == o.xRight &&
         yBottom == o.yBottom && yTop == o.yTop && yLeft == o.yLeft && yRight == o.yRight &&
         cornerTexts == o.cornerTexts && textHeight == o.textHeight;
}

// The sides go bottom, left, right, top, unlike their declaration. The flags are all integers, so
// swapping two calls would raise no error but exchange two sides in existing archives.
void CMapTextData::Serialize(CArchive& ar) {
  archiveInt(ar, enable);
  archiveInt(ar, cornerTexts);
  archiveInt(ar, xBottom);
  archiveInt(ar, xLeft);
  archiveInt(ar, xRight);
  archiveInt(ar, xTop);
  archiveInt(ar, yBottom);
  archiveInt(ar, yLeft);
  archiveInt(ar, yRight);
  archiveInt(ar, yTop);
  archiveDouble(ar, textHeight);
  archiveString(ar, layerKey);
  archiveString(ar, textStyle);
  color.Serialize(ar);
}

bool CViewPortData::operator==(const CViewPortData& o) const {
  return sheet == o.sheet && scaleText == o.scaleText && factor == o.factor && color == o.color;
}

void CViewPortData::Serialize(CArchive& ar) {
  archiveDouble(ar, factor);
  archiveString(ar, scaleText);
  sheet.Serialize(ar);
  color.Serialize(ar);
}
