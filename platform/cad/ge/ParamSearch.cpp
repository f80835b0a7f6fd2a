#include "platform/cad/ge/ParamSearch.h"

#include <algorithm>

namespace ov::ge_detail {

double minimizeOnInterval(const std::function<double(double)>& f, const std::function<double(double)>& slope,
                          double lo, double hi, int samples) {
  if (!(hi > lo)) return lo;
  samples = std::max(samples, 2);
  const double step = (hi - lo) / samples;
  auto sampleAt = [&](int i) { return i == samples ? hi : lo + step * i; };
  int best = 0;
  double bestValue = f(lo);
  for (int i = 1; i <= samples; ++i) {
    const double value = f(sampleAt(i));
    if (value < bestValue) {
      bestValue = value;
      best = i;
    }
  }
  double a = sampleAt(std::max(0, best - 1));
  double b = sampleAt(std::min(samples, best + 1));
  // A minimum inside the bracket is where the slope turns from falling to
  // rising; without such a turn the best sample (an interval end) stands.
  if (!(slope(a) < 0.0 && slope(b) > 0.0)) return sampleAt(best);
  for (int i = 0; i < 200; ++i) {
    const double mid = 0.5 * (a + b);
    if (mid <= a || mid >= b) break;
    (slope(mid) > 0.0 ? b : a) = mid;
  }
  const double found = 0.5 * (a + b);
  return f(found) <= bestValue ? found : sampleAt(best);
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
