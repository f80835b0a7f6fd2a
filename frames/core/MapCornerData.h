// The map area: a rectangle in model space, possibly turned. Corners in
// drawing units; the angle (radians) is the direction of the lower edge.
#pragma once

#include "frames/core/FrameGeometry.h"

class CMapCornerData : public CObject {
 public:
  CMapCornerData() = default;
  CMapCornerData(const CMapCornerData&) = default;
  CMapCornerData& operator=(const CMapCornerData&) = default;
  bool operator==(const CMapCornerData& other) const;
  bool operator!=(const CMapCornerData& other) const { return !(*this == other); }

  void SetBasePoint(const CPoint2D& point);
  void SetWidth(double value);
  void SetHeight(double value);
  void SetAngle(double value);
  // The corners from the lower left one, width, height and angle.
  void Recalc();
  // Lower left = base, angle and width towards along, height = distance to
  // third (a plain distance).
  void SetFrom3Points(CPoint2D base, CPoint2D along, CPoint2D third);
  // (lower left–lower right, lower left–upper left) from the corners.
  CPoint2D GetSize() const;
  CPoint2D GetMinPoint() const;
  CPoint2D GetMaxPoint() const;
  // The area grown by d on every side (corners only; width, height, angle 0).
  CMapCornerData Offset(double d) const;

  void Serialize(CArchive& ar) override;

  CPoint2D lowerLeft;
  CPoint2D upperLeft;
  CPoint2D lowerRight;
  CPoint2D upperRight;
  double width = 0;
  double height = 0;
  double angle = 0;
};
