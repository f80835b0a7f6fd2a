#include "terrain/tin/TinValidity.h"

#include "terrain/tin/TinLog.h"
#include "terrain/tin/TinNavigation.h"

namespace ov::terrain {

namespace {

bool fail(std::string* problem, std::string text) {
  if (problem) *problem = std::move(text);
  return false;
}

bool valid_code(int code) {
  return code == kPlainEdge || code == kInterpolationEdge || code == kBreaklineEdge || code == kBoundaryEdge;
}

// Twice the signed plan area; positive for corners counter-clockwise.
double doubled_area(const DtmTriangle& t) {
  const DtmPoint& a = *t.corners[0];
  const DtmPoint& b = *t.corners[1];
  const DtmPoint& c = *t.corners[2];
  return (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
}

}  // namespace

bool is_valid(const DtmTriangleArray& triangles, std::string* problem) {
  std::size_t slot = 0;
  for (const DtmTriangle& t : triangles.triangles()) {
    ++slot;
    for (int i = 0; i < 3; ++i)
      if (!t.corners[i]) return fail(problem, format_text("triangle %zu: corner %d missing", slot, i));
    if (t.corners[0] == t.corners[1] || t.corners[1] == t.corners[2] || t.corners[2] == t.corners[0])
      return fail(problem, format_text("triangle %zu: a corner repeats", slot));
    if (!(doubled_area(t) > 0.0))
      return fail(problem, format_text("triangle %zu: not counter-clockwise", slot));
    for (int i = 0; i < 3; ++i) {
      if (!valid_code(t.codes[i]))
        return fail(problem, format_text("triangle %zu: edge %d has code %d", slot, i, t.codes[i]));
      const DtmTriangle* n = t.neighbours[i];
      if (!n) continue;
      if (!triangles.holds(n))
        return fail(problem, format_text("triangle %zu: neighbour %d outside the TIN", slot, i));
      int back = edge_index(t.corners[edge_end(i)], t.corners[i], n);
      if (back == 0)
        return fail(problem, format_text("triangle %zu: neighbour %d does not share edge %d", slot, i, i));
      if (n->neighbours[back - 1] != &t)
        return fail(problem, format_text("triangle %zu: neighbour %d does not link back", slot, i));
      if (n->codes[back - 1] != t.codes[i])
        return fail(problem, format_text("triangle %zu: edge %d codes differ on its two sides", slot, i));
    }
  }
  return true;
}

}  // namespace ov::terrain
