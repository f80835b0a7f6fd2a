/*
 * Holds a spline either as control points with knots and weights or as fit points, and evaluates
 * it as a NURBS curve. An empty ctrl_ is the sign that the curve has to be solved from fit_, so
 * setFitData clears the control data and setNurbsData clears the fit points. The solve,
 * fitToControl, stores nothing: its callers run it anew when they need control points. ovPath
 * turns either form into one parametric segment, whose functions go through findSpan and basis to
 * evalNurbs. describe ties the same members to DXF group codes and checks or repairs what is read.
 */
#include "platform/cad/db/Spline.h"

#include <algorithm>
#include <cmath>

#include "platform/cad/db/CurvePath.h"
#include "platform/cad/db/FieldTable.h"
#include "platform/cad/db/FiniteInput.h"
#include "platform/cad/db/Internal.h"

OV_RX_DEFINE(AcDbSpline, AcDbCurve, "SPLINE")

using ov::db::CurvePath;
using ov::db::PathSegment;

namespace {

// The knot span holding u (NURBS book A2.1).
int findSpan(int n, int p, double u, const std::vector<double>& U) {
  // n is the index of the last control point, and U must not decrease. Both ends are settled
  // first, because the end parameter of a clamped curve never meets the search condition U[mid] <=
  // u < U[mid + 1].
  if (u >= U[static_cast<std::size_t>(n + 1)]) return n;
  if (u <= U[static_cast<std::size_t>(p)]) return p;
  int low = p, high = n + 1, mid = (low + high) / 2;
  // With degree 3 and knots 0 0 0 0 1 2 2 2 2 (n = 4), u = 0.5 starts at mid = 4; 0.5 is below
  // U[4] = 1, so high becomes 4 and mid 3, where 0 <= 0.5 < 1 holds.
  while (u < U[static_cast<std::size_t>(mid)] || u >= U[static_cast<std::size_t>(mid + 1)]) {
    if (u < U[static_cast<std::size_t>(mid)])
      high = mid;
    else
      low = mid;
    mid = (low + high) / 2;
  }
  return mid;
}

// The non-zero basis functions at u (A2.2).
std::vector<double> basis(int span, double u, int p, const std::vector<double>& U) {
  std::vector<double> N(static_cast<std::size_t>(p + 1)), left(static_cast<std::size_t>(p + 1)),
      right(static_cast<std::size_t>(p + 1));
  // The values are raised from degree 0 to degree p in place. For p = 1 in a span from 0 to 1, u =
  // 0.25 gives left[1] = 0.25 and right[1] = 0.75, so N ends as 0.75, 0.25.
  N[0] = 1.0;
  for (int j = 1; j <= p; ++j) {
    left[static_cast<std::size_t>(j)] = u - U[static_cast<std::size_t>(span + 1 - j)];
    right[static_cast<std::size_t>(j)] = U[static_cast<std::size_t>(span + j)] - u;
    double saved = 0.0;
    for (int r = 0; r < j; ++r) {
      const double denom = right[static_cast<std::size_t>(r + 1)] + left[static_cast<std::size_t>(j - r)];
      // Knots that coincide can make the denominator zero; by the usual B-spline convention the
      // term then counts as zero.
      const double temp = denom == 0 ? 0.0 : N[static_cast<std::size_t>(r)] / denom;
      N[static_cast<std::size_t>(r)] = saved + right[static_cast<std::size_t>(r + 1)] * temp;
      saved = left[static_cast<std::size_t>(j - r)] * temp;
    }
    N[static_cast<std::size_t>(j)] = saved;
  }
  return N;
}

// Only the p + 1 control points from span - p to span act on u. Their weighted sums are divided by
// the total weight at the end. Weights count only when there is one for each point; otherwise each
// point weighs 1.
AcGePoint3d evalNurbs(double u, int p, const AcGePoint3dArray& P, const std::vector<double>& U,
                      const std::vector<double>& W) {
  const int n = static_cast<int>(P.size()) - 1;
  const int span = findSpan(n, p, u, U);
  const std::vector<double> N = basis(span, u, p, U);
  double x = 0, y = 0, z = 0, w = 0;
  for (int j = 0; j <= p; ++j) {
    const std::size_t i = static_cast<std::size_t>(span - p + j);
    const double wi = W.size() == P.size() ? W[i] : 1.0;
    const double c = N[static_cast<std::size_t>(j)] * wi;
    x += c * P[i].x;
    y += c * P[i].y;
    z += c * P[i].z;
    w += c;
  }
  return w == 0 ? AcGePoint3d() : AcGePoint3d(x / w, y / w, z / w);
}

// A clamped uniform knot vector for n+1 control points of degree p.
std::vector<double> uniformKnots(int count, int p) {
  // The first and last p + 1 knots coincide, so the curve starts and ends on its outer control
  // points; the inner knots step by 1. Five points of degree 3 give m = 9 and inner = 2: 0 0 0 0 1
  // 2 2 2 2.
  std::vector<double> U;
  const int m = count + p + 1;
  const int inner = count - p;
  for (int i = 0; i < m; ++i) {
    if (i <= p)
      U.push_back(0.0);
    else if (i >= count)
      U.push_back(static_cast<double>(inner));
    else
      U.push_back(static_cast<double>(i - p));
  }
  return U;
}

}  // namespace

