// The compound corner curve: the edge picks, the value picks and the
// construction between the entry and the exit edge.
#include "traffic/curves/CompoundCurve.h"

#include <cmath>
#include <numbers>

#include "framework/HelpFile.h"
#include "framework/LispCall.h"
#include "framework/MsgBox.h"
#include "framework/OvInvoce.h"
#include "framework/SysVarSave.h"
#include "framework/TextFormat.h"
#include "platform/cad/ads/EntityList.h"
#include "platform/cad/ads/ResBuf.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/Line.h"
#include "platform/cad/db/Polyline.h"
#include "platform/cad/db/Polyline2d.h"
#include "platform/cad/ed/Graphics.h"
#include "platform/cad/ed/HostCommands.h"
#include "platform/cad/ed/Input.h"
#include "platform/cad/ed/Output.h"
#include "platform/cad/ed/Selection.h"
#include "platform/win/MessageBox.h"
#include "traffic/DrawingToolkit.h"
#include "traffic/FieldValues.h"
#include "traffic/GeometryToolkit.h"
#include "traffic/TextHeight.h"
#include "traffic/TrafficDocContext.h"
#include "traffic/TrafficTexts.h"
#include "traffic/curves/CornerCandidates.h"
#include "traffic/curves/ThreeCentreCurve.h"

