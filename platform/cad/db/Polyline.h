// AcDbPolyline: the lightweight polyline, a planar chain of 2D vertices
// (in its plane's coordinates, at one elevation) whose segments are
// straight or circular by their bulge (tan of a quarter of the arc's
// angle, positive counter-clockwise).
#pragma once

#include "platform/cad/db/Curve.h"
#include "platform/cad/db/FiniteInput.h"
#include "platform/cad/ge/Point2d.h"

class AcDb2dPolyline;

class AcDbPolyline : public AcDbCurve {
  OV_DB_DECLARE(AcDbPolyline)

 public:
  AcDbPolyline() = default;
  explicit AcDbPolyline(unsigned numVertices) { vertices_.reserve(numVertices); }

  unsigned numVerts() const { return static_cast<unsigned>(vertices_.size()); }
  // Inserts a vertex before index (index == numVerts() appends).
  Acad::ErrorStatus addVertexAt(unsigned index, const AcGePoint2d& point, double bulge = 0.0,
                                double startWidth = -1.0, double endWidth = -1.0);
  Acad::ErrorStatus removeVertexAt(unsigned index);
  Acad::ErrorStatus getPointAt(unsigned index, AcGePoint2d& point) const;
  // The vertex in world coordinates.
  Acad::ErrorStatus getPointAt(unsigned index, AcGePoint3d& point) const;
  Acad::ErrorStatus setPointAt(unsigned index, const AcGePoint2d& point);
  Acad::ErrorStatus getBulgeAt(unsigned index, double& bulge) const;
  Acad::ErrorStatus setBulgeAt(unsigned index, double bulge);
  Acad::ErrorStatus getWidthsAt(unsigned index, double& startWidth, double& endWidth) const;
  Acad::ErrorStatus setWidthsAt(unsigned index, double startWidth, double endWidth);
  bool hasBulges() const;
  bool hasWidth() const;
  Acad::ErrorStatus getConstantWidth(double& width) const;
  Acad::ErrorStatus setConstantWidth(double width);
  bool isClosed() const override { return closed_; }
  Acad::ErrorStatus getOsnapPoints(AcDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark,
                                   const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                   const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                   AcDbIntArray& geomIds) const override;
  void setClosed(bool closed) { closed_ = closed; }
  bool hasPlinegen() const { return plinegen_; }
  void setPlinegen(bool on) { plinegen_ = on; }
  double elevation() const { return elevation_; }
  void setElevation(double elevation) { elevation_ = elevation; }
  double thickness() const { return thickness_; }
  Acad::ErrorStatus setThickness(double t) {
    if (!ov::db::allFiniteInput(t)) return Acad::eInvalidInput;
    thickness_ = t;
    return Acad::eOk;
  }
  AcGeVector3d normal() const { return normal_; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& n);
  bool isOnlyLines() const { return !hasBulges(); }
  // Takes the vertices of a simple or fit-curve 2D polyline (the source is
  // not changed; the new polyline does not take over its id).
  Acad::ErrorStatus convertFrom(AcDbEntity*& source, bool transferId = true);

  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  // Its vertices as one chain (arcs by their ends), closed when flagged.
  bool worldDraw(AcGiWorldDraw* mode) override;
  Acad::ErrorStatus explode(AcDbVoidPtrArray& entities) const override;
  Acad::ErrorStatus getOffsetCurves(double distance, AcDbVoidPtrArray& curves) const override;
  ov::db::CurvePath ovPath() const override;

  struct Vertex {
    AcGePoint2d point;
    double bulge = 0.0;
    double startWidth = 0.0;
    double endWidth = 0.0;
  };
  const std::vector<Vertex>& ovVertices() const { return vertices_; }

 private:
  std::vector<Vertex> vertices_;
  bool closed_ = false;
  bool plinegen_ = false;
  double constWidth_ = 0.0;
  double elevation_ = 0.0;
  double thickness_ = 0.0;
  AcGeVector3d normal_{0, 0, 1};
};
