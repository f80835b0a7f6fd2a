// Paper-space viewports: a window on the sheet (centre, width, height in
// paper units) through which model space is seen (view centre and view
// height in model units; their ratio is the custom scale).
#pragma once

#include "platform/cad/db/Entity.h"
#include "platform/cad/ge/Point2d.h"

class AcDbViewport : public AcDbEntity {
  OV_DB_DECLARE(AcDbViewport)

 public:
  AcDbViewport() = default;
  AcGePoint3d centerPoint() const { return center_; }
  Acad::ErrorStatus setCenterPoint(const AcGePoint3d& p);
  double width() const { return width_; }
  Acad::ErrorStatus setWidth(double w);
  double height() const { return height_; }
  Acad::ErrorStatus setHeight(double h);
  AcGePoint2d viewCenter() const { return {viewCenter_.x, viewCenter_.y}; }
  Acad::ErrorStatus setViewCenter(const AcGePoint2d& p);
  double viewHeight() const { return viewHeight_; }
  Acad::ErrorStatus setViewHeight(double h);
  AcGePoint3d viewTarget() const { return target_; }
  Acad::ErrorStatus setViewTarget(const AcGePoint3d& p);
  AcGeVector3d viewDirection() const { return direction_; }
  Acad::ErrorStatus setViewDirection(const AcGeVector3d& v);
  double twistAngle() const { return twist_; }
  Acad::ErrorStatus setTwistAngle(double a);
  // Paper units per model unit: height() / viewHeight().
  double customScale() const;
  Acad::ErrorStatus setCustomScale(double scale);
  int number() const { return number_; }
  bool isOn() const { return status_ > 0; }
  Acad::ErrorStatus setOn();
  Acad::ErrorStatus setOff();
  bool isNonRectClipOn() const { return (flags_ & 0x10000) != 0; }
  Acad::ErrorStatus setNonRectClipOn();
  Acad::ErrorStatus setNonRectClipOff();
  AcDbObjectId nonRectClipEntityId() const { return clipEntity_; }
  Acad::ErrorStatus setNonRectClipEntityId(AcDbObjectId id);
  bool isLocked() const { return (flags_ & 0x4000) != 0; }
  Acad::ErrorStatus setLocked();
  Acad::ErrorStatus setUnlocked();
  // The viewport's own user coordinate system (used while it is current
  // when saved with the viewport).
  bool isUcsSavedWithViewport() const { return ucsPerViewport_ != 0; }
  Acad::ErrorStatus setUcsPerViewport(bool saved);
  Acad::ErrorStatus setUcs(const AcGePoint3d& origin, const AcGeVector3d& xAxis, const AcGeVector3d& yAxis);
  Acad::ErrorStatus getUcs(AcGePoint3d& origin, AcGeVector3d& xAxis, AcGeVector3d& yAxis) const;
  // The coordinate-system icon shown, at the system's origin.
  bool isUcsIconAtOrigin() const { return (ucsIcon_ & 2) != 0; }
  Acad::ErrorStatus setUcsIconAtOrigin();
  const AcDbObjectIdArray& ovFrozenLayers() const { return frozenLayers_; }
  Acad::ErrorStatus updateDisplay() const { return Acad::eOk; }

  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  // Its outline on the sheet.
  bool worldDraw(AcGiWorldDraw* mode) override;
  void ovVisitReferences(const ov::db::ReferenceVisitor& visit) override;
  Acad::ErrorStatus ovBecameResident() override;

 private:
  AcGePoint3d center_;
  double width_ = 0.0, height_ = 0.0;
  int status_ = 1;
  int number_ = 0;
  AcGePoint3d viewCenter_;
  AcGePoint3d snapBase_;
  AcGePoint3d snapSpacing_{10, 10, 0};
  AcGePoint3d gridSpacing_{10, 10, 0};
  AcGeVector3d direction_{0, 0, 1};
  AcGePoint3d target_;
  double lensLength_ = 50.0;
  double frontClip_ = 0.0, backClip_ = 0.0;
  double viewHeight_ = 1.0;
  double snapAngle_ = 0.0;
  double twist_ = 0.0;
  int circleSides_ = 1000;
  AcDbObjectIdArray frozenLayers_;
  int flags_ = 0x8060;
  AcDbObjectId clipEntity_;
  std::string plotStyleSheet_;
  int renderMode_ = 0;
  int ucsPerViewport_ = 0;
  int ucsIcon_ = 0;
  AcGePoint3d ucsOrigin_;
  AcGeVector3d ucsX_{1, 0, 0}, ucsY_{0, 1, 0};
  int orthoType_ = 0;
  double elevation_ = 0.0;
};
