// Determinant and inverse of small square matrices by Gaussian elimination
// with partial pivoting; shared by the 2D and 3D transformation matrices.
#pragma once

#include <cmath>
#include <utility>

namespace ov::ge_detail {

template <int N>
double determinant(const double (&m)[N][N]) {
  double a[N][N];
  for (int r = 0; r < N; ++r)
    for (int c = 0; c < N; ++c) a[r][c] = m[r][c];
  double det = 1.0;
  for (int col = 0; col < N; ++col) {
    int pivot = col;
    for (int r = col + 1; r < N; ++r)
      if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
    if (a[pivot][col] == 0.0) return 0.0;
    if (pivot != col) {
      for (int c = 0; c < N; ++c) std::swap(a[pivot][c], a[col][c]);
      det = -det;
    }
    det *= a[col][col];
    for (int r = col + 1; r < N; ++r) {
      const double f = a[r][col] / a[col][col];
      for (int c = col; c < N; ++c) a[r][c] -= f * a[col][c];
    }
  }
  return det;
}

// False, with `out` untouched, when a pivot falls to tol or below (the
// matrix is singular for this tolerance).
template <int N>
bool invert(const double (&m)[N][N], double (&out)[N][N], double tol) {
  double a[N][N];
  double inv[N][N];
  for (int r = 0; r < N; ++r)
    for (int c = 0; c < N; ++c) {
      a[r][c] = m[r][c];
      inv[r][c] = r == c ? 1.0 : 0.0;
    }
  for (int col = 0; col < N; ++col) {
    int pivot = col;
    for (int r = col + 1; r < N; ++r)
      if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
    if (std::fabs(a[pivot][col]) <= tol) return false;
    if (pivot != col)
      for (int c = 0; c < N; ++c) {
        std::swap(a[pivot][c], a[col][c]);
        std::swap(inv[pivot][c], inv[col][c]);
      }
    const double p = a[col][col];
    for (int c = 0; c < N; ++c) {
      a[col][c] /= p;
      inv[col][c] /= p;
    }
    for (int r = 0; r < N; ++r) {
      if (r == col || a[r][col] == 0.0) continue;
      const double f = a[r][col];
      for (int c = 0; c < N; ++c) {
        a[r][c] -= f * a[col][c];
        inv[r][c] -= f * inv[col][c];
      }
    }
  }
  for (int r = 0; r < N; ++r)
    for (int c = 0; c < N; ++c) out[r][c] = inv[r][c];
  return true;
}

}  // namespace ov::ge_detail
