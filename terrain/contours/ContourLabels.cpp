/*
 * Writes the height of a contour as a text on the contour itself and breaks the curve open beneath
 * it. One command labels the contours picked one by one, the other those that a guide line of two
 * points crosses. Both send polylines to pick_contour_height, which asks the database object for
 * the nearest point and tangent, and splines to label_spline_contour, which works from the entity
 * list and an object snap. In both ways the text is made first and the gap afterwards, so a failed
 * label leaves the curve whole. The height comes from the extended data, with the point's own z as
 * fallback.
 */
#include "terrain/contours/ContourLabels.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/cad/ads/EntityList.h"
#include "platform/cad/ads/SelectionSet.h"
#include "platform/cad/db/Polyline.h"
#include "platform/cad/db/Polyline2d.h"
#include "platform/cad/db/Spline.h"
#include "platform/cad/ed/Graphics.h"
#include "terrain/contours/ContourCommands.h"
#include "terrain/host/DrawingContext.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/HostUtilities.h"
#include "terrain/store/SurfaceDialogs.h"
#include "terrain/store/SurfaceStorage.h"
#include "terrain/tin/VectorGeometry.h"

namespace ov::terrain {
namespace {

// Lies outside the range of atan2, which ends at pi, so it cannot be mistaken for a real angle and
// may be compared exactly.
constexpr double kNoAngle = 1000.0;

double text_size() {
  resbuf value{};
  // A text height is needed for the label and for the width of the gap, so an unreadable variable
  // falls back to 2.5.
  if (ads_getvar("TEXTSIZE", &value) != RTNORM) return 2.5;
  return value.resval.rreal;
}

int get_short(const char* name) {
  resbuf value{};
  if (ads_getvar(name, &value) != RTNORM) return 0;
  return value.resval.rint;
}

void set_short(const char* name, int v) {
  resbuf value{};
  // The host expects the value in the type of the variable, so this helper suits only variables
  // that hold a short integer.
  value.restype = RTSHORT;
  value.resval.rint = static_cast<short>(v);
  ads_setvar(name, &value);
}

std::string format_height(double height) {
  char text[64];
  // Gives up to six significant digits and drops trailing zeros: 120.50 becomes "120.5" and
  // 1234.567 becomes "1234.57". The number of characters also sets the width of the gap.
  std::snprintf(text, sizeof text, "%lg", height);
  return text;
}

// The TEXT of a label, centred on the point; the host's answer.
int make_label(const std::string& layer, const double at[3], double height, const std::string& text,
               double angle) {
  // The application name has to be registered in the drawing before an entity can carry extended
  // data under it. The answer is ignored, as a name already registered is just as good.
  ads_regapp(kContourApp);
  // Groups 72 and 73 centre the text both ways, and for such a text the host places it by group
  // 11, so the point is given there as well as in group 10. The angle is in radians. The extended
  // data marks the label with a 1071 item and holds no 1040 height.
  ResBufPtr list(acutBuildList(RTDXF0, "TEXT", 8, layer.c_str(), 10, at, 40, height, 1, text.c_str(), 50,
                               angle, 41, 1.0, 51, 0.0, 71, 0, 72, 1, 11, at, 73, 2, -3, 1001, kContourApp,
                               1071, 1, 0));
  return ads_entmake(list.get());
}

// Breaks the part between the two points out of the curve.
void break_gap(const ads_name entity, const double first[3], const double second[3]) {
  // The entity name and the first point go in as one list, like a pick by the user, so the break
  // command takes that point as the first end of the gap and asks just for the second.
  ads_command(RTSTR, "._break", RTLB, RTENAME, entity, RT3DPOINT, first, RTLE, RT3DPOINT, second, 0);
}

std::string layer_of(const resbuf* list) {
  const resbuf* layer = rb_find(8, list);
  return layer && layer->resval.rstring ? layer->resval.rstring : "";
}

std::optional<double> contour_height_of(const resbuf* list) {
  // The search stops at the next 1001, so a number of another application is not taken for the
  // height. With OTHER, 1040 3.0, DTMISO, 1040 120.5 the answer is 120.5. A null list gives no
  // height.
  for (const resbuf* rb = list; rb; rb = rb->rbnext)
    if (rb->restype == 1001 && rb->resval.rstring && std::string(rb->resval.rstring) == kContourApp)
      for (const resbuf* item = rb->rbnext; item && item->restype != 1001; item = item->rbnext)
        if (item->restype == 1040) return item->resval.rreal;
  return std::nullopt;
}

ResBufPtr entity_with_contour_data(const ads_name entity) {
  // Extended data is returned only for the applications asked for, and a plain ads_entget leaves
  // it out. contour_height_of therefore needs a list from here.
  ResBufPtr apps(acutBuildList(RTSTR, kContourApp, 0));
  return ResBufPtr(ads_entgetx(entity, apps.get()));
}

// A temporary curve for a 2D or 3D polyline: a lightweight polyline of its
// vertices, or for a spline-fit one a spline through its control points.
// Null with the message when it cannot be made.
std::unique_ptr<AcDbCurve> curve_from_polyline(AcDbObject* object) {
  // The caller has checked that the object is one of the two kinds, so when poly2d is null poly3d
  // is not.
  auto* poly2d = AcDb2dPolyline::cast(object);
  auto* poly3d = AcDb3dPolyline::cast(object);
  bool spline = false;
  int order = 4;
  if (poly2d) {
    const AcDb::Poly2dType type = poly2d->polyType();
    if (type == AcDb::k2dQuadSplinePoly || type == AcDb::k2dCubicSplinePoly) {
      spline = true;
      // The order of a spline is its degree plus one: 3 for quadratic, 4 for cubic.
      order = type == AcDb::k2dQuadSplinePoly ? 3 : 4;
    } else if (type != AcDb::k2dSimplePoly && type != AcDb::k2dFitCurvePoly) {
      ads_printf("\nUnexpected polyline type.\n");
      return nullptr;
    }
  } else {
    const AcDb::Poly3dType type = poly3d->polyType();
    if (type == AcDb::k3dQuadSplinePoly || type == AcDb::k3dCubicSplinePoly) {
      spline = true;
      order = type == AcDb::k3dQuadSplinePoly ? 3 : 4;
    } else if (type != AcDb::k3dSimplePoly) {
      ads_printf("\nUnerwarteter Polylinientyp.\n");
      return nullptr;
    }
  }
  std::unique_ptr<AcDbObjectIterator> vertices(poly2d ? poly2d->vertexIterator() : poly3d->vertexIterator());
  AcGePoint3dArray control;
  auto lightweight = std::make_unique<AcDbPolyline>();
  if (poly2d) {
    // Elevation and normal put the temporary curve into the plane of the 2D polyline; its vertices
    // give just x and y within that plane.
    lightweight->setElevation(poly2d->elevation());
    lightweight->setNormal(poly2d->normal());
  }
  unsigned index = 0;
  for (vertices->start(); !vertices->done(); vertices->step()) {
    // The vertex is open from here on, so each way out of the loop body below has to close it, the
    // failing ones included.
    AcDbEntity* entity = vertices->entity();
    if (!entity) {
      ads_printf("\nFailed to open vertex.\n");
      return nullptr;
    }
    if (auto* v = AcDb2dVertex::cast(entity)) {
      if (spline) {
        // A spline-fit polyline stores the computed curve points beside its control points. Only
        // the latter are collected, as the curve is built anew from them.
        if (v->vertexType() == AcDb::k2dSplineCtlVertex) control.push_back(poly2d->vertexPosition(*v));
      } else if (lightweight->addVertexAt(index++, AcGePoint2d(v->position().x, v->position().y), v->bulge(),
                                          -1.0, -1.0) != Acad::eOk) {
        ads_printf("\nFailed to add vertex.\n");
        entity->close();
        return nullptr;
      }
    } else if (auto* v3 = AcDb3dPolylineVertex::cast(entity)) {
      if (spline) {
        if (v3->vertexType() == AcDb::k3dControlVertex) control.push_back(v3->position());
      } else if (lightweight->addVertexAt(index++, AcGePoint2d(v3->position().x, v3->position().y), 0.0, -1.0,
                                          -1.0) != Acad::eOk) {
        ads_printf("\nFailed to add vertex.\n");
        entity->close();
        return nullptr;
      }
    }
    entity->close();
  }
  if (spline) return std::make_unique<AcDbSpline>(control, order, 0.0);
  return lightweight;
}

}  // namespace

// Moves the point onto the curve and gives the unit tangent there in the XY plane. Returns 0, with
// both arguments unchanged, for an object of another kind or when the host cannot find the point
// or the derivative.
int contour_point_and_direction(AcDbObject* object, double point[3], double direction[3]) {
  // Owns the converted curve until the method returns. A lightweight polyline is used directly and
  // still belongs to the caller, who opened it and closes it.
  std::unique_ptr<AcDbCurve> temporary;
  AcDbCurve* curve = AcDbPolyline::cast(object);
  if (!curve) {
    if (!AcDb2dPolyline::cast(object) && !AcDb3dPolyline::cast(object)) return 0;
    temporary = curve_from_polyline(object);
    if (!temporary) return 0;
    curve = temporary.get();
  }
  AcGePoint3d closest;
  AcGeVector3d derivative;
  // The search projects along z, so the height of the picked point does not influence which place
  // on the curve is nearest. The last argument keeps the curve from being extended beyond its
  // ends.
  if (curve->getClosestPointTo(AcGePoint3d(point[0], point[1], point[2]), AcGeVector3d(0, 0, 1), closest,
                               false) != Acad::eOk ||
      curve->getFirstDeriv(closest, derivative) != Acad::eOk)
    return 0;
  // Only the plan view counts: a derivative of (3, 4, z) has length 5 and gives the direction
  // (0.6, 0.8). A length of 0 has no direction and would divide by zero below.
  const double length = std::hypot(derivative.x, derivative.y);
  if (length == 0.0) return 0;
  point[0] = closest.x;
  point[1] = closest.y;
  point[2] = closest.z;
  direction[0] = derivative.x / length;
  direction[1] = derivative.y / length;
  direction[2] = 0.0;
  return 1;
}

void pick_contour_height(const ads_name entity, double point[3]) {
  AcDbObjectId id;
  AcDbObject* object = nullptr;
  if (acdbGetObjectId(id, entity) != Acad::eOk || acdbOpenAcDbObject(object, id, AcDb::kForRead) != Acad::eOk)
    return;
  ResBufPtr list = entity_with_contour_data(entity);
  double direction[3] = {0, 0, 0};
  const int found = contour_point_and_direction(object, point, direction);
  // Closed before any return and before the break command runs, because the host cannot change an
  // entity that is still held open here.
  object->close();
  if (!found || !list) {
    ads_printf("\nKann Punkt nicht zuordnen!");
    return;
  }
  // The stored height comes first, so a contour drawn at height 0 is still labelled with its real
  // one. Only without stored data does the z of the curve count.
  const double height = contour_height_of(list.get()).value_or(point[2]);
  point[2] = height;
  ads_printf("\nHöhe:%lf", height);
  const std::string text = format_height(height);
  const double h = text_size();
  if (make_label(layer_of(list.get()), point, h, text, std::atan2(direction[1], direction[0])) != RTNORM)
    return;
  // Half the gap grows with the text: "120.5" at a text height of 2.5 gives 0.7 * 5 * 2.5 = 8.75
  // on each side of the point, 17.5 in all.
  const double half = 0.7 * static_cast<double>(text.size()) * h;
  const double first[3] = {point[0] - half * direction[0], point[1] - half * direction[1], height};
  const double second[3] = {point[0] + half * direction[0], point[1] + half * direction[1], height};
  break_gap(entity, first, second);
}

// Returns the angle of the curve near q in radians, or kNoAngle. On success q has moved to the
// snapped point in x and y and carries the z of the chosen segment's start.
double tangent_angle_at(const ads_name entity, double q[3]) {
  ResBufPtr list(ads_entget(entity));
  if (!list) return kNoAngle;
  const int osmode = get_short("OSMODE");
  set_short("OSMODE", 0);
  ads_point s;
  const int snapped = ads_osnap(q, "_nea", s);
  // The user's snap mode is put back before the result is looked at, so the early return below
  // does not leave it switched off.
  set_short("OSMODE", osmode);
  if (snapped != RTNORM) return kNoAngle;  // no object near the point
  double offset[2] = {0, 0};
  const bool off = std::hypot(s[0] - q[0], s[1] - q[1]) > 0.0;
  if (off) {
    // The way from the point to its nearest place on the curve stands at right angles to the
    // curve, so turning it by 90 degrees gives the tangent. From (0, 0) to (0, 2) the turned
    // vector is (2, 0), along x. This has to happen before q is overwritten.
    offset[0] = s[1] - q[1];
    offset[1] = q[0] - s[0];
  }
  q[0] = s[0];
  q[1] = s[1];

  const resbuf* type = rb_find(0, list.get());
  const std::string kind = type && type->resval.rstring ? type->resval.rstring : "";
  std::vector<std::array<double, 3>> points;
  auto collect = [&](const resbuf* from, int code) {
    for (const resbuf* rb = from; rb; rb = rb->rbnext)
      if (rb->restype == code)
        points.push_back({rb->resval.rpoint[0], rb->resval.rpoint[1], rb->resval.rpoint[2]});
  };
  if (kind == "POLYLINE") {
    ads_printf("\nPolyline");
    // A POLYLINE entity does not hold its points itself; they are in the VERTEX entities that
    // follow it.
    for (const ResBufPtr& vertex : polyline_vertex_lists(entity))
      if (const resbuf* at = rb_find(10, vertex.get()))
        points.push_back({at->resval.rpoint[0], at->resval.rpoint[1], at->resval.rpoint[2]});
  } else if (kind == "SPLINE") {
    collect(list.get(), 11);
    // Fit points lie on the curve and are preferred; a spline without them is described by its
    // control points.
    if (points.empty()) collect(list.get(), 10);
  } else if (kind == "LWPOLYLINE") {
    collect(list.get(), 10);
  } else {
    return kNoAngle;
  }
  const resbuf* flags = rb_find(70, list.get());
  const bool closed = flags && (flags->resval.rint & 1);
  const std::size_t n = points.size();
  if (n < 2) return kNoAngle;
  double best = 1e99;
  std::size_t segment = 0;
  // A closed curve has one segment more, from the last point back to the first: four points give
  // four segments closed and three open. The modulo below makes that step.
  const std::size_t segments = closed ? n : n - 1;
  for (std::size_t i = 0; i < segments; ++i) {
    const auto& a = points[i];
    const auto& b = points[(i + 1) % n];
    // The segment is chosen by the distance to its midpoint. It gives the running direction of the
    // curve, and the angle itself when the point lies exactly on the curve.
    const double d = std::hypot((a[0] + b[0]) / 2 - s[0], (a[1] + b[1]) / 2 - s[1]);
    if (d < best) {
      best = d;
      segment = i;
    }
  }
  const auto& a = points[segment];
  const auto& b = points[(segment + 1) % n];
  const double dx = b[0] - a[0], dy = b[1] - a[1];
  q[2] = a[2];
  // A point on the curve has no offset to turn, so the direction of the segment is used.
  if (!off) return std::atan2(dy, dx);
  // The turned vector may point against the run of the curve. The dot product with the segment
  // tells: with offset (2, 0) and a segment along (-1, 0) it is -2, and the vector is reversed.
  if (offset[0] * dx + offset[1] * dy > 0) return std::atan2(offset[1], offset[0]);
  return std::atan2(-offset[1], -offset[0]);
}

int label_spline_contour(const ads_name entity, const double point[3]) {
  const double h = text_size();
  // The command echo is off while the break command runs, and each return below sets it back.
  set_cmdecho(0);
  const int echo = saved_cmdecho();
  // A copy, since tangent_angle_at moves its argument. The text and the gap stay centred on the
  // caller's point.
  double q[3] = {point[0], point[1], 0.0};
  const double angle = tangent_angle_at(entity, q);
  if (angle == kNoAngle) {
    ads_printf("\nFehler in Tangentenberechnung");
    set_cmdecho(echo);
    return 0;
  }
  ResBufPtr list = entity_with_contour_data(entity);
  const std::string text = format_height(contour_height_of(list.get()).value_or(point[2]));
  if (make_label(layer_of(list.get()), point, h, text, angle) != RTNORM) {
    set_cmdecho(echo);
    return 0;
  }
  // The gap is a little narrower than for polylines: "120.5" at a text height of 2.5 gives 1.3 * 5
  // * 2.5 / 2 = 8.125 on each side.
  const double half = 1.3 * static_cast<double>(text.size()) * h / 2.0;
  const double first[3] = {point[0] - std::cos(angle) * half, point[1] - std::sin(angle) * half, 0.0};
  const double second[3] = {point[0] + std::cos(angle) * half, point[1] + std::sin(angle) * half, 0.0};
  break_gap(entity, first, second);
  set_cmdecho(echo);
  return 1;
}

int cmd_label_contours() {
  for (;;) {
    ads_name entity;
    ads_point picked;
    // Any answer but a picked entity ends the command, so a click into empty space does so as
    // well.
    if (ads_entsel("\nPlinie wählen:", entity, picked) != RTNORM) break;
    ResBufPtr list(ads_entget(entity));
    const resbuf* type = list ? rb_find(0, list.get()) : nullptr;
    const std::string kind = type && type->resval.rstring ? type->resval.rstring : "";
    if (kind == "LWPOLYLINE" || kind == "POLYLINE") {
      pick_contour_height(entity, picked);
      acedRedraw(entity, 0);
    } else if (kind == "SPLINE") {
      label_spline_contour(entity, picked);
      acedRedraw(entity, 0);
    } else {
      ads_printf("\nElement ist keine Polyline,LWPolylinie oder Spline");
    }
  }
  return RTNORM;
}

namespace {

// The segments of a contour in order, as point pairs; the first that the
// guide line meets gives the label point. The ends of both count: a guide
// drawn along a row of survey points meets the contours at their vertices,
// and one snapped to a contour starts on it.
std::optional<std::array<double, 3>> first_crossing(const ads_name entity, const double a[3],
                                                    const double b[3]) {
  ResBufPtr list(ads_entget(entity));
  if (!list) return std::nullopt;
  const std::string kind = rb_find(0, list.get())->resval.rstring;
  std::vector<std::array<double, 3>> points;
  if (kind == "POLYLINE") {
    for (const ResBufPtr& vertex : polyline_vertex_lists(entity)) {
      const resbuf* f = rb_find(70, vertex.get());
      const resbuf* at = rb_find(10, vertex.get());
      // A spline frame point does not move the segment's end.
      if (!at || (f && (f->resval.rint & 16))) continue;
      points.push_back({at->resval.rpoint[0], at->resval.rpoint[1], at->resval.rpoint[2]});
    }
  } else {
    // The chords between the fit points stand in for the spline, so the crossing can lie slightly
    // beside the curve. tangent_angle_at copes with that by snapping to the curve first.
    const int code = kind == "SPLINE" ? 11 : 10;
    for (const resbuf* rb = list.get(); rb; rb = rb->rbnext)
      if (rb->restype == code)
        points.push_back({rb->resval.rpoint[0], rb->resval.rpoint[1], rb->resval.rpoint[2]});
  }
  // Written as i + 1 < size so that an empty list does not wrap around; with fewer than two points
  // there is no crossing.
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    double x[3];
    const int where = intersect_lines2d(a, b, points[i].data(), points[i + 1].data(), x);
    // Both flags are needed: one alone would accept a crossing on the extension of the guide or of
    // the segment.
    if ((where & kOnSegmentAB) && (where & kOnSegmentCD)) return std::array<double, 3>{x[0], x[1], x[2]};
  }
  return std::nullopt;
}

}  // namespace

