/*
 * Decides whether the values of a frame record are within bounds, without changing them. Small
 * tests for numbers, flags and texts are combined into one isSound per record type, and the plan
 * and map versions call those of their parts, so one bad value makes the whole record fail. A new
 * field is not covered until it is added to its record's check.
 */
#include "frames/core/RecordChecks.h"

#include <cmath>

#include "framework/ColorValue.h"

namespace ov::frames {

namespace {

bool isFlag(std::int32_t value) { return value == 0 || value == 1; }

// An empty list passes, as it does in the other list checks here.
bool allFlags(std::initializer_list<std::int32_t> values) {
  for (std::int32_t v : values)
    if (!isFlag(v)) return false;
  return true;
}

// Control characters never belong to a name, a key or a label.
bool isPlainText(const std::string& text) {
  for (const char c : text) {
    // Without the cast a char may be negative, and a letter such as an umlaut, byte 0xE4, would
    // count as below 0x20 and be refused.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) return false;
  }
  return true;
}

bool allPlain(std::initializer_list<const std::string*> texts) {
  for (const std::string* t : texts)
    if (!isPlainText(*t)) return false;
  return true;
}

}  // namespace

// NaN fails the comparison and infinity exceeds the limit, so neither needs a test of its own.
bool isFrameLength(double value) { return std::fabs(value) <= kMaxFrameLength; }

// Zero is refused, which keeps a factor usable as a divisor; NaN fails the first comparison.
bool isFrameFactor(double value) { return value > 0 && value <= kMaxFrameLength; }

bool allFrameLengths(std::initializer_list<double> values) {
  for (double v : values)
    if (!isFrameLength(v)) return false;
  return true;
}

// Unlike isFrameLength this refuses negative values: -5 is a length here but not a distance, while
// 0 is both.
bool isFrameDistance(double value) { return value >= 0 && value <= kMaxFrameLength; }

bool allFrameDistances(std::initializer_list<double> values) {
  for (double v : values)
    if (!isFrameDistance(v)) return false;
  return true;
}

// Both limits belong to the range, and NaN fails the first comparison.
bool isBlockScale(double value) { return value >= kLeastBlockScale && value <= kMostBlockScale; }

bool isTextHeight(double value) { return value >= kLeastTextHeight && value <= kMaxFrameLength; }

bool isSound(const CPoint2D& point) { return allFrameLengths({point.x, point.y}); }

bool isSound(const CColorData& color) {
  return isFlag(color.byLayer) && cColorValue::FromCode(static_cast<std::uint32_t>(color.code)).IsValid() &&
         allPlain({&color.bookName, &color.colorName});
}

// A width or height of 0 passes, as a new sheet record starts with it. InsertPlanFrame refuses
// such a sheet when it comes to drawing.
bool isSound(const CPaperSize& sheet) {
  return allFrameLengths({sheet.width, sheet.height}) && isFlag(sheet.inch) && isSound(sheet.color) &&
         allPlain({&sheet.name, &sheet.layerKey, &sheet.inchLabel, &sheet.mmLabel});
}

bool isSound(const COffsetInnen& border) {
  return allFrameLengths({border.left, border.top, border.right, border.bottom}) &&
         allFlags({border.enable, border.inch}) && isSound(border.color) &&
         allPlain({&border.layerKey, &border.name, &border.inchLabel, &border.mmLabel});
}

bool isSound(const CFaltMarkenData& marks) {
  return allFrameLengths({marks.foldedWidth, marks.foldedHeight, marks.bindingMargin, marks.minBindingMargin,
                          marks.minRestWidth, marks.minRestHeight, marks.strokeLength}) &&
         isFlag(marks.enable) && isSound(marks.color) && allPlain({&marks.layerKey, &marks.formatName});
}

// Width and height may be 0, their value before the block drawing is measured, but the scale must
// be above 0.
bool isSound(const CPlankopfData& block) {
  return isSound(block.offset) && allFrameLengths({block.width, block.height}) &&
         isFrameFactor(block.scale) && isFlag(block.enable) && isSound(block.color) &&
         allPlain({&block.blockFile, &block.layerKey});
}

bool isSound(const CNordPfeilData& arrow) {
  // The cast picks the title-block overload; without it the call would choose this same function
  // and never end. The angle has just the general length limit, so it need not lie within one full
  // turn.
  return isSound(static_cast<const CPlankopfData&>(arrow)) && isFrameLength(arrow.angle);
}

bool isSound(const CMapCornerData& area) {
  return isSound(area.lowerLeft) && isSound(area.upperLeft) && isSound(area.upperRight) &&
         isSound(area.lowerRight) && allFrameLengths({area.width, area.height, area.angle});
}

// The position is checked like any point, so it may be negative.
bool isSound(const CVeroduduvuData& plan) {
  return isSound(plan.paperSize) && isSound(plan.offsetInnen) && isSound(plan.faltMarken) &&
         isSound(plan.plankopf) && isSound(plan.nordPfeil) && isSound(plan.position) &&
         allPlain({&plan.name, &plan.layoutName, &plan.scaleText});
}

bool isSound(const CKartenRahmenData& map) {
  // The references just shorten the chain below. It stops at the first failing test, and the order
  // of the tests does not affect the result.
  const CMapExternBorderData& border = map.externBorder;
  const CMapRasterData& raster = map.raster;
  const CMapTextData& texts = map.texts;
  const CViewPortData& viewport = map.viewport;
  return isSound(map.mapArea) && isFlag(border.enable) && isFrameLength(border.distance) &&
         isSound(border.color) && allFlags({raster.enable, raster.bandStrokes}) &&
         isSound(raster.rasterSize) && isFrameLength(raster.crossSize) && isSound(raster.color) &&
         allFlags({texts.enable, texts.xBottom, texts.xTop, texts.xLeft, texts.xRight, texts.yBottom,
                   texts.yTop, texts.yLeft, texts.yRight, texts.cornerTexts}) &&
         isFrameLength(texts.textHeight) && isSound(texts.color) && isSound(viewport.sheet) &&
         isFrameLength(viewport.factor) && isSound(viewport.color) &&
         allPlain({&map.designation, &map.information, &map.layoutName, &border.layerKey, &raster.layerKey,
                   &texts.layerKey, &texts.textStyle, &viewport.scaleText});
}

}  // namespace ov::frames
