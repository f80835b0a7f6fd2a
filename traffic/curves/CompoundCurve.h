// The compound corner curve command: its settings, its dimension layer, the
// edge picks and the construction of a circular arc, a two-centre or a
// three-centre curve between an entry and an exit road edge.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/cad/db/ObjectId.h"
#include "platform/cad/ge/Point3d.h"
#include "traffic/CommandStates.h"

namespace trf {

class cTrafficDocCntx;

void readElCurveSettings(cTrafficDocCntx& context);
void writeElCurveSettings(cTrafficDocCntx& context);
void initElCurveLayers(cTrafficDocCntx& context);
// The dialog loop (the dialog is CompoundCurveDialog's).
void runElCurveDialog(cTrafficDocCntx& context);

// The road-edge pick with keywords: a line or a polyline without arcs of
// the simple type; its vertices (z = 0) and the picked segment go into the
// edge. False when ended or cancelled.
bool pickEdgeCurve(AcDbObjectId& id, CurveEdge& edge, const char* moduleName, const char* helpTopic);
// The entry (true) or exit edge into the context; the pick's result.
bool pickElCurveEdge(cTrafficDocCntx& context, bool entry);
// A radius from two points (which: 1 or 2); kept only when both are given.
void pickElCurveRadius(double& radius, int which);
// A new label height from the outside text-height module.
void pickElCurveTextHeight(double& height, std::uint32_t colour);
// The construction; true when the user kept it.
bool constructCompoundCurve(cTrafficDocCntx& context);

}  // namespace trf
