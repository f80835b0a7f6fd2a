#include "frames/core/MapFrameGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "frames/core/FrameDrawing.h"
#include "frames/core/KartenRahmenData.h"
#include "framework/OvInvoce.h"
#include "platform/cad/db/Line.h"
#include "platform/cad/db/Text.h"

namespace {

// Rays are cast this far past their start, as far as any map reaches.
constexpr double kRayLength = 10000;

enum Side { kLeft, kTop, kRight, kBottom };

struct Segment {
  CPoint2D a, b;
};

// The sides of an area in the order the rays test them.
std::array<Segment, 4> sidesOf(const CMapCornerData& area) {
  return {Segment{area.lowerLeft, area.upperLeft}, Segment{area.upperLeft, area.upperRight},
          Segment{area.lowerRight, area.upperRight}, Segment{area.lowerLeft, area.lowerRight}};
}

// Where the segment from p to q crosses a side (touching ends included);
// nothing for parallel ones.
std::optional<CPoint2D> cross(const CPoint2D& p, const CPoint2D& q, const Segment& s) {
  const double rx = q.x - p.x, ry = q.y - p.y, sx = s.b.x - s.a.x, sy = s.b.y - s.a.y;
  const double den = rx * sy - ry * sx;
  if (std::fabs(den) < 1e-12) return std::nullopt;
  const double t = ((s.a.x - p.x) * sy - (s.a.y - p.y) * sx) / den;
  const double u = ((s.a.x - p.x) * ry - (s.a.y - p.y) * rx) / den;
  constexpr double eps = 1e-9;
  if (t < -eps || t > 1 + eps || u < -eps || u > 1 + eps) return std::nullopt;
  return CPoint2D(p.x + t * rx, p.y + t * ry);
}

struct Hit {
  CPoint2D point;
  Side side;
};

// The hits of the ray p→q on the area's sides, in side order.
std::vector<Hit> hits(const CPoint2D& p, const CPoint2D& q, const CMapCornerData& area) {
  std::vector<Hit> out;
  const auto sides = sidesOf(area);
  for (int i = 0; i < 4; ++i) {
    if (auto at = cross(p, q, sides[i])) out.push_back({*at, static_cast<Side>(i)});
  }
  return out;
}

// The model-to-sheet transform of the frame.
struct SheetTransform {
  CPoint2D origin;  // the outer area's lower left corner
  double angle = 0;
  double factor = 1;
  AcGePoint3d J;
  AcGePoint3d operator()(const CPoint2D& p) const {
    CPoint2D d((p.x - origin.x) * factor, (p.y - origin.y) * factor);
    d.Rotate(-angle, 0, 0);
    return AcGePoint3d(J.x + d.x, J.y + d.y, 0);
  }
};

// The outer area: the map area grown by the border's distance on the
// sheet. The jig put the viewport's lower left corner at J + (d, d) with d
// the border's distance when it is on and 0 otherwise: the frame is
// anchored the same way, so crosses and corner texts lie on the grid in the
// view.
CMapCornerData outerArea(const CKartenRahmenData& map, double v) {
  const double d = map.externBorder.enable ? map.externBorder.distance : 0.0;
  return map.mapArea.Offset(d / v);
}

double viewportFactor(const CKartenRahmenData& map) {
  return map.viewport.factor > 0 ? map.viewport.factor : 1.0;
}

// The grid lines at multiples of step in [low, high): none for a step of 0
// or less; more than any bound when the multiples leave the range of the
// line numbers.
double gridLineCount(double low, double high, double step) {
  if (!(step > 0)) return 0;
  const double first = std::ceil(low / step), end = std::ceil(high / step);
  constexpr double kLineNumbers = 2e9;
  if (!(std::fabs(first) < kLineNumbers && std::fabs(end) < kLineNumbers))
    return std::numeric_limits<double>::infinity();
  return std::max(end - first, 0.0);
}

std::string valueText(double value) { return cOvInvoce().ConvertDoubleToString(value, -1, "0"); }

AcDbText* newText(const AcGePoint3d& at, double value, double height, double rotation,
                  AcDb::TextHorzMode mode, const std::string& layer, const CColorData& color) {
  auto* text = new AcDbText();
  text->setTextString(valueText(value).c_str());
  text->setHeight(height);
  text->setRotation(rotation);
  text->setHorizontalMode(mode);
  text->setVerticalMode(AcDb::kTextBase);
  text->setPosition(at);
  text->setAlignmentPoint(at);
  applyFrameLayerAndColor(text, layer, color);
  return text;
}

}  // namespace

