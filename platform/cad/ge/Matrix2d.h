// AcGeMatrix2d: an affine transformation of the plane as a 3x3 matrix that
// multiplies column vectors (points carry a homogeneous 1, vectors a 0).
#pragma once

#include "platform/cad/ge/Point2d.h"
#include "platform/cad/ge/Tolerance.h"
#include "platform/cad/ge/Vector2d.h"

class AcGeMatrix2d {
 public:
  constexpr AcGeMatrix2d() : entry{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}} {}  // identity

  static const AcGeMatrix2d kIdentity;

  double operator()(unsigned row, unsigned column) const { return entry[row][column]; }
  double& operator()(unsigned row, unsigned column) { return entry[row][column]; }
  // this * mat: applies mat first, then this.
  AcGeMatrix2d operator*(const AcGeMatrix2d& mat) const;
  AcGeMatrix2d& operator*=(const AcGeMatrix2d& mat);
  // Equality within AcGeContext::gTol.
  bool operator==(const AcGeMatrix2d& mat) const { return isEqualTo(mat); }
  bool operator!=(const AcGeMatrix2d& mat) const { return !isEqualTo(mat); }

  AcGeMatrix2d& setToIdentity();
  AcGeMatrix2d& setToProduct(const AcGeMatrix2d& a, const AcGeMatrix2d& b);
  AcGeMatrix2d& preMultBy(const AcGeMatrix2d& left);
  AcGeMatrix2d& postMultBy(const AcGeMatrix2d& right);

  // A singular matrix has no inverse and is left (returned) unchanged.
  AcGeMatrix2d& invert();
  AcGeMatrix2d inverse() const;
  bool inverse(AcGeMatrix2d& result, double tol) const;
  bool isSingular(const AcGeTol& tol = AcGeContext::gTol) const;
  AcGeMatrix2d& transposeIt();
  AcGeMatrix2d transpose() const;
  double det() const;

  bool isEqualTo(const AcGeMatrix2d& mat, const AcGeTol& tol = AcGeContext::gTol) const;
  // True when the linear part keeps angles and scales every direction alike.
  bool isUniScaledOrtho(const AcGeTol& tol = AcGeContext::gTol) const;
  // The largest scaling factor of the linear part.
  double scale() const;

  AcGeMatrix2d& setTranslation(const AcGeVector2d& vec);
  AcGeVector2d translation() const;

  AcGeMatrix2d& setCoordSystem(const AcGePoint2d& origin, const AcGeVector2d& xAxis,
                               const AcGeVector2d& yAxis);
  void getCoordSystem(AcGePoint2d& origin, AcGeVector2d& xAxis, AcGeVector2d& yAxis) const;

  AcGeMatrix2d& setToTranslation(const AcGeVector2d& vec);
  // Counter-clockwise for a positive angle.
  AcGeMatrix2d& setToRotation(double angle, const AcGePoint2d& center = AcGePoint2d::kOrigin);
  AcGeMatrix2d& setToScaling(double scale, const AcGePoint2d& center = AcGePoint2d::kOrigin);
  AcGeMatrix2d& setToMirroring(const AcGePoint2d& pnt);
  // Mirrors at the line through `pnt` along `direction`.
  AcGeMatrix2d& setToMirroring(const AcGePoint2d& pnt, const AcGeVector2d& direction);
  // Maps the "from" system onto the "to" system.
  AcGeMatrix2d& setToAlignCoordSys(const AcGePoint2d& fromOrigin, const AcGeVector2d& fromE0,
                                   const AcGeVector2d& fromE1, const AcGePoint2d& toOrigin,
                                   const AcGeVector2d& toE0, const AcGeVector2d& toE1);

  static AcGeMatrix2d translation(const AcGeVector2d& vec);
  static AcGeMatrix2d rotation(double angle, const AcGePoint2d& center = AcGePoint2d::kOrigin);
  static AcGeMatrix2d scaling(double scale, const AcGePoint2d& center = AcGePoint2d::kOrigin);
  static AcGeMatrix2d mirroring(const AcGePoint2d& pnt);
  static AcGeMatrix2d mirroring(const AcGePoint2d& pnt, const AcGeVector2d& direction);
  static AcGeMatrix2d alignCoordSys(const AcGePoint2d& fromOrigin, const AcGeVector2d& fromE0,
                                    const AcGeVector2d& fromE1, const AcGePoint2d& toOrigin,
                                    const AcGeVector2d& toE0, const AcGeVector2d& toE1);

  double entry[3][3];
};
