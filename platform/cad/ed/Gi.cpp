#include "platform/cad/ed/Gi.h"

#include <string>

#include "platform/base/Transcript.h"
#include "platform/cad/ed/Graphics.h"
#include "platform/cad/ed/HostVars.h"
#include "platform/cad/ed/InputText.h"

namespace {

std::string text(const AcGePoint3d& p) { return ov::input::formatPoint(ov::input::Point3{p.x, p.y, p.z}); }

}  // namespace

bool OvTranscriptGeometry::circle(const AcGePoint3d& center, double radius, const AcGeVector3d&) const {
  ov::recordGraphics("circle " + text(center) + " radius " + ov::input::formatReal(radius));
  return false;
}

bool OvTranscriptGeometry::circularArc(const AcGePoint3d& center, double radius, const AcGeVector3d&,
                                       const AcGeVector3d&, double sweepAngle, AcGiArcType) const {
  ov::recordGraphics("arc " + text(center) + " radius " + ov::input::formatReal(radius) + " sweep " +
                     ov::input::formatReal(sweepAngle));
  return false;
}

bool OvTranscriptGeometry::polyline(std::uint32_t nbPoints, const AcGePoint3d* points, const AcGeVector3d*,
                                    std::intptr_t) const {
  std::string line = "polyline";
  for (std::uint32_t i = 0; points && i < nbPoints; ++i) line += " " + text(points[i]);
  ov::recordGraphics(line);
  return false;
}

bool OvTranscriptGeometry::polygon(std::uint32_t nbPoints, const AcGePoint3d* points) const {
  std::string line = "polygon";
  for (std::uint32_t i = 0; points && i < nbPoints; ++i) line += " " + text(points[i]);
  ov::recordGraphics(line);
  return false;
}

void AcGiViewport::getNumPixelsInUnitSquare(const AcGePoint3d&, AcGePoint2d& pixelArea, bool) const {
  const double viewSize = ov::hostvars::real("VIEWSIZE", 297.0);
  const ov::input::Point3 screen = ov::hostvars::point("SCREENSIZE");
  const double perUnit = viewSize > 0 ? (screen.y > 0 ? screen.y : 900.0) / viewSize : 1.0;
  pixelArea = AcGePoint2d(perUnit, perUnit);
}
