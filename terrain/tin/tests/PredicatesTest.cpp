#include "terrain/tin/Predicates.h"

#include <gtest/gtest.h>

#include <cmath>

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

}  // namespace
}  // namespace ov::terrain
