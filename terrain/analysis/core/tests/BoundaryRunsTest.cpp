// The runs of a line inside a boundary and the ids they take, open and
// closed lines, and the boundary cleaned of vertices too close together.
#include <gtest/gtest.h>

#include <string>

#include "terrain/analysis/core/BoundaryRuns.h"

namespace ov::terrain {
namespace {

// A line over points numbered 0..n-1; a point counts as inside when its
// number's letter in `pattern` is 'i'.
struct Case {
  const char* what;
  const char* pattern;
  bool closed;
  // Each run as its point numbers, then '*' for the line's own id and 'c'
  // when written closed, runs apart by '|'.
  const char* expected;
};

std::string describe(const std::vector<LineRun>& runs, const std::vector<DtmPoint>& points) {
  std::string out;
  for (const LineRun& run : runs) {
    if (!out.empty()) out += '|';
    for (const DtmPoint* p : run.points) out += std::to_string(p - points.data());
    if (run.own_id) out += '*';
    if (run.closed) out += 'c';
  }
  return out;
}

TEST(BoundaryRunsTest, RunsAndTheirIds) {
  for (const Case& c : {
           Case{"open, leaves and enters again", "iioii", false, "01|34*"},
           Case{"open, crosses once from outside", "ooiio", false, "23"},
           Case{"open, wholly inside", "iiii", false, "0123*"},
           Case{"closed, wholly inside", "iiii", true, "0123*c"},
           Case{"closed, across its start", "iioii", true, "3401*"},
           Case{"closed, ends outside", "iioio", true, "01"},
           Case{"single vertices make no line", "ioioi", false, ""},
       }) {
    SCOPED_TRACE(c.what);
    const std::string pattern = c.pattern;
    std::vector<DtmPoint> points(pattern.size());
    DtmLine line;
    line.closed = c.closed;
    for (DtmPoint& p : points) line.vertices.push_back({&p, {}, 0, {}, {}});
    const auto runs = line_runs(line, [&](const DtmPoint& p) {
      return pattern[static_cast<std::size_t>(&p - points.data())] == 'i';
    });
    EXPECT_EQ(describe(runs, points), c.expected);
  }
}

TEST(BoundaryRunsTest, CloseVerticesAreDropped) {
  VertexList list;
  StationVertex* tail = nullptr;
  for (double x : {0.0, 0.05, 0.12, 1.0, 1.09, 1.2}) {
    StationVertex* v = new_vertex();
    v->x = x;
    append_vertex(list, tail, v);
  }
  drop_close_vertices(list.get(), 0.1);
  std::string kept;
  for (const StationVertex* v = list.get(); v; v = v->next) kept += std::to_string(v->x).substr(0, 4) + " ";
  EXPECT_EQ(kept, "0.00 0.12 1.00 1.20 ") << "each measured from the vertex kept before it";
}

}  // namespace
}  // namespace ov::terrain
