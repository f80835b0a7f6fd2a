// The road axis of the standard cross-section: the pick, its plan
// polyline, the two stations and the cut to the range between them.
#include "traffic/crosssections/CrossSectionAxis.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "framework/HelpFile.h"
#include "framework/MsgBox.h"
#include "framework/NumberText.h"
#include "framework/SysVarSave.h"
#include "framework/TextFormat.h"
#include "platform/cad/ads/EntityList.h"
#include "platform/cad/db/Line.h"
#include "platform/cad/db/Polyline.h"
#include "platform/cad/db/Polyline2d.h"
#include "platform/cad/ed/Input.h"
#include "platform/cad/ed/Output.h"
#include "platform/cad/ed/Selection.h"
#include "traffic/DrawingToolkit.h"
#include "traffic/GeometryToolkit.h"
#include "traffic/TrafficContext.h"
#include "traffic/TrafficDocContext.h"
#include "traffic/TrafficTexts.h"

namespace trf {

namespace {

// The pieces of an exploded curve as lines: every piece's start point and
// the last piece's end point; false when a piece is no line or nothing came.
bool appendExplodedLines(AcDbPolyline& target, const AcDbCurve& curve) {
  AcDbVoidPtrArray pieces;
  // The exploded pieces belong to this function, so they are deleted on the failure path too.
  if (curve.explode(pieces) != Acad::eOk || pieces.empty()) {
    for (void* p : pieces) delete static_cast<AcDbEntity*>(p);
    return false;
  }
  bool ok = true;
  AcGePoint3d lastEnd;
  for (void* p : pieces) {
    auto* entity = static_cast<AcDbEntity*>(p);
    // After a piece that is no line, ok stays false and the loop goes on only to delete the
    // remaining pieces. The target may then hold some vertices already, so the caller must drop
    // it.
    if (auto* line = AcDbLine::cast(entity); ok && line) {
      appendLinePoints(target, *line, false);
      lastEnd = line->endPoint();
    } else {
      ok = false;
    }
    delete entity;
  }
  if (ok) target.addVertexAt(target.numVerts(), AcGePoint2d(lastEnd.x, lastEnd.y));
  return ok;
}

}  // namespace

// The z value is dropped here, which is the projection into the plan. A line from (0,0,0) to
// (30,0,40) is 50 long in space but gives 30 in plan, and stations count the plan length.
void appendLinePoints(AcDbPolyline& polyline, const AcDbLine& line, bool both) {
  polyline.addVertexAt(polyline.numVerts(), AcGePoint2d(line.startPoint().x, line.startPoint().y));
  if (both) polyline.addVertexAt(polyline.numVerts(), AcGePoint2d(line.endPoint().x, line.endPoint().y));
}

// Tries the exact copies first (line, flat polyline, converted 2D polyline) and otherwise explodes
// the curve into lines. The result is a new polyline at elevation 0 owned by the caller, or null
// when the curve cannot be projected. The source is not changed.
std::unique_ptr<AcDbPolyline> makePlanPolyline(const AcDbCurve& curve) {
  auto plan = std::make_unique<AcDbPolyline>();
  plan->setPropertiesFrom(&curve);
  if (const auto* line = AcDbLine::cast(&curve)) {
    appendLinePoints(*plan, *line, true);
    return plan;
  }
  if (const auto* pl = AcDbPolyline::cast(&curve)) {
    // A normal without x and y parts means the polyline lies parallel to the plan, so its bulges
    // can be copied as they are.
    if (pl->normal().x == 0.0 && pl->normal().y == 0.0) {
      for (unsigned i = 0; i < pl->numVerts(); ++i) {
        AcGePoint2d p;
        double bulge = 0.0;
        pl->getPointAt(i, p);
        pl->getBulgeAt(i, bulge);
        plan->addVertexAt(i, p, bulge);
      }
      return plan;
    }
    // A tilted arc projects to an ellipse, which a bulge cannot describe. Tilted polylines of
    // straight pieces can still go through explode.
    if (pl->hasBulges()) return nullptr;
    return appendExplodedLines(*plan, curve) ? std::move(plan) : nullptr;
  }
  if (const auto* p2 = AcDb2dPolyline::cast(&curve);
      p2 && (p2->polyType() == AcDb::k2dSimplePoly || p2->polyType() == AcDb::k2dFitCurvePoly)) {
    AcDbEntity* source = const_cast<AcDb2dPolyline*>(p2);
    auto converted = std::make_unique<AcDbPolyline>();
    converted->setPropertiesFrom(&curve);
    if (converted->convertFrom(source, false) == Acad::eOk) {
      if (converted->normal().x == 0.0 && converted->normal().y == 0.0) {
        // getAxisStation measures with z set to 0, so the elevation must be 0 for the point to lie
        // on the curve.
        converted->setElevation(0.0);
        return converted;
      }
    }
    return appendExplodedLines(*plan, curve) ? std::move(plan) : nullptr;
  }
  // 3D polylines end up here and become a chain of projected lines.
  return appendExplodedLines(*plan, curve) ? std::move(plan) : nullptr;
}

bool selectAxisElement(AcDbObjectId& id, const char* helpSection, const char* helpKey) {
  return pickWithKeywords(id, trafficContext().ModuleTitle(), helpSection, helpKey, false,
                          [](AcDbEntity* entity, const AcGePoint3d&) {
                            const bool accepted = AcDbLine::cast(entity) || AcDbPolyline::cast(entity) ||
                                                  AcDb2dPolyline::cast(entity) ||
                                                  AcDb3dPolyline::cast(entity);
                            return accepted ? PickVerdict::Take : PickVerdict::Ignore;
                          });
}

// Station means the distance along the curve from its start. It comes from a typed number, from
// Enter (the default) or from a picked point. When the result is false, neither point nor station
// has been written.
bool getAxisStation(AcGePoint3d& point, double& station, const AcDbCurve& curve, const AcGePoint3d& base,
                    double defaultStation, const char* prompt) {
  AcGePoint3d endPoint;
  double length = 0.0;
  curve.getEndPoint(endPoint);
  curve.getDistAtPoint(endPoint, length);
  // The default must lie on the curve, since Enter hands it straight to getPointAtDist.
  if (length < defaultStation) return false;
  const std::string text = ov::fw::formatText("%s<%0.05f>", prompt, defaultStation);
  const ads_point from = {base.x, base.y, base.z};
  for (;;) {
    // Lets free text through, so that a typed station arrives as RTKWORD. It is set again on each
    // pass because it holds for one input call only.
    acedInitGet(128, nullptr);
    ads_point picked;
    const int answer = acedGetPoint(from, text.c_str(), picked);
    if (answer == RTKWORD) {
      char typed[133] = {};
      acedGetInput(typed, sizeof typed);
      double value = 0.0;
      // Both ends count as valid: on a 120 long axis 120 is taken, while 120.5 prints the valid
      // range and asks again.
      if (ov::fw::readWholeNumber(typed, value) && value >= 0.0 && value <= length) {
        station = value;
        curve.getPointAtDist(station, point);
        return true;
      }
      acutPrintf("\n%s\n%s %0.05f %s %0.05f\n", tx(key::MsgIncorrectUserInput).c_str(),
                 tx(key::MsgValidValues).c_str(), 0.0, tx(key::MsgUntil).c_str(), length);
      continue;
    }
    if (answer == RTNONE) {
      station = defaultStation;
      curve.getPointAtDist(station, point);
      return true;
    }
    if (answer != RTNORM) return false;
    AcGePoint3d nearest;
    // The pick may lie beside the axis, so it is moved to the nearest point on it. The curve is
    // not extended, so a pick beyond an end gives that end.
    curve.getClosestPointTo(AcGePoint3d(picked[0], picked[1], picked[2]), nearest, false);
    nearest.z = 0.0;
    curve.getDistAtPoint(nearest, station);
    point = nearest;
    return true;
  }
}

namespace {

// The bulge of the part of an arc segment (bulge b, chord c) that is kept,
// given the kept arc length: the same circle, the kept arc's own angle
// (which may exceed a half circle), never more than the whole arc.
double keptBulge(double b, double c, double keptLength) {
  // A bulge is the tangent of a quarter of the arc's angle. For a half circle b is 1; with c = 10
  // the radius is 10 * 2 / 4 = 5. Keeping 7.854 of its length gives the angle 1.571 and the bulge
  // tan(0.393) = 0.414. Straight segments leave early, as b = 0 would divide by zero.
  if (b == 0.0 || keptLength <= 0.0) return 0.0;
  const double radius = c * (1.0 + b * b) / (4.0 * std::fabs(b));
  const double angle = std::min(keptLength / radius, 4.0 * std::atan(std::fabs(b)));
  return (b < 0.0 ? -1.0 : 1.0) * std::tan(angle / 4.0);
}

}  // namespace

bool trimAxisToStations(AcDbPolyline* p, double& from, double& to, AcGePoint3d& fromPoint,
                        AcGePoint3d& toPoint) {
  if (!p || p->numVerts() < 2) return false;
  // The stations may be picked in either order. The swap reaches the caller through the
  // references, so its values come back ascending.
  if (to < from) {
    std::swap(from, to);
    std::swap(fromPoint, toPoint);
  }
  if (to - from <= kGeomTol) return false;
  const int n = static_cast<int>(p->numVerts());
  // Stations, points and bulges are copied first, because the edits below move vertices while the
  // old chords are still needed.
  std::vector<double> stations(n);
  std::vector<AcGePoint2d> points(n);
  std::vector<double> bulges(n);
  for (int i = 0; i < n; ++i) {
    AcGePoint3d v;
    p->getPointAt(static_cast<unsigned>(i), v);
    p->getDistAtPoint(v, stations[i]);
    p->getPointAt(static_cast<unsigned>(i), points[i]);
    p->getBulgeAt(static_cast<unsigned>(i), bulges[i]);
  }
  // s is the last vertex at or before from, e the first at or after to. With vertices at 0, 10,
  // 20, 30 and the range 12 to 25, s is 1 and e is 3.
  int s = 0;
  for (int i = 1; i < n; ++i)
    if (stations[i] > from) {
      s = i - 1;
      break;
    }
  int e = 1;
  for (int j = n - 2; j >= 1; --j)
    if (stations[j] < to) {
      e = j + 1;
      break;
    }
  const AcGePoint2d start(fromPoint.x, fromPoint.y), end(toPoint.x, toPoint.y);
  const auto chord = [](const AcGePoint2d& a, const AcGePoint2d& b) { return a.distanceTo(b); };
  double startBulge = 0.0, endBulge = 0.0;
  // Within a single segment one bulge covers the whole range. Otherwise each end segment is
  // shortened by itself: in the example 20 - 12 = 8 is kept of the first and 25 - 20 = 5 of the
  // last.
  if (e == s + 1) {
    startBulge = keptBulge(bulges[s], chord(points[s], points[s + 1]), to - from);
  } else {
    startBulge = keptBulge(bulges[s], chord(points[s], points[s + 1]), stations[s + 1] - from);
    endBulge = keptBulge(bulges[e - 1], chord(points[e - 1], points[e]), to - stations[e - 1]);
  }
  // The tail is cut before the head, so the indices s and e stay valid until the leading vertices
  // go last.
  p->setPointAt(static_cast<unsigned>(e), end);
  if (e != s + 1) p->setBulgeAt(static_cast<unsigned>(e - 1), endBulge);
  p->setBulgeAt(static_cast<unsigned>(e), 0.0);
  for (int i = n - 1; i > e; --i) p->removeVertexAt(static_cast<unsigned>(i));
  p->setPointAt(static_cast<unsigned>(s), start);
  p->setBulgeAt(static_cast<unsigned>(s), startBulge);
  for (int i = 0; i < s; ++i) p->removeVertexAt(0);
  p->setClosed(false);
  return true;
}

void pickCrossSectionAxis(cTrafficDocCntx& context) {
  CrossSectionState& s = context.crossSection;
  // Cleared before the pick, so every early exit leaves no axis chosen. s.axis itself is replaced
  // only on success.
  s.axisChosen = false;
  s.fromText.clear();
  s.toText.clear();
  AcDbObjectId element;
  if (!selectAxisElement(element, "Traffic", "rprofil_para")) return;
  cSysVarSave osmode("OSMODE", static_cast<short>(512));
  AcDbCurve* curve = nullptr;
  if (acdbOpenObject(curve, element, AcDb::kForRead) != Acad::eOk) return;
  std::unique_ptr<AcDbPolyline> plan = makePlanPolyline(*curve);
  if (!plan || plan->numVerts() < 2) {
    msgBoxInfo(tx(key::ErrElementProjectionFailed1) + "\n" + tx(key::ErrElementProjectionFailed2));
  } else {
    AcGePoint3d startBase, endBase, fromPoint, toPoint, planEnd;
    curve->getStartPoint(startBase);
    curve->getEndPoint(endBase);
    double from = 0.0, to = 0.0, length = 0.0;
    plan->getEndPoint(planEnd);
    plan->getDistAtPoint(planEnd, length);
    acutPrintf("\n");
    // The defaults are 0 and the plan length, so pressing Enter twice keeps the whole axis.
    if (getAxisStation(fromPoint, from, *plan, startBase, 0.0, tx(key::MsgSelectStartPoint).c_str())) {
      acutPrintf("\n");
      if (getAxisStation(toPoint, to, *plan, endBase, length, tx(key::MsgSelectEndPoint).c_str())) {
        if (trimAxisToStations(plan.get(), from, to, fromPoint, toPoint)) {
          // The stored stations refer to the axis before the cut: for 12 to 25 the kept polyline
          // is 13 long and starts at its own distance 0.
          s.axis = std::move(plan);
          s.fromStation = from;
          s.toStation = to;
          s.axisChosen = true;
          s.fromText = ov::fw::formatText("%.3lf", from);
          s.toText = ov::fw::formatText("%.3lf", to);
        } else {
          acutPrintf("\n%s", tx(key::LspTxCrSecStartIdentEndPoint).c_str());
        }
      }
    }
  }
  curve->close();
  acutPrintf("\n");
}

// Frees only the polyline; axisChosen, the stations and their texts stay. drawCrossSectionStrips
// returns false while there is no axis.
void releaseCrossSectionAxis(cTrafficDocCntx& context) { context.crossSection.axis.reset(); }

}  // namespace trf
