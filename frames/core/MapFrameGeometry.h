// The map frame around a placed map viewport, in paper space: grid crosses
// inside the map area, grid strokes and coordinate texts in the band up to
// the outer border, and coordinate texts at the corners. Every entity is
// appended through the framework, so it joins the map's group.
#pragma once

#include <string>

#include "platform/cad/ge/Point3d.h"

class AcDbText;
class CColorData;
class CKartenRahmenData;

// The most grid crosses a map frame draws. Crosses grow with the square of
// the raster's fineness, so a mistyped raster size would otherwise fill the
// drawing for minutes; no readable map needs more.
inline constexpr double kMaxMapGridCrosses = 50000;

// What the template's raster asks for over the map area grown by the outer
// border: the crosses when the raster is drawn, and at least the grid
// lines (their band strokes and coordinate texts follow them).
double MapGridCount(const CKartenRahmenData& map);

// J: where the viewport jig put the outer border's lower left corner. A
// grid of more than kMaxMapGridCrosses is left out.
void BuildMapFrame(const CKartenRahmenData& map, const AcGePoint3d& J);
// A line A–B (z 0) with layer and colour, appended.
void MakeGridLine(const AcGePoint3d& a, const AcGePoint3d& b, const std::string& layer,
                  const CColorData& color);
// A coordinate text along A→B, centred on the baseline h/3 to its left.
AcDbText* MakeSideText(const AcGePoint3d& a, const AcGePoint3d& b, double value, double height,
                       const std::string& layer, const CColorData& color);
// A coordinate text centred at P, unrotated.
AcDbText* MakeCornerText(const AcGePoint3d& p, double value, double height, const std::string& layer,
                         const CColorData& color);
