// The compound corner curve command: its settings, its dimension layer, the
// edge picks and the construction of a circular arc, a two-centre or a
// three-centre curve between an entry and an exit road edge.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/cad/ge/Point3d.h"

namespace trf {

class cTrafficDocCntx;

void readElCurveSettings(cTrafficDocCntx& context);
void writeElCurveSettings(cTrafficDocCntx& context);
void initElCurveLayers(cTrafficDocCntx& context);
// The dialog loop (the dialog is CompoundCurveDialog's).
void runElCurveDialog(cTrafficDocCntx& context);

}  // namespace trf
