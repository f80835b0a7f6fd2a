/*
 * Changes the lines of a surface, which exist twice: as POLYLINE and VERTEX entities in the
 * drawing and as line records in memory, tied together by entity names and survey point ids. The
 * segment commands load the surface, unlock its layer, turn a pick into a VERTEX and then into a
 * segment, write the entities and afterwards bring the record into line, either directly or by
 * reading the polyline again. Changing the kind and dropping the data touch the entities alone and
 * leave the records to a reload at the end. A new triangulation is asked for once, after the pick
 * loop, because it concerns the edits of the loop as a whole.
 */
#include "terrain/commands/BreaklineEditing.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/cad/ads/EntityList.h"
#include "platform/cad/ads/SelectionSet.h"
#include "terrain/commands/TinCommands.h"
#include "terrain/host/DrawingContext.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/HostUtilities.h"
#include "terrain/host/LayerLock.h"
#include "terrain/store/DtmData.h"
#include "terrain/store/LinePolylines.h"
#include "terrain/store/SurfaceDialogs.h"
#include "terrain/store/SurfaceStorage.h"
#include "terrain/tin/PointLibrary.h"

namespace ov::terrain {
namespace {

// The kinds relief-bledit offers, in their fixed order.
struct KindName {
  // The number is written both as the 1070 item and as the colour group 62, so a change to it
  // alters the stored kind and the look of the line together.
  int kind;
  // The first letter is what the user types to choose the kind, so the names must keep different
  // capital initials; now they are I, B and U.
  const char* name;
};
constexpr KindName kKindNames[] = {
    {kInterpolationLine, "Interpolationslinie"}, {kBreakline, "Bruchkante"}, {kBoundaryLine, "Umring"}};

// A kind outside the table gives index 0, so the prompt treats such a line as an
// Interpolationslinie and the index can be used without a range check.
int kind_index(int kind) {
  for (int i = 0; i < 3; ++i)
    if (kKindNames[i].kind == kind) return i;
  return 0;
}

std::string layer_of(const resbuf* list) { return text_of(rb_find(8, list)); }

// Bit 1 of group 70 is the closed flag of a polyline; the other bits are masked out, so flags of 9
// count as closed and 8 as open. A missing group counts as open.
bool is_closed(const resbuf* list) {
  const resbuf* flags = rb_find(70, list);
  return flags && (flags->resval.rint & 1);
}

// Sets the colour of the VERTEX entities after the polyline; the walk ends
// at the first entity that is no VERTEX or, when asked, has no colour.
void colour_vertices(const DtmEntityName& polyline, int colour, bool stop_without_colour) {
  ads_name at;
  to_name(polyline, at);
  ads_name next;
  while (acdbEntNext(at, next) == RTNORM) {
    ResBufPtr list(ads_entget(next));
    // The vertices of a POLYLINE follow it in the database and end with a SEQEND, so the first
    // other type is the normal end of the walk.
    if (type_of(list.get()) != "VERTEX") break;
    resbuf* group = rb_find(62, list.get());
    if (!group && stop_without_colour) return;
    if (group) {
      group->resval.rint = static_cast<short>(colour);
      ads_entmod(list.get());
    }
    // ads_name is an array and cannot be assigned, hence the copy by element; without it the walk
    // would stay at the same entity.
    at[0] = next[0];
    at[1] = next[1];
  }
  update_entity(polyline);
}

// A VERTEX of the surface picked at a nested pick: its name and the pick
// point; false for any other pick (or none).
struct VertexPick {
  DtmEntityName vertex;
  double at[3] = {0, 0, 0};
};
int pick_vertex(const char* prompt, const DtmSurface& surface, VertexPick& pick, bool& is_vertex) {
  ads_name ent;
  ads_point at;
  ads_point xform[4];
  resbuf* containers = nullptr;
  // A nested pick is needed because a plain one returns the whole POLYLINE, while this one returns
  // the VERTEX at the start of the picked segment. The return code tells only whether something
  // was picked: another entity still gives RTNORM with is_vertex false, so the callers' loops go
  // on, and any other code ends them.
  const int rc = ads_nentsel(prompt, ent, at, xform, &containers);
  // The container chain belongs to the caller of ads_nentsel and is not used here, so it is
  // released before the first return.
  acutRelRb(containers);
  is_vertex = false;
  if (rc != RTNORM) return rc;
  ResBufPtr list = entget_dtm(ent);
  is_vertex =
      type_of(list.get()) == "VERTEX" && layer_of(list.get()) == surface.layer && has_dtm_data(list.get());
  pick.vertex = from_name(ent);
  std::copy(at, at + 3, pick.at);
  return rc;
}

// The line and the index of its vertex of that VERTEX that starts a
// segment; the line null when there is none.
struct SegmentAt {
  // Borrowed from the surface's list; it dangles as soon as that record is replaced or erased.
  DtmLine* line = nullptr;
  std::size_t index = 0;
  // For the closing segment of a closed line this is 0, which cmd_delete_line_segment uses to
  // recognise it.
  std::size_t next = 0;
};
SegmentAt find_segment(DtmSurface& surface, const DtmEntityName& vertex) {
  for (auto& line : surface.lines->lines)
    for (std::size_t k = 0; k < line->vertices.size(); ++k) {
      if (line->vertices[k].vertex_entity != vertex) continue;
      const std::size_t next = line->next_vertex(k);
      // The last vertex of an open line starts no segment (npos), and a line with a single vertex
      // would lead back to itself; both are passed over, so index and next are two different
      // vertices.
      if (next != DtmLine::npos && next != k) return {line.get(), k, next};
    }
  return {};
}

// Points the VERTEX at the survey point (position and id).
bool set_vertex_point(const DtmEntityName& vertex, const DtmPoint& point) {
  ResBufPtr list = entget_dtm(vertex);
  resbuf* at = rb_find(10, list.get());
  resbuf* id = first_item_of(dtm_items(list.get()), 1071);
  // Both groups must be present before either is changed. Position and id then go out in one
  // ads_entmod, so a VERTEX does not end up at one survey point while naming another.
  if (!at || !id) return false;
  at->resval.rpoint[0] = point.x;
  at->resval.rpoint[1] = point.y;
  at->resval.rpoint[2] = point.z;
  id->resval.rlong = static_cast<std::int32_t>(point.element_id);
  return ads_entmod(list.get()) == RTNORM;
}

// Asks for a point with a rubber band from `from`; the survey point nearest
// the answer, or null when none is given (or, after the message, the
// surface has no point).
DtmPoint* ask_survey_point(const DtmPoint* from, std::span<DtmPoint* const> search,
                           const DtmSurface& surface) {
  // Without a starting point the rubber band begins at the origin.
  ads_point base = {from ? from->x : 0, from ? from->y : 0, from ? from->z : 0};
  ads_point to;
  if (ads_getpoint(base, "\nPunkt wählen:", to) != RTNORM) return nullptr;
  // The answer need not hit a point exactly: it is replaced by the nearest survey point in plan,
  // and its height plays no part.
  DtmPoint* point = find_nearest_point(search, to[0], to[1]);
  if (!point) ads_printf("\nGewählter Punkt gehört nicht zur Fläche %s.", surface.name.c_str());
  return point;
}

// Triangulates again, with the command's question, when the surface had a
// TIN that the edit changed.
void triangulate_again(const DtmSurface& surface, bool changed) {
  if (changed && surface.triangles) cmd_triangulate();
}

}  // namespace

DtmSurface* surface_with_lines() {
  DtmSurface* surface = current_or_chosen_surface();
  if (!surface) return nullptr;
  // The load comes before the check, since the check reads the lines that the load provides.
  load_surface_data(surface, kLoadPoints | kLoadLines);
  if (!surface->lines || surface->lines->lines.empty()) {
    ads_printf("\nKeine Bruchlinien vorhanden");
    return nullptr;
  }
  return surface;
}

void set_line_kind(const DtmEntityName& polyline, int kind) {
  ensure_surfaces_read();
  ResBufPtr list = entget_dtm(polyline);
  if (type_of(list.get()) != "POLYLINE" || !find_surface_by_layer(layer_of(list.get()))) return;
  resbuf* kind_item = first_item_of(dtm_items(list.get()), 1070);
  resbuf* colour = rb_find(62, list.get());
  // Leaves before anything is written, so kind and colour change together or not at all.
  if (!kind_item || !colour) return;
  kind_item->resval.rint = static_cast<short>(kind);
  colour->resval.rint = static_cast<short>(kind);
  // AutoCAD refuses changes to entities on a locked layer, so this has to come before ads_entmod
  // and the colouring of the vertices.
  unlock_layer(layer_of(list.get()).c_str());
  ads_entmod(list.get());
  colour_vertices(polyline, kind, true);
}

// Builds the record in one walk from the polyline head through its vertices and gives up at the
// first entity that does not fit, so a caller gets a complete line or none. Points met before such
// a failure stay marked as lying on a line.
std::optional<DtmLine> read_line_entity(const DtmEntityName& polyline, std::span<DtmPoint* const> points) {
  ResBufPtr head = entget_dtm(polyline);
  if (!head) {
    ads_alert("\nEinlesefehler:Keine neue Polylinie gebildet");
    return std::nullopt;
  }
  DtmLine line;
  line.closed = is_closed(head.get());
  line.polyline_entity = polyline;
  if (const resbuf* id = first_item_of(dtm_items(head.get()), 1071)) {
    line.element_id = long_value(id);
    // The search starts at the id item, so the kind is looked for behind it. Without an id both
    // fields keep the defaults of the record.
    if (const resbuf* kind = first_item_of(id, 1070))
      line.kind = static_cast<std::uint8_t>(kind->resval.rint);
  }
  ads_name at;
  to_name(polyline, at);
  ads_name next;
  while (acdbEntNext(at, next) == RTNORM) {
    ResBufPtr list = entget_dtm(next);
    if (!list) {
      ads_alert("ra=NULL");
      return std::nullopt;
    }
    if (type_of(list.get()) != "VERTEX") break;
    const resbuf* id = first_item_of(dtm_items(list.get()), 1071);
    if (!id) {
      ads_printf("\nFehler in Linieninformation.Fehlender 1071 Code");
      return std::nullopt;
    }
    DtmPoint* point = find_point_by_id(points, long_value(id));
    if (!point) {
      ads_printf("\nFehler in Linieninformation.Punkt-ID %d nicht gefunden",
                 static_cast<int>(long_value(id)));
      return std::nullopt;
    }
    point->on_line = true;
    DtmLineVertex vertex;
    vertex.point = point;
    vertex.vertex_entity = from_name(next);
    line.vertices.push_back(vertex);
    at[0] = next[0];
    at[1] = next[1];
  }
  return line;
}

// The returned index lets a caller walk the list while it changes. With lines A, B, C and at = 1,
// a lost start leaves the rest of B at 1 and returns 1; a lost end returns 2, which is C; a split
// gives A, B, B2, C and returns 2, which is B2.
std::size_t follow_polyline_rebuild(DtmLineSet& set, std::size_t at, int result,
                                    const DtmEntityName& polyline, const DtmEntityName& second,
                                    std::span<DtmPoint* const> by_id) {
  auto& lines = set.lines;
  auto reread = [&](const DtmEntityName& name) {
    std::optional<DtmLine> read = read_line_entity(name, by_id);
    // A failed read still yields a record, empty but carrying the polyline's name, so the list
    // keeps its length and the returned index stays right.
    auto record = std::make_unique<DtmLine>(read ? std::move(*read) : DtmLine{});
    record->polyline_entity = name;
    return record;
  };
  if (result == kPolylineErased) {
    // Nothing kept two vertices: the line is gone.
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(at));
    ads_printf(" Linie gelöscht");
    return at;
  }
  if (result == kRebuiltAfter) {
    lines[at] = reread(second);
    ads_printf(" Linienende gestutzt");
    return at;
  }
  lines[at] = reread(polyline);
  if (result == kRebuiltBefore) {
    ads_printf(" Linienanfang gestutzt");
    return at + 1;
  }
  // Inserted only after the part before has taken the old place, so the two parts stand in the
  // order they have along the line.
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at) + 1, reread(second));
  ads_printf(" Segment herausgebrochen");
  return at + 1;
}

