// What the database's setters check before they change anything: a number
// no drawing can hold (NaN, infinite) is refused with eInvalidInput, as the
// host refuses other invalid input.
#pragma once

#include <cmath>
#include <vector>

#include "platform/cad/ge/Point2d.h"
#include "platform/cad/ge/Point3d.h"
#include "platform/cad/ge/Vector3d.h"

namespace ov::db {

inline bool finiteInput(double v) { return std::isfinite(v); }
inline bool finiteInput(const AcGePoint2d& p) { return std::isfinite(p.x) && std::isfinite(p.y); }
inline bool finiteInput(const AcGePoint3d& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}
inline bool finiteInput(const AcGeVector3d& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
template <class T>
bool finiteInput(const std::vector<T>& values) {
  for (const T& v : values)
    if (!finiteInput(v)) return false;
  return true;
}

template <class... T>
bool allFiniteInput(const T&... values) {
  return (finiteInput(values) && ...);
}

}  // namespace ov::db
