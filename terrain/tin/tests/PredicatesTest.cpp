#include "terrain/tin/Predicates.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "terrain/tin/TinLog.h"

namespace ov::terrain {
namespace {

TEST(Predicates, TurnSine) {
  struct Case {
    double x0, y0, x1, y1, x2, y2;
    double expected;
  };
  const Case cases[] = {
      {0, 0, 1, 0, 0, 1, 1.0},      // left, at a right angle
      {0, 0, 1, 0, 0, -1, -1.0},    // right
      {0, 0, 1, 0, 2, 0, 0.0},      // on the line
      {0, 0, 0, 0, 2, 3, 0.0},      // zero length
      {0, 0, 1, 0, 1, 1e-11, 0.0},  // below the tolerance
      {0, 0, 1, 0, 1, 1e-9, 1e-9},  // above it
      {5e6, 5e6, 5e6 + 3, 5e6, 5e6, 5e6 + 4, 1.0},
  };
  for (const Case& k : cases) {
    const double s = turn_sine(k.x0, k.y0, k.x1, k.y1, k.x2, k.y2);
    EXPECT_NEAR(s, k.expected, 1e-15);
    EXPECT_EQ(turns_left(k.x0, k.y0, k.x1, k.y1, k.x2, k.y2), s > 0.0);
  }
}

// The test as the TINs were always built: centre, then radius against
// distance; circumcircle_test must answer exactly as this does.
int by_centre(double ax, double ay, double bx, double by, double cx, double cy, double px, double py) {
  const double d1x = bx - ax, d1y = by - ay, d2x = cx - ax, d2y = cy - ay;
  const double h1 = (d1x * d1x + d1y * d1y) / 2.0, h2 = (d2x * d2x + d2y * d2y) / 2.0;
  const double d = d2x * d1y - d1x * d2y;
  if (d == 0.0) return 0;
  const double centre_y = (d2x * h1 - d1x * h2) / d;
  const double centre_x = d1x != 0.0   ? (h1 - d1y * centre_y) / d1x
                          : d2x != 0.0 ? (h2 - d2y * centre_y) / d2x
                                       : 0.0;
  const double ex = ax + centre_x - px, ey = ay + centre_y - py;
  return centre_x * centre_x + centre_y * centre_y > ex * ex + ey * ey ? 1 : 0;
}

// Points on circles, the fourth pushed off by amounts down to the last bits,
// at survey-sized coordinates, small and large, and thin triangles.
TEST(Predicates, CircleTestAnswersAsTheCentreFormulaDoesEvenAtTheCircle) {
  std::uint64_t state = 7;
  auto unit = [&state] {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<double>(state >> 11) * (1.0 / 9007199254740992.0);
  };
  const double offsets[] = {0.0, 1e3, 5e6};
  int disagreements = 0;
  for (int i = 0; i < 300000; ++i) {
    const double g = offsets[i % 3];
    const double r = std::pow(10.0, -2 + 6 * unit());
    const double ox = g + r * unit(), oy = g + r * unit();
    double t[4];
    for (double& a : t) a = 6.283185307179586 * unit();
    const double push = i % 4 == 0 ? 0.0 : std::pow(10.0, -17 + 13 * unit()) * (unit() < 0.5 ? -1 : 1);
    double p[8] = {ox + r * std::cos(t[0]),
                   oy + r * std::sin(t[0]),
                   ox + r * std::cos(t[1]),
                   oy + r * std::sin(t[1]),
                   ox + r * std::cos(t[2]),
                   oy + r * std::sin(t[2]),
                   ox + r * (1 + push) * std::cos(t[3]),
                   oy + r * (1 + push) * std::sin(t[3])};
    if (i % 5 == 0) p[3] = p[1] + (p[3] - p[1]) * 1e-4;  // a thin triangle
    disagreements += circumcircle_test(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]) !=
                     by_centre(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]);
  }
  EXPECT_EQ(disagreements, 0);
}

