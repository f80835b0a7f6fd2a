// Bodies from stationed cross-sections: the lines between sections on a
// straight and a bent axis, sections of unequal counts, stations on axis
// vertices, and the sections a REB 66 text holds.
#include "terrain/bodies/core/MultiProfileBody.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "terrain/profiles/core/ProfileFiles.h"
#include "terrain/profiles/core/tests/VertexLists.h"

namespace ov::terrain {
namespace {

using Point = std::array<double, 3>;

// A list through the points, stationed by plan length.
VertexList list_of(std::initializer_list<Point> points) {
  std::vector<std::array<double, 4>> rows;
  for (const Point& p : points) rows.push_back({p[0], p[1], p[2], 0.0});
  return test::make_list(rows);
}
VertexList axis(std::initializer_list<Point> points) { return list_of(points); }

// A section of (offset, height) pairs at the station.
MultiProfileEntry section(double station, std::initializer_list<Point> offsets_heights) {
  VertexList profile = list_of(offsets_heights);
  const int count = static_cast<int>(vertex_count(profile.get())) - 1;
  return {std::move(profile), count, station, 0};
}

std::vector<Point> points_of(const StationVertex* v) {
  std::vector<Point> out;
  for (; v; v = v->next) out.push_back({v->x, v->y, v->z});
  return out;
}

void expect_near(const std::vector<Point>& got, const std::vector<Point>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i)
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR(got[i][c], want[i][c], 1e-9) << "vertex " << i << " coordinate " << c;
}

TEST(MultiProfileBodyTest, LinesRunBetweenTheFirstAndLastStationWithPositiveOffsetsToTheRight) {
  const VertexList straight = axis({{0, 0, 10}, {100, 0, 10}});
  MultiProfileEntries entries;
  insert_by_station(entries, section(50, {{-4, 0, 0}, {0, 3, 0}, {4, 0, 0}}));
  insert_by_station(entries, section(10, {{-2, 0, 0}, {0, 1, 0}, {2, 0, 0}}));
  ASSERT_EQ(entries.front().station, 10.0);

  // Step 20 adds axis vertices at 20 and 40 (and 60, 80 beyond the body);
  // the vertex at each section's station comes once.
  const MultiProfileLines body = multi_profile_lines(straight.get(), entries, 20.0);
  ASSERT_FALSE(body.zero_segment);
  ASSERT_EQ(body.lines.size(), 3u);
  expect_near(points_of(body.lines[0].get()), {{10, 2, 10}, {20, 2.5, 10}, {40, 3.5, 10}, {50, 4, 10}});
  expect_near(points_of(body.lines[1].get()), {{10, 0, 11}, {20, 0, 11.5}, {40, 0, 12.5}, {50, 0, 13}});
  expect_near(points_of(body.lines[2].get()), {{10, -2, 10}, {20, -2.5, 10}, {40, -3.5, 10}, {50, -4, 10}});

  // Without a step only the sections' stations carry vertices.
  const MultiProfileLines plain = multi_profile_lines(straight.get(), entries, 0.0);
  expect_near(points_of(plain.lines[1].get()), {{10, 0, 11}, {50, 0, 13}});
}

TEST(MultiProfileBodyTest, ABentAxisKeepsTheOffsetLinesParallelToBothSegments) {
  const VertexList bent = axis({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
  MultiProfileEntries entries;
  insert_by_station(entries, section(0, {{1, 0, 0}}));
  insert_by_station(entries, section(20, {{1, 0, 0}}));
  const MultiProfileLines body = multi_profile_lines(bent.get(), entries, 0.0);
  ASSERT_EQ(body.lines.size(), 1u);
  expect_near(points_of(body.lines[0].get()), {{0, -1, 0}, {11, -1, 0}, {11, 10, 0}});
}

TEST(MultiProfileBodyTest, UnequalSectionsAndStationsOnAxisVertices) {
  const VertexList straight = axis({{0, 0, 0}, {50, 0, 0}, {100, 0, 0}});
  MultiProfileEntries entries;
  insert_by_station(entries, section(25, {{-1, 0, 0}, {0, 0, 0}, {1, 0, 0}}));
  insert_by_station(entries, section(50, {{-1, 0, 0}, {0, 0, 0}}));
  insert_by_station(entries, section(75, {{-1, 0, 0}, {0, 0, 0}, {1, 0, 0}}));
  const MultiProfileLines body = multi_profile_lines(straight.get(), entries, 0.0);
  ASSERT_EQ(body.lines.size(), 3u);
  // The section at 50 uses the axis vertex there; nothing before 25 or after 75.
  expect_near(points_of(body.lines[0].get()), {{25, 1, 0}, {50, 1, 0}, {75, 1, 0}});
  // The third vertex stops at the first section that lacks it.
  EXPECT_EQ(body.lines[2], nullptr);
}

TEST(MultiProfileBodyTest, ASectionInsideASegmentWithoutPlanLengthStopsTheBody) {
  VertexList degenerate = axis({{5, 5, 0}, {5, 5, 0}});
  degenerate->next->station = 10.0;
  MultiProfileEntries entries;
  insert_by_station(entries, section(4, {{1, 0, 0}}));
  EXPECT_TRUE(multi_profile_lines(degenerate.get(), entries, 0.0).zero_segment);
  EXPECT_TRUE(multi_profile_lines(nullptr, entries, 0.0).lines.empty());
}

TEST(MultiProfileBodyTest, RebTextGivesOneSectionPerHorizonAndStation) {
  // Written as the cross profiles write them: six points take two lines.
  const ProfilePoints six{"A", {{-5, 100}, {-3, 101}, {-1, 102}, {1, 102}, {3, 101}, {5, 100}}};
  const ProfilePoints two{"B", {{-5, 90}, {5, 90}}};
  const std::string text = reb66_profile_lines(six, true, 1, 20000) +
                           reb66_profile_lines(two, true, 2, 20000) + "not a REB line\n" +
                           reb66_profile_lines(two, true, 1, 10000) + "99\n";
  MultiProfileEntries entries = reb66_entries(text);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].station, 10.0);  // the file's later station comes first
  EXPECT_EQ(entries[1].station, 20.0);
  EXPECT_EQ(entries[1].horizon, 1u);
  EXPECT_EQ(entries[1].count, 6);
  expect_near(points_of(entries[1].profile.get()),
              {{-5, 100, 0}, {-3, 101, 0}, {-1, 102, 0}, {1, 102, 0}, {3, 101, 0}, {5, 100, 0}});
  EXPECT_EQ(entries[2].horizon, 2u);
  EXPECT_EQ(entry_horizons(entries), (std::vector<unsigned>{1, 2}));
  keep_horizon(entries, 1);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[1].count, 6);
  EXPECT_TRUE(station_taken(entries, 20.0));
  EXPECT_FALSE(station_taken(entries, 20.0, &entries[1]));
  const MultiProfileEntry copy = copy_entry(entries[1]);
  EXPECT_NE(copy.profile.get(), entries[1].profile.get());
  EXPECT_EQ(vertex_count(copy.profile.get()), 6u);
}

}  // namespace
}  // namespace ov::terrain
