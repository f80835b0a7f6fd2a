/*
 * Plan geometry for the constructions, with a few distance prompts: x and y decide nearly
 * everything, and heights are dropped, carried along or interpolated. The functions keep no state
 * and build on small helpers such as planDistance and unitPlanVector. The intersections return
 * false before they write any result, and kGeomTol is their common threshold for parallel or
 * touching cases.
 */
#include "traffic/GeometryToolkit.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/cad/ed/Input.h"
#include "platform/cad/ed/Output.h"

namespace trf {

bool getDistByPoints(double& distance, const char* pointPrompt, const char* distancePrompt) {
  acutPrintf("\n");
  ads_point base;
  const int pointAnswer = acedGetPoint(nullptr, pointPrompt, base);
  acutPrintf("\n");
  if (pointAnswer != RTNORM) return false;
  double value = 0.0;
  const int distanceAnswer = acedGetDist(base, distancePrompt, &value);
  acutPrintf("\n");
  if (distanceAnswer != RTNORM) return false;
  distance = value;
  return true;
}

bool getDistFromPoint(double& distance, const AcGePoint3d& base, const char* prompt) {
  const ads_point from = {base.x, base.y, base.z};
  return acedGetDist(from, prompt, &distance) == RTNORM;
}

void getDist(const char* prompt, double& distance) {
  double value = 0.0;
  // Any answer but a normal one leaves distance alone, so the caller's value acts as the default.
  if (acedGetDist(nullptr, prompt, &value) == RTNORM) distance = value;
}

double planDistance(const AcGePoint3d& p, const AcGePoint3d& q) { return std::hypot(p.x - q.x, p.y - q.y); }

double signedPlanDistance(const AcGePoint3d& p, const AcGePoint3d& q, const AcGeVector3d& v) {
  const double d = planDistance(p, q);
  // Negative when q lies behind p as seen along v: p (0,0), q (-3,4) and v (1,0) give -5.
  return v.x * (q.x - p.x) + v.y * (q.y - p.y) < 0.0 ? -d : d;
}

double vectorAngle(const AcGeVector3d& a, const AcGeVector3d& b) {
  const double lengths = std::hypot(a.x, a.y) * std::hypot(b.x, b.y);
  if (lengths == 0.0) return 0.0;
  // Rounding can push the quotient just past 1, where acos has no value; the clamp prevents that.
  return std::acos(std::clamp((a.x * b.x + a.y * b.y) / lengths, -1.0, 1.0));
}

double signedVectorAngle(const AcGeVector3d& a, const AcGeVector3d& b) {
  const double lengths = std::hypot(a.x, a.y) * std::hypot(b.x, b.y);
  const double angle = std::acos(std::clamp((a.x * b.x + a.y * b.y) / lengths, -1.0, 1.0));
  // The cross product gives the sign, positive when b lies counterclockwise of a: (1,0) to (0,-1)
  // is -pi/2.
  return a.x * b.y - a.y * b.x < 0.0 ? -angle : angle;
}

double arcBulge(const AcGePoint3d& p, const AcGePoint3d& q, double alpha, double r) {
  // A bulge is the arc's height over half its chord, and r(1 - cos(alpha/2)) is that height. A
  // half circle with r 5 and chord 10 gives 1. The points must differ in plan.
  return 2.0 * r * (1.0 - std::cos(alpha / 2.0)) / planDistance(p, q);
}

AcGeVector3d perpLeft(const AcGeVector3d& v) { return AcGeVector3d(-v.y, v.x, 0.0); }

AcGeVector3d perpRight(const AcGeVector3d& v) { return AcGeVector3d(v.y, -v.x, 0.0); }

AcGeVector3d unitPlanVector(const AcGeVector3d& v) {
  const double length = std::hypot(v.x, v.y);
  if (length == 0.0) return AcGeVector3d(0.0, 0.0, 0.0);
  return AcGeVector3d(v.x / length, v.y / length, 0.0);
}

AcGeVector3d planVector(const AcGePoint3d& p, const AcGePoint3d& q) {
  return AcGeVector3d(q.x - p.x, q.y - p.y, 0.0);
}

AcGePoint3d onLineAbove(const AcGePoint3d& plan, const AcGePoint3d& a, const AcGePoint3d& b) {
  const double length = planDistance(a, b);
  if (length == 0.0) return AcGePoint3d(plan.x, plan.y, a.z);
  // t is 0 at a and 1 at b and may lie outside, which extends the slope. With a (0,0,10) and b
  // (10,0,12), plan point (5,3) gets height 11 and (15,0) gets 13.
  const double t = ((plan.x - a.x) * (b.x - a.x) + (plan.y - a.y) * (b.y - a.y)) / (length * length);
  return AcGePoint3d(plan.x, plan.y, a.z + t * (b.z - a.z));
}

void projectOnLine(double& t, AcGePoint3d& foot, const AcGePoint3d& p, const AcGePoint3d& base,
                   const AcGeVector3d& direction) {
  // A direction without plan length becomes the zero vector, so t is 0 and foot is base.
  const AcGeVector3d u = unitPlanVector(direction);
  t = (p.x - base.x) * u.x + (p.y - base.y) * u.y;
  foot = AcGePoint3d(base.x + t * u.x, base.y + t * u.y, base.z);
}

bool intersectLineCircle(AcGePoint3d& point, double& t, const AcGePoint3d& p1, const AcGePoint3d& p2,
                         const AcGePoint3d& centre, double radius) {
  const AcGeVector3d d = p1 - p2;
  const double a = d.x * d.x + d.y * d.y;
  if (!(a > 0.0)) return false;
  const double wx = p1.x - centre.x;
  const double wy = p1.y - centre.y;
  // Solves t² + 2bt + k = 0 for the points p1 + t·d, so t counts lengths of p2 to p1, positive
  // beyond p1. With p1 (0,0), p2 (-10,0), centre (5,0) and radius 2, b is -0.5 and k 0.21; the
  // roots are 0.3 and 0.7, and the one nearer p1 gives (3,0).
  const double b = (d.x * wx + d.y * wy) / a;
  const double k = (wx * wx + wy * wy - radius * radius) / a;
  const double discriminant = b * b - k;
  if (discriminant < 0.0) return false;
  double root = -b;
  if (discriminant >= kGeomTol) {
    const double s = std::sqrt(discriminant);
    const double r1 = -b - s;
    const double r2 = -b + s;
    root = std::fabs(r1) < std::fabs(r2) ? r1 : r2;
  }
  t = root;
  point = p1 + d * root;
  return true;
}

bool isLeftOf(const AcGePoint3d& a, const AcGePoint3d& b, const AcGeVector3d& v) {
  // Strictly left: a point on the line through b, or within the tolerance, gives false.
  return v.x * (a.y - b.y) - v.y * (a.x - b.x) > kGeomTol;
}

double lineAngle(const AcGePoint3d& p1, const AcGePoint3d& p2) {
  const double angle = std::atan2(p2.y - p1.y, p2.x - p1.x);
  return angle < 0.0 ? angle + 2.0 * std::numbers::pi : angle;
}

bool intersectLines(double& angle, double& distanceA, double& distanceB, AcGePoint3d& point,
                    const AcGePoint3d& a1, const AcGePoint3d& a2, const AcGePoint3d& b1,
                    const AcGePoint3d& b2) {
  // Both distances are positive beyond the first point, away from the second. With a1 (10,0), a2
  // (0,0), b1 (20,10) and b2 (20,30) the lines meet at (20,0), and both distances are 10.
  const double dax = a1.x - a2.x, day = a1.y - a2.y;
  const double dbx = b2.x - b1.x, dby = b2.y - b1.y;
  const double wx = b1.x - a1.x, wy = b1.y - a1.y;
  const double det = dax * dby - day * dbx;
  if (std::fabs(det) < kGeomTol) return false;
  const double tA = (dby * wx - dbx * wy) / det;
  const double tB = (dax * wy - day * wx) / det;
  point = AcGePoint3d(a1.x + tA * dax, a1.y + tA * day, 0.0);
  const double lengthA = std::hypot(dax, day);
  const double lengthB = std::hypot(dbx, dby);
  distanceA = tA * lengthA;
  distanceB = tB * lengthB;
  const double c = std::clamp((dax * dbx + day * dby) / (lengthA * lengthB), -1.0, 1.0);
  angle = std::acos(-c);
  // The angle lies to the right of the way from a2 over the intersection to b2, so a left turn
  // exceeds pi; the example above gives 270 degrees.
  if (det > 0.0) angle = 2.0 * std::numbers::pi - angle;
  return true;
}

bool intersectRays(double& tA, double& tB, const AcGePoint3d& pA, const AcGeVector3d& vA,
                   const AcGePoint3d& pB, const AcGeVector3d& vB) {
  const AcGeVector3d uA = vA / vA.length();
  const AcGeVector3d uB = vB / vB.length();
  const double wx = pB.x - pA.x, wy = pB.y - pA.y;
  const double det = uA.x * uB.y - uA.y * uB.x;
  // Written as a negation so that a NaN from a zero vector is refused too.
  if (!(std::fabs(det) > kGeomTol)) return false;
  tA = (wx * uB.y - wy * uB.x) / det;
  tB = (wx * uA.y - wy * uA.x) / det;
  return true;
}

void pointAtStation(AcGePoint3d& point, const AcGePoint3d& p1, const AcGePoint3d& p2, double s0, double s,
                    double offset) {
  const double length = p1.distanceTo(p2);
  const double ux = (p2.x - p1.x) / length;
  const double uy = (p2.y - p1.y) / length;
  const double ds = s - s0;
  // A positive offset lies right of p1 to p2: from (0,0) to (10,0) with s0 100, s 104 and offset 2
  // the point is (4,-2).
  point = AcGePoint3d(p1.x + ds * ux + offset * uy, p1.y + ds * uy - offset * ux, 0.0);
}

resbuf* lastResbuf(resbuf* chain) {
  if (!chain) return nullptr;
  while (chain->rbnext) chain = chain->rbnext;
  return chain;
}

}  // namespace trf
