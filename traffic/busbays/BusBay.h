// The bus bay: an entry taper, a stopping section at a constant depth and
// an exit taper beside a road edge, joined by four arcs into one open
// polyline, with optional dimension texts. Its settings, its dimension
// layer, the pick of the reference line and the construction.
#pragma once

#include <cstdint>

#include "traffic/FieldValues.h"

namespace trf {

class cTrafficDocCntx;
struct BusBayState;

// The ten parameter sets with their names (set 0 the user's), the record
// defaults and the dialog position the context starts with.
void initBusBayDefaults(BusBayState& state);
// The name of parameter set 0 to 9 in the type list.
const char* busBayTypeName(int type);
// The values parameter i (a, l, b, t, R1 to R4) takes in the dialog: a
// bay of no length or depth has no taper, a radius of 0 is a sharp corner.
ValueRange busBayValueRange(int i);

void readBusBaySettings(cTrafficDocCntx& context);
void writeBusBaySettings(cTrafficDocCntx& context);
void initBusBayLayers(cTrafficDocCntx& context);
// The reference line, the start point on it and the direction along it;
// false (with a message when a point was not given) otherwise.
bool pickBusBayReference(cTrafficDocCntx& context);
// The dimension text height from the outside text-height module.
void askBusBayTextHeight(double& height, std::uint32_t colour);
// The outline (and texts) from the working set, with the keep question;
// true when kept.
bool constructBusBay(cTrafficDocCntx& context);
// The dialog loop (the dialog is BusBayDialog's).
void runBusBayDialog(cTrafficDocCntx& context);

}  // namespace trf
