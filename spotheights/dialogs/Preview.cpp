/*
 * Paints the picture from values set beforehand. DrawItem turns the known positions into a profile
 * of stations and heights, refreshes the texts, maps the profile to pixels and then draws markers,
 * segments and labels on a black ground. The profile and the texts are members that outlive a
 * paint, so computeProfile has to run before mapProfile, and the text updates before
 * drawSegmentLabels. Segment i joins points i and i + 1, which is how records, positions and texts
 * are matched.
 */
#include "spotheights/dialogs/Preview.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/mfc/ControlMessages.h"
#include "platform/mfc/DeviceContext.h"
#include "platform/mfc/GdiObjects.h"
#include "spotheights/model/DocData.h"
#include "spotheights/model/SlopeCalc.h"
#include "spotheights/model/SlopeConnection.h"
#include "spotheights/model/SlopeModel.h"
#include "spotheights/model/SlopeSettings.h"

namespace {

constexpr COLORREF kPreviewInk = RGB(255, 255, 255);
constexpr COLORREF kPreviewBackground = RGB(0, 0, 0);

// Toward zero, as the pictures place their pixels.
int toPixel(double v) { return static_cast<int>(v); }

void drawTextAtTop(CDC& dc, const std::string& text, RECT box) {
  dc.DrawText(text.c_str(), static_cast<int>(text.size()), &box, DT_CENTER | DT_TOP | DT_SINGLELINE);
}

}  // namespace

IMPLEMENT_DYNAMIC(CPreview, CButton)

CPreview::CPreview() = default;

void CPreview::setPoint(int i, const double* x, const double* y, const double* z) {
  if (i < 0 || i > 2 || !x || !y || !z) return;
  positions[static_cast<std::size_t>(i)] = AcGePoint3d(*x, *y, *z);
  // One bit per point: points 0 and 1 known give 3, all three give 7, the values DrawItem compares
  // with. Bits are only added here; setPointMask can take them away.
  pointMask |= 1 << i;
}

void CPreview::setPointName(int i, const std::string& text) {
  if (i >= 0 && i <= 2) names[static_cast<std::size_t>(i)] = text;
}

void CPreview::setPointRecord(int i, CSlopePoint* record) {
  if (i >= 0 && i <= 2) pointRecords[static_cast<std::size_t>(i)] = record;
}

AcDbObjectId CPreview::connectionId(int i) const {
  if (i < 0 || i > 1) return AcDbObjectId();
  CSlopePoint* a = pointRecords[static_cast<std::size_t>(i)];
  CSlopePoint* b = pointRecords[static_cast<std::size_t>(i + 1)];
  if (!a || !b) return AcDbObjectId();
  const CSlopeConnection* connection = commonConnection(a, b);
  return connection && connection->isArc() ? connection->arcId() : AcDbObjectId();
}

void CPreview::computeProfile() {
  const auto plan = [](const AcGePoint3d& a, const AcGePoint3d& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
  };
  profile[0] = {0.0, positions[0].z};
  profile[1] = {plan(positions[0], positions[1]), positions[1].z};
  // Stations add up along the chain: legs of 3 and 4 give 0, 3 and 7. With two points profile[2]
  // keeps its old value, which mapProfile does not read then.
  if (pointCount == 3) profile[2] = {profile[1].station + plan(positions[1], positions[2]), positions[2].z};
}

