// relief-pzeig on a small surface: the point numbers are drawn as vector
// text in the colour of the surface layer, ten pixels high, only inside the
// view in a plan view; nothing enters the drawing.
#include "terrain/commands/PointNumbersOnScreen.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/cad/ads/EntityList.h"
#include "platform/cad/ed/HostVars.h"
#include "terrain/host/DrawingContext.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/TransientGraphics.h"
#include "terrain/host/tests/ShellFixture.h"
#include "terrain/store/SurfaceStorage.h"
#include "terrain/tin/tests/ShapeFontWriter.h"

namespace ov::terrain {
namespace {

// The grdraw entries as "x0,y0,z0>x1,y1,z1 cC".
std::vector<std::string> drawn() {
  std::vector<std::string> out;
  for (const std::string& text : transcript().texts(TranscriptKind::Graphics)) {
    double a[3], b[3];
    int colour = 0;
    if (std::sscanf(text.c_str(), "grdraw %lf,%lf,%lf to %lf,%lf,%lf colour %d", &a[0], &a[1], &a[2], &b[0],
                    &b[1], &b[2], &colour) != 7)
      continue;
    char line[160];
    std::snprintf(line, sizeof line, "%g,%g,%g>%g,%g,%g c%d", a[0], a[1], a[2], b[0], b[1], b[2], colour);
    out.push_back(line);
  }
  return out;
}

class PointNumbersOnScreenTest : public test::ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    DrawingContexts::instance().reset();
    free_font();
    // The text style's font "txt": a blank moves two units, '1' draws two
    // units up, '7' two units right.
    test::writeBytes(home_ / "support/txt.SHX", test::shape_font_bytes({test::font_information("TXT", 10),
                                                                        {' ', "", {0x20, 0}},
                                                                        {'1', "", {1, 0x24, 0}},
                                                                        {'7', "", {1, 0x20, 0}}}));
    // One drawing unit per pixel: the texts are 10 units high, scale 1.
    hostvars::setReal("VIEWSIZE", 900.0);
    hostvars::setPoint("SCREENSIZE", {1600, 900, 0});
    hostvars::setPoint("VIEWCTR", {0, 0, 0});
    hostvars::setPoint("VIEWDIR", {0, 0, 1});
  }
  void TearDown() override {
    free_font();
    DrawingContexts::instance().reset();
    ShellFixture::TearDown();
  }

  // A surface on layer GELAENDE (colour 5) with points 1 and 17 inside the
  // view and 71 far outside it, read back as a user opening the drawing.
  void make_surface(bool with_points = true) {
    DtmSurface* surface = new_surface("GELAENDE", "Urgelände");
    ASSERT_NE(surface, nullptr);
    DtmPointArray points;
    const double xyz[3][3] = {{10, 10, 1}, {20, 10, 2}, {5000, 5000, 3}};
    const int numbers[3] = {1, 17, 71};
    for (int i = 0; with_points && i < 3; ++i) {
      DtmPoint& p = points.add();
      p.x = xyz[i][0];
      p.y = xyz[i][1];
      p.z = xyz[i][2];
      p.element_id = static_cast<std::uint32_t>(i + 1);
      p.set_integer_number(numbers[i]);
    }
    write_points(points, surface->layer, true);
    ads_name record;
    ASSERT_EQ(ads_tblobjname("LAYER", "GELAENDE", record), RTNORM);
    ResBufPtr layer(ads_entget(record));
    for (resbuf* rb = layer.get(); rb; rb = rb->rbnext)
      if (rb->restype == 62) rb->resval.rint = 5;
    ASSERT_EQ(ads_entmod(layer.get()), RTNORM);
    free_surface_list();
    ensure_surfaces_read();
    working_surfaces().current = working_surfaces().surfaces.front().get();
  }
};

TEST_F(PointNumbersOnScreenTest, NumbersInsideThePlanViewInTheLayerColour) {
  make_surface();
  ads_name last_before;
  acdbEntLast(last_before);
  transcript().clear();
  ASSERT_EQ(cmd_show_point_numbers(), RTNORM);
  // " 1" at (10, 10, 1): the blank moves, the '1' draws; " 17" at (20, 10, 2).
  EXPECT_EQ(drawn(),
            (std::vector<std::string>{"12,10,1>12,12,1 c5", "22,10,2>22,12,2 c5", "22,12,2>24,12,2 c5"}));
  ads_name last_after;
  acdbEntLast(last_after);
  EXPECT_TRUE(last_before[0] == last_after[0] && last_before[1] == last_after[1]);

  // In any other view direction every point gets its number.
  hostvars::setPoint("VIEWDIR", {1, -1, 1});
  transcript().clear();
  cmd_show_point_numbers();
  const std::vector<std::string> all = drawn();
  ASSERT_EQ(all.size(), 5u);
  EXPECT_EQ(all.back(), "5004,5000,3>5004,5002,3 c5");
}

TEST_F(PointNumbersOnScreenTest, ASurfaceWithoutPointsSaysSo) {
  make_surface(false);
  transcript().clear();
  cmd_show_point_numbers();
  EXPECT_TRUE(drawn().empty());
  EXPECT_EQ(transcript().texts(TranscriptKind::Output),
            std::vector<std::string>{test::u8s(u8"\nKeine Punkte auf aktiver Fläche.")});
}

}  // namespace
}  // namespace ov::terrain
