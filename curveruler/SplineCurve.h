// The curve every curve-ruler command works on: a smooth plane curve
// through up to 255 support points, open or closed, held as a pair of cubic
// splines x(t), y(t) over the cumulative chord length. Slot `count` of the
// point arrays is the closing slot (a copy of point 0 of a closed curve) or
// the preview candidate; the slot past it is read when a point is deleted,
// so the arrays hold 257 values.
#pragma once

#include <array>
#include <cstdint>

#include "platform/cad/ads/ResBuf.h"

class cSplineCurve {
 public:
  // The most support points a curve holds; every command and reader keeps
  // to it. The arrays have room for one more (a drag candidate shown past a
  // full curve, the closing slot and the slot read past it).
  static constexpr int MostPoints = 255;
  static constexpr int MaxPoints = MostPoints + 1;
  static constexpr int kSlots = MaxPoints + 1;

  cSplineCurve();

  // count := 0, no written polyline, settled. Type, source and parameters stay.
  void Reset();
  int GetType() const { return type_; }
  void SetType(int type) { type_ = type; }
  int GetResolution() const { return resolution_; }
  void SetResolution(int value) { resolution_ = value; }
  int GetMinPartRes() const { return minPartRes_; }
  void SetMinPartRes(int value) { minPartRes_ = value; }
  bool IsSettled() const { return settled_; }
  int GetCount() const { return count_; }
  // Only add or take one: the commands include the candidate slot in a
  // computation or drawing this way and exclude it again.
  void IncCount() { ++count_; }
  void DecCount() { --count_; }
  // Room for one more support point.
  bool CanAdd() const { return count_ < MostPoints; }
  // Prints the message that a curve holds at most MostPoints points.
  static void PrintPointLimit();
  // The largest coordinate of a support point: the squared chord between
  // two points much further out is beyond a double, and no curve could be
  // computed through them.
  static constexpr double kMaxCoordinate = 1.0e10;
  // A point a curve can pass through: finite and within kMaxCoordinate.
  // Without `quiet` a refused point is said.
  static bool IsUsablePoint(const ads_point p, bool quiet = false);
  int GetStatus() const { return status_; }
  std::int16_t ColorIndex() const { return colorIndex_; }

  // Support points (z is ignored; points handed out have z = 0).
  bool Append(const ads_point p);
  bool SetCandidate(const ads_point p);
  void GetLast(ads_point p);
  void CopyFirstToClosingSlot();
  void GetPoint(int index, ads_point p) const;
  void SetPoint(const ads_point p, int index);
  void DeletePoint(int index);
  bool InsertAfter(const ads_point p, int index);
  // After reading a polyline: the closing slot gets point 0 and the curve is
  // open; from 3 points on it is closed when the flag is set or when the
  // last point repeats point 0 exactly (that point becomes the closing slot).
  void SetClosedFromData(bool closed);
  // Erases the polyline the points were read from.
  void DeleteSource();

  // Computes the coefficients; the result is the new status, printed when
  // it is not 0.
  int Compute();

  // Output and input (CurvePolyline.cpp). Preview and writing do nothing
  // while the status is not 0.
  void DrawPreview() const;
  void WritePolyline();
  bool ReadEntity(const ads_name name);

  // The sampled curve: every sample of every interval, then the last spline point.
  template <class Visit>
  void ForEachSample(Visit visit) const;
  int SplinePointCount() const { return type_ == 3 ? count_ + 1 : count_; }

  const std::int64_t* SourcePolyline() const { return source_; }
  const std::int64_t* WrittenPolyline() const { return written_; }
  const double* T() const { return t_.data(); }
  const double* X() const { return x_.data(); }
  const double* Y() const { return y_.data(); }
  const double* Bx() const { return bx_.data(); }
  const double* Cx() const { return cx_.data(); }
  const double* Dx() const { return dx_.data(); }
  const double* By() const { return by_.data(); }
  const double* Cy() const { return cy_.data(); }
  const double* Dy() const { return dy_.data(); }

 private:
  friend bool readLwPolylineVertices(cSplineCurve& curve, const ads_name name);
  friend bool readPolylineVertices(cSplineCurve& curve, const ads_name name);
  // Stores a read vertex; false once the arrays are full.
  bool storeRead(int index, double x, double y);
  // Empties the curve with the message on the most points; false.
  bool refuseRead();
  // Empties the curve when a read vertex is no usable point (said); false
  // then.
  bool refuseUnusable();

  using Slots = std::array<double, kSlots + 1>;
  int status_ = 0;
  bool settled_ = true;
  int count_ = 0;
  int type_ = 2;
  ads_name source_ = {0, 0};
  ads_name written_ = {0, 0};
  Slots x_{}, y_{}, t_{};
  Slots bx_{}, cx_{}, dx_{};
  Slots by_{}, cy_{}, dy_{};
  double startValues_[2] = {0, 0};
  double endValues_[2] = {0, 0};
  int resolution_ = 10;
  int minPartRes_ = 10;
  std::int16_t colorIndex_ = 256;
};

// The readers: a lightweight polyline gives all its vertices, an old-style
// polyline every vertex that is neither fitted nor part of a mesh. More
// support vertices than the curve holds are refused (the curve stays empty).
bool readLwPolylineVertices(cSplineCurve& curve, const ads_name name);
bool readPolylineVertices(cSplineCurve& curve, const ads_name name);

// Plane point of the spline at parameter u.
void evalSplinePoint(double u, const cSplineCurve& curve, ads_point p);

template <class Visit>
void cSplineCurve::ForEachSample(Visit visit) const {
  const int np = SplinePointCount();
  const double length = t_[static_cast<std::size_t>(count_ - 1)] - t_[0];
  const double budget = static_cast<double>((resolution_ - 1) * count_);
  for (int i = 0; i + 1 < np; ++i) {
    const double h = t_[static_cast<std::size_t>(i + 1)] - t_[static_cast<std::size_t>(i)];
    int samples = static_cast<int>(h * budget / length);
    if (samples < minPartRes_) samples = minPartRes_;
    for (int j = 0; j < samples; ++j) {
      ads_point p;
      evalSplinePoint(t_[static_cast<std::size_t>(i)] + h * j / samples, *this, p);
      visit(p, i, j);
    }
  }
  ads_point last = {x_[static_cast<std::size_t>(np - 1)], y_[static_cast<std::size_t>(np - 1)], 0};
  visit(last, np - 1, 0);
}