// Scales first, measures the box around the scaled points, then shifts the middle of that box to
// (cx, cy). Stations 0 and 10 with heights 0 and 5 in 200 x 100 scale by 16 and 14, giving x 0 to
// 160 and y 100 to 30; the offsets 30 and -5 then place the points at (30, 95) and (190, 25).
std::array<POINT, 3> CPreview::mapProfile(const std::array<ProfilePoint, 3>& p, int count, int w, int h) {
  const auto n = static_cast<std::size_t>(std::clamp(count, 2, 3));
  double sMin = p[0].station, sMax = p[0].station, zMin = p[0].height, zMax = p[0].height;
  for (std::size_t i = 1; i < n; ++i) {
    sMin = std::min(sMin, p[i].station), sMax = std::max(sMax, p[i].station);
    zMin = std::min(zMin, p[i].height), zMax = std::max(zMax, p[i].height);
  }
  // Equal stations or equal heights would divide by zero; the scale is then plainly 0.8 or 0.7
  // pixels per unit.
  const double sx = 0.8 * (sMax - sMin <= 0 ? 1.0 : w / (sMax - sMin));
  const double sz = 0.7 * (zMax - zMin <= 0 ? 1.0 : h / (zMax - zMin));
  int xMin = 0, xMax = 0, yMin = 0, yMax = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const int x = toPixel(p[i].station * sx), y = h - toPixel(p[i].height * sz);
    if (i == 0 || x < xMin) xMin = x;
    if (i == 0 || x > xMax) xMax = x;
    if (i == 0 || y < yMin) yMin = y;
    if (i == 0 || y > yMax) yMax = y;
  }
  const int cx = (w + 20) / 2, cy = (h + 20) / 2;
  const double offX = cx - (xMin + xMax) / 2.0;
  const double offY = cy - (yMin + yMax) / 2.0;
  std::array<POINT, 3> screen{};
  for (std::size_t i = 0; i < n; ++i)
    screen[i] = POINT{toPixel(p[i].station * sx + offX), h - toPixel(p[i].height * sz - offY)};
  if (n == 3) {
    const double a0 = p[0].station * sx, a1 = p[1].station * sx, a2 = p[2].station * sx;
    // Only the middle point moves, and only sideways. When both gaps are under 90 the second test
    // overrides the first, so the distance to the last point is the one kept.
    if (a1 - a0 < 90) screen[1].x = toPixel(a0 + offX + 90);
    if (a2 - a1 < 90) screen[1].x = toPixel(a2 + offX - 90);
  }
  return screen;
}

void CPreview::drawPointMarker(CDC& dc, int x, int y, int point) const {
  CPen pen(PS_SOLID, 1, kPreviewInk);
  CBrush brush(kPreviewBackground);
  CPen* oldPen = dc.SelectObject(&pen);
  CBrush* oldBrush = dc.SelectObject(&brush);
  const int half = markerSize / 2;
  // The box is filled, so it comes before the cross, whose centre it would otherwise cover.
  dc.Rectangle(x - half, y - half, x + half, y + half);
  dc.MoveTo(x, y - markerSize);
  dc.LineTo(x, y + markerSize);
  dc.MoveTo(x - markerSize, y);
  dc.LineTo(x + markerSize, y);
  dc.SetTextColor(kPreviewInk);
  const int reach = toPixel(2.25 * markerSize);
  drawTextAtTop(dc, names[static_cast<std::size_t>(point)],
                RECT{x - 35, y - reach - 3, x + 35, y - markerSize});
  char height[64];
  std::snprintf(height, sizeof height, "%.*lf", static_cast<int>(g_settings.linearPrecision),
                positions[static_cast<std::size_t>(point)].z);
  drawTextAtTop(dc, height, RECT{x - 35, y + markerSize, x + 35, y + reach});
  // The old pen and brush go back before the local ones are destroyed, since a GDI object must not
  // be deleted while it is selected.
  dc.SelectObject(oldPen);
  dc.SelectObject(oldBrush);
}

void CPreview::drawWhiteLine(CDC& dc, POINT a, POINT b) {
  CPen pen(PS_SOLID, 1, kPreviewInk);
  CPen* old = dc.SelectObject(&pen);
  dc.MoveTo(a.x, a.y);
  dc.LineTo(b.x, b.y);
  dc.SelectObject(old);
}

void CPreview::drawBrokenLine(CDC& dc, POINT p, POINT q) {
  const int sx = p.x + q.x, sy = p.y + q.y;
  // Both ends lie 5 percent off the midpoint, as 0.475 of the coordinate sum is 0.95 times the
  // mean: x 30 and 190 give 104 and 115 around 110. The y factors swap with the direction so that
  // each half ends on its own point's side; level lines keep their y.
  const int xa = toPixel(0.475 * sx), xb = toPixel(0.525 * sx);
  int ya = p.y, yb = p.y;
  if (p.y < q.y) {
    ya = toPixel(0.475 * sy), yb = toPixel(0.525 * sy);
  } else if (p.y > q.y) {
    ya = toPixel(0.525 * sy), yb = toPixel(0.475 * sy);
  }
  drawWhiteLine(dc, p, POINT{xa, ya});
  drawWhiteLine(dc, q, POINT{xb, yb});
  static constexpr POINT kBreak[9] = {{0, 8},   {2, 6},   {3, 4},   {2, 2}, {0, 0},
                                      {-2, -2}, {-3, -4}, {-2, -6}, {0, -8}};
  CPen pen(PS_SOLID, 1, kPreviewInk);
  CPen* old = dc.SelectObject(&pen);
  for (const POINT end : {POINT{xa, ya}, POINT{xb, yb}}) {
    POINT mark[9];
    for (int i = 0; i < 9; ++i) mark[i] = POINT{end.x + kBreak[i].x, end.y + kBreak[i].y};
    dc.Polyline(mark, 9);
  }
  dc.SelectObject(old);
}

