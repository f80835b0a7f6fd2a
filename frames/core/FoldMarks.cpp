// Where a sheet larger than the folded format gets its fold strokes: across
// the width into panels of the folded width after a binding margin, along
// the height into panels of the folded height.
#include <cmath>

#include "frames/core/VeroduduvuData.h"

namespace {
constexpr double kTolerance = 0.0001;
}

bool CVeroduduvuData::CalcFoldMarksWidth(double f) {
  widthMarks.clear();
  const double W = paperSize.width * f;
  const double P = faltMarken.foldedWidth * f;
  const double M = faltMarken.bindingMargin * f;
  const double Mmin = faltMarken.minBindingMargin * f;
  const double Rw = faltMarken.minRestWidth * f;
  const double t = kTolerance;
  const double D = W - M;
  const double E = P - M;
  // A margin as wide as the panel leaves no panel to fold: no marks, rather
  // than a division by zero or a count without end.
  if (!(E > 0) || !std::isfinite(D / E)) return false;
  const double panels = std::trunc((D + t) / E);
  if (panels < 1 || panels > 1e6) return false;
  const long n = static_cast<long>(panels);
  const long k = (n % 2 == 1) ? n : n - 1;
  const double R = D - static_cast<double>(k) * E;
  const auto mark = [&](double x) { widthMarks.emplace_back(position.x + x, position.y, 0.0); };

  if (k < 1) return false;
  if (k == 1) {
    if (R < Rw - t) return false;
    mark(M + R / 2);
    mark(M + R);
    return true;
  }
  if (R < 2 * (M - Mmin) + t) {
    double last = 0;
    for (long j = 0; j <= n - 3; ++j) {
      last = P + static_cast<double>(j) * E;
      mark(last);
    }
    mark(last + (W - last) / 2);
    return true;
  }
  if (R < Rw - t && faltMarken.restWidening) {
    const double d = (Rw - R) / 2;
    mark(P - d);
    mark(P + R / 2);
    mark(P + R + d);
  } else {
    mark(P);
    mark(P + R / 2);
    mark(P + R);
  }
  for (long j = 1; j <= k - 2; ++j) mark(P + R + static_cast<double>(j) * E);
  return true;
}

int CVeroduduvuData::CalcFoldMarksHeight(double f) {
  const double H = paperSize.height * f;
  const double e = faltMarken.foldedHeight * f;
  const double Rh = faltMarken.minRestHeight * f;
  const double t = kTolerance;
  // A folded height of 0 or less gives no panels (the settings' default
  // "0;0" and the preview reach this).
  if (!(e > 0)) return 0;
  if (e + t > H) return 0;
  heightMarks.clear();
  double g = std::floor(H / e);
  if (g > 1e6) return 0;
  double r = H - g * e;
  bool half = false;
  if (r <= t) {
    g -= 1;
  } else if (r < Rh + t && g > 1) {
    g -= 1;
    r = (r + e) / 2;
    half = true;
  }
  const long count = static_cast<long>(g);
  for (long i = 1; i <= count; ++i) heightMarks.emplace_back(position.x, position.y + i * e, 0.0);
  if (half) heightMarks.emplace_back(position.x, position.y + count * e + r, 0.0);
  return 1;
}
