#include "platform/cad/ge/ArcAngles.h"

#include <cmath>

#include "platform/cad/ge/Codes.h"

namespace ov::ge_detail {

namespace {

double intoTurnFrom(double angle, double start) {
  double a = start + std::fmod(angle - start, AcGe::kTwoPi);
  if (a < start) a += AcGe::kTwoPi;
  if (a >= start + AcGe::kTwoPi) a -= AcGe::kTwoPi;
  return a;
}

}  // namespace

double normalizedEndAngle(double startAngle, double endAngle) {
  double sweep = endAngle - startAngle;
  if (sweep > AcGe::kTwoPi) {
    sweep = std::fmod(sweep, AcGe::kTwoPi);
    if (sweep == 0.0) sweep = AcGe::kTwoPi;
  } else if (sweep < 0.0) {
    sweep = std::fmod(sweep, AcGe::kTwoPi) + AcGe::kTwoPi;
  }
  return startAngle + sweep;
}

double angleOnArc(double angle, double startAngle, double endAngle) {
  const double a = intoTurnFrom(angle, startAngle);
  if (a <= endAngle) return a;
  const double pastEnd = a - endAngle;
  const double beforeStart = startAngle + AcGe::kTwoPi - a;
  return beforeStart < pastEnd ? a - AcGe::kTwoPi : a;
}

bool isAngleWithin(double angle, double startAngle, double endAngle) {
  return intoTurnFrom(angle, startAngle) <= endAngle;
}

}  // namespace ov::ge_detail
