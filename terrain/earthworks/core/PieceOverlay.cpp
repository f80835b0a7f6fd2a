#include "terrain/earthworks/core/PieceOverlay.h"

#include <array>
#include <cmath>
#include <memory>
#include <utility>

#include "terrain/tin/TinLog.h"
#include "terrain/tin/VectorGeometry.h"

namespace ov::terrain {
namespace {

// How far a node may lie on the wrong side of an edge and still count as on it.
constexpr double kSideTolerance = 1e-6;

PieceNode between(const PieceNode& a, const PieceNode& b, double t, std::uint8_t tag) {
  return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z1 + t * (b.z1 - a.z1), a.z2 + t * (b.z2 - a.z2),
          tag};
}

// A clipped triangle has at most six nodes (each cut adds one at most), and
// a split ring at most twice its nodes: the overlay's working rings fit in
// fixed arrays, so a piece costs no allocation.
constexpr std::size_t kMaxPieceNodes = 8;

// A ring being clipped, in a fixed array.
struct ClipRing {
  std::array<PieceNode, kMaxPieceNodes> nodes;
  std::size_t size = 0;
};

// Cuts the ring by the line of one edge of the clipping triangle, keeping
// the inner side, into `cut`; s holds each node's side value (negative
// inside). False, `cut` untouched, when the line leaves the ring as it is.
bool cut_by_edge(const ClipRing& ring, const double* s, std::uint8_t edge_tag, ClipRing& cut) {
  const std::size_t n = ring.size;
  auto next = [n](std::size_t i) { return i + 1 == n ? 0 : i + 1; };
  std::size_t exit = n;
  std::size_t entry = n;
  for (std::size_t i = 0; i < n && exit == n; ++i)
    if (s[i] < kSideTolerance && s[next(i)] > kSideTolerance) exit = i;
  for (std::size_t i = 0; i < n && entry == n; ++i)
    if (s[i] > -kSideTolerance && s[next(i)] < -kSideTolerance) entry = i;
  if (exit == n || entry == n) return false;

  const std::size_t after_exit = next(exit);
  const double te = s[exit] >= -kSideTolerance ? 0.0 : s[exit] / (s[exit] - s[after_exit]);
  const PieceNode e = between(ring.nodes[exit], ring.nodes[after_exit], te, edge_tag);
  const std::size_t after_entry = next(entry);
  const double tn = s[entry] > kSideTolerance ? s[entry] / (s[entry] - s[after_entry]) : 0.0;
  const PieceNode in = between(ring.nodes[entry], ring.nodes[after_entry], tn, ring.nodes[entry].tag);

  // A ring here has three corners and a node more per cut before it, so
  // the cut always fits; the bound is said for the compiler.
  cut.size = 0;
  auto put = [&cut](const PieceNode& node) {
    if (cut.size < kMaxPieceNodes) cut.nodes[cut.size++] = node;
  };
  if (after_exit == entry) {
    // A new node between the exit and the entry; the ring keeps its start.
    for (std::size_t i = 0; i < n; ++i) {
      put(i == entry ? in : ring.nodes[i]);
      if (i == exit) put(e);
    }
  } else {
    // The node after the exit takes the cut; the nodes outside up to the
    // entry go, and the ring starts at the cut.
    put(e);
    for (std::size_t i = entry;; i = next(i)) {
      put(i == entry ? in : ring.nodes[i]);
      if (i == exit) break;
    }
  }
  return true;
}

}  // namespace

bool triangle_corners(const DtmTriangle& t, TriangleCorners& corners) {
  if (!has_corners(t)) return false;
  for (int i = 0; i < 3; ++i) {
    corners.c[i][0] = t.corners[i]->x;
    corners.c[i][1] = t.corners[i]->y;
    corners.c[i][2] = t.corners[i]->z;
  }
  return true;
}

bool tin_overlay_pieces(const DtmTriangle& t1, const DtmTriangle& t2, PieceRing& piece) {
  TriangleCorners c1, c2;
  if (!triangle_corners(t1, c1) || !triangle_corners(t2, c2)) {
    piece.clear();
    return false;
  }
  return overlay_corners(c1, c2, piece);
}

