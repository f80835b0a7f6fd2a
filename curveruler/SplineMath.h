// Cubic splines through plane points over chord-length parameters: the
// natural (open) spline, the periodic (closed) spline, the two linear
// systems behind them and the evaluation. Arrays are indexed from 0; each
// solver answers 0 on success or a code that says what failed.
#pragma once

namespace spn {

// End conditions, also the curve's types.
inline constexpr int kOpenCurve = 2;
inline constexpr int kClosedCurve = 3;

// The parametric spline of the n points (x_i, y_i). t receives the
// cumulative chord lengths unless parametersGiven. Codes: 1 fewer than 3
// points; -i point i coincides with point i-1; for a closed curve 3 (4) when
// the last point differs from the first in x (y); the open solver's code
// plus 4 (x) or 9 (y); the periodic solver's code plus 4 (x) or 10 (y).
int computeSplineCoefficients(int n, const double* x, const double* y, int endCondition,
                              const double startValues[2], const double endValues[2], bool parametersGiven,
                              double* t, double* bx, double* cx, double* dx, double* by, double* cy,
                              double* dy);

// One coordinate a over the knots t with prescribed second derivatives at
// both ends (end condition 2). 3: no work memory; the tridiagonal solver's
// code plus 3.
int solveOpenSpline(int n, const double* t, const double* a, double startValue, double endValue,
                    int endCondition, double* b, double* c, double* d);

// One periodic coordinate (a_{n-1} = a_0). 5: no work memory; 6: knots not
// strictly increasing; otherwise the cyclic solver's code.
int solvePeriodicSpline(int n, const double* t, const double* a, double* b, double* c, double* d);

// LU decomposition without pivoting; the solution replaces right. lower[0]
// is not used. 1: fewer than 2 equations; 2: a pivot below machineEpsilon.
int solveTridiagonal(int n, double* lower, double* diagonal, double* upper, double* right, bool decomposed);

// The tridiagonal matrix plus the corners (row n-1, column 0) = lowerCorner
// and (row 0, column n-1) = upperCorner. 1: fewer than 3 equations; 2: a
// pivot below machineEpsilon.
int solveCyclicTridiagonal(int n, double* lower, double* diagonal, double* upper, double lowerCorner,
                           double upperCorner, double* right);

double machineEpsilon();

// a_i + b_i s + c_i s^2 + d_i s^3 with s = u - t_i on the interval found by bisection.
double evalSplineSegment(double u, int n, const double* t, const double* a, const double* b, const double* c,
                         const double* d);

}  // namespace spn
