// The overlay of two triangles in plan: the piece where they overlap, on
// which both surfaces are planes, and what is measured on it (plan area,
// volume between the two planes, the split into the part where surface 1
// lies above the other and the part where it lies below).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "terrain/tin/DtmTriangle.h"

namespace ov::terrain {

class TinLog;

// One corner of a piece: plan position, height of surface 1 (z1) and of the
// other surface (z2). The tag says where the node came from: 4, 8 or 12
// for corner 0, 1 or 2 of the clipped triangle, 1, 2 or 3 where edge 0, 1
// or 2 of the clipping triangle cut it.
struct PieceNode {
  double x = 0.0;
  double y = 0.0;
  double z1 = 0.0;
  double z2 = 0.0;
  std::uint8_t tag = 0;
};

// A piece: its nodes in ring order (the last joins the first); empty for none.
using PieceRing = std::vector<PieceNode>;

// Triangle 1 clipped by triangle 2 in plan (both counter-clockwise): z1
// from triangle 1's corners, z2 from triangle 2's plane (extended beyond
// it). False, piece empty, when they do not overlap with an inner area.
bool tin_overlay_pieces(const DtmTriangle& t1, const DtmTriangle& t2, PieceRing& piece);

// A triangle's corners by value: x, y and z of corners 0, 1 and 2. Big
// overlays clip against copies kept in the order they are visited, as the
// corners of a large TIN lie scattered over its point records.
struct TriangleCorners {
  double c[3][3] = {};
};
// The corners of a triangle; false, corners unchanged, when one is missing.
bool triangle_corners(const DtmTriangle& t, TriangleCorners& corners);
// Asks for the memory of the triangle's corner coordinates ahead of their
// use. A point record's x to z may cross a cache line, so both ends are
// asked for.
inline void prefetch_corners(const DtmTriangle& t) {
  for (const DtmPoint* c : t.corners) {
    if (!c) continue;
    __builtin_prefetch(&c->x);
    __builtin_prefetch(&c->z);
  }
}
// tin_overlay_pieces on corners by value (the same piece to the last bit).
bool overlay_corners(const TriangleCorners& t1, const TriangleCorners& t2, PieceRing& piece);

// Triangle 2 of overlay_corners taken apart once for many triangles clipped
// by it (a prism's reference triangle clips about ten candidates): the unit
// directions of its edges and the differences its plane is interpolated
// with. clip gives the same piece, to the last bit, as overlay_corners.
class ClippingTriangle {
 public:
  explicit ClippingTriangle(const TriangleCorners& t2);
  bool clip(const TriangleCorners& t1, PieceRing& piece) const;

 private:
  TriangleCorners corners_;
  double edge_[3][3] = {};  // unit direction of edge k, from corner k
  // The plane: corners 1 and 2 less corner 0, and their plan determinant
  // (0: no plan area, every height 0).
  double d1_[3] = {};
  double d2_[3] = {};
  double determinant_ = 0.0;
};

// Plan area (>= 0) of a ring; 0 for none.
double piece_area(std::span<const PieceNode> ring);
// Signed volume between z1 and z2, positive where z1 lies above; 0 for none.
double piece_volume(std::span<const PieceNode> ring);

// How split_piece answered.
enum class SplitResult {
  Whole,  // one part is the whole ring, the other empty
  Split,  // cut in two along the line where z1 = z2
  Failed  // no split point: neither part (the alert "Fehler 56375" is logged)
};
// The fill part (z1 >= z2) and the cut part (z1 <= z2) of a ring.
SplitResult split_piece(std::span<const PieceNode> ring, PieceRing& fill, PieceRing& cut, TinLog& log);

// Transient vectors of a piece: per node the vertical from z1 to z2 and
// the edge to the next node at z1 in colour c1, that edge at z2 in c2.
void draw_piece(std::span<const PieceNode> ring, int c1, int c2, TinLog& log);

// A triangle of three given corners, outside any TIN: a level's flat copy
// of a TIN triangle, a triangle of a polygon. Overlaid like a TIN triangle.
class LooseTriangle {
 public:
  LooseTriangle(const double a[3], const double b[3], const double c[3]);
  // The plan corners of the triangle at one height.
  LooseTriangle(const DtmTriangle& plan, double height);
  LooseTriangle(const LooseTriangle&) = delete;
  LooseTriangle& operator=(const LooseTriangle&) = delete;
  const DtmTriangle& triangle() const { return triangle_; }

 private:
  std::array<DtmPoint, 3> corners_;
  DtmTriangle triangle_;
};

}  // namespace ov::terrain
