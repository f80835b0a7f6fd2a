// relief-vis over a ridge: free above it, blocked below it with the place
// named, and the same point at both ends.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "terrain/analysis/Visibility.h"
#include "terrain/earthworks/tests/EarthworksFixture.h"
#include "terrain/host/HostUtilities.h"

namespace ov::terrain {
namespace {

using test::u8s;

double ridge(double x, double) { return 10.0 - std::abs(x - 20.0); }

class VisibilityTest : public test::EarthworksFixture {
 protected:
  void SetUp() override {
    EarthworksFixture::SetUp();
    stored_surface("GRAT", "Grat", 4, 40.0, ridge);
    reopen("GRAT");
  }
};

TEST_F(VisibilityTest, ARidgeBlocksLowEyesAndNotHighOnes) {
  // From (5, 23) at -5 to (35, 23) at -5: the ridge at x = 20 stands at 10,
  // and the terrain first rises above the eyes at -3.5 on the way up to it.
  driver_->pick(5, 23).pick(35, 23).type("1.5").type("1.5");
  EXPECT_EQ(cmd_visibility(), 1);
  EXPECT_TRUE(printed("\nStrecke:30.000000")) << output();
  const std::string all = output();
  const std::size_t at = all.find("\nS: ");
  ASSERT_NE(at, std::string::npos) << all;
  double station = 0, terrain = 0, sight = 0, diff = 0;
  ASSERT_EQ(
      std::sscanf(all.c_str() + at, "\nS: %lf H: %lf Hmax:%lf Diff:%lf", &station, &terrain, &sight, &diff),
      4);
  EXPECT_GT(station, 0.0);
  EXPECT_LE(station, 5.0);
  EXPECT_GT(terrain, -3.5);
  EXPECT_DOUBLE_EQ(sight, -3.5);
  EXPECT_LT(diff, 0.0);
  EXPECT_NE(all.find("Keine Sichtverbindung", at), std::string::npos);

  transcript().clear();
  driver_->pick(5, 23).pick(35, 23).type("16").type("16");
  cmd_visibility();
  EXPECT_TRUE(printed("\nSichtverbindung vorhanden")) << output();
  EXPECT_TRUE(transcript().contains(TranscriptKind::Prompt, u8s(u8"Startpunkt Beobachtungshöhe:  1.500000")))
      << "the prompt shows the current value";
}

TEST_F(VisibilityTest, OnePointAtBothEndsSeesItselfUnlessTheEyeIsBelowGround) {
  driver_->pick(20, 20).pick(20, 20).type("0").type("0");
  cmd_visibility();
  EXPECT_TRUE(printed("\nSichtverbindung vorhanden")) << output();
  driver_->pick(20, 20).pick(20, 20).type("-1").type("0");
  cmd_visibility();
  EXPECT_TRUE(printed("Keine Sichtverbindung")) << output();
}

}  // namespace
}  // namespace ov::terrain
