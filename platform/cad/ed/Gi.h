// The drawing interface the host hands to things it displays: glyphs of
// object snaps draw through an AcGiViewportDraw. Nothing is shown here:
// every primitive is recorded in the transcript as transient graphics.
#pragma once

#include <cstdint>

#include "platform/cad/db/ErrorStatus.h"
#include "platform/cad/ge/Point2d.h"
#include "platform/cad/ge/Point3d.h"
#include "platform/cad/ge/Vector3d.h"

enum AcGiArcType { kAcGiArcSimple = 0, kAcGiArcSector = 1, kAcGiArcChord = 2 };

// The primitives a drawable may draw.
class AcGiGeometry {
 public:
  virtual ~AcGiGeometry() = default;
  bool circle(const AcGePoint3d& center, double radius, const AcGeVector3d& normal) const;
  bool circularArc(const AcGePoint3d& center, double radius, const AcGeVector3d& normal,
                   const AcGeVector3d& startVector, double sweepAngle,
                   AcGiArcType arcType = kAcGiArcSimple) const;
  bool polyline(std::uint32_t nbPoints, const AcGePoint3d* points, const AcGeVector3d* normal = nullptr,
                std::intptr_t baseSubEntMarker = -1) const;
  bool polygon(std::uint32_t nbPoints, const AcGePoint3d* points) const;
};

using AcGiWorldGeometry = AcGiGeometry;
using AcGiViewportGeometry = AcGiGeometry;

// The view a drawable is drawn in: the host's current view (VIEWSIZE units
// high on a SCREENSIZE pixel screen).
class AcGiViewport {
 public:
  // Pixels covered by one drawing unit in x and y at a point.
  void getNumPixelsInUnitSquare(const AcGePoint3d& givenWorldpt, AcGePoint2d& pixelArea,
                                bool includePerspective = true) const;
  AcGeVector3d viewDir() const { return AcGeVector3d(0, 0, 1); }
};

class AcGiSubEntityTraits {
 public:
  void setColor(std::uint16_t color) { color_ = color; }
  std::uint16_t color() const { return color_; }

 private:
  std::uint16_t color_ = 256;
};

class AcGiWorldDraw {
 public:
  virtual ~AcGiWorldDraw() = default;
  AcGiGeometry& geometry() const { return geometry_; }
  AcGiSubEntityTraits& subEntityTraits() const { return traits_; }

 private:
  mutable AcGiGeometry geometry_;
  mutable AcGiSubEntityTraits traits_;
};

class AcGiViewportDraw : public AcGiWorldDraw {
 public:
  AcGiViewport& viewport() const { return viewport_; }

 private:
  mutable AcGiViewport viewport_;
};

class AcGiDrawable {
 public:
  virtual ~AcGiDrawable() = default;
  virtual bool worldDraw(AcGiWorldDraw*) { return false; }
  virtual void viewportDraw(AcGiViewportDraw*) {}
};

// The marker an object snap shows at its point.
class AcGiGlyph : public AcGiDrawable {
 public:
  virtual Acad::ErrorStatus setLocation(const AcGePoint3d& dcsPoint) = 0;
};
