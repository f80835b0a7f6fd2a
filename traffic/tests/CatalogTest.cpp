// The built-in cross-section catalogue.
#include <gtest/gtest.h>

#include "traffic/crosssections/CrossSectionCatalog.h"

namespace {

// Fills the built-in catalogue and checks its totals, single entries, width changes and file
// paths. Areas, roads and strips are addressed by zero-based positions, with the left and right
// strips of a road counted separately. Fill has to run before the lookups, and a changed width
// lasts until ResetWidths.
TEST(CrossSectionCatalog, HoldsSixAreasThirtyOneRoadsAndTheirStrips) {
  trf::cCrSectCatalog catalog;
  catalog.Fill();
  ASSERT_EQ(catalog.GetAreaCount(), 6u);
  std::uint32_t roads = 0, strips = 0;
  for (std::uint32_t a = 0; a < catalog.GetAreaCount(); ++a) {
    roads += catalog.GetRoadCount(a);
    for (std::uint32_t r = 0; r < catalog.GetRoadCount(a); ++r) {
      strips += catalog.GetLeftStripCount(a, r) + catalog.GetRightStripCount(a, r);
      // Both first strips are half the carriageway, kind 1.
      EXPECT_EQ(catalog.GetLeftStripKind(a, r, 0), 1);
      // Halves of unequal width would put the axis off the middle of the carriageway.
      EXPECT_EQ(catalog.GetLeftStripWidth(a, r, 0), catalog.GetRightStripWidth(a, r, 0));
    }
  }
  EXPECT_EQ(roads, 31u);
  EXPECT_EQ(strips, 171u);

  std::string name;
  ASSERT_TRUE(catalog.GetRoadName(name, 0, 4));
  EXPECT_EQ(name, "Hauptsammelstr. (HSS3)");
  EXPECT_EQ(catalog.GetRightStripKind(0, 4, 2), 6);
  EXPECT_EQ(catalog.GetRightStripWidth(0, 4, 2), 0.75);
  // Positions outside (a negative index passed as unsigned too) give the neutral answer.
  EXPECT_FALSE(catalog.GetAreaName(name, 6));
  // The cast turns -1 into the largest 32-bit value, so a single upper bound check can catch it.
  EXPECT_EQ(catalog.GetRoadCount(static_cast<std::uint32_t>(-1)), 0u);
  EXPECT_EQ(catalog.GetLeftStripWidth(0, 4, 4), 0.0);
  EXPECT_FALSE(catalog.SetLeftStripWidth(0, 4, 4, 1.0));
}

TEST(CrossSectionCatalog, ResetBringsBackTheDefaultWidths) {
  trf::cCrSectCatalog catalog;
  catalog.Fill();
  ASSERT_TRUE(catalog.SetRightStripWidth(2, 1, 3, 1.0));
  EXPECT_EQ(catalog.GetRightStripWidth(2, 1, 3), 1.0);
  catalog.ResetWidths();
  // The strip was 2.0 wide before the change to 1.0.
  EXPECT_EQ(catalog.GetRightStripWidth(2, 1, 3), 2.0);
}

TEST(CrossSectionCatalog, PathsJoinFolderAreaAndFile) {
  trf::cCrSectCatalog catalog;
  catalog.Fill();
  std::string path = "unchanged";
  // A failed slide lookup leaves the caller's string alone, whereas the block lookups below return
  // false and still write the joined path.
  EXPECT_FALSE(catalog.GetSlidePath(path, 2, 2, "/nowhere"));
  EXPECT_EQ(path, "unchanged");
  EXPECT_FALSE(catalog.GetBlockPath(path, 2, 2, "/lib"));
  EXPECT_EQ(path, "/lib\\Industrie_Gewerbe\\HSS1_2.DWG");
  // An empty folder still gets its separator, so the path begins with a backslash.
  EXPECT_FALSE(catalog.GetBlockPath(path, 5, 1, ""));
  EXPECT_EQ(path, "\\Wohnrand\\AS2a.DWG");
}

}  // namespace
