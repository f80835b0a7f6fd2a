// Ellipses and elliptic arcs (world coordinates; the arc runs over the
// ellipse parameter from startParam to endParam, counter-clockwise about
// the normal).
#pragma once

#include "platform/cad/db/Curve.h"

// The shape lives in the centre, normal, major axis and ratio; the two parameters only choose
// which part of it is drawn. Setters that can refuse input report it by status and then change
// nothing.
class AcDbEllipse : public AcDbCurve {
  OV_DB_DECLARE(AcDbEllipse)

 public:
  AcDbEllipse() = default;
  AcDbEllipse(const AcGePoint3d& center, const AcGeVector3d& unitNormal, const AcGeVector3d& majorAxis,
              double radiusRatio, double startAngle = 0.0, double endAngle = 6.28318530717958647692);
  Acad::ErrorStatus set(const AcGePoint3d& center, const AcGeVector3d& unitNormal,
                        const AcGeVector3d& majorAxis, double radiusRatio, double startAngle = 0.0,
                        double endAngle = 6.28318530717958647692);
  AcGePoint3d center() const { return center_; }
  Acad::ErrorStatus setCenter(const AcGePoint3d& p);
  AcGeVector3d normal() const { return normal_; }
  AcGeVector3d majorAxis() const { return major_; }
  // Computed at each call, so it follows changes to the normal, major axis or ratio.
  AcGeVector3d minorAxis() const;
  double radiusRatio() const { return ratio_; }
  // Accepts ratios above 0 up to 1. The parameters stay, so the angles of an arc's ends can shift:
  // parameter 45 degrees reads as about 26.6 degrees at ratio 0.5.
  Acad::ErrorStatus setRadiusRatio(double ratio);
  // Angles measured from the major axis; parameters of the ellipse.
  double startAngle() const;
  double endAngle() const;
  Acad::ErrorStatus setStartParam(double param);
  Acad::ErrorStatus setEndParam(double param);
  bool isClosed() const override;
  bool isPeriodic() const override { return isClosed(); }

  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  ov::db::CurvePath ovPath() const override;

 private:
  AcGePoint3d center_;
  // Runs from the centre to the curve, so its length is the major radius.
  AcGeVector3d major_{1, 0, 0};
  AcGeVector3d normal_{0, 0, 1};
  double ratio_ = 1.0;
  double startParam_ = 0.0;
  double endParam_ = 6.28318530717958647692;
};