int cmd_label_contours_along_line() {
  ads_printf("\nIsolinien über Führungslinie beschriften....");
  DtmSurface* surface = working_surfaces().current;
  if (!surface) {
    cmd_select_surface();
    // The selection command may have set a current surface, so it is read again; if there is still
    // none, the command stops.
    surface = working_surfaces().current;
  }
  if (!surface) {
    ads_printf("\nKeine aktuelle Fläche. Abbruch");
    return RTNORM;
  }
  // Restricts the selection to curves on this surface's contour layer that carry the contour data.
  // The labels lie on the same layer, but as texts they are not among the listed types.
  ResBufPtr filter =
      entity_filter("LWPOLYLINE,POLYLINE,SPLINE", contour_layer_name(surface->layer), kContourApp);
  set_cmdecho(0);
  const int echo = saved_cmdecho();
  for (;;) {
    ads_point a, b;
    if (ads_getpoint(nullptr, "\nFührungslinie Start:", a) != RTNORM) break;
    if (ads_getpoint(a, "\nFührungslinie Ende:", b) != RTNORM) break;
    ads_name ss;
    // The window spanned by the two points also catches contours that the guide itself misses, so
    // each entity is tested again by first_crossing.
    if (ads_ssget("_C", a, b, filter.get(), ss) != RTNORM) {
      ads_printf("\nKeine Isolinien gewählt.");
      continue;
    }
    std::int32_t length = 0;
    acedSSLength(ss, &length);
    ads_printf("\nSchnittprüfung %d Elemente", static_cast<int>(length));
    for (std::int32_t i = 0; i < length; ++i) {
      ads_name entity;
      if (acedSSName(ss, i, entity) != RTNORM) continue;
      // Gives one point for each entity, so a contour that the guide crosses several times gets a
      // single label in this round.
      const std::optional<std::array<double, 3>> x = first_crossing(entity, a, b);
      if (!x) continue;
      ResBufPtr list(ads_entget(entity));
      const std::string kind = rb_find(0, list.get())->resval.rstring;
      // The label methods need a writable point, and pick_contour_height shifts it onto the curve.
      double at[3] = {(*x)[0], (*x)[1], (*x)[2]};
      if (kind == "SPLINE")
        label_spline_contour(entity, at);
      else
        pick_contour_height(entity, at);
    }
    // The host allows a limited number of open selection sets, so each round has to release its
    // own.
    acedSSFree(ss);
  }
  // Both ways out of the loop lead here, so the echo is restored however the user ends the input.
  set_cmdecho(echo);
  return RTNORM;
}

}  // namespace ov::terrain
