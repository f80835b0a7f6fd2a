// Sections through a surface of the drawing: the stored surface loaded on
// demand, its TIN cut along a list (see cut_with_tin), and arcs split by
// the module's profile parameters.
#pragma once

#include "terrain/profiles/core/StationVertex.h"
#include "terrain/tin/DtmSurface.h"

namespace ov::terrain {

// The surface's points, triangles and hull loaded: true, or false after the
// alert "\nKeine TIN-Daten. Abbruch".
bool load_tin_for_section(DtmSurface& surface);

// Cuts the list with the surface (null: the current one, chosen in the
// surface dialog when there is none). Answers first, or null with an alert
// when there is no surface or no TIN, and for fewer than two vertices. A
// hint (a triangle near the list's ends) saves searching for them.
StationVertex* section_through_tin(StationVertex* first, DtmSurface* surface,
                                   const DtmTriangle* hint = nullptr);

// Splits arcs by the parameter maxangseg.
StationVertex* densify_arcs(StationVertex* first);

}  // namespace ov::terrain
