// How the traffic constructions create, read, change and erase drawing
// objects in the working drawing: model space appends, polylines, picked
// lines and road edges, moved edge ends, texts along a line, groups with
// time-stamped names and the removal of preview objects and empty layers.
#pragma once

#include <functional>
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
// A circle's or an arc's centre (z = 0) and radius; false for anything else.
bool getCircleOrArc(double& radius, AcGePoint3d& centre, AcDbObjectId id);
// Moves the first (atEnd false) or last vertex of a line or polyline.
void moveCurveEnd(const AcGePoint3d& point, AcDbObjectId id, bool atEnd);
// An edge end a construction moved, and where it was.
struct MovedEnd {
  AcDbObjectId edge;
  bool atEnd = false;
  AcGePoint3d before;
};
// Moves the first or last vertex of a line or polyline to the plan point,
// raised onto the 3D line of its end segment, so that an edge keeps its own
// elevation, and notes where the vertex was. False (nothing moved, nothing
// noted) for any other kind.
bool tieCurveEnd(std::vector<MovedEnd>& moved, const AcGePoint3d& point, AcDbObjectId id, bool atEnd);
// Puts every moved end back exactly where it was, the last moved first.
void putBackEnds(const std::vector<MovedEnd>& moved);
// Erases the object; a group loses its members first (they stay).
void eraseEntity(AcDbObjectId id);
void eraseEntities(const std::vector<AcDbObjectId>& ids);
// What a keyword pick makes of a picked entity.
enum class PickVerdict { Take, Ignore, Bulged, WrongType };
using PickExaminer = std::function<PickVerdict(AcDbEntity* entity, const AcGePoint3d& picked)>;

// The pick of a line or polyline with the keywords zweiPunkte (a line from
// two points, examined like a pick), Hilfe (the help topic of the module
// title, section and key) and Ende. Refusals for arcs or a wrong polyline
// type are reported and the prompt repeats, as after a miss (its message
// with a line feed before it when feedBeforeMiss). False when ended or
// cancelled.
bool pickWithKeywords(AcDbObjectId& id, const std::string& helpTitle, const char* helpSection,
                      const char* helpKey, bool feedBeforeMiss, const PickExaminer& examine);
// The road-edge pick: a line, a polyline without arcs of the simple type.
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
// A hatch of a predefined pattern in model space, normal (0, 0, 1),
// elevation 0, style normal; each list of boundary objects is one external
// loop. The angle is set for patterns other than SOLID, the spacing only
// when above 0. The null id when it cannot be appended.
AcDbObjectId addHatch(const std::vector<std::vector<AcDbObjectId>>& loops, const char* pattern, double angle,
                      double spacing, bool associative);
// A reference of the block at the point with its colour (with its
// sub-entities) and rotation; null when the block id is not valid or model
// space cannot be opened.
void insertBlockRef(AcDbObjectId& id, const AcGePoint3d& point, AcDbObjectId block, int colour,
                    double rotation);
// Moves the objects to the bottom (top false) or the top of model space's draw order.
void moveToEnd(const std::vector<AcDbObjectId>& ids, bool top);
// A solid, not associative hatch in model space, normal (0, 0, 1),
// elevation 0; each list of boundary objects is one external loop, the
// outer first. The null id when model space cannot be opened.
AcDbObjectId addSolidHatch(const std::vector<std::vector<AcDbObjectId>>& loops);
// Moves the objects above (or below) the target in model space's draw order.
void moveInDrawOrder(const std::vector<AcDbObjectId>& ids, AcDbObjectId target, bool above);
// Erases those of the layers that nothing in the drawing references.
void purgeLayers(const std::vector<AcDbObjectId>& layerIds);
// The drawing's last entity (null when it has none).
AcDbObjectId lastEntity();
// The working drawing's current layer.
AcDbObjectId currentLayerId();
void setCurrentLayer(AcDbObjectId layer);

}  // namespace trf
