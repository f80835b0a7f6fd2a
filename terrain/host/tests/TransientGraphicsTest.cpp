// Transient graphics as the transcript records them: triangles, circle
// markers and vector text from a small shape font written by the test, with
// the font chosen by name, through the file dialog or from the text style.
#include "terrain/host/TransientGraphics.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/cad/ads/ResBuf.h"
#include "platform/cad/ed/HostVars.h"
#include "platform/win/CodePage.h"
#include "terrain/host/tests/ShellFixture.h"
#include "terrain/tin/DtmTriangle.h"
#include "terrain/tin/tests/ShapeFontWriter.h"

namespace ov::terrain {
namespace {

// One vector with the height of both ends kept, so that a test can check z as well as the plan.
// The colour is signed because the complement colour is recorded as -1.
struct Vector {
  double from[3], to[3];
  int colour;
};

// The grdraw entries of the transcript as numbers.
std::vector<Vector> drawn() {
  std::vector<Vector> out;
  for (const std::string& text : transcript().texts(TranscriptKind::Graphics)) {
    Vector v{};
    // sscanf gives 7 only when both points and the colour were read. An entry of another form is
    // left out without an error, so a test has to check the number of vectors first.
    if (std::sscanf(text.c_str(), "grdraw %lf,%lf,%lf to %lf,%lf,%lf colour %d", &v.from[0], &v.from[1],
                    &v.from[2], &v.to[0], &v.to[1], &v.to[2], &v.colour) == 7)
      out.push_back(v);
  }
  return out;
}

// 'A' draws two units to the right, 'U' two units up, 'S' is A then U.
std::string test_font() {
  // The 10 is the font's height, against which text heights are scaled: at height 20 the two units
  // of 'A' become four. 'S' names 'A' and 'U' as subshapes, so the font has to hold both.
  return test::shape_font_bytes({test::font_information("TEST", 10),
                                 {'A', "", {1, 0x20, 0}},
                                 {'U', "", {1, 0x24, 0}},
                                 {'S', "", {7, 'A', 7, 'U', 0}}});
}

class TransientGraphicsTest : public test::ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    // The loaded font outlives a test. One left over would make select_font answer 1 for the same
    // file instead of loading it.
    free_font();
    // 900 drawing units over 900 pixels of screen height make one unit per pixel, the base for
    // text heights given in pixels.
    hostvars::setReal("VIEWSIZE", 900.0);
    hostvars::setPoint("SCREENSIZE", {1600, 900, 0});
  }
  void TearDown() override {
    free_font();
    ShellFixture::TearDown();
  }
  std::string support(const std::string& name) const { return home_ / ("support/" + name); }
  std::vector<std::string> output() const { return transcript().texts(TranscriptKind::Output); }
};

TEST_F(TransientGraphicsTest, TriangleEdgesInTheirOrder) {
  DtmPoint p[3];
  const double xyz[3][3] = {{0, 0, 1}, {10, 0, 2}, {0, 10, 3}};
  for (int i = 0; i < 3; ++i) p[i].x = xyz[i][0], p[i].y = xyz[i][1], p[i].z = xyz[i][2];
  DtmTriangle t;
  t.corners = {&p[0], &p[1], &p[2]};
  grdraw_triangle(&t, kComplementColour);
  // Neither a null triangle nor one with a missing corner draws: the list compared below holds
  // just the three edges of the first call.
  grdraw_triangle(nullptr, 1);
  t.corners[2] = nullptr;
  grdraw_triangle(&t, 1);
  // The vectors run from corner 0 to 1, 2 to 1 and 2 to 0, not round the triangle, and keep the
  // corners' own z.
  EXPECT_EQ(transcript().texts(TranscriptKind::Graphics),
            (std::vector<std::string>{"grdraw 0,0,1 to 10,0,2 colour -1", "grdraw 0,10,3 to 10,0,2 colour -1",
                                      "grdraw 0,10,3 to 0,0,1 colour -1"}));
}