std::array<POINT, 2> CPreview::drawSegmentLabels(CDC& dc, POINT p, POINT q, const std::string& slope,
                                                 const std::string& distance) const {
  // k places the shaft over the middle shaftPercent of the segment: 60 gives k = 0.25 and ends at
  // 20 and 80 percent. The offset (ox, oy) stands at right angles to the segment, above it when it
  // runs left to right. From (0, 50) to (100, 50) the shaft runs from (20, 40) to (80, 40).
  const double k = (100.0 - shaftPercent) / (100.0 + shaftPercent);
  const double length = std::hypot(q.x - p.x, q.y - p.y);
  const double f = length > 0 ? shaftOffset / length : 0.0;
  const double ox = f * (q.y - p.y), oy = f * (p.x - q.x);
  const double ax = (p.x + k * q.x) / (1 + k) + ox, ay = (p.y + k * q.y) / (1 + k) + oy;
  const double bx = (p.x + q.x / k) / (1 + 1 / k) + ox, by = (p.y + q.y / k) / (1 + 1 / k) + oy;
  const POINT a{toPixel(ax), toPixel(ay)}, b{toPixel(bx), toPixel(by)};
  drawWhiteLine(dc, a, b);
  dc.SetTextColor(kPreviewInk);
  const POINT m{(p.x + q.x) / 2, (p.y + q.y) / 2};
  RECT slopeBox{m.x - 25, m.y - 25, m.x + 25, m.y - 25 + 16};
  RECT distanceBox{m.x - 25, m.y + 10, m.x + 25, m.y + 10 + 16};
  if (q.x - p.x < 50) {
    // A steep segment: the two texts go to either side of it.
    const int shift = p.y < q.y ? 20 : -20;
    // A segment falling to the right has its shaft on the right, and the slope text follows it
    // there; a rising one mirrors this.
    slopeBox.left += shift, slopeBox.right += shift;
    distanceBox.left -= shift, distanceBox.right -= shift;
  }
  drawTextAtTop(dc, slope, slopeBox);
  drawTextAtTop(dc, distance, distanceBox);
  return {a, b};
}

void CPreview::drawArrowHead(CDC& dc, POINT a, POINT b, int segment) const {
  const double first = positions[static_cast<std::size_t>(segment)].z;
  const double second = positions[static_cast<std::size_t>(segment + 1)].z;
  // The tip goes to the lower end. Equal heights would put it at a, so DrawItem calls this only
  // when they differ.
  const bool tipAtB = second < first;
  const POINT tip = tipAtB ? b : a, tail = tipAtB ? a : b;
  POINT corners[2];
  // Different rows ensure a length above 0 for the division. The unit vector runs from tip to
  // tail, and the corners stand headHalfWidth to either side of the point headLength along it.
  if (a.y != b.y) {
    const double length = std::hypot(tail.x - tip.x, tail.y - tip.y);
    const double ux = (tail.x - tip.x) / length, uy = (tail.y - tip.y) / length;
    const double baseX = tip.x + headLength * ux, baseY = tip.y + headLength * uy;
    corners[0] = POINT{toPixel(baseX - headHalfWidth * uy), toPixel(baseY + headHalfWidth * ux)};
    corners[1] = POINT{toPixel(baseX + headHalfWidth * uy), toPixel(baseY - headHalfWidth * ux)};
  } else {
    // Level shafts take the half width from shaftOffset: 10 puts the corners 5 above and below.
    // Differing heights can still share a row when a third point stretches the height range.
    const int half = toPixel(shaftOffset) / 2;
    const int along = tipAtB ? -toPixel(headLength) : toPixel(headLength);
    corners[0] = POINT{tip.x + along, tip.y + half};
    corners[1] = POINT{tip.x + along, tip.y - half};
  }
  const POINT head[4] = {corners[0], tip, corners[1], corners[0]};
  dc.Polygon(head, 4);
}