int cmd_edit_line_kind() {
  undo_mark();
  ensure_surfaces_read();
  if (working_surfaces().surfaces.empty()) {
    ads_alert("\nNoch keine RELIEF-Daten vorhanden. \nAbbruch");
    return RTNORM;
  }
  ads_printf("\nBruch- und Umringslinien Typ editieren");
  // Every end after a change locks the layer again and reloads the lines,
  // so the next command sees the new kinds.
  DtmSurface* edited = nullptr;
  auto finish = [&] {
    // The changed surface comes first, then the current one. When they are the same the break
    // prevents a second reload; when nothing was changed, the null entry is skipped and only the
    // current surface is handled.
    for (DtmSurface* s : {edited, working_surfaces().current}) {
      if (!s) continue;
      lock_layer(s->layer.c_str());
      load_surface_data(s, kLoadForce | kLoadPoints | kLoadLines);
      if (s == working_surfaces().current) break;
    }
    return RTNORM;
  };
  ads_name ent;
  while (select_entity_of_type("\nWählen Sie eine RELIEF-Linie:", "POLYLINE", nullptr, ent) == RTNORM) {
    ResBufPtr list = entget_dtm(ent);
    DtmSurface* surface = find_surface_by_layer(layer_of(list.get()));
    if (!surface) {
      ads_printf("\nElement gehört zu keiner RELIEF-Fläche");
      return finish();
    }
    if (!has_dtm_data(list.get())) {
      ads_printf("\nElement ist keine RELIEF-Linie ");
      return finish();
    }
    load_surface_data(surface, kLoadPoints | kLoadLines);
    const bool closed = is_closed(list.get());
    resbuf* kind_item = first_item_of(dtm_items(list.get()), 1070);
    const int kind = kind_item ? kind_item->resval.rint : 0;
    unlock_layer(surface->layer.c_str());
    if (kind == 0) continue;
    const int current = kind_index(kind);
    // The two other kinds follow cyclically: for a Bruchkante at index 1 they are 2 % 3 = 2,
    // Umring, and 3 % 3 = 0, Interpolationslinie.
    const KindName& one = kKindNames[(current + 1) % 3];
    const KindName& two = kKindNames[(current + 2) % 3];
    ads_printf("\nEigenschaft ändern  Typ:%s ->/%s /%s:", kKindNames[current].name, one.name, two.name);
    std::string answer;
    if (ads_getstring(0, "", answer) != RTNORM) return finish();
    // The cast to unsigned char is needed because std::toupper is undefined for negative values,
    // which umlauts can have. An empty answer becomes '\0', matches no name and ends the command
    // as an unknown option.
    const char letter =
        answer.empty() ? '\0' : static_cast<char>(std::toupper(static_cast<unsigned char>(answer[0])));
    if (letter == kKindNames[current].name[0]) return finish();
    const KindName* chosen = letter == one.name[0] ? &one : letter == two.name[0] ? &two : nullptr;
    if (!chosen) {
      ads_printf("\nUnbekannte Option");
      return finish();
    }
    ads_printf("\nNeuer Typ : %s", chosen->name);
    // A boundary must be closed and the only one of its surface; both are checked before the
    // entity list is touched, so a refusal leaves the line as it was.
    if (chosen->kind == kBoundaryLine) {
      if (!closed) {
        ads_alert("Ein Umring kann nur aus einer geschlossenen Polylinie erzeugt werden.");
        return finish();
      }
      if (surface->lines && surface->lines->boundary()) {
        ads_alert("Es ist bereits ein Umring vorhanden\nÄndern Sie zuerst den Umring");
        return finish();
      }
    }
    if (!kind_item) continue;
    kind_item->resval.rint = static_cast<short>(chosen->kind);
    if (resbuf* colour = rb_find(62, list.get())) {
      colour->resval.rint = static_cast<short>(chosen->kind);
    } else if (resbuf* layer = rb_find(8, list.get())) {
      // A polyline without its own colour has no group 62, so one is linked in right behind the
      // layer group. From then on it belongs to the list and is freed with it.
      resbuf* added = acutBuildList(62, chosen->kind, 0);
      added->rbnext = layer->rbnext;
      layer->rbnext = added;
    }
    ads_entmod(list.get());
    // Here a vertex without a colour group is passed over instead of ending the walk, so coloured
    // vertices behind it are still reached.
    colour_vertices(from_name(ent), chosen->kind, false);
    edited = surface;
  }
  return finish();
}

