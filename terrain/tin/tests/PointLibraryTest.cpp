// The point library: point numbers read from text, compared and
// classified; range sorts; look-ups by element id and by nearest position.
#include "terrain/tin/IdTable.h"
#include "terrain/tin/PointLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace ov::terrain {
namespace {

TEST(PointNumbers, KindAndValueFollowTheText) {
  struct Case {
    const char* text;
    int kind;
    const char* kept;     // the caller's text after the cut
    const char* printed;  // format_point_number of the parsed point
  } cases[] = {
      {"12345", 0, "12345", "12345"},
      {"  42", 0, "  42", "42"},                   // leading blanks belong to the kind test
      {"123456789", 0, "123456789", "123456789"},  // nine digits still fit
      {"12.5", 1, "12.5", "12.5"},
      {"1.2.3", 1, "1.2.3", "1.2"},  // only digits and points: read as far as it goes
      {".", 1, ".", "0"},
      {"A12", 2, "A12", "A12"},
      {"-1", 2, "-1", "-1"},         // a sign makes it a text
      {"  AB CD", 2, "  AB", "AB"},  // cut at the blank after the number
      {"\tX1", 2, "\tX1", "X1"},     // a tab is no blank: text, kept trimmed
      {"ABCDEFGH", 3, "ABCDEFGH", "ABCDEFGH"},
      {"123456789012", 3, "123456789012", "123456789012"},
      {"1234567890", 3, "1234567890", "1234567890"},  // ten digits are too long for a number
      {"    ABCD", 3, "    ABCD", ""},                // a long text keeps its blanks, so it prints empty
      {"\xC4nd", 2, "\xC4nd", "nd"},                  // a leading byte of 128 and above is passed over
      {"Ma\xDF"
       "e",
       2, "Ma", "Ma"},  // ... and ends the number inside it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(point_number_kind(c.text), c.kind);
    char text[32];
    std::strcpy(text, c.text);
    DtmPoint point;
    point.set_point_code(99);
    point.set_text_number("a long number before");
    EXPECT_EQ(parse_point_number(&point, text), c.kind);
    EXPECT_STREQ(text, c.kept);
    EXPECT_EQ(static_cast<int>(point.number_kind()), c.kind);
    EXPECT_EQ(format_point_number(point), c.printed);
    EXPECT_EQ(point.point_code(), 99u);
  }
  DtmPoint point;
  point.set_integer_number(7);
  char empty[] = "";
  EXPECT_EQ(parse_point_number(&point, empty), -1);
  EXPECT_EQ(parse_point_number(&point, nullptr), -1);
  EXPECT_EQ(parse_point_number(nullptr, empty), -1);
  EXPECT_EQ(point_number_kind(nullptr), -1);
  EXPECT_EQ(point.integer_number(), 7);
}

TEST(PointNumbers, EqualOnlyInKindAndValue) {
  auto point = [](const char* text) {
    DtmPoint p;
    std::vector<char> buffer(text, text + std::strlen(text) + 1);
    parse_point_number(&p, buffer.data());
    return p;
  };
  struct Case {
    const char* a;
    const char* b;
    int equal;
  } cases[] = {
      {"17", "17", 1},
      {"17", " 017", 1},  // integers by value
      {"17", "17.0", 0},  // an integer is no real
      {"17.5", "17.50", 1},
      {"17.5", "17.25", 0},
      {"A12", "A12", 1},
      {"A12", "a12", 0},  // case counts
      {"ABCDEFGH1", "ABCDEFGH1", 1},
      {"ABCDEFGH1", "ABCDEFGH2", 0},  // long texts in full
      {"ABCDEFG", "ABCDEFGH", 0},     // short against long
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " / " + c.b);
    const DtmPoint a = point(c.a);
    const DtmPoint b = point(c.b);
    EXPECT_EQ(equal_point_numbers(&a, &b), c.equal);
    EXPECT_EQ(equal_point_numbers(&b, &a), c.equal);
  }
  const DtmPoint a = point("1");
  EXPECT_EQ(equal_point_numbers(&a, nullptr), 0);
  DtmPoint missing_long;
  missing_long.flags = static_cast<std::uint32_t>(PointNumberKind::LongText);
  EXPECT_EQ(equal_point_numbers(&missing_long, &missing_long), 1);
}

