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

// J: where the viewport jig put the outer border's lower left corner.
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