int cmd_move_line_vertex() {
  ads_printf("\nBruchlinienpunkt ändern:");
  DtmSurface* surface = surface_with_lines();
  if (!surface) return RTNORM;
  // Copies the pointers, not the points, so the point found can be stored in the line and remains
  // the surface's own.
  const std::vector<DtmPoint*> search(surface->points->points().begin(), surface->points->points().end());
  unlock_layer(surface->layer.c_str());
  bool moved = false;
  VertexPick pick;
  bool is_vertex = false;
  while (pick_vertex("\nBruchlinienpunkt zum Ändern wählen:", *surface, pick, is_vertex) == RTNORM) {
    if (!is_vertex) continue;
    const SegmentAt segment = find_segment(*surface, pick.vertex);
    if (!segment.line) continue;
    // The nearer end of the picked segment; the end vertex on a tie.
    DtmLineVertex& start = segment.line->vertices[segment.index];
    DtmLineVertex& end = segment.line->vertices[segment.next];
    const auto to_pick = [&](const DtmPoint* p) {
      // An end without a survey point counts as infinitely far, so the other end wins if it has
      // one.
      return p ? plan_distance(*p, pick.at[0], pick.at[1]) : INFINITY;
    };
    DtmLineVertex& taken = to_pick(start.point) < to_pick(end.point) ? start : end;
    DtmPoint* point = ask_survey_point(taken.point, search, *surface);
    if (!point) continue;
    // The entity is written first and the record follows only on success, so a refused change
    // leaves both at the old point.
    if (!taken.vertex_entity || !set_vertex_point(*taken.vertex_entity, *point)) continue;
    taken.point = point;
    point->on_line = true;
    if (segment.line->polyline_entity) update_entity(*segment.line->polyline_entity);
    moved = true;
  }
  triangulate_again(*surface, moved);
  return RTNORM;
}

