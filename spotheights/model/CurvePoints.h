// The points the spot-height geometry reads off a connection's curve: the
// vertices of a 3D polyline, and the start, end and middle of an arc curve
// (an arc entity, or a 3D polyline that follows a plan arc).
#pragma once

#include <vector>

#include "platform/cad/ge/Point3d.h"

class AcDb3dPolyline;
class AcDbEntity;

// The vertex positions of a 3D polyline, control vertices left out; true
// when there is at least one.
bool collectPolylineVertices(const AcDb3dPolyline* polyline, std::vector<AcGePoint3d>& out);

// An arc curve's start, end and middle. For an arc entity the middle lies
// halfway along it (measured to its end parameter, so an arc whose ends
// nearly meet still has its middle opposite the start); for a 3D polyline
// it is the middle vertex. False for any other entity and for a polyline of
// fewer than three vertices, which cannot describe an arc.
bool arcCurvePoints(const AcDbEntity* curve, AcGePoint3d& start, AcGePoint3d& end, AcGePoint3d& middle);
// The same from a polyline's vertices.
bool arcCurvePoints(const std::vector<AcGePoint3d>& vertices, AcGePoint3d& start, AcGePoint3d& end,
                    AcGePoint3d& middle);
