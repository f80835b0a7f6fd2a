// Coordinate systems of the host and acedTrans between them:
//   0 WCS   world coordinates
//   1 UCS   the current user system (UCSORG, UCSXDIR, UCSYDIR)
//   2 DCS   display coordinates of the current viewport: origin at TARGET,
//           Z along VIEWDIR (both given in the UCS), X and Y by the
//           arbitrary-axis rule turned by -VIEWTWIST
//   3 PSDCS paper-space display coordinates; to and from DCS only
//   an extrusion vector (RT3DPOINT) or an entity name (RTENAME): that
//           entity's object coordinate system, X and Y by the arbitrary-axis
//           rule, origin at the world origin.
// The system variables come from the current document's table.
#pragma once

#include "platform/cad/ads/ResBuf.h"

#include <functional>

// Transforms pt from one system to another; disp non-zero treats pt as a
// displacement (origins do not apply). RTNORM, or RTERROR for an unknown or
// degenerate system, an entity whose normal is not known, a PSDCS pair other
// than with DCS, or a point that is no finite number.
int acedTrans(const ads_point pt, const resbuf* from, const resbuf* to, int disp, ads_point result);

// Between the current UCS and the WCS; vec true for a displacement.
bool acdbUcs2Wcs(const ads_point p, ads_point q, bool vec);
bool acdbWcs2Ucs(const ads_point p, ads_point q, bool vec);

namespace ov {

// The extrusion direction of an entity, answered by the drawing database.
using EntityNormalProvider = std::function<bool(const ads_name entity, double normal[3])>;
void setEntityNormalProvider(EntityNormalProvider provider);

// How the current model-space viewport shows DCS in paper space:
// paper = paperCentre + (dcs - dcsCentre) * scale (z scaled alike).
struct PaperSpaceView {
  double scale = 1;
  double dcsCentre[2] = {0, 0};
  double paperCentre[2] = {0, 0};
};
using PaperSpaceViewProvider = std::function<bool(PaperSpaceView& view)>;
// Without a provider DCS and PSDCS coincide.
void setPaperSpaceViewProvider(PaperSpaceViewProvider provider);

}  // namespace ov
