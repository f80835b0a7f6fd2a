/*
 * Draws the hatch of a slope as separate LINE entities gathered in one anonymous block, and holds
 * a preview until the user gives an input. The hatch opens the block, walks both lines in step
 * while strokes are added through make_line, and ends with the insert at the origin. Strokes
 * belong to the block only between these two calls, so the order must stay.
 */
#include "terrain/bodies/BodyPolylines.h"

#include <cmath>
#include <string>

#include "platform/cad/ads/EntityList.h"
#include "platform/cad/ed/Graphics.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/HostUtilities.h"

namespace ov::terrain {
namespace {

void make_line(const double from[3], const double to[3], bool flat) {
  double a[3] = {from[0], from[1], flat ? 0.0 : from[2]};
  double b[3] = {to[0], to[1], flat ? 0.0 : to[2]};
  make_entity(ResBufPtr(acutBuildList(RTDXF0, "LINE", 8, "0", 62, 0, 10, a, 11, b, 0)));
}

void midpoint(const StationVertex& a, const StationVertex& b, double out[3]) {
  out[0] = (a.x + b.x) / 2.0;
  out[1] = (a.y + b.y) / 2.0;
  out[2] = (a.z + b.z) / 2.0;
}

}  // namespace

int draw_slope_hatch_block(const StationVertex* line_a, const StationVertex* line_b, bool flat) {
  const double origin[3] = {0, 0, 0};
  if (!make_entity(ResBufPtr(acutBuildList(RTDXF0, "BLOCK", 2, "*J", 70, 1, 10, origin, 0)))) return 0;
  const StationVertex* a = line_a;
  const StationVertex* b = line_b;
  // The walk ends with the shorter line; vertices left over on the longer one get no stroke.
  while (a && b) {
    const double from[3] = {a->x, a->y, a->z};
    const double to[3] = {b->x, b->y, b->z};
    make_line(from, to, flat);
    const StationVertex* a1 = successor(a, line_a);
    const StationVertex* b1 = successor(b, line_b);
    if (!a1 || !b1) break;
    // Both ends of one segment must lie strictly below or above both ends of the other. With A at
    // (0,0,10), (2,0,10) and B at (0,6,4), (2,6,6), B is below: upper is (1,0,10), lower (1,6,5),
    // and the short stroke ends at (1,3,7.5).
    const bool b_below = b->z < a->z && b->z < a1->z && b1->z < a->z && b1->z < a1->z;
    const bool b_above = b->z > a->z && b->z > a1->z && b1->z > a->z && b1->z > a1->z;
    if (b_below || b_above) {
      double upper[3], lower[3];
      midpoint(b_below ? *a : *b, b_below ? *a1 : *b1, upper);
      midpoint(b_below ? *b : *a, b_below ? *b1 : *a1, lower);
      const double half[3] = {(upper[0] + lower[0]) / 2.0, (upper[1] + lower[1]) / 2.0,
                              (upper[2] + lower[2]) / 2.0};
      make_line(upper, half, flat);
    }
    a = a1;
    b = b1;
  }
  end_block_insert(origin);
  return 0;
}

void end_preview() {
  ads_printf("\nWeiter mit beliebiger Taste");
  int type = 0;
  resbuf input{};
  acedGrRead(0, &type, &input);
}

}  // namespace ov::terrain
