// Splines: a NURBS curve given by control points (with knots and weights)
// or by fit points (and optional end tangents) through which it passes.
// A spline made from fit points alone gets its control points by cubic
// interpolation with chord-length parameters.
#pragma once

#include "platform/cad/db/Curve.h"

class AcDbSpline : public AcDbCurve {
  OV_DB_DECLARE(AcDbSpline)

 public:
  AcDbSpline() = default;
  // A spline through fit points (degree 3 unless given otherwise).
  AcDbSpline(const AcGePoint3dArray& fitPoints, int order = 4, double fitTolerance = 0.0);
  AcDbSpline(const AcGePoint3dArray& fitPoints, const AcGeVector3d& startTangent,
             const AcGeVector3d& endTangent, int order = 4, double fitTolerance = 0.0);
  int degree() const { return degree_; }
  bool isRational() const { return (flags_ & 4) != 0; }
  bool isClosed() const override { return (flags_ & 1) != 0; }
  bool isPeriodic() const override { return (flags_ & 2) != 0; }
  bool isPlanar() const override { return (flags_ & 8) != 0; }
  int numControlPoints() const;
  Acad::ErrorStatus getControlPointAt(int index, AcGePoint3d& point) const;
  int numFitPoints() const { return static_cast<int>(fit_.size()); }
  Acad::ErrorStatus getFitPointAt(int index, AcGePoint3d& point) const;
  bool hasFitData() const { return !fit_.empty(); }
  Acad::ErrorStatus setFitData(const AcGePoint3dArray& fitPoints, int degree, double fitTolerance,
                               const AcGeVector3d& startTangent, const AcGeVector3d& endTangent);
  Acad::ErrorStatus setNurbsData(int degree, bool rational, bool closed, bool periodic,
                                 const AcGePoint3dArray& controlPoints, const std::vector<double>& knots,
                                 const std::vector<double>& weights);

  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  ov::db::CurvePath ovPath() const override;

 private:
  void fitToControl(AcGePoint3dArray& ctrl, std::vector<double>& knots) const;
  int flags_ = 8;
  int degree_ = 3;
  AcGeVector3d normal_{0, 0, 1};
  double knotTol_ = 1e-10, ctrlTol_ = 1e-10, fitTol_ = 1e-10;
  bool hasStartTangent_ = false, hasEndTangent_ = false;
  AcGeVector3d startTangent_, endTangent_;
  std::vector<double> knots_;
  std::vector<double> weights_;
  AcGePoint3dArray ctrl_;
  AcGePoint3dArray fit_;
};