void CPreview::updateDistanceText(int segment) {
  CSlopeCalc calc;
  calc.m_fixedLength = givenDistanceValue;
  const AcGePoint3d& p = positions[static_cast<std::size_t>(segment)];
  const AcGePoint3d& q = positions[static_cast<std::size_t>(segment + 1)];
  double length = 0.0;
  // pathLength is asked first, with the arc of the connection; calc.distance fills length only
  // when it answers false.
  if (!calc.pathLength(connectionId(segment), p, q, length)) calc.distance(p, q, length);
  formatDistance(length, distanceTexts[static_cast<std::size_t>(segment)]);
}

void CPreview::updateSlopeText(int segment) {
  CSlopeCalc calc;
  calc.m_fixedLength = givenDistanceValue;
  double slope = 0.0;
  calc.slopeOf(positions[static_cast<std::size_t>(segment)], positions[static_cast<std::size_t>(segment + 1)],
               slope, connectionId(segment));
  formatSlope(slope, slopeTexts[static_cast<std::size_t>(segment)],
              static_cast<int>(g_settings.linearPrecision));
}

void CPreview::DrawItem(LPDRAWITEMSTRUCT drawItem) {
  CDC& dc = *CDC::FromHandle(drawItem->hDC);
  RECT item = drawItem->rcItem;
  dc.DrawFrameControl(&item, DFC_BUTTON, DFCS_BUTTONPUSH);
  dc.FillSolidRect(&item, kPreviewBackground);
  const int width = item.right - item.left, height = item.bottom - item.top;
  const int w = width - 30, h = height - 30;
  if (pointCount == 2) {
    // The mask must match exactly. Otherwise a level placeholder with stations 0, 1 and 2 is
    // drawn, and the texts keep what they held before.
    if (pointMask == 3) {
      computeProfile();
      updateDistanceText(0);
      updateSlopeText(0);
    } else {
      profile = {ProfilePoint{0, 0}, ProfilePoint{1, 0}, ProfilePoint{2, 0}};
    }
  } else if (pointCount == 3) {
    if (pointMask == 7) {
      computeProfile();
      for (int segment : {0, 1}) {
        updateDistanceText(segment);
        updateSlopeText(segment);
      }
    } else {
      profile = {ProfilePoint{0, 0}, ProfilePoint{1, 0}, ProfilePoint{2, 0}};
    }
  }
  if (pointCount == 1) {
    drawPointMarker(dc, width / 2, height / 2, 0);
    return;
  }
  if (pointCount != 2 && pointCount != 3) return;
  const std::array<POINT, 3> s = mapProfile(profile, pointCount, w, h);
  for (int i = 0; i < pointCount; ++i)
    drawPointMarker(dc, s[static_cast<std::size_t>(i)].x, s[static_cast<std::size_t>(i)].y, i);
  for (int segment = 0; segment + 1 < pointCount; ++segment) {
    const POINT p = s[static_cast<std::size_t>(segment)], q = s[static_cast<std::size_t>(segment + 1)];
    if (pointCount == 2 && givenDistance)
      drawBrokenLine(dc, p, q);
    else
      drawWhiteLine(dc, p, q);
  }
  // Labels come in a loop of their own after the segment lines, so the second segment's line is
  // not drawn over the first one's texts.
  for (int segment = 0; segment + 1 < pointCount; ++segment) {
    const POINT p = s[static_cast<std::size_t>(segment)], q = s[static_cast<std::size_t>(segment + 1)];
    const auto shaft = drawSegmentLabels(dc, p, q, slopeTexts[static_cast<std::size_t>(segment)],
                                         distanceTexts[static_cast<std::size_t>(segment)]);
    if (positions[static_cast<std::size_t>(segment)].z != positions[static_cast<std::size_t>(segment + 1)].z)
      drawArrowHead(dc, shaft[0], shaft[1], segment);
  }
}
