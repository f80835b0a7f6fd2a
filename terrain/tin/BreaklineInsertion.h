// Makes a TIN respect the lines of its surface: every segment of a
// breakline, interpolation line or boundary becomes an edge carrying the
// line's kind as its code, and the triangles outside the boundary go.
//
// A segment that is no edge yet is cut in: the triangles it crosses are
// collected, the polygons on either side of it are triangulated again with
// the sweep, and the new triangles move into the records of the crossed
// ones, so the array keeps its slots and element ids. An edge with a code
// is never flipped or crossed: a segment that would cross one stops the
// insertion with a marker, as a survey point lying on a segment does.
//
// An insertion that fails leaves the TIN exactly as it was handed in; the
// log then holds the messages and the error markers.
#pragma once

#include <memory>
#include <span>

#include "terrain/tin/DtmLine.h"
#include "terrain/tin/DtmTriangle.h"

namespace ov::terrain {

class TinLog;

// Inserts the lines, in list order (a boundary first), cutting the TIN to
// a boundary right after its last segment. True on success; false after a
// failure, with the TIN unchanged.
bool insert_breaklines(DtmTriangleArray& triangles, std::span<const std::unique_ptr<DtmLine>> lines,
                       TinLog& log);

// Removes the triangles outside the boundary (a clockwise ring whose
// segments are edges of the TIN). False, with a warning and the TIN
// unchanged, when a boundary edge is missing from the TIN; a boundary whose
// first point is in no triangle leaves the TIN as it is (true, warned).
bool remove_outside_boundary(DtmTriangleArray& triangles, const DtmLine& boundary, TinLog& log);

// --- Record operations the insertion is made of ---------------------------

// Joins two triangles across their common edge. With kTakeOtherCode the
// edge takes t2's code on it, with any other code both sides get it.
// False when the triangles are the same or missing, or share no edge (then
// with a message, and for corners that match but no edge, an alert).
bool link_triangles(DtmTriangle* t1, DtmTriangle* t2, int code, TinLog& log);

// Copies the source triangle into the target record, keeping the target's
// element id, and re-points the source's neighbours to the target. False
// (with a message) for missing or identical records or a neighbour that
// did not link back to the source; the other neighbours are still moved.
bool move_tri(DtmTriangle* target, DtmTriangle* source, TinLog& log);

}  // namespace ov::terrain
