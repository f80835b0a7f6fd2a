// A connection between two spot heights (CSlopeConnection): the positions it
// joins and the entities that draw it (curve, slope arrow, slope text,
// distance text, flat projection), owned by the drawing's model.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/cad/db/ObjectId.h"
#include "platform/cad/ge/Point2d.h"
#include "platform/cad/ge/Point3d.h"
#include "spotheights/model/IndexedList.h"

class AcDb3dPolyline;
class AcDbCurve;
class AcDbEntity;
class AcDbLine;
class AcDbPolyline;
class AcDbText;
class AcGeCircArc3d;
class CSlopePoint;

class CSlopeConnection {
 public:
  CSlopeConnection();
  CSlopeConnection(const CSlopeConnection&) = delete;
  CSlopeConnection& operator=(const CSlopeConnection&) = delete;

  // 0 the start, 1 the end, 2 the arc's middle.
  void setPoint(int index, const AcGePoint3d& p);
  AcGePoint3d endPoint(int index) const { return index == 0 ? m_startPos : m_endPos; }
  const AcGePoint3d& startPos() const { return m_startPos; }
  const AcGePoint3d& endPos() const { return m_endPos; }
  void setArcMidPoint(const AcGePoint3d& p) { m_arcMidPos = p; }
  AcDbObjectId lineId() const { return m_lineId; }
  AcDbObjectId arcId() const { return m_arcId; }
  AcDbObjectId arrowId() const { return m_arrowId; }
  AcDbObjectId slopeTextId() const { return m_slopeTextId; }
  AcDbObjectId distanceTextId() const { return m_distanceTextId; }
  AcDbObjectId projectionId() const { return m_projectionId; }
  void setLineId(AcDbObjectId id) { m_lineId = id; }
  void setArcId(AcDbObjectId id) { m_arcId = id; }
  void setArrowId(AcDbObjectId id) { m_arrowId = id; }
  void setSlopeTextId(AcDbObjectId id) { m_slopeTextId = id; }
  void setDistanceTextId(AcDbObjectId id) { m_distanceTextId = id; }
  void setProjectionId(AcDbObjectId id) { m_projectionId = id; }
  // The drawn curve: the arc when the arc flag is set, else the line.
  AcDbObjectId curveId() const { return m_isArc ? m_arcId : m_lineId; }
  bool isArc() const { return m_isArc; }
  void setArc(bool arc);

  bool highlight();
  bool unhighlight();

  // The drawing as a whole (SlopeConnection.cpp): creates or updates every
  // entity from the record and the settings.
  bool updateDrawing();
  bool updateGeometry(AcDbLine* line, AcDbPolyline* arrow, AcDbText* slopeText, AcDbText* distanceText,
                      AcDbObjectId& arcId);
  bool createMissingEntities();

  // The curve, its split and the flat projection (SlopeConnectionCurve.cpp).
  bool buildCurve(AcDbObjectId& curveId, AcGePoint3d start, AcGePoint3d end, const AcGePoint3d& third,
                  double rise);
  static bool segmentArc(std::vector<AcGePoint3d>& out, const AcGePoint3d& start, const AcGePoint3d& end,
                         const AcGeCircArc3d& planArc, double rise);
  static bool keepFirstVertex(AcDb3dPolyline* polyline);
  bool splitCurve(AcDbCurve* curve, AcGePoint3d& splitPoint, AcDbObjectId& first, AcDbObjectId& second,
                  double rise);
  bool updateProjection();

  // The slope arrow (SlopeConnectionArrow.cpp).
  bool computeArrowPoints();
  static bool buildArcArrow(const AcGePoint2d& high, const AcGePoint2d& low, double sagitta, double along,
                            double aside, AcDbPolyline& polyline, std::uint32_t type);
  void scaleArrow(AcDbPolyline* arrow);

  // The slope and distance texts (SlopeConnectionTexts.cpp).
  std::string annotationText(int which) const;
  bool placeText(AcGePoint3d& position, double& rotation, int which, double offset) const;

  // Its place in the model's list and in the list's index by position.
  IndexSlot m_slot;
  std::vector<CSlopePoint*> m_points;
  AcGePoint3d m_slopeTextPosition;
  AcGePoint3d m_distanceTextPosition;
  double m_slopeTextRotation = 0.0;
  double m_distanceTextRotation = 0.0;
  bool m_keepSlopeTextPos = false;
  bool m_keepDistanceTextPos = false;
  AcGePoint3d m_prevStart;
  AcGePoint3d m_prevEnd;
  AcGePoint3d m_prevMiddle;
  AcGePoint3d m_arcMidPos;
  double m_sagitta = 0.0;
  AcGePoint3d m_curveMiddle;
  AcDbObjectId m_lineId;
  AcDbObjectId m_arcId;
  AcDbObjectId m_arrowId;
  AcDbObjectId m_slopeTextId;
  AcDbObjectId m_distanceTextId;
  AcDbObjectId m_projectionId;
  std::int32_t m_arrowVertexCount = 3;
  std::vector<AcGePoint2d> m_arrowPoints;
  std::vector<double> m_arrowBulges;
  std::int32_t m_fallDirection = 0;
  const double m_arrowLength = 1.0;
  const double m_headLength = 0.3;
  const double m_headHalfWidth = 0.1;

 private:
  // The ends and the arc flag are what the model's index files a
  // connection by: they change through setPoint and setArc only.
  bool m_isArc = false;
  AcGePoint3d m_startPos;
  AcGePoint3d m_endPos;

  // The text step of updateGeometry: strings, heights, styles and places
  // (SlopeConnectionTexts.cpp).
  void updateTexts(AcDbText* slopeText, AcDbText* distanceText);
  // Moves a text that keeps its place along with the connection.
  void placeKeptText(AcDbText* text) const;
};

// The box a connection is filed by in the model's index: its ends' box in
// plan, none for an arc (its curve lives in the drawing).
PlanBox planBoxOf(const CSlopeConnection& c);

// The arrow's vertex count of an arrow type (3, 6, 4); fallback for others.
int arrowVertexCount(std::uint32_t arrowType, int fallback);

// The position lies on the connection's curve: the segment between its
// ends, or the arc (through its ends and its middle) or 3D polyline of an
// arc connection, the polyline with its own tolerance.
bool connectionContains(const CSlopeConnection* c, const AcGePoint3d& position, double polylineTolerance);

// False when the position lies farther than the tolerance outside the box
// of the segment between a and b (in plan when plan is set): then it cannot
// lie on the segment. Look-ups over every connection of a model ask this
// first and build the segment only for the few that pass.
bool mayLieOnSegment(const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint3d& position,
                     double tolerance, bool plan);
