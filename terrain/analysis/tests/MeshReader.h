// The polygon meshes a grid command wrote, as a reader of the drawing finds
// them: header flags and counts, the vertices with their positions, and the
// face records of a polyface mesh.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "terrain/host/HostUtilities.h"
#include "terrain/store/tests/DrawingQueries.h"

namespace ov::terrain::test {

struct Mesh {
  int flags = 0, m = 0, n = 0;
  std::vector<std::array<double, 3>> vertices;  // 70 = 64 or 192
  std::vector<std::array<int, 4>> faces;        // 70 = 128
};

// Every POLYLINE of the drawing in order, each completed by its SEQEND.
inline std::vector<Mesh> meshes() {
  std::vector<Mesh> out;
  for (const ResBufPtr& e : entities_of("POLYLINE")) {
    Mesh mesh;
    mesh.flags = group_int(e.get(), 70);
    mesh.m = group_int(e.get(), 71);
    mesh.n = group_int(e.get(), 72);
    const resbuf* name = rb_find(-1, e.get());
    ads_name ent = {name->resval.rlname[0], name->resval.rlname[1]};
    const std::vector<ResBufPtr> chain = entity_chain(ent, nullptr, "SEQEND");
    EXPECT_EQ(group_text(chain.back().get(), 0), "SEQEND");
    for (const ResBufPtr& v : chain) {
      if (group_text(v.get(), 0) != "VERTEX") continue;
      if (group_int(v.get(), 70) == 128) {
        mesh.faces.push_back(
            {group_int(v.get(), 71), group_int(v.get(), 72), group_int(v.get(), 73), group_int(v.get(), 74)});
        continue;
      }
      const double* p = rb_find(10, v.get())->resval.rpoint;
      mesh.vertices.push_back({p[0], p[1], p[2]});
    }
    out.push_back(std::move(mesh));
  }
  return out;
}

}  // namespace ov::terrain::test
