#include "platform/cad/ge/Curve.h"

#include "platform/cad/ge/Plane.h"

double AcGeCurve2d::distanceTo(const AcGePoint2d& pnt, const AcGeTol& tol) const {
  return pnt.distanceTo(closestPointTo(pnt, tol));
}

bool AcGeCurve2d::isOn(const AcGePoint2d& pnt, const AcGeTol& tol) const {
  return distanceTo(pnt, tol) <= tol.equalPoint();
}

double AcGeCurve3d::distanceTo(const AcGePoint3d& pnt, const AcGeTol& tol) const {
  return pnt.distanceTo(closestPointTo(pnt, tol));
}

bool AcGeCurve3d::isOn(const AcGePoint3d& pnt, const AcGeTol& tol) const {
  return distanceTo(pnt, tol) <= tol.equalPoint();
}

std::unique_ptr<AcGeEntity3d> AcGeCurve3d::orthoProject(const AcGePlane& projectionPlane,
                                                        const AcGeTol& tol) const {
  return project(projectionPlane, projectionPlane.normal(), tol);
}
