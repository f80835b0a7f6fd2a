#include "traffic/curves/ThreeCentreCurve.h"

#include <cmath>

namespace trf {

namespace {

// The chord of an arc of radius r and angle g turning right, starting at
// heading h (radians, counter-clockwise from x).
void chord(double r, double g, double h, double& x, double& y) {
  const double length = 2.0 * r * std::sin(g / 2.0);
  x = length * std::cos(h - g / 2.0);
  y = length * std::sin(h - g / 2.0);
}

}  // namespace

bool ThreeCentreCurve::Layout(double radius, double ratio1, double ratio3, double deflection) {
  r = radius;
  r1 = ratio1 * radius;
  r3 = ratio3 * radius;
  gamma2 = deflection - kGamma1 - kGamma3;
  if (!(r > 0.0 && r1 > 0.0 && r3 > 0.0) || !(gamma2 > 0.0) || !std::isfinite(r1 + r3)) return false;
  double c2x = 0.0, c2y = 0.0;
  chord(r1, kGamma1, 0.0, chord1x, chord1y);
  chord(r, gamma2, -kGamma1, c2x, c2y);
  chord(r3, kGamma3, -kGamma1 - gamma2, chord3x, chord3y);
  // From the first to the last tangent point; the corner lies tin ahead of
  // the first and tout behind the last along the exit direction.
  const double vx = chord1x + c2x + chord3x;
  const double vy = chord1y + c2y + chord3y;
  tout = -vy / std::sin(deflection);
  tin = vx - tout * std::cos(deflection);
  return std::isfinite(tin) && std::isfinite(tout);
}

}  // namespace trf
