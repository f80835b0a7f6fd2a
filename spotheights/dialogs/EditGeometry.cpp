/*
 * Each plan cut flattens its two points, builds a segment or a ray from them and lets cut()
 * intersect it with an axis-parallel line; the caller then keeps the coordinate that c does not
 * already give. slopeRaysMeet works in space instead: it tilts two opposite plan directions by the
 * slope angles and intersects the rays that start at the real heights. No state is kept between
 * calls.
 */
#include "spotheights/dialogs/EditGeometry.h"

#include <cmath>

#include "platform/cad/ge/LinearEntity2d.h"
#include "platform/cad/ge/LinearEntity3d.h"
#include "platform/cad/ge/Point2d.h"
#include "platform/cad/ge/Tolerance.h"
#include "platform/cad/ge/Vector2d.h"
#include "platform/cad/ge/Vector3d.h"

namespace {

AcGePoint2d planPoint(const AcGePoint3d& p) { return AcGePoint2d(p.x, p.y); }

// The line x = c (vertical) or y = c.
AcGeLine2d cuttingLine(bool vertical, double c) {
  return vertical ? AcGeLine2d(AcGePoint2d(c, 0.0), AcGeVector2d::kYAxis)
                  : AcGeLine2d(AcGePoint2d(0.0, c), AcGeVector2d::kXAxis);
}

std::optional<AcGePoint2d> cut(const AcGeLinearEnt2d& line, bool vertical, double c) {
  if (line.direction().length() < AcGeContext::gTol.equalPoint()) return std::nullopt;
  AcGePoint2d at;
  if (!line.intersectWith(cuttingLine(vertical, c), at)) return std::nullopt;
  return at;
}

}  // namespace

std::optional<double> segmentYAtX(const AcGePoint3d& A, const AcGePoint3d& B, double c) {
  const auto at = cut(AcGeLineSeg2d(planPoint(A), planPoint(B)), true, c);
  if (!at) return std::nullopt;
  return at->y;
}

std::optional<double> segmentXAtY(const AcGePoint3d& A, const AcGePoint3d& B, double c) {
  const auto at = cut(AcGeLineSeg2d(planPoint(A), planPoint(B)), false, c);
  if (!at) return std::nullopt;
  return at->x;
}

std::optional<double> rayXAtY(const AcGePoint3d& A, const AcGePoint3d& B, double c) {
  const auto at = cut(AcGeRay2d(planPoint(A), planPoint(B)), false, c);
  if (!at) return std::nullopt;
  return at->x;
}

std::optional<double> rayYAtX(const AcGePoint3d& A, const AcGePoint3d& B, double c) {
  const auto at = cut(AcGeRay2d(planPoint(A), planPoint(B)), true, c);
  if (!at) return std::nullopt;
  return at->y;
}

// With slopes 0.1 and 0.1 and turnDown false, A (0, 0, 0) and B (10, 0, 0) give the meeting point
// (5, 0, 0.5).
std::optional<AcGePoint3d> slopeRaysMeet(const AcGePoint3d& A, const AcGePoint3d& B, double slopeA,
                                         double slopeB, bool turnDown) {
  const AcGePoint3d a(A.x, A.y, 0.0), b(B.x, B.y, 0.0);
  AcGeVector3d dA = b - a, dB = a - b;
  // Points one above the other have no plan direction to normalise or to turn, so they give
  // nothing.
  if (dA.length() < AcGeContext::gTol.equalPoint()) return std::nullopt;
  dA = dA.normal();
  dB = dB.normal();
  // dA and dB are opposite, so their axes are too; that is why one sign change serves both rays
  // and equal slopes climb or fall alike.
  AcGeVector3d nA = dA.perpVector(), nB = dB.perpVector();
  if (!turnDown) {
    nA = -nA;
    nB = -nB;
  }
  dA.rotateBy(std::atan(slopeA), nA);
  dB.rotateBy(std::atan(slopeB), nB);
  AcGePoint3d meet;
  if (!AcGeRay3d(A, dA).intersectWith(AcGeRay3d(B, dB), meet)) return std::nullopt;
  // Grades that meet at an outer point would put the middle point onto it,
  // and the two points would merge: that is no place between them.
  const AcGePoint3d m(meet.x, meet.y, 0.0);
  // a, b and m all have z = 0, so a meeting point straight above A counts as A.
  const double tolerance = AcGeContext::gTol.equalPoint();
  if (m.distanceTo(a) < tolerance || m.distanceTo(b) < tolerance) return std::nullopt;
  return meet;
}
