// The overlay of two triangles: the piece where they overlap (with its
// tags and both heights), what touches or misses, and the split of a piece
// into fill and cut against closed-form integrals.
#include "terrain/earthworks/core/PieceOverlay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "terrain/tin/TinLog.h"
#include "terrain/tin/TriangleLocation.h"

namespace ov::terrain {
namespace {

struct Corners {
  double a[3], b[3], c[3];
};

LooseTriangle make(const Corners& c) { return LooseTriangle(c.a, c.b, c.c); }

TEST(PieceOverlayTest, ClipsByTheOtherTriangleInPlan) {
  struct Case {
    const char* what;
    Corners t1, t2;
    bool overlap;
    double area;
  };
  const Corners base{{0, 0, 0}, {10, 0, 0}, {0, 10, 0}};
  const Case cases[] = {
      {"same triangle", base, base, true, 50.0},
      {"shifted by (2, 2)", base, {{2, 2, 0}, {12, 2, 0}, {2, 12, 0}}, true, 18.0},
      {"holds the other", base, {{1, 1, 0}, {4, 1, 0}, {1, 4, 0}}, true, 4.5},
      {"inside the other", {{1, 1, 0}, {4, 1, 0}, {1, 4, 0}}, base, true, 4.5},
      {"touching along an edge", base, {{10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, false, 0.0},
      {"touching at a corner", base, {{10, 0, 0}, {20, 0, 0}, {10, 10, 0}}, false, 0.0},
      {"apart", base, {{20, 20, 0}, {30, 20, 0}, {20, 30, 0}}, false, 0.0},
      {"a square's other half",
       {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}},
       {{0, 0, 0}, {10, 10, 0}, {0, 10, 0}},
       false,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const LooseTriangle t1 = make(c.t1);
    const LooseTriangle t2 = make(c.t2);
    PieceRing piece;
    EXPECT_EQ(tin_overlay_pieces(t1.triangle(), t2.triangle(), piece), c.overlap);
    EXPECT_NEAR(piece_area(piece), c.area, 1e-9);
    EXPECT_EQ(piece.empty(), !c.overlap);
  }
}

TEST(PieceOverlayTest, OneClippingTriangleServesManyInTurn) {
  // A prism's reference triangle is taken apart once and clips each of its
  // candidates in turn: each must get, bit for bit, the piece a fresh
  // overlay gives it, whatever the candidate before left behind, and the
  // candidate's corners the height plane_height gives them.
  TriangleCorners kept;
  ASSERT_TRUE(triangle_corners(make({{0.3, 0.1, 1.7}, {12.1, 0.2, 4.3}, {0.2, 11.9, 7.1}}).triangle(), kept));
  const ClippingTriangle clipping(kept);
  auto same_as_fresh = [&](const TriangleCorners& t1) {
    PieceRing fresh, reused;
    const bool overlap = overlay_corners(t1, kept, fresh);
    EXPECT_EQ(clipping.clip(t1, reused), overlap);
    EXPECT_EQ(reused.size(), fresh.size());
    for (std::size_t i = 0; i < std::min(fresh.size(), reused.size()); ++i) {
      EXPECT_EQ(reused[i].x, fresh[i].x);
      EXPECT_EQ(reused[i].y, fresh[i].y);
      EXPECT_EQ(reused[i].z1, fresh[i].z1);
      EXPECT_EQ(reused[i].z2, fresh[i].z2);
      EXPECT_EQ(reused[i].tag, fresh[i].tag);
      bool corner = false;
      for (const auto& c : t1.c) corner = corner || (c[0] == fresh[i].x && c[1] == fresh[i].y);
      if (!corner) continue;
      double z2 = 0.0;
      EXPECT_TRUE(plane_height(kept.c[0], kept.c[1], kept.c[2], fresh[i].x, fresh[i].y, z2));
      EXPECT_EQ(fresh[i].z2, z2);
    }
    return fresh.size();
  };
  struct Case {
    const char* what;
    Corners t1;
    std::size_t nodes;
  };
  const Case cases[] = {
      {"apart", {{20, 20, 0}, {30, 20, 0}, {20, 30, 0}}, 0},
      {"cut by all three edges", {{-2, 6, 3}, {6, -2, 2}, {9, 9, 5}}, 6},
      {"inside", {{1.1, 1.3, 0}, {4.7, 1.2, 0}, {1.4, 4.9, 0}}, 3},
      {"beyond the long edge", {{10, 10, 2}, {20, 10, 2}, {10, 20, 2}}, 0},
      {"cut by one edge", {{-3, 2, 9}, {5, 2, 9}, {5, 6, 1}}, 4},
      {"holding it", {{-5, -5, 9}, {30, -5, 9}, {-5, 30, 9}}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TriangleCorners t1;
    ASSERT_TRUE(triangle_corners(make(c.t1).triangle(), t1));
    EXPECT_EQ(same_as_fresh(t1), c.nodes);
  }
  // Small triangles strewn over the kept one and beyond it, one after the
  // other as a window's candidates come.
  std::uint32_t random = 12345;
  auto next = [&random] {
    random = random * 1664525u + 1013904223u;
    return static_cast<double>(random >> 8) / 16777216.0;
  };
  for (int k = 0; k < 200; ++k) {
    const double x = -2.0 + 16.0 * next(), y = -2.0 + 16.0 * next();
    TriangleCorners t1;
    const double corners[3][3] = {{x, y, 5.0 * next()},
                                  {x + 3.0 * next() + 0.5, y + next(), 5.0 * next()},
                                  {x + next(), y + 3.0 * next() + 0.5, 5.0 * next()}};
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) t1.c[i][j] = corners[i][j];
    same_as_fresh(t1);
  }
}

TEST(PieceOverlayTest, NodesCarryBothHeightsAndWhereTheyCameFrom) {
  // Surface 1 is the plane z = x, the other the plane z = 2y + 1.
  const LooseTriangle t1 = make({{0, 0, 0}, {10, 0, 10}, {0, 10, 0}});
  const LooseTriangle t2 = make({{2, 2, 5}, {12, 2, 5}, {2, 12, 25}});
  PieceRing piece;
  ASSERT_TRUE(tin_overlay_pieces(t1.triangle(), t2.triangle(), piece));
  ASSERT_EQ(piece.size(), 3u);
  for (const PieceNode& n : piece) {
    EXPECT_NEAR(n.z1, n.x, 1e-12);
    EXPECT_NEAR(n.z2, 2 * n.y + 1, 1e-12);
  }
  // The overlap is the triangle (2,2) (8,2) (2,8), counter-clockwise.
  std::set<std::pair<double, double>> at;
  for (const PieceNode& n : piece) at.insert({std::round(n.x * 1e9) / 1e9, std::round(n.y * 1e9) / 1e9});
  EXPECT_EQ(at, (std::set<std::pair<double, double>>{{2, 2}, {8, 2}, {2, 8}}));
  // Triangle 1 inside the other keeps its corners and their tags.
  ASSERT_TRUE(
      tin_overlay_pieces(t1.triangle(), make({{-5, -5, 0}, {30, -5, 0}, {-5, 30, 0}}).triangle(), piece));
  ASSERT_EQ(piece.size(), 3u);
  EXPECT_EQ(piece[0].tag, 4);
  EXPECT_EQ(piece[1].tag, 8);
  EXPECT_EQ(piece[2].tag, 12);
}

TEST(PieceOverlayTest, SplitsIntoFillAndCutAsTheIntegralsSay) {
  // z1 = x over the triangle (0,0) (10,0) (0,10), against the level 5:
  // fill = integral of (x - 5)(10 - x) over [5, 10], cut that of [0, 5].
  const LooseTriangle t = make({{0, 0, 0}, {10, 0, 10}, {0, 10, 0}});
  const LooseTriangle level(t.triangle(), 5.0);
  PieceRing piece, fill, cut;
  ASSERT_TRUE(tin_overlay_pieces(t.triangle(), level.triangle(), piece));
  EXPECT_NEAR(piece_volume(piece), 50.0 * (10.0 / 3.0 - 5.0), 1e-9);
  TinLog log;
  EXPECT_EQ(split_piece(piece, fill, cut, log), SplitResult::Split);
  EXPECT_NEAR(piece_volume(fill), 125.0 / 6.0, 1e-9);
  EXPECT_NEAR(piece_volume(cut), -625.0 / 6.0, 1e-9);
  EXPECT_NEAR(piece_area(fill) + piece_area(cut), 50.0, 1e-9);
  EXPECT_NEAR(piece_area(fill), 12.5, 1e-9);
  for (const PieceNode& n : fill) EXPECT_GE(n.z1 - n.z2, -1e-12);
  for (const PieceNode& n : cut) EXPECT_LE(n.z1 - n.z2, 1e-12);
  EXPECT_TRUE(log.empty());

  // Wholly above and wholly below: one part is the piece, no split.
  for (double h : {-1.0, 11.0}) {
    const LooseTriangle other(t.triangle(), h);
    ASSERT_TRUE(tin_overlay_pieces(t.triangle(), other.triangle(), piece));
    EXPECT_EQ(split_piece(piece, fill, cut, log), SplitResult::Whole);
    EXPECT_EQ(fill.empty(), h > 0);
    EXPECT_EQ(cut.empty(), h < 0);
  }
  // A piece through a corner at the level: split there without a new node.
  const LooseTriangle through(t.triangle(), 0.0);
  const LooseTriangle sloped = make({{0, 0, 0}, {10, 0, 5}, {0, 10, -5}});
  ASSERT_TRUE(tin_overlay_pieces(sloped.triangle(), through.triangle(), piece));
  EXPECT_EQ(split_piece(piece, fill, cut, log), SplitResult::Split);
  EXPECT_NEAR(piece_volume(fill) + piece_volume(cut), piece_volume(piece), 1e-9);
  EXPECT_NEAR(piece_volume(fill), -piece_volume(cut), 1e-9);
}

TEST(PieceOverlayTest, SplitsLongRingsAndRingsGivenBackAgain) {
  // A regular 24-gon of radius 10 about the origin, z1 = x against z2 = 0:
  // the line x = 0 halves it. Longer than any clipped piece, and split
  // into parts that already hold an earlier split's nodes.
  PieceRing ring;
  const double pi = std::acos(-1.0);
  for (int i = 0; i < 24; ++i) {
    const double a = 2.0 * pi * (i + 0.5) / 24.0;
    ring.push_back({10.0 * std::cos(a), 10.0 * std::sin(a), 10.0 * std::cos(a), 0.0, 4});
  }
  const double whole = piece_area(ring);
  TinLog log;
  PieceRing fill, cut;
  ASSERT_EQ(split_piece(ring, fill, cut, log), SplitResult::Split);
  EXPECT_NEAR(piece_area(fill), whole / 2.0, 1e-9);
  EXPECT_NEAR(piece_area(cut), whole / 2.0, 1e-9);
  EXPECT_NEAR(piece_volume(fill), -piece_volume(cut), 1e-9);
  for (const PieceNode& n : fill) EXPECT_GE(n.x, -1e-12);
  for (const PieceNode& n : cut) EXPECT_LE(n.x, 1e-12);

  // The same rings again for a small piece: they end as fresh ones would.
  const LooseTriangle t = make({{0, 0, 0}, {10, 0, 10}, {0, 10, 0}});
  const LooseTriangle level(t.triangle(), 5.0);
  PieceRing piece, fresh_fill, fresh_cut;
  ASSERT_TRUE(tin_overlay_pieces(t.triangle(), level.triangle(), piece));
  ASSERT_EQ(split_piece(piece, fresh_fill, fresh_cut, log), SplitResult::Split);
  ASSERT_EQ(split_piece(piece, fill, cut, log), SplitResult::Split);
  auto same = [](const PieceRing& a, const PieceRing& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].z1 != b[i].z1 || a[i].z2 != b[i].z2 ||
          a[i].tag != b[i].tag)
        return false;
    return true;
  };
  EXPECT_TRUE(same(fill, fresh_fill));
  EXPECT_TRUE(same(cut, fresh_cut));
  EXPECT_TRUE(log.empty());
}

TEST(PieceOverlayTest, DrawsEveryNodeAsThreeVectors) {
  const LooseTriangle t = make({{0, 0, 1}, {10, 0, 1}, {0, 10, 1}});
  const LooseTriangle level(t.triangle(), 3.0);
  PieceRing piece;
  ASSERT_TRUE(tin_overlay_pieces(t.triangle(), level.triangle(), piece));
  TinLog log;
  draw_piece(piece, 4, 3, log);
  ASSERT_EQ(log.events().size(), 9u);
  EXPECT_EQ(log.events()[0].z, 1.0);
  EXPECT_EQ(log.events()[0].z2, 3.0);
  EXPECT_EQ(log.events()[2].colour, 3);
  EXPECT_EQ(log.events()[2].z, 3.0);
}

}  // namespace
}  // namespace ov::terrain
