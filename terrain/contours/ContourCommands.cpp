/*
 * Turns the TIN of the current terrain surface into contour lines and offers commands to smooth
 * them, turn them back into plain polylines or delete them. Creating them runs from loading the
 * surface data through the settings dialog and the tracing to a temporary preview, and only a yes
 * at the prompt writes polylines to the drawing. The later commands hold no list of what was
 * drawn: they find the contours again by layer and extended data, so both must stay on every
 * entity made here. Dialog choices and the smoothing weight live in one settings object shared by
 * the commands.
 */
#include "terrain/contours/ContourCommands.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>

#include "platform/cad/ads/EntityList.h"
#include "platform/cad/ads/SelectionSet.h"
#include "platform/cad/db/BlockTableRecord.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/Polyline.h"
#include "platform/cad/db/SymbolTables.h"
#include "platform/cad/ed/Graphics.h"
#include "terrain/commands/TinCommands.h"
#include "terrain/contours/ContourDialog.h"
#include "terrain/contours/core/ContourApproximation.h"
#include "terrain/host/DrawingContext.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/HostUtilities.h"
#include "terrain/host/LayerLock.h"
#include "terrain/store/DtmData.h"
#include "terrain/store/SurfaceDialogs.h"
#include "terrain/store/SurfaceStorage.h"
#include "terrain/tin/TinLog.h"

