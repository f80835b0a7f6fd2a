// Plan and 3D geometry of the value dialogs' solvers: where a segment or a
// ray through two points cuts a line x = c or y = c in plan, and where two
// rays that climb or fall from two points at given slopes meet. A miss is
// no value (std::nullopt), never a coordinate: 0.0 is a real cut.
#pragma once

#include <optional>

#include "platform/cad/ge/Point3d.h"

// The segment from (A.x, A.y) to (B.x, B.y) cut with x = c: the cut's Y.
std::optional<double> segmentYAtX(const AcGePoint3d& A, const AcGePoint3d& B, double c);
// The same segment cut with y = c: the cut's X.
std::optional<double> segmentXAtY(const AcGePoint3d& A, const AcGePoint3d& B, double c);
// The ray from (A.x, A.y) through (B.x, B.y) cut with y = c: the cut's X.
std::optional<double> rayXAtY(const AcGePoint3d& A, const AcGePoint3d& B, double c);
// The same ray cut with x = c: the cut's Y.
std::optional<double> rayYAtX(const AcGePoint3d& A, const AcGePoint3d& B, double c);

// The meeting point of two rays in the vertical plane through A and B: one
// leaves A towards B, the other B towards A, each turned by the angle of
// its slope about the horizontal axis across its plan direction; with
// turnDown true a positive slope turns a ray downwards, else upwards.
// Nothing when they do not meet (within the global tolerance).
std::optional<AcGePoint3d> slopeRaysMeet(const AcGePoint3d& A, const AcGePoint3d& B, double slopeA,
                                         double slopeB, bool turnDown);
