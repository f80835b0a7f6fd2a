#include "terrain/store/SurfaceReaders.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <span>

#include "platform/cad/ads/EntityList.h"
#include "platform/cad/ed/Graphics.h"
#include "terrain/host/DrawingContext.h"
#include "terrain/host/ErrorLog.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/HostUtilities.h"
#include "terrain/host/LayerLock.h"
#include "terrain/store/DtmData.h"
#include "terrain/store/LogReplay.h"
#include "terrain/store/StorageNames.h"
#include "terrain/store/SurfaceDialogs.h"
#include "terrain/store/SurfaceEntities.h"
#include "terrain/store/SurfaceFiles.h"
#include "terrain/store/SurfaceList.h"
#include "terrain/store/SurfaceWriters.h"
#include "terrain/tin/BoundaryRing.h"
#include "terrain/tin/IdTable.h"
#include "terrain/tin/PointLibrary.h"
#include "terrain/tin/Predicates.h"
#include "terrain/tin/TinLog.h"
#include "terrain/tin/TinValidity.h"
#include "terrain/tin/TriangleLocation.h"

namespace ov::terrain {

namespace {

void redraw(const DtmEntityName& name, int mode) {
  ads_name ent;
  to_name(name, ent);
  acedRedraw(ent, mode);
}

void print_padded(const char* text, int blanks) {
  std::string line = text;
  line.append(static_cast<std::size_t>(blanks), ' ');
  ads_printf("%s", line.c_str());
}

}  // namespace

std::uint32_t load_surface_data(DtmSurface* surface, std::uint32_t flags) {
  ensure_surfaces_read();
  SurfaceState& state = working_surfaces();
  if (state.surfaces.empty()) return 0;
  if (!surface) {
    cmd_select_surface();
    surface = working_surfaces().current;
    if (!surface) return 0;
  }
  const bool force = flags & kLoadForce;
  const std::uint32_t geometry = kLoadPoints | kLoadLines | kLoadTriangles | kLoadHull;
  if (surface->file_reference && (!surface->points || force) && (flags & geometry)) {
    ads_printf("\nLese Referenzierte Datei %s  (Kennung:%u)", surface->file_reference->c_str(), flags);
    read_surface_file(surface, surface->file_reference->c_str());
    std::uint32_t present = 0;
    if (surface->points) present |= kLoadPoints;
    if (surface->triangles) present |= kLoadTriangles;
    if (surface->lines) present |= kLoadLines;
    if (surface->hull) present |= kLoadHull;
    ads_printf("\nDaten: (%s%s%s%s)", present & kLoadPoints ? "P" : "", present & kLoadTriangles ? "T" : "",
               present & kLoadLines ? "L" : "", present & kLoadHull ? "B" : "");
    surface->loaded_parts |= present;
    return present;
  }
  bool counter_read = false;
  if (flags & (kLoadForce | kLoadDefinition))
    counter_read = surface_id(*surface, 0) != 0 || surface->element_id_counter == 0;
  if ((flags & geometry) && (!surface->points || force)) read_points(*surface);
  if (surface->points && (flags & kLoadLines) && (!surface->lines || force)) read_lines(*surface);
  const bool want_hull = flags & kLoadHull;
  if (want_hull && (!surface->hull || force) && surface->triangles && !force) build_hull(*surface);
  if ((flags & (kLoadTriangles | kLoadHull)) && (!surface->triangles || force)) {
    read_triangles(*surface);
    if (want_hull) build_hull(*surface);
  }
  int linked = 0;
  if (surface->points && (flags & kLoadPointNumbers))
    linked = read_point_numbers(*surface->points, surface->layer);

  std::uint32_t result = flags;
  if (!surface->points) result &= ~static_cast<std::uint32_t>(kLoadPoints);
  if (!surface->lines) result &= ~static_cast<std::uint32_t>(kLoadLines);
  if (!surface->triangles) result &= ~static_cast<std::uint32_t>(kLoadTriangles);
  if (!surface->hull) result &= ~static_cast<std::uint32_t>(kLoadHull);
  if (!counter_read) result &= ~static_cast<std::uint32_t>(kLoadDefinition);
  if (linked == 0) result &= ~static_cast<std::uint32_t>(kLoadPointNumbers);
  surface->loaded_parts |= result;
  return result;
}

bool read_points(DtmSurface& surface) {
  surface.points.reset();
  surface.lines.reset();  // the lines point into the old points
  surface.triangles.reset();
  surface.hull.reset();
  const std::vector<DtmEntityName> names = select_surface_entities("POINT", surface.layer);
  if (names.empty()) return false;
  auto points = std::make_unique<DtmPointArray>();
  points->order().reserve(names.size() + 100);
  ResBufPtr xdata;
  for (const DtmEntityName& name : names) {
    ads_name ent;
    to_name(name, ent);
    ads_point at{0, 0, 0};
    const bool read = point_position_and_xdata(ent, kDtmApp, at, xdata);
    DtmPoint& point = points->add();
    point.x = at[0];
    point.y = at[1];
    point.z = at[2];
    point.point_entity = name;
    const resbuf* id = read ? first_item_of(dtm_items_in_xdata(xdata.get()), 1071) : nullptr;
    if (!id) {
      ads_printf("\nUngültiges Punktobjekt !");
      return false;
    }
    point.element_id = long_value(id);
    const resbuf* number = next_item(id);
    if (!number) {
      ads_printf("\nUnvollständiges Punktobjekt !");
      return false;
    }
    read_point_number(point, number);
  }
  char text[80];
  std::snprintf(text, sizeof text, "\r%zu Punkte eingelesen.", points->count());
  print_padded(text, 15);
  sort_points_yx(points->order());
  surface.points = std::move(points);
  return true;
}

int read_point_numbers(DtmPointArray& points, const std::string& layer) {
  print_padded("\nLese Punktnummern ein.", 33);
  const std::vector<DtmEntityName> texts = select_surface_entities("TEXT", layer);
  if (texts.empty()) return 0;
  const std::vector<DtmPoint*> by_id = points_by_id(points);
  int linked = 0;
  for (const DtmEntityName& name : texts) {
    ads_name ent;
    to_name(name, ent);
    ResBufPtr list = entget_dtm(ent);
    const resbuf* mark = first_item_of(dtm_items(list.get()), 1070);
    if (!mark || mark->resval.rint != kPointNumberMark) continue;
    const resbuf* id = first_item_of(next_item(mark), 1071);
    if (!id) continue;
    DtmPoint* point = find_point_by_id(by_id, long_value(id));
    if (!point) continue;
    point->number_text = name;
    ++linked;
  }
  return linked;
}

int read_vertex_options(DtmLineVertex& vertex, const resbuf* entity) {
  const resbuf* word = first_item_of(dtm_items(entity), 1070);
  if (!word) return 0;
  const int forms[2] = {(word->resval.rint >> 4) & 15, word->resval.rint & 15};
  const resbuf* at = word;
  for (int slot = 0; slot < 2; ++slot) {
    const int form = forms[slot];
    if (form != 1 && form != 2) continue;
    DtmOptionValue value;
    value.form = static_cast<std::uint8_t>(form);
    for (int k = 0; k < form; ++k) {
      at = next_item(at);
      if (!at) return RTERROR;
      if (form == 1) {
        std::uint32_t raw = 0;
        std::memcpy(&raw, &at->resval, sizeof raw);
        value.raw = raw;
      } else {
        value.pair[k] = at->resval.rreal;
      }
    }
    (slot == 0 ? vertex.option_a : vertex.option_b) = value;
  }
  return 0;
}

namespace {

// Lets the user choose the one boundary when several are marked; false on cancel.
bool choose_boundary(DtmSurface& surface, std::vector<std::unique_ptr<DtmLine>>& lines) {
  ads_alert("Mehr als ein Umring definiert !\nWählen Sie eine der als Umring definierten\nLinien aus.");
  LayerEditScope edit(surface.layer);
  for (;;) {
    for (const auto& line : lines) redraw(*line->polyline_entity, line->kind == kBoundaryLine ? 3 : 2);
    ads_name ent;
    ads_point at;
    const int status = ads_entsel("\nWählen Sie den gültigen Umring:", ent, at);
    if (status == RTCAN) return false;
    if (status != RTNORM) continue;
    const DtmEntityName picked = from_name(ent);
    auto chosen = std::find_if(lines.begin(), lines.end(), [&](const auto& line) {
      return line->kind == kBoundaryLine && *line->polyline_entity == picked;
    });
    if (chosen == lines.end()) {
      ads_printf("\nElement ist kein Umringselement.");
      continue;
    }
    if (!(*chosen)->closed) {
      ads_printf("\nUmring: Polylinie ist nicht geschlossen. Schließe Umring");
      ResBufPtr list(ads_entget(ent));
      if (resbuf* flags = rb_find(70, list.get())) flags->resval.rint |= 1;
      if (ads_entmod(list.get()) != RTNORM) {
        ads_printf("\nFehler in Entmod");
        return false;
      }
      (*chosen)->closed = true;
    }
    std::rotate(lines.begin(), chosen, chosen + 1);
    for (std::size_t i = 1; i < lines.size(); ++i) {
      DtmLine& other = *lines[i];
      if (other.kind != kBoundaryLine) continue;
      other.kind = kBreakline;
      ads_name pl;
      to_name(*other.polyline_entity, pl);
      ResBufPtr list = entget_dtm(pl);
      if (resbuf* colour = rb_find(62, list.get())) colour->resval.rint = kBreakline;
      if (resbuf* kind = first_item_of(next_item(first_item_of(dtm_items(list.get()), 1071)), 1070))
        kind->resval.rint = kBreakline;
      if (ads_entmod(list.get()) != RTNORM) {
        ads_printf("\nFehler in Entmod");
        return false;
      }
    }
    return true;
  }
}

bool move_to_error_layer(const DtmLine& line, const std::string& layer, const std::string& error_layer) {
  if (!layer_exists(error_layer.c_str())) make_layer_like_current(error_layer.c_str());
  std::vector<DtmEntityName> names = {*line.polyline_entity};
  for (const DtmLineVertex& vertex : line.vertices)
    if (vertex.vertex_entity) names.push_back(*vertex.vertex_entity);
  LayerEditScope edit(layer);
  LayerEditScope edit_error(error_layer);
  return move_entities(names, layer, error_layer);
}

void draw_error_circle(const std::string& layer, const double at[3]) {
  if (!layer_exists(layer.c_str())) make_layer_like_current(layer.c_str());
  ResBufPtr circle(
      acutBuildList(RTDXF0, "CIRCLE", 8, layer.c_str(), 62, 1, 10, at, 40, kErrorMarkerRadius, 0));
  ads_entmake(circle.get());
}

}  // namespace

bool read_lines(DtmSurface& surface) {
  if (!surface.points) return false;
  surface.lines.reset();
  surface.triangles.reset();  // triangles do not refer to lines, but a new TIN follows new lines
  surface.hull.reset();
  for (DtmPoint* p : surface.points->points()) p->on_line = false;
  const std::string error_layer = surface.layer + "_RLFERROR";
  print_padded("\nLese Liniendaten.", 37);
  const std::vector<DtmEntityName> names = select_surface_entities("POLYLINE", surface.layer);
  if (names.empty()) return false;

  std::vector<std::unique_ptr<DtmLine>> lines;
  for (const DtmEntityName& name : names) {
    ads_name ent;
    to_name(name, ent);
    ResBufPtr list = entget_dtm(ent);
    auto line = std::make_unique<DtmLine>();
    line->polyline_entity = name;
    if (const resbuf* flags = rb_find(70, list.get())) line->closed = flags->resval.rint & 1;
    const resbuf* id = first_item_of(dtm_items(list.get()), 1071);
    if (!id) {
      pause_message("Fehler x476654");
    } else {
      line->element_id = long_value(id);
      if (const resbuf* kind = first_item_of(next_item(id), 1070))
        line->kind = static_cast<std::uint8_t>(kind->resval.rint);
    }
    lines.insert(lines.begin(), std::move(line));
  }
  std::stable_partition(lines.begin(), lines.end(), [](const auto& l) { return l->kind == kBoundaryLine; });
  const auto boundaries =
      std::count_if(lines.begin(), lines.end(), [](const auto& l) { return l->kind == kBoundaryLine; });
  if (boundaries > 1) {
    const bool chosen = choose_boundary(surface, lines);
    for (const auto& line : lines) redraw(*line->polyline_entity, 1);
    if (!chosen) {
      ads_printf("\n!! Abbruch, Keine Liniendaten eingelesen.");
      return false;
    }
  }

  const std::vector<DtmPoint*> by_id = points_by_id(*surface.points);
  ads_printf("\n%zu Punkte", by_id.size());
  const ErrorLogSession log_file("at");
  const bool logging = log_file.open();
  std::vector<std::unique_ptr<DtmLine>> kept;
  for (std::size_t index = 0; index < lines.size(); ++index) {
    DtmLine& line = *lines[index];
    if (logging) log_message("\nA5:Linie:%zu", index);
    int errors = 0;
    ads_name at;
    to_name(*line.polyline_entity, at);
    ads_name sub;
    while (acdbEntNext(at, sub) == RTNORM) {
      ResBufPtr list = entget_dtm(sub);
      if (!list) {
        pause_message("KKKKKKA5");
        return false;
      }
      const std::string type = text_of(rb_find(0, list.get()));
      if (type != "VERTEX") break;
      DtmLineVertex vertex;
      vertex.vertex_entity = from_name(sub);
      read_vertex_options(vertex, list.get());
      const resbuf* id = first_item_of(dtm_items(list.get()), 1071);
      DtmPoint* point = id ? find_point_by_id(by_id, long_value(id)) : nullptr;
      if (point) {
        vertex.point = point;
        point->on_line = true;
      } else {
        ++errors;
        if (!id) {
          ads_printf("\nFehler in Linieninformation.Fehlender 1071 Code");
        } else {
          ads_printf("\nFehler in Linieninformation.Punkt-ID %u nicht gefunden", long_value(id));
          if (logging)
            log_message("\nF:%s Fehler in Linieninformation.\nZugeordneter Punkt (ID:%u) nicht gefunden.",
                        surface.name.c_str(), long_value(id));
        }
        double position[3] = {0, 0, 0};
        if (const resbuf* p = rb_find(10, list.get()))
          std::memcpy(position, p->resval.rpoint, sizeof position);
        if (logging) log_message("\nKoordinate: %.3lf %.3lf %.3lf", position[0], position[1], position[2]);
        draw_error_circle(error_layer, position);
      }
      line.vertices.push_back(std::move(vertex));
      at[0] = sub[0];
      at[1] = sub[1];
    }
    if (logging) log_message("\nA5:Linie:%zu ok", index);
    if (errors) {
      if (!move_to_error_layer(line, surface.layer, error_layer)) {
        ads_printf("\nPolylinie kann nicht auf Layer %s verschoben werden.", error_layer.c_str());
        continue;
      }
      if (logging) log_message("\nPolylinie wurde auf Layer: %s verschoben.\n\n", error_layer.c_str());
      continue;
    }
    if (line.vertices.empty()) {
      redraw(*line.polyline_entity, 2);
      continue;
    }
    kept.push_back(std::move(lines[index]));
  }
  lock_layer(surface.layer.c_str());
  if (kept.empty()) return false;

  auto set = std::make_unique<DtmLineSet>();
  set->lines = std::move(kept);
  if (set->boundary()) {
    // The selection says what it does in its log.
    TinLog log;
    std::vector<DtmPoint*> outside;
    select_inside_points(surface.points->points(), *set, log, &outside);
    replay_log(log);
    for (DtmPoint* p : outside) redraw(p->point_entity, 2);
  }
  surface.lines = std::move(set);
  return true;
}

namespace {

// Reads one face's DTM0001 data into the triangle: element id, edge codes,
// the neighbours' ids and the corners. False when the face cannot be part
// of the TIN: its data is cut short, a corner names a point the surface
// lacks, two corners are one point, or the corners run clockwise.
bool read_face(const DtmEntityName& face, const IdTable<DtmPoint>& by_id, DtmTriangle& t,
               std::array<std::uint32_t, 3>& neighbour_ids) {
  t = DtmTriangle{};
  t.face_entity = face;
  ads_name ent;
  to_name(face, ent);
  ads_point at[4];
  ResBufPtr xdata;
  if (!face_corners_and_xdata(ent, kDtmApp, at, xdata)) return false;
  const resbuf* item = first_item_of(dtm_items_in_xdata(xdata.get()), 1071);
  if (!item) return false;
  t.element_id = long_value(item);
  if (!(item = next_item(item))) return false;
  unpack_edge_codes(t, static_cast<std::uint16_t>(item->resval.rint));
  for (std::uint32_t& id : neighbour_ids) {
    if (!(item = next_item(item))) return false;
    id = long_value(item);
  }
  bool complete = true;
  for (int k = 0; k < 3; ++k) {
    if (!(item = next_item(item))) return false;
    const std::uint32_t id = long_value(item);
    DtmPoint* point = by_id.find(id);
    if (!point) {
      ads_printf("\nBezugspunkt %u konnte nicht gefunden werden!", id);
      complete = false;
      continue;
    }
    t.corners[static_cast<std::size_t>(k)] = point;
    const double* corner = at[k];
    if (std::memcmp(&corner[0], &point->x, sizeof(double)) != 0 ||
        std::memcmp(&corner[1], &point->y, sizeof(double)) != 0 ||
        std::memcmp(&corner[2], &point->z, sizeof(double)) != 0)
      ads_printf("\nKoordinate des Bezugspunkts %u nicht identisch!", id);
  }
  if (!complete) return false;
  const auto& [a, b, c] = t.corners;
  return a != b && b != c && c != a && turn_sine(*a, *b, *c) >= 0.0;
}

// True when the neighbour holds edge k of the triangle, run the other way.
bool shares_edge(const DtmTriangle& t, int k, const DtmTriangle& neighbour) {
  const DtmPoint* from = t.corners[static_cast<std::size_t>(k)];
  const DtmPoint* to = t.corners[static_cast<std::size_t>(edge_end(k))];
  for (int j = 0; j < 3; ++j)
    if (neighbour.corners[static_cast<std::size_t>(j)] == to &&
        neighbour.corners[static_cast<std::size_t>(edge_end(j))] == from)
      return true;
  return false;
}

}  // namespace

bool read_triangles(DtmSurface& surface) {
  if (!surface.points) read_points(surface);
  surface.triangles.reset();
  surface.hull.reset();
  surface.faces_left_out.clear();
  if (!surface.points) return false;
  print_padded("\nLese Flächen ein.", 37);
  const std::vector<DtmEntityName> faces = select_surface_entities("3DFACE", surface.layer);
  if (faces.empty()) return false;
  const IdTable<DtmPoint> by_id(points_by_id(*surface.points),
                                [](const DtmPoint* p) { return p->element_id; });
  auto triangles = std::make_unique<DtmTriangleArray>(faces.size());
  std::vector<std::array<std::uint32_t, 3>> neighbour_ids(faces.size());
  // A face that cannot be read whole is left out, so no walk over the TIN
  // ever meets a triangle without its corners.
  std::size_t count = 0;
  std::vector<std::uint32_t> face_of_slot(faces.size());
  for (std::size_t f = 0; f < faces.size(); ++f) {
    if (read_face(faces[f], by_id, *triangles->slot(count + 1), neighbour_ids[count]))
      face_of_slot[count++] = static_cast<std::uint32_t>(f);
    else
      surface.faces_left_out.push_back(faces[f]);
  }
  const std::size_t left_out = surface.faces_left_out.size();
  triangles->set_count(count);
  // A face copied onto another would count its area twice: the copy is
  // left out like a face without its corners (before any link is made).
  const std::vector<std::size_t> repeated = repeated_triangles(triangles->triangles());
  if (!repeated.empty()) {
    std::size_t kept = 0;
    auto next_repeated = repeated.begin();
    for (std::size_t i = 0; i < count; ++i) {
      if (next_repeated != repeated.end() && *next_repeated == i) {
        ++next_repeated;
        surface.faces_left_out.push_back(faces[face_of_slot[i]]);
        continue;
      }
      if (kept != i) {
        *triangles->slot(kept + 1) = *triangles->slot(i + 1);
        neighbour_ids[kept] = neighbour_ids[i];
      }
      ++kept;
    }
    count = kept;
    triangles->set_count(count);
    ads_printf(
        "\nTIN der Fläche %s: %zu Dreiecke liegen doppelt auf anderen (gleiche Eckpunkte) und sind "
        "ausgelassen.",
        surface.name.c_str(), repeated.size());
  }
  // Neighbours by id; a link to a triangle that is not there or does not
  // hold the edge is dropped.
  std::vector<DtmTriangle*> slots(count);
  for (std::size_t i = 0; i < count; ++i) slots[i] = triangles->slot(i + 1);
  const IdTable<DtmTriangle> by_triangle_id(slots, [](const DtmTriangle* t) { return t->element_id; });
  std::size_t unlinked = 0;
  for (std::size_t i = 0; i < count; ++i) {
    DtmTriangle& t = *triangles->slot(i + 1);
    for (int k = 0; k < 3; ++k) {
      const std::uint32_t id = neighbour_ids[i][static_cast<std::size_t>(k)];
      if (id == 0) continue;
      DtmTriangle* neighbour = by_triangle_id.find(id);
      if (!neighbour || neighbour->element_id != id || neighbour == &t || !shares_edge(t, k, *neighbour)) {
        ads_printf("\nDreick nicht zuzuordnen!");
        ++unlinked;
        continue;
      }
      t.neighbours[static_cast<std::size_t>(k)] = neighbour;
    }
  }
  sort_triangles_by_id(*triangles);
  char text[80];
  std::snprintf(text, sizeof text, "\r%zu Flächen eingelesen.", triangles->count());
  print_padded(text, 37);
  if (left_out > 0 || unlinked > 0)
    ads_printf(
        "\nTIN der Fläche %s unvollständig: %zu Dreiecke ohne gültige Eckpunkte ausgelassen, %zu "
        "Nachbarn nicht zuzuordnen. Das TIN neu erzeugen (relief-tin).",
        surface.name.c_str(), left_out, unlinked);
  if (count == 0) return false;
  surface.triangles = std::move(triangles);
  return true;
}

const DtmHull* build_hull(DtmSurface& surface) {
  if (!surface.triangles) return surface.hull ? &*surface.hull : nullptr;
  TinLog log;
  surface.hull = ov::terrain::build_hull(*surface.triangles, log);
  replay_log(log);
  return surface.hull ? &*surface.hull : nullptr;
}

std::vector<DtmPoint*> points_by_id(const DtmPointArray& points) {
  std::vector<DtmPoint*> sorted(points.points().begin(), points.points().end());
  sort_points_by_id(sorted);
  return sorted;
}

}  // namespace ov::terrain
