// Hatches: an area bounded by loops (polyline loops of vertices with
// bulges, or edge loops of lines, arcs, elliptic arcs and splines), filled
// solid or with a named pattern at a scale and angle. Loops are kept in the
// hatch plane's coordinates (2D).
#pragma once

#include "platform/cad/db/Entity.h"
#include "platform/cad/ge/Point2d.h"

class AcDbHatch : public AcDbEntity {
  OV_DB_DECLARE(AcDbHatch)

 public:
  enum HatchPatternType { kUserDefined = 0, kPreDefined = 1, kCustomDefined = 2 };
  enum HatchStyle { kNormal = 0, kOuter = 1, kIgnore = 2 };
  enum HatchLoopType {
    kDefault = 0,
    kExternal = 1,
    kPolyline = 2,
    kDerived = 4,
    kTextbox = 8,
    kOutermost = 0x10,
    kNotClosed = 0x20,
    kSelfIntersecting = 0x40,
    kTextIsland = 0x80,
    kDuplicate = 0x100,
  };
  enum HatchEdgeType { kLine = 1, kCirArc = 2, kEllArc = 3, kSpline = 4 };

  struct Edge {
    int type = kLine;
    AcGePoint2d start, end;  // line; centre and major-axis end for ellipses (end relative)
    double radius = 0.0;     // arc radius; ellipse minor/major ratio
    double startAngle = 0.0, endAngle = 0.0;
    bool ccw = true;
    // splines
    int degree = 3;
    bool rational = false, periodic = false;
    std::vector<double> knots, weights;
    std::vector<AcGePoint2d> controlPoints;
  };
  struct Loop {
    int type = kExternal;
    bool isPolyline = false;
    std::vector<AcGePoint2d> vertices;  // polyline loops
    std::vector<double> bulges;
    bool closed = true;
    std::vector<Edge> edges;    // edge loops
    AcDbObjectIdArray sources;  // boundary objects (associative hatches)
  };

  AcDbHatch() = default;
  AcGeVector3d normal() const { return normal_; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& n);
  double elevation() const { return elevation_; }
  Acad::ErrorStatus setElevation(double e);
  bool isSolidFill() const { return solid_; }
  HatchPatternType patternType() const { return static_cast<HatchPatternType>(patternType_); }
  const char* patternName() const { return pattern_.c_str(); }
  Acad::ErrorStatus setPattern(HatchPatternType type, const char* name);
  double patternAngle() const { return angle_; }
  Acad::ErrorStatus setPatternAngle(double angle);
  double patternScale() const { return scale_; }
  Acad::ErrorStatus setPatternScale(double scale);
  double patternSpace() const { return spacing_; }
  Acad::ErrorStatus setPatternSpace(double spacing);
  bool patternDouble() const { return double_; }
  Acad::ErrorStatus setPatternDouble(bool on);
  HatchStyle hatchStyle() const { return static_cast<HatchStyle>(style_); }
  Acad::ErrorStatus setHatchStyle(HatchStyle style);
  bool associative() const { return associative_; }
  Acad::ErrorStatus setAssociative(bool on);

  int numLoops() const { return static_cast<int>(loops_.size()); }
  // A polyline loop (2D vertices and bulges in the hatch plane).
  Acad::ErrorStatus appendLoop(int loopType, const std::vector<AcGePoint2d>& vertices,
                               const std::vector<double>& bulges);
  // A loop made from boundary entities (lines, arcs, circles, polylines,
  // ellipses, splines) given by id; they must be in the hatch's database.
  Acad::ErrorStatus appendLoop(int loopType, const AcDbObjectIdArray& ids);
  Acad::ErrorStatus appendLoop(int loopType, const Loop& loop);
  Acad::ErrorStatus removeLoopAt(int index);
  Acad::ErrorStatus getLoopAt(int index, Loop& loop) const;
  int loopTypeAt(int index) const;
  // Computes what drawing needs; here it checks that every loop is closed.
  Acad::ErrorStatus evaluateHatch(bool underEstimateNumLines = false);
  Acad::ErrorStatus getArea(double& area) const;

  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  void ovVisitReferences(const ov::db::ReferenceVisitor& visit) override;

  struct PatternLine {
    double angle = 0.0;
    AcGePoint2d base, offset;
    std::vector<double> dashes;
  };

 private:
  double elevation_ = 0.0;
  AcGeVector3d normal_{0, 0, 1};
  std::string pattern_ = "SOLID";
  bool solid_ = true;
  bool associative_ = false;
  std::vector<Loop> loops_;
  int style_ = kNormal;
  int patternType_ = kPreDefined;
  double angle_ = 0.0;
  double scale_ = 1.0;
  double spacing_ = 1.0;
  bool double_ = false;
  std::vector<PatternLine> patternLines_;
  double pixelSize_ = 0.0;
  std::vector<AcGePoint2d> seeds_;
};