// Points with the given coordinates and ids, owned by the array.
std::vector<DtmPoint*> make_points(DtmPointArray& array, const std::vector<std::array<double, 2>>& xy) {
  for (std::size_t i = 0; i < xy.size(); ++i) {
    DtmPoint& p = array.add();
    p.x = xy[i][0];
    p.y = xy[i][1];
    p.element_id = static_cast<std::uint32_t>(i + 1);
  }
  return array.order();
}

std::vector<double> xs(const std::vector<DtmPoint*>& points) {
  std::vector<double> out;
  for (const DtmPoint* p : points) out.push_back(p->x);
  return out;
}

TEST(PointSorts, RangeSortsTouchOnlyTheirRange) {
  DtmPointArray array;
  std::vector<DtmPoint*> points = make_points(array, {{9, 9}, {1, 3}, {3, 1}, {2, 2}, {0, 0}});
  sort_points_y(std::span(points).subspan(1, 3));
  EXPECT_EQ(xs(points), (std::vector<double>{9, 3, 2, 1, 0}));
  sort_points_x(points);  // largest x first
  EXPECT_EQ(xs(points), (std::vector<double>{9, 3, 2, 1, 0}));
  sort_points_x(std::span(points).subspan(3, 2));
  EXPECT_EQ(xs(points), (std::vector<double>{9, 3, 2, 1, 0}));
  std::reverse(points.begin(), points.end());
  sort_points_x(std::span(points).first(3));
  EXPECT_EQ(xs(points), (std::vector<double>{2, 1, 0, 3, 9}));
}

// The triangulation's sweep takes each run of equal y in ascending x: the
// y/x sort gives that order, while the descending x sort of a run would
// not be accepted by it.
TEST(PointSorts, YxSortEvensOutNearlyEqualYAndOrdersRunsAscending) {
  DtmPointArray array;
  std::vector<DtmPoint*> points = make_points(array, {{1, 5.0}, {3, 5.00000005}, {2, 5.0}, {7, 1.0}});
  sort_points_yx(points);
  EXPECT_EQ(xs(points), (std::vector<double>{7, 1, 2, 3}));
  for (std::size_t i = 1; i < 4; ++i) EXPECT_EQ(points[i]->y, 5.0);
  EXPECT_TRUE(is_sorted_yx(points));

  sort_points_x(std::span(points).subspan(1));
  EXPECT_EQ(xs(points), (std::vector<double>{7, 3, 2, 1}));
  EXPECT_FALSE(is_sorted_yx(points));
}

TEST(PointSorts, ByIdForBisection) {
  DtmPointArray array;
  std::vector<DtmPoint*> points = make_points(array, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}});
  const std::uint32_t ids[] = {40, 7, 0x80000001u, 12, 3};  // one id above 2^31 reads as negative
  for (std::size_t i = 0; i < 5; ++i) points[i]->element_id = ids[i];
  sort_points_by_id(points);
  std::vector<std::uint32_t> order;
  for (const DtmPoint* p : points) order.push_back(p->element_id);
  EXPECT_EQ(order, (std::vector<std::uint32_t>{0x80000001u, 3, 7, 12, 40}));
  for (std::uint32_t id : ids) {
    const DtmPoint* found = find_point_by_id(points, id);
    ASSERT_NE(found, nullptr) << id;
    EXPECT_EQ(found->element_id, id);
  }
  for (std::uint32_t id : {0u, 5u, 41u, 0x80000000u}) EXPECT_EQ(find_point_by_id(points, id), nullptr) << id;
  EXPECT_EQ(find_point_by_id({}, 3), nullptr);
}