TEST_F(TransientGraphicsTest, PlanEdgesOfEveryTriangleAtHeightZero) {
  DtmPoint p[4];
  const double xyz[4][3] = {{0, 0, 1}, {10, 0, 2}, {0, 10, 3}, {10, 10, 4}};
  for (int i = 0; i < 4; ++i) p[i].x = xyz[i][0], p[i].y = xyz[i][1], p[i].z = xyz[i][2];
  // More triangles than the corners are asked for ahead, so that the walk
  // past the read-ahead's end is drawn too.
  std::vector<DtmTriangle> tin(10);
  for (std::size_t i = 0; i < tin.size(); ++i)
    tin[i].corners =
        i % 2 ? std::array<DtmPoint*, 3>{&p[1], &p[3], &p[2]} : std::array<DtmPoint*, 3>{&p[0], &p[1], &p[2]};
  grdraw_plan_edges(tin, 9);
  const std::vector<std::string> drawn = transcript().texts(TranscriptKind::Graphics);
  // Ten triangles of three edges give 30 vectors, as an edge shared by two triangles is drawn for
  // both. The one between p[1] and p[2] comes as 10,0,0 to 0,10,0 and again as 0,10,0 to 10,0,0.
  ASSERT_EQ(drawn.size(), 30u);
  EXPECT_EQ(
      std::vector<std::string>(drawn.begin(), drawn.begin() + 6),
      (std::vector<std::string>{"grdraw 0,0,0 to 10,0,0 colour 9", "grdraw 10,0,0 to 0,10,0 colour 9",
                                "grdraw 0,10,0 to 0,0,0 colour 9", "grdraw 10,0,0 to 10,10,0 colour 9",
                                "grdraw 10,10,0 to 0,10,0 colour 9", "grdraw 0,10,0 to 10,0,0 colour 9"}));
  EXPECT_EQ(drawn.back(), "grdraw 0,10,0 to 10,0,0 colour 9");
}

TEST_F(TransientGraphicsTest, MarkerCircleIsAClosedRingOf36Vectors) {
  const double centre[3] = {5, 5, 2};
  draw_marker_circle(centre, 3.0, 1);
  draw_marker_circle(nullptr, 3.0, 1);
  const std::vector<Vector> ring = drawn();
  ASSERT_EQ(ring.size(), 36u);
  for (std::size_t k = 0; k < ring.size(); ++k) {
    const Vector& v = ring[k];
    EXPECT_EQ(v.colour, 1);
    EXPECT_EQ(v.to[2], 2.0);
    EXPECT_NEAR(std::hypot(v.to[0] - 5, v.to[1] - 5), 3.0, 1e-6);
    // Vector k ends at 10 * (k + 1) degrees: the first at 10, the last, k = 35, at 360 and so back
    // at the start.
    const double angle = 10.0 * static_cast<double>(k + 1) * std::acos(-1.0) / 180.0;
    EXPECT_NEAR(v.to[0], 5 + 3 * std::cos(angle), 1e-6);
    if (k > 0) {
      EXPECT_EQ(v.from[0], ring[k - 1].to[0]);
      EXPECT_EQ(v.from[1], ring[k - 1].to[1]);
    }
  }
  // The ring starts at angle 0, at the centre's x plus the radius: 5 + 3 = 8. The last vector has
  // to end on the same point.
  EXPECT_EQ(transcript().texts(TranscriptKind::Graphics).front().substr(0, 15), "grdraw 8,5,2 to");
  const std::string last = transcript().texts(TranscriptKind::Graphics).back();
  EXPECT_EQ(last.substr(last.find(" to ")), " to 8,5,2 colour 1");
}

