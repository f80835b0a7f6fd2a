// The spline computation against an independent construction: the cubic
// through the points written with its second derivatives M_i, found by a
// dense solve with pivoting, natural (M = 0 at both ends) or periodic.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "curveruler/SplineMath.h"

namespace {

using Vec = std::vector<double>;

// Gaussian elimination with row exchange, then back substitution. Matrix and right-hand side are
// taken by value, so the exchanges do not reach the caller. There is no check for a zero pivot;
// the matrices built below are diagonally dominant as long as the knots increase.
Vec solveDense(std::vector<Vec> a, Vec b) {
  const std::size_t n = b.size();
  for (std::size_t k = 0; k < n; ++k) {
    std::size_t pivot = k;
    for (std::size_t r = k + 1; r < n; ++r)
      if (std::fabs(a[r][k]) > std::fabs(a[pivot][k])) pivot = r;
    std::swap(a[k], a[pivot]);
    std::swap(b[k], b[pivot]);
    for (std::size_t r = k + 1; r < n; ++r) {
      const double f = a[r][k] / a[k][k];
      for (std::size_t c = k; c < n; ++c) a[r][c] -= f * a[k][c];
      b[r] -= f * b[k];
    }
  }
  Vec x(n);
  // k is unsigned, so the test comes before the decrement; a condition k >= 0 would never become
  // false.
  for (std::size_t k = n; k-- > 0;) {
    double s = b[k];
    for (std::size_t c = k + 1; c < n; ++c) s -= a[k][c] * x[c];
    x[k] = s / a[k][k];
  }
  return x;
}

// Second derivatives at the knots of the natural or periodic spline.
Vec secondDerivatives(const Vec& t, const Vec& v, bool periodic) {
  const std::size_t m = t.size() - 1;
  Vec h(m);
  for (std::size_t i = 0; i < m; ++i) h[i] = t[i + 1] - t[i];
  if (!periodic) {
    std::vector<Vec> a(m + 1, Vec(m + 1, 0));
    Vec b(m + 1, 0);
    // The first and last rows read M_0 = 0 and M_m = 0, since b starts out as zeros.
    a[0][0] = a[m][m] = 1;
    for (std::size_t i = 1; i < m; ++i) {
      a[i][i - 1] = h[i - 1];
      a[i][i] = 2 * (h[i - 1] + h[i]);
      a[i][i + 1] = h[i];
      // The factor is 6 where SplineMath.cpp has 3, because the unknown here is the full second
      // derivative and c is half of it.
      b[i] = 6 * ((v[i + 1] - v[i]) / h[i] - (v[i] - v[i - 1]) / h[i - 1]);
    }
    return solveDense(a, b);
  }
  // Unknowns M_0..M_{m-1}; M_m = M_0.
  std::vector<Vec> a(m, Vec(m, 0));
  Vec b(m, 0);
  for (std::size_t i = 0; i < m; ++i) {
    // Adding m before subtracting 1 keeps the unsigned index from wrapping below zero at i = 0.
    const std::size_t prev = (i + m - 1) % m, next = (i + 1) % m;
    const double hp = h[prev], hn = h[i];
    // The entries are added, not assigned: with m = 2 the previous and the next unknown are the
    // same column, and both lengths must count.
    a[i][prev] += hp;
    a[i][i] += 2 * (hp + hn);
    a[i][next] += hn;
    // v[m] repeats v[0], so the neighbour before the first point is v[m-1]; v[m] would give a
    // difference of 0.
    const double vPrev = i == 0 ? v[m - 1] : v[i - 1];
    b[i] = 6 * ((v[i + 1] - v[i]) / hn - (v[i] - vPrev) / hp);
  }
  Vec mm = solveDense(a, b);
  // Repeats M_0 as M_m, because evaluate reads M[i + 1] on the last interval too.
  mm.push_back(mm[0]);
  return mm;
}

// Finds the interval by a linear walk that stops at the last one. l and r are the distances to the
// right and left knot; at u = t[i] r is 0, l is h and the M terms cancel, leaving v[i].
double evaluate(const Vec& t, const Vec& v, const Vec& M, double u) {
  std::size_t i = 0;
  while (i + 2 < t.size() && u >= t[i + 1]) ++i;
  const double h = t[i + 1] - t[i], l = t[i + 1] - u, r = u - t[i];
  return M[i] * l * l * l / (6 * h) + M[i + 1] * r * r * r / (6 * h) + (v[i] / h - M[i] * h / 6) * l +
         (v[i + 1] / h - M[i + 1] * h / 6) * r;
}

struct Fitted {
  int code = 0;
  Vec t, bx, cx, dx, by, cy, dy;
};

Fitted fit(const Vec& x, const Vec& y, int condition) {
  Fitted f;
  const std::size_t n = x.size();
  // The arrays are zero-filled and one longer than the point count, so code that needs the real
  // number of knots must cut t down first.
  for (Vec* v : {&f.t, &f.bx, &f.cx, &f.dx, &f.by, &f.cy, &f.dy}) v->assign(n + 1, 0);
  const double zero[2] = {0, 0};
  // The zero second derivatives make the open curve the natural spline; the closed branch does not
  // read them. Passing false has t computed from the chords.
  f.code = spn::computeSplineCoefficients(static_cast<int>(n), x.data(), y.data(), condition, zero, zero,
                                          false, f.t.data(), f.bx.data(), f.cx.data(), f.dx.data(),
                                          f.by.data(), f.cy.data(), f.dy.data());
  return f;
}

TEST(SplineMath, ThreePointsOpenHaveTheInnerCurvatureOfTheHandComputation) {
  const Vec x = {0, 1, 2}, y = {0, 1, 0};
  const Fitted f = fit(x, y, spn::kOpenCurve);
  ASSERT_EQ(f.code, 0);
  EXPECT_NEAR(f.t[1], std::sqrt(2.0), 1e-15);
  EXPECT_NEAR(f.t[2], 2 * std::sqrt(2.0), 1e-15);
  // Both chords are sqrt(2), so the one equation is 4 sqrt(2) c = -3 sqrt(2), giving -0.75. In x
  // the slopes are equal and the right-hand side vanishes.
  EXPECT_NEAR(f.cy[1], -0.75, 1e-12);
  EXPECT_NEAR(f.cx[1], 0, 1e-12);
  EXPECT_EQ(f.cy[0], 0);
  EXPECT_EQ(f.cy[2], 0);
  // At a knot s is exactly 0 and only a_i remains, so equality can be tested without a tolerance.
  for (int i = 0; i < 2; ++i)
    EXPECT_EQ(spn::evalSplineSegment(f.t[i], 3, f.t.data(), y.data(), f.by.data(), f.cy.data(), f.dy.data()),
              y[i]);
}

TEST(SplineMath, EveryPointMatchesAnIndependentNaturalAndPeriodicSpline) {
  struct Case {
    Vec x, y;
    int condition;
  } const cases[] = {
      {{0, 10, 15, 30, 31, 45}, {0, 0, 8, 5, -7, 2}, spn::kOpenCurve},
      {{0, 10, 15, 30}, {0, 0, 8, 5}, spn::kOpenCurve},
      {{0, 10, 15, 30, 0}, {0, 0, 8, 5, 0}, spn::kClosedCurve},  // closing point repeats the first
      {{0, 4, 4, 0, 0}, {0, 0, 3, 3, 0}, spn::kClosedCurve},
      {{0, 5, 0}, {0, 2, 0}, spn::kClosedCurve},  // two support points: the two-interval formula
  };
  for (const Case& c : cases) {
    const Fitted f = fit(c.x, c.y, c.condition);
    ASSERT_EQ(f.code, 0);
    const bool periodic = c.condition == spn::kClosedCurve;
    const int n = static_cast<int>(c.x.size());
    // secondDerivatives takes the number of intervals from the size of t, so the spare entry of
    // fit has to go.
    const Vec knots(f.t.begin(), f.t.begin() + n);
    const Vec mx = secondDerivatives(knots, c.x, periodic), my = secondDerivatives(knots, c.y, periodic);
    for (int i = 0; i + 1 < n; ++i)
      for (int j = 0; j <= 20; ++j) {
        // The last sample stays just short of the right knot, so the bisection remains on interval
        // i. On a first interval of length 10 it lies at 9.99999999.
        const double u = f.t[i] + (f.t[i + 1] - f.t[i]) * j / 20.0 * (j == 20 ? 0.999999999 : 1);
        EXPECT_NEAR(
            spn::evalSplineSegment(u, n, f.t.data(), c.x.data(), f.bx.data(), f.cx.data(), f.dx.data()),
            evaluate(knots, c.x, mx, u), 1e-9)
            << "x at " << u << " of case " << c.x.size();
        EXPECT_NEAR(
            spn::evalSplineSegment(u, n, f.t.data(), c.y.data(), f.by.data(), f.cy.data(), f.dy.data()),
            evaluate(knots, c.y, my, u), 1e-9)
            << "y at " << u << " of case " << c.x.size();
      }
  }
}

// A negative code counts from 0: in the second case points 3 and 4 are both (3, 1), hence -4. In
// the fourth only x differs at the closing point, in the fifth only y, so the two codes are told
// apart.
TEST(SplineMath, CoincidentAndTooFewPointsAndAnOpenClosingPointAreRefused) {
  struct Case {
    Vec x, y;
    int condition;
    int code;
  } const cases[] = {
      {{0, 1}, {0, 1}, spn::kOpenCurve, 1},
      {{0, 1, 2, 3, 3}, {0, 1, 0, 1, 1}, spn::kOpenCurve, -4},
      {{0, 0, 2}, {0, 0, 0}, spn::kOpenCurve, -1},
      {{0, 1, 2, 1}, {0, 1, 0, 0}, spn::kClosedCurve, 3},
      {{0, 1, 2, 0}, {0, 1, 0, 2}, spn::kClosedCurve, 4},
  };
  for (const Case& c : cases)
    EXPECT_EQ(fit(c.x, c.y, c.condition).code, c.code) << c.x.size() << " " << c.code;
}

TEST(SplineMath, SolversReportSingularSystems) {
  double lower[3] = {0, 1, 1}, diagonal[3] = {0, 1, 1}, upper[3] = {1, 1, 0}, right[3] = {1, 1, 1};
  // The zero in diagonal[0] is caught before the first division, so the arrays are still unchanged
  // for the next call.
  EXPECT_EQ(spn::solveTridiagonal(3, lower, diagonal, upper, right, false), 2);
  EXPECT_EQ(spn::solveTridiagonal(1, lower, diagonal, upper, right, false), 1);
  double l2[2] = {1, 1}, d2[2] = {1, 1}, u2[2] = {1, 1}, r2[2] = {1, 1};
  EXPECT_EQ(spn::solveCyclicTridiagonal(2, l2, d2, u2, 1, 1, r2), 1);
  EXPECT_EQ(spn::machineEpsilon(), std::ldexp(1.0, -52));
}

}  // namespace