TEST(Predicates, CircleTestCases) {
  EXPECT_EQ(circumcircle_test(0, 0, 2, 0, 0, 2, 1, 1), 1);    // the centre
  EXPECT_EQ(circumcircle_test(0, 0, 2, 0, 0, 2, 2, 2), 0);    // on the circle
  EXPECT_EQ(circumcircle_test(0, 0, 2, 0, 0, 2, 2.1, 2), 0);  // outside
  EXPECT_EQ(circumcircle_test(0, 0, 2, 0, 0, 2, 1.9, 2), 1);  // inside
  TinLog log;
  EXPECT_EQ(circumcircle_test(0, 0, 1, 1, 2, 2, 0.5, 0, &log), 0);
  EXPECT_EQ(log.texts(TinEventKind::Message),
            std::vector<std::string>{"\nUmkreiskriterium konnte nicht berechnet werden, Linien parallel:"
                                     "\nP1: 0.000000 0.000000\nP2: 1.000000 1.000000\nP3: 2.000000 2.000000"
                                     "\n P: 0.500000 0.000000"});
}

// Integer coordinates scaled by a power of two are exact doubles, and their
// determinants are exact in 128-bit integers: the reference for the exact
// signs. The cases sit on or next to the degenerate position, where the
// rounded determinant says nothing.
using Wide = __int128;

