// Station texts both ways, and the polyline helpers' vertex lists.
#include "terrain/profiles/core/StationVertex.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "terrain/profiles/core/VertexListTools.h"
#include "terrain/profiles/core/tests/VertexLists.h"

namespace ov::terrain {
namespace {

// Checks how station numbers become text and text becomes numbers again, and how two list helpers
// place vertices along a line. The text cases are tables run in loops, with SCOPED_TRACE naming
// the row that fails. The list cases build their input with make_list, which stations the rows by
// plan length, and then compare the stations and coordinates that come back.
TEST(StationTextTest, FormatsAndParsesAsOneTable) {
  const struct {
    double station;
    const char* text;
  } cases[] = {
      {1234.5, "1+234.500"}, {1005.25, "1+005.250"}, {12.5, "0+012.500"},   {-1500, "-1+500.000"},
      {0.5, "0+000.500"},    {5, "0+005.000"},       {-500, "-0+500.000"},  {0, "0+000.000"},
      {-2.25, "-0+002.250"}, {999.5, "0+999.500"},   {20000, "20+000.000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(format_station(c.station), c.text);
    EXPECT_DOUBLE_EQ(parse_station(c.text), c.station);
  }
  // The lenient parser answers 0 for text it can't read as a whole, even when the start is good:
  // "7+" gives 0, not 7000. A leading blank is accepted, so " 2+1" is 2 * 1000 + 1 = 2001.
  const struct {
    const char* text;
    double station;
  } parsed[] = {
      {"1+234.500", 1234.5}, {"-1+500", -1500}, {"12.5", 12.5}, {"abc+1", 0.0},
      {"abc", 0.0},          {"", 0.0},         {"7+", 0.0},    {" 2+1", 2001},
  };
  for (const auto& c : parsed) {
    SCOPED_TRACE(c.text);
    EXPECT_DOUBLE_EQ(parse_station(c.text), c.station);
  }
  EXPECT_EQ(parse_station(nullptr), 0.0);
}

// What a station field takes: the whole text a station, else nothing.
TEST(StationTextTest, AFieldTakesOnlyAWholeStation) {
  // A sign in front covers the whole station, so "-0+500" is -500, but a sign after the plus is
  // refused. The size limit is 1e7 in both directions: "10000+000" just passes, "10001+000" does
  // not.
  const struct {
    const char* text;
    bool read;
    double station;
  } cases[] = {
      {"1+234.500", true, 1234.5},
      {" -1+500 ", true, -1500},
      {"12.5", true, 12.5},
      {"-0+500", true, -500},
      {"10000+000", true, 1e7},
      {"", false, 0},
      {"abc", false, 0},
      {"5abc", false, 0},
      {"1,5", false, 0},
      {"1+2x", false, 0},
      {"1.5+2", false, 0},
      {"1+-2", false, 0},
      {"7+", false, 0},
      {"nan", false, 0},
      {"inf", false, 0},
      {"1e308", false, 0},
      {"10001+000", false, 0},
      {"-1e7", true, -1e7},
      {"1+nan", false, 0},
      {nullptr, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text ? c.text : "null");
    // -42 is no station in the table, so finding it afterwards proves that a refused text leaves
    // the caller's variable untouched.
    double station = -42.0;
    EXPECT_EQ(read_station(c.text, station), c.read);
    EXPECT_EQ(station, c.read ? c.station : -42.0);
  }
}

using test::make_list;

std::vector<double> stations(const StationVertex* first) {
  std::vector<double> result;
  // Following next alone would never end on a ring, so the walk passes the first vertex along.
  for (const StationVertex* v = first; v; v = successor(v, first)) result.push_back(v->station);
  return result;
}

TEST(VertexListToolsTest, StationVerticesFallStrictlyInsideSegments) {
  VertexList line = make_list({{0, 0, 0, 0}, {25, 0, 5, 0}});
  // The head comes back unchanged: the new vertices are linked into the list that line still owns.
  ASSERT_EQ(insert_station_vertices(10.0, line.get()), line.get());
  EXPECT_EQ(stations(line.get()), (std::vector<double>{0, 10, 20, 25}));
  // Heights are interpolated by length: 5 * 10 / 25 = 2.
  EXPECT_DOUBLE_EQ(line->next->z, 2.0);
  EXPECT_DOUBLE_EQ(line->next->next->x, 20.0);

  // A vertex already at a multiple gets no twin; an arc is split on its circle.
  VertexList bent = make_list({{0, 0, 0, 0}, {10, 0, 0, 1}, {20, 0, 0, 0}});  // a semicircle of radius 5
  insert_station_vertices(10.0, bent.get());
  // The half circle is 5 * pi = 15.708 long, so the line ends at 25.708 and 20 is the one multiple
  // of 10 inside the arc.
  const double half = 10.0 + 5.0 * std::numbers::pi;
  ASSERT_EQ(stations(bent.get()), (std::vector<double>{0, 10, 20, half}));
  const StationVertex* on_arc = bent->next->next;
  EXPECT_NEAR(std::hypot(on_arc->x - 15.0, on_arc->y), 5.0, 1e-12);
  // The two pieces' angles add up to the half turn.
  EXPECT_NEAR(4.0 * (std::atan(bent->next->bulge) + std::atan(on_arc->bulge)), std::numbers::pi, 1e-12);

  EXPECT_EQ(insert_station_vertices(0.0, line.get()), nullptr);
  EXPECT_EQ(insert_station_vertices(-1.0, line.get()), nullptr);
  EXPECT_EQ(insert_station_vertices(1.0, nullptr), nullptr);
}

TEST(VertexListToolsTest, ResamplingStepsAlongTheLineAndEndsAtItsEnd) {
  VertexList line = make_list({{0, 0, 0, 0}, {25, 0, 5, 0}});
  VertexList sampled = resample_vertex_list(10.0, line.get());
  // The samples form a list of their own; line is left as it was and is used again below.
  EXPECT_EQ(stations(sampled.get()), (std::vector<double>{0, 10, 20, 25}));
  EXPECT_DOUBLE_EQ(last_vertex(sampled.get())->x, 25.0);
  EXPECT_DOUBLE_EQ(sampled->next->z, 2.0);

  // A ring is walked once round, its closing segment included.
  VertexList square = make_list({{0, 0, 0, 0}, {10, 0, 0, 0}, {10, 10, 0, 0}, {0, 10, 0, 0}});
  // Linking the tail to the head turns the list into a ring.
  last_vertex(square.get())->next = square.get();
  VertexList round = resample_vertex_list(15.0, square.get());
  // The ring is 40 long: steps of 15 reach 15 and 30, and the last piece is only 10.
  EXPECT_EQ(stations(round.get()), (std::vector<double>{0, 15, 30, 40}));
  const StationVertex* end = last_vertex(round.get());
  EXPECT_DOUBLE_EQ(end->x, 0.0);
  EXPECT_DOUBLE_EQ(end->y, 0.0);
  EXPECT_DOUBLE_EQ(round->next->x, 10.0);  // 15 along: (10, 5)
  EXPECT_DOUBLE_EQ(round->next->y, 5.0);
  // No segment starts at the end vertex, so it carries the direction of the one that leads into
  // it.
  EXPECT_DOUBLE_EQ(end->tangent, round->next->next->tangent);

  // Arcs by their length, on their circle.
  VertexList arc = make_list({{0, 0, 0, 1}, {10, 0, 0, 0}});
  VertexList on_arc = resample_vertex_list(5.0 * std::numbers::pi / 2.0, arc.get());
  // The step is exactly half the arc, so the second step lands on the end, which must not appear
  // twice.
  ASSERT_EQ(vertex_count(on_arc.get()), 3u);
  EXPECT_NEAR(on_arc->next->x, 5.0, 1e-12);
  EXPECT_NEAR(on_arc->next->y, -5.0, 1e-12);

  // A step of 0 or less never ends: no list.
  EXPECT_EQ(resample_vertex_list(0.0, line.get()), nullptr);
  EXPECT_EQ(resample_vertex_list(-2.0, line.get()), nullptr);
}

}  // namespace
}  // namespace ov::terrain