bool overlay_corners(const TriangleCorners& t1, const TriangleCorners& t2, PieceRing& piece) {
  return ClippingTriangle(t2).clip(t1, piece);
}

ClippingTriangle::ClippingTriangle(const TriangleCorners& t2) : corners_(t2) {
  for (int k = 0; k < 3; ++k) {
    const double* from = t2.c[k];
    const double* to = t2.c[edge_end(k)];
    double* u = edge_[k];
    u[0] = to[0] - from[0];
    u[1] = to[1] - from[1];
    u[2] = to[2] - from[2];
    normalize3(u);
  }
  const double* c0 = t2.c[0];
  for (int i = 0; i < 3; ++i) {
    d1_[i] = t2.c[1][i] - c0[i];
    d2_[i] = t2.c[2][i] - c0[i];
  }
  determinant_ = d2_[0] * d1_[1] - d1_[0] * d2_[1];
}

bool ClippingTriangle::clip(const TriangleCorners& t1, PieceRing& piece) const {
  // The ring and its next cut take turns in two arrays.
  ClipRing rings[2];
  ClipRing* ring = &rings[0];
  ClipRing* spare = &rings[1];
  // The plane's height at each corner of triangle 1, as plane_height gives
  // it (0 where the plane has no plan area).
  const double* c0 = corners_.c[0];
  for (int i = 0; i < 3; ++i) {
    const double* c = t1.c[i];
    double z2 = 0.0;
    if (determinant_ != 0.0) {
      const double ex = c[0] - c0[0];
      const double ey = c[1] - c0[1];
      const double a = (d2_[0] * ey - ex * d2_[1]) / determinant_;
      const double b = (ex * d1_[1] - d1_[0] * ey) / determinant_;
      z2 = c0[2] + a * d1_[2] + b * d2_[2];
    }
    ring->nodes[ring->size++] = {c[0], c[1], c[2], z2, static_cast<std::uint8_t>(4 * (i + 1))};
  }
  double s[kMaxPieceNodes];
  for (int k = 0; k < 3; ++k) {
    const double* from = corners_.c[k];
    const double* u = edge_[k];
    bool inside = false;
    for (std::size_t i = 0; i < ring->size; ++i) {
      const PieceNode& p = ring->nodes[i];
      s[i] = (p.x - from[0]) * u[1] - (p.y - from[1]) * u[0];
      inside = inside || s[i] < -kSideTolerance;
    }
    if (!inside) {
      piece.clear();
      return false;
    }
    if (cut_by_edge(*ring, s, static_cast<std::uint8_t>(k + 1), *spare)) std::swap(ring, spare);
  }
  piece.assign(ring->nodes.begin(), ring->nodes.begin() + static_cast<std::ptrdiff_t>(ring->size));
  return true;
}

double piece_area(std::span<const PieceNode> ring) {
  double sum = 0.0;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const PieceNode& a = ring[i];
    const PieceNode& b = ring[i + 1 == ring.size() ? 0 : i + 1];
    sum += (a.x - b.x) * (a.y + b.y);
  }
  return std::fabs(0.5 * sum);
}

double piece_volume(std::span<const PieceNode> ring) {
  if (ring.size() < 3) return 0.0;
  const PieceNode& o = ring[0];
  double area = 0.0;
  double mean1 = 0.0;
  double mean2 = 0.0;
  for (std::size_t k = 1; k + 1 < ring.size(); ++k) {
    const PieceNode& b = ring[k];
    const PieceNode& c = ring[k + 1];
    const double a = 0.5 * ((b.x - o.x) * (c.y - o.y) - (b.y - o.y) * (c.x - o.x));
    const double m1 = (o.z1 + b.z1 + c.z1) / 3.0;
    const double m2 = (o.z2 + b.z2 + c.z2) / 3.0;
    const double sum = area + a;
    if (sum != 0.0) {
      mean1 = (mean1 * area + m1 * a) / sum;
      mean2 = (mean2 * area + m2 * a) / sum;
    }
    area = sum;
  }
  return (mean1 - mean2) * area;
}

