// The module's object snaps: "POINTend" to a spot height's point block,
// "CONNECTIONend" onto a connection's curve and "PERPend", the foot of the
// plan perpendicular from the last point on a straight connection, with its
// height there.
#pragma once

#include <string>

class AcDbCustomOsnapMode;
class AcDbObjectId;

void activatePointOsnap();
void activateConnectionOsnap();
void activatePerpOsnap();
void deactivatePointOsnap();
void deactivateConnectionOsnap();
void deactivatePerpOsnap();

// The three snap modes, made once when the module loads.
AcDbCustomOsnapMode* newPointOsnapMode(const std::string& tooltip);
AcDbCustomOsnapMode* newConnectionOsnapMode(const std::string& tooltip);
AcDbCustomOsnapMode* newPerpOsnapMode(const std::string& tooltip);

// Index of the first connection whose drawn curve is the object; -1 when none.
int connectionIndexOfCurve(AcDbObjectId id);

// Module unload: the protocol classes and their extensions leave the host.
void releaseOsnapClasses();
