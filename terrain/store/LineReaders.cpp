/*
 * Turns the POLYLINE entities on a surface's layer into lines in memory whose vertices refer to
 * the surface's points, so the points must be read before. The polylines' own data comes first and
 * settles the boundary, by the user's pick when several are marked. Then each polyline's vertices
 * are walked and matched to points by id. A line with an unmatched vertex is left out and sent to
 * an error layer. The remaining lines become the surface's line set, and a boundary among them
 * selects the inside points.
 */
#include "terrain/store/LineReaders.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/cad/ads/EntityList.h"
#include "platform/cad/ed/Graphics.h"
#include "terrain/host/ErrorLog.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/HostUtilities.h"
#include "terrain/host/LayerLock.h"
#include "terrain/store/DtmData.h"
#include "terrain/store/LogReplay.h"
#include "terrain/store/SurfaceEntities.h"
#include "terrain/store/SurfaceReading.h"
#include "terrain/tin/BoundaryRing.h"
#include "terrain/tin/PointLibrary.h"
#include "terrain/tin/TinLog.h"

namespace ov::terrain {

namespace {

// The modes are those of acedRedraw: 1 shows the entity, 2 hides it, 3 highlights it. Only the
// display changes, not the drawing's data.
void redraw(const DtmEntityName& name, int mode) {
  ads_name ent;
  to_name(name, ent);
  acedRedraw(ent, mode);
}

}  // namespace

int read_vertex_options(DtmLineVertex& vertex, const resbuf* entity) {
  // The first 1070 item packs the forms of both options, four bits each, and their values follow
  // it in order. 33 (0x21) gives form 2 for option_a and form 1 for option_b: two reals, then one
  // raw value. Without this item the vertex has no options, which is no error.
  const resbuf* word = first_item_of(dtm_items(entity), 1070);
  if (!word) return 0;
  const int forms[2] = {(word->resval.rint >> 4) & 15, word->resval.rint & 15};
  const resbuf* at = word;
  for (int slot = 0; slot < 2; ++slot) {
    const int form = forms[slot];
    // Any other form takes no items, so the next option's values start where the last one's ended.
    if (form != 1 && form != 2) continue;
    DtmOptionValue value;
    value.form = static_cast<std::uint8_t>(form);
    for (int k = 0; k < form; ++k) {
      at = next_item(at);
      // The chain ended before the announced values did. An option_a already complete stays set in
      // the vertex.
      if (!at) return RTERROR;
      if (form == 1) {
        std::uint32_t raw = 0;
        // Form 1 keeps the first four bytes of the value union as they are, whatever type the item
        // has.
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
    // Only the candidates stay visible, highlighted; the other lines are hidden. The caller shows
    // them all again after the choice, also after a cancel.
    for (const auto& line : lines) redraw(*line->polyline_entity, line->kind == kBoundaryLine ? 3 : 2);
    ads_name ent;
    ads_point at;
    const int status = ads_entsel("\nWählen Sie den gültigen Umring:", ent, at);
    if (status == RTCAN) return false;
    // A pick that hits nothing asks again; only a cancel ends the loop without a choice.
    if (status != RTNORM) continue;
    const DtmEntityName picked = from_name(ent);
    auto chosen = std::find_if(lines.begin(), lines.end(), [&](const auto& line) {
      return line->kind == kBoundaryLine && *line->polyline_entity == picked;
    });
    if (chosen == lines.end()) {
      ads_printf("\nElement ist kein Umringselement.");
      continue;
    }
    // A boundary has to be a closed ring, so bit 1 of the polyline's group 70 is set in the
    // drawing first, and the line in memory follows only once that succeeded.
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
    // Brings the chosen line to the front and keeps the order of the others: with the third of A B
    // C D chosen, C A B D. The loop below can then start at 1 and pass over it.
    std::rotate(lines.begin(), chosen, chosen + 1);
    for (std::size_t i = 1; i < lines.size(); ++i) {
      DtmLine& other = *lines[i];
      if (other.kind != kBoundaryLine) continue;
      other.kind = kBreakline;
      ads_name pl;
      to_name(*other.polyline_entity, pl);
      // Read with the DTM0001 data, because the kind is stored there, in the 1070 item after the
      // element id, as well as in the colour. Both change, so that the next read finds a single
      // boundary.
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
  // The vertices are entities of their own and have to change layer together with their polyline.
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
  // Cleared up front, so a read that fails from here on leaves the surface without lines, TIN and
  // hull rather than with old ones.
  surface.lines.reset();
  surface.triangles.reset();  // triangles do not refer to lines, but a new TIN follows new lines
  surface.hull.reset();
  // The marks are built anew: the vertex walk below sets them for the points it finds.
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
    // A polyline without an element id is reported but still read, with the id and kind a new
    // DtmLine starts with.
    if (!id) {
      pause_message("Fehler x476654");
    } else {
      line->element_id = long_value(id);
      if (const resbuf* kind = first_item_of(next_item(id), 1070))
        line->kind = static_cast<std::uint8_t>(kind->resval.rint);
    }
    // Inserting at the front reverses the order of the selection; the partition below then moves
    // boundaries ahead and otherwise keeps this order.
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
    // The walk starts at the polyline and steps from each vertex to the next entity; the first one
    // that is no VERTEX, normally the SEQEND, ends it.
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
        // One unmatched vertex is enough to reject the line, but the walk goes on, so that every
        // bad vertex gets its message and circle.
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
      // Kept even without a point, since the move to the error layer needs its entity. Lines with
      // such a vertex never reach the kept ones, so there every vertex has a point.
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
    // A polyline without vertices is hidden and left out, with no message.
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
    // Runs on the finished set before the surface takes it over; the points found outside the
    // boundary are then hidden in the drawing.
    select_inside_points(surface.points->points(), *set, log, &outside);
    replay_log(log);
    for (DtmPoint* p : outside) redraw(p->point_entity, 2);
  }
  surface.lines = std::move(set);
  return true;
}

}  // namespace ov::terrain
