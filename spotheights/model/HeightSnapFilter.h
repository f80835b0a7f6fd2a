// The height-snap input filter: with an object snap in effect on a spot
// height or a connection, the picked point gets the object's insertion
// point, its centre, or the height of the connection at the picked plan
// position.
#pragma once

#include "platform/cad/ed/InputPoint.h"

class CHeightSnapFilter : public AcEdInputPointFilter {
 public:
  Acad::ErrorStatus processInputPoint(
      bool& changedPoint, AcGePoint3d& newPoint, bool& displayOsnapGlyph, bool& changedTooltipStr,
      char*& newTooltipString, bool& retry, AcGiViewportDraw* drawContext, AcApDocument* document,
      bool pointComputed, int history, const AcGePoint3d& lastPoint, const AcGePoint3d& rawPoint,
      const AcGePoint3d& grippedPoint, const AcGePoint3d& cartesianSnappedPoint,
      const AcGePoint3d& osnappedPoint, AcDb::OsnapMask osnapMask,
      const AcDbCustomOsnapModeArray& customOsnapModes, AcDb::OsnapMask osnapOverrides,
      const AcDbCustomOsnapModeArray& customOsnapOverrides, const AcDbObjectIdArray& apertureEntities,
      const AcDbObjectIdArrayArray& nestedApertureEntities, const AcGsMarkerArray& gsSelectionMark,
      const AcDbObjectIdArray& keyPointEntities, const AcDbObjectIdArrayArray& nestedKeyPointEntities,
      const AcGsMarkerArray& keyPointGsSelectionMark, const AcGeCurve3dPtrArray& alignmentPaths,
      const AcGePoint3d& computedPoint, const char* tooltipString) override;

  bool adjustPoint(AcGePoint3d& point, int osnapMask, AcDbObjectIdArrayArray nested, AcGsMarkerArray markers);
};

extern CHeightSnapFilter g_heightSnapFilter;
