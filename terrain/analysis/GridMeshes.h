// Grid meshes over a rectangle the user picks: every grid point takes the
// current surface's height, and the grid goes into the drawing as a
// polyface mesh cut at the surface's boundary (relief-pnetz) or as a
// complete M x N mesh (relief-raster).
#pragma once

#include <cstdint>
#include <vector>

#include "terrain/analysis/core/GridLocation.h"

namespace ov::terrain {

struct PickedGrid {
  std::vector<GridPoint> points;       // row by row from the base line, nu per row
  std::vector<std::uint32_t> numbers;  // 0 off the surface, else 1, 2, ... in grid order
  int nu = 0;
  int nv = 0;
  int on_surface = 0;
};

// Asks for the rectangle and the counts and gives every point the height of
// the current surface; false on any abort, a user break included.
bool pick_grid_points(PickedGrid& grid);

// The grid's plan positions (z 0) between the corners P1 (lower left), P2,
// P3 and P4 (upper left), shown as transient vectors; none after a user break.
std::optional<std::vector<GridPoint>> grid_points_from_corners(const GridPoint corners[4], int nu, int nv);

// The triangle under each grid point (null off the surface's TIN); none
// after a user break.
std::optional<std::vector<const DtmTriangle*>> grid_triangles(const DtmSurface& surface,
                                                              const std::vector<GridPoint>& grid);

// The numbered points as a polyface mesh with the cells whose four corners
// are numbered; nothing for fewer than 3 or more than 32767 such points.
void write_pface_mesh(const std::vector<GridPoint>& grid, const std::vector<std::uint32_t>& numbers, int nu,
                      int nv);
// All points as an M x N mesh of nv rows of nu points.
void write_mn_mesh(const std::vector<GridPoint>& grid, int nu, int nv);

int cmd_grid_mesh();
int cmd_grid_lines();

}  // namespace ov::terrain
