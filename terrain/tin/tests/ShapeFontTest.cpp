// Compiled shape fonts: both kinds are recognised and indexed alike, the
// interpreter draws what each definition code says, and no damaged or cut
// file makes the reader step outside its bytes.
#include "terrain/tin/ShapeFont.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "terrain/tin/tests/ShapeFontWriter.h"

namespace ov::terrain {
namespace {

using test::ShapeDefinition;

struct Segment {
  double x0, y0, x1, y1;
};

std::vector<Segment> draw(const ShapeFont& font, std::string_view text, double scale = 1.0,
                          double* end_x = nullptr) {
  std::vector<Segment> segments;
  double x = 0.0, y = 0.0;
  interpret_shape_text(font, text, scale, x, y, [&](double x0, double y0, double x1, double y1) {
    segments.push_back({x0, y0, x1, y1});
  });
  if (end_x) *end_x = x;
  return segments;
}

// Segments as "x0,y0>x1,y1 ..." for readable comparisons.
std::string describe(const std::vector<Segment>& segments) {
  std::string out;
  char buffer[128];
  for (const Segment& s : segments) {
    std::snprintf(buffer, sizeof buffer, "%s%g,%g>%g,%g", out.empty() ? "" : " ", s.x0, s.y0, s.x1, s.y1);
    out += buffer;
  }
  return out;
}

ShapeFont font_of(std::vector<ShapeDefinition> characters, bool unicode = false) {
  characters.insert(characters.begin(), test::font_information("TEST", 10));
  auto font =
      ShapeFont::index(unicode ? test::unicode_font_bytes(characters) : test::shape_font_bytes(characters));
  EXPECT_TRUE(font.has_value());
  return font ? std::move(*font)
              : *ShapeFont::index(test::shape_font_bytes({test::font_information("X", 1)}));
}

TEST(ShapeFont, BothKindsAreIndexedWithTheirAboveValue) {
  const std::vector<ShapeDefinition> chars = {{'A', "", {1, 0x20, 0}}, {200, "", {1, 0x24, 0}}};
  for (const bool unicode : {false, true}) {
    SCOPED_TRACE(unicode ? "unicode" : "shapes");
    const ShapeFont font = font_of(chars, unicode);
    EXPECT_EQ(font.kind(), unicode ? ShapeFontKind::Unicode : ShapeFontKind::Shapes);
    EXPECT_EQ(font.above(), 10.0);
    EXPECT_EQ(describe(draw(font, "A\xC8")), "0,0>2,0 2,0>2,2");
    EXPECT_TRUE(font.definition('B').empty());
  }
}

TEST(ShapeFont, FilesThatAreNoFontOrCannotScaleAreRefused) {
  const ShapeDefinition a{'A', "", {1, 0x20, 0}};
  EXPECT_FALSE(ShapeFont::index(""));
  EXPECT_FALSE(ShapeFont::index("AutoCAD-86 slides 1.0\r\n\x1A"));
  EXPECT_FALSE(ShapeFont::index(test::shape_font_bytes({a})));  // no font information
  EXPECT_FALSE(ShapeFont::index(test::shape_font_bytes({test::font_information("Z", 0), a})));  // above 0
}

// Each case draws one character 'X' from (0, 0) at scale 1.
TEST(ShapeFont, DefinitionCodes) {
  struct Case {
    const char* what;
    std::vector<unsigned char> bytes;
    const char* segments;
  } cases[] = {
      {"the pen starts up", {0x20, 0}, ""},
      {"directions 0 to 7 step on a square",
       {1, 0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0},
       "0,0>2,0 2,0>4,1 4,1>6,3 6,3>7,5 7,5>7,7 7,7>6,9 6,9>4,11 4,11>2,12"},
      {"directions 8 to 15 run the other way",
       {1, 0x28, 0x29, 0x2A, 0x2C, 0x2F, 0},
       "0,0>-2,0 -2,0>-4,-1 -4,-1>-6,-3 -6,-3>-6,-5 -6,-5>-4,-6"},
      {"pen up and down", {0x20, 1, 0x24, 2, 0x20, 1, 0x2C, 0}, "2,0>2,2 4,2>4,0"},
      {"scale multiplied and divided", {1, 4, 3, 0x10, 3, 6, 0x10, 0}, "0,0>3,0 3,0>3.5,0"},
      {"scale factors above 127 are factors", {1, 4, 200, 3, 100, 0x10, 0}, "0,0>2,0"},
      {"a zero divisor is passed over", {1, 3, 0, 0x20, 0}, "0,0>2,0"},
      {"position remembered and restored", {5, 1, 0x20, 6, 0x24, 0}, "0,0>2,0 0,0>0,2"},
      {"restoring without a remembered position stays", {1, 6, 0x20, 0}, "0,0>2,0"},
      {"one xy move, signed", {1, 8, 3, 0xFE, 0}, "0,0>3,-2"},
      {"xy moves up to (0, 0)", {1, 9, 1, 1, 2, 0, 0, 0, 0x20, 0}, "0,0>1,1 1,1>3,1 3,1>5,1"},
      {"an xy move with the pen up", {8, 5, 5, 1, 0x20, 0}, "5,5>7,5"},
      {"skip passes over a command with its arguments", {1, 14, 8, 5, 5, 0x20, 0}, "0,0>2,0"},
      {"skip passes over a vector", {1, 14, 0x20, 0x24, 0}, "0,0>0,2"},
      {"skip passes over xy moves up to (0, 0)", {1, 14, 9, 1, 1, 0, 0, 0x20, 0}, "0,0>2,0"},
      {"the end byte ends the definition", {1, 0x20, 0, 0x24, 0}, "0,0>2,0"},
      {"arc codes are not interpreted", {1, 10, 0x20, 0}, "0,0>2,0"},
      {"a definition cut before its end byte", {1, 0x20, 8, 3}, "0,0>2,0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ShapeFont font = font_of({{'X', "", c.bytes}});
    EXPECT_EQ(describe(draw(font, "X")), c.segments);
  }
}

TEST(ShapeFont, SubshapesCharactersAndScale) {
  const ShapeFont font = font_of({{'A', "", {1, 0x20, 0}},
                                  {'B', "", {1, 0x24, 7, 'A', 0x24, 0}},  // up, then A, still drawing
                                  {'R', "", {1, 0x20, 7, 'R', 0}},        // refers to itself
                                  // refers to itself four times: 4^16 calls within the depth
                                  {'F', "", {1, 0x20, 7, 'F', 7, 'F', 7, 'F', 7, 'F', 0}}});
  EXPECT_EQ(describe(draw(font, "B")), "0,0>0,2 0,2>2,2 2,2>2,4");
  // Each character continues where the last ended; one without a
  // definition draws nothing and does not move.
  double end = 0.0;
  EXPECT_EQ(describe(draw(font, "A?A", 0.5, &end)), "0,0>1,0 1,0>2,0");
  EXPECT_EQ(end, 2.0);
  // A shape that refers to itself ends after a bounded depth; one that
  // calls itself several times ends after a bounded number of steps, and
  // the next character starts afresh.
  EXPECT_EQ(draw(font, "R").size(), 17u);
  const std::size_t cut = draw(font, "F").size();
  EXPECT_GT(cut, 1000u);
  EXPECT_LT(cut, 20000u);
  EXPECT_EQ(draw(font, "FF").size(), 2 * cut);
}

// A file cut at any length or with any byte damaged is indexed and drawn
// without stepping outside its bytes (the sanitizer build checks every
// read) and without endless drawing.
TEST(ShapeFont, DamagedFilesAreReadWithinTheirBytes) {
  const std::vector<ShapeDefinition> shapes = {
      test::font_information("DAMAGED", 10),
      {'A', "", {1, 0x20, 7, 'B', 9, 1, 1, 2, 2, 0, 0, 0}},
      {'B', "", {1, 4, 2, 8, 1, 1, 14, 0x20, 5, 6, 0}},
  };
  std::string all;
  for (int code = 1; code <= ShapeFont::kMaxCode; ++code) all += static_cast<char>(code);
  for (const bool unicode : {false, true}) {
    SCOPED_TRACE(unicode ? "unicode" : "shapes");
    const std::string good = unicode ? test::unicode_font_bytes(shapes) : test::shape_font_bytes(shapes);
    ASSERT_EQ(draw(*ShapeFont::index(good), "A").size(), 4u);
    std::vector<std::string> variants;
    for (std::size_t n = 0; n < good.size(); ++n) variants.push_back(good.substr(0, n));
    for (std::size_t i = 0; i < good.size(); ++i)
      for (const unsigned char value : {0x00, 0x07, 0x41, 0xFF}) {
        std::string bad = good;
        bad[i] = static_cast<char>(value);
        variants.push_back(bad);
      }
    for (const std::string& bytes : variants) {
      const std::optional<ShapeFont> font = ShapeFont::index(bytes);
      if (!font) continue;
      for (const Segment& s : draw(*font, all)) ASSERT_TRUE(std::isfinite(s.x1) && std::isfinite(s.y1));
    }
  }
}

}  // namespace
}  // namespace ov::terrain