int cmd_insert_line_vertex() {
  ads_printf("\nBruchliniensegment hinzufügen:");
  DtmSurface* surface = surface_with_lines();
  if (!surface) return RTNORM;
  const std::vector<DtmPoint*> search(surface->points->points().begin(), surface->points->points().end());
  // Reading the polyline again looks points up by id and needs them sorted that way; the other
  // list serves the search for the nearest point.
  const std::vector<DtmPoint*> by_id = points_by_id(*surface->points);
  unlock_layer(surface->layer.c_str());
  bool inserted = false;
  VertexPick pick;
  bool is_vertex = false;
  while (pick_vertex("\nBruchliniensegment zum Einfügen wählen:", *surface, pick, is_vertex) == RTNORM) {
    if (!is_vertex) continue;
    const SegmentAt segment = find_segment(*surface, pick.vertex);
    if (!segment.line) continue;
    DtmLine& line = *segment.line;
    const DtmPoint* start = line.vertices[segment.index].point;
    DtmPoint* point = ask_survey_point(start, search, *surface);
    if (!point) continue;
    // Either end of the segment would give a segment of no length: A to B with A inserted would
    // hold A twice in a row.
    if (point == start || point == line.vertices[segment.next].point) {
      ads_printf("\nDoppelter Punkt in Bruchlinie: wird ignoriert\n");
      continue;
    }
    ads_printf("\nPunkt wird eingefügt.");
    if (!line.polyline_entity) continue;
    DtmEntityName polyline = *line.polyline_entity;
    DtmEntityName copy = pick.vertex;
    // The new vertex starts as a duplicate of the picked one and is moved to the chosen point
    // afterwards. Both names are passed as local copies and used from here on as the call leaves
    // them.
    if (duplicate_polyline_vertex(polyline, copy, 1) != 1) continue;
    set_vertex_point(copy, *point);
    update_entity(polyline);
    std::optional<DtmLine> reread = read_line_entity(polyline, by_id);
    line.polyline_entity = polyline;
    // The whole vertex list is replaced, so that its entity names match the polyline again; id and
    // kind of the record stay. If the reading fails, the line is left without vertices.
    line.vertices = reread ? std::move(reread->vertices) : std::vector<DtmLineVertex>{};
    inserted = true;
  }
  triangulate_again(*surface, inserted);
  return RTNORM;
}

