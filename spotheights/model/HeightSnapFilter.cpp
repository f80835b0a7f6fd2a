/*
 * Refines a snapped pick using the slope model. processInputPoint takes over the point the editor
 * computed and passes it to adjustPoint, which walks the nested aperture entities and acts on
 * those the current model knows as a point or a connection. The snap mask decides whether such an
 * entity is asked for its own snap point or is cut by a vertical line to get a height. The result
 * goes back to the editor through newPoint and changedPoint.
 */
#include "spotheights/model/HeightSnapFilter.h"

#include "platform/cad/db/Entity.h"
#include "platform/cad/db/Line.h"
#include "spotheights/model/SlopeModel.h"

CHeightSnapFilter g_heightSnapFilter;

namespace {
constexpr int kMaskCentre = 4;
constexpr int kMaskIntersection = 0x20;
constexpr int kMaskInsertion = 0x40;
constexpr int kModeCentre = 3;
constexpr int kModeInsertion = 7;
}  // namespace

Acad::ErrorStatus CHeightSnapFilter::processInputPoint(
    bool& changedPoint, AcGePoint3d& newPoint, bool& displayOsnapGlyph, bool&, char*&, bool&,
    AcGiViewportDraw*, AcApDocument*, bool pointComputed, int, const AcGePoint3d&, const AcGePoint3d&,
    const AcGePoint3d&, const AcGePoint3d&, const AcGePoint3d&, AcDb::OsnapMask osnapMask,
    const AcDbCustomOsnapModeArray&, AcDb::OsnapMask, const AcDbCustomOsnapModeArray&,
    const AcDbObjectIdArray&, const AcDbObjectIdArrayArray& nestedApertureEntities,
    const AcGsMarkerArray& gsSelectionMark, const AcDbObjectIdArray&, const AcDbObjectIdArrayArray&,
    const AcGsMarkerArray&, const AcGeCurve3dPtrArray&, const AcGePoint3d& computedPoint, const char*) {
  if (!pointComputed || static_cast<int>(osnapMask) == 0) return Acad::eOk;
  newPoint = computedPoint;
  if (adjustPoint(newPoint, static_cast<int>(osnapMask), nestedApertureEntities, gsSelectionMark)) {
    changedPoint = true;
    displayOsnapGlyph = true;
  }
  return Acad::eOk;
}

bool CHeightSnapFilter::adjustPoint(AcGePoint3d& point, int mask, AcDbObjectIdArrayArray nested,
                                    AcGsMarkerArray markers) {
  // An intersection snap wins over any other bit in the mask: the point stays as computed and
  // changedPoint is not set.
  if (mask & kMaskIntersection) return false;
  const CSlopeModel* model = currentModel();
  if (!model) return true;
  AcDbXline vertical;
  vertical.setBasePoint(point);
  vertical.setUnitDir(AcGeVector3d(0.0, 0.0, 1.0));
  for (std::size_t i = 0; i < nested.size(); ++i) {
    if (nested[i].empty()) continue;
    const AcDbObjectId id = nested[i].front();
    // A negative index means the model does not hold the entity, so foreign geometry under the
    // aperture is passed over.
    if (model->indexOfPoint(id) < 0 && model->indexOfConnectionByLine(id) < 0) continue;
    AcDbEntity* entity = nullptr;
    if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk) continue;
    const std::intptr_t marker = i < markers.size() ? markers[i] : 0;
    // Insertion goes before centre: mask 0x44 gives mode 7, 0x04 gives mode 3, and 0x01 gives 0,
    // which leads to the vertical cut below.
    const int mode = (mask & kMaskInsertion) ? kModeInsertion : ((mask & kMaskCentre) ? kModeCentre : 0);
    if (mode != 0) {
      AcGePoint3dArray snaps;
      AcDbIntArray ids;
      entity->getOsnapPoints(static_cast<AcDb::OsnapMode>(mode), marker, point, AcGePoint3d(), AcGeMatrix3d(),
                             snaps, ids);
      if (!snaps.empty()) point = snaps.front();
      entity->close();
      return true;
    }
    AcGePoint3dArray crossings;
    entity->intersectWith(&vertical, AcDb::kOnBothOperands, crossings);
    entity->close();
    if (!crossings.empty()) {
      // Only z is replaced, so the plan position stays as picked. On a line from (0,0,10) to
      // (10,0,20), a pick at (5,0,0) becomes (5,0,15).
      point.z = crossings.front().z;
      return true;
    }
  }
  return true;
}
