#include "platform/cad/ge/Polyline3d.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/cad/ge/LinearEntity3d.h"
#include "platform/cad/ge/Matrix3d.h"
#include "platform/cad/ge/Plane.h"

AcGePoint3d AcGePolyline3d::fitPointAt(int index) const {
  if (index < 0 || index >= numFitPoints()) return AcGePoint3d::kOrigin;
  return points_[static_cast<size_t>(index)];
}

AcGePolyline3d& AcGePolyline3d::setFitPointAt(int index, const AcGePoint3d& point) {
  if (index >= 0 && index < numFitPoints()) points_[static_cast<size_t>(index)] = point;
  return *this;
}

bool AcGePolyline3d::isOn(const AcGePoint3d& pnt, const AcGeTol& tol) const {
  return !points_.empty() && AcGeCurve3d::isOn(pnt, tol);
}

AcGePoint3d AcGePolyline3d::closestPointTo(const AcGePoint3d& pnt, const AcGeTol& tol) const {
  return evalPoint(paramOf(pnt, tol));
}

AcGePoint3d AcGePolyline3d::projClosestPointTo(const AcGePoint3d& pnt, const AcGeVector3d& projectDirection,
                                               const AcGeTol& tol) const {
  if (points_.empty()) return pnt;
  if (points_.size() == 1 || projectDirection.isZeroLength(tol)) return closestPointTo(pnt, tol);
  const AcGeVector3d view = projectDirection.normal(tol);
  AcGePoint3d best = points_.front();
  double bestDistance = std::numeric_limits<double>::infinity();
  for (size_t i = 0; i + 1 < points_.size(); ++i) {
    const AcGePoint3d candidate =
        AcGeLineSeg3d(points_[i], points_[i + 1]).projClosestPointTo(pnt, projectDirection, tol);
    const double distance = (candidate - pnt).orthoProject(view).length();
    if (distance < bestDistance) {
      bestDistance = distance;
      best = candidate;
    }
  }
  return best;
}

double AcGePolyline3d::paramOf(const AcGePoint3d& pnt, const AcGeTol& tol) const {
  if (points_.size() < 2) return 0.0;
  double bestParam = 0.0;
  double bestDistance = std::numeric_limits<double>::infinity();
  for (size_t i = 0; i + 1 < points_.size(); ++i) {
    const AcGeLineSeg3d segment(points_[i], points_[i + 1]);
    const AcGePoint3d candidate = segment.closestPointTo(pnt, tol);
    const double distance = candidate.distanceTo(pnt);
    if (distance < bestDistance) {
      bestDistance = distance;
      bestParam = static_cast<double>(i) + std::clamp(segment.paramOf(candidate, tol), 0.0, 1.0);
    }
  }
  return bestParam;
}

AcGePoint3d AcGePolyline3d::evalPoint(double param) const {
  if (points_.empty()) return AcGePoint3d::kOrigin;
  if (points_.size() == 1) return points_.front();
  const double last = static_cast<double>(points_.size() - 2);
  const double segment = std::clamp(std::floor(param), 0.0, last);
  const size_t i = static_cast<size_t>(segment);
  return points_[i] + (points_[i + 1] - points_[i]) * (param - segment);
}

double AcGePolyline3d::length(double fromParam, double toParam, double) const {
  if (points_.size() < 2) return 0.0;
  const double lo = std::min(fromParam, toParam);
  const double hi = std::max(fromParam, toParam);
  const size_t segments = points_.size() - 1;
  double total = 0.0;
  for (size_t i = 0; i < segments; ++i) {
    // The first and last segments carry the parameters beyond the ends.
    const double from = i == 0 ? -std::numeric_limits<double>::infinity() : static_cast<double>(i);
    const double to =
        i + 1 == segments ? std::numeric_limits<double>::infinity() : static_cast<double>(i + 1);
    const double overlap = std::min(hi, to) - std::max(lo, from);
    if (overlap > 0.0) total += overlap * points_[i].distanceTo(points_[i + 1]);
  }
  return total;
}

AcGePolyline3d& AcGePolyline3d::transformBy(const AcGeMatrix3d& mat) {
  for (AcGePoint3d& p : points_) p.transformBy(mat);
  return *this;
}

std::unique_ptr<AcGeEntity3d> AcGePolyline3d::project(const AcGePlane& projectionPlane,
                                                      const AcGeVector3d& projectDirection,
                                                      const AcGeTol& tol) const {
  if (!projectionPlane.isValid(tol) || projectDirection.isZeroLength(tol) ||
      projectDirection.isPerpendicularTo(projectionPlane.normal(), tol))
    return nullptr;
  AcGePoint3dArray projected;
  projected.reserve(points_.size());
  for (const AcGePoint3d& p : points_) projected.push_back(p.project(projectionPlane, projectDirection));
  return std::make_unique<AcGePolyline3d>(projected);
}