int cmd_delete_line_segment() {
  ads_printf("\nBruchliniensegment löschen:");
  DtmSurface* surface = surface_with_lines();
  if (!surface) return RTNORM;
  const std::vector<DtmPoint*> by_id = points_by_id(*surface->points);
  unlock_layer(surface->layer.c_str());
  bool removed = false;
  VertexPick pick;
  bool is_vertex = false;
  while (pick_vertex("\nBruchliniensegment zum Löschen wählen:", *surface, pick, is_vertex) == RTNORM) {
    if (!is_vertex) {
      ads_printf("\nGewähltes Element ist kein Bruchliniensegment.");
      continue;
    }
    const SegmentAt segment = find_segment(*surface, pick.vertex);
    if (!segment.line || !segment.line->polyline_entity) continue;
    DtmLine& line = *segment.line;
    // Removing the closing segment loses no vertex, so clearing the closed bit is enough and the
    // polyline need not be rebuilt: flags of 9 become 8.
    if (line.closed && segment.next == 0) {
      // The closing segment: the line opens, record and polyline alike.
      ResBufPtr head = entget_dtm(*line.polyline_entity);
      if (resbuf* flags = rb_find(70, head.get())) flags->resval.rint &= ~1;
      ads_entmod(head.get());
      update_entity(*line.polyline_entity);
      line.closed = false;
      continue;
    }
    DtmEntityName polyline = *line.polyline_entity;
    DtmEntityName second;
    const int result = rebuild_polyline_without_segment(polyline, *line.vertices[segment.index].vertex_entity,
                                                        *line.vertices[segment.next].vertex_entity, second);
    if (result == kRebuildNothing) continue;
    removed = true;
    auto& lines = surface->lines->lines;
    // find_segment gives the record, but the follow-up needs its position, so it is found by
    // address.
    auto at = std::find_if(lines.begin(), lines.end(), [&](const auto& l) { return l.get() == &line; });
    // This may destroy the record that line refers to, so line and segment must not be used after
    // the call.
    follow_polyline_rebuild(*surface->lines, static_cast<std::size_t>(at - lines.begin()), result, polyline,
                            second, by_id);
  }
  triangulate_again(*surface, removed);
  return RTNORM;
}

