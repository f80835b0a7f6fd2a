// The multi-profile demonstration examples/relief/multiprof.scr run through
// the console host on a copy of the sample hillside: cross profiles written
// as a REB 66 file by relief-prfq, read back by relief-multiprof along the
// same axis. Judged by the saved drawing against the file's sections.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "apps/ovhost/tests/relief/HillsideScript.h"
#include "platform/cad/ads/EntityList.h"
#include "platform/cad/ed/Selection.h"
#include "terrain/earthworks/tests/DrawnPolylines.h"
#include "terrain/profiles/core/Reb66Reader.h"
#include "terrain/store/tests/DrawingQueries.h"
#include "terrain/store/tests/SurfaceFixture.h"
#include "testing/Ezdxf.h"

namespace ov::terrain {
namespace {

class MultiProfileInOvhostTest : public test::SurfaceFixture {};

TEST_F(MultiProfileInOvhostTest, TheCrossProfilesOfAnAxisComeBackAsABody) {
  const std::string result = home_ / "multiprof.dxf";
  const test::ProgramRun run = test::run_hillside_script(home_, "relief/multiprof.scr", result);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("Zeichne Profillinien..."), std::string::npos) << run.output;
  EXPECT_EQ(ov::test::ezdxfAuditErrors(result), 0);

  // The first section of the file: its first point is the left end of the
  // profile at station 0, 15 m left of the axis start, at the terrain's height.
  const std::string d66 = test::readBytes(home_ / "quer.d66");
  Reb66Line first;
  ASSERT_GT(parse_reb66_line(d66.substr(0, d66.find('\r')), first), 0);
  EXPECT_EQ(first.station, 0.0);
  EXPECT_EQ(first.distance[0], -15.0);

  std::string error;
  ASSERT_NE(acDocManager->ovOpenDocument(result, &error), nullptr) << error;
  // The body lines follow the axis (the 3D polyline from (150, 140)) in the
  // drawing; the first one starts at the left end of the first section.
  std::vector<std::array<double, 3>> starts;
  for (const test::DrawnPolyline& line : test::drawn_3d_polylines()) starts.push_back(line.points.front());
  const auto axis = std::find(starts.begin(), starts.end(), std::array<double, 3>{150, 140, 0});
  ASSERT_NE(axis, starts.end());
  ASSERT_GE(starts.end() - axis, 3) << "the axis and at least two body lines";
  const double* p = (axis + 1)->data();
  // Left of the axis direction (150,140) -> (300,160), 15 m from its start.
  const double length = std::hypot(150.0, 20.0);
  EXPECT_NEAR(p[0], 150.0 + 15.0 * (-20.0 / length), 1e-3);
  EXPECT_NEAR(p[1], 140.0 + 15.0 * (150.0 / length), 1e-3);
  EXPECT_NEAR(p[2], first.height[0], 1e-9);
}

}  // namespace
}  // namespace ov::terrain
