// Short points for the tests' tables of coordinates: P(x, y) lies in the
// plan, P(x, y, z) at height z.
#pragma once

#include "platform/cad/ge/Point3d.h"

namespace trf::test {

inline AcGePoint3d P(double x, double y, double z = 0.0) { return AcGePoint3d(x, y, z); }

}  // namespace trf::test