int sign_of(Wide v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

TEST(Predicates, OrientationIsExactOnAndNextToTheLine) {
  std::mt19937_64 rng(5);
  const double scale = std::ldexp(1.0, -60);
  auto uniform = [&](std::int64_t from, std::int64_t to) {
    return std::uniform_int_distribution<std::int64_t>(from, to)(rng);
  };
  const std::int64_t two53 = std::int64_t{1} << 53;
  int decided = 0;
  for (int i = 0; i < 20000; ++i) {
    std::int64_t x0, y0, dx, dy, t;
    if (i % 2 == 0) {
      // Small steps from points of any size.
      const std::int64_t reach = std::int64_t{1} << (20 + i % 20);
      x0 = uniform(-reach, reach), y0 = uniform(-reach, reach);
      dx = uniform(-4096, 4096) | 1, dy = uniform(-4096, 4096), t = uniform(-200, 200);
    } else {
      // P2 - P0 has 54 significant bits: no double holds it.
      x0 = two53 / 10 * 7 + uniform(0, 1 << 30), y0 = -(two53 / 10 * 6) + uniform(0, 1 << 30);
      dx = -(two53 / 1000 * 467) + 2 * uniform(0, 1 << 30) + 1;
      dy = two53 / 1000 * 401 + 2 * uniform(0, 1 << 30) + 1;
      t = 3;
    }
    const std::int64_t x1 = x0 + dx, y1 = y0 + dy;
    const std::int64_t x2 = x0 + t * dx + (i % 3 - 1), y2 = y0 + t * dy + (i % 5 == 0 ? 1 : 0);
    const Wide expected = Wide(x1 - x0) * (y2 - y0) - Wide(y1 - y0) * (x2 - x0);
    const int got = orientation(double(x0) * scale, double(y0) * scale, double(x1) * scale,
                                double(y1) * scale, double(x2) * scale, double(y2) * scale);
    ASSERT_EQ(got, sign_of(expected)) << i;
    decided += got != 0;
  }
  EXPECT_GT(decided, 5000);
  EXPECT_EQ(orientation(0, 0, 1, 0, 1, 1e-300), 1);
  EXPECT_EQ(orientation(0, 0, 1, 0, 2, 0), 0);
}

TEST(Predicates, ExactInCircleOnAndNextToTheCircle) {
  std::mt19937_64 rng(9);
  std::uniform_int_distribution<std::int64_t> centre(-(1 << 26), 1 << 26);
  // Integer points on circles of radius 5^k (Pythagorean triples), at survey
  // offsets in units of 2^-20.
  const std::int64_t triples[][2] = {{3, 4}, {4, 3}, {5, 0}, {0, 5}, {-3, 4}, {-4, -3}, {3, -4}, {-5, 0}};
  const double scale = std::ldexp(1.0, -20);
  const double offset = 5'600'000.0;
  int inside = 0, outside = 0, on = 0;
  for (int i = 0; i < 20000; ++i) {
    const std::int64_t cx = centre(rng), cy = centre(rng);
    const std::int64_t r = 1 + i % 400;
    std::int64_t px[4], py[4];
    for (int k = 0; k < 4; ++k) {
      const auto& t = triples[(i + 3 * k * k + k) % 8];
      px[k] = cx + r * t[0];
      py[k] = cy + r * t[1];
    }
    px[3] += i % 3 - 1;  // on the circle, or one unit off it
    Wide ax = px[0] - px[3], ay = py[0] - py[3], bx = px[1] - px[3], by = py[1] - py[3], qx = px[2] - px[3],
         qy = py[2] - py[3];
    const Wide expected = (ax * ax + ay * ay) * (bx * qy - by * qx) +
                          (bx * bx + by * by) * (qx * ay - qy * ax) +
                          (qx * qx + qy * qy) * (ax * by - ay * bx);
    const int got = exact_in_circle(offset + px[0] * scale, offset + py[0] * scale, offset + px[1] * scale,
                                    offset + py[1] * scale, offset + px[2] * scale, offset + py[2] * scale,
                                    offset + px[3] * scale, offset + py[3] * scale);
    ASSERT_EQ(got, sign_of(expected)) << i;
    // The filtered form must never decide from a rounded determinant.
    ASSERT_EQ(in_circle_sign(offset + px[0] * scale, offset + py[0] * scale, offset + px[1] * scale,
                             offset + py[1] * scale, offset + px[2] * scale, offset + py[2] * scale,
                             offset + px[3] * scale, offset + py[3] * scale),
              got)
        << i;
    (got > 0 ? inside : got < 0 ? outside : on) += 1;
  }
  EXPECT_GT(inside, 1000);
  EXPECT_GT(outside, 1000);
  EXPECT_GT(on, 1000);
}

// A triangle flatter than the turn tolerance: the centre formula cannot
// place its circle; the answer must be the exact one.
// Two flat triangles: three survey points a few millimetres from one line,
// and (6, 1), (20, 0), (0, 10/7), whose rounded cross product is exactly 0
// although the point 10/7 is a hair off the line of the other two.
TEST(Predicates, FlatTrianglesAreDecidedExactly) {
  struct Flat {
    double a[2], b[2], c[2];
    std::vector<std::array<double, 2>> probes;
  };
  const Flat flats[] = {
      {{37.246, 224.261},
       {905.704, 224.258},
       {905.716, 224.258},
       {{500.0, 224.2595}, {500.0, 600.0}, {905.71, 224.2}, {905.71, 230.0}, {0.0, 0.0}}},
      {{6.0, 1.0}, {20.0, 0.0}, {0.0, 10.0 / 7.0}, {{3.0, 6.0 + 5.0 / 7.0}, {10.0, 0.5}, {3.0, -40.0}}},
  };
  for (const Flat& f : flats)
    for (const auto& p : f.probes) {
      const int turn = orientation(f.a[0], f.a[1], f.b[0], f.b[1], f.c[0], f.c[1]);
      ASSERT_NE(turn, 0);
      const int expected =
          exact_in_circle(f.a[0], f.a[1], f.b[0], f.b[1], f.c[0], f.c[1], p[0], p[1]) * turn > 0 ? 1 : 0;
      TinLog log;
      EXPECT_EQ(circumcircle_test(f.a[0], f.a[1], f.b[0], f.b[1], f.c[0], f.c[1], p[0], p[1], &log),
                expected);
      EXPECT_EQ(circumcircle_test(f.c[0], f.c[1], f.b[0], f.b[1], f.a[0], f.a[1], p[0], p[1], &log),
                expected);
      EXPECT_TRUE(log.empty());
    }
}

}  // namespace
}  // namespace ov::terrain