SplitResult split_piece(std::span<const PieceNode> ring, PieceRing& fill, PieceRing& cut, TinLog& log) {
  fill.clear();
  cut.clear();
  bool below = false;
  bool above = false;
  for (const PieceNode& p : ring) {
    below = below || p.z1 < p.z2;
    above = above || p.z1 > p.z2;
  }
  if (!below) {
    fill.assign(ring.begin(), ring.end());
    return SplitResult::Whole;
  }
  if (!above) {
    cut.assign(ring.begin(), ring.end());
    return SplitResult::Whole;
  }
  // The ring with the crossings of z1 = z2 put in; split points marked.
  // A piece's ring fits the fixed arrays; a longer one given by a caller
  // takes the heap.
  std::array<PieceNode, 2 * kMaxPieceNodes> walk_small;
  std::array<bool, 2 * kMaxPieceNodes> split_small;
  std::vector<PieceNode> walk_big;
  std::unique_ptr<bool[]> split_big;
  PieceNode* walk = walk_small.data();
  bool* split = split_small.data();
  if (ring.size() > kMaxPieceNodes) {
    walk_big.resize(2 * ring.size());
    split_big = std::make_unique<bool[]>(2 * ring.size());
    walk = walk_big.data();
    split = split_big.get();
  }
  std::size_t walked = 0;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const PieceNode& p = ring[i];
    const PieceNode& q = ring[i + 1 == ring.size() ? 0 : i + 1];
    const double dp = p.z1 - p.z2;
    const double dq = q.z1 - q.z2;
    walk[walked] = p;
    split[walked++] = dp == 0.0;
    if ((dp < 0.0 && dq > 0.0) || (dp > 0.0 && dq < 0.0)) {
      walk[walked] = between(p, q, -dp / ((q.z1 - p.z1) - (q.z2 - p.z2)), p.tag);
      split[walked++] = true;
    }
  }
  std::size_t first = walked;
  std::size_t last = walked;
  for (std::size_t i = 0; i < walked; ++i) {
    if (!split[i]) continue;
    if (first == walked) first = i;
    last = i;
  }
  if (first == walked) {
    log.alert("Fehler 56375");
    return SplitResult::Failed;
  }
  // Ring A: the first split point, the last one and on round to the first;
  // ring B: the first split point along its successors to the last one.
  const PieceNode& before_last = walk[last == 0 ? walked - 1 : last - 1];
  const bool b_is_cut = before_last.z1 - before_last.z2 <= 0.0;
  PieceRing& a = b_is_cut ? fill : cut;
  PieceRing& b = b_is_cut ? cut : fill;
  a.push_back(walk[first]);
  a.insert(a.end(), walk + last, walk + walked);
  a.insert(a.end(), walk, walk + first);
  b.assign(walk + first, walk + last + 1);
  return SplitResult::Split;
}

void draw_piece(std::span<const PieceNode> ring, int c1, int c2, TinLog& log) {
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const PieceNode& p = ring[i];
    const PieceNode& q = ring[i + 1 == ring.size() ? 0 : i + 1];
    const double p1[3] = {p.x, p.y, p.z1};
    const double p2[3] = {p.x, p.y, p.z2};
    const double q1[3] = {q.x, q.y, q.z1};
    const double q2[3] = {q.x, q.y, q.z2};
    log.vector3(p1, p2, c1);
    log.vector3(p1, q1, c1);
    log.vector3(p2, q2, c2);
  }
}

LooseTriangle::LooseTriangle(const double a[3], const double b[3], const double c[3]) {
  const double* xyz[3] = {a, b, c};
  for (int i = 0; i < 3; ++i) {
    corners_[i].x = xyz[i][0];
    corners_[i].y = xyz[i][1];
    corners_[i].z = xyz[i][2];
    triangle_.corners[i] = &corners_[i];
  }
}

LooseTriangle::LooseTriangle(const DtmTriangle& plan, double height) {
  for (int i = 0; i < 3; ++i) {
    if (plan.corners[i]) {
      corners_[i].x = plan.corners[i]->x;
      corners_[i].y = plan.corners[i]->y;
    }
    corners_[i].z = height;
    triangle_.corners[i] = &corners_[i];
  }
  triangle_.element_id = plan.element_id;
}

}  // namespace ov::terrain
