// Plane and vector arithmetic of the terrain module. Points and vectors are
// three doubles (x, y, z); "plan" means x and y only. Results follow the
// host's codes where the caller tests them that way (5100 success, -5001
// failure).
#pragma once

namespace ov::terrain {

struct DtmTriangle;

// The host's success and failure codes, answered where callers test them so.
inline constexpr int kVectorOk = 5100;
inline constexpr int kVectorFailed = -5001;

void copy_point3(double target[3], const double source[3]);
// out = a - b; answers 0.
int sub3(const double a[3], const double b[3], double out[3]);
// out = a - b; answers 1.
int diff3(const double a[3], const double b[3], double out[3]);
double dot3(const double a[3], const double b[3]);
// out = a x b; -5001 when the product's squared length is exactly 0,
// else 5100 (out is set either way).
int cross3(const double a[3], const double b[3], double out[3]);
void cross3_plain(const double a[3], const double b[3], double out[3]);
// v divided by its length in place; -5001 (v unchanged) for a zero vector.
int normalize3(double v[3]);
// out = v / |v|; 0 (out unchanged) for a zero vector, else 1.
int unit3(const double v[3], double out[3]);
// n = (C - A) x (B - A) as a unit vector; 0 for collinear points, else 1.
int plane_normal(const double a[3], const double b[3], const double c[3], double n[3]);

// The value the fraction t of the way from start to end (start at 0, end at
// 1).
inline double lerp(double start, double end, double t) { return (1.0 - t) * start + t * end; }

// Distance between two points in plan.
double plan_distance(const double a[3], const double b[3]);
// Direction from one point to another in plan, in [0, 2*pi).
double direction_angle(const double from[3], const double to[3]);
// How far b lies counter-clockwise of a: b moved up by whole turns until it
// is at least a, minus a.
double angle_delta(double a, double b);
// Plan area of a triangle; 0 for no triangle or one with a missing corner.
double triangle_area2d(const DtmTriangle* triangle);

// Centre and radius of the arc from A to B with the bulge (tangent of a
// quarter of the included angle, positive counter-clockwise). The radius is
// negative for a negative bulge; bulge 0 gives radius 0 and centre (0, 0).
void bulge_arc(const double a[3], const double b[3], double bulge, double centre[3], double* radius);

// Bits of intersect_lines2d.
enum LineIntersection : int {
  kOnSegmentAB = 1,      // X lies on segment AB (ends included, 1e-10 slack)
  kOnSegmentCD = 2,      // X lies on segment CD
  kInsideSegmentAB = 4,  // X lies strictly inside AB
  kInsideSegmentCD = 8,  // X lies strictly inside CD
};
// Where lines AB and CD cross in plan, z interpolated along CD; the
// LineIntersection bits say where X lies. Parallel lines answer 0 and the end
// of CD nearer to A (D on a tie).
int intersect_lines2d(const double a[3], const double b[3], const double c[3], const double d[3],
                      double x[3]);

}  // namespace ov::terrain
