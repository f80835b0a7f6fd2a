/*
 * Finds the edge between two points and moves from triangle to triangle around a point. The single
 * steps share step_around, while the full turn runs on FanCirculator and describes the fan in the
 * log when its links are damaged. Points are matched by address, so a different record with equal
 * coordinates is no match.
 */
#include "terrain/tin/TinNavigation.h"

#include <cstdint>
#include <string>

#include "terrain/tin/TinCirculators.h"
#include "terrain/tin/TinLog.h"

namespace ov::terrain {

int edge_index(const DtmPoint* a, const DtmPoint* b, const DtmTriangle* triangle) {
  if (!triangle) return 0;
  // With corners p, q, r, the pair r, p gives 3 (edge 2 closes the triangle) and the pair p, r
  // gives 0, as direction counts.
  for (int i = 0; i < 3; ++i)
    if (triangle->corners[i] == a && triangle->corners[edge_end(i)] == b) return i + 1;
  return 0;
}

int edge_index_any(const DtmPoint* a, const DtmPoint* b, const DtmTriangle* triangle) {
  if (int edge = edge_index(a, b, triangle)) return edge;
  return edge_index(b, a, triangle);
}

namespace {

DtmTriangle* step_around(const DtmTriangle* triangle, const DtmPoint* point, int* index, TinLog* log,
                         bool clockwise) {
  const char* name = clockwise ? "next_R_T" : "next_L_T";
  if (!triangle) {
    if (log) log->message(format_text("\nUngültiges Dreieck in %s!", name));
    return nullptr;
  }
  if (!point) {
    if (log) log->message(format_text("\nUngültiger Punkt   in %s!", name));
    return nullptr;
  }
  int corner = corner_index(point, triangle);
  if (corner < 0) return nullptr;
  DtmTriangle* next = triangle->neighbours[clockwise ? right_edge_at(corner) : left_edge_at(corner)];
  // Receives -1 when the neighbour lacks the point, so a caller can notice a damaged link.
  if (next && index) *index = corner_index(point, next);
  return next;
}

void report_damaged_fan(DtmTriangle* triangle, const DtmPoint* point, TinLog& log) {
  const std::string number = format_point_number(*point);
  std::string lines = format_text("\nd         :%s", format_triangle_line(*triangle).c_str());
  for (int i = 0; i < 3; ++i)
    if (const DtmTriangle* neighbour = triangle->neighbours[i])
      lines += format_text("\nd->tri[%d] :%s", i, format_triangle_line(*neighbour).c_str());

  log.message(format_text("\nFehler bei Rewind Punkt :%s Dreieck:%X ", number.c_str(), triangle->element_id) +
              lines);

  std::string dump =
      format_text("\nFehler beim Rewind Punkt :%s Dreieck:%X ", number.c_str(), triangle->element_id) + lines;
  dump += "\nRewind-Kette:\n";
  const DtmTriangle* current = triangle;
  // The limit ends the chain where damaged links circle without meeting the first triangle again.
  // The steps pass no log, so a null just ends the chain.
  for (int shown = 0; shown < 9; ++shown) {
    current = next_L_T(current, point);
    if (!current || current == triangle) break;
    dump += format_text("\n   :%s", format_triangle_line(*current).c_str());
  }
  log.dump(std::move(dump));
}

}  // namespace

DtmTriangle* next_R_T(const DtmTriangle* triangle, const DtmPoint* point, int* index, TinLog* log) {
  return step_around(triangle, point, index, log, true);
}

DtmTriangle* next_L_T(const DtmTriangle* triangle, const DtmPoint* point, int* index, TinLog* log) {
  return step_around(triangle, point, index, log, false);
}

DtmTriangle* rewind_fan(DtmTriangle* triangle, const DtmPoint* point, TinLog* log) {
  if (!triangle || !point) {
    if (log) log->message("\nRewind ungültige Parameter ");
    return nullptr;
  }
  // Must come before the circulator, which would count a start triangle without the point as
  // broken and so turn this answer into null.
  if (corner_index(point, triangle) < 0) return triangle;  // no fan of that point to turn
  FanCirculator fan(triangle, point, Turn::CounterClockwise);
  fan.turn_to_end();
  if (fan.broken()) {
    if (log) report_damaged_fan(triangle, point, *log);
    return nullptr;
  }
  // At the hull this is the last triangle before the missing neighbour; after a full circle next()
  // has already moved back to the start.
  return fan.triangle();
}

DtmTriangle* first_triangle_at_point(DtmTriangleArray& triangles, const DtmPoint* point) {
  for (DtmTriangle& triangle : triangles.triangles())
    if (corner_index(point, &triangle) >= 0) return &triangle;
  return nullptr;
}

}  // namespace ov::terrain
