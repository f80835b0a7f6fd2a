// The tolerance model of the geometry library: AcGeTol carries the two
// tolerances every comparison uses (points: distance; vectors: direction),
// and AcGeContext::gTol is the process-wide default that callers may change.
#pragma once

class AcGeTol {
 public:
  constexpr AcGeTol() = default;
  constexpr AcGeTol(double equalPoint, double equalVector)
      : equalPoint_(equalPoint), equalVector_(equalVector) {}

  // Two points are equal when their distance is at most this value.
  double equalPoint() const { return equalPoint_; }
  // Two unit directions are equal (parallel, perpendicular ...) when they
  // differ by at most this value.
  double equalVector() const { return equalVector_; }

  void setEqualPoint(double value) { equalPoint_ = value; }
  void setEqualVector(double value) { equalVector_ = value; }

  static constexpr double kDefault = 1e-10;

 private:
  double equalPoint_ = kDefault;
  double equalVector_ = kDefault;
};

struct AcGeContext {
  // The default tolerance of every call that takes none.
  static AcGeTol gTol;
};
