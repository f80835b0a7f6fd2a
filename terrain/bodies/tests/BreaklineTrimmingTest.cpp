// A body's outline cut into a terrain with a boundary and breaklines: what
// is left of each line in the drawing once the points inside the outline
// are gone (the boundary one ring of its outer vertices, a line that keeps
// a run of vertices shortened, a line with nothing left erased), and that
// the surface can be triangulated again with them.
#include "terrain/bodies/BreaklineTrimming.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <ostream>
#include <vector>

#include "terrain/bodies/tests/BodiesFixture.h"
#include "terrain/store/SurfaceWriters.h"

namespace ov::terrain {
namespace {

using Plan = std::array<double, 2>;

using test::flat;

class BreaklineTrimmingTest : public test::BodiesFixture {
 protected:
  // The surface's point at the plan position.
  static DtmPoint* point_at(DtmSurface& surface, Plan at) {
    for (DtmPoint* p : surface.points->points())
      if (p->x == at[0] && p->y == at[1]) return p;
    ADD_FAILURE() << "no point at " << at[0] << "," << at[1];
    return nullptr;
  }
  // Writes a line of the kind through the surface's points at the plan
  // positions.
  static void line_through(DtmSurface& surface, const std::vector<Plan>& at, int kind, bool closed) {
    DtmLine line;
    line.kind = static_cast<std::uint8_t>(kind);
    line.closed = closed;
    line.element_id = surface_id(surface, 0) + 1;
    surface_id(surface, line.element_id);
    for (const Plan& p : at) {
      DtmLineVertex v;
      v.point = point_at(surface, p);
      line.vertices.push_back(v);
    }
    ASSERT_TRUE(write_line(line, surface.layer));
  }
  // The plan positions of every line as the drawing holds them, with the
  // line's kind and closed flag, after the surface is read again.
  struct ReadLine {
    int kind;
    bool closed;
    std::vector<Plan> at;
    bool operator==(const ReadLine&) const = default;
    friend void PrintTo(const ReadLine& l, std::ostream* out) {
      *out << "kind " << l.kind << (l.closed ? " closed" : " open");
      for (const Plan& p : l.at) *out << " (" << p[0] << "," << p[1] << ")";
    }
  };
  static std::vector<ReadLine> lines_read_again() {
    reopen("GELAENDE");
    DtmSurface* surface = find_surface_by_layer("GELAENDE");
    load_surface_data(surface, kLoadPoints | kLoadLines);
    std::vector<ReadLine> lines;
    if (!surface->lines) return lines;
    for (const auto& line : surface->lines->lines) {
      ReadLine read{line->kind, line->closed, {}};
      for (const DtmLineVertex& v : line->vertices)
        read.at.push_back(v.point ? Plan{v.point->x, v.point->y} : Plan{-1, -1});
      lines.push_back(read);
    }
    return lines;
  }
};

// A terrain of points every 10 over 0..100 whose boundary has a vertex at
// (50,100) on its upper edge. The body's outline, 35..65 by 80..115, takes
// the points at (40..60, 90..100) and (40..60, 80) on its lower edge, and
// runs out over the boundary.
TEST_F(BreaklineTrimmingTest, WhatIsLeftOfEachLineStaysAndTheBoundaryStaysOneRing) {
  DtmSurface* surface = stored_surface("GELAENDE", "Gelände", 10, 100.0, flat);
  ASSERT_NE(surface, nullptr);
  load_surface_data(surface, kLoadPoints);
  line_through(*surface, {{0, 0}, {100, 0}, {100, 100}, {50, 100}, {0, 100}}, kBoundaryLine, true);
  // Loses its middle vertex (40,80), on the outline's edge: the run before
  // it keeps three vertices, the one after it one.
  line_through(*surface, {{10, 70}, {20, 70}, {30, 70}, {40, 80}, {50, 70}}, kBreakline, false);
  // Wholly inside: nothing is left.
  line_through(*surface, {{40, 90}, {60, 90}}, kBreakline, false);
  // Outside, untouched.
  line_through(*surface, {{10, 10}, {20, 20}, {30, 10}}, kBreakline, false);

  reopen("GELAENDE");
  surface = find_surface_by_layer("GELAENDE");
  load_surface_data(surface, kLoadPoints | kLoadLines);
  VertexList outline;
  StationVertex* tail = nullptr;
  for (auto [x, y] : {Plan{35, 80}, Plan{65, 80}, Plan{65, 115}, Plan{35, 115}}) {
    StationVertex* v = new_vertex();
    v->x = x;
    v->y = y;
    v->z = 100.0;
    append_vertex(outline, tail, v);
  }
  EXPECT_EQ(cut_into_terrain(*surface, outline.get()), 9);
  remove_orphan_breaklines(*surface);
  EXPECT_TRUE(printed("\nUmring im Damm gekürzt")) << output();
  EXPECT_TRUE(printed("\nBruchlinie im Damm gekürzt")) << output();
  EXPECT_TRUE(printed("\nBruchlinie im Damm entfernt")) << output();

  // Counted by hand: the boundary without (50,100), closed and first (the
  // reader turns it clockwise); the run before (40,80); the line outside as
  // it was.
  const std::vector<ReadLine> expected = {
      {kBoundaryLine, true, {{0, 100}, {100, 100}, {100, 0}, {0, 0}}},
      {kBreakline, false, {{10, 10}, {20, 20}, {30, 10}}},
      {kBreakline, false, {{10, 70}, {20, 70}, {30, 70}}},
  };
  std::vector<ReadLine> read = lines_read_again();
  std::sort(read.begin() + 1, read.end(), [](const ReadLine& a, const ReadLine& b) { return a.at < b.at; });
  EXPECT_EQ(read, expected);

  // The surface is triangulated again with what is left.
  DtmSurface* again = find_surface_by_layer("GELAENDE");
  TinLog log;
  const TinBuild build = build_tin(again->points.get(), again->lines.get(), TinBuildOptions{}, log);
  EXPECT_TRUE(build.ok);
  EXPECT_TRUE(log.markers().empty());
}

}  // namespace
}  // namespace ov::terrain
