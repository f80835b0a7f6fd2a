// Editing single lines of a surface: their kind (relief-bledit), a vertex
// moved (relief-blpedit), inserted (relief-blpeinf) or a segment removed
// (relief-bllöschp), a line deleted (RELIEF-BLLÖSCH) or freed of the
// surface's data (relief-blderef); and the two shared operations on line
// polylines, set_line_kind and read_line_entity.
#pragma once

#include <cstddef>
#include <optional>
#include <span>

#include "terrain/tin/DtmSurface.h"

namespace ov::terrain {

// The current surface (or the one the user chooses) with its points and
// lines loaded; null, after the message, when there is none or it has no
// lines.
DtmSurface* surface_with_lines();

// Sets the kind (1070) and its colour (62) of a line polyline of a surface
// and the colour of its vertices. Nothing for an entity that is no POLYLINE
// of a surface's layer or lacks the kind or the colour group.
void set_line_kind(const DtmEntityName& polyline, int kind);

// The line a polyline holds: its id and kind, closed flag and vertices,
// each with its VERTEX name and the point of its id (looked up in points
// sorted by element id, which are marked as lying on a line). None, with a
// message, when an entity cannot be read, a vertex lacks its id or names no
// point.
std::optional<DtmLine> read_line_entity(const DtmEntityName& polyline,
                                        std::span<DtmPoint* const> points_by_id);

// Makes the surface's line at that index follow a successful
// rebuild_polyline_without_segment of its polyline and prints the outcome:
// the line leaves the list when nothing was kept, is read again from the
// part before and/or the part after (`second`), the part after becoming a
// new line right behind it when both were made. The index of the line to
// look at next: the one now at `at` when the line left or holds the part
// after, else the one behind it.
std::size_t follow_polyline_rebuild(DtmLineSet& lines, std::size_t at, int result,
                                    const DtmEntityName& polyline, const DtmEntityName& second,
                                    std::span<DtmPoint* const> points_by_id);

int cmd_edit_line_kind();       // relief-bledit
int cmd_move_line_vertex();     // relief-blpedit
int cmd_insert_line_vertex();   // relief-blpeinf
int cmd_delete_line_segment();  // relief-bllöschp
int cmd_delete_line();          // RELIEF-BLLÖSCH
int cmd_dereference_lines();    // relief-blderef

}  // namespace ov::terrain
