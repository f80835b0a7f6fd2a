#include "images/run/RasterPlacement.h"

#include <gtest/gtest.h>

namespace ov::images {
namespace {

TEST(RasterPlacementTest, TheLargerScaleCoversTheWindow) {
  EXPECT_DOUBLE_EQ(*placementScale(100, 50, 2000, 1000), 0.05);
  EXPECT_DOUBLE_EQ(*placementScale(100, 50, 2000, 800), 0.0625);  // height decides
  EXPECT_DOUBLE_EQ(*placementScale(100, 50, 1000, 1000), 0.1);
  // A window or an image without area cannot be placed (no scale of 0).
  EXPECT_FALSE(placementScale(0, 50, 2000, 1000));
  EXPECT_FALSE(placementScale(100, 0, 2000, 1000));
  EXPECT_FALSE(placementScale(100, 50, 0, 1000));
  EXPECT_FALSE(placementScale(100, 50, 2000, 0));
}

}  // namespace
}  // namespace ov::images