int cmd_delete_line() {
  DtmSurface* surface = surface_with_lines();
  if (!surface) return RTNORM;
  unlock_layer(surface->layer.c_str());
  ads_name ent;
  ads_point at;
  if (ads_entsel("\nBruchlinie zum Löschen wählen: ", ent, at) != RTNORM) {
    ads_printf("\nAbbruch");
    return RTNORM;
  }
  const DtmEntityName picked = from_name(ent);
  auto& lines = surface->lines->lines;
  // A line record without an entity name compares unequal to any pick and cannot be hit by
  // mistake.
  auto found = std::find_if(lines.begin(), lines.end(),
                            [&](const auto& line) { return line->polyline_entity == picked; });
  if (found == lines.end()) {
    ads_printf("\ngewähltes Element ist keine gültige Bruchlinie");
    return RTNORM;
  }
  // Without its boundary the surface keeps no inside points: the next TIN
  // takes all of them again.
  if ((*found)->kind == kBoundaryLine && found == lines.begin()) surface->lines->inside.reset();
  // Record and entity go together; deleting the POLYLINE takes its vertices with it.
  lines.erase(found);
  acdbEntDel(ent);
  return RTNORM;
}

int cmd_dereference_lines() {
  ads_printf("\nBruchlinienzuweisung aufheben.");
  ads_printf("\nBruchlinien wählen:");
  ads_name selection;
  if (ads_ssget(nullptr, nullptr, nullptr, nullptr, selection) != RTNORM) return RTNORM;
  std::int32_t length = 0;
  acedSSLength(selection, &length);
  int polylines = 0, freed = 0;
  for (std::int32_t i = 0; i < length; ++i) {
    ads_name ent;
    if (acedSSName(selection, i, ent) != RTNORM) continue;
    ResBufPtr head(ads_entget(ent));
    if (type_of(head.get()) != "POLYLINE") continue;
    ++polylines;
    unlock_layer(layer_of(head.get()).c_str());
    ads_name at = {ent[0], ent[1]};
    // The walk begins at the polyline itself, since the head carries data too; first exempts it
    // from the VERTEX test that ends the walk.
    for (bool first = true;; first = false) {
      ResBufPtr list = entget_dtm(at);
      if (!list || (!first && type_of(list.get()) != "VERTEX")) break;
      if (resbuf* items = dtm_items(list.get()); items && has_dtm_data(list.get())) {
        // The application name alone, without values, drops its data.
        resbuf* marker = rb_find(-3, list.get())->rbnext;
        // The values are freed before the link is cut; a link left in place would make the list
        // free them a second time.
        acutRelRb(marker->rbnext);
        marker->rbnext = nullptr;
        // Colour 0 is BYBLOCK, so the entity no longer shows the colour of its former kind.
        if (resbuf* colour = rb_find(62, list.get())) colour->resval.rint = 0;
        if (ads_entmod(list.get()) == RTNORM) ++freed;
      }
      ads_name next;
      if (acdbEntNext(at, next) != RTNORM) break;
      at[0] = next[0];
      at[1] = next[1];
    }
  }
  acedSSFree(selection);
  ads_printf("\n%d Bruchlinien mit %d Stützpunkten wurden dereferenziert.", polylines, freed);
  // The loop changed only entities, so the surfaces are read anew to bring the records in memory
  // up to date.
  read_surfaces();
  return RTNORM;
}

}  // namespace ov::terrain
