// The take-over's computation: repeated vertices, coinciding points, shared
// segments cut out of the later line (split, shortened, deleted), and new
// points meeting existing ones.
#include "terrain/tin/BreaklineTakeover.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "terrain/tin/DtmPoint.h"
#include "terrain/tin/TinLog.h"

namespace ov::terrain {
namespace {

using Positions = std::vector<std::array<double, 3>>;

// The lines as "x,y x,y|..." in list order, closed lines marked with "*".
std::string lines_of(const BreaklineTakeover& work) {
  std::string text;
  for (const auto& line : work.lines) {
    if (!text.empty()) text += "|";
    for (std::size_t k = 0; k < line->vertices.size(); ++k) {
      const DtmPoint* p = line->vertices[k].point;
      text += (k ? " " : "") + format_text("%g,%g", p->x, p->y);
    }
    if (line->closed) text += "*";
  }
  return text;
}

void run_all(BreaklineTakeover& work, std::span<DtmPoint* const> existing = {}) {
  drop_repeated_vertices(work);
  merge_coinciding_points(work);
  find_duplicate_segments(work);
  cut_dropped_segments(work);
  meet_existing_points(work, existing);
}

bool noted(const BreaklineTakeover& work, const std::string& text) {
  for (const TakeoverNote& n : work.notes)
    if (n.command_line.find(text) != std::string::npos || n.log.find(text) != std::string::npos) return true;
  return false;
}

TEST(BreaklineTakeoverTest, DropsRepeatedVerticesAndOnePointLines) {
  BreaklineTakeover work;
  // Added first, so last in the list.
  work.add_line({{0, 0, 1}, {0.005, 0, 2}, {0.009, 0, 3}, {5, 0, 4}}, false);
  work.add_line({{0, 10, 0}, {0.001, 10, 0}}, false);             // one point left: removed
  work.add_line({{0, 20, 0}, {5, 20, 0}, {0.004, 20, 0}}, true);  // last near first: first goes
  drop_repeated_vertices(work);
  // The second vertex goes, the third stays (compared with nothing before).
  EXPECT_EQ(lines_of(work), "5,20 0.004,20*|0,0 0.009,0 5,0");
  EXPECT_TRUE(noted(work, "\n3 doppelte Stützpunkte ausgefiltert\n"));
  EXPECT_TRUE(noted(work, "\nPolylinie mit nur einem Punkt wurde entfernt."));
  EXPECT_TRUE(noted(work, "\n5 Stützpunkte aus 3 Liniensegmenten wurden eingelesen..."));
  EXPECT_EQ(work.points.count(), 5u);
}

TEST(BreaklineTakeoverTest, MergesCoincidingPointsIntoTheFirstInOrder) {
  BreaklineTakeover work;
  work.add_line({{0, 0, 1}, {10, 0, 1}}, false);
  work.add_line({{10.0005, 0, 7}, {10, 10, 1}}, false);
  run_all(work);
  ASSERT_EQ(work.points.count(), 3u);
  EXPECT_TRUE(noted(work, "\n1 Punkte von 4 wurden konsolidiert."));
  // Both lines share one point at x 10; the first in sorted order (x 10)
  // is kept, with its height.
  EXPECT_EQ(work.lines[0]->vertices[0].point, work.lines[1]->vertices[1].point);
  EXPECT_EQ(work.lines[0]->vertices[0].point->x, 10.0);
  EXPECT_EQ(work.lines[0]->vertices[0].point->z, 1.0);
}

TEST(BreaklineTakeoverTest, CutsSharedSegmentsOutOfTheLaterLine) {
  struct Case {
    const char* name;
    std::vector<Positions> lines;  // in the order added (the list runs backwards)
    const char* result;
    const char* counts;
  };
  const Case cases[] = {
      {"reverse duplicate in the middle splits",
       {{{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}}, {{3, 0, 0}, {2, 0, 0}}},
       "3,0 2,0|1,0 2,0|3,0 4,0",
       "\n 1 Linien geteilt\n 0 Linien gekürzt\n 0 Linien gelöscht"},
      {"first segment shared: shortened",
       {{{1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, {{1, 0, 0}, {2, 0, 0}, {2, 5, 0}}},
       "1,0 2,0 2,5|2,0 3,0",
       "\n 0 Linien geteilt\n 1 Linien gekürzt\n 0 Linien gelöscht"},
      {"every segment shared: deleted",
       {{{1, 0, 0}, {2, 0, 0}}, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}},
       "0,0 1,0 2,0 3,0",
       "\n 0 Linien geteilt\n 0 Linien gekürzt\n 1 Linien gelöscht"},
      {"closed line cut in its middle: two open lines",
       {{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}, {{9, 9, 0}, {4, 0, 0}, {4, 4, 0}, {9, 8, 0}}},
       "9,9 4,0 4,4 9,8|0,0 4,0|4,4 0,4",
       "\n 1 Linien geteilt\n 0 Linien gekürzt\n 0 Linien gelöscht"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BreaklineTakeover work;
    for (const Positions& line : c.lines) work.add_line(line, false);
    if (std::string(c.name).find("closed") != std::string::npos) work.lines.back()->closed = true;
    run_all(work);
    EXPECT_EQ(lines_of(work), c.result);
    EXPECT_TRUE(noted(work, c.counts));
    EXPECT_GT(work.duplicate_segments, 0);
  }
  BreaklineTakeover clean;
  clean.add_line({{0, 0, 0}, {1, 0, 0}}, false);
  run_all(clean);
  EXPECT_EQ(clean.duplicate_segments, 0);
  EXPECT_TRUE(noted(clean, "keine doppelten Segmente gefunden"));
}

TEST(BreaklineTakeoverTest, NewPointsMeetExistingOnesWhichKeepTheirHeight) {
  DtmPointArray existing;
  DtmPoint& old = existing.add();
  old.x = 5;
  old.y = 5;
  old.z = 100;
  old.element_id = 77;
  BreaklineTakeover work;
  work.add_line({{5.0005, 5, 100.5}, {8, 5, 1}}, false);
  run_all(work, existing.points());
  EXPECT_EQ(work.existing_met, 1);
  EXPECT_EQ(work.points.count(), 1u);  // only the point at 8,5 is new
  EXPECT_EQ(work.lines[0]->vertices[0].point, &old);
  EXPECT_EQ(old.z, 100.0);
  EXPECT_TRUE(noted(work, "zu großer Z-Abweichung"));
  EXPECT_TRUE(noted(work, "\n1 Punkte wurden als vorhanden erkannt.\n"));
}

}  // namespace
}  // namespace ov::terrain
