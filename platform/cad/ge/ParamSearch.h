// Numerical helpers for curves without closed forms (elliptic arcs,
// projected closest points): a one-dimensional minimiser and Gaussian
// quadrature over a parameter interval.
#pragma once

#include <functional>

namespace ov::ge_detail {

// The parameter in [lo, hi] at which f is least, given f and its
// derivative: a scan of `samples` even steps finds the best sample, and
// bisection on the derivative's change of sign around it finds the minimum
// to the precision of doubles (a search on f alone would stop at the square
// root of it, where f turns flat). Meant for smooth f with few local minima.
double minimizeOnInterval(const std::function<double(double)>& f, const std::function<double(double)>& slope,
                          double lo, double hi, int samples = 256);

// The integral of f over [lo, hi] by 8-point Gauss-Legendre rules on
// `pieces` equal parts.
double integrate(const std::function<double(double)>& f, double lo, double hi, int pieces);

}  // namespace ov::ge_detail
