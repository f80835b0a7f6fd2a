// Plan geometry of stationed lines: arcs given by bulges, their tangents,
// the intersection of a straight or arc segment with a straight edge and
// the test whether a direction lies inside an angle. Everything works in x
// and y; points are two or more doubles.
#pragma once

namespace ov::terrain {

// Flags of an intersection with an edge b0-b1 of a segment a0-a1.
enum CrossingFlag : int {
  kAtSegmentStart = 1,    // at a0
  kAtSegmentEnd = 2,      // at a1
  kInsideSegment = 4,     // strictly inside a0-a1
  kAtEdgeStart = 8,       // at b0
  kAtEdgeEnd = 16,        // at b1
  kInsideEdge = 32,       // strictly inside b0-b1
  kParallel = 64,         // the two are parallel
  kSecondCrossing = 128,  // an arc meets the edge a second time
};

// Intersection of the segments a0-a1 and b0-b1: the CrossingFlag bits (0
// when they do not meet), the point, the cross product of their directions
// (0 when parallel) and the distance of the point from a0.
int intersect_segments_flags(const double a0[2], const double a1[2], const double b0[2], const double b1[2],
                             double point[2], double* cross, double* distance);

// What intersect_arc_segment keeps between calls: the centre of the last
// arc (computed once for every edge tested against it) and the second
// intersection of the last call that found two. One per walk; never shared.
struct ArcIntersectionContext {
  double key[4] = {0.0, 0.0, 0.0, 0.0};  // a0 and a1 of the remembered arc
  double bulge = 0.0;
  double centre[2] = {0.0, 0.0};
  double radius = 0.0;  // signed like the bulge
  bool has_arc = false;
  double second[2] = {0.0, 0.0};
  double second_distance = 0.0;
};

// Intersection of the arc a0-a1 (bulge) with the segment b0-b1. Selector 1
// asks for the first intersection; when there are two (the flags hold
// kSecondCrossing) a second call with selector 2 answers the other one from
// the context. The distance is the arc length from a0. A bulge of 0 is a
// straight segment.
int intersect_arc_segment(ArcIntersectionContext& context, const double a0[2], const double a1[2],
                          double bulge, const double b0[2], const double b1[2], double point[2], int selector,
                          double* distance);

// Unit direction of the arc p0-p1 (bulge) at p1, and at the fraction f of
// the arc (0 at p0, 1 at p1).
void arc_end_tangent(const double p0[2], const double p1[2], double bulge, double direction[2]);
void arc_tangent_at(const double p0[2], const double p1[2], double bulge, double fraction,
                    double direction[2]);

// Whether the direction apex -> test lies in the angle turned
// counter-clockwise from apex -> from to apex -> to: 1 strictly inside, 5 on
// the "to" ray, +2 on the "from" ray, 0 outside. An odd result is inside.
int direction_in_sector(const double apex[2], const double from[2], const double to[2], const double test[2]);
inline bool in_sector(int result) { return (result & 1) != 0; }

}  // namespace ov::terrain
