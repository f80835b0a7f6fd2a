// The frame records: points and colours, the plan and map templates, their
// text forms and their archive bytes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <random>
#include <vector>

#include "frames/core/KartenRahmenData.h"
#include "frames/core/VeroduduvuData.h"
#include "frames/core/tests/FrameTestSupport.h"
#include "framework/SysVarSave.h"
#include "framework/tests/DrawingFixture.h"

namespace {

using ov::test::ArchiveBytes;

class FrameRecordsTest : public ov::test::DrawingFixture {
 protected:
  // Calls within one test share this file name, so tests keep the stored bytes in a string and
  // hand them back for loading.
  std::string file() const { return scratch_ / "record.bin"; }
  ov::test::ScratchFolder scratch_;
};

// ---- points and colours -------------------------------------------------------

TEST(FramePoint, EqualityIsWithinOneNanoUnit) {
  // The limit itself still counts as equal. Later EXPECT_EQ checks on points lean on this
  // tolerance, for instance after a rotation whose cosine is not exactly zero.
  EXPECT_EQ(CPoint2D(0, 2), CPoint2D(1e-9, 2));
  EXPECT_NE(CPoint2D(0, 2), CPoint2D(1.1e-9, 2));
}

TEST(FramePoint, AngleToFollowsTheCompassOfTheXAxis) {
  struct Case {
    CPoint2D to;
    double angle;
  };
  // Angles run counterclockwise from 0 up to 2π, so straight down is 3π/2 and not -π/2. Targets
  // only 0.01 or 0.005 away give -1, which lies outside that range and can be told apart from a
  // direction.
  const Case cases[] = {{{1, 0}, 0.0},
                        {{0, 1}, std::numbers::pi / 2},
                        {{-1, 0}, std::numbers::pi},
                        {{0, -1}, 3 * std::numbers::pi / 2},
                        {{0.01, 0}, -1.0},
                        {{0.005, 0}, -1.0},
                        {{1, 1}, std::numbers::pi / 4},
                        {{-1, -1}, 5 * std::numbers::pi / 4}};
  for (const Case& c : cases) EXPECT_NEAR(CPoint2D(0, 0).AngleTo(c.to), c.angle, 1e-12) << c.to.Format();
}

TEST(FramePoint, ParseReadsTheFormattedTextAndIgnoresTextWithoutSemicolon) {
  struct Case {
    const char* text;
    CPoint2D expected;
  };
  const Case cases[] = {
      {"12.5;-3", {12.5, -3}}, {"12.5", {7, 8}}, {"abc;4", {0, 4}}, {" 1e2 ; 5x", {100, 5}}};
  for (const Case& c : cases) {
    // Starting at (7,8) separates "left alone" from "read as zero": "12.5" has no semicolon and
    // keeps both numbers, while "abc;4" does set x to 0. Trailing characters after a number, as in
    // "5x", are ignored.
    CPoint2D p(7, 8);
    p.Parse(c.text);
    EXPECT_EQ(p, c.expected) << c.text;
  }
  const CPoint2D original(1050.25, -2050.5);
  EXPECT_EQ(original.Format(), "1050.250000 ; -2050.500000");
  CPoint2D back;
  back.Parse(original.Format());
  EXPECT_EQ(back, original);
}

TEST(FramePoint, SmallOperations) {
  // Conversion to whole numbers cuts toward zero and does not round: -2.7 becomes -2, and 3.9
  // becomes 3.
  const POINT gdi = CPoint2D(-2.7, 3.9).ToCPoint();
  EXPECT_EQ(gdi.x, -2);
  EXPECT_EQ(gdi.y, 3);
  CPoint2D p(2, 0);
  // The point lies (1,0) from the centre (1,0); a quarter turn makes that (0,1), which puts it at
  // (1,1).
  p.Rotate(std::numbers::pi / 2, 1, 0);
  EXPECT_EQ(p, CPoint2D(1, 1));
  EXPECT_EQ(CPoint2D(1, 1).Polar(std::numbers::pi, 2), CPoint2D(-1, 1));
  EXPECT_DOUBLE_EQ(CPoint2D(0, 0).Distance(CPoint2D(3, 4)), 5.0);
  // A colour has no place in the plane, and neither has the bare geometry base, so both answer -1,
  // a value no real distance can take.
  EXPECT_DOUBLE_EQ(CPoint2D(0, 0).Distance(CColorData()), -1.0);
  EXPECT_DOUBLE_EQ(CGeometry().Distance(CPoint2D()), -1.0);
}

TEST_F(FrameRecordsTest, ColoursCompareNamesByCaseAndSurviveTheArchive) {
  CColorData a;
  a.code = 0x04102030;
  a.bookName = "Pantone";
  a.colorName = "Grün ☀";
  CColorData b = a;
  EXPECT_EQ(a, b);
  b.colorName = "grün ☀";
  EXPECT_NE(a, b);

  // The expected bytes are built field by field, apart from the record's own writer. A store and
  // load round trip alone would miss a change made to both directions at once.
  const std::string bytes = ov::test::storeRecord(a, file());
  EXPECT_EQ(bytes, ArchiveBytes().color(0, 0x04102030, "Pantone", "Grün ☀").bytes());
  CColorData back;
  ov::test::loadRecord(back, bytes, file());
  EXPECT_EQ(back, a);
}

// ---- text forms -------------------------------------------------------------

TEST(FramePaperSize, FormatAndParse) {
  CPaperSize a4;
  a4.name = "A4";
  a4.width = 210;
  a4.height = 297;
  EXPECT_EQ(a4.Format(), "A4(210 x 297 mm)");
  EXPECT_EQ(a4.GetWidthText(), "210");
  // A fraction typed into a size is kept, not cut to whole millimetres.
  a4.width = 210.7;
  EXPECT_EQ(a4.Format(), "A4(210.7 x 297 mm)");
  EXPECT_EQ(a4.GetWidthText(), "210.7");

  CPaperSize letter;
  letter.inch = 1;
  letter.inchLabel = "Zoll";
  letter.name = "Letter";
  letter.width = 8.5;
  letter.height = 11;
  EXPECT_EQ(letter.Format(), "Letter(8.50 x 11.00 Zoll)");
  EXPECT_EQ(letter.GetHeightText(), "11.00");

  CPaperSize read;
  // The unit is recognised by its label, so the reader needs the inch label before Parse. A match
  // also sets the inch flag, and the millimetre text further down sets it back to 0.
  read.inchLabel = "Zoll";
  ASSERT_EQ(read.Parse("Letter(8.50 x 11.00 Zoll)"), 1);
  EXPECT_EQ(read.name, "Letter");
  EXPECT_EQ(read.width, 8.5);
  EXPECT_EQ(read.height, 11);
  EXPECT_EQ(read.inch, 1);
  ASSERT_EQ(read.Parse("A0(841 x 1189 mm)"), 1);
  EXPECT_EQ(read.inch, 0);
  EXPECT_EQ(read.width, 841);

  // A label at the start, or none, changes nothing.
  const CPaperSize before = read;
  EXPECT_EQ(read.Parse("mm(1 x 2)"), 0);
  EXPECT_EQ(read.Parse(""), 0);
  EXPECT_EQ(read, before);
  // Half of 841 is 420.5; the rectangle holds whole units, so the fraction is dropped.
  EXPECT_EQ(read.GetRect(0.5).right, 420);
}

TEST(FrameInnerBorder, FormatAndParse) {
  COffsetInnen border;
  border.left = 10.9;
  border.top = border.right = border.bottom = 5;
  EXPECT_EQ(border.Format(), "10.9 ; 5 ; 5 ; 5");
  border.left = 20.25;
  EXPECT_EQ(border.Format(), "20.25 ; 5 ; 5 ; 5");
  EXPECT_EQ(border.GetLeftText(), "20.25");
  border.left = 10.9;
  border.inch = 1;
  // Inch texts have no blanks around the semicolons and show at least two decimals, unlike the
  // millimetre form above.
  EXPECT_EQ(border.Format(), "10.90;5.00;5.00;5.00");

  struct Case {
    const char* text;
    double l, t, r, b;
  };
  // The part before the first semicolon is the left distance and the part after the last one is
  // the bottom, so "10;20" skips top and right, and a lone "20" sets only the bottom. A text that
  // begins with semicolons gives zeros throughout, even for its 7.
  const Case cases[] = {{"10 ; 5 ; 5 ; 5", 10, 5, 5, 5},
                        {"10;20", 10, 0, 0, 20},
                        {"1;2;3;4", 1, 2, 3, 4},
                        {"", 0, 0, 0, 0},
                        {";;;7", 0, 0, 0, 0},
                        {"20", 0, 0, 0, 20}};
  for (const Case& c : cases) {
    COffsetInnen read;
    // The value 99 shows that distances missing from the text are set to 0 and do not keep what
    // they held.
    read.left = read.top = read.right = read.bottom = 99;
    EXPECT_EQ(read.Parse(c.text), 1);
    EXPECT_EQ(read.left, c.l) << c.text;
    EXPECT_EQ(read.top, c.t) << c.text;
    EXPECT_EQ(read.right, c.r) << c.text;
    EXPECT_EQ(read.bottom, c.b) << c.text;
  }
}

// Every length the records keep as text reads back as the very number that
// was typed: sheet sizes, inner-border distances (each child row and the
// whole text) and points, in millimetres and in inches. The numbers typed
// are every sixteenth and every thousandth over a working range, numbers of
// 15 to 17 significant digits, and the far ends of the doubles; the texts
// are read back here with strtod, not with the records' own reader.
TEST(FrameLengthTexts, EveryLengthReadsBackAsTyped) {
  std::vector<double> typed;
  for (int i = -160; i <= 16000; ++i) typed.push_back(i / 16.0);
  for (int i = 0; i <= 100000; ++i) typed.push_back(i / 1000.0);
  // The fixed seed makes each run try the same numbers, so a failure can be repeated.
  std::mt19937_64 rng(20);
  std::uniform_real_distribution<double> magnitude(-8, 12);
  for (int i = 0; i < 3000; ++i) {
    char text[40];
    // Choosing the exponent evenly spreads the values over twenty powers of ten. The precision
    // cycles through 15, 16 and 17 digits, and reading the text back with strtod yields the double
    // that a user typing those digits would get.
    std::snprintf(text, sizeof text, "%.*g", 15 + i % 3, std::pow(10.0, magnitude(rng)) * (i % 2 ? 1 : -1));
    typed.push_back(std::strtod(text, nullptr));
  }
  // These include the smallest positive double, a value one past the signed 32-bit range, and 0.1
  // + 0.2, which needs 17 digits to be told from 0.3.
  for (double v : {1e15, 1e20, 1e300, 5e-324, 2147483648.0, 0.1 + 0.2, 3010.0625, 1.0 / 3})
    typed.push_back(v);

  const auto readsBack = [](const std::string& text, double value) {
    return std::strtod(text.c_str(), nullptr) == value;
  };
  // The numbers of a text, in order, as strtod reads them.
  const auto numbers = [](const std::string& text) {
    std::vector<double> out;
    const char* at = text.c_str();
    while (*at) {
      char* end = nullptr;
      const double v = std::strtod(at, &end);
      // No number starts here, so the scan steps over one character, such as a separator. Without
      // that step it would stay on the same spot forever.
      if (end == at) {
        ++at;
        continue;
      }
      out.push_back(v);
      at = end;
    }
    return out;
  };
  for (int inch = 0; inch <= 1; ++inch) {
    for (std::size_t i = 0; i < typed.size(); ++i) {
      // The multiplier shares no factor with the list's length, so w also runs through the whole
      // list, in another order. For i = 1, v is -9.9375 and w is typed[7919], which is 484.9375.
      const double v = typed[i], w = typed[(i * 7919) % typed.size()];
      COffsetInnen border;
      border.inch = inch;
      border.left = v;
      border.top = w;
      border.right = -v;
      border.bottom = 5;
      ASSERT_TRUE(readsBack(border.GetLeftText(), v)) << border.GetLeftText() << " inch " << inch;
      const std::vector<double> distances = numbers(border.Format());
      ASSERT_EQ(distances, (std::vector<double>{v, w, -v, 5})) << border.Format();
      COffsetInnen read;
      read.inch = inch;
      read.Parse(border.Format());
      ASSERT_EQ(read, border) << border.Format();

      CPaperSize sheet;
      sheet.inch = inch;
      sheet.name = "B";
      // The list holds negative numbers, but a sheet size is tested without its sign.
      sheet.width = std::fabs(v);
      sheet.height = std::fabs(w);
      ASSERT_TRUE(readsBack(sheet.GetWidthText(), sheet.width)) << sheet.GetWidthText();
      CPaperSize back;
      // The reading sheet starts with its inch flag at the default, so the comparison below also
      // proves that the unit came from the text.
      ASSERT_EQ(back.Parse(sheet.Format()), 1) << sheet.Format();
      ASSERT_EQ(back, sheet) << sheet.Format();
    }
  }
  for (std::size_t i = 0; i < typed.size(); ++i) {
    const CPoint2D p(typed[i], -typed[(i * 7919) % typed.size()]);
    ASSERT_EQ(numbers(p.Format()), (std::vector<double>{p.x, p.y})) << p.Format();
    CPoint2D q;
    q.Parse(p.Format());
    // The coordinates are compared directly because the point's own equality would accept a
    // difference of up to 1e-9 and hide a lost digit.
    ASSERT_TRUE(q.x == p.x && q.y == p.y) << p.Format();
  }
  // The usual values keep their familiar forms.
  COffsetInnen inches;
  inches.inch = 1;
  inches.left = 0.125;
  inches.top = inches.right = inches.bottom = 0.5;
  // Two decimals are the minimum, not the limit: 0.5 is padded to 0.50, while 0.125 keeps its
  // third digit.
  EXPECT_EQ(inches.Format(), "0.125;0.50;0.50;0.50");
  EXPECT_EQ(CPoint2D(1050, 2050.5).Format(), "1050.000000 ; 2050.500000");
}

TEST(FrameInnerBorder, AssignmentLeavesTheNameAndComparisonIgnoresIt) {
  COffsetInnen a, b;
  a.name = "kept";
  b.name = "other";
  b.left = 3;
  a = b;
  // The archive does carry the border's name, so a loaded template takes it over while an assigned
  // one keeps its own. Equality cannot reveal a lost name either; the byte comparisons further
  // down do.
  EXPECT_EQ(a.name, "kept");
  EXPECT_EQ(a.left, 3);
  EXPECT_EQ(a, b);
}

TEST_F(FrameRecordsTest, FoldMarkFormatParsesInTheDrawingUnits) {
  struct Case {
    const char* text;
    int count;
    const char* name;
    double values[7];  // width, height, margin, min margin, min rest w, min rest h, stroke
  };
  // An empty part ends the reading but is still counted: "" gives 1, and "A(1;;3)" gives 2 without
  // reaching the 3. Values not reached become 0, numbers past the seventh are ignored, and a text
  // without a parenthesis leaves the format name alone.
  const Case cases[] = {
      {"DIN(190;297;20;16;40;16;5)", 7, "DIN", {190, 297, 20, 16, 40, 16, 5}},
      {"0;0", 2, "old", {0, 0, 0, 0, 0, 0, 0}},
      {"A(1;;3)", 2, "A", {1, 0, 0, 0, 0, 0, 0}},
      {"", 1, "old", {0, 0, 0, 0, 0, 0, 0}},
      {"B(1;2;3;4;5;6;7;8;9)", 7, "B", {1, 2, 3, 4, 5, 6, 7}},
  };
  for (const Case& c : cases) {
    CFaltMarkenData fold;
    fold.formatName = "old";
    EXPECT_EQ(fold.Parse(c.text), c.count) << c.text;
    EXPECT_EQ(fold.formatName, c.name);
    const double got[7] = {fold.foldedWidth,  fold.foldedHeight,  fold.bindingMargin, fold.minBindingMargin,
                           fold.minRestWidth, fold.minRestHeight, fold.strokeLength};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(got[i], c.values[i]) << c.text << " value " << i;
  }
  CFaltMarkenData din;
  din.Parse("DIN(190;297;20;16;40;16;5)");
  EXPECT_TRUE(din.IsValid());
  CFaltMarkenData again;
  EXPECT_EQ(again.Parse(din.Format()), 7);
  EXPECT_EQ(again, din);
  // A fresh record has no usable format, so it must be filled before IsValid accepts it.
  EXPECT_FALSE(CFaltMarkenData().IsValid());
}

// The fold-mark format is written in the drawing's units and precision, as
// the rows show it; a length with more decimals than that precision keeps
// them, so every length reads back as typed: in decimal units at two
// decimals and in feet and inches. Read back here with strtod where the
// text is decimal, and through the format's own reader in every case.
TEST_F(FrameRecordsTest, FoldMarkLengthsReadBackAsTypedInEveryUnit) {
  std::vector<double> typed;
  for (int i = 0; i <= 4000; ++i) typed.push_back(i / 16.0);
  for (int i = 0; i <= 20000; i += 7) typed.push_back(i / 1000.0);
  for (double v : {0.1 + 0.2, 1.0 / 3, 210.00000000000003, 123456.78901234567}) typed.push_back(v);
  // The pairs are LUNITS and LUPREC: decimal with two and with four places, then feet and inches
  // with fractions down to sixteenths. The thousandths in the list do not fit that last grid, so
  // they exercise the extra precision.
  const struct { short lunits, luprec; } modes[] = {{2, 2}, {2, 4}, {4, 4}};
  for (const auto& m : modes) {
    SCOPED_TRACE(m.lunits * 100 + m.luprec);
    setVarShort("LUNITS", m.lunits);
    setVarShort("LUPREC", m.luprec);
    for (std::size_t i = 0; i < typed.size(); ++i) {
      CFaltMarkenData fold;
      fold.formatName = "F";
      fold.foldedWidth = typed[i];
      // Two different multipliers give width, height and stroke unrelated values, so mixing up any
      // two of them would show.
      fold.foldedHeight = typed[(i * 7919) % typed.size()];
      fold.bindingMargin = fold.minBindingMargin = fold.minRestWidth = fold.minRestHeight = 5;
      fold.strokeLength = typed[(i * 104729) % typed.size()];
      CFaltMarkenData read;
      ASSERT_EQ(read.Parse(fold.Format()), 7) << fold.Format();
      ASSERT_EQ(read, fold) << fold.Format();
    }
  }
  // The loop ends in feet and inches, so decimal units are set again before the plain texts are
  // compared.
  setVarShort("LUNITS", 2);
  setVarShort("LUPREC", 2);
  CFaltMarkenData fold;
  fold.Parse("DIN(210;297;20;16;40;16;10)");
  EXPECT_EQ(fold.Format(), "DIN(210;297;20;16;40;16;10)");
  fold.bindingMargin = 20.125;
  // Only the length that needs a third decimal gets one; the other numbers keep their short form.
  EXPECT_EQ(fold.Format(), "DIN(210;297;20.125;16;40;16;10)");
  EXPECT_EQ(std::strtod("20.125", nullptr), fold.bindingMargin);
}

TEST(FrameBlocks, AssignmentAndComparisonLeaveOutTheWorkingFields) {
  CNordPfeilData a;
  a.pickOffset = 1;
  a.width = 12;
  a.auxText = "aux";
  a.offset = {40, 30};
  CNordPfeilData b;
  // The offsets differ by 1e-10, which lies within the point tolerance, so they do not make the
  // blocks unequal.
  b.offset = {40, 30 + 1e-10};
  EXPECT_EQ(a, b);  // width, aux text and pick-offset flag take no part
  b.angle = 0.5;
  b.pickAngle = 1;
  a = b;
  EXPECT_EQ(a.pickOffset, 1);  // not copied
  EXPECT_EQ(a.pickAngle, 1);
  // Copying and comparing treat the width differently: assignment replaces the 12 with b's 0,
  // although equality ignored it above.
  EXPECT_EQ(a.width, 0);
  b.pickAngle = 0;
  // Angle and offset still agree here, so the difference comes from the pick-angle flag, which
  // takes part in the comparison while the pick-offset flag does not.
  EXPECT_NE(a, b);
}

// ---- map area ---------------------------------------------------------------

TEST(FrameMapArea, GeometryFromPointsAnglesAndOffsets) {
  CMapCornerData area;
  // The points are lower left, lower right and upper left; the fourth corner, the side lengths and
  // the angle are worked out from them.
  area.SetFrom3Points({0, 0}, {10, 0}, {0, 5});
  EXPECT_EQ(area.angle, 0);
  EXPECT_EQ(area.width, 10);
  EXPECT_EQ(area.height, 5);
  EXPECT_EQ(area.upperLeft, CPoint2D(0, 5));
  EXPECT_EQ(area.lowerRight, CPoint2D(10, 0));
  EXPECT_EQ(area.upperRight, CPoint2D(10, 5));

  CMapCornerData skew;
  skew.SetFrom3Points({0, 0}, {10, 0}, {3, 4});
  // The height is the straight distance to the third point, the length of (3,4), and not its 4
  // units above the base line.
  EXPECT_EQ(skew.height, 5);

  // The turn is about the lower-left corner, which stays put: the base end (10,0) goes to (0,10)
  // and the upper left (0,5) goes to (-5,0).
  area.SetAngle(std::numbers::pi / 2);
  EXPECT_EQ(area.lowerRight, CPoint2D(0, 10));
  EXPECT_EQ(area.upperLeft, CPoint2D(-5, 0));

  CMapCornerData box;
  box.SetFrom3Points({0, 0}, {10, 0}, {0, 5});
  const CMapCornerData grown = box.Offset(2);
  EXPECT_EQ(grown.lowerLeft, CPoint2D(-2, -2));
  EXPECT_EQ(grown.lowerRight, CPoint2D(12, -2));
  EXPECT_EQ(grown.upperRight, CPoint2D(12, 7));
  EXPECT_EQ(grown.upperLeft, CPoint2D(-2, 7));
  // The grown area is meant to be used through its corners; its width and angle stay at 0 and are
  // not recalculated, although the corners now span 14 units.
  EXPECT_EQ(grown.width, 0);
  EXPECT_EQ(grown.angle, 0);

  CMapCornerData turned;
  turned.SetFrom3Points({0, 0}, {std::cos(std::numbers::pi / 6) * 10, std::sin(std::numbers::pi / 6) * 10},
                        {0, 5});
  EXPECT_NEAR(turned.angle, std::numbers::pi / 6, 1e-12);
  // The third point (0,5) is not square to the 30 degree base. Only its distance of 5 is used: the
  // upper-left corner is set at right angles to the base, at about (-2.5, 4.33), and that gives
  // the smallest x.
  EXPECT_EQ(turned.GetMinPoint(), CPoint2D(-2.5, 0));
  EXPECT_EQ(turned.GetMaxPoint(), CPoint2D(std::cos(std::numbers::pi / 6) * 10, 5 + 4.330127018922193));
  // The size is the pair of side lengths, 10 by 5, and not the upright box around the turned area,
  // which would be about 11.16 by 9.33.
  const CPoint2D size = turned.GetSize();
  EXPECT_NEAR(size.x, 10, 1e-12);
  EXPECT_NEAR(size.y, 5, 1e-12);

  CMapCornerData a, b;
  b.upperRight = {1e-10, 0};
  EXPECT_EQ(a, b);
}

// ---- archive bytes ----------------------------------------------------------

// The plan template's bytes in archive order, from the given values.
ArchiveBytes planBytes(const CVeroduduvuData& d) {
  ArchiveBytes b;
  const auto color = [&](const CColorData& c) { b.color(c.byLayer, c.code, c.bookName, c.colorName); };
  // Title block and north arrow share this sequence; the arrow alone adds its angle after it. Its
  // auxiliary text and pick-angle flag have no bytes in the archive.
  const auto block = [&](const CPlankopfData& k) {
    b.i32(k.enable)
        .i32(k.pickOffset)
        .f64(k.scale)
        .f64(k.height)
        .f64(k.width)
        .str(k.blockFile)
        .str(k.layerKey);
    color(k.color);
    b.f64(k.offset.x).f64(k.offset.y);
  };
  b.str(d.name).str(d.layoutName).str(d.scaleText);
  const CFaltMarkenData& f = d.faltMarken;
  // The archive order differs from the text form: the folded height comes well before the folded
  // width here, while the text "DIN(190;297;...)" begins with the width. The widening flag takes a
  // single byte, unlike the 32-bit enable flag before it.
  b.i32(f.enable).u8(f.restWidening ? 1 : 0).f64(f.foldedHeight).f64(f.bindingMargin).f64(f.strokeLength);
  b.f64(f.foldedWidth).str(f.layerKey).f64(f.minBindingMargin).f64(f.minRestWidth).f64(f.minRestHeight);
  b.str(f.formatName);
  color(f.color);
  block(d.nordPfeil);
  b.f64(d.nordPfeil.angle);
  const COffsetInnen& o = d.offsetInnen;
  // The distances are stored as bottom, left, right, top, not in the left, top, right, bottom
  // order of the text.
  b.i32(o.enable).str(o.layerKey).i32(o.inch).f64(o.bottom).f64(o.left).f64(o.right).f64(o.top);
  b.str(o.name).str(o.inchLabel).str(o.mmLabel);
  color(o.color);
  const CPaperSize& p = d.paperSize;
  b.str(p.layerKey).i32(p.inch).f64(p.height).f64(p.width).str(p.name).str(p.inchLabel).str(p.mmLabel);
  color(p.color);
  block(d.plankopf);
  return b;
}

CVeroduduvuData filledPlan() {
  CVeroduduvuData d;
  d.name = "A0 quer";
  d.layoutName = "Layout1";
  d.scaleText = "1:500";
  d.paperSize.width = 1189;
  d.paperSize.height = 841;
  d.paperSize.name = "A0";
  d.paperSize.layerKey = "RAHMEN";
  d.paperSize.color.code = 3;
  d.offsetInnen.enable = 1;
  d.offsetInnen.left = 20;
  d.offsetInnen.top = d.offsetInnen.right = d.offsetInnen.bottom = 5;
  d.offsetInnen.color.byLayer = 1;
  d.faltMarken.enable = 1;
  d.faltMarken.restWidening = true;
  d.faltMarken.foldedWidth = 210;
  d.faltMarken.foldedHeight = 297;
  d.faltMarken.strokeLength = 5;
  d.faltMarken.formatName = "DIN";
  d.plankopf.enable = 1;
  d.plankopf.blockFile = "/lib/Planstempel.dxf";
  d.plankopf.offset = {185, 0};
  d.plankopf.width = 180;
  d.plankopf.height = 60;
  d.nordPfeil.enable = 1;
  d.nordPfeil.angle = 0.25;
  d.nordPfeil.blockFile = "Nordpfeil.dxf";
  d.nordPfeil.color.code = 0x02FF8000;
  return d;
}

TEST_F(FrameRecordsTest, PlanTemplateBytesFollowTheArchiveOrder) {
  CVeroduduvuData plain;
  const std::string defaults = ov::test::storeRecord(plain, file());
  // The fixed size guards the format a second time: a field added both to the record and to the
  // helper above would still change this number.
  EXPECT_EQ(defaults.size(), 397u);
  EXPECT_EQ(defaults, planBytes(CVeroduduvuData()).bytes());

  CVeroduduvuData filled = filledPlan();
  const std::string bytes = ov::test::storeRecord(filled, file());
  EXPECT_EQ(bytes, planBytes(filledPlan()).bytes());

  CVeroduduvuData back;
  back.widthMarks.emplace_back(1, 2, 0);
  ov::test::loadRecord(back, bytes, file());
  EXPECT_EQ(back, filled);
  EXPECT_EQ(back.nordPfeil.angle, 0.25);
  EXPECT_EQ(back.plankopf.width, 180);
  EXPECT_EQ(back.widthMarks.size(), 1u);  // working data, untouched
}

TEST_F(FrameRecordsTest, NorthArrowPickAngleIsClearedByEveryArchiveCall) {
  CVeroduduvuData d = filledPlan();
  d.nordPfeil.pickAngle = 1;
  // Storing is not a read-only step, since it clears the flag in the record being saved. Code that
  // still needs the flag has to read it before archiving.
  const std::string bytes = ov::test::storeRecord(d, file());
  EXPECT_EQ(d.nordPfeil.pickAngle, 0);
  CVeroduduvuData back;
  back.nordPfeil.pickAngle = 1;
  ov::test::loadRecord(back, bytes, file());
  EXPECT_EQ(back.nordPfeil.pickAngle, 0);
}

TEST_F(FrameRecordsTest, OlderPlanFilesTakeFixedValuesThenFailAtTheFirstUnguardedField) {
  // Only the name: layout "Modell", scale "1:1", then the fold marks fail.
  CVeroduduvuData d;
  EXPECT_THROW(ov::test::loadRecord(d, ArchiveBytes().str("Alt").bytes(), file()), CArchiveException);
  // A failed load is not rolled back; whatever was read or substituted before the exception stays
  // in the record.
  EXPECT_EQ(d.name, "Alt");
  EXPECT_EQ(d.layoutName, "Modell");
  EXPECT_EQ(d.scaleText, "1:1");

  // Fold marks that end after the layer key: the guarded tail reads 0, the
  // name stays, and the colour then fails.
  CFaltMarkenData fold;
  fold.formatName = "kept";
  const std::string head = ArchiveBytes().i32(1).u8(0).f64(297).f64(20).f64(5).f64(210).str("FM").bytes();
  EXPECT_THROW(ov::test::loadRecord(fold, head, file()), CArchiveException);
  EXPECT_EQ(fold.minBindingMargin, 0);
  EXPECT_EQ(fold.minRestWidth, 0);
  EXPECT_EQ(fold.minRestHeight, 0);
  EXPECT_EQ(fold.formatName, "kept");
  EXPECT_EQ(fold.layerKey, "FM");

  // Nothing at all: the first field fails.
  CVeroduduvuData empty;
  // The name is read outside the guarded part, so an empty archive throws before either substitute
  // text is set.
  EXPECT_THROW(ov::test::loadRecord(empty, "", file()), CArchiveException);
}

TEST_F(FrameRecordsTest, LongAndNonLatinStringsKeepTheirLengthForm) {
  const std::string long255(255, 'x');
  const std::string wide = "Übersichtsplan 東京 ✓";
  // The lengths sit on both sides of the format's steps: 254 still fits the single length byte,
  // 255 is the first that does not, and 70000 is too long for a 16-bit length as well.
  for (const std::string& text : {long255, std::string(70000, 'y'), wide, std::string(254, 'z')}) {
    CVeroduduvuData d;
    d.name = text;
    const std::string bytes = ov::test::storeRecord(d, file());
    // An empty plan takes 397 bytes, 4 of them for its empty name: a three-byte prefix and a zero
    // length. The other 393 follow the name, so cutting them off leaves just the name's bytes.
    EXPECT_EQ(bytes.substr(0, bytes.size() - 393), ArchiveBytes().str(text).bytes()) << text.size();
    CVeroduduvuData back;
    ov::test::loadRecord(back, bytes, file());
    EXPECT_EQ(back.name, text);
  }
  // 255 units need the 0xFF escape and a 16-bit length.
  EXPECT_EQ(ArchiveBytes().str(long255).bytes().substr(3, 3), std::string("\xFF\xFF\x00", 3));
}

ArchiveBytes mapBytes(const CKartenRahmenData& m) {
  ArchiveBytes b;
  const auto color = [&](const CColorData& c) { b.color(c.byLayer, c.code, c.bookName, c.colorName); };
  const auto point = [&](const CPoint2D& p) { b.f64(p.x).f64(p.y); };
  b.str(m.designation).str(m.information).str(m.layoutName);
  const CMapCornerData& a = m.mapArea;
  // Side lengths and angle are stored next to the corners although they follow from them, so a
  // load restores all of these values without recalculating.
  b.f64(a.height).f64(a.angle).f64(a.width);
  point(a.lowerLeft);
  point(a.upperLeft);
  point(a.lowerRight);
  point(a.upperRight);
  const CMapExternBorderData& e = m.externBorder;
  b.i32(e.enable).f64(e.distance).str(e.layerKey);
  color(e.color);
  const CMapRasterData& r = m.raster;
  b.i32(r.enable).i32(r.bandStrokes).f64(r.crossSize).str(r.layerKey);
  color(r.color);
  point(r.rasterSize);
  const CMapTextData& t = m.texts;
  b.i32(t.enable).i32(t.cornerTexts).i32(t.xBottom).i32(t.xLeft).i32(t.xRight).i32(t.xTop);
  b.i32(t.yBottom).i32(t.yLeft).i32(t.yRight).i32(t.yTop).f64(t.textHeight).str(t.layerKey).str(t.textStyle);
  color(t.color);
  const CViewPortData& v = m.viewport;
  b.f64(v.factor).str(v.scaleText);
  // The viewport embeds a complete sheet in the same field order as the plan template's. The
  // sheet's colour comes first and the viewport's own colour ends the archive.
  const CPaperSize& p = v.sheet;
  b.str(p.layerKey).i32(p.inch).f64(p.height).f64(p.width).str(p.name).str(p.inchLabel).str(p.mmLabel);
  color(p.color);
  color(v.color);
  return b;
}

CKartenRahmenData filledMap() {
  CKartenRahmenData m;
  m.designation = "Nord";
  m.information = "Übersicht";
  m.layoutName = "Karte";
  // The corners give an unturned area 400 wide and 300 high.
  m.mapArea.SetFrom3Points({1050, 2050}, {1450, 2050}, {1050, 2350});
  m.externBorder.enable = 1;
  m.externBorder.distance = 10;
  m.raster.enable = 1;
  m.raster.bandStrokes = 1;
  m.raster.rasterSize = {100, 100};
  m.raster.crossSize = 5;
  m.texts.enable = 1;
  // The axis label settings use 1, 2 and 3 besides the untouched zeros, so that many swaps among
  // these neighbouring integers would change the bytes.
  m.texts.xBottom = m.texts.yLeft = 1;
  m.texts.xTop = 2;
  m.texts.yRight = 3;
  m.texts.cornerTexts = 1;
  m.texts.textHeight = 2.5;
  m.texts.textStyle = "Standard";
  m.viewport.factor = 2;
  m.viewport.scaleText = "1:500";
  m.viewport.sheet.name = "A3";
  m.viewport.color.byLayer = 1;
  return m;
}

TEST_F(FrameRecordsTest, MapTemplateBytesFollowTheArchiveOrder) {
  CKartenRahmenData plain;
  const std::string defaults = ov::test::storeRecord(plain, file());
  EXPECT_EQ(defaults.size(), 348u);
  EXPECT_EQ(defaults, mapBytes(CKartenRahmenData()).bytes());

  CKartenRahmenData filled = filledMap();
  const std::string bytes = ov::test::storeRecord(filled, file());
  EXPECT_EQ(bytes, mapBytes(filledMap()).bytes());
  CKartenRahmenData back;
  ov::test::loadRecord(back, bytes, file());
  EXPECT_EQ(back, filled);
  // Two fresh records compare equal, which requires the compared fields to start from defined
  // values.
  EXPECT_EQ(CKartenRahmenData(), CKartenRahmenData());
}

TEST_F(FrameRecordsTest, OlderMapFilesGetLayout1ThenFailAtTheMapArea) {
  CKartenRahmenData m;
  const std::string head = ArchiveBytes().str("Alt").str("Info").bytes();
  // The archive ends where the layout name should start. That field has a substitute, but the map
  // area after it has none, so the load throws with the first three texts already set.
  EXPECT_THROW(ov::test::loadRecord(m, head, file()), CArchiveException);
  EXPECT_EQ(m.designation, "Alt");
  EXPECT_EQ(m.information, "Info");
  EXPECT_EQ(m.layoutName, "Layout1");
}

}  // namespace
