// The smallest frame records: the geometry base CGeometry, the 2-D point
// CPoint2D (drawing units; angles in radians counter-clockwise from +x) and
// the persisted colour CColorData.
#pragma once

#include <cstdint>
#include <string>

#include "platform/cad/ge/Point2d.h"
#include "platform/mfc/Object.h"
#include "platform/win/WinTypes.h"

class AcCmColor;

class CGeometry : public CObject {
  DECLARE_DYNAMIC(CGeometry)
 public:
  CGeometry() = default;
  CGeometry(const CGeometry&) = default;
  CGeometry& operator=(const CGeometry&) = default;
  // -1.0: a plain geometry has no distance to anything.
  virtual double Distance(const CObject& other) const;
};

class CPoint2D : public CGeometry {
  DECLARE_DYNAMIC(CPoint2D)
 public:
  CPoint2D() = default;
  CPoint2D(double px, double py) : x(px), y(py) {}
  CPoint2D(const CPoint2D&) = default;
  CPoint2D& operator=(const CPoint2D&) = default;

  CPoint2D& operator+=(const CPoint2D& other);
  // Equal within 1e-9 (the records' doubles compare exactly; points do not).
  bool operator==(const CPoint2D& other) const { return DistanceTo(other) <= 1e-9; }
  bool operator!=(const CPoint2D& other) const { return !(*this == other); }
  CPoint2D operator*(double factor) const { return {x * factor, y * factor}; }

  double DistanceTo(const CPoint2D& other) const;
  // The distance to another point (or derived object), else -1.0.
  double Distance(const CObject& other) const override;
  // Direction to the other point in [0, 2π); -1.0 when 0.01 or less apart.
  double AngleTo(const CPoint2D& other) const;
  CPoint2D Polar(double angle, double distance) const;
  // Turns this point in place about (cx, cy).
  CPoint2D& Rotate(double angle, double cx, double cy);
  // Truncated toward zero, for the preview.
  POINT ToCPoint() const;

  void Serialize(CArchive& ar) override;
  // "%f ; %f".
  std::string Format() const;
  // Reads "x;y" (see Format); without a ';' the point keeps its values.
  void Parse(const std::string& text);

  double x = 0;
  double y = 0;
};

CPoint2D toCPoint2D(const AcGePoint2d& point);

class CColorData : public CObject {
 public:
  CColorData() = default;
  CColorData(const CColorData&) = default;
  CColorData& operator=(const CColorData&) = default;
  // Names compare case-sensitively.
  bool operator==(const CColorData& other) const;
  bool operator!=(const CColorData& other) const { return !(*this == other); }

  void Serialize(CArchive& ar) override;
  // The colour a builder gives a new entity: ByLayer when the flag is set,
  // else the framework colour value of code and names.
  void ToAcCmColor(AcCmColor& color) const;
  // A colour chosen for the element: neither by layer nor the record's
  // untouched default (code 0 without names, which no choice gives: ByLayer
  // and ByBlock both set the flag). Without one the element takes the
  // colour of its layer.
  bool HasOwnColor() const;

  std::int32_t byLayer = 0;
  std::int32_t code = 0;
  std::string bookName;
  std::string colorName;
};