namespace ov::terrain {

// One object for the whole process, built on first use. What one command stores in it, such as the
// smoothing weight, is what the next one starts from.
ContourSettings& contour_settings() {
  static ContourSettings settings;
  return settings;
}

// Drawing and selecting both take the layer name from here, so they agree even when it is
// shortened. A surface layer of 300 characters is cut to 250 and gives a name of 254 with the
// suffix.
std::string contour_layer_name(const std::string& surface_layer) {
  return surface_layer.substr(0, 250) + "_ISO";
}

namespace {

// The current surface, else the one the surface dialog makes current.
DtmSurface* contour_surface() {
  // A surface that is already current is used without asking. The result is still null when the
  // dialog ends without making one current, so every caller checks it.
  DtmSurface* surface = working_surfaces().current;
  if (surface) return surface;
  cmd_select_surface();
  return working_surfaces().current;
}

// Repaints the whole viewport, which also wipes the preview lines, since those are drawn on the
// screen and are not entities.
void redraw_all() { acedRedraw(nullptr, 0); }

// Draws the levels as temporary vectors only; nothing enters the database. Colours below 1 name no
// colour of their own, and a bare vector has no layer or block to take one from, so 7 is used.
void show_levels(const std::vector<ContourLevel>& levels) {
  for (const ContourLevel& level : levels) {
    const int colour = level.colour < 1 ? 7 : level.colour;
    for (const ContourPiece& piece : level.pieces) {
      const auto& nodes = piece.nodes;
      // Written as i + 1 < size because size - 1 would wrap around on an empty piece.
      for (std::size_t i = 0; i + 1 < nodes.size(); ++i) {
        ads_point a{nodes[i].x, nodes[i].y, nodes[i].z}, b{nodes[i + 1].x, nodes[i + 1].y, nodes[i + 1].z};
        acedGrDraw(a, b, colour, 0);
      }
      // A closed piece does not repeat its first node, so the last segment is drawn separately:
      // three nodes give two segments in the loop and the third here.
      if (piece.closed && nodes.size() > 1) {
        ads_point a{nodes.back().x, nodes.back().y, nodes.back().z}, b{nodes[0].x, nodes[0].y, nodes[0].z};
        acedGrDraw(a, b, colour, 0);
      }
    }
  }
}

// The contours of the surface in the drawing: of the types named (any type
// when null), on its contour layer, with extended data of DTMISO. The
// host's answer to the selection comes back in `status`.
std::vector<DtmEntityName> select_contours(const DtmSurface& surface, const char* types,
                                           int* status = nullptr) {
  return select_all(entity_filter(types, contour_layer_name(surface.layer), kContourApp), status);
}

// Sorts the surface's ranges and traces the levels over them.
std::vector<ContourLevel> trace_levels(DtmSurface& surface, TriangleRanges& ranges, double min, double max) {
  const ContourSettings& settings = contour_settings();
  sort_ranges(ranges);
  ContourTracer tracer(ranges);
  TraceOptions options;
  options.close_along_hull = settings.close_along_hull;
  // Points into the surface itself, so the surface data must stay loaded and unchanged until the
  // tracing is done. Null means that no hull is available.
  options.hull = surface.hull ? &*surface.hull : nullptr;
  std::vector<ContourLevel> levels;
  for (const PlannedLevel& planned : plan_contour_levels(settings.classes, min, max)) {
    ads_printf("\rz=%6lg    ", planned.height);
    TinLog log;
    std::vector<ContourPiece> pieces = tracer.trace_contour_level(planned.height, options, log);
    replay_log(log);
    // Levels that cut no triangle are left out, so an empty result tells the caller that there is
    // nothing to show or draw.
    if (pieces.empty()) continue;
    const ContourClass& style = settings.classes[planned.class_index];
    levels.push_back(ContourLevel{planned.height, style.colour, style.linetype, std::move(pieces)});
  }
  ads_printf("\r        ");
  // The level list keeps the highest level first.
  std::reverse(levels.begin(), levels.end());
  return levels;
}

}  // namespace

// Walks the entities that follow the polyline up to its SEQEND. Entry 0 of the chain is the
// polyline's own list, hence the start at 1, and the first entry that is not a VERTEX ends the
// walk. The caller owns the returned lists.
std::vector<ResBufPtr> polyline_vertex_lists(const ads_name polyline) {
  std::vector<ResBufPtr> chain = entity_chain(polyline, nullptr, "SEQEND");
  std::vector<ResBufPtr> vertices;
  for (std::size_t i = 1; i < chain.size(); ++i) {
    const resbuf* type = rb_find(0, chain[i].get());
    if (!type || !type->resval.rstring || std::string(type->resval.rstring) != "VERTEX") break;
    vertices.push_back(std::move(chain[i]));
  }
  return vertices;
}

void draw_contour_polyline(std::vector<ContourLevel> levels, const std::string& layer, bool draw_at_zero) {
  AcDbDatabase* db = working_database();
  // The application must be registered before extended data under its name can be attached to an
  // entity.
  ads_regapp(kContourApp);
  new_layer_like_current(layer.c_str());
  ads_printf("\nIso Layer:%s", layer.c_str());
  const std::string wide_layer = ansi_to_wide(layer);
  AcDbBlockTable* table = nullptr;
  if (db->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return;
  for (ContourLevel& level : levels) {
    // The height is stored with each polyline, so it is still known when the polyline is drawn at
    // elevation zero. One list serves all pieces of the level.
    ResBufPtr xdata(acutBuildList(1001, kContourApp, 1040, level.height, 0));
    const std::string linetype = level.linetype.find('*') != std::string::npos ? std::string("_BYLAYER")
                                                                               : ansi_to_wide(level.linetype);
    for (ContourPiece& piece : level.pieces) {
      // Let go when this piece is done with, drawn or not.
      const std::vector<ContourNode> nodes = std::move(piece.nodes);
      if (nodes.size() < 2) continue;
      AcDbBlockTableRecord* model = nullptr;
      if (table->getAt(ACDB_MODEL_SPACE, model, AcDb::kForWrite) != Acad::eOk) continue;
      auto* polyline = new AcDbPolyline(static_cast<unsigned>(nodes.size()));
      polyline->setDatabaseDefaults(db);
      polyline->setLayer(wide_layer.c_str());
      polyline->setClosed(piece.closed);
      if (!draw_at_zero) polyline->setElevation(level.height);
      polyline->setPlinegen(true);
      polyline->setLinetype(linetype.c_str());
      // A negative colour becomes 256, which is ByLayer. Zero passes through unchanged and means
      // ByBlock, unlike in the preview, where it turns into 7.
      polyline->setColorIndex(level.colour < 0 ? 256 : level.colour);
      polyline->setXData(xdata.get());
      unsigned index = 0;
      for (const ContourNode& node : nodes)
        polyline->addVertexAt(index++, AcGePoint2d(node.x, node.y), 0.0, 0.0, 0.0);
      // Once appended, the polyline belongs to the database and must be closed, not deleted. If
      // appending fails it still belongs to this function and has to be freed.
      if (model->appendAcDbEntity(polyline) == Acad::eOk)
        polyline->close();
      else
        delete polyline;
      model->close();
    }
  }
  table->close();
}

int cmd_contours() {
  DtmSurface* surface = contour_surface();
  if (!surface) {
    ads_printf("\nKeine aktuelle Fläche. Abbruch");
    return RTNORM;
  }
  if (load_surface_data(surface, kLoadPoints | kLoadTriangles | kLoadHull) == 0) {
    ads_printf("\nKeine TIN-Daten. Abbruch");
    return RTNORM;
  }
  if (!surface->points) {
    ads_alert("\nKeine Punktdaten ! Abbruch.");
    return RTNORM;
  }
  if (!surface->triangles) {
    rebuild_tin();
    // The rebuild may have changed the current surface, so the old pointer is not trusted: it is
    // read again and the triangles are loaded once more before the second check.
    surface = working_surfaces().current;
    if (surface) load_surface_data(surface, kLoadTriangles | kLoadHull);
    if (!surface || !surface->triangles) {
      ads_alert("\nKein TIN verfügbar");
      return RTNORM;
    }
  }
  if (surface->triangles->count() == 0) return RTNORM;

  // Made once: the range offered and the tracing read the same heights.
  // Let go after the tracing, before the polylines take their memory.
  std::optional<TriangleRanges> ranges(std::in_place, *surface->triangles);
  double min = 0, max = 0;
  preset_contour_range(ranges->lowest(), ranges->highest(), min, max);
  ContourSettings& settings = contour_settings();
  if (!run_contour_dialog(surface->name, min, max, settings.close_along_hull, settings.draw_at_zero,
                          settings.classes))
    return RTNORM;
  // Said before anything is traced: a stray height or a tiny interval would
  // never end.
  if (const std::string refusal = contour_levels_refusal(settings.classes, min, max); !refusal.empty()) {
    ads_printf("\n%s Abbruch.", refusal.c_str());
    return RTNORM;
  }
  ads_printf("\nBerechne Isolinien von:%.2lf bis %.2lf", min, max);
  std::vector<ContourLevel> levels = trace_levels(*surface, *ranges, min, max);
  ranges.reset();
  if (!levels.empty()) {
    show_levels(levels);
    // Answering no leaves the drawing as it was; the redraw below clears the preview in either
    // case.
    if (ask_yes_no("\nIsolinien Zeichnen ? <J>a /Nein :", YesNo::Yes) == YesNo::Yes) {
      ads_regapp(kContourApp);
      draw_contour_polyline(std::move(levels), contour_layer_name(surface->layer), settings.draw_at_zero);
    }
  }
  redraw_all();
  return RTNORM;
}

// ---- smoothing ---------------------------------------------------------------------

namespace {

// Feeds each contour of the surface to PEDIT, first switching linetype generation on and then
// applying the given option; the empty string ends the command. Echo is off during the loop and is
// put back to the saved value afterwards.
void pedit_contours(const char* option) {
  DtmSurface* surface = contour_surface();
  if (!surface) return;
  std::vector<DtmEntityName> contours = select_contours(*surface, "POLYLINE,LWPOLYLINE");
  if (contours.empty()) return;
  set_cmdecho(0);
  for (const DtmEntityName& name : contours) {
    ads_name ent;
    to_name(name, ent);
    ads_command(RTSTR, "_PEDIT", RTENAME, ent, RTSTR, "_lt", RTSTR, "_on", RTSTR, option, RTSTR, "", 0);
  }
  set_cmdecho(saved_cmdecho());
}

// The vertices of a POLYLINE (its VERTEX entities) or an LWPOLYLINE.
std::vector<FitPoint> polyline_vertices(const ads_name ent, const resbuf* list, bool lightweight) {
  std::vector<FitPoint> vertices;
  if (lightweight) {
    // A lightweight polyline has one elevation for all its vertices, in group 38, and its points
    // are only 2D. Without that group the height is 0.
    const resbuf* elevation = rb_find(38, list);
    const double z = elevation ? elevation->resval.rreal : 0.0;
    for (const resbuf* rb = list; rb; rb = rb->rbnext)
      if (rb->restype == 10) vertices.push_back({rb->resval.rpoint[0], rb->resval.rpoint[1], z});
    return vertices;
  }
  for (const ResBufPtr& vertex : polyline_vertex_lists(ent))
    if (const resbuf* at = rb_find(10, vertex.get()))
      vertices.push_back({at->resval.rpoint[0], at->resval.rpoint[1], at->resval.rpoint[2]});
  return vertices;
}

// Appends a copy of one buffer to the list being built.
void append_copy(resbuf*& tail, const resbuf* rb) {
  resbuf* copy = acutNewRb(rb->restype);
  if (rbValueKind(rb->restype) == RbValue::String)
    copy->resval.rstring = acutNewString(rb->resval.rstring);
  else
    copy->resval = rb->resval;
  tail->rbnext = copy;
  tail = copy;
}

void append_point(resbuf*& tail, int code, const FitPoint& p) {
  resbuf* rb = acutNewRb(code);
  rb->resval.rpoint[0] = p.x;
  rb->resval.rpoint[1] = p.y;
  rb->resval.rpoint[2] = p.z;
  tail->rbnext = rb;
  tail = rb;
}

// Makes the spline of the weighted approximation of one polyline; the
// host's answer.
int approximate_polyline(const ads_name ent, double weight) {
  // The asterisk asks for the extended data of every application, so that the copy at the end of
  // this function misses none.
  ResBufPtr apps(acutBuildList(RTSTR, "*", 0));
  ResBufPtr list(ads_entgetx(ent, apps.get()));
  if (!list) return RTERROR;
  const resbuf* type = rb_find(0, list.get());
  const std::string kind = type && type->resval.rstring ? type->resval.rstring : "";
  if (kind != "POLYLINE" && kind != "LWPOLYLINE") {
    ads_alert("Element ist keine Polylinie");
    return RTERROR;
  }
  const resbuf* flags = rb_find(70, list.get());
  // Bit 1 of group 70 marks a closed polyline in both the heavy and the lightweight form.
  const bool closed = flags && (flags->resval.rint & 1);
  const SplineFit fit =
      approximate_fit_points(polyline_vertices(ent, list.get(), kind == "LWPOLYLINE"), closed, weight);

  ResBufPtr spline(acutBuildList(RTDXF0, "SPLINE", 100, "AcDbEntity", 67, 0, 0));
  resbuf* tail = spline.get();
  while (tail->rbnext) tail = tail->rbnext;
  // Layer, colour and linetype are carried over where the polyline has them; a group that is
  // absent is skipped. The layer matters most, because the contours are found by it.
  for (int code : {8, 62, 6})
    if (const resbuf* rb = rb_find(code, list.get())) append_copy(tail, rb);
  // The spline flags are 8 for planar, plus 1 for closed and 2 for periodic, so a closed contour
  // gets 11 and an open one 8.
  tail->rbnext = acutBuildList(100, "AcDbSpline", 70, closed ? 11 : 8, 71, 4, 0);
  while (tail->rbnext) tail = tail->rbnext;
  // The same tangent at start and end lets the closed curve pass through its seam without a kink.
  if (closed && fit.tangent) {
    append_point(tail, 12, *fit.tangent);
    append_point(tail, 13, *fit.tangent);
  }
  for (const FitPoint& p : fit.points) append_point(tail, 11, p);
  // The polyline's extended data, from the -3 marker on.
  for (const resbuf* rb = list.get(); rb; rb = rb->rbnext)
    if (rb->restype == -3) {
      // Has to be the last thing appended: tail is not moved on, so a later append would cut this
      // copy off.
      tail->rbnext = rbDuplicate(rb);
      break;
    }
  return ads_entmake(spline.get());
}

void approximate_contours(double weight) {
  undo_mark();
  DtmSurface* surface = contour_surface();
  if (!surface) return;
  for (const DtmEntityName& name : select_contours(*surface, "POLYLINE,LWPOLYLINE")) {
    ads_name ent;
    to_name(name, ent);
    // The polyline is erased only when its spline was made, so a failure leaves the old contour in
    // place. The splines are not picked up by another smoothing run, which selects polylines only,
    // but deletion selects any type and finds them.
    if (approximate_polyline(ent, weight) == RTNORM) acdbEntDel(ent);
  }
  redraw_all();
}

}  // namespace

int cmd_smooth_contours() {
  undo_mark();
  ads_initget(0, "K Q G");
  std::string answer;
  const int result = ads_getkword(
      "\nIsolinien ausrunden\nSplinetyp:\n/<Q>uadratischer B-Spline /Kubischer B-Spline /Gewichtete "
      "Splineaproximation",
      answer);
  // Enter means the default Q. This also guarantees that the answer is not empty when its first
  // character is read below.
  if (result == RTNONE || (result == RTNORM && answer.empty())) answer.assign(1, 'Q');
  if (result != RTNORM && result != RTNONE) return RTNORM;
  resbuf splinetype{};
  // The user's setting is remembered before it is changed and restored at the end, but only if it
  // could be read.
  const bool kept = ads_getvar("SPLINETYPE", &splinetype) == RTNORM;
  const char choice = static_cast<char>(std::toupper(static_cast<unsigned char>(answer.front())));
  ContourSettings& settings = contour_settings();
  if (choice == 'Q' || choice == 'K') {
    resbuf value{};
    value.restype = RTSHORT;
    // PEDIT takes the curve type from SPLINETYPE: 5 gives a quadratic B-spline, 6 a cubic one. It
    // must therefore be set before the contours are edited.
    value.resval.rint = choice == 'Q' ? 5 : 6;
    ads_setvar("SPLINETYPE", &value);
    pedit_contours("_spl");
  } else if (choice == 'G') {
    for (;;) {
      ads_printf("\nAnpassungsgewicht des Segmentmittelpunktes ( 0 < wert < 1 ) :%.2lf ", settings.weight);
      double weight = 0;
      // Enter gives no number and ends the loop with the stored weight unchanged, which the
      // approximation then uses.
      if (ads_getreal("", &weight) != RTNORM) break;
      if (weight >= 0.0 && weight <= 1.0) {
        settings.weight = weight;
        break;
      }
      ads_printf("\nEingabe nicht akzeptiert! Wert muß zwischen 0.0 und 1.0 liegen.");
    }
    approximate_contours(settings.weight);
  }
  if (kept) ads_setvar("SPLINETYPE", &splinetype);
  redraw_all();
  return RTNORM;
}

int cmd_contours_to_polyline() {
  undo_mark();
  pedit_contours("LÖ");
  redraw_all();
  return RTNORM;
}

int cmd_delete_contours() {
  DtmSurface* surface = contour_surface();
  if (!surface) return RTNORM;
  undo_mark();
  int status = RTNORM;
  // No type filter here, so splines made by the weighted smoothing are deleted along with the
  // polylines.
  std::vector<DtmEntityName> contours = select_contours(*surface, nullptr, &status);
  if (status != RTNORM) {
    ads_printf("\nKeine Isolinien gefunden.");
    return RTNORM;
  }
  if (contours.empty()) {
    ads_printf("\nKeine Isolinien vorhanden.");
    return RTNORM;
  }
  erase_entities(contours);
  redraw_all();
  return RTNORM;
}

}  // namespace ov::terrain