namespace trf {

namespace {

// Name handed to createGroup for the dimension entities.
constexpr const char* kEllipticalCurveKey = "Ovax_TrfEllipticalCurve";

AcGeVector3d unit(const AcGeVector3d& v) { return unitPlanVector(v); }
// A quarter turn clockwise in plan: (1, 0) becomes (0, -1). The arc centres below depend on this
// direction.
AcGeVector3d right(const AcGeVector3d& u) { return AcGeVector3d(u.y, -u.x, 0.0); }

// Vertices of a line or a polyline with z = 0 and the segment the pick lay
// on; error 1 for arcs, 2 for a fitted or splined polyline.
struct EdgeRead {
  // True only once the edge holds vertices and a segment. False with error 0 means an entity of
  // another kind, which the pick ignores.
  bool taken = false;
  int error = 0;
};

// Tries the entity types in turn, collects vertex positions and bulges, then finds the picked
// segment by comparing distances along the curve. The entity stays open throughout and is not
// closed here.
EdgeRead readEdge(AcDbEntity* entity, const AcGePoint3d& picked, CurveEdge& edge) {
  EdgeRead result;
  const auto flat = [](AcGePoint3d p) {
    p.z = 0.0;
    return p;
  };
  if (auto* line = AcDbLine::cast(entity)) {
    edge.vertices = {flat(line->startPoint()), flat(line->endPoint())};
    // A line has a single segment, so the picked point is not needed.
    edge.segment = 0;
    result.taken = true;
    return result;
  }
  auto* curve = AcDbCurve::cast(entity);
  if (!curve) return result;
  std::vector<std::pair<AcGePoint3d, double>> vertices;  // position, bulge
  if (auto* pl = AcDbPolyline::cast(entity)) {
    // Arcs are ruled out for the whole polyline at once, which is why its vertices can be stored
    // with bulge 0.
    if (pl->hasBulges()) {
      result.error = 1;
      return result;
    }
    for (unsigned i = 0; i < pl->numVerts(); ++i) {
      AcGePoint3d p;
      pl->getPointAt(i, p);
      vertices.emplace_back(p, 0.0);
    }
  } else if (auto* p3 = AcDb3dPolyline::cast(entity)) {
    if (p3->polyType() != AcDb::k3dSimplePoly) {
      result.error = 2;
      return result;
    }
    AcDbObjectIterator* it = p3->vertexIterator();
    for (it->start(); !it->done(); it->step()) {
      AcDb3dPolylineVertex* v = nullptr;
      // A vertex that cannot be opened is left out, so the list can be shorter than the polyline.
      if (acdbOpenObject(v, it->objectId(), AcDb::kForRead) != Acad::eOk) continue;
      vertices.emplace_back(v->position(), 0.0);
      v->close();
    }
    // The caller owns the iterator that vertexIterator() returns.
    delete it;
  } else if (auto* p2 = AcDb2dPolyline::cast(entity)) {
    if (p2->polyType() != AcDb::k2dSimplePoly) {
      result.error = 2;
      return result;
    }
    AcDbObjectIterator* it = p2->vertexIterator();
    for (it->start(); !it->done(); it->step()) {
      AcDb2dVertex* v = nullptr;
      if (acdbOpenObject(v, it->objectId(), AcDb::kForRead) != Acad::eOk) continue;
      // The stored position of a 2D vertex is in the polyline's own coordinate system.
      // vertexPosition gives it in world coordinates, as getClosestPointTo and getDistAtPoint
      // expect. The bulge is checked further down.
      vertices.emplace_back(p2->vertexPosition(*v), v->bulge());
      v->close();
    }
    delete it;
  } else {
    return result;
  }
  // The pick rarely lies exactly on the curve, so its nearest point is taken first and turned into
  // a distance from the start.
  AcGePoint3d nearest;
  double pickDistance = 0.0;
  curve->getClosestPointTo(picked, nearest);
  curve->getDistAtPoint(nearest, pickDistance);
  // Counting starts at -1 and goes up by one for each vertex before the pick. With vertices at
  // distances 0, 10 and 25 and a pick at 14, two vertices count and the segment is 1. A pick
  // exactly on the start vertex leaves -1.
  edge.segment = -1;
  edge.vertices.clear();
  for (const auto& [position, bulge] : vertices) {
    edge.vertices.push_back(flat(position));
    double distance = 0.0;
    curve->getDistAtPoint(position, distance);
    if (distance < pickDistance) ++edge.segment;
    // Only a 2D polyline can get here with a bulge, as the other types were stored with 0.
    if (bulge != 0.0) {
      result.error = 1;
      return result;
    }
  }
  result.taken = true;
  return result;
}

// Moves the near end of an edge to a point of the curve: its first vertex
// when the near end is vertex 0, else its last. The edge keeps its height.
void tieEnd(std::vector<MovedEnd>& tied, AcDbObjectId id, int nearVertex, const AcGePoint3d& point) {
  tieCurveEnd(tied, point, id, nearVertex != 0);
}

}  // namespace

// Hands each picked entity to readEdge and translates its answer for the pick loop: arcs become
// Bulged, fitted or splined polylines WrongType, and other entities are ignored. The edge is
// filled through the captured reference, so it is complete by the time Take is returned.
bool pickEdgeCurve(AcDbObjectId& id, CurveEdge& edge, const char* moduleName, const char* helpTopic) {
  return pickWithKeywords(id, moduleName, "Traffic", helpTopic, true,
                          [&edge](AcDbEntity* entity, const AcGePoint3d& picked) {
                            const EdgeRead read = readEdge(entity, picked, edge);
                            if (read.taken) return PickVerdict::Take;
                            if (read.error == 1) return PickVerdict::Bulged;
                            return read.error == 2 ? PickVerdict::WrongType : PickVerdict::Ignore;
                          });
}

bool pickElCurveEdge(cTrafficDocCntx& context, bool entry) {
  // Slot 0 is the entry edge and slot 1 the exit edge, the order constructCompoundCurve reads.
  // Resizing keeps the id of the edge picked before.
  context.sharedIds.resize(2);
  return pickEdgeCurve(context.sharedIds[entry ? 0 : 1], entry ? context.elCurve.entry : context.elCurve.exit,
                       trafficContext().ModuleTitle().c_str(), "korb_para");
}

// The tests run in order, so the range check sees only a distance that was really given. If either
// one fails, the old radius stays.
void pickElCurveRadius(double& radius, int which) {
  double distance = 0.0;
  if (getDistByPoints(distance, tx(which == 1 ? key::MsgSelectRadius1 : key::MsgSelectRadius2).c_str(),
                      tx(key::MsgSelectSecondPoint).c_str()) &&
      checkFieldValue(distance, kPositiveLengths))
    radius = distance;
}

void pickElCurveTextHeight(double& height, std::uint32_t colour) {
  pickTextHeight(height, Command::ElCurve, colour, {"schriftgrad.arx", key::MsgTextHeightNotLoadable, false});
}

// Works in stages: check the input, choose the corner, compute all points, then draw the curve,
// dimensions and tied ends, and finally ask the user. Until the points are known nothing is added
// to the drawing, so the early refusals have no entities to remove. On No everything drawn is
// taken back, and the false result makes runElCurveDialog show the dialog again.
bool constructCompoundCurve(cTrafficDocCntx& context) {
  // With CMDECHO at 0 the regen commands below are not echoed on the command line.
  cSysVarSave cmdecho("CMDECHO", static_cast<short>(0));
  ElCurveState& s = context.elCurve;
  if (context.sharedIds.size() < 2) return false;
  const AcDbObjectId entryId = context.sharedIds[0];
  const AcDbObjectId exitId = context.sharedIds[1];
  if (entryId.isNull() || exitId.isNull()) return false;

  CurveParameters params{s.kind, s.radius1, s.radius2, s.ratio2_1, s.ratio2_2, s.ratio3_1, s.ratio3_3};
  // Later branches test for 1 and 2 and treat the rest as three-centre, so an unknown kind has to
  // become 1 first.
  if (params.kind < 1 || params.kind > 3) params.kind = 1;
  if (!usableParameters(params)) {
    return refuse(Refusal::Information, txLines({key::ErrNoConstructionsPossible, key::ErrInvalidRadius}));
  }
  const EdgeGeometry entry{&s.entry.vertices, s.entry.segment};
  const EdgeGeometry exit{&s.exit.vertices, s.exit.segment};
  const bool same = entryId == exitId;
  // Both edges may be segments of one polyline, but then they must be two different, known
  // segments. Segment -1 comes from a pick on the start vertex and cannot be compared.
  if (same) {
    if (s.entry.segment == -1 || s.exit.segment == -1) return false;
    if (s.entry.segment == s.exit.segment) {
      return refuse(Refusal::Information, tx(key::ErrIdenticalEdges));
    }
  }
  // The near and far ends below index two different vertices of each edge.
  if (s.entry.vertices.size() < 2 || s.exit.vertices.size() < 2) return false;
  std::vector<CornerCandidate> candidates;
  switch (chooseCorner(entry, exit, same, params, candidates)) {
    case CornerChoice::Parallel:
      return refuse(Refusal::Information,
                    txLines({key::ErrNoConstructionsPossible, key::ErrParallelTangents}));
    case CornerChoice::NoIntersection:
      return refuse(Refusal::Information,
                    txLines({key::ErrNoConstructionsPossible, key::ErrNoIntersectionFound}));
    case CornerChoice::Reflex:
      return refuse(Refusal::Information,
                    txLines({key::ErrNoConstructionsPossible, key::ErrReflexAngle1, key::ErrReflexAngle2,
                             key::ErrReflexAngleExplanation1, key::ErrReflexAngleExplanation2,
                             key::ErrReflexAngleExplanation3}));
    case CornerChoice::TooLarge:
      return refuse(Refusal::Information,
                    txLines({key::ErrNoConstructionsPossible,
                             params.kind == 2 ? key::ErrRadiiToBig : key::ErrRadiusToBig}));
    case CornerChoice::NoCurve:
      return refuse(Refusal::Information, tx(key::ErrNoConstructionsPossible));
    case CornerChoice::Ambiguous:
      return refuse(Refusal::Information,
                    txLines({key::ErrSelectionAmbiguous, key::Err2ManyIntersectionsFound}));
    case CornerChoice::AskSide: {
      // Two candidates are left, one on each side of the entry edge. The edge is marked with a
      // temporary line so that the user can see which sides are meant.
      const CornerCandidate& first = candidates[0];
      const AcGePoint3d a = s.entry.vertices[first.entryNear()];
      const AcGePoint3d b = s.entry.vertices[first.entryFar()];
      const ads_point from = {a.x, a.y, 0.0}, to = {b.x, b.y, 0.0};
      acedGrDraw(from, to, 1, 0);
      const std::string text = txLines({key::MsgSelectSide1, key::MsgSelectSide2});
      acutPrintf("\n%s\n", text.c_str());
      msgBoxInfo(text);
      double ca = 0, cb = 0;
      AcGePoint3d corner;
      // Only the corner is wanted here, so the angle and the distances go into throwaway
      // variables.
      intersectLines(ca, ca, cb, corner, a, b, s.exit.vertices[first.exitNear()],
                     s.exit.vertices[first.exitFar()]);
      const ads_point base = {corner.x, corner.y, 0.0};
      for (;;) {
        ads_point p;
        // The corner is the base point of the pick. A cancelled pick ends the construction before
        // anything has been added or any layer changed.
        if (acedGetPoint(base, nullptr, p) != RTNORM) return false;
        // The sign tells on which side of the line a to b the point lies. For a = (0, 0) and b =
        // (10, 0), the point (3, 2) on the left gives -20 and (3, -2) on the right gives 20.
        const double side = (p[0] - a.x) * (b.y - a.y) - (b.x - a.x) * (p[1] - a.y);
        // A point on the line itself selects no side, so the user is asked again.
        if (std::fabs(side) < kGeomTol) continue;
        // The first candidate stands for the left side, so a point on the right brings the second
        // one to the front, where the code below takes it.
        if (side > 0.0) std::swap(candidates[0], candidates[1]);
        break;
      }
      break;
    }
    case CornerChoice::Chosen:
      break;
  }
  const CornerCandidate c = candidates[0];
  const AcGePoint3d A = s.entry.vertices[c.entryNear()], B = s.entry.vertices[c.entryFar()];
  const AcGePoint3d C = s.exit.vertices[c.exitNear()], D = s.exit.vertices[c.exitFar()];
  double angle = 0.0, da = 0.0, db = 0.0;
  AcGePoint3d X;
  intersectLines(angle, da, db, X, A, B, C, D);
  // The angle through which the curve has to turn. Edges meeting at 60 degrees need a turn of 120
  // degrees.
  const double delta = std::numbers::pi - angle;
  // Both unit vectors point from the corner outwards along the edges, so uB runs against the
  // direction of travel and uD along it.
  const AcGeVector3d uB = unit(B - X), uD = unit(D - X);

  // Layer of the curve: the current one or the entry edge's.
  const AcDbObjectId oldLayer = currentLayerId();
  // New entities go to the current layer, so the layer is switched before the curve is drawn. From
  // here on each way out has to set oldLayer again. If the entry edge cannot be opened, the
  // current layer is used.
  if (!s.currentLayer) {
    AcDbEntity* edgeEntity = nullptr;
    if (acdbOpenObject(edgeEntity, entryId, AcDb::kForRead) == Acad::eOk) {
      setCurrentLayer(edgeEntity->layerId());
      edgeEntity->close();
    }
  }

  // Points and bulges run in parallel: a bulge belongs to the segment that starts at its point, so
  // the last one is 0 in an open polyline.
  std::vector<AcGePoint3d> points;
  std::vector<double> bulges;
  struct Dimension {
    AcGePoint3d from, centre, to;
    // True draws the two radius lines from, centre, to. False leaves just the label.
    bool lines;
    const char* label;
    double radius;
    AcGePoint3d labelFrom, labelTo;
  };
  std::vector<Dimension> dims;
  double tin = 0.0, tout = 0.0;
  tangentLengths(params, angle, tin, tout);
  if (params.kind == 1) {
    const double r = params.radius1;
    const AcGePoint3d tp1 = X + uB * tin, tp2 = X + uD * tout;
    // The curve turns right, so the centre lies to the left of tp2 when seen along uD reversed,
    // which is right(uD). With the corner at (0, 0), uB = (-1, 0), uD = (0, -1), tangent lengths
    // 10 and radius 10, tp1 is (-10, 0), tp2 is (0, -10) and the centre (-10, -10).
    const AcGePoint3d m = tp2 + right(uD) * r;
    points = {tp1, tp2};
    // A negative bulge is a clockwise arc, which fits the right turn from entry to exit. The other
    // two kinds use the same sign.
    bulges = {-arcBulge(tp1, tp2, delta, r), 0.0};
    dims.push_back({tp1, m, tp2, true, key::TxtR, r, tp1, tp2});
  } else if (params.kind == 2) {
    const double a1 = params.ratio2_1, a2 = params.ratio2_2;
    // The turn is shared out by the ratio: 90 degrees at 1 : 2 gives 30 and 60 degrees.
    const double phi1 = delta * a1 / (a1 + a2), phi2 = delta * a2 / (a1 + a2);
    // Tangent length of each single arc, from its end to the point where its two tangents meet.
    // Radius 10 over 30 degrees gives 10 * tan(15°), about 2.68.
    const double t1 = params.radius1 * std::tan(phi1 / 2.0), t2 = params.radius2 * std::tan(phi2 / 2.0);
    const AcGePoint3d tp1 = X + uB * tin, tp2 = X + uD * tout;
    // v1 and v2 are those tangent points on the entry and the exit edge. The line between them
    // touches both arcs where they join, so the joint pc lies t1 from v1.
    const AcGePoint3d v1 = tp1 + unit(X - tp1) * t1, v2 = tp2 + unit(X - tp2) * t2;
    const AcGePoint3d pc = v1 + unit(v2 - v1) * t1;
    const AcGePoint3d m1 = tp1 + right(unit(X - tp1)) * params.radius1;
    const AcGePoint3d m2 = tp2 - right(unit(X - tp2)) * params.radius2;
    points = {tp1, pc, tp2};
    bulges = {-arcBulge(tp1, pc, phi1, params.radius1), -arcBulge(pc, tp2, phi2, params.radius2), 0.0};
    dims.push_back({tp1, m1, pc, true, key::TxtR1, params.radius1, tp1, pc});
    dims.push_back({pc, m2, tp2, true, key::TxtR2, params.radius2, pc, tp2});
  } else {
    ThreeCentreCurve curve;
    curve.Layout(params.radius1, params.ratio3_1, params.ratio3_3, delta);
    // The turn's frame: x along the entry direction of travel, y to its left.
    const AcGeVector3d ex = -uB, ey(-ex.y, ex.x, 0.0);
    // The tangent lengths come from the layout here, not from tin and tout above.
    const AcGePoint3d tp1 = X + uB * curve.tin, tp3 = X + uD * curve.tout;
    // The outer arcs are placed by their chords: p1 one chord forward from the start, p2 one chord
    // back from the end. The middle arc fills the gap between them.
    const AcGePoint3d p1 = tp1 + ex * curve.chord1x + ey * curve.chord1y;
    const AcGePoint3d p2 = tp3 - ex * curve.chord3x - ey * curve.chord3y;
    const AcGePoint3d m1 = tp1 - right(uB) * curve.r1, m3 = tp3 + right(uD) * curve.r3;
    points = {tp1, p1, p2, tp3};
    bulges = {-arcBulge(tp1, p1, ThreeCentreCurve::kGamma1, curve.r1),
              -arcBulge(p1, p2, curve.gamma2, curve.r),
              -arcBulge(p2, tp3, ThreeCentreCurve::kGamma3, curve.r3), 0.0};
    dims.push_back({tp1, m1, p1, true, key::TxtR1, curve.r1, tp1, p1});
    dims.push_back({p2, m3, tp3, true, key::TxtR3, curve.r3, p2, tp3});
    // The middle arc gets a label along its chord but no radius lines, so p1 merely fills the
    // unused centre.
    dims.push_back({p1, p1, p2, false, key::TxtR2, curve.r, p1, p2});
  }
  // Last check before anything is drawn. A degenerate layout can give infinite or undefined
  // coordinates, and at this point only the layer has to be put back.
  for (const AcGePoint3d& p : points)
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
      setCurrentLayer(oldLayer);
      return refuse(Refusal::Information, tx(key::ErrNoConstructionsPossible));
    }
  AcDbObjectId curveId;
  // Has to come before the dimension layer is made current, or the curve would land on that layer.
  addLwPolyline(curveId, points, bulges, false);

