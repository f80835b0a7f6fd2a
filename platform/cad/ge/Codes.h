// The library's enumerations: the kinds of geometric entities and the error
// conditions that constructors with an error output report.
#pragma once

struct AcGe {
  enum EntityId {
    kEntity2d,
    kCurve2d,
    kLinearEnt2d,
    kLine2d,
    kLineSeg2d,
    kRay2d,
    kCircArc2d,
    kEntity3d,
    kCurve3d,
    kLinearEnt3d,
    kLine3d,
    kLineSeg3d,
    kRay3d,
    kCircArc3d,
    kEllipArc3d,
    kPolyline3d,
  };

  enum ErrorCondition {
    kOk,
    kEqualArg1Arg2,  // two of the defining points coincide
    kEqualArg1Arg3,
    kEqualArg2Arg3,
    kLinearlyDependentArg1Arg2Arg3,  // three points on one line
    kArg1TooBig,                     // a value out of its range (a zero bulge)
  };

  static constexpr double kPi = 3.14159265358979323846;
  static constexpr double kTwoPi = 2.0 * kPi;
};
