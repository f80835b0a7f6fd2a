#include "terrain/bodies/SlopeIntersectionCommands.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/cad/ads/EntityList.h"
#include "platform/cad/ads/SelectionSet.h"
#include "terrain/bodies/BodyPolylines.h"
#include "terrain/bodies/BreaklineTrimming.h"
#include "terrain/bodies/SlopeFootLine.h"
#include "terrain/commands/BreaklineTakeoverCommands.h"
#include "terrain/commands/TinCommands.h"
#include "terrain/earthworks/PrismCommand.h"
#include "terrain/earthworks/SurfaceChoice.h"
#include "terrain/host/DrawingContext.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/HostUtilities.h"
#include "terrain/host/LayerLock.h"
#include "terrain/profiles/PolylineIo.h"
#include "terrain/store/SurfaceDialogs.h"
#include "terrain/store/SurfaceStorage.h"
#include "terrain/tin/TinLog.h"

namespace ov::terrain {
namespace {

constexpr double kRightAngle = 1.5707963267948966;

// An angle answer in degrees as the host writes it (mode 0, 2 decimals).
std::string degrees(double angle) {
  std::string text;
  ads_angtos(angle, 0, 2, text);
  return text;
}

// Asks for an angle of more than 0 up to a right angle, the remembered one
// at Enter; false (the alert for a refused one) ends the command.
bool ask_angle(const char* prompt, const char* echo, double& value) {
  double answer = value;
  const int status = ads_getangle(nullptr, format_text(prompt, degrees(value).c_str()).c_str(), &answer);
  if (status != RTNORM && status != RTNONE) return false;
  ads_printf(echo, degrees(answer).c_str());
  if (!(answer > 0.0) || answer > kRightAngle) {
    ads_alert("Winkel muss zwischen 1° und 89° liegen!");
    return false;
  }
  value = answer;
  return true;
}

bool ask_length(double& value) {
  double answer = value;
  const int status = ads_getdist(nullptr, format_text("\nSegmentlänge <%.2lf>:", value).c_str(), &answer);
  if (status != RTNORM && status != RTNONE) return false;
  if (!(answer > 0.0)) {
    ads_alert("Ungültiger Wert");
    return false;
  }
  ads_printf("\rSegmentlänge  %.2lf\t\t\t\t", answer);
  value = answer;
  return true;
}

// The picked closed 3D polyline of the plateau's edge; false with the
// message for any other entity.
bool pick_plateau_edge(ads_name entity) {
  ads_point at;
  if (ads_entsel("\nGrundlinie wählen:", entity, at) != RTNORM) return false;
  ResBufPtr list(ads_entget(entity));
  const resbuf* type = rb_find(0, list.get());
  if (!type || !type->resval.rstring || std::string(type->resval.rstring) != "POLYLINE") {
    ads_printf("\nGewähltes Element ist keine Polylinie");
    return false;
  }
  const resbuf* flags = rb_find(70, list.get());
  const int value = flags ? flags->resval.rint : 0;
  if (!(value & 8)) {
    ads_printf("\nGewähltes Element ist keine Polylinie! Abbruch");
    return false;
  }
  if (value != 9) {
    ads_printf("\nGewählte 3D-Polylinie ist nicht geschlossen! Abbruch");
    return false;
  }
  return true;
}

// A foot vertex this close to its edge vertex in plan lies on the edge:
// the writer of the foot line drops vertices closer than this.
constexpr double kFootOnEdge = 0.01;

// Why the plateau cannot be built on this foot line, before anything of
// the surface is changed ("" when it can): a slope that finds no terrain
// leaves its foot on the edge, and a slope that does not leave the edge
// (a right angle, an edge at terrain height) puts it there too; the edge
// and the foot line would then share their segments, and the surface could
// not be triangulated again.
std::string plateau_refusal(const StationVertex* edge, const StationVertex* foot) {
  const StationVertex* e = edge;
  for (const StationVertex* f = foot; f && e; f = successor(f, foot), e = successor(e, edge)) {
    if (!f->triangle)
      return format_text("Die Böschung erreicht das Gelände bei %.3lf %.3lf nicht.", e->x, e->y);
    if (std::hypot(f->x - e->x, f->y - e->y) <= kFootOnEdge)
      return format_text("Der Böschungsfuß liegt bei %.3lf %.3lf auf der Kante.", e->x, e->y);
  }
  return {};
}

}  // namespace

PlateauValues& plateau_values() {
  static PlateauValues values;
  return values;
}

void draw_cut_polyline(const std::vector<Vec3>& points) {
  const CutPolyline line = cut_polyline(points);
  VertexList list;
  StationVertex* tail = nullptr;
  for (const Vec3& p : line.points) {
    StationVertex* v = new_vertex();
    v->x = p[0];
    v->y = p[1];
    v->z = p[2];
    append_vertex(list, tail, v);
  }
  write_polyline_3d(list.get(), line.closed);
  for (const Vec3& p : line.points) ads_printf("\n%lf %lf %lf", p[0], p[1], p[2]);
}

int cmd_intersect_embankment() {
  ensure_surfaces_read();
  if (working_surfaces().surfaces.empty()) return 0;
  ads_printf("\nWählen Sie die Böschungsfläche:");
  DtmSurface* embankment = nullptr;
  if (pick_surface_by_element(embankment, nullptr) != RTNORM) return 0;
  load_surface_data(embankment, kLoadPoints | kLoadLines);
  TinLog log;
  DtmLine* boundary = boundary_slope_angles(*embankment, log);
  replay_log(log);
  if (!boundary) {
    ads_printf("\nKeine Umringsinfo vorhanden");
    return 0;
  }
  ads_printf("\nWählen Sie die Grundfläche:");
  DtmSurface* base = nullptr;
  if (pick_surface_by_element(base, embankment) != RTNORM) return 0;
  load_surface_data(base, kLoadTin);
  if (!base->triangles || base->triangles->count() == 0 || !base->hull) {
    ads_printf("\nKein Tin zur Grundfläche vorhanden.");
    return 0;
  }
  undo_mark();
  ads_printf("\n");

  std::vector<CutNode> nodes;
  log.clear();
  const bool built = build_cut_nodes(*boundary, *base->hull, nodes, log);
  if (built) {
    find_hip_line_feet(nodes, log);
    trace_cut_planes(nodes, log);
  }
  replay_log(log);
  if (!built) return 0;

  std::string answer;
  if (ads_getstring(0, "\nSchnitt-Linien <Z>eichnen / Nein:", answer) != RTNORM) return 0;
  if (!answer.empty() && std::toupper(static_cast<unsigned char>(answer[0])) != 'Z') return 0;
  if (answer.size() > 1) return 0;
  for (const std::vector<Vec3>& run : cut_line_runs(nodes)) draw_cut_polyline(run);
  return 0;
}

int cmd_plateau() {
  ads_printf("\nKonstruktion eines einfachen Plateaus");
  ensure_surfaces_read();
  DtmSurface* surface = current_or_chosen_surface();
  if (!surface) {
    ads_printf("\nKeine aktuelle Fläche. Abbruch");
    return 0;
  }
  load_surface_data(surface, kLoadTin);
  ads_printf("\ngewählte Zielfläche %s", surface->name.c_str());
  if (!surface->points || surface->points->count() == 0) {
    ads_printf("\nKein Punkte auf der Fläche");
    return 0;
  }
  if (!surface->triangles || surface->triangles->count() == 0) {
    ads_printf("\nKein TIN auf der Fläche");
    return 0;
  }
  ads_name edge;
  if (!pick_plateau_edge(edge)) return 0;
  PlateauValues& values = plateau_values();
  if (!ask_angle("\nBöschungwinkel <%s°>:", "\rBöschungwinkel  %s°\t\t\t\t\t", values.slope_angle)) return 0;
  if (!ask_length(values.segment_length)) return 0;
  if (!ask_angle("\nSegmentwinkel <%s°>:", "\rSegmentwinkel  %s°\t\t\t\t", values.segment_angle)) return 0;

  VertexList line = read_polyline_vertices(edge, nullptr, nullptr, nullptr, nullptr);
  if (!line) return 0;
  // Outward: right of a counter-clockwise edge, left of a clockwise one.
  const int side = ring_signed_area(line.get()) > 0.0 ? 1 : -1;
  VertexList prepared =
      prepare_slope_line(line.get(), values.segment_length, values.segment_angle, side, true);
  const double a = values.slope_angle;
  VertexList foot = prepared ? slope_foot_line(surface, prepared.get(), {-a, a, -a, a}, side, true) : nullptr;
  if (!foot) {
    ads_alert("Schnittlinie konnte nicht erzeugt werden!");
    return 0;
  }
  if (const std::string why = plateau_refusal(prepared.get(), foot.get()); !why.empty()) {
    ads_alert(
        ("Schnittlinie konnte nicht erzeugt werden!\n" + why + "\nDie Fläche bleibt unverändert.").c_str());
    return 0;
  }
  // Where the foot line crosses the boundary, both get a vertex at the
  // crossing: the boundary is routed along the foot line from there.
  CutRing old_boundary = boundary_ring(*surface);
  insert_ring_crossings(foot.get(), old_boundary);
  ads_name made = {0, 0};
  if (!write_3d_polyline(foot.get(), made, nullptr)) {
    ads_alert("Schnittlinie konnte nicht gezeichnet werden!");
    return 0;
  }

  ads_printf("\nSchneide in Fläche :%s auf Layer %s", surface->name.c_str(), surface->layer.c_str());
  unlock_layer(surface->layer.c_str());
  if ((surface->triangles || !surface->faces_left_out.empty()) && !free_triangles(*surface)) return 0;
  ads_printf("\n%d Punkte im Innenbereich entfernt.", cut_into_terrain(*surface, foot.get()));
  // A line that crosses the foot line twice keeps the piece between the
  // crossings, whose points are gone now: it goes, as in a body's outline;
  // the boundary loses the vertices inside the foot line.
  remove_orphan_breaklines(*surface);

  ads_name set = {0, 0};
  acedSSAdd(nullptr, nullptr, set);
  acedSSAdd(edge, set, set);
  acedSSAdd(made, set, set);
  take_breaklines(surface, set, false, 1);
  acedSSFree(set);
  // The plateau changes only what lies inside its foot line: the ground it
  // adds beyond the old boundary is the slope, and no more.
  route_boundary_around_outline(*surface, old_boundary, foot.get());
  load_surface_data(surface, kLoadForce | kLoadTin);
  cmd_triangulate();
  load_surface_data(surface, kLoadForce | kLoadTin);
  return 0;
}

}  // namespace ov::terrain
