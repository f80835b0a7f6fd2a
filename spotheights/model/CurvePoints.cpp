/*
 * Reads plain points off curve entities for the geometry code. The entity overload of
 * arcCurvePoints asks an arc directly, and sends a 3D polyline through collectPolylineVertices to
 * the vector overload.
 */
#include "spotheights/model/CurvePoints.h"

#include "platform/cad/db/Arc.h"
#include "platform/cad/db/Polyline2d.h"

bool collectPolylineVertices(const AcDb3dPolyline* polyline, std::vector<AcGePoint3d>& out) {
  if (!polyline) return false;
  AcDbObjectIterator* it = polyline->vertexIterator();
  // A vertex that does not open is skipped. Positions are added behind what the vector already
  // holds, so pass it in empty.
  for (; it && !it->done(); it->step()) {
    AcDb3dPolylineVertex* vertex = nullptr;
    if (acdbOpenObject(vertex, it->objectId(), AcDb::kForRead) != Acad::eOk) continue;
    if (vertex->vertexType() != AcDb::k3dControlVertex) out.push_back(vertex->position());
    vertex->close();
  }
  delete it;
  return !out.empty();
}

bool arcCurvePoints(const std::vector<AcGePoint3d>& vertices, AcGePoint3d& start, AcGePoint3d& end,
                    AcGePoint3d& middle) {
  if (vertices.size() < 3) return false;
  start = vertices.front();
  end = vertices.back();
  // Integer division picks the later of two central vertices: 5 vertices give index 2, 4 give
  // index 2 as well.
  middle = vertices[vertices.size() / 2];
  return true;
}

bool arcCurvePoints(const AcDbEntity* curve, AcGePoint3d& start, AcGePoint3d& end, AcGePoint3d& middle) {
  if (const auto* arc = AcDbArc::cast(curve)) {
    double length = 0.0, endParam = 0.0;
    if (arc->getStartPoint(start) != Acad::eOk || arc->getEndPoint(end) != Acad::eOk ||
        arc->getEndParam(endParam) != Acad::eOk || arc->getDistAtParam(endParam, length) != Acad::eOk)
      return false;
    return arc->getPointAtDist(length * 0.5, middle) == Acad::eOk;
  }
  if (const auto* poly = AcDb3dPolyline::cast(curve)) {
    std::vector<AcGePoint3d> vertices;
    // The result can be ignored, because an empty list fails the three-vertex test next.
    collectPolylineVertices(poly, vertices);
    return arcCurvePoints(vertices, start, end, middle);
  }
  return false;
}
