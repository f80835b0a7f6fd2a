// Comparisons of points and vectors for the geometry tests, with messages
// that show both values.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "platform/cad/ge/Geometry.h"

namespace ge_test {

inline constexpr double kPi = AcGe::kPi;

inline std::string text(const AcGePoint2d& p) {
  std::ostringstream s;
  s.precision(17);
  s << "(" << p.x << ", " << p.y << ")";
  return s.str();
}

inline std::string text(const AcGePoint3d& p) {
  std::ostringstream s;
  s.precision(17);
  s << "(" << p.x << ", " << p.y << ", " << p.z << ")";
  return s.str();
}

inline std::string text(const AcGeVector2d& v) { return text(AcGePoint2d(v.x, v.y)); }
inline std::string text(const AcGeVector3d& v) { return text(AcGePoint3d(v.x, v.y, v.z)); }

template <typename T>
::testing::AssertionResult near(const T& actual, const T& expected, double eps = 1e-9) {
  if ((actual - expected).length() <= eps) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << text(actual) << " is not within " << eps << " of " << text(expected);
}

inline ::testing::AssertionResult near(const AcGePoint2d& actual, const AcGePoint2d& expected,
                                       double eps = 1e-9) {
  if (actual.distanceTo(expected) <= eps) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << text(actual) << " is not within " << eps << " of " << text(expected);
}

inline ::testing::AssertionResult near(const AcGePoint3d& actual, const AcGePoint3d& expected,
                                       double eps = 1e-9) {
  if (actual.distanceTo(expected) <= eps) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << text(actual) << " is not within " << eps << " of " << text(expected);
}

// Sets the global tolerance for one test and puts the old one back.
class ScopedGlobalTol {
 public:
  explicit ScopedGlobalTol(const AcGeTol& tol) : saved_(AcGeContext::gTol) { AcGeContext::gTol = tol; }
  ~ScopedGlobalTol() { AcGeContext::gTol = saved_; }
  ScopedGlobalTol(const ScopedGlobalTol&) = delete;
  ScopedGlobalTol& operator=(const ScopedGlobalTol&) = delete;

 private:
  AcGeTol saved_;
};

}  // namespace ge_test
