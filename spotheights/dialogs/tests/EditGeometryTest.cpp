// The plan cuts tell a miss apart from a cut at 0.0, and slope rays meet
// where their heights agree.
#include "spotheights/dialogs/EditGeometry.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using Cut = std::optional<double> (*)(const AcGePoint3d&, const AcGePoint3d&, double);

TEST(EditGeometry, PlanCutsAnswerTheCutOrAMiss) {
  struct Case {
    const char* what;
    Cut cut;
    AcGePoint3d a, b;
    double c;
    std::optional<double> expected;
  } cases[] = {
      {"segment through the axis cuts at 0.0", segmentYAtX, {-2, -2, 0}, {4, 4, 0}, 0.0, 0.0},
      {"segment cut inside", segmentYAtX, {0, 0, 0}, {10, 5, 0}, 4.0, 2.0},
      {"segment left short of x = c", segmentYAtX, {0, 0, 0}, {10, 5, 0}, 12.0, std::nullopt},
      {"segment parallel to x = c", segmentYAtX, {3, 0, 0}, {3, 5, 0}, 3.0, std::nullopt},
      {"segment of no length", segmentYAtX, {3, 3, 0}, {3, 3, 0}, 3.0, std::nullopt},
      {"segment cut with y = c", segmentXAtY, {0, 0, 0}, {10, 5, 0}, 2.5, 5.0},
      {"segment misses y = c", segmentXAtY, {0, 0, 0}, {10, 5, 0}, -1.0, std::nullopt},
      {"ray reaches beyond b", rayYAtX, {0, 0, 0}, {2, 1, 0}, 10.0, 5.0},
      {"ray does not reach behind a", rayYAtX, {0, 0, 0}, {2, 1, 0}, -1.0, std::nullopt},
      {"ray cut with y = 0 at its start", rayXAtY, {0, 0, 0}, {2, 1, 0}, 0.0, 0.0},
      {"ray parallel to y = c", rayXAtY, {0, 1, 0}, {2, 1, 0}, 3.0, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto got = c.cut(c.a, c.b, c.c);
    ASSERT_EQ(got.has_value(), c.expected.has_value());
    if (got) {
      EXPECT_NEAR(*got, *c.expected, 1e-9);
    }
  }
}

TEST(EditGeometry, SlopeRaysMeetWhereBothSlopesReach) {
  // Both falling at 5 % towards each other over 20 m: the middle, 0.5 lower.
  auto meet = slopeRaysMeet({0, 0, 100}, {20, 0, 100}, 0.05, 0.05, true);
  ASSERT_TRUE(meet);
  EXPECT_NEAR(meet->x, 10.0, 1e-9);
  EXPECT_NEAR(meet->y, 0.0, 1e-9);
  EXPECT_NEAR(meet->z, 99.5, 1e-9);
  // Turned up instead, 0.5 higher.
  meet = slopeRaysMeet({0, 0, 100}, {20, 0, 100}, 0.05, 0.05, false);
  ASSERT_TRUE(meet);
  EXPECT_NEAR(meet->z, 100.5, 1e-9);
  // Rising from A at 10 % and falling towards A from B at 10 % with B 2 m
  // higher: parallel, they never meet.
  EXPECT_FALSE(slopeRaysMeet({0, 0, 100}, {20, 0, 102}, -0.1, 0.1, true));
  // Points on one plan place have no vertical plane.
  EXPECT_FALSE(slopeRaysMeet({5, 5, 1}, {5, 5, 3}, 0.1, 0.1, true));
  // Level from B and rising at 5 % from A at B's height meet at A itself:
  // no place between the two, as for a meeting behind either point.
  EXPECT_FALSE(slopeRaysMeet({0, 0, 100}, {20, 0, 100}, 0.05, 0.0, false));
  EXPECT_FALSE(slopeRaysMeet({0, 0, 100}, {20, 0, 100}, 0.0, 0.05, false));
}

}  // namespace
