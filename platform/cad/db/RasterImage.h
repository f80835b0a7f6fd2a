// Raster images: a placement (insertion point, u and v vectors of one
// pixel's size) of an image definition, with display settings and an
// optional clip boundary. The image file itself is not read.
#pragma once

#include "platform/cad/db/Entity.h"
#include "platform/cad/ge/Point2d.h"

class AcDbRasterImage : public AcDbEntity {
  OV_DB_DECLARE(AcDbRasterImage)

 public:
  AcDbRasterImage() = default;
  // The display flags (show, show unaligned and clip are set on a new image).
  enum ImageDisplayOpt { kShow = 1, kShowUnAligned = 2, kClip = 4, kTransparent = 8 };
  Acad::ErrorStatus setDisplayOpt(ImageDisplayOpt option, bool value);
  bool isSetDisplayOpt(ImageDisplayOpt option) const { return (display_ & option) != 0; }
  AcDbObjectId imageDefId() const { return imageDef_; }
  Acad::ErrorStatus setImageDefId(AcDbObjectId id);
  AcDbObjectId reactorId() const { return reactor_; }
  Acad::ErrorStatus setReactorId(AcDbObjectId id);
  void getOrientation(AcGePoint3d& origin, AcGeVector3d& u, AcGeVector3d& v) const;
  bool setOrientation(const AcGePoint3d& origin, const AcGeVector3d& u, const AcGeVector3d& v);
  AcGePoint2d imageSize() const { return {sizeX_, sizeY_}; }
  void ovSetImageSize(double x, double y) {
    sizeX_ = x;
    sizeY_ = y;
  }
  bool isClipped() const { return clipping_; }
  std::int8_t brightness() const { return static_cast<std::int8_t>(brightness_); }
  std::int8_t contrast() const { return static_cast<std::int8_t>(contrast_); }
  std::int8_t fade() const { return static_cast<std::int8_t>(fade_); }

  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  // The image's reactor goes and comes back with it, and its definition
  // stops and starts again listing the reactor, so that a saved drawing
  // names no reactor of an erased image.
  Acad::ErrorStatus erase(bool erasing = true) override;
  void ovVisitReferences(const ov::db::ReferenceVisitor& visit) override;

 private:
  int classVersion_ = 0;
  AcGePoint3d origin_;
  AcGeVector3d u_{1, 0, 0}, v_{0, 1, 0};
  double sizeX_ = 1, sizeY_ = 1;
  AcDbObjectId imageDef_;
  int display_ = 7;
  bool clipping_ = false;
  int brightness_ = 50, contrast_ = 50, fade_ = 0;
  AcDbObjectId reactor_;
  int clipType_ = 1;
  std::vector<AcGePoint2d> clip_;
};
