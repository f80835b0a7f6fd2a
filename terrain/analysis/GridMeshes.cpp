/*
 * Turns a picked rectangle into a regular grid of points, gives the points over the current
 * surface their height and writes the grid as POLYLINE entities. pick_grid_points does the shared
 * first half for both commands: prompts, plan positions, triangle location, numbering, heights.
 * Its PickedGrid then goes to one of two writers. The polyface writer reads the numbers, in which
 * 0 marks a point off the surface, while the M x N writer takes the whole grid without them. Both
 * send header, vertices and SEQEND in that order, and a user break ends the writing before the
 * closing record.
 */
#include "terrain/analysis/GridMeshes.h"

#include <algorithm>
#include <string>

#include "platform/cad/ads/EntityList.h"
#include "platform/cad/ed/Input.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/HostUtilities.h"
#include "terrain/host/TransientGraphics.h"
#include "terrain/store/SurfaceDialogs.h"
#include "terrain/store/SurfaceStorage.h"
#include "terrain/tin/TriangleLocation.h"

namespace ov::terrain {
namespace {

constexpr int kGridColour = 8;
// The face records carry vertex numbers in the group codes 71 to 74, which hold signed 16-bit
// values.
constexpr std::size_t kMaxPfaceVertices = 32767;

void draw_plan_vector(const GridPoint& a, const GridPoint& b) {
  const double from[3] = {a.x, a.y, 0.0};
  const double to[3] = {b.x, b.y, 0.0};
  draw_vector(from, to, kGridColour);
}

// Prints "\r<n> Prozent fertig" with the share of all the items to pass
// (the points, then the cells) each time it grows by a whole percent: the
// count ends at 100.
class Progress {
 public:
  explicit Progress(std::size_t total) : total_(total) {}
  void pass() {
    ++passed_;
    // Integer division rounds down: for a 3 x 3 grid (9 points + 4 cells = 13) the first pass
    // shows 7 and the thirteenth 100. Capping passed_ holds further calls at 100, and a total of 0
    // counts as done instead of dividing by zero.
    const auto percent = static_cast<int>(total_ == 0 ? 100 : std::min(passed_, total_) * 100 / total_);
    if (percent > shown_) {
      shown_ = percent;
      ads_printf("\r%d Prozent fertig", percent);
    }
  }