  std::vector<AcDbObjectId> dimIds;
  std::vector<AcDbObjectId> purge;
  AcDbObjectId groupId;
  if (s.dim) {
    // Only a layer the layer system made current is a candidate for the purge.
    if (s.dimLayer.Make(true)) purge.push_back(currentLayerId());
    for (const Dimension& d : dims) {
      AcDbObjectId id;
      if (d.lines) {
        addLwPolyline(id, {d.from, d.centre, d.to}, {0.0, 0.0, 0.0}, false);
        dimIds.push_back(id);
      }
      addTextAlongLine(id, d.labelFrom, d.labelTo, s.textHeight,
                       ov::fw::formatText("%s%.3f", tx(d.label).c_str(), d.radius), 3, false);
      dimIds.push_back(id);
    }
    if (s.group) createGroup(groupId, dimIds, kEllipticalCurveKey);
  }
  // Bit 1 marks an entry edge that cannot be tied and bit 2 an exit edge, so 3 selects the message
  // for both. The curve is still drawn in these cases.
  int tieCode = 0;
  std::vector<MovedEnd> tied;
  if (s.tieEdges) {
    if (c.entryFree)
      tieEnd(tied, entryId, c.entryNear(), points.front());
    else
      tieCode |= 1;
    if (c.exitFree)
      tieEnd(tied, exitId, c.exitNear(), points.back());
    else
      tieCode |= 2;
  }
  setCurrentLayer(oldLayer);
  acedCommand(RTSTR, "_.regen", RTNONE);
  if (tieCode != 0) {
    const char* text = tieCode == 1   ? key::ErrNoTieEdgeInPossible
                       : tieCode == 2 ? key::ErrNoTieEdgeOutPossible
                                      : key::ErrNoTieEdgeBothPossible;
    acutPrintf("\n%s\n", tx(text).c_str());
    msgBoxInfo(tx(text));
  }
  if (msgBox(tx(key::MsgAcceptConstruction), MB_YESNO) != IDNO) return true;
  // The entities go before their layer, since a layer that is still in use cannot be purged.
  eraseEntity(groupId);
  eraseEntity(curveId);
  eraseEntities(dimIds);
  purgeLayers(purge);
  // Back to exactly what was there, heights included.
  putBackEnds(tied);
  acedCommand(RTSTR, "_.regen", RTNONE);
  return false;
}

}  // namespace trf
