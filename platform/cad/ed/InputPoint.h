// Input-point filters and monitors: a document's point input passes every
// computed point (a pick, snapped or not) to its registered filter, which
// may replace it, and then to its monitors, which only watch.
//
// The host calls them for picks (not for typed coordinates). The arguments
// the host fills here: document, pointComputed (true), history, last point,
// raw point, the object-snapped point and mask (0 without a snap), the
// custom modes in force, the entities under the aperture (each also as a
// one-element nested path) with their selection markers, and the computed
// point. Key points, alignment paths and the gripped point are not tracked
// here and come empty (the gripped point equals the raw point).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/cad/db/ErrorStatus.h"
#include "platform/cad/db/ObjectId.h"
#include "platform/cad/ed/Osnap.h"
#include "platform/cad/ge/Point3d.h"

class AcApDocument;
class AcGeCurve3d;
class AcGiViewportDraw;

using AcDbObjectIdArrayArray = std::vector<AcDbObjectIdArray>;
using AcGsMarkerArray = std::vector<std::intptr_t>;
using AcDbCustomOsnapModeArray = std::vector<AcDbCustomOsnapMode*>;
using AcGeCurve3dPtrArray = std::vector<AcGeCurve3d*>;

// History bits of a point (what the host did to get it).
namespace Acad {
enum PointHistory {
  eTablet = 0x0001,
  eNotDigitizer = 0x0002,
  eLastPt = 0x0004,
  eGripped = 0x0008,
  eCartSnapped = 0x0010,
  eOrtho = 0x0020,
  eCyclingPt = 0x0040,
  eOsnapped = 0x0080,
  ePolarAngle = 0x0100,
  eAligned = 0x0400,
  eAppFiltered = 0x0800,
  eForcedPick = 0x1000,
  ePickMask = 0x1003,
  eDidNotPick = 0x0000,
  eUsedPickBox = 0x0001,
  eUsedOsnapBox = 0x0002,
  ePickAborted = 0x0003,
};
}  // namespace Acad

class AcEdInputPointFilter {
 public:
  virtual ~AcEdInputPointFilter() = default;
  virtual Acad::ErrorStatus processInputPoint(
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
      const AcGePoint3d& computedPoint, const char* tooltipString) = 0;
  // The filter that was registered before this one takes over when this one
  // is revoked; the base answers the filter itself.
  virtual AcEdInputPointFilter* revokeInputFilter(AcEdInputPointFilter* to) { return to; }
};

class AcEdInputPointMonitor {
 public:
  virtual ~AcEdInputPointMonitor() = default;
  virtual Acad::ErrorStatus monitorInputPoint(
      bool& appendToTooltipStr, char*& additionalTooltipString, AcGiViewportDraw* drawContext,
      AcApDocument* document, bool pointComputed, int history, const AcGePoint3d& lastPoint,
      const AcGePoint3d& rawPoint, const AcGePoint3d& grippedPoint, const AcGePoint3d& cartesianSnappedPoint,
      const AcGePoint3d& osnappedPoint, AcDb::OsnapMask osnapMask,
      const AcDbCustomOsnapModeArray& customOsnapModes, AcDb::OsnapMask osnapOverrides,
      const AcDbCustomOsnapModeArray& customOsnapOverrides, const AcDbObjectIdArray& apertureEntities,
      const AcDbObjectIdArrayArray& nestedApertureEntities, const AcGsMarkerArray& gsSelectionMark,
      const AcDbObjectIdArray& keyPointEntities, const AcDbObjectIdArrayArray& nestedKeyPointEntities,
      const AcGsMarkerArray& keyPointGsSelectionMark, const AcGeCurve3dPtrArray& alignmentPaths,
      const AcGePoint3d& computedPoint, const char* tooltipString) = 0;
  // Entities the monitor wants left out of snap calculations (none here).
  virtual bool excludeFromOsnapCalculation(const AcDbObjectIdArray& /*nestedEntity*/,
                                           std::intptr_t /*gsMarker*/) {
    return false;
  }
};

// One per document.
class AcEdInputPointManager {
 public:
  // One filter at a time: a second registration answers eInvalidInput
  // unless the first is revoked.
  Acad::ErrorStatus registerPointFilter(AcEdInputPointFilter* filter);
  Acad::ErrorStatus revokePointFilter();
  AcEdInputPointFilter* currentPointFilter() const { return filter_; }
  Acad::ErrorStatus addPointMonitor(AcEdInputPointMonitor* monitor);
  Acad::ErrorStatus removePointMonitor(AcEdInputPointMonitor* monitor);
  const std::vector<AcEdInputPointMonitor*>& ovMonitors() const { return monitors_; }

  // The host's input controls of the cursor (kept, not acted on).
  Acad::ErrorStatus turnOnForcedPick() {
    ++forcedPick_;
    return Acad::eOk;
  }
  Acad::ErrorStatus turnOffForcedPick() {
    --forcedPick_;
    return Acad::eOk;
  }
  int forcedPickCount() const { return forcedPick_; }

 private:
  AcEdInputPointFilter* filter_ = nullptr;
  std::vector<AcEdInputPointMonitor*> monitors_;
  int forcedPick_ = 0;
};
