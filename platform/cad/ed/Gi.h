// The drawing the host hands to things it displays: glyphs of object snaps
// draw through an AcGiViewportDraw, a jig's entity through an
// OvTranscriptWorldDraw. Nothing is shown here: every primitive is recorded
// in the transcript as transient graphics.
#pragma once

#include <cstdint>

#include "platform/cad/db/ErrorStatus.h"
#include "platform/cad/db/WorldDraw.h"
#include "platform/cad/ge/Point2d.h"
#include "platform/cad/ge/Point3d.h"
#include "platform/cad/ge/Vector3d.h"

// The editor's drawing: every primitive goes to the transcript.
class OvTranscriptGeometry : public AcGiGeometry {
 public:
  bool circle(const AcGePoint3d& center, double radius, const AcGeVector3d& normal) const override;
  bool circularArc(const AcGePoint3d& center, double radius, const AcGeVector3d& normal,
                   const AcGeVector3d& startVector, double sweepAngle,
                   AcGiArcType arcType = kAcGiArcSimple) const override;
  bool polyline(std::uint32_t nbPoints, const AcGePoint3d* points, const AcGeVector3d* normal = nullptr,
                std::intptr_t baseSubEntMarker = -1) const override;
  bool polygon(std::uint32_t nbPoints, const AcGePoint3d* points) const override;
};

// The view a drawable is drawn in: the host's current view (VIEWSIZE units
// high on a SCREENSIZE pixel screen).
class AcGiViewport {
 public:
  // Pixels covered by one drawing unit in x and y at a point.
  void getNumPixelsInUnitSquare(const AcGePoint3d& givenWorldpt, AcGePoint2d& pixelArea,
                                bool includePerspective = true) const;
  AcGeVector3d viewDir() const { return AcGeVector3d(0, 0, 1); }
};

// A world drawing that the host shows as transient graphics (a jig's
// entity while it is dragged).
class OvTranscriptWorldDraw : public AcGiWorldDraw {
 public:
  AcGiGeometry& geometry() const override { return geometry_; }

 private:
  mutable OvTranscriptGeometry geometry_;
};

class AcGiViewportDraw : public OvTranscriptWorldDraw {
 public:
  AcGiViewport& viewport() const { return viewport_; }

 private:
  mutable AcGiViewport viewport_;
};

// The marker an object snap shows at its point.
class AcGiGlyph : public AcGiDrawable {
 public:
  virtual Acad::ErrorStatus setLocation(const AcGePoint3d& dcsPoint) = 0;
};
