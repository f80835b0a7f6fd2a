// The drawing interface an entity draws itself through. The editor hands
// out a concrete one (platform/cad/ed/Gi.h) that records every primitive
// as transient graphics; the database only draws through it.
#pragma once

#include <cstdint>

#include "platform/cad/ge/Point3d.h"
#include "platform/cad/ge/Vector3d.h"

enum AcGiArcType { kAcGiArcSimple = 0, kAcGiArcSector = 1, kAcGiArcChord = 2 };

// The primitives a drawable may draw.
class AcGiGeometry {
 public:
  virtual ~AcGiGeometry() = default;
  virtual bool circle(const AcGePoint3d& center, double radius, const AcGeVector3d& normal) const = 0;
  virtual bool circularArc(const AcGePoint3d& center, double radius, const AcGeVector3d& normal,
                           const AcGeVector3d& startVector, double sweepAngle,
                           AcGiArcType arcType = kAcGiArcSimple) const = 0;
  virtual bool polyline(std::uint32_t nbPoints, const AcGePoint3d* points,
                        const AcGeVector3d* normal = nullptr, std::intptr_t baseSubEntMarker = -1) const = 0;
  virtual bool polygon(std::uint32_t nbPoints, const AcGePoint3d* points) const = 0;
};

using AcGiWorldGeometry = AcGiGeometry;
using AcGiViewportGeometry = AcGiGeometry;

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
  virtual AcGiGeometry& geometry() const = 0;
  AcGiSubEntityTraits& subEntityTraits() const { return traits_; }

 private:
  mutable AcGiSubEntityTraits traits_;
};

class AcGiViewportDraw;

class AcGiDrawable {
 public:
  virtual ~AcGiDrawable() = default;
  virtual bool worldDraw(AcGiWorldDraw*) { return false; }
  virtual void viewportDraw(AcGiViewportDraw*) {}
};