void MakeGridLine(const AcGePoint3d& a, const AcGePoint3d& b, const std::string& layer,
                  const CColorData& color) {
  auto* line = new AcDbLine(AcGePoint3d(a.x, a.y, 0), AcGePoint3d(b.x, b.y, 0));
  applyFrameLayerAndColor(line, layer, color);
  if (frameInvoce().AppendToSpace(line).isNull()) delete line;
}

AcDbText* MakeSideText(const AcGePoint3d& a, const AcGePoint3d& b, double value, double height,
                       const std::string& layer, const CColorData& color) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double length = std::hypot(dx, dy);
  const double ux = length > 0 ? dx / length : 1, uy = length > 0 ? dy / length : 0;
  const AcGePoint3d at((a.x + b.x) / 2 - uy * height / 3, (a.y + b.y) / 2 + ux * height / 3, 0);
  return newText(at, value, height, std::atan2(dy, dx), AcDb::kTextCenter, layer, color);
}

AcDbText* MakeCornerText(const AcGePoint3d& p, double value, double height, const std::string& layer,
                         const CColorData& color) {
  return newText(p, value, height, 0.0, AcDb::kTextMid, layer, color);
}

double MapGridCount(const CKartenRahmenData& map) {
  const CMapCornerData outer = outerArea(map, viewportFactor(map));
  const CPoint2D low = outer.GetMinPoint(), high = outer.GetMaxPoint();
  const double columns = gridLineCount(low.x, high.x, map.raster.rasterSize.x);
  const double rows = gridLineCount(low.y, high.y, map.raster.rasterSize.y);
  return std::max(map.raster.enable ? columns * rows : 0.0, columns + rows);
}

