/*
 * Interpolates the sight line by station and stops at the first vertex standing above it.
 */
#include "terrain/analysis/core/SightLine.h"

namespace ov::terrain {

bool sight_line_blocked(const StationVertex* section, double ha, double he, SightBlock* block) {
  if (!section) return false;
  const StationVertex* last = section;
  while (last->next) last = last->next;
  const double start = section->z + ha;
  const double rise = (last->z + he) - start;
  // Stations are taken to count from 0; with start 10, rise 4 and length 100, station 25 gives 11.
  const double length = last->station;
  for (const StationVertex* v = section; v; v = v->next) {
    const double sight = length != 0.0 ? start + (v->station / length) * rise : start;
    if (sight < v->z) {
      if (block) *block = {v->station, v->z, sight};
      return true;
    }
  }
  return false;
}

}  // namespace ov::terrain
