// relief-pnetz and relief-raster over a rectangle that reaches beyond the
// surface: the vertices and faces of the meshes as the drawing keeps them,
// and the counts that are refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "terrain/analysis/GridMeshes.h"
#include "terrain/analysis/tests/MeshReader.h"
#include "terrain/earthworks/tests/EarthworksFixture.h"
#include "terrain/host/HostUtilities.h"

namespace ov::terrain {
namespace {

using test::Mesh;
using test::meshes;

using test::plane;

class GridMeshesTest : public test::EarthworksFixture {
 protected:
  // The rectangle (0,0)-(100,0) with Q 50 to the left, 11 x 6 points: every
  // 10 along and across; the surface covers [0, 45] x [0, 45].
  void pick_rectangle(int nu = 11, int nv = 6) {
    driver_->pick(0, 0).pick(100, 0).pick(130, 50).type(std::to_string(nu)).type(std::to_string(nv));
  }
};

TEST_F(GridMeshesTest, TheMxNMeshHoldsEveryPointWithZeroOffTheSurface) {
  stored_surface("HANG", "Hang", 3, 45.0, plane);
  reopen("HANG");
  pick_rectangle();
  cmd_grid_lines();
  EXPECT_TRUE(printed("\nY:50.000000 X:100.000000")) << output();
  const auto all = meshes();
  ASSERT_EQ(all.size(), 1u);
  const Mesh& mesh = all[0];
  EXPECT_EQ(mesh.flags, 16);
  EXPECT_EQ(mesh.m, 6);
  EXPECT_EQ(mesh.n, 11);
  ASSERT_EQ(mesh.vertices.size(), 66u);
  for (int j = 0; j < 6; ++j)
    for (int i = 0; i < 11; ++i) {
      const auto& v = mesh.vertices[j * 11 + i];
      EXPECT_NEAR(v[0], 10.0 * i, 1e-9);
      EXPECT_NEAR(v[1], 10.0 * j, 1e-9);
      const bool on = v[0] <= 40.0 + 1e-9 && v[1] <= 40.0 + 1e-9;
      EXPECT_NEAR(v[2], on ? plane(v[0], v[1]) : 0.0, 1e-9) << v[0] << "," << v[1];
    }
}

TEST_F(GridMeshesTest, ThePolyfaceMeshIsCutAtTheBoundary) {
  stored_surface("HANG", "Hang", 3, 45.0, plane);
  reopen("HANG");
  pick_rectangle();
  cmd_grid_mesh();
  const auto all = meshes();
  ASSERT_EQ(all.size(), 1u);
  const Mesh& mesh = all[0];
  EXPECT_EQ(mesh.flags, 64);
  // The 5 x 5 points on the surface, numbered in grid order.
  ASSERT_EQ(mesh.vertices.size(), 25u);
  for (std::size_t k = 0; k < 25; ++k) {
    EXPECT_NEAR(mesh.vertices[k][0], 10.0 * (k % 5), 1e-9);
    EXPECT_NEAR(mesh.vertices[k][1], 10.0 * (k / 5), 1e-9);
  }
  ASSERT_EQ(mesh.faces.size(), 16u) << "only cells with four corners on the surface";
  EXPECT_EQ(mesh.faces[0], (std::array<int, 4>{1, 2, 7, 6})) << "(j-1,i-1), (j-1,i), (j,i), (j,i-1)";
  EXPECT_EQ(mesh.faces[15], (std::array<int, 4>{19, 20, 25, 24}));
}

// The progress counts the points and then the cells of the mesh as shares
// of them all: it rises and ends at 100.
TEST_F(GridMeshesTest, TheProgressRisesToAHundredPercentAndNoFurther) {
  stored_surface("HANG", "Hang", 3, 45.0, plane);
  for (const auto& [nu, nv] : {std::pair{11, 6}, std::pair{6, 6}, std::pair{97, 13}}) {
    SCOPED_TRACE(nu);
    reopen("HANG");
    pick_rectangle(nu, nv);
    cmd_grid_mesh();
    std::vector<int> shown;
    const std::string all = output();
    for (std::size_t at = all.find(" Prozent fertig"); at != std::string::npos;
         at = all.find(" Prozent fertig", at + 1)) {
      std::size_t from = all.rfind('\r', at);
      ASSERT_NE(from, std::string::npos);
      shown.push_back(std::stoi(all.substr(from + 1, at - from - 1)));
    }
    ASSERT_FALSE(shown.empty());
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_EQ(shown.back(), 100) << all;
  }
}

TEST_F(GridMeshesTest, RefusedGridsWriteNothing) {
  stored_surface("HANG", "Hang", 3, 45.0, plane);
  reopen("HANG");
  // All points off the surface.
  driver_->pick(100, 100).pick(200, 100).pick(150, 150).type("3").type("3");
  cmd_grid_mesh();
  EXPECT_TRUE(printed("\nUngenügende Zahl interpolierter Rasterpunkte.")) << output();
  // A count product too large to hold: refused before anything is made.
  pick_rectangle(30000, 30000);
  cmd_grid_lines();
  EXPECT_TRUE(printed("\nZu viele Rasterpunkte")) << output();
  EXPECT_FALSE(printed("\nBerechne 30000")) << output();
  EXPECT_TRUE(meshes().empty());
}

TEST_F(GridMeshesTest, ASingleRowLiesOnTheBaseLine) {
  stored_surface("HANG", "Hang", 3, 45.0, plane);
  reopen("HANG");
  driver_->pick(0, 5).pick(40, 5).pick(20, 30).type("5").type("1");
  cmd_grid_lines();
  const auto all = meshes();
  ASSERT_EQ(all.size(), 1u);
  ASSERT_EQ(all[0].vertices.size(), 5u);
  for (const auto& v : all[0].vertices) {
    EXPECT_NEAR(v[1], 5.0, 1e-12);
    EXPECT_TRUE(std::isfinite(v[2]));
    EXPECT_NEAR(v[2], plane(v[0], v[1]), 1e-9);
  }
}

}  // namespace
}  // namespace ov::terrain