TEST_F(TransientGraphicsTest, TextIsDrawnScaledRotatedAndInPixels) {
  test::writeBytes(support("test.shx"), test_font());
  // 0 does not by itself mean success, as it is also the answer when a file is refused;
  // font_loaded() tells the two apart.
  ASSERT_EQ(select_font("test.shx"), 0);
  ASSERT_TRUE(font_loaded());
  ASSERT_EQ(select_font("test.shx"), 1);  // already loaded

  // A negative height counts pixels. With -10 at view size 1800, 1800 / 900 makes two units per
  // pixel, so the text is 20 high, the scale 2 and 'A' 4 long. A character without definition does
  // not move the pen either: the second 'A' of "A?A" starts at 102, where the first ended.
  struct Case {
    const char* what;
    const char* text;
    double angle, height, view_size;
    std::vector<std::vector<double>> segments;  // x0, y0, x1, y1
  } cases[] = {
      {"height 20 on a font 10 high: scale 2", "AU", 0, 20, 900, {{100, 50, 104, 50}, {104, 50, 104, 54}}},
      {"turned by 90 degrees about the start", "AU", 90, 20, 900, {{100, 50, 100, 54}, {100, 54, 96, 54}}},
      {"a character without definition draws nothing",
       "A?A",
       0,
       10,
       900,
       {{100, 50, 102, 50}, {102, 50, 104, 50}}},
      {"subshapes", "S", 0, 10, 900, {{100, 50, 102, 50}, {102, 50, 102, 52}}},
      {"-10 pixels at one unit per pixel", "A", 0, -10, 900, {{100, 50, 102, 50}}},
      {"-10 pixels at two units per pixel", "A", 0, -10, 1800, {{100, 50, 104, 50}}},
  };
  const double start[3] = {100, 50, 7};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // drawn() reads the whole transcript, so the vectors of the case before have to go first.
    transcript().clear();
    hostvars::setReal("VIEWSIZE", c.view_size);
    draw_text_vectors(start, c.angle, c.text, 3, c.height);
    const std::vector<Vector> got = drawn();
    ASSERT_EQ(got.size(), c.segments.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      const std::vector<double>& s = c.segments[i];
      EXPECT_NEAR(got[i].from[0], s[0], 1e-6);
      EXPECT_NEAR(got[i].from[1], s[1], 1e-6);
      EXPECT_NEAR(got[i].to[0], s[2], 1e-6);
      EXPECT_NEAR(got[i].to[1], s[3], 1e-6);
      EXPECT_EQ(got[i].from[2], 7.0);
      EXPECT_EQ(got[i].colour, 3);
    }
  }
}

TEST_F(TransientGraphicsTest, FontFromTheTextStyleOrTheFileDialog) {
  // The style "Standard" names "txt": the file search looks for TXT.SHX.
  std::string name;
  EXPECT_EQ(style_font_file(name), RTERROR);
  test::writeBytes(support("txt.SHX"), test_font());
  ASSERT_EQ(style_font_file(name), RTNORM);
  EXPECT_EQ(name, cp1252Upper(support("txt.SHX")));

  // Drawing without a font loads the style's.
  const double start[3] = {0, 0, 0};
  draw_text_vectors(start, 0, "A", 1, 10);
  EXPECT_TRUE(font_loaded());
  EXPECT_EQ(drawn().size(), 1u);
  EXPECT_EQ(select_font(nullptr), 1);

  // A name the search does not find goes to the file dialog.
  test::writeBytes(home_ / "fonts/other.shx", test_font());
  // The answer has to be queued before the call that opens the dialog.
  driver_->file(home_ / "fonts/other.shx");
  EXPECT_EQ(select_font("missing.shx"), 0);
  EXPECT_TRUE(font_loaded());
  EXPECT_TRUE(transcript().contains(TranscriptKind::FileDialog, "Schriftsatzdatei"));
}

TEST_F(TransientGraphicsTest, FilesThatCannotBeShownLeaveNoFont) {
  test::writeBytes(support("test.shx"), test_font());
  test::writeBytes(support("notes.txt"), test_font());
  test::writeBytes(support("slide.shx"), "AutoCAD-86 slides 1.0\r\n\x1A");
  // notes.txt holds a good font under the wrong extension, slide.shx has the right extension over
  // bytes that are no font.
  struct Case {
    const char* name;
    const char* message;
  } cases[] = {
      {"notes.txt", "\rKann Fontdatei %s nicht darstellen."},
      {"slide.shx", "\rKann Fontdatei %s nicht darstellen."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A good font is loaded first, so that font_loaded() being false afterwards shows that a
    // refused file also drops the font before it.
    ASSERT_EQ(select_font("test.shx"), 0);
    transcript().clear();
    EXPECT_EQ(select_font(c.name), 0);
    EXPECT_FALSE(font_loaded());
    char expected[512];
    std::snprintf(expected, sizeof expected, c.message, cp1252Upper(support(c.name)).c_str());
    EXPECT_EQ(output(), std::vector<std::string>{expected});
  }
  // A cancelled file dialog leaves no font either.
  driver_->cancelFile();
  EXPECT_EQ(select_font("missing.shx"), 0);
  EXPECT_FALSE(font_loaded());

  transcript().clear();
  EXPECT_FALSE(load_font_file((home_ / "gone.shx").c_str()));
  EXPECT_EQ(output(), std::vector<std::string>{"\nDatei " + (home_ / "gone.shx") + " nicht gefunden !"});
}

}  // namespace
}  // namespace ov::terrain
