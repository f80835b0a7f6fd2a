// Colour values: codes, kinds, texts, screen colours and the host colours.
#include <gtest/gtest.h>

#include "framework/ColorValue.h"
#include "platform/cad/db/Color.h"

namespace {

TEST(ColorValue, CodesKindsAndTexts) {
  struct Case {
    std::uint32_t code;
    bool valid;
    int kind;
    const char* text;
    COLORREF screen;
  } const cases[] = {
      {1, true, 0, "Farbindex 1", RGB(255, 0, 0)},
      {256, true, 0, "Farbindex 256", 0},
      {0x02FF8000, true, 1, "RGB 255,128,0", RGB(255, 128, 0)},
      {0x01FF8000, true, 255, "RGB 255,128,0", RGB(255, 128, 0)},
      {0x04102030, true, 2, "RGB 16,32,48", RGB(16, 32, 48)},
      {0x03102030, false, 0, "Farbindex 0", 0},
      {0xFF000001, false, 0, "Farbindex 0", 0},
  };
  for (const Case& c : cases) {
    cColorValue value;
    EXPECT_EQ(value.SetCode(c.code), c.valid) << std::hex << c.code;
    EXPECT_EQ(value.IsValid(), c.valid);
    EXPECT_EQ(value.GetCode(), c.valid ? c.code : 0u) << std::hex << c.code;
    EXPECT_EQ(value.Kind(), c.kind) << std::hex << c.code;
    EXPECT_EQ(value.GetText(), c.text) << std::hex << c.code;
    EXPECT_EQ(value.ToColorRef(), c.screen) << std::hex << c.code;
  }
}

TEST(ColorValue, NamesOnlyForBookColours) {
  cColorValue book = cColorValue::FromCode(0x04FF0000);
  EXPECT_TRUE(book.SetNames("RAL CLASSIC", "RAL 3000"));
  EXPECT_EQ(book.GetText(), "RAL 3000");
  EXPECT_EQ(book.BookName(), "RAL CLASSIC");

  cColorValue rgb = cColorValue::FromCode(0x02FF0000);
  EXPECT_TRUE(rgb.SetNames("RAL CLASSIC", "RAL 3000"));
  EXPECT_EQ(rgb.ColorName(), "");

  // Another code drops the names; a copy keeps them, CopyFrom does not.
  cColorValue copy = book;
  EXPECT_EQ(copy.ColorName(), "RAL 3000");
  cColorValue other;
  other.CopyFrom(book);
  EXPECT_EQ(other.GetCode(), 0x04FF0000u);
  EXPECT_EQ(other.ColorName(), "");
  book.SetCode(7);
  EXPECT_EQ(book.BookName(), "");
  EXPECT_TRUE(book.Equals(cColorValue::FromCode(7)));
}

TEST(ColorValue, ResolvesIntoHostColours) {
  struct Case {
    std::uint32_t code;
    AcCm::ColorMethod method;
    int index;
  } const cases[] = {
      {0, AcCm::kByBlock, 0},
      {256, AcCm::kByLayer, 256},
      {5, AcCm::kByACI, 5},
      {0x02FF8000, AcCm::kByColor, -1},
  };
  for (const Case& c : cases) {
    AcCmColor color;
    EXPECT_TRUE(cColorValue::FromCode(c.code).Resolve(color)) << c.code;
    EXPECT_EQ(color.colorMethod(), c.method) << c.code;
    if (c.index >= 0) {
      EXPECT_EQ(color.colorIndex(), c.index) << c.code;
    }
  }
  AcCmColor rgb;
  cColorValue::FromCode(0x02FF8000).Resolve(rgb);
  EXPECT_EQ(rgb.rgb(), 0xFF8000u);

  AcCmColor reset;
  reset.setColorIndex(3);
  EXPECT_FALSE(cColorValue::FromCode(0x03000000).Resolve(reset));
  EXPECT_EQ(reset.colorIndex(), 0);
}

TEST(ColorValue, TakesHostColours) {
  cColorValue value;
  AcCmColor byLayer;
  byLayer.setByLayer();
  EXPECT_TRUE(value.FromAcCmColor(byLayer));
  EXPECT_EQ(value.GetCode(), 256u);

  AcCmColor book;
  book.setRGB(255, 0, 0);
  ASSERT_TRUE(book.setNames("RAL 3000", "RAL CLASSIC"));
  EXPECT_TRUE(value.FromAcCmColor(book));
  EXPECT_EQ(value.GetCode(), 0x04FF0000u);
  EXPECT_EQ(value.ColorName(), "RAL 3000");
  EXPECT_EQ(value.BookName(), "RAL CLASSIC");

  // Round trip of a book colour through the host colour.
  AcCmColor back;
  EXPECT_TRUE(value.Resolve(back));
  EXPECT_EQ(back.colorName(), "RAL 3000");

  AcCmColor none;
  none.setColorIndex(257);
  EXPECT_FALSE(value.FromAcCmColor(none));
  EXPECT_EQ(value.GetCode(), 0u);
}

}  // namespace
