// The three-centre compound curve of a right turn: end arcs of 15.75 and
// 20.25 degrees with radii ratio1*R and ratio3*R, the middle arc of radius
// R takes the rest of the deflection. The layout is derived from the radii
// and angles, so every ratio gives arcs that match their labels; with the
// ratios 2 and 3 it equals the classic 2R : R : 3R constants.
#pragma once

#include "platform/cad/ge/Point3d.h"
#include "platform/cad/ge/Vector3d.h"

namespace trf {

struct ThreeCentreCurve {
  static constexpr double kGamma1 = 0.2748893571891069;  // 15.75 degrees
  static constexpr double kGamma3 = 0.3534291735288517;  // 20.25 degrees

  double r1 = 0.0, r = 0.0, r3 = 0.0;
  double gamma2 = 0.0;
  double tin = 0.0;   // corner -> first tangent point along the entry edge
  double tout = 0.0;  // corner -> last tangent point along the exit edge
  // The chords of the end arcs in the turn's own frame: x along the entry
  // direction of travel, y to its left.
  double chord1x = 0.0, chord1y = 0.0;
  double chord3x = 0.0, chord3y = 0.0;

  // False when the deflection (radians) is at most 36 degrees or a radius
  // is not positive.
  bool Layout(double radius, double ratio1, double ratio3, double deflection);
};

}  // namespace trf