// The table answers as the binary search does, whether the ids lie close
// together (one slot per id) or spread (search), the first of a repeated id
// included, and knows whether an id is repeated.
TEST(PointSorts, IdTableAnswersAsTheSearch) {
  const std::vector<std::vector<std::uint32_t>> cases = {
      {1, 2, 3, 4, 5, 6},                          // as the writers number them
      {9, 3, 3, 12, 7, 7, 7},                      // repeated ids
      {0, 5000000, 0x80000001u, 12, 0xFFFFFFFFu},  // spread: the search
      {},
  };
  for (const std::vector<std::uint32_t>& ids : cases) {
    DtmPointArray array;
    std::vector<DtmPoint*> points;
    for (std::uint32_t id : ids) {
      DtmPoint& p = array.add();
      p.element_id = id;
      points.push_back(&p);
    }
    sort_points_by_id(points);
    const IdTable<DtmPoint> table(points, [](const DtmPoint* p) { return p->element_id; });
    EXPECT_EQ(table.unique(), std::set<std::uint32_t>(ids.begin(), ids.end()).size() == ids.size());
    std::vector<std::uint32_t> probes = ids;
    for (std::uint32_t id : {0u, 2u, 8u, 13u, 4999999u, 0x80000000u, 0xFFFFFFFEu, 0xFFFFFFFFu})
      probes.push_back(id);
    for (std::uint32_t id : probes) EXPECT_EQ(table.find(id), find_point_by_id(points, id)) << id;
  }
}

TEST(NearestPoint, AgreesWithBruteForceOnRandomSets) {
  std::mt19937 random(20240611);
  for (int set = 0; set < 60; ++set) {
    SCOPED_TRACE(set);
    DtmPointArray array;
    const int n = 1 + set * 7;
    std::uniform_real_distribution<double> coordinate(0.0, set % 2 ? 100.0 : 5.0);  // dense sets repeat y
    for (int i = 0; i < n; ++i) {
      DtmPoint& p = array.add();
      p.x = coordinate(random);
      p.y = set % 3 ? coordinate(random) : std::round(coordinate(random));
    }
    sort_points_yx(array.order());
    std::uniform_real_distribution<double> query(-20.0, 120.0);
    for (int q = 0; q < 50; ++q) {
      const double x = query(random);
      const double y = query(random);
      double best = std::numeric_limits<double>::max();
      for (const DtmPoint* p : array.points()) best = std::min(best, plan_distance(*p, x, y));
      std::size_t slot = 0;
      const DtmPoint* found = find_nearest_point(array.points(), x, y, &slot);
      ASSERT_NE(found, nullptr);
      EXPECT_EQ(plan_distance(*found, x, y), best);
      EXPECT_EQ(array.slot(slot), found);
    }
  }
}

TEST(NearestPoint, ReachesANearestPointManySlotsAway) {
  // Two far points below the query; forty far points just above it in y;
  // the nearest point sits above all of them.
  DtmPointArray array;
  for (int i = 0; i < 2; ++i) {
    DtmPoint& p = array.add();
    p.x = 100.0;
    p.y = -0.5 - i;
  }
  for (int i = 0; i < 40; ++i) {
    DtmPoint& p = array.add();
    p.x = 50.0 + i;
    p.y = 0.01 * (i + 1);
  }
  DtmPoint& nearest = array.add();
  nearest.x = 0.0;
  nearest.y = 1.0;
  sort_points_yx(array.order());
  std::size_t slot = 0;
  EXPECT_EQ(find_nearest_point(array.points(), 0.0, 0.0, &slot), &nearest);
  EXPECT_EQ(slot, 43u);

  EXPECT_EQ(find_nearest_point({}, 0.0, 0.0), nullptr);
  DtmPointArray one;
  one.add().x = 1e6;
  EXPECT_EQ(find_nearest_point(one.points(), 0.0, 0.0, &slot), one.slot(1));
  EXPECT_EQ(slot, 1u);
}

}  // namespace
}  // namespace ov::terrain
