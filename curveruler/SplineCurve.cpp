/*
 * Edits the support points of a curve, computes its spline coefficients and evaluates points on
 * it. Edits change only the points, the count and the curve type; t_ and the coefficients stay as
 * they were, so Compute has to run again before evalSplinePoint follows the change.
 */
#include "curveruler/SplineCurve.h"

#include <cmath>

#include "curveruler/QuillTexts.h"
#include "curveruler/SplineMath.h"
#include "platform/cad/ads/EntityList.h"
#include "platform/cad/ed/Output.h"

namespace {

std::size_t slot(int index) { return static_cast<std::size_t>(index); }

}  // namespace

cSplineCurve::cSplineCurve() = default;

void cSplineCurve::Reset() {
  count_ = 0;
  written_[0] = written_[1] = 0;
  settled_ = true;
}

bool cSplineCurve::IsUsablePoint(const ads_point p, bool quiet) {
  if (std::isfinite(p[0]) && std::isfinite(p[1]) && std::fabs(p[0]) <= kMaxCoordinate &&
      std::fabs(p[1]) <= kMaxCoordinate)
    return true;
  if (!quiet) acutPrintf("%s", qtx(qkey::FARP).c_str());
  return false;
}

bool cSplineCurve::refuseUnusable() {
  for (int k = 0; k < count_; ++k) {
    const ads_point p = {x_[slot(k)], y_[slot(k)], 0};
    if (IsUsablePoint(p, true)) continue;
    count_ = 0;
    // p is already known to be refused, so this second call, now without quiet, prints the message
    // once and returns false.
    return IsUsablePoint(p);
  }
  return true;
}

bool cSplineCurve::Append(const ads_point p) {
  if (!CanAdd()) return false;
  x_[slot(count_)] = p[0];
  y_[slot(count_)] = p[1];
  ++count_;
  settled_ = true;
  return true;
}

bool cSplineCurve::SetCandidate(const ads_point p) {
  // Tests MaxPoints, not MostPoints: a full curve of 255 points can still show a candidate in slot
  // 255. count_ stays as it is.
  if (count_ >= MaxPoints) return false;
  x_[slot(count_)] = p[0];
  y_[slot(count_)] = p[1];
  settled_ = false;
  return true;
}

void cSplineCurve::GetLast(ads_point p) {
  // An empty curve hands out slot 0 instead of index -1.
  const int index = count_ > 0 ? count_ - 1 : 0;
  GetPoint(index, p);
  settled_ = true;
}

void cSplineCurve::CopyFirstToClosingSlot() {
  x_[slot(count_)] = x_[0];
  y_[slot(count_)] = y_[0];
  settled_ = true;
}

void cSplineCurve::GetPoint(int index, ads_point p) const {
  p[0] = x_[slot(index)];
  p[1] = y_[slot(index)];
  p[2] = 0;
}

void cSplineCurve::SetPoint(const ads_point p, int index) {
  x_[slot(index)] = p[0];
  y_[slot(index)] = p[1];
  // The closing slot repeats point 0 and is the last point Compute passes through, so it has to
  // move along.
  if (type_ == spn::kClosedCurve && index == 0) {
    x_[slot(count_)] = p[0];
    y_[slot(count_)] = p[1];
  }
}

void cSplineCurve::DeletePoint(int index) {
  // Runs through the closing slot too. With 4 points and index 1, slots 2 to 5 move to 1 to 4, and
  // the closing copy ends up at the new count 3.
  for (int k = index; k <= count_ && k + 1 < kSlots + 1; ++k) {
    x_[slot(k)] = x_[slot(k + 1)];
    y_[slot(k)] = y_[slot(k + 1)];
  }
  --count_;
}

bool cSplineCurve::InsertAfter(const ads_point p, int index) {
  if (count_ >= MaxPoints) return false;
  // Goes from the top down so that no value is overwritten before it has moved. With 3 points and
  // index 0, slots 3, 2, 1 go to 4, 3, 2, and p takes slot 1.
  for (int k = count_; k >= index + 1; --k) {
    x_[slot(k + 1)] = x_[slot(k)];
    y_[slot(k + 1)] = y_[slot(k)];
  }
  x_[slot(index + 1)] = p[0];
  y_[slot(index + 1)] = p[1];
  ++count_;
  return true;
}

void cSplineCurve::SetClosedFromData(bool closed) {
  x_[slot(count_)] = x_[0];
  y_[slot(count_)] = y_[0];
  type_ = spn::kOpenCurve;
  if (count_ < 3) return;
  if (closed) type_ = spn::kClosedCurve;
  if (x_[slot(count_ - 1)] == x_[0] && y_[slot(count_ - 1)] == y_[0]) {
    type_ = spn::kClosedCurve;
    // Points A, B, C, A become 3 support points, with the repeated A left in the closing slot.
    --count_;
  }
}

void cSplineCurve::DeleteSource() {
  // A failed erase keeps the name.
  if (acdbEntDel(source_) == RTNORM) source_[0] = source_[1] = 0;
}

int cSplineCurve::Compute() {
  startValues_[0] = startValues_[1] = endValues_[0] = endValues_[1] = 0;
  // A closed curve counts its closing slot, so 4 points are computed as 5; that slot must hold
  // point 0 by now.
  const int n = type_ == spn::kClosedCurve ? count_ + 1 : count_;
  status_ = spn::computeSplineCoefficients(n, x_.data(), y_.data(), type_, startValues_, endValues_, false,
                                           t_.data(), bx_.data(), cx_.data(), dx_.data(), by_.data(),
                                           cy_.data(), dy_.data());
  if (status_ < 0)
    acutPrintf("\n%s", qtx(qkey::BASC).c_str());
  else if (status_ > 0)
    acutPrintf("\n%s %d", qtx(qkey::ECAL).c_str(), status_);
  return status_;
}

bool cSplineCurve::storeRead(int index, double x, double y) {
  if (index >= MaxPoints) return false;
  x_[slot(index)] = x;
  y_[slot(index)] = y;
  return true;
}

void evalSplinePoint(double u, const cSplineCurve& curve, ads_point p) {
  const int n = curve.SplinePointCount();
  // x and y are separate splines over the same t values, so one u gives both coordinates of the
  // same point.
  p[0] = spn::evalSplineSegment(u, n, curve.T(), curve.X(), curve.Bx(), curve.Cx(), curve.Dx());
  p[1] = spn::evalSplineSegment(u, n, curve.T(), curve.Y(), curve.By(), curve.Cy(), curve.Dy());
  p[2] = 0;
}
