// The two walks over a TIN: turning around a point (to the hull, once
// round, stopped by damaged links) and each edge once; and the constrained
// Delaunay check of is_valid, which is built on the edge walk.
#include "terrain/tin/TinCirculators.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "terrain/tin/SweepTriangulation.h"
#include "terrain/tin/TinLog.h"
#include "terrain/tin/TinValidity.h"
#include "terrain/tin/tests/TinFixtures.h"

namespace ov::terrain {
namespace {

using testing::PointSet;

class TinWalks : public ::testing::Test {
 protected:
  // A 5 x 5 grid: (2, 2) is an inner point, (0, 0) a hull corner and (2, 0)
  // a point inside a hull edge.
  void SetUp() override {
    testing::add_grid(set_, 5, 5);
    std::vector<DtmPoint*> sorted = set_.sorted();
    TinLog log;
    auto tin = triangulate_points(sorted, log);
    ASSERT_TRUE(tin);
    tin_ = std::move(*tin);
  }
  DtmPoint* point(int i, int j) { return set_.made()[static_cast<std::size_t>(i + 5 * j)]; }
  std::vector<DtmTriangle*> triangles_at(const DtmPoint* p) {
    std::vector<DtmTriangle*> at;
    for (DtmTriangle& t : tin_.triangles())
      if (corner_index(p, &t) >= 0) at.push_back(&t);
    return at;
  }
  // The fan from `start`, the start included, until next() stops.
  static std::vector<DtmTriangle*> walk(FanCirculator& fan) {
    std::vector<DtmTriangle*> seen = {fan.triangle()};
    while (fan.next()) seen.push_back(fan.triangle());
    return seen;
  }

