// The three-point state code as data: every accepted code decoded field
// by field against the table it comes from, the candidates a requested code
// is tried with on each path, and what the recalculation reads off a code.
#include "spotheights/dialogs/ThreePointCodes.h"
#include "spotheights/dialogs/tests/ThreePointRows.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

namespace {

using namespace three;

using namespace three_point_rows;

std::string hex(unsigned code) {
  char b[16];
  std::snprintf(b, sizeof b, "0x%06X", code);
  return b;
}

TEST(ThreePointCodes, TheFortyThreeCodesDecodeToTheirRows) {
  ASSERT_EQ(std::size(kRows), 43u);
  for (const Row& r : kRows) {
    SCOPED_TRACE(hex(r.code));
    EXPECT_TRUE(isAccepted(r.code));
    EXPECT_EQ(field(r.code, kXY1), r.xy1);
    EXPECT_EQ(field(r.code, kZ1), r.z1);
    EXPECT_EQ(field(r.code, kXY2), r.xy2);
    EXPECT_EQ(field(r.code, kZ2), r.z2);
    EXPECT_EQ(field(r.code, kXY3), r.xy3);
    EXPECT_EQ(field(r.code, kZ3), r.z3);
    EXPECT_EQ(field(r.code, kSlope12), r.slope12);
    EXPECT_EQ(field(r.code, kIR1), r.ir1);
    EXPECT_EQ(field(r.code, kSlope23), r.slope23);
    EXPECT_EQ(field(r.code, kIR2), r.ir2);
    EXPECT_EQ(field(r.code, kCollinear), r.collinear);
    EXPECT_EQ(isCoupling(r.code), r.z1z2 == K);
    const auto arrows = arrowPictures(r.code);
    if (r.z1z2 < 0) {
      EXPECT_FALSE(arrows);
      continue;
    }
    ASSERT_TRUE(arrows);
    EXPECT_EQ(arrows->z1z2, r.z1z2);
    EXPECT_EQ(arrows->z2z3, r.z2z3);
  }
  // Codes next to accepted ones are refused.
  for (unsigned refused : {0u, kAllClosed, 0x02A2ABu, 0x05A5AAu, 0x02A5AAu, 0x15A55Bu, 0x25A55Au})
    EXPECT_FALSE(isAccepted(refused)) << hex(refused);
}

TEST(ThreePointCodes, CandidatesKeepCollinearOnPathsAToCAndClearItOnD) {
  struct Case {
    const char* what;
    unsigned requested;
    std::array<unsigned, 4> expected;
  } cases[] = {
      // Z1, XY2, Z3 open, not collinear: no candidate can be accepted.
      {"path A", 0x259569, {0x259569, 0x229569, 0x259269, 0x229269}},
      // XY1, Z2, XY3 open, collinear.
      {"path B", 0x156596, {0x156596, 0x126596, 0x156296, 0x126296}},
      {"path C", 0x19A95A, {0x19A95A, 0x12A95A, 0x19A25A, 0x12A25A}},
      // All closed, locks on, not collinear: the filling's start.
      {"path D", 0x25A5AA, {0x05A5AA, 0x02A5AA, 0x05A2AA, 0x02A2AA}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto got = candidates(c.requested);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(hex(got[i]), hex(c.expected[i])) << i;
  }
  // The filling clears collinear on every path.
  EXPECT_EQ(hex(fillCandidates(0x19A95A)[0]), "0x09A95A");
}

TEST(ThreePointCodes, CouplingClicksTheOtherLockButton) {
  EXPECT_EQ(couplingClick(0x15A95A, true, true), 2043);
  EXPECT_EQ(couplingClick(0x15A95A, false, false), 2044);
  EXPECT_EQ(couplingClick(0x19A55A, true, true), 2044);
  EXPECT_EQ(couplingClick(0x19A55A, false, false), 2043);
}

TEST(ThreePointCodes, PairsFollowersAndPicksReadOffTheCode) {
  // Z2, slope 1-2 and Z3 open: pair 1-2 moves P2 against P1; pair 2-3 has
  // both ends open and is not shown; a change of z2 carries z3.
  const unsigned c = 0x02959A;
  EXPECT_TRUE(pairShown(c, 0));
  EXPECT_FALSE(pairShown(c, 1));
  EXPECT_EQ(referenceEnd(c, 0), 0);
  EXPECT_EQ(movingEnd(c, 0), 1);
  EXPECT_TRUE(falls(c, 0));
  EXPECT_FALSE(falls(0x02999A, 0));
  EXPECT_EQ(followers(c, 1, true), (std::vector<int>{2}));
  EXPECT_EQ(followers(c, 2, true), (std::vector<int>{1}));
  EXPECT_EQ(followers(0x029299, 0, true), (std::vector<int>{1, 2}));
  EXPECT_EQ(followers(0x026266, 2, false), (std::vector<int>{0, 1}));
  EXPECT_TRUE(followers(0x0252A5, 0, true).empty());  // P2 closed between
  EXPECT_EQ(pickMode(0x0252A5, 0), 2);
  EXPECT_EQ(pickMode(0x0252A6, 0), 0);
  EXPECT_EQ(pickMode(0x0255A9, 0), 1);
  EXPECT_FALSE(pickMode(0x0255A9, 1));
  EXPECT_EQ(arrowPresses(0x0252AA, 2050), (std::vector<int>{2056, 2048, 2055, 2045}));
  EXPECT_EQ(arrowPresses(0x0999A9, 2049), (std::vector<int>{2042, 2055}));
  EXPECT_TRUE(arrowPresses(0x0252A5, 2049).empty());
  // A row with an open pair shows it for any other control, the mended
  // rows among them.
  EXPECT_EQ(pairsShownByOtherControls(0x0255A9), (std::vector<int>{0}));
  EXPECT_EQ(pairsShownByOtherControls(0x05A59A), (std::vector<int>{0, 1}));
  EXPECT_TRUE(pairsShownByOtherControls(0x02A25A).empty());
}

}  // namespace
