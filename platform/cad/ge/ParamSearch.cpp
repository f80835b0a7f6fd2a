#include "platform/cad/ge/ParamSearch.h"

#include <algorithm>
#include <cmath>

namespace ov::ge_detail {

double minimizeOnInterval(const std::function<double(double)>& f, double lo, double hi, int samples) {
  if (!(hi > lo)) return lo;
  samples = std::max(samples, 2);
  const double step = (hi - lo) / samples;
  int best = 0;
  double bestValue = f(lo);
  for (int i = 1; i <= samples; ++i) {
    const double value = f(i == samples ? hi : lo + step * i);
    if (value < bestValue) {
      bestValue = value;
      best = i;
    }
  }
  double a = std::max(lo, lo + step * (best - 1));
  double b = std::min(hi, lo + step * (best + 1));
  const double kInvPhi = 0.6180339887498949;
  double c = b - (b - a) * kInvPhi;
  double d = a + (b - a) * kInvPhi;
  double fc = f(c);
  double fd = f(d);
  for (int i = 0; i < 200 && (b - a) > 1e-15 * (1.0 + std::fabs(a) + std::fabs(b)); ++i) {
    if (fc < fd) {
      b = d;
      d = c;
      fd = fc;
      c = b - (b - a) * kInvPhi;
      fc = f(c);
    } else {
      a = c;
      c = d;
      fc = fd;
      d = a + (b - a) * kInvPhi;
      fd = f(d);
    }
  }
  const double mid = 0.5 * (a + b);
  // The scan's best sample may still beat the refined bracket (a minimum
  // sitting on an interval end).
  const double sampleParam = best == samples ? hi : lo + step * best;
  return f(mid) <= bestValue ? mid : sampleParam;
}

double integrate(const std::function<double(double)>& f, double lo, double hi, int pieces) {
  static const double kNodes[4] = {0.1834346424956498, 0.5255324099163290, 0.7966664774136267,
                                   0.9602898564975363};
  static const double kWeights[4] = {0.3626837833783620, 0.3137066458778873, 0.2223810344533745,
                                     0.1012285362903763};
  pieces = std::max(pieces, 1);
  const double width = (hi - lo) / pieces;
  double sum = 0.0;
  for (int p = 0; p < pieces; ++p) {
    const double center = lo + width * (p + 0.5);
    const double half = 0.5 * width;
    for (int k = 0; k < 4; ++k) {
      sum += kWeights[k] * (f(center - half * kNodes[k]) + f(center + half * kNodes[k])) * half;
    }
  }
  return sum;
}

}  // namespace ov::ge_detail
