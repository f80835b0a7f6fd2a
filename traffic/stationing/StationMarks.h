// One station mark: a cross line at right angles to the axis and a text
// with the station value beside one of its ends.
#pragma once

#include <string>

#include "platform/cad/db/ObjectId.h"

namespace trf {

class cTrafficDocCntx;
struct DeployState;

// What DrawStation did.
enum StationResult {
  kStationFailed = 0,
  kStationDrawn = 1,
  kStationBeforeStart = 2,
  kStationAtEnd = 3,
  kStationBeyondEnd = 4,
};

// The label of a mark at the labelled distance: the value in the state's
// format with its decimals, then suffix and prefix when they are on.
std::string stationLabel(const DeployState& state, double distance);

// The mark at plan distance d along the axis (slot 0), on the two layers;
// with atEnd a distance beyond the end marks the end point. The axis must be
// in plan measuring.
int drawStation(cTrafficDocCntx& context, AcDbObjectId& lineId, AcDbObjectId& labelId, double d,
                AcDbObjectId lineLayer, AcDbObjectId labelLayer, bool atEnd);

}  // namespace trf
