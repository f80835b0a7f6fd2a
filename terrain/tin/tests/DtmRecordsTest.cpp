/*
 * Covers the plain records the TIN is built from: points with their tagged numbers, the arrays
 * that hold them, triangles and lines. Arrays are addressed by slots counting from 1, and other
 * records hold raw pointers into them. Several tests therefore check what happens to those
 * pointers when points change arrays or triangles are sorted. The last test checks that slots
 * outside the count stop the program, where the build has such checks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "terrain/tin/DtmPoint.h"
#include "terrain/tin/DtmSurface.h"
#include "terrain/tin/DtmTriangle.h"

namespace ov::terrain {
namespace {

TEST(DtmRecords, PointNumbersKeepTheirKindAndPrintByIt) {
  struct Case {
    const char* why;
    void (*set)(DtmPoint&);
    PointNumberKind kind;
    const char* printed;
  };
  // The kind follows the length of the stored text, not of what is printed: seven characters still
  // fit in place, eight need a copy. That is why the last case is LongText though only "M" is
  // printed.
  const Case cases[] = {
      {"integer", [](DtmPoint& p) { p.set_integer_number(-7); }, PointNumberKind::Integer, "-7"},
      {"real", [](DtmPoint& p) { p.set_real_number(12.5); }, PointNumberKind::Real, "12.5"},
      {"real, 14 digits", [](DtmPoint& p) { p.set_real_number(1.0 / 3.0); }, PointNumberKind::Real,
       "0.33333333333333"},
      {"seven characters in place", [](DtmPoint& p) { p.set_text_number("ABCDEFG"); },
       PointNumberKind::ShortText, "ABCDEFG"},
      {"eight characters in a copy", [](DtmPoint& p) { p.set_text_number("ABCDEFGH"); },
       PointNumberKind::LongText, "ABCDEFGH"},
      {"cut at a blank", [](DtmPoint& p) { p.set_text_number("ab cd"); }, PointNumberKind::ShortText, "ab"},
      {"cut at a byte of 128 and above", [](DtmPoint& p) { p.set_text_number("Müller12"); },
       PointNumberKind::LongText, "M"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.why);
    DtmPoint point;
    // The code is set before the number, so each setter must leave the code bits alone when it
    // writes its kind.
    point.set_point_code(77);
    k.set(point);
    EXPECT_EQ(point.number_kind(), k.kind);
    EXPECT_EQ(point.point_code(), 77u);
    EXPECT_EQ(format_point_number(point), k.printed);
  }
  DtmPoint missing;
  // Only the kind is set here, with no text behind it; printing must give an empty string.
  missing.flags = static_cast<std::uint32_t>(PointNumberKind::LongText);
  EXPECT_EQ(format_point_number(missing), "");
}

TEST(DtmRecords, PointCodeKeepsFourteenBits) {
  DtmPoint point;
  point.set_text_number("X1");
  // Bits above the fourteenth are dropped: 16384 + 5 is 2^14 + 5, so 5 remains, and the kind
  // stored beside the code is unharmed.
  point.set_point_code(16384 + 5);
  EXPECT_EQ(point.point_code(), 5u);
  EXPECT_EQ(point.number_kind(), PointNumberKind::ShortText);
  point.set_point_code(kMaxPointCode);
  EXPECT_EQ(point.point_code(), kMaxPointCode);
  // Even with the largest code and a text kind set, code and kind together stay within the low 16
  // bits of flags.
  EXPECT_EQ(point.flags >> 16, 0u);
}

TEST(DtmRecords, PointArrayOwnsAndOrders) {
  DtmPointArray points;
  DtmPoint& a = points.add();
  DtmPoint& b = points.add();
  // Gives b a text too long to be held in place, so the removal below deals with a record that has
  // a text copy.
  b.set_text_number("a long point number");
  EXPECT_EQ(points.count(), 2u);
  EXPECT_EQ(points.slot(2), &b);
  EXPECT_TRUE(points.remove(&b));
  // Removing a point that is no longer in the array returns false and leaves the count as it is.
  EXPECT_FALSE(points.remove(&b));
  EXPECT_EQ(points.count(), 1u);
  EXPECT_EQ(points.slot(1), &a);
}

// Points taken over from another array keep their records, so anything that
// refers to them (lines, entity names) stays valid on both sides.
TEST(DtmRecords, AppendedPointsKeepTheirRecords) {
  DtmPointArray surface;
  DtmPoint& kept = surface.add();
  DtmPointArray taken;
  std::vector<DtmPoint*> records;
  for (int i = 0; i < 1500; ++i) {  // more than one block
    records.push_back(&taken.add());
    records.back()->set_text_number("number " + std::to_string(i));
  }
  surface.append(std::move(taken));
  EXPECT_EQ(taken.count(), 0u);
  ASSERT_EQ(surface.count(), 1501u);
  EXPECT_EQ(surface.slot(1), &kept);
  // Appended points follow the existing ones in their old order: one kept point plus 1500 taken
  // ones fill slots 1 to 1501. Comparing addresses shows that the records themselves were not
  // copied.
  EXPECT_EQ(surface.slot(2), records.front());
  EXPECT_EQ(surface.slot(1501), records.back());
  // The blank cuts only the printed form; the stored text is still complete, as the next check
  // shows.
  EXPECT_EQ(format_point_number(*surface.slot(1501)), "number");
  EXPECT_EQ(surface.slot(1501)->text_number(), "number 1499");
  // Both arrays go on adding after the move.
  DtmPoint& next = surface.add();
  EXPECT_EQ(surface.slot(1502), &next);
  taken.add();
  EXPECT_EQ(taken.count(), 1u);
}

// Three triangles in a row; sorting by id moves the records and their links
// follow them.
TEST(DtmRecords, TrianglesSortByIdWithTheirLinks) {
  DtmPointArray points;
  DtmPoint* p[5];
  for (int i = 0; i < 5; ++i) {
    p[i] = &points.add();
    p[i]->element_id = 10 + i;
    p[i]->set_integer_number(100 + i);
  }
  DtmTriangleArray tin(3);
  // The records lie one after another, so t[0] to t[2] are slots 1 to 3. After the sort these
  // names mean slots, not the same triangles, which is why the checks look them up by id.
  DtmTriangle* t = tin.slot(1);
  t[0].corners = {p[0], p[1], p[2]};
  t[1].corners = {p[2], p[1], p[3]};
  t[2].corners = {p[2], p[3], p[4]};
  t[0].neighbours[1] = &t[1];
  t[1].neighbours[0] = &t[0];
  t[1].neighbours[1] = &t[2];
  t[2].neighbours[0] = &t[1];
  t[0].element_id = 30;
  t[1].element_id = 10;
  t[2].element_id = 20;
  t[1].codes = {2, 0, 5};

  // Ids 30, 10, 20 become 10, 20, 30, so every record changes its slot. Links left as they were
  // would point at whichever triangle now sits in the old place.
  sort_triangles_by_id(tin);
  DtmTriangle* middle = find_triangle_by_id(tin, 10);
  DtmTriangle* first = find_triangle_by_id(tin, 30);
  DtmTriangle* last = find_triangle_by_id(tin, 20);
  ASSERT_EQ(middle, tin.slot(1));
  ASSERT_EQ(last, tin.slot(2));
  ASSERT_EQ(first, tin.slot(3));
  // 25 lies between two existing ids, so the search has to notice the gap and not return a near
  // match.
  EXPECT_EQ(find_triangle_by_id(tin, 25), nullptr);
  EXPECT_EQ(middle->neighbours[0], first);
  EXPECT_EQ(middle->neighbours[1], last);
  EXPECT_EQ(first->neighbours[1], middle);
  EXPECT_EQ(last->neighbours[0], middle);

  // Each code takes four bits, the first one highest: 2, 0, 5 pack to 0x205, which is 517.
  EXPECT_EQ(pack_edge_codes(*middle), 2 * 256 + 0 * 16 + 5);
  DtmTriangle unpacked;
  unpack_edge_codes(unpacked, 0x125);
  EXPECT_EQ(unpacked.codes, (std::array<std::uint8_t, 3>{1, 2, 5}));
  // The line shows the id, the neighbours' ids with 0 where there is none, the corners' point
  // numbers (102, not the element id 12), and the codes.
  EXPECT_EQ(format_triangle_line(*middle), "     10|      30      20        0 |   102   101   103 |2:0:5| ");
}

TEST(DtmRecords, LineVertexWalks) {
  DtmLine open;
  open.vertices.resize(3);
  EXPECT_EQ(open.segment_count(), 2u);
  // An open line has no vertex after its last, so 3 vertices give 2 segments; a closed one wraps
  // to vertex 0 and gives 3.
  EXPECT_EQ(open.next_vertex(2), DtmLine::npos);
  DtmLine ring;
  ring.vertices.resize(3);
  ring.closed = true;
  EXPECT_EQ(ring.segment_count(), 3u);
  EXPECT_EQ(ring.next_vertex(2), 0u);
  EXPECT_EQ(line_kind_colour(0), 7);
  EXPECT_EQ(line_kind_colour(kBreakline), 2);
  EXPECT_EQ(line_kind_colour(kBoundaryLine), 5);
}

// The kernel's invariant checks, where they are on (debug and sanitizer
// builds): a slot outside 1..count stops the program with its message.
TEST(DtmRecordsDeathTest, SlotsOutsideTheCountStopWithTheInvariant) {
#if defined(OV_TIN_CHECKS) || !defined(NDEBUG)
  DtmTriangleArray triangles(2);
  // Each death check runs its statement in a child process, so the arrays here remain usable for
  // the checks that follow.
  EXPECT_DEATH(triangles.slot(0), "triangle slots count from 1 to the count");
  EXPECT_DEATH(triangles.slot(3), "triangle slots count from 1 to the count");
  DtmPointArray points;
  points.add();
  EXPECT_DEATH(points.slot(2), "point slots count from 1 to the count");
  EXPECT_DEATH(triangles.set_count(3), "a triangle array never grows");
#else
  GTEST_SKIP() << "the invariant checks are off in this build";
#endif
}

}  // namespace
}  // namespace ov::terrain