 private:
  std::size_t total_;
  std::size_t passed_ = 0;
  // Starts below 0 so that a first share of 0 percent is printed as well.
  int shown_ = -1;
};

}  // namespace

// Walks up the left side (P1 to P4) and the right side (P2 to P3) in step and fills each row
// between its two end points. nu and nv must be at least 1, because row[0] and row[nu - 1] are
// written without a check.
std::optional<std::vector<GridPoint>> grid_points_from_corners(const GridPoint corners[4], int nu, int nv) {
  std::vector<GridPoint> grid(static_cast<std::size_t>(nu) * static_cast<std::size_t>(nv));
  for (int j = 0; j < nv; ++j) {
    const GridPoint s = grid_row_end(corners[0], corners[3], j, nv);
    const GridPoint e = grid_row_end(corners[1], corners[2], j, nv);
    GridPoint* row = &grid[static_cast<std::size_t>(j) * nu];
    row[0] = s;
    row[nu - 1] = e;
    draw_plan_vector(s, e);
    for (int i = 1; i < nu - 1; ++i) {
      row[i] = grid_row_point(s, e, i, nu);
      draw_plan_vector(s, row[i]);
      if (acedUsrBrk()) return std::nullopt;
    }
    if (acedUsrBrk()) return std::nullopt;
  }
  return grid;
}

std::optional<std::vector<const DtmTriangle*>> grid_triangles(const DtmSurface& surface,
                                                              const std::vector<GridPoint>& grid) {
  if (!surface.hull) return std::nullopt;
  return locate_grid_points(*surface.hull, grid, [] { return acedUsrBrk() != 0; });
}

bool pick_grid_points(PickedGrid& out) {
  DtmSurface* surface = current_or_chosen_surface();
  if (!surface) {
    ads_printf("\nKeine aktuelle Fläche. Abbruch");
    return false;
  }
  const std::uint32_t loaded = load_surface_data(surface, kLoadPoints | kLoadTriangles | kLoadHull);
  // The points are located on the hull, so it is tested by itself besides the load flags.
  if (!(loaded & (kLoadPoints | kLoadTriangles | kLoadHull)) || !surface->hull) {
    ads_printf("\nKeine TIN-Daten. Abbruch");
    return false;
  }
  double rectangle[4][3];
  RectanglePrompts prompts;
  prompts.left = "\nGitternetz Grundlinie links  unten:";
  prompts.right = "\nGitternetz Grundlinie rechts unten:";
  prompts.height = "\nGitternetz Höhe über Grundlinie   :";
  if (!get_rectangle(rectangle, prompts)) return false;
  undo_mark();
  int nu = 0, nv = 0;
  if (ads_getint("\nAnzahl Stützpunkte rechts:", &nu) != RTNORM || nu < 1) return false;
  if (ads_getint("\nAnzahl Stützpunkte hoch  :", &nv) != RTNORM || nv < 1) return false;
  // Refused before anything is allocated.
  std::string reason;
  if (!grid_point_count(nu, nv, reason)) {
    ads_printf("%s", reason.c_str());
    return false;
  }
  ads_printf("\nBerechne %d X %d Rasterpunkte", nu, nv);
  GridPoint corners[4];
  for (int k = 0; k < 4; ++k) corners[k] = {rectangle[k][0], rectangle[k][1], 0.0};
  std::optional<std::vector<GridPoint>> grid = grid_points_from_corners(corners, nu, nv);
  if (!grid) return false;
  ads_printf("\rInterpoliere %d Stützpunkte           ", nu * nv);
  const auto triangles = grid_triangles(*surface, *grid);
  if (!triangles) return false;
  // The numbers run without gaps over the located points, so they match the order in which
  // write_pface_mesh sends its vertices.
  std::vector<std::uint32_t> numbers = grid_vertex_numbers(*triangles);
  int numbered = 0;
  for (std::size_t k = 0; k < grid->size(); ++k) {
    if (!numbers[k]) continue;
    triangle_height(*(*triangles)[k], (*grid)[k].x, (*grid)[k].y, (*grid)[k].z);
    ++numbered;
  }
  // out is filled after the last step that can fail, so a refused or broken run leaves the
  // caller's grid as it was.
  out.points = std::move(*grid);
  out.numbers = std::move(numbers);
  out.nu = nu;
  out.nv = nv;
  out.on_surface = numbered;
  return true;
}

void write_pface_mesh(const std::vector<GridPoint>& grid, const std::vector<std::uint32_t>& numbers, int nu,
                      int nv) {
  std::size_t n = 0;
  for (std::uint32_t number : numbers) n += number != 0;
  if (n < 3) {
    ads_printf("\nUngenügende Zahl interpolierter Rasterpunkte.");
    return;
  }
  if (n > kMaxPfaceVertices) {
    ads_alert("\nRaster kann nicht als P-Netz dargestellt werden.\nMaximale Stützpunktzahl ist 32767.");
    return;
  }
  ads_printf("\rZeichne Netz  mit %d Stützpunkten      \n", static_cast<int>(n));
  const double origin[3] = {0, 0, 0};
  if (!make_entity(ResBufPtr(acutBuildList(RTDXF0, "POLYLINE", 10, origin, 70, 64, 0)))) return;
  // A grid of 4 x 3 points gives 12 + 6 = 18 items. Both loops call pass() before they skip
  // anything, otherwise the count would stop short of 100.
  Progress progress(grid.size() + static_cast<std::size_t>(nu - 1) * static_cast<std::size_t>(nv - 1));
  for (std::size_t k = 0; k < grid.size(); ++k) {
    progress.pass();
    if (!numbers[k]) continue;
    if (acedUsrBrk()) return;  // no mesh is completed
    const double at[3] = {grid[k].x, grid[k].y, grid[k].z};
    // 192 is 128 + 64, a polyface vertex with a position. The face records further down carry 128
    // alone, and their origin is a mere placeholder.
    make_entity(ResBufPtr(acutBuildList(RTDXF0, "VERTEX", 10, at, 70, 192, 0)));
  }
  const auto number = [&](int j, int i) { return numbers[static_cast<std::size_t>(j) * nu + i]; };
  for (int j = 1; j < nv; ++j)
    for (int i = 1; i < nu; ++i) {
      progress.pass();
      // The corners go round the cell. With nu = 3 the first cell reads numbers[0], [1], [4] and
      // [3]; exchanging c and d would give a face whose edges cross.
      const std::uint32_t a = number(j - 1, i - 1), b = number(j - 1, i), c = number(j, i),
                          d = number(j, i - 1);
      // One corner off the surface drops the whole cell, so the mesh ends in steps of whole cells
      // at the boundary.
      if (!a || !b || !c || !d) continue;
      if (acedUsrBrk()) return;
      make_entity(
          ResBufPtr(acutBuildList(RTDXF0, "VERTEX", 10, origin, 70, 128, 71, static_cast<int>(a), 72,
                                  static_cast<int>(b), 73, static_cast<int>(c), 74, static_cast<int>(d), 0)));
    }
  make_entity(ResBufPtr(acutBuildList(RTDXF0, "SEQEND", 0)));
  ads_printf("\n");
}

void write_mn_mesh(const std::vector<GridPoint>& grid, int nu, int nv) {
  ads_printf("\rZeichne Raster mit %d Stützpunkten", nu * nv);
  const double origin[3] = {0, 0, 0};
  // M (71) is the number of rows and N (72) the points per row, matching the row-by-row order of
  // the vertices. Exchanging them would connect the wrong neighbours unless nu equals nv.
  if (!make_entity(ResBufPtr(acutBuildList(RTDXF0, "POLYLINE", 10, origin, 70, 16, 71, nv, 72, nu, 0))))
    return;
  for (const GridPoint& p : grid) {
    const double at[3] = {p.x, p.y, p.z};
    make_entity(ResBufPtr(acutBuildList(RTDXF0, "VERTEX", 10, at, 70, 64, 0)));
    if (acedUsrBrk()) return;  // no mesh is completed
  }
  make_entity(ResBufPtr(acutBuildList(RTDXF0, "SEQEND", 0)));
}

int cmd_grid_mesh() {
  ads_printf("\nRELIEF-PNETZ ( Rasterfläche schneidet an Umgrenzung )");
  PickedGrid grid;
  if (pick_grid_points(grid)) write_pface_mesh(grid.points, grid.numbers, grid.nu, grid.nv);
  return 0;
}

int cmd_grid_lines() {
  PickedGrid grid;
  if (pick_grid_points(grid)) write_mn_mesh(grid.points, grid.nu, grid.nv);
  return 0;
}

}  // namespace ov::terrain
