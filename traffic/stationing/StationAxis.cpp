/*
 * Picks the axis of a stationing, measures its plan length and lets the user check or turn its
 * direction. The axis id sits in slot 0 of the context's shared list: selectAxis stores it there
 * once PlanMeasuring has flattened the entity, axisPlanLength has read the length and the
 * measuring has ended. The arrow, the reversal and the zoom fetch the id again through stationAxis
 * and open the entity themselves, so it must be closed between calls.
 */
#include "traffic/stationing/StationAxis.h"

#include <cmath>
#include <numbers>
#include <string>

#include "framework/HelpFile.h"
#include "framework/MsgBox.h"
#include "framework/SysVarSave.h"
#include "platform/cad/ads/EntityList.h"
#include "platform/cad/ads/SysVars.h"
#include "platform/cad/db/Line.h"
#include "platform/cad/db/Polyline.h"
#include "platform/cad/db/Polyline2d.h"
#include "platform/cad/ed/Graphics.h"
#include "platform/cad/ed/HostCommands.h"
#include "platform/cad/ed/Input.h"
#include "platform/cad/ed/Keywords.h"
#include "platform/cad/ed/Output.h"
#include "platform/cad/ed/Selection.h"
#include "platform/win/MessageBox.h"
#include "traffic/DrawingToolkit.h"
#include "traffic/GeometryToolkit.h"
#include "traffic/TrafficContext.h"
#include "traffic/TrafficDocContext.h"
#include "traffic/TrafficTexts.h"

