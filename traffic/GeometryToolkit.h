// Command-line distance input and plan geometry of the traffic
// constructions. Everything works on x and y of world coordinates; angles
// are radians, counter-clockwise positive; the one tolerance is 1e-11.
#pragma once

#include "platform/cad/ads/ResBuf.h"
#include "platform/cad/ge/Point3d.h"
#include "platform/cad/ge/Vector3d.h"

namespace trf {

inline constexpr double kGeomTol = 1e-11;

// A point, then a distance from it (typed or picked); true when both are normal.
bool getDistByPoints(double& distance, const char* pointPrompt, const char* distancePrompt);
// A distance with a rubber band from the base point; true on a normal answer.
bool getDistFromPoint(double& distance, const AcGePoint3d& base, const char* prompt);
// A distance without base point; stored only on a normal answer.
void getDist(const char* prompt, double& distance);

double planDistance(const AcGePoint3d& p, const AcGePoint3d& q);
// Negative when q lies behind p seen along v.
double signedPlanDistance(const AcGePoint3d& p, const AcGePoint3d& q, const AcGeVector3d& v);
// 0 to pi; 0 when a vector has no length.
double vectorAngle(const AcGeVector3d& a, const AcGeVector3d& b);
// Positive when b lies counter-clockwise of a.
double signedVectorAngle(const AcGeVector3d& a, const AcGeVector3d& b);
// Bulge magnitude of an arc of radius r and angle alpha on the chord p-q.
double arcBulge(const AcGePoint3d& p, const AcGePoint3d& q, double alpha, double r);
AcGeVector3d perpLeft(const AcGeVector3d& v);
AcGeVector3d perpRight(const AcGeVector3d& v);
// The zero vector when v has no plan length.
AcGeVector3d unitPlanVector(const AcGeVector3d& v);
AcGeVector3d planVector(const AcGePoint3d& p, const AcGePoint3d& q);
// The plan point raised onto the 3D line through a and b: its height where
// that line passes over it (a's height when a and b coincide in plan), so
// that an edge moved along its own end segment keeps its slope.
AcGePoint3d onLineAbove(const AcGePoint3d& plan, const AcGePoint3d& a, const AcGePoint3d& b);
void projectOnLine(double& t, AcGePoint3d& foot, const AcGePoint3d& p, const AcGePoint3d& base,
                   const AcGeVector3d& direction);
// The intersection nearest p1 of the line p1-p2 with the circle (t = 0 at
// p1, -1 at p2); false when the line misses it or p1 = p2 in plan.
bool intersectLineCircle(AcGePoint3d& point, double& t, const AcGePoint3d& p1, const AcGePoint3d& p2,
                         const AcGePoint3d& centre, double radius);
// a strictly left of the directed line through b along v.
bool isLeftOf(const AcGePoint3d& a, const AcGePoint3d& b, const AcGeVector3d& v);
double lineAngle(const AcGePoint3d& p1, const AcGePoint3d& p2);
// Lines A1-A2 and B1-B2: the corner point, the distances from A1 and B1
// (positive away from A2 and B2) and the counter-clockwise angle from
// A2->A1 to B2->B1 in 0 to 2 pi; false for parallel lines.
bool intersectLines(double& angle, double& distanceA, double& distanceB, AcGePoint3d& point,
                    const AcGePoint3d& a1, const AcGePoint3d& a2, const AcGePoint3d& b1,
                    const AcGePoint3d& b2);
bool intersectRays(double& tA, double& tB, const AcGePoint3d& pA, const AcGeVector3d& vA,
                   const AcGePoint3d& pB, const AcGeVector3d& vB);
// The point at station s of the line p1->p2 (p1 at station s0), offset to
// the right (negative: left); z = 0.
void pointAtStation(AcGePoint3d& point, const AcGePoint3d& p1, const AcGePoint3d& p2, double s0, double s,
                    double offset);
resbuf* lastResbuf(resbuf* chain);

}  // namespace trf
