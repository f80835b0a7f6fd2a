/*
 * Does the arithmetic of points and converts point and colour records to their stored and drawn
 * forms. Points travel as raw doubles through the archive and as "x ; y" text through Format and
 * Parse, while a colour ends as the host's colour value.
 */
#include "frames/core/FrameGeometry.h"

#include <cmath>
#include <numbers>

#include "frames/core/FrameArchive.h"
#include "framework/ColorValue.h"
#include "platform/cad/db/Color.h"

using namespace ov::frames;

IMPLEMENT_DYNAMIC(CGeometry, CObject)
IMPLEMENT_DYNAMIC(CPoint2D, CGeometry)

double CGeometry::Distance(const CObject&) const { return -1.0; }

CPoint2D& CPoint2D::operator+=(const CPoint2D& other) {
  x += other.x;
  y += other.y;
  return *this;
}

double CPoint2D::DistanceTo(const CPoint2D& other) const { return std::hypot(other.x - x, other.y - y); }

// The runtime class is checked before the cast, so another kind of object yields -1.0.
double CPoint2D::Distance(const CObject& other) const {
  if (!other.IsKindOf(RUNTIME_CLASS(CPoint2D))) return -1.0;
  return DistanceTo(static_cast<const CPoint2D&>(other));
}

// The arctangent covers only a half turn, so targets below this point get π added: for dx 1, dy -1
// it is π/2 + π/4 + π = 7π/4. A dy of zero becomes a tiny positive number, which avoids the
// division by zero and gives 0 to the right and π to the left.
double CPoint2D::AngleTo(const CPoint2D& other) const {
  if (DistanceTo(other) <= 0.01) return -1.0;
  double dy = other.y - y;
  const double dx = other.x - x;
  if (dy == 0.0) dy = 1e-27;
  double a = std::numbers::pi / 2 - std::atan(dx / dy);
  if (dy < 0) a += std::numbers::pi;
  return a;
}

CPoint2D CPoint2D::Polar(double angle, double distance) const {
  return {x + std::cos(angle) * distance, y + std::sin(angle) * distance};
}

CPoint2D& CPoint2D::Rotate(double angle, double cx, double cy) {
  const double c = std::cos(angle), s = std::sin(angle);
  // Both results are taken from the old x and y before either is overwritten.
  const double nx = cx + c * (x - cx) - s * (y - cy);
  const double ny = cy + s * (x - cx) + c * (y - cy);
  x = nx;
  y = ny;
  return *this;
}

POINT CPoint2D::ToCPoint() const { return POINT{static_cast<LONG>(x), static_cast<LONG>(y)}; }

void CPoint2D::Serialize(CArchive& ar) {
  archiveDouble(ar, x);
  archiveDouble(ar, y);
}

std::string CPoint2D::Format() const { return lengthText(x, 6) + " ; " + lengthText(y, 6); }

void CPoint2D::Parse(const std::string& text) {
  const std::size_t semicolon = text.find(';');
  if (semicolon == std::string::npos) return;
  x = leadingNumber(text.substr(0, semicolon));
  y = leadingNumber(text.substr(semicolon + 1));
}

CPoint2D toCPoint2D(const AcGePoint2d& point) { return {point.x, point.y}; }

bool CColorData::operator==(const CColorData& other) const {
  return byLayer == other.byLayer && code == other.code && bookName == other.bookName &&
         colorName == other.colorName;
}

void CColorData::Serialize(CArchive& ar) {
  archiveInt(ar, byLayer);
  archiveInt(ar, code);
  archiveString(ar, bookName);
  archiveString(ar, colorName);
}

bool CColorData::HasOwnColor() const {
  return byLayer == 0 && (code != 0 || !bookName.empty() || !colorName.empty());
}

void CColorData::ToAcCmColor(AcCmColor& color) const {
  // Index 256 is ByLayer, set first so that the early return leaves that and not the caller's
  // earlier colour.
  color.setColorIndex(256);
  if (byLayer != 0) return;
  cColorValue value = cColorValue::FromCode(static_cast<std::uint32_t>(code));
  value.SetNames(bookName, colorName);
  value.Resolve(color);
}