  PointSet set_;
  DtmTriangleArray tin_;
};

TEST_F(TinWalks, AroundAnInnerPointEachTriangleOnceEitherWay) {
  const DtmPoint* p = point(2, 2);
  std::vector<DtmTriangle*> expected = triangles_at(p);
  ASSERT_GE(expected.size(), 4u);
  for (Turn turn : {Turn::Clockwise, Turn::CounterClockwise}) {
    FanCirculator fan(expected.front(), p, turn);
    std::vector<DtmTriangle*> seen = walk(fan);
    EXPECT_TRUE(fan.came_round());
    EXPECT_EQ(fan.triangle(), expected.front());  // back at the start
    for (DtmTriangle* t : seen) EXPECT_EQ(t->corners[static_cast<std::size_t>(corner_index(p, t))], p);
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, expected);
  }
  // Counter-clockwise is clockwise backwards.
  FanCirculator left(expected.front(), p, Turn::CounterClockwise);
  FanCirculator right(expected.front(), p, Turn::Clockwise);
  std::vector<DtmTriangle*> ccw = walk(left);
  std::vector<DtmTriangle*> cw = walk(right);
  std::reverse(cw.begin() + 1, cw.end());
  EXPECT_EQ(ccw, cw);
}

TEST_F(TinWalks, AtTheHullTheTurnStopsOnTheHullEdge) {
  for (const DtmPoint* p : {point(0, 0), point(2, 0), point(4, 4)}) {
    const std::vector<DtmTriangle*> at = triangles_at(p);
    std::set<DtmTriangle*> reached;
    for (Turn turn : {Turn::Clockwise, Turn::CounterClockwise}) {
      FanCirculator fan(at.front(), p, turn);
      const std::vector<DtmTriangle*> seen = walk(fan);
      EXPECT_TRUE(fan.at_hull());
      const int edge = turn == Turn::Clockwise ? right_edge_at(fan.corner()) : left_edge_at(fan.corner());
      EXPECT_EQ(fan.triangle()->neighbours[static_cast<std::size_t>(edge)], nullptr);
      reached.insert(seen.begin(), seen.end());
    }
    EXPECT_EQ(reached.size(), at.size());  // both ways together cover the fan
  }
}

TEST_F(TinWalks, DamagedLinksAndAForeignStartStopTheTurn) {
  const DtmPoint* p = point(2, 2);
  DtmTriangle* start = triangles_at(p).front();
  DtmTriangle* foreign = triangles_at(point(0, 0)).front();
  auto right_of = [p](DtmTriangle* t) -> DtmTriangle*& {
    return t->neighbours[static_cast<std::size_t>(right_edge_at(corner_index(p, t)))];
  };

  // A circle that never comes back to the start: the second triangle
  // clockwise linked back to the first.
  DtmTriangle* first = right_of(start);
  DtmTriangle* second = right_of(first);
  ASSERT_NE(second, start);
  right_of(second) = first;
  FanCirculator looping(start, p, Turn::Clockwise);
  looping.turn_to_end();
  EXPECT_TRUE(looping.broken());

  // A link that leads to a triangle without the point.
  right_of(start) = foreign;
  FanCirculator fan(start, p, Turn::Clockwise);
  EXPECT_FALSE(fan.next());
  EXPECT_TRUE(fan.broken());
  EXPECT_EQ(fan.triangle(), start);

  // A start without the point.
  FanCirculator from_foreign(foreign, p, Turn::Clockwise);
  EXPECT_TRUE(from_foreign.broken());
  EXPECT_FALSE(from_foreign.next());
}

TEST_F(TinWalks, EachEdgeOnce) {
  std::set<std::pair<const DtmPoint*, const DtmPoint*>> seen;
  std::size_t hull = 0;
  std::size_t visits = 0;
  for (const ConstTinEdge& edge : edges(std::as_const(tin_))) {
    ++visits;
    hull += edge.on_hull();
    EXPECT_TRUE(seen.insert(std::minmax<const DtmPoint*>(edge.from(), edge.to())).second);
    EXPECT_EQ(edge.triangle->corners[static_cast<std::size_t>(edge.index)], edge.from());
  }
  EXPECT_EQ(visits, testing::edge_count(tin_));
  EXPECT_EQ(hull, testing::hull_edge_count(tin_));
  EXPECT_EQ(hull, 16u);

  DtmTriangleArray none;
  EXPECT_TRUE(edges(none).begin() == edges(none).end());
}

// Four points whose Delaunay diagonal is b-d: the other diagonal fails the
// check, unless a line lies on it.
TEST(TinCheck, ConstrainedDelaunayTakesCodedEdgesAsConstraints) {
  PointSet set;
  DtmPoint* a = set.add(0, 0);
  DtmPoint* b = set.add(10, -1);
  DtmPoint* c = set.add(20, 0);
  DtmPoint* d = set.add(10, 1);
  DtmTriangleArray tin(2);
  DtmTriangle& t1 = *tin.slot(1);
  DtmTriangle& t2 = *tin.slot(2);
  t1.corners = {a, b, c};  // diagonal a-c: edge 2 of t1, edge 0 of t2
  t2.corners = {a, c, d};
  t1.neighbours = {nullptr, nullptr, &t2};
  t2.neighbours = {&t1, nullptr, nullptr};
  std::string problem;
  EXPECT_TRUE(is_valid(tin, &problem)) << problem;
  EXPECT_FALSE(is_valid(tin, &problem, TinCheck::ConstrainedDelaunay));
  EXPECT_EQ(problem, "triangle 1: edge 2 is not Delaunay");
  t1.codes[2] = t2.codes[0] = kBreaklineEdge;
  EXPECT_TRUE(is_valid(tin, &problem, TinCheck::ConstrainedDelaunay)) << problem;

  t1.corners = {a, b, d};  // the Delaunay diagonal b-d
  t2.corners = {b, c, d};
  t1.neighbours = {nullptr, &t2, nullptr};
  t2.neighbours = {nullptr, nullptr, &t1};
  t1.codes = {};
  t2.codes = {};
  EXPECT_TRUE(is_valid(tin, &problem, TinCheck::ConstrainedDelaunay)) << problem;
}

}  // namespace
}  // namespace ov::terrain
