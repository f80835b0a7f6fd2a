/*
 * Turns a row of plane points into cubic pieces and evaluates them. computeSplineCoefficients
 * checks the points, fills the parameters t unless they are given, and runs the open or the
 * periodic solver for x and then for y over the same t. Either solver sets up equations for the c
 * values alone and leaves b and d to finishCoefficients, which needs the whole of c first.
 * Failures travel up as numbers, shifted by offsets on the way so that x and y can be told apart.
 */
#include "curveruler/SplineMath.h"

#include <cmath>
#include <new>
#include <vector>

namespace spn {

namespace {

// Work memory that reports a failed allocation instead of throwing.
bool allocate(std::vector<double>& v, int n) {
  try {
    // A negative count cast to size_t would be huge and raise length_error, which the catch below
    // does not take, so the size is at least 1.
    v.assign(static_cast<std::size_t>(n > 0 ? n : 1), 0.0);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

// b and d of every interval from the c values (c_i is half the second derivative).
void finishCoefficients(int m, const double* t, const double* a, double* b, const double* c, double* d) {
  for (int i = 0; i < m; ++i) {
    const double h = t[i + 1] - t[i];
    // b makes the piece reach a[i+1] at s = h, and d lets c run linearly to c[i+1], so c must be
    // filled up to index m. With h = sqrt(2), a from 0 to 1 and c from 0 to -0.75, b is about
    // 1.061 and d about -0.177.
    b[i] = (a[i + 1] - a[i]) / h - h * (2 * c[i] + c[i + 1]) / 3;
    d[i] = (c[i + 1] - c[i]) / (3 * h);
  }
}

}  // namespace

double machineEpsilon() {
  // volatile forces the sum into a double; in a wider register the loop would run on. It ends at
  // 2^-53, where 1 + e rounds back to 1, hence the doubling at the return.
  volatile double e = 1.0;
  volatile double sum = 0.0;
  do {
    e = e / 2;
    sum = 1.0 + e;
  } while (sum != 1.0);
  return 2 * e;
}

int solveTridiagonal(int n, double* lower, double* diagonal, double* upper, double* right, bool decomposed) {
  if (n < 2) return 1;
  const double eps = machineEpsilon();
  // With decomposed set, lower must still hold the multipliers and diagonal the pivots of an
  // earlier call; only right is new.
  if (!decomposed) {
    for (int i = 1; i < n; ++i) {
      if (std::fabs(diagonal[i - 1]) < eps) return 2;
      lower[i] /= diagonal[i - 1];
      diagonal[i] -= lower[i] * upper[i - 1];
    }
  }
  if (std::fabs(diagonal[n - 1]) < eps) return 2;
  for (int i = 1; i < n; ++i) right[i] -= lower[i] * right[i - 1];
  right[n - 1] /= diagonal[n - 1];
  for (int i = n - 2; i >= 0; --i) right[i] = (right[i] - upper[i] * right[i + 1]) / diagonal[i];
  return 0;
}

int solveCyclicTridiagonal(int n, double* lower, double* diagonal, double* upper, double lowerCorner,
                           double upperCorner, double* right) {
  if (n < 3) return 1;
  const double eps = machineEpsilon();
  const int last = n - 1;
  // The last column and the last row fill in during the elimination.
  std::vector<double> column(static_cast<std::size_t>(n), 0.0), row(static_cast<std::size_t>(n), 0.0);
  column[0] = upperCorner;
  column[last - 1] = upper[last - 1];
  row[0] = lowerCorner;
  row[last - 1] = lower[last];
  double lastPivot = diagonal[last];
  for (int i = 0; i < last; ++i) {
    if (std::fabs(diagonal[i]) < eps) return 2;
    if (i + 1 < last) {
      const double f = lower[i + 1] / diagonal[i];
      diagonal[i + 1] -= f * upper[i];
      column[i + 1] -= f * column[i];
      right[i + 1] -= f * right[i];
    }
    // Clearing entry i of the last row carries upper[i] into its entry i + 1, so the row has to be
    // updated before the next pass.
    const double g = row[i] / diagonal[i];
    if (i + 1 < last) row[i + 1] -= g * upper[i];
    lastPivot -= g * column[i];
    right[last] -= g * right[i];
  }
  if (std::fabs(lastPivot) < eps) return 2;
  right[last] /= lastPivot;
  // upper[last-1] and column[last-1] are the same matrix element, so it is subtracted once here,
  // while the rows above have two separate terms.
  right[last - 1] = (right[last - 1] - column[last - 1] * right[last]) / diagonal[last - 1];
  for (int i = last - 2; i >= 0; --i)
    right[i] = (right[i] - upper[i] * right[i + 1] - column[i] * right[last]) / diagonal[i];
  return 0;
}

int solveOpenSpline(int n, const double* t, const double* a, double startValue, double endValue,
                    int endCondition, double* b, double* c, double* d) {
  const int m = n - 1;
  std::vector<double> h, lower, diagonal, upper, right;
  if (!allocate(h, n) || !allocate(lower, m) || !allocate(diagonal, m) || !allocate(upper, m) ||
      !allocate(right, m))
    return 3;
  for (int i = 0; i < m; ++i) h[i] = t[i + 1] - t[i];
  for (int k = 0; k + 1 < m; ++k) {
    lower[k] = h[k];
    upper[k] = h[k + 1];
    diagonal[k] = 2 * (h[k] + h[k + 1]);
    right[k] = 3 * ((a[k + 2] - a[k + 1]) / h[k + 1] - (a[k + 1] - a[k]) / h[k]);
  }
  if (endCondition == kOpenCurve) {
    // c_0 and c_m are known, half the given second derivatives, so their products with h move to
    // the right-hand side.
    right[0] -= startValue * h[0] / 2;
    right[m - 2] -= endValue * h[m - 1] / 2;
  }
  // Three points leave a single unknown, and solveTridiagonal refuses fewer than 2 equations.
  if (m - 1 == 1) {
    c[1] = right[0] / diagonal[0];
  } else {
    const int r = solveTridiagonal(m - 1, lower.data(), diagonal.data(), upper.data(), right.data(), false);
    if (r != 0) return r + 3;
    for (int k = 0; k + 1 < m; ++k) c[k + 1] = right[k];
  }
  c[0] = startValue / 2;
  c[m] = endValue / 2;
  finishCoefficients(m, t, a, b, c, d);
  return 0;
}

int solvePeriodicSpline(int n, const double* t, const double* a, double* b, double* c, double* d) {
  const int m = n - 1;
  std::vector<double> lower, diagonal, upper, right, h;
  if (!allocate(lower, m) || !allocate(diagonal, m) || !allocate(right, m + 1) || !allocate(upper, m) ||
      !allocate(h, m))
    return 5;
  for (int i = 0; i < m; ++i) {
    if (t[i + 1] <= t[i]) return 6;
    h[i] = t[i + 1] - t[i];
  }
  if (m == 2) {
    // The two equations have opposite right-hand sides R and -R. Their sum gives c_2 = -c_1, which
    // leaves (h_0 + h_1) c_1 = R. The cyclic solver needs at least 3 equations.
    c[1] = 3 * ((a[2] - a[1]) / (t[2] - t[1]) - (a[1] - a[0]) / (t[1] - t[0])) / (t[2] - t[0]);
    c[2] = -c[1];
  } else {
    // Unknown j is c_{j+1}; c_0 is c_m. Row j couples c_j, c_{j+1}, c_{j+2}
    // (cyclically), so both corners are h_0.
    for (int j = 0; j < m; ++j) {
      const double hPrev = h[j];
      const double hNext = j + 1 < m ? h[j + 1] : h[0];
      const double aPrev = a[j], aMid = a[j + 1];
      const double aNext = j + 1 < m ? a[j + 2] : a[1];
      lower[j] = hPrev;
      upper[j] = hNext;
      diagonal[j] = 2 * (hPrev + hNext);
      right[j] = 3 * ((aNext - aMid) / hNext - (aMid - aPrev) / hPrev);
    }
    const int r =
        solveCyclicTridiagonal(m, lower.data(), diagonal.data(), upper.data(), h[0], h[0], right.data());
    if (r != 0) return r;
    for (int j = 0; j < m; ++j) c[j + 1] = right[j];
  }
  // The solution covers c_1 to c_m only, and finishCoefficients reads c[0] as well.
  c[0] = c[m];
  finishCoefficients(m, t, a, b, c, d);
  return 0;
}

int computeSplineCoefficients(int n, const double* x, const double* y, int endCondition,
                              const double startValues[2], const double endValues[2], bool parametersGiven,
                              double* t, double* bx, double* cx, double* dx, double* by, double* cy,
                              double* dy) {
  const int m = n - 1;
  if (m < 2) return 1;
  if (!parametersGiven) {
    t[0] = 0;
    for (int i = 1; i <= m; ++i) {
      const double ddx = x[i] - x[i - 1], ddy = y[i] - y[i - 1];
      const double squared = ddx * ddx + ddy * ddy;
      // Coincident neighbours would give an interval of length 0, by which the solvers divide.
      if (squared <= 0) return -i;
      t[i] = t[i - 1] + std::sqrt(squared);
    }
  }
  if (endCondition == kOpenCurve) {
    int r = solveOpenSpline(n, t, x, startValues[0], endValues[0], endCondition, bx, cx, dx);
    // Here x fails with 7 (memory) or 9 (pivot) and y with 12 or 14. The closed branch reuses some
    // of these numbers: 9 means no memory for x there.
    if (r != 0) return r + 4;
    r = solveOpenSpline(n, t, y, startValues[1], endValues[1], endCondition, by, cy, dy);
    if (r != 0) return r + 9;
  } else if (endCondition == kClosedCurve) {
    if (x[m] != x[0]) return 3;
    if (y[m] != y[0]) return 4;
    int r = solvePeriodicSpline(n, t, x, bx, cx, dx);
    if (r != 0) return r + 4;
    r = solvePeriodicSpline(n, t, y, by, cy, dy);
    if (r != 0) return r + 10;
  }
  return 0;
}

double evalSplineSegment(double u, int n, const double* t, const double* a, const double* b, const double* c,
                         const double* d) {
  int i = 0, k = n, j = n / 2;
  while (j != i) {
    // Keeps t[i] <= u < t[k] for u inside the knots; k = n is a bound that is never read. With
    // knots 0, 1, 2 and u = 1.5, j goes 1, 2, 1 and i ends at 1. A u below t[0] extends the first
    // piece.
    if (u < t[j])
      k = j;
    else
      i = j;
    j = (i + k) / 2;
  }
  const double s = u - t[i];
  return ((d[i] * s + c[i]) * s + b[i]) * s + a[i];
}

}  // namespace spn
