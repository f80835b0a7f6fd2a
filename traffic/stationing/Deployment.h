// The stationing command: its settings and two layers, the three actions
// the dialog loop starts (stations at an interval, at a picked point, at a
// typed distance) and the small value inputs of the loop.
#pragma once

#include <cstdint>

namespace trf {

class cTrafficDocCntx;

void readDeploySettings(cTrafficDocCntx& context);
void writeDeploySettings(cTrafficDocCntx& context);
void initDeployLayers(cTrafficDocCntx& context);

// Marks from the axis start at every interval (and at the end when asked);
// a failed mark takes back everything the action drew.
void applyStationInterval(cTrafficDocCntx& context);
// One mark at a point picked on the axis.
void stationPickedPoint(cTrafficDocCntx& context);
// One mark at the typed station.
void stationInputValue(cTrafficDocCntx& context);

// The interval from two picked points; true when taken.
bool pickStationInterval(double& interval);
// A cross-line length from two picked points.
void pickCrossLineLength(double& length, bool left);
// The label height from the outside text-height module.
void getDeployTextHeight(double& height, std::uint32_t colour);
// The dialog loop (the dialog is DeploymentDialog's).
void runDeployDialog(cTrafficDocCntx& context);

}  // namespace trf
