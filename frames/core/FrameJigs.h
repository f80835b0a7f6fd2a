// The frame module's drags: the display entity that draws entities not in
// the drawing, the map-area rectangle dragged to its height, and the
// viewport (with its outer border) placed on the sheet. Each jig lives for
// one drag: construct, DoIt, read the result, delete.
#pragma once

#include <string>
#include <vector>

#include "frames/core/FrameGeometry.h"
#include "platform/cad/db/Entity.h"
#include "platform/cad/db/ObjectId.h"
#include "platform/cad/ed/InputPoint.h"
#include "platform/cad/ed/Jig.h"
#include "platform/cad/ge/Point2d.h"

class AcDbPolyline;
class AcDbViewport;
class AcGiWorldDraw;
class CMapExternBorderData;
class CViewPortData;

// Draws a list of entities that are not in the drawing (not owned).
class CDummyEntity : public AcDbEntity {
 public:
  // Every listed entity through its own drawing; true.
  bool worldDraw(AcGiWorldDraw* mode) override;
  // Copies share the listed entities; they are not owned.
  OV_DB_COPYABLE(CDummyEntity)

  std::vector<AcDbEntity*> entities;
  AcDbObjectIdArray ids;  // read by OVEdJigDragEntyty only
};

// The map-area rectangle from two picked corners, its height dragged.
class COVMapJig : public AcEdJig {
 public:
  // Layer and colour from the viewport template (the current map's).
  COVMapJig(const AcGePoint2d& p1, const AcGePoint2d& p2, const CViewPortData& viewport);
  ~COVMapJig() override;
  // Appends the rectangle when the drag ends normally; else deletes it.
  void DoIt();
  DragStatus sampler() override;
  bool update() override;
  AcDbEntity* entity() const override;
  AcDbObjectId PolylineId() const { return id_; }

 private:
  AcGePoint2d p1_, p2_;
  double angle_ = 0;
  AcGeVector2d normal_;
  AcGePoint2d last_;
  AcDbPolyline* rectangle_ = nullptr;
  AcDbObjectId id_;
  CDummyEntity display_;
};

// A viewport of the template's sheet size and factor, with the outer
// border around it when given and enabled, placed by its border's lower
// left corner.
class OvVPortJig : public AcEdJig {
 public:
  OvVPortJig(const CViewPortData& viewport, const CMapExternBorderData* border);
  ~OvVPortJig() override;
  void SetPrompt(const std::string& prompt) { prompt_ = prompt; }
  // Drags; on success appends the viewport (marked OVAX_VERODUDUVU_VPORT)
  // and the border; on Escape appends nothing.
  void DoIt();
  DragStatus sampler() override;
  bool update() override;
  AcDbEntity* entity() const override;
  AcDbObjectId ViewportId() const { return viewportId_; }
  const AcGePoint3d& Point() const { return point_; }

 private:
  bool borderOn() const;
  const CViewPortData& template_;
  const CMapExternBorderData* border_;
  std::string prompt_;
  CDummyEntity display_;
  AcGePoint3d point_;
  AcDbViewport* viewport_ = nullptr;
  AcDbPolyline* outline_ = nullptr;
  double d_ = 0, W_ = 0, H_ = 0;
  AcDbObjectId viewportId_;
};

// Drags the drawing's entities listed by id in a display entity along with
// the cursor. No operation of the module uses it.
class OVEdJigDragEntyty : public AcEdJig {
 public:
  explicit OVEdJigDragEntyty(CDummyEntity& display) : display_(display) {}
  // Prompts TxtVPortPosition and drags; answers how the drag ended.
  DragStatus DoIt();
  DragStatus sampler() override;
  // Moves every listed entity by the cursor's step since the last sample.
  bool update() override;
  AcDbEntity* entity() const override { return &display_; }

 private:
  CDummyEntity& display_;
  AcGePoint3d previous_;  // the drawing's origin before the first sample
  AcGePoint3d current_;
};

// A point monitor that changes nothing and excludes nothing from object
// snaps. No operation of the module installs it.
class CInputPointMonitor : public AcEdInputPointMonitor {
 public:
  Acad::ErrorStatus monitorInputPoint(
      bool& appendToTooltipStr, char*& additionalTooltipString, AcGiViewportDraw* drawContext,
      AcApDocument* document, bool pointComputed, int history, const AcGePoint3d& lastPoint,
      const AcGePoint3d& rawPoint, const AcGePoint3d& grippedPoint, const AcGePoint3d& cartesianSnappedPoint,
      const AcGePoint3d& osnappedPoint, AcDb::OsnapMask osnapMask,
      const AcDbCustomOsnapModeArray& customOsnapModes, AcDb::OsnapMask osnapOverrides,
      const AcDbCustomOsnapModeArray& customOsnapOverrides, const AcDbObjectIdArray& apertureEntities,
      const AcDbObjectIdArrayArray& nestedApertureEntities, const AcGsMarkerArray& gsSelectionMark,
      const AcDbObjectIdArray& keyPointEntities, const AcDbObjectIdArrayArray& nestedKeyPointEntities,
      const AcGsMarkerArray& keyPointGsSelectionMark, const AcGeCurve3dPtrArray& alignmentPaths,
      const AcGePoint3d& computedPoint, const char* tooltipString) override;
  bool excludeFromOsnapCalculation(const AcDbObjectIdArray& nestedEntity, std::intptr_t gsMarker) override;
};

// Writes the frame viewport's extended data: a new entry (application
// registered) with the scale text, or on an existing entry only its last
// string replaced.
void SetViewportXData(AcDbEntity* viewport, const std::string& scaleText);
