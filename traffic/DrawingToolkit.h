// How the traffic constructions create, read, change and erase drawing
// objects in the working drawing: model space appends, polylines, picked
// lines and road edges, moved edge ends, texts along a line, groups with
// time-stamped names and the removal of preview objects and empty layers.
#pragma once

#include <string>
#include <vector>

#include "platform/cad/db/ObjectId.h"
#include "platform/cad/ge/Point2d.h"
#include "platform/cad/ge/Point3d.h"
#include "platform/cad/ge/Vector3d.h"

class AcDbEntity;

namespace trf {

// Appends to model space and leaves the entity open for the caller; the id
// stays null (and the entity is the caller's) when model space cannot be opened.
void appendToModelSpace(AcDbObjectId& id, AcDbEntity* entity);
// An open or closed lightweight polyline from points and one bulge per vertex.
void addLwPolyline(AcDbObjectId& id, const std::vector<AcGePoint3d>& points,
                   const std::vector<double>& bulges, bool closed);
// A line from two picked points; false when either pick is not normal.
bool drawLineByTwoPoints(AcDbObjectId& id, const char* prompt1, const char* prompt2);
// A line's or an open polyline's first two and last two vertices (p3 the
// one before the last); a closed one shows a warning box.
bool getEndSegments(AcGePoint3d& p0, AcGePoint3d& p1, AcGePoint3d& p2, AcGePoint3d& p3, AcDbObjectId id);
// Moves the first (atEnd false) or last vertex of a line or polyline.
void moveCurveEnd(const AcGePoint3d& point, AcDbObjectId id, bool atEnd);
// Erases the object; a group loses its members first (they stay).
void eraseEntity(AcDbObjectId id);
void eraseEntities(const std::vector<AcDbObjectId>& ids);
// The road-edge pick with keywords zweiPunkte/Hilfe/Ende: a line, a
// polyline without arcs of the simple type; false when ended or cancelled.
bool selectReferenceLine(AcDbObjectId& id, const char* helpSection, const char* helpKey);
// A centred text on the middle of p-q along the line; upright turns a text
// that would read upside down.
void addTextAlongLine(AcDbObjectId& id, const AcGePoint3d& p, const AcGePoint3d& q, double height,
                      const std::string& text, int verticalMode, bool upright);
bool wcsToEcsPoint(AcGePoint2d& out, const AcGePoint3d& point, const AcGeVector3d& normal);
// prefix + local time "%Y%m%d%H%M%S" + "_" + a number 0 to 99 that no group
// of the drawing has yet.
std::string makeGroupName(const std::string& prefix);
void createGroup(AcDbObjectId& groupId, const std::vector<AcDbObjectId>& ids, const std::string& prefix);
void addToGroup(AcDbObjectId& groupId, AcDbObjectId current, const std::vector<AcDbObjectId>& ids,
                const std::string& prefix);
// Erases those of the layers that nothing in the drawing references.
void purgeLayers(const std::vector<AcDbObjectId>& layerIds);
// The working drawing's current layer.
AcDbObjectId currentLayerId();
void setCurrentLayer(AcDbObjectId layer);

}  // namespace trf
