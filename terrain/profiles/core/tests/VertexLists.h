// Vertex lists for the section tests, made from (x, y, z, bulge) rows.
#pragma once

#include <array>
#include <cmath>
#include <vector>

#include "terrain/profiles/core/StationVertex.h"

namespace ov::terrain::test {

// A linear list through the rows, kind 1, stationed by plan length (arcs
// by their length).
inline VertexList make_list(const std::vector<std::array<double, 4>>& rows) {
  VertexList list;
  StationVertex* tail = nullptr;
  for (const auto& row : rows) {
    StationVertex* v = new_vertex();
    v->x = row[0];
    v->y = row[1];
    v->z = row[2];
    v->bulge = row[3];
    v->kind = kSourceVertex;
    if (tail) {
      v->station = tail->station + segment_length(std::hypot(v->x - tail->x, v->y - tail->y), tail->bulge);
      tail->next = v;
    } else {
      list.reset(v);
    }
    tail = v;
  }
  return list;
}

}  // namespace ov::terrain::test