namespace trf {

namespace {

// Each vertex of a 2D or 3D polyline, opened for writing, in order (or in
// reverse order); the visitor gets the vertex and its index.
template <class Vertex, class Polyline, class Visit>
void forEachVertex(Polyline* polyline, Visit visit) {
  AcDbObjectIterator* it = polyline->vertexIterator();
  int index = 0;
  for (it->start(); !it->done(); it->step(), ++index) {
    Vertex* vertex = nullptr;
    if (acdbOpenObject(vertex, it->objectId(), AcDb::kForWrite) != Acad::eOk) continue;
    visit(vertex, index);
    vertex->close();
  }
  delete it;
}

// Reads a numeric system variable as a double, whether the host returns a real or an integer; a
// failed read gives the fallback.
double shortVar(const char* name, double fallback) {
  resbuf rb{};
  if (acedGetVar(name, &rb) != RTNORM) return fallback;
  return rb.restype == RTREAL ? rb.resval.rreal : rb.resval.rint;
}

bool isAxisKind(AcDbEntity* entity) {
  return AcDbLine::cast(entity) || AcDbPolyline::cast(entity) || AcDb2dPolyline::cast(entity) ||
         AcDb3dPolyline::cast(entity);
}

// Reads all vertices before writing, because the new points would overwrite old ones still needed.
// Bulge and widths belong to the segment that starts at a vertex, so they shift differently from
// the points: with 4 vertices, point 0 comes from vertex 3 but segment 0 from old segment 2.
void reverseLwPolyline(AcDbPolyline* pl) {
  const unsigned n = pl->numVerts();
  if (n < 2) return;
  std::vector<AcGePoint2d> points(n);
  std::vector<double> bulges(n), starts(n), ends(n);
  for (unsigned i = 0; i < n; ++i) {
    pl->getPointAt(i, points[i]);
    pl->getBulgeAt(i, bulges[i]);
    pl->getWidthsAt(i, starts[i], ends[i]);
  }
  for (unsigned i = 0; i < n; ++i) pl->setPointAt(i, points[n - 1 - i]);
  for (unsigned j = 0; j + 1 < n; ++j) {
    const unsigned k = n - 2 - j;
    // Run the other way, an arc bends to the opposite side, so the bulge changes sign and the two
    // widths swap.
    pl->setBulgeAt(j, -bulges[k]);
    pl->setWidthsAt(j, ends[k], starts[k]);
  }
}

// Works in two passes over the vertex objects: the first only reads, so the second can write by
// index without losing old values.
void reverse2dPolyline(AcDb2dPolyline* pl) {
  struct Values {
    AcGePoint3d position;
    double bulge, start, end, tangent;
    bool tangentUsed;
  };
  std::vector<Values> read;
  forEachVertex<AcDb2dVertex>(pl, [&](AcDb2dVertex* v, int) {
    read.push_back(
        {v->position(), v->bulge(), v->startWidth(), v->endWidth(), v->tangent(), v->isTangentUsed()});
  });
  const int n = static_cast<int>(read.size());
  if (n < 2) return;
  forEachVertex<AcDb2dVertex>(pl, [&](AcDb2dVertex* v, int i) {
    const Values& from = read[n - 1 - i];
    v->setPosition(from.position);
    v->setTangent(from.tangent);
    if (from.tangentUsed)
      v->useTangent();
    else
      v->ignoreTangent();
    // Segment i now runs along the old segment n - 2 - i the other way.
    if (i < n - 1) {
      const Values& segment = read[n - 2 - i];
      v->setBulge(-segment.bulge);
      v->setStartWidth(segment.end);
      v->setEndWidth(segment.start);
    } else {
      v->setBulge(from.bulge);
      v->setStartWidth(from.start);
      v->setEndWidth(from.end);
    }
  });
}

// Segments here are straight, so swapping positions is enough. With 3 vertices, vertex 0 gets
// position 2 and vertex 1 keeps its own.
void reverse3dPolyline(AcDb3dPolyline* pl) {
  std::vector<AcGePoint3d> positions;
  forEachVertex<AcDb3dPolylineVertex>(
      pl, [&](AcDb3dPolylineVertex* v, int) { positions.push_back(v->position()); });
  const int n = static_cast<int>(positions.size());
  forEachVertex<AcDb3dPolylineVertex>(
      pl, [&](AcDb3dPolylineVertex* v, int i) { v->setPosition(positions[n - 1 - i]); });
}

}  // namespace

// Saves each height before zeroing it: a line rising from 12 to 15 leaves {12, 15}. For a
// lightweight polyline or an entity that cannot be opened the list stays empty, and the destructor
// then does nothing. The entity is closed again so that it can be measured while this object
// lives.
PlanMeasuring::PlanMeasuring(AcDbObjectId axis) : axis_(axis) {
  AcDbEntity* entity = nullptr;
  if (acdbOpenObject(entity, axis_, AcDb::kForWrite) != Acad::eOk) return;
  if (auto* line = AcDbLine::cast(entity)) {
    AcGePoint3d p = line->startPoint(), q = line->endPoint();
    heights_ = {p.z, q.z};
    p.z = q.z = 0.0;
    line->setStartPoint(p);
    line->setEndPoint(q);
  } else if (auto* p3 = AcDb3dPolyline::cast(entity)) {
    forEachVertex<AcDb3dPolylineVertex>(p3, [&](AcDb3dPolylineVertex* v, int) {
      AcGePoint3d p = v->position();
      heights_.push_back(p.z);
      p.z = 0.0;
      v->setPosition(p);
    });
  } else if (auto* p2 = AcDb2dPolyline::cast(entity)) {
    forEachVertex<AcDb2dVertex>(p2, [&](AcDb2dVertex* v, int) {
      AcGePoint3d p = v->position();
      heights_.push_back(p.z);
      p.z = 0.0;
      v->setPosition(p);
    });
  }
  entity->close();
}

// Opens the axis for writing again, so a caller must have closed it before this object goes out of
// scope; otherwise the open fails and the heights stay 0.
PlanMeasuring::~PlanMeasuring() {
  if (heights_.empty()) return;
  AcDbEntity* entity = nullptr;
  if (acdbOpenObject(entity, axis_, AcDb::kForWrite) != Acad::eOk) return;
  const auto height = [&](int i) { return i < static_cast<int>(heights_.size()) ? heights_[i] : 0.0; };
  if (auto* line = AcDbLine::cast(entity)) {
    AcGePoint3d p = line->startPoint(), q = line->endPoint();
    p.z = height(0);
    q.z = height(1);
    line->setStartPoint(p);
    line->setEndPoint(q);
  } else if (auto* p3 = AcDb3dPolyline::cast(entity)) {
    forEachVertex<AcDb3dPolylineVertex>(p3, [&](AcDb3dPolylineVertex* v, int i) {
      AcGePoint3d p = v->position();
      p.z = height(i);
      v->setPosition(p);
    });
  } else if (auto* p2 = AcDb2dPolyline::cast(entity)) {
    forEachVertex<AcDb2dVertex>(p2, [&](AcDb2dVertex* v, int i) {
      AcGePoint3d p = v->position();
      p.z = height(i);
      v->setPosition(p);
    });
  }
  entity->close();
}

bool selectAxisEntity(AcDbObjectId& id, const char* helpSection, const char* helpKey) {
  // Any line or polyline, closed or with arcs; other kinds are asked again silently.
  return pickWithKeywords(id, trafficContext().ModuleTitle(), helpSection, helpKey, false,
                          [](AcDbEntity* entity, const AcGePoint3d&) {
                            return isAxisKind(entity) ? PickVerdict::Take : PickVerdict::Ignore;
                          });
}

bool curveLength(const AcDbCurve& curve, double& length) {
  double end = 0.0;
  return curve.getEndParam(end) == Acad::eOk && curve.getDistAtParam(end, length) == Acad::eOk;
}

bool axisPlanLength(AcDbObjectId axis, double& length) {
  AcDbCurve* curve = nullptr;
  if (acdbOpenObject(curve, axis, AcDb::kForRead) != Acad::eOk) return false;
  const bool ok = curveLength(*curve, length);
  curve->close();
  return ok;
}

// A null id makes the later open fail, which is how callers notice that there is no axis.
AcDbObjectId stationAxis(const cTrafficDocCntx& context) {
  return context.sharedIds.empty() ? AcDbObjectId() : context.sharedIds[0];
}

bool selectAxis(cTrafficDocCntx& context, double& length) {
  AcDbObjectId id;
  if (!selectAxisEntity(id, "Traffic", "station")) return false;
  double measured = 0.0;
  {
    // The inner block ends the plan measuring before the id is stored. The early return also runs
    // the destructor, so a failed measurement does not leave the axis flattened.
    PlanMeasuring plan(id);
    if (!axisPlanLength(id, measured)) return false;
  }
  length = measured;
  if (context.sharedIds.size() < 2) context.sharedIds.resize(2);
  context.sharedIds[0] = id;
  context.sharedIds[1] = AcDbObjectId();
  return true;
}

// Puts the arrow at the axis point nearest to the view centre. The old arrow goes first, so none
// is left when the axis cannot be opened or measured.
void showAxisDirection(cTrafficDocCntx& context) {
  std::vector<AcDbObjectId>& arrow = context.deploy.previewIds;
  eraseEntities(arrow);
  arrow.clear();
  const double h = shortVar("VIEWSIZE", 100.0) / 20.0;
  resbuf centre{};
  acedGetVar("VIEWCTR", &centre);
  const AcGePoint3d c(centre.resval.rpoint[0], centre.resval.rpoint[1], 0.0);
  AcDbCurve* curve = nullptr;
  if (acdbOpenObject(curve, stationAxis(context), AcDb::kForRead) != Acad::eOk) return;
  AcGePoint3d p;
  double dp = 0.0, length = 0.0;
  if (curve->getClosestPointTo(c, p, false) != Acad::eOk || curve->getDistAtPoint(p, dp) != Acad::eOk ||
      !curveLength(*curve, length)) {
    curve->close();
    return;
  }
  double d = dp;
  // Keeps the arrow's middle at least h from both ends. With a view height of 100, h is 5: on an
  // axis of 200, a nearest point at 2 moves to 5 and one at 198 to 195. An axis of 8 takes its
  // middle, 4, because std::clamp needs a lower bound not above the upper.
  if (length < 2.0 * h)
    d = length / 2.0;
  else
    d = std::clamp(dp, h, length - h);
  if (d != dp) curve->getPointAtDist(d, p);
  AcGeVector3d t;
  curve->getFirstDeriv(p, t);
  curve->close();
  double a = signedVectorAngle(AcGeVector3d(1, 0, 0), t);
  if (a < 0.0) a += 2.0 * std::numbers::pi;
  const AcGeVector3d u(std::cos(a), std::sin(a), 0.0), w(std::sin(a), -std::cos(a), 0.0);
  const AcGePoint3d tip = p + u * h;
  // The shaft runs 2h back from the tip, and two barbs end beside p: with h = 5 the shaft is 10
  // long and each barb ends 1.5 from it.
  for (const AcGePoint3d& other : {p - u * h, p + w * (0.3 * h), p - w * (0.3 * h)}) {
    auto* line = new AcDbLine(tip, other);
    line->setColorIndex(1, true);
    AcDbObjectId id;
    appendToModelSpace(id, line);
    if (id.isNull()) {
      delete line;
      continue;
    }
    line->close();
    arrow.push_back(id);
  }
  acedUpdateDisplay();
}

void reverseAxis(cTrafficDocCntx& context) {
  AcDbEntity* entity = nullptr;
  if (acdbOpenObject(entity, stationAxis(context), AcDb::kForWrite) != Acad::eOk) {
    showAxisDirection(context);
    return;
  }
  if (msgBox(tx(key::MsgReverseAxis), MB_YESNO) == IDYES) {
    if (auto* line = AcDbLine::cast(entity)) {
      const AcGePoint3d p = line->startPoint();
      line->setStartPoint(line->endPoint());
      line->setEndPoint(p);
    } else if (auto* pl = AcDbPolyline::cast(entity)) {
      reverseLwPolyline(pl);
    } else if (auto* p3 = AcDb3dPolyline::cast(entity)) {
      reverse3dPolyline(p3);
    } else if (auto* p2 = AcDb2dPolyline::cast(entity)) {
      reverse2dPolyline(p2);
    }
  }
  // Close before drawing the arrow: showAxisDirection opens the axis for reading, which fails
  // while it is still open for writing.
  entity->close();
  showAxisDirection(context);
}

void zoomToAxisEnd(cTrafficDocCntx& context, bool atEnd) {
  cSysVarSave pdmode("PDMODE", static_cast<short>(35));
  AcDbCurve* curve = nullptr;
  if (acdbOpenObject(curve, stationAxis(context), AcDb::kForRead) != Acad::eOk) return;
  AcGePoint3d p;
  if (atEnd)
    curve->getEndPoint(p);
  else
    curve->getStartPoint(p);
  curve->close();
  const ads_point at = {p.x, p.y, p.z};
  acedCommand(RTSTR, "_zoom", RTSTR, "_c", RTPOINT, at, RTREAL, 100.0, RTNONE);
  int ignored = 0;
  // The number typed is not used; the prompt only holds the zoomed view until the user answers,
  // and the next command returns to the previous view.
  acedGetInt(tx(key::TxPressReturnToContinue).c_str(), &ignored);
  acedCommand(RTSTR, "_zoom", RTSTR, "_p", RTNONE);
}

// Clears slot 0 alone; the list keeps its length and its other entries.
void forgetAxis(cTrafficDocCntx& context) {
  if (!context.sharedIds.empty()) context.sharedIds[0] = AcDbObjectId();
}

}  // namespace trf
