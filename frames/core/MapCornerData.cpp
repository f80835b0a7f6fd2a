/*
 * Holds a turned rectangle twice: as base corner, width, height and angle, and as four corners
 * derived from them. The setters change one value and let Recalc rebuild the other three corners
 * about lowerLeft. Size, extents and offset are measured from the corners alone, so those must be
 * up to date first.
 */
#include "frames/core/MapCornerData.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "frames/core/FrameArchive.h"
#include "platform/cad/ge/Vector2d.h"

using namespace ov::frames;

bool CMapCornerData::operator==(const CMapCornerData& o) const {
  return lowerLeft == o.lowerLeft && upperLeft == o.upperLeft && lowerRight == o.lowerRight &&
         upperRight == o.upperRight && width == o.width && height == o.height && angle == o.angle;
}

void CMapCornerData::SetBasePoint(const CPoint2D& point) {
  lowerLeft = point;
  Recalc();
}

void CMapCornerData::SetWidth(double value) {
  width = value;
  Recalc();
}

void CMapCornerData::SetHeight(double value) {
  height = value;
  Recalc();
}

void CMapCornerData::SetAngle(double value) {
  angle = value;
  Recalc();
}

// Base (10, 20), width 100, height 50 and angle 0 give lowerRight (110, 20), upperRight (110, 70)
// and upperLeft (10, 70).
void CMapCornerData::Recalc() {
  const double up = angle + std::numbers::pi / 2;
  lowerRight = lowerLeft.Polar(angle, width);
  upperRight = lowerRight.Polar(up, height);
  upperLeft = lowerLeft.Polar(up, height);
}

void CMapCornerData::SetFrom3Points(CPoint2D base, CPoint2D along, CPoint2D third) {
  lowerLeft = base;
  angle = AcGeVector2d(along.x - base.x, along.y - base.y).angle();
  width = base.DistanceTo(along);
  // The third point supplies a distance only; Recalc sets the height at a right angle to the base
  // edge.
  height = base.DistanceTo(third);
  Recalc();
}

CPoint2D CMapCornerData::GetSize() const {
  return {lowerLeft.DistanceTo(lowerRight), lowerLeft.DistanceTo(upperLeft)};
}

CPoint2D CMapCornerData::GetMinPoint() const {
  // Once the rectangle is turned, any corner can be the lowest or leftmost, so all four are
  // compared.
  CPoint2D low(1e30, 1e30);
  for (const CPoint2D* p : {&lowerLeft, &upperLeft, &lowerRight, &upperRight}) {
    low.x = std::min(low.x, p->x);
    low.y = std::min(low.y, p->y);
  }
  return low;
}

CPoint2D CMapCornerData::GetMaxPoint() const {
  CPoint2D high(-1e30, -1e30);
  for (const CPoint2D* p : {&lowerLeft, &upperLeft, &lowerRight, &upperRight}) {
    high.x = std::max(high.x, p->x);
    high.y = std::max(high.y, p->y);
  }
  return high;
}

CMapCornerData CMapCornerData::Offset(double d) const {
  const double w = lowerLeft.DistanceTo(lowerRight);
  const double h = lowerRight.DistanceTo(upperRight);
  const double theta = AcGeVector2d(lowerRight.x - lowerLeft.x, lowerRight.y - lowerLeft.y).angle();
  // Places a point given along the rectangle's own sides. For the example in Recalc, d = 5 gives
  // lowerLeft (5, 15) and upperRight (115, 75).
  const auto place = [&](double x, double y) {
    CPoint2D p(x, y);
    p.Rotate(theta, 0, 0);
    return CPoint2D(p.x + lowerLeft.x, p.y + lowerLeft.y);
  };
  CMapCornerData out;
  out.lowerLeft = place(-d, -d);
  out.lowerRight = place(w + d, -d);
  out.upperRight = place(w + d, h + d);
  out.upperLeft = place(-d, h + d);
  return out;
}

void CMapCornerData::Serialize(CArchive& ar) {
  // Corners are stored beside the values they derive from, and loading does not recompute them.
  archiveDouble(ar, height);
  archiveDouble(ar, angle);
  archiveDouble(ar, width);
  lowerLeft.Serialize(ar);
  upperLeft.Serialize(ar);
  lowerRight.Serialize(ar);
  upperRight.Serialize(ar);
}