// The order is the degree plus one, so 4 asks for a cubic. When setFitData refuses the input, the
// spline keeps its member defaults and has no points.
AcDbSpline::AcDbSpline(const AcGePoint3dArray& fitPoints, int order, double fitTolerance) {
  setFitData(fitPoints, order - 1, fitTolerance, AcGeVector3d(), AcGeVector3d());
}

AcDbSpline::AcDbSpline(const AcGePoint3dArray& fitPoints, const AcGeVector3d& startTangent,
                       const AcGeVector3d& endTangent, int order, double fitTolerance) {
  setFitData(fitPoints, order - 1, fitTolerance, startTangent, endTangent);
}

// For a spline held by fit points each call runs the whole interpolation, whose work grows with
// the cube of the number of points, so a loop should keep the count. A failed solve gives 0.
int AcDbSpline::numControlPoints() const {
  if (!ctrl_.empty()) return static_cast<int>(ctrl_.size());
  AcGePoint3dArray c;
  std::vector<double> k;
  fitToControl(c, k);
  return static_cast<int>(c.size());
}

Acad::ErrorStatus AcDbSpline::getControlPointAt(int index, AcGePoint3d& point) const {
  AcGePoint3dArray c = ctrl_;
  std::vector<double> k;
  if (c.empty()) fitToControl(c, k);
  if (index < 0 || index >= static_cast<int>(c.size())) return Acad::eInvalidIndex;
  point = c[static_cast<std::size_t>(index)];
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::getFitPointAt(int index, AcGePoint3d& point) const {
  if (index < 0 || index >= numFitPoints()) return Acad::eInvalidIndex;
  point = fit_[static_cast<std::size_t>(index)];
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::setFitData(const AcGePoint3dArray& fitPoints, int degree, double fitTolerance,
                                         const AcGeVector3d& startTangent, const AcGeVector3d& endTangent) {
  if (!ov::db::allFiniteInput(fitPoints, fitTolerance, startTangent, endTangent)) return Acad::eInvalidInput;
  if (fitPoints.size() < 2 || degree < 1 || degree > 11) return Acad::eInvalidInput;
  fit_ = fitPoints;
  degree_ = degree;
  fitTol_ = fitTolerance;
  hasStartTangent_ = !startTangent.isZeroLength();
  hasEndTangent_ = !endTangent.isZeroLength();
  startTangent_ = startTangent;
  endTangent_ = endTangent;
  // Stored control points take precedence over fit points in ovPath and the getters, so the old
  // ones must go, together with their knots and weights.
  ctrl_.clear();
  knots_.clear();
  weights_.clear();
  flags_ &= ~4;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::setNurbsData(int degree, bool rational, bool closed, bool periodic,
                                           const AcGePoint3dArray& controlPoints,
                                           const std::vector<double>& knots,
                                           const std::vector<double>& weights) {
  if (!ov::db::allFiniteInput(controlPoints, knots, weights)) return Acad::eInvalidInput;
  if (degree < 1 || controlPoints.size() < static_cast<std::size_t>(degree + 1)) return Acad::eInvalidInput;
  if (!knots.empty() && knots.size() != controlPoints.size() + static_cast<std::size_t>(degree) + 1)
    return Acad::eInvalidInput;
  if (rational && weights.size() != controlPoints.size()) return Acad::eInvalidInput;
  degree_ = degree;
  ctrl_ = controlPoints;
  knots_ = knots.empty() ? uniformKnots(static_cast<int>(ctrl_.size()), degree) : knots;
  weights_ = rational ? weights : std::vector<double>();
  // Only the planar bit (8) survives; closed (1), periodic (2) and rational (4) are set from the
  // arguments.
  flags_ = (flags_ & 8) | (closed ? 1 : 0) | (periodic ? 2 : 0) | (rational ? 4 : 0);
  fit_.clear();
  return Acad::eOk;
}

// Cubic (or lower) global interpolation through the fit points with
// chord-length parameters (NURBS book A9.1).
void AcDbSpline::fitToControl(AcGePoint3dArray& ctrl, std::vector<double>& knots) const {
  ctrl.clear();
  knots.clear();
  const int n = static_cast<int>(fit_.size()) - 1;
  if (n < 1) return;
  // n + 1 points can carry at most degree n: three fit points with degree_ 3 are joined with p =
  // 2.
  const int p = std::min(degree_, n);
  std::vector<double> u(static_cast<std::size_t>(n + 1), 0.0);
  double total = 0.0;
  for (int k = 1; k <= n; ++k)
    total += fit_[static_cast<std::size_t>(k)].distanceTo(fit_[static_cast<std::size_t>(k - 1)]);
  for (int k = 1; k <= n; ++k) {
    const double d = fit_[static_cast<std::size_t>(k)].distanceTo(fit_[static_cast<std::size_t>(k - 1)]);
    // Parameters grow with the distance travelled: chords of 1 and 3 give 0, 0.25, 1. When all
    // points coincide the total is zero and they are spaced evenly instead.
    u[static_cast<std::size_t>(k)] =
        total > 0 ? u[static_cast<std::size_t>(k - 1)] + d / total : static_cast<double>(k) / n;
  }
  u[static_cast<std::size_t>(n)] = 1.0;
  knots.assign(static_cast<std::size_t>(n + p + 2), 0.0);
  for (int i = 0; i <= p; ++i) knots[static_cast<std::size_t>(n + p + 1 - i)] = 1.0;
  // Each inner knot is the mean of p successive parameters, which keeps knots and points in step.
  // With n = 4, p = 3 and parameters 0, 0.25, 0.5, 0.75, 1 there is one: knots[4] = (0.25 + 0.5 +
  // 0.75) / 3 = 0.5.
  for (int j = 1; j <= n - p; ++j) {
    double sum = 0.0;
    for (int i = j; i < j + p; ++i) sum += u[static_cast<std::size_t>(i)];
    knots[static_cast<std::size_t>(j + p)] = sum / p;
  }
  // Dense system A P = Q.
  const std::size_t size = static_cast<std::size_t>(n + 1);
  std::vector<std::vector<double>> A(size, std::vector<double>(size, 0.0));
  for (int k = 0; k <= n; ++k) {
    const int span = findSpan(n, p, u[static_cast<std::size_t>(k)], knots);
    const std::vector<double> N = basis(span, u[static_cast<std::size_t>(k)], p, knots);
    for (int j = 0; j <= p; ++j)
      A[static_cast<std::size_t>(k)][static_cast<std::size_t>(span - p + j)] = N[static_cast<std::size_t>(j)];
  }
  std::vector<AcGePoint3d> Q(fit_.begin(), fit_.end());
  // Gauss-Jordan elimination with the largest pivot of each column. Rows above the pivot are
  // cleared as well as those below, so A ends diagonal and the last step is a plain division.
  for (std::size_t c = 0; c < size; ++c) {
    std::size_t pivot = c;
    for (std::size_t r = c + 1; r < size; ++r)
      if (std::fabs(A[r][c]) > std::fabs(A[pivot][c])) pivot = r;
    std::swap(A[c], A[pivot]);
    std::swap(Q[c], Q[pivot]);
    // Without a usable pivot ctrl stays empty, which callers read as no curve, though knots is
    // already filled. Two neighbouring fit points in one place can bring this about: they share a
    // parameter and so have equal rows.
    if (std::fabs(A[c][c]) < 1e-300) return;
    for (std::size_t r = 0; r < size; ++r) {
      if (r == c || A[r][c] == 0) continue;
      const double f = A[r][c] / A[c][c];
      for (std::size_t k = c; k < size; ++k) A[r][k] -= f * A[c][k];
      Q[r].set(Q[r].x - f * Q[c].x, Q[r].y - f * Q[c].y, Q[r].z - f * Q[c].z);
    }
  }
  ctrl.resize(size);
  for (std::size_t r = 0; r < size; ++r)
    ctrl[r] = AcGePoint3d(Q[r].x / A[r][r], Q[r].y / A[r][r], Q[r].z / A[r][r]);
}

Acad::ErrorStatus AcDbSpline::transformBy(const AcGeMatrix3d& xform) {
  // Moving the control points moves the curve with them, so knots and weights stay. Fit points are
  // solved again, with new chord lengths, when the curve is next asked for.
  for (AcGePoint3d& p : ctrl_) p.transformBy(xform);
  for (AcGePoint3d& p : fit_) p.transformBy(xform);
  startTangent_.transformBy(xform);
  endTangent_.transformBy(xform);
  AcGeVector3d n = normal_;
  n.transformBy(xform);
  // A matrix that flattens the normal to nothing leaves no direction to take, so the old normal
  // stays.
  if (!n.isZeroLength()) normal_ = n.normal();
  return AcDbEntity::transformBy(xform);
}

CurvePath AcDbSpline::ovPath() const {
  CurvePath path;
  path.closed = isClosed();
  path.normal = normal_;
  path.planar = isPlanar();
  AcGePoint3dArray ctrl = ctrl_;
  std::vector<double> knots = knots_;
  std::vector<double> weights = weights_;
  int p = degree_;
  if (ctrl.empty()) {
    fitToControl(ctrl, knots);
    weights.clear();
    // This must be the reduced degree that fitToControl used, or the knot count checked below
    // would not match.
    p = std::min(degree_, static_cast<int>(fit_.size()) - 1);
  }
  if (ctrl.size() < 2 || p < 1) return path;
  if (knots.size() != ctrl.size() + static_cast<std::size_t>(p) + 1)
    knots = uniformKnots(static_cast<int>(ctrl.size()), p);
  PathSegment s;
  s.kind = PathSegment::General;
  // The curve runs between knots p and ctrl.size(): with 0 0 0 0 1 2 2 2 2 and five points, from
  // knots[3] = 0 to knots[5] = 2.
  s.t0 = knots[static_cast<std::size_t>(p)];
  s.t1 = knots[ctrl.size()];
  // The functions hold copies of the arrays, so the path does not depend on the spline staying
  // unchanged or alive.
  s.eval = [p, ctrl, knots, weights](double u) { return evalNurbs(u, p, ctrl, knots, weights); };
  const double h = 1e-7 * std::max(1.0, s.t1 - s.t0);
  const double lo = s.t0, hi = s.t1;
  s.deriv = [p, ctrl, knots, weights, h, lo, hi](double u) {
    // A difference quotient with a step scaled to the range (1e-7 for a range up to 1, 2e-7 for
    // 2). At an end one side is cut off, so the division is by the real width b - a and not by 2h.
    const double a = std::max(lo, u - h), b = std::min(hi, u + h);
    return (evalNurbs(b, p, ctrl, knots, weights) - evalNurbs(a, p, ctrl, knots, weights)) / (b - a);
  };
  path.segments.push_back(std::move(s));
  return path;
}

void AcDbSpline::describe(ov::db::TableBuilder<AcDbSpline>& t) {
  using namespace ov::db;
  t.subclass("AcDbSpline");
  t.normal(210, &AcDbSpline::normal_, kOptional);
  t.int16(70, "flags", &AcDbSpline::flags_, 8);
  t.field(
      71, FieldKind::Int16, "degree", Tag::int16(71, 3), 0,
      [](const AcDbSpline& s, FieldContext&) { return Tag::int16(71, s.degree_); },
      [](AcDbSpline& s, const Tag& v, FieldContext& c) {
        if (v.n < 1 || v.n > 11) return c.fail("spline degree out of range");
        s.degree_ = static_cast<int>(v.n);
        return true;
      });
  t.field(
      72, FieldKind::Int16, "knot count", Tag::int16(72, 0), kReadOnly,
      [](const AcDbSpline& s, FieldContext&) { return Tag::int16(72, static_cast<int>(s.knots_.size())); },
      nullptr);
  t.field(
      73, FieldKind::Int16, "control point count", Tag::int16(73, 0), kReadOnly,
      [](const AcDbSpline& s, FieldContext&) { return Tag::int16(73, static_cast<int>(s.ctrl_.size())); },
      nullptr);
  t.field(
      74, FieldKind::Int16, "fit point count", Tag::int16(74, 0), kReadOnly,
      [](const AcDbSpline& s, FieldContext&) { return Tag::int16(74, static_cast<int>(s.fit_.size())); },
      nullptr);
  t.real(42, "knot tolerance", &AcDbSpline::knotTol_, 1e-10, kFileOptional);
  t.real(43, "control point tolerance", &AcDbSpline::ctrlTol_, 1e-10, kFileOptional);
  t.real(44, "fit tolerance", &AcDbSpline::fitTol_, 1e-10, kFileOptional);
  t.group(
      "tangents", {12, 13}, 0,
      [](const AcDbSpline& s, FieldContext&, TagList& out) {
        if (s.hasStartTangent_)
          out.push_back(Tag::point(12, {s.startTangent_.x, s.startTangent_.y, s.startTangent_.z}));
        if (s.hasEndTangent_)
          out.push_back(Tag::point(13, {s.endTangent_.x, s.endTangent_.y, s.endTangent_.z}));
      },
      [](AcDbSpline& s, const Tag& v, ReadState&, FieldContext&) {
        if (!v.isPoint()) return false;
        const AcGeVector3d t(v.x, v.y, v.z);
        if (v.code == 12) {
          s.startTangent_ = t;
          s.hasStartTangent_ = !t.isZeroLength();
        } else {
          s.endTangent_ = t;
          s.hasEndTangent_ = !t.isZeroLength();
        }
        return true;
      });
  // These four codes share one ReadState: whichever comes first clears all four arrays, and every
  // tag, that one included, then appends to its own.
  t.group(
      "knots, weights, control and fit points", {40, 41, 10, 11}, 0,
      [](const AcDbSpline& s, FieldContext&, TagList& out) {
        for (double k : s.knots_) out.push_back(Tag::real(40, k));
        for (double w : s.weights_) out.push_back(Tag::real(41, w));
        for (const AcGePoint3d& p : s.ctrl_) out.push_back(Tag::point(10, p));
        for (const AcGePoint3d& p : s.fit_) out.push_back(Tag::point(11, p));
      },
      [](AcDbSpline& s, const Tag& v, ReadState& st, FieldContext&) {
        if (st.phase == 0) {
          // A spline read anew forgets what a default object held.
          s.knots_.clear();
          s.weights_.clear();
          s.ctrl_.clear();
          s.fit_.clear();
          st.phase = 1;
        }
        switch (v.code) {
          case 40:
            if (!v.isNumber()) return false;
            s.knots_.push_back(v.asReal());
            return true;
          case 41:
            if (!v.isNumber()) return false;
            s.weights_.push_back(v.asReal());
            return true;
          case 10:
            if (!v.isPoint()) return false;
            s.ctrl_.push_back(v.asPoint());
            return true;
          default:
            if (!v.isPoint()) return false;
            s.fit_.push_back(v.asPoint());
            return true;
        }
      },
      [](AcDbSpline& s, ReadState&, FieldContext& c) {
        // Both kinds of points may be present, and control points then define the curve. Fit
        // points alone must number two, as in setFitData.
        if (s.ctrl_.empty() && s.fit_.size() < 2)
          return c.fail("spline without control points or two fit points");
        if (!s.ctrl_.empty()) {
          if (s.ctrl_.size() < static_cast<std::size_t>(s.degree_ + 1))
            return c.fail("spline with fewer control points than its order");
          if (s.knots_.size() != s.ctrl_.size() + static_cast<std::size_t>(s.degree_) + 1) {
            c.problem("spline knots rebuilt");
            s.knots_ = uniformKnots(static_cast<int>(s.ctrl_.size()), s.degree_);
          }
          if (!s.weights_.empty() && s.weights_.size() != s.ctrl_.size()) {
            c.problem("spline weights dropped");
            s.weights_.clear();
          }
          // The weights that were read decide the rational bit, whatever the flags tag said.
          s.flags_ = s.weights_.empty() ? (s.flags_ & ~4) : (s.flags_ | 4);
        }
        return true;
      });
}
