// The road axis of the standard cross-section: picking a line or polyline,
// bringing it into the plan as a lightweight polyline that the context
// owns (never in the drawing), the start and end station, and the cut of
// the plan axis to the range between them.
#pragma once

#include <memory>

#include "platform/cad/db/ObjectId.h"
#include "platform/cad/ge/Point3d.h"

class AcDbCurve;
class AcDbLine;
class AcDbPolyline;

namespace trf {

class cTrafficDocCntx;

// The whole pick: on success the axis, the stations and their texts.
void pickCrossSectionAxis(cTrafficDocCntx& context);
void releaseCrossSectionAxis(cTrafficDocCntx& context);

// A line or any polyline (keywords zweiPunkte/Hilfe/Ende).
bool selectAxisElement(AcDbObjectId& id, const char* helpSection, const char* helpKey);
// The plan polyline of an open curve, or nothing (arcs in a tilted plane,
// pieces that are not lines).
std::unique_ptr<AcDbPolyline> makePlanPolyline(const AcDbCurve& curve);
void appendLinePoints(AcDbPolyline& polyline, const AcDbLine& line, bool both);
// A station on the curve: typed (0 to its length), Enter for the default,
// or the point of the curve nearest a picked one. False on cancel.
bool getAxisStation(AcGePoint3d& point, double& station, const AcDbCurve& curve, const AcGePoint3d& base,
                    double defaultStation, const char* prompt);
// Cuts the polyline to the range, stations returned ascending. False
// without a polyline, with fewer than two vertices or an empty range.
bool trimAxisToStations(AcDbPolyline* polyline, double& from, double& to, AcGePoint3d& fromPoint,
                        AcGePoint3d& toPoint);

}  // namespace trf