void BuildMapFrame(const CKartenRahmenData& map, const AcGePoint3d& J) {
  const CMapCornerData& area = map.mapArea;
  const CMapRasterData& raster = map.raster;
  const CMapTextData& texts = map.texts;
  const double v = viewportFactor(map);
  const CMapCornerData outer = outerArea(map, v);
  const double k = raster.crossSize / (2 * v);

  SheetTransform sheet;
  sheet.origin = outer.lowerLeft;
  sheet.angle = std::atan2(outer.lowerRight.y - outer.lowerLeft.y, outer.lowerRight.x - outer.lowerLeft.x);
  sheet.factor = v;
  sheet.J = J;

  cOvInvoce& invoce = frameInvoce();
  AcDbObjectId styleId;
  std::string textLayer;
  if (texts.enable) {
    styleId = invoce.GetTextStyleId(texts.textStyle);
    textLayer = resolveFrameLayer(texts.layerKey);
  }
  const std::string gridLayer = resolveFrameLayer(raster.layerKey);
  const auto appendText = [&](AcDbText* text) {
    if (!styleId.isNull()) text->setTextStyle(styleId);
    if (invoce.AppendToSpace(text).isNull()) delete text;
  };
  const auto gridLine = [&](const CPoint2D& a, const CPoint2D& b) {
    MakeGridLine(sheet(a), sheet(b), gridLayer, raster.color);
  };
  const bool bandStrokes = raster.enable && raster.bandStrokes;

  const CPoint2D low = outer.GetMinPoint(), high = outer.GetMaxPoint();
  const double rx = raster.rasterSize.x, ry = raster.rasterSize.y;
  // A raster size of 0 or less has no lines in that direction; a grid too
  // dense to draw has none at all (the insertion refuses it beforehand).
  const bool drawable = MapGridCount(map) <= kMaxMapGridCrosses;
  const bool columns = drawable && gridLineCount(low.x, high.x, rx) > 0;
  const bool rows = drawable && gridLineCount(low.y, high.y, ry) > 0;

  // One grid line: the two points where it crosses the map area (first
  // the lower or left one), the band parts outside them, the cross strokes.
  const auto gridLineWork = [&](const CPoint2D& rayStart, const CPoint2D& rayEnd, double value, bool vertical,
                                const int(&sideFlags)[4], double firstCross, double step) {
    std::vector<Hit> found = hits(rayStart, rayEnd, area);
    if (found.size() < 2) return;
    Hit p1 = found[0], p2 = found[1];
    const bool swap = vertical ? p2.point.y < p1.point.y : p2.point.x < p1.point.x;
    if (swap) std::swap(p1, p2);
    if (map.externBorder.enable) {
      const auto band = [&](const Hit& at, double dx, double dy) {
        const CPoint2D far(at.point.x + dx, at.point.y + dy);
        const std::vector<Hit> out = hits(at.point, far, outer);
        if (out.empty()) return;
        const AcGePoint3d a = sheet(at.point), b = sheet(out.front().point);
        if (sideFlags[at.side] && texts.enable)
          appendText(MakeSideText(a, b, value, texts.textHeight, textLayer, texts.color));
        if (bandStrokes) MakeGridLine(a, b, gridLayer, raster.color);
      };
      if (vertical) {
        band(p1, 0, -kRayLength);
        band(p2, 0, kRayLength);
      } else {
        band(p1, -kRayLength, 0);
        band(p2, kRayLength, 0);
      }
    }
    if (!raster.enable || !(step > 0)) return;
    const double from = vertical ? p1.point.y : p1.point.x, to = vertical ? p2.point.y : p2.point.x;
    for (double c = firstCross; c <= to + k; c += step) {
      if (from - k > c) continue;
      const double a = std::max(c - k, from), b = std::min(c + k, to);
      if (vertical)
        gridLine({value, a}, {value, b});
      else
        gridLine({a, value}, {b, value});
    }
  };

  // Side flags in the order of the sides: left, top, right, bottom.
  const int xFlags[4] = {texts.xLeft, texts.xTop, texts.xRight, texts.xBottom};
  const int yFlags[4] = {texts.yLeft, texts.yTop, texts.yRight, texts.yBottom};
  const int ix0 = columns ? static_cast<int>(std::ceil(low.x / rx)) : 0;
  const int ix1 = columns ? static_cast<int>(std::ceil(high.x / rx)) : 0;
  const int iy0 = rows ? static_cast<int>(std::ceil(low.y / ry)) : 0;
  const int iy1 = rows ? static_cast<int>(std::ceil(high.y / ry)) : 0;
  const double x0 = ix0 * rx, y0 = iy0 * ry;
  if (columns) {
    for (int i = ix0; i < ix1; ++i) {
      const double x = i * rx;
      // Without rows there are no crosses along the column.
      gridLineWork({x, y0 - (rows ? ry : 1)}, {x, y0 + kRayLength}, x, true, xFlags, y0, rows ? ry : 0);
    }
  }
  if (rows) {
    for (int j = iy0; j < iy1; ++j) {
      const double y = j * ry;
      gridLineWork({x0 - (columns ? rx : 1), y}, {x0 + kRayLength, y}, y, false, yFlags, x0,
                   columns ? rx : 0);
    }
  }

  if (texts.cornerTexts && texts.enable) {
    const double h = texts.textHeight;
    const double gap = h + 1.0;
    for (const CPoint2D* corner : {&area.lowerLeft, &area.lowerRight, &area.upperLeft, &area.upperRight}) {
      const AcGePoint3d s = sheet(*corner);
      const bool lower = corner == &area.lowerLeft || corner == &area.lowerRight;
      if (lower) {
        appendText(MakeCornerText({s.x, s.y - gap, 0}, corner->x, h, textLayer, texts.color));
        appendText(MakeCornerText({s.x, s.y - 2 * gap, 0}, corner->y, h, textLayer, texts.color));
      } else {
        appendText(MakeCornerText({s.x, s.y + gap, 0}, corner->y, h, textLayer, texts.color));
        appendText(MakeCornerText({s.x, s.y + 2 * gap, 0}, corner->x, h, textLayer, texts.color));
      }
    }
  }
}
