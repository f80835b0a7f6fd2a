// relief-plsetseg on polylines in a drawing: long segments halved to the
// length from the INI file or the prompt, a closed source giving a closed
// 3D polyline, and the question whether the source goes.
#include "terrain/profiles/SegmentPolylineCommand.h"

#include <gtest/gtest.h>

#include "platform/cad/ads/EntityList.h"
#include "terrain/earthworks/tests/DrawnPolylines.h"
#include "terrain/earthworks/tests/EarthworksFixture.h"
#include "terrain/host/HostUtilities.h"
#include "terrain/host/ReliefIni.h"
#include "terrain/host/SystemCalls.h"

namespace ov::terrain {
namespace {

using Point = test::Point3;

using SegmentPolylineCommandTest = test::EarthworksFixture;

TEST_F(SegmentPolylineCommandTest, LongSegmentsAreHalvedUntilTheyFit) {
  std::string ini;
  ASSERT_TRUE(user_ini_path(ini));
  ASSERT_TRUE(ansi_write_file(ini.c_str(), "[RELIEF Profile]\r\nmaxseglength=4\r\n"));
  const std::string open = test::make_lwpolyline({{0, 0}, {10, 0}, {10, 3}}, false, 2.0);
  driver_->entity(open).enter().type("N");
  cmd_segment_polyline();
  EXPECT_TRUE(printed("\nSegmentlänge:4.000000")) << output();
  auto lines = test::drawn_3d_polylines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].flags, 8);
  EXPECT_EQ(lines[0].points,
            (std::vector<Point>{{0, 0, 2}, {2.5, 0, 2}, {5, 0, 2}, {7.5, 0, 2}, {10, 0, 2}, {10, 3, 2}}));
  EXPECT_EQ(test::entities_of("LWPOLYLINE").size(), 1u) << "N keeps the source";

  // A closed square with a typed length: every side halved once; Enter
  // erases the source.
  const std::string square = test::make_lwpolyline({{0, 0}, {8, 0}, {8, 8}, {0, 8}}, true, 2.0);
  driver_->entity(square).type("5").enter();
  cmd_segment_polyline();
  lines = test::drawn_3d_polylines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].flags, 9);
  EXPECT_EQ(lines[1].points,
            (std::vector<Point>{
                {0, 0, 2}, {4, 0, 2}, {8, 0, 2}, {8, 4, 2}, {8, 8, 2}, {4, 8, 2}, {0, 8, 2}, {0, 4, 2}}));
  EXPECT_EQ(test::entities_of("LWPOLYLINE").size(), 1u);

  // A length that would make millions of vertices is refused before any.
  driver_->entity(open).type("0.000001");
  cmd_segment_polyline();
  EXPECT_TRUE(printed("\nSegmentlänge 1e-06 ergibt 20971521 Stützpunkte, höchstens 1000000. Abbruch."))
      << output();
  EXPECT_EQ(test::drawn_3d_polylines().size(), 2u);
  EXPECT_EQ(driver_->pending(), 0u);
}

// A length in the settings file that is not wholly a number from 0.01 to
// 10000 m is not the length offered: 5 is, with a note naming the key.
TEST_F(SegmentPolylineCommandTest, TheSettingsFileOffersOnlyALengthInRange) {
  std::string ini;
  ASSERT_TRUE(user_ini_path(ini));
  const std::string line = test::make_lwpolyline({{0, 0}, {10, 0}}, false, 2.0);
  const char* const refused[] = {"1e-9", "nan", "4abc", "1,5", "0", "-4", "1e308", "inf", "", "abc"};
  std::size_t drawn = 0;
  for (const char* text : refused) {
    SCOPED_TRACE(text);
    ASSERT_TRUE(
        ansi_write_file(ini.c_str(), std::string("[RELIEF Profile]\r\nmaxseglength=") + text + "\r\n"));
    transcript().clear();
    driver_->entity(line).enter().type("N");
    cmd_segment_polyline();
    EXPECT_TRUE(printed("\n[RELIEF Profile] maxseglength: kein Wert von 0.01 bis 10000, es gilt 5."))
        << output();
    EXPECT_TRUE(printed("\nSegmentlänge:5.000000")) << output();
    const auto lines = test::drawn_3d_polylines();
    ASSERT_EQ(lines.size(), ++drawn);
    EXPECT_EQ(lines.back().points, (std::vector<Point>{{0, 0, 2}, {5, 0, 2}, {10, 0, 2}}));
  }
}

}  // namespace
}  // namespace ov::terrain
