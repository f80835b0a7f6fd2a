/*
 * Keeps terrain surfaces in step between a CAD drawing and the records in working_surfaces(). In
 * the drawing a surface is one definition INSERT on its own layer, plus points, polylines and
 * faces on that layer that carry kDtmApp extended data and refer to each other by element id. The
 * shared list is filled on demand from the inserts; the geometry follows later, points first,
 * because lines and triangles are resolved to point records by id, and the hull is built from the
 * triangles. The writers store the same groups in the order the readers expect, so the two sides
 * must be changed together. New triangle ids come from a counter kept in the definition insert.
 */
#include "terrain/store/SurfaceStorage.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <span>
#include <string_view>

#include "platform/cad/ads/EntityList.h"
#include "platform/cad/ads/SelectionSet.h"
#include "platform/cad/ed/Graphics.h"
#include "platform/win/CodePage.h"
#include "terrain/host/DrawingContext.h"
#include "terrain/host/ErrorLog.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/HostUtilities.h"
#include "terrain/host/LayerLock.h"
#include "terrain/host/TerrainHelpers.h"
#include "terrain/store/DtmData.h"
#include "terrain/store/LinePolylines.h"
#include "terrain/store/SurfaceDialogs.h"
#include "terrain/store/SurfaceFiles.h"
#include "terrain/tin/BoundaryRing.h"
#include "terrain/tin/PointLibrary.h"
#include "terrain/tin/Predicates.h"
#include "terrain/tin/TinLog.h"
#include "terrain/tin/TinValidity.h"
#include "terrain/tin/TriangleLocation.h"

namespace ov::terrain {

namespace {

// A null layer selects the definitions of the whole drawing. The -3/1001 groups at the end of the
// filter let through only inserts that carry kDtmApp data, so a plain insert of the same block is
// not taken for a surface.
std::vector<DtmEntityName> select_definition_inserts(const std::string* layer) {
  if (layer) {
    const std::string pattern = literal_pattern(*layer);
    return select_all(ResBufPtr(
        acutBuildList(RTDXF0, "INSERT", 2, kDefinitionBlock, 8, pattern.c_str(), -3, 1001, kDtmApp, 0)));
  }
  return select_all(ResBufPtr(acutBuildList(RTDXF0, "INSERT", 2, kDefinitionBlock, -3, 1001, kDtmApp, 0)));
}

// Erases an entity, or brings an erased one back; false when the host refuses.
bool toggle_erased(const DtmEntityName& name) {
  ads_name ent;
  to_name(name, ent);
  return acdbEntDel(ent) == RTNORM;
}

void redraw(const DtmEntityName& name, int mode) {
  ads_name ent;
  to_name(name, ent);
  acedRedraw(ent, mode);
}

// The blanks cover what a longer message left behind when the text starts with a carriage return
// and overwrites the same command line.
void print_padded(const char* text, int blanks) {
  std::string line = text;
  line.append(static_cast<std::size_t>(blanks), ' ');
  ads_printf("%s", line.c_str());
}

// Puts one entity on the layer; false when the host refuses.
bool set_entity_layer(const DtmEntityName& name, const std::string& layer) {
  ads_name ent;
  to_name(name, ent);
  ResBufPtr list(ads_entget(ent));
  // The layer is changed inside the entity's own group list, so every other group goes back to the
  // host as it was read.
  resbuf* group8 = rb_find(8, list.get());
  if (!group8) return false;
  rbSetString(group8, layer);
  return ads_entmod(list.get()) == RTNORM;
}

// Moves the entities from one layer to the other, all or none: when one
// cannot be moved, those already moved go back.
bool move_entities(const std::vector<DtmEntityName>& names, const std::string& from, const std::string& to) {
  // Counts the entities already on the new layer. With three names and the third refused it stands
  // at 2, and the loop below puts back the second and then the first.
  std::size_t moved = 0;
  while (moved < names.size() && set_entity_layer(names[moved], to)) ++moved;
  if (moved == names.size()) return true;
  while (moved > 0) set_entity_layer(names[--moved], from);
  return false;
}

}  // namespace

// Runs the filter over the whole drawing and copies the names out, so the selection set can be
// freed here and the caller holds no host resource. The filter is owned and released on return.
// The result is empty both when nothing matches and when the selection fails.
std::vector<DtmEntityName> select_all(ResBufPtr filter) {
  std::vector<DtmEntityName> names;
  ads_name ss;
  if (ads_ssget("_X", nullptr, nullptr, filter.get(), ss) != RTNORM) return names;
  std::int32_t length = 0;
  acedSSLength(ss, &length);
  names.reserve(static_cast<std::size_t>(length));
  for (std::int32_t i = 0; i < length; ++i) {
    ads_name ent;
    if (acedSSName(ss, i, ent) == RTNORM) names.push_back(from_name(ent));
  }
  acedSSFree(ss);
  return names;
}

// An entity belongs to a surface when it lies on the surface's layer and carries kDtmApp data;
// both conditions are in the filter. A null type takes entities of every kind, the definition
// insert among them.
std::vector<DtmEntityName> select_surface_entities(const char* type, const std::string& layer) {
  const std::string pattern = literal_pattern(layer);
  if (type)
    return select_all(ResBufPtr(acutBuildList(RTDXF0, type, 8, pattern.c_str(), -3, 1001, kDtmApp, 0)));
  return select_all(ResBufPtr(acutBuildList(8, pattern.c_str(), -3, 1001, kDtmApp, 0)));
}

// All or none: when the host refuses one entity, the ones erased before it are brought back and
// the result is false. An empty list counts as success.
bool erase_entities(const std::vector<DtmEntityName>& names) {
  std::vector<DtmEntityName> erased;
  for (const DtmEntityName& name : names) {
    // An entity already gone (a damaged drawing, a name listed twice) is
    // passed by: erasing it again would bring it back.
    ads_name ent;
    to_name(name, ent);
    if (!ResBufPtr(ads_entget(ent))) continue;
    if (toggle_erased(name)) {
      erased.push_back(name);
      continue;
    }
    // Erasing is a toggle, so a second call on the same name restores it. The walk runs backwards
    // to undo the last erase first.
    for (auto back = erased.rbegin(); back != erased.rend(); ++back) toggle_erased(*back);
    return false;
  }
  return true;
}

// Selection filters read layer names as wildcard patterns. A backquote before each special
// character makes the host take it literally: "A-1" becomes "A`-1".
std::string literal_pattern(const std::string& name) {
  std::string out;
  for (char c : name) {
    // strchr also finds the terminating zero of its search string, so a zero byte in the name has
    // to be ruled out separately.
    if (std::strchr("#@.*?~[]-,`", c) && c != '\0') out += '`';
    out += c;
  }
  return out;
}

// ---- the list --------------------------------------------------------------------------

std::vector<DtmAttributeTemplate>& attribute_templates() { return working_surfaces().attribute_templates; }

// The list has the same order and length as the templates. read_surfaces and
// write_definition_insert pair attributes with ATTDEFs by index, so that order must be kept.
std::vector<DtmAttribute> attribute_list_from_template() {
  std::vector<DtmAttribute> list;
  for (const DtmAttributeTemplate& t : attribute_templates()) list.push_back({t.tag, t.default_value, {}});
  return list;
}

// The templates are filled by ensure_definition_block; a surface made before that call has no
// attributes.
std::unique_ptr<DtmSurface> alloc_surface() {
  auto surface = std::make_unique<DtmSurface>();
  surface->attributes = attribute_list_from_template();
  return surface;
}

// Names and layers are compared without regard to case here, whereas the find functions want an
// exact match. An invalid layer name is refused without a message; a clash lists the surfaces in
// use and raises an alert.
bool surface_can_join(const std::string& name, const std::string& layer) {
  if (!valid_name(layer.c_str())) return false;
  SurfaceState& state = working_surfaces();
  bool clash = false;
  for (const auto& s : state.surfaces)
    clash |= cp1252EqualNoCase(s->name, name) || cp1252EqualNoCase(s->layer, layer);
  if (!clash) return true;
  for (const auto& s : state.surfaces) ads_printf("\nFL:%s %s", s->name.c_str(), s->layer.c_str());
  char text[700];
  std::snprintf(text, sizeof text, "Name %s oder Layer %s bereits benutzt!", name.c_str(), layer.c_str());
  ads_alert(text);
  return false;
}

// Takes ownership in either case: a refused surface is destroyed on return, so a raw pointer to it
// may be used only after the result 1.
int add_surface(std::unique_ptr<DtmSurface> surface) {
  if (!surface || !surface_can_join(surface->name, surface->layer)) return 0;
  working_surfaces().surfaces.push_back(std::move(surface));
  return 1;
}

// Makes a surface, puts it at the front of the list and writes its definition insert. The list is
// read from the drawing first, because the two clash tests can see only what is in it. Null means
// the name or the layer is taken, and the user has been told.
DtmSurface* new_surface(const char* layer, const char* name) {
  ensure_surfaces_read();
  char text[700];
  if (find_surface_by_name(name)) {
    std::snprintf(text, sizeof text, "Flächenname %s bereits vergeben", name);
    ads_alert(text);
    return nullptr;
  }
  if (find_surface_by_layer(layer)) {
    std::snprintf(text, sizeof text, "Layername %s bereits vergeben", layer);
    ads_alert(text);
    return nullptr;
  }
  auto surface = alloc_surface();
  surface->name = std::string(name).substr(0, kMaxSurfaceNameLength);
  surface->layer = std::string(layer).substr(0, kMaxSurfaceNameLength);
  SurfaceState& state = working_surfaces();
  // The list owns the record through a pointer, so shifting the other entries leaves raw pointers
  // to surfaces valid.
  state.surfaces.insert(state.surfaces.begin(), std::move(surface));
  DtmSurface* made = state.surfaces.front().get();
  write_definition_insert(*made);
  return made;
}

// Compares exactly, case included. The list keeps ownership, so the pointer dies with
// free_surface_list or remove_surface; null means no such layer.
DtmSurface* find_surface_by_layer(const std::string& layer) {
  for (const auto& s : working_surfaces().surfaces)
    if (s->layer == layer) return s.get();
  return nullptr;
}

DtmSurface* find_surface_by_name(const std::string& name) {
  for (const auto& s : working_surfaces().surfaces)
    if (s->name == name) return s.get();
  return nullptr;
}

void free_surface_list() { working_surfaces().clear(); }

// Drops only the record; the entities in the drawing stay. The current surface is cleared first so
// that it does not point to a destroyed record.
void remove_surface(DtmSurface* surface) {
  SurfaceState& state = working_surfaces();
  if (state.current == surface) state.current = nullptr;
  std::erase_if(state.surfaces, [&](const auto& s) { return s.get() == surface; });
}

// Emptying the list is enough: ensure_surfaces_read takes an empty list as unread and fills it
// from the drawing at the next need.
int cmd_regen() {
  free_surface_list();
  return RTNORM;
}

// ---- reading the list ---------------------------------------------------------------------

void read_surfaces() {
  // Each pass starts from an empty list. It is repeated only after a duplicate definition was
  // erased, so every further pass has one definition fewer and the loop comes to an end.
  for (;;) {
    free_surface_list();
    // Must run before any alloc_surface below, since it loads the templates from which the
    // attributes are made.
    ensure_definition_block();
    bool read_again = false;
    for (const DtmEntityName& insert : select_definition_inserts(nullptr)) {
      ads_name ent;
      to_name(insert, ent);
      ResBufPtr list = entget_dtm(ent);
      const resbuf* items = dtm_items(list.get());
      // The definition's data starts with the element id counter (1071), then the surface name
      // (1000), then optionally a second 1000 with a file path. write_definition_insert writes
      // this order.
      const resbuf* counter = first_item_of(items, 1071);
      const resbuf* name = first_item_of(items, 1000);
      const resbuf* layer = rb_find(8, list.get());
      // A damaged definition is passed by: the surfaces behind it are
      // still there and must not disappear with it.
      if (!list || !counter || !name || !layer) {
        ads_printf("\nUngültige Flächendefinition übergangen.");
        continue;
      }
      const std::string layer_name = text_of(layer);
      // A layer holds one surface at most. The first definition met for a layer wins and the later
      // one is erased.
      if (find_surface_by_layer(layer_name)) {
        char text[700];
        std::snprintf(text, sizeof text,
                      "Mehrere Flächen auf Layer %s definiert !\nDie Flächendefinition %s wird gelöscht",
                      layer_name.c_str(), text_of(name).c_str());
        ads_alert(text);
        LayerEditScope edit(layer_name);
        if (!erase_entities({insert})) {
          // Read again only after an erase: a definition that stays would
          // raise the same alert for ever.
          ads_printf("\nDie Flächendefinition %s kann nicht gelöscht werden; sie wird übergangen.",
                     text_of(name).c_str());
          continue;
        }
        read_again = true;
        break;
      }
      auto surface = alloc_surface();
      surface->element_id_counter = long_value(counter);
      surface->name = text_of(name);
      surface->layer = layer_name;
      // Only a string directly after the name is the file reference; without one the surface's
      // data lies in the drawing itself.
      const resbuf* file = next_item(name);
      if (file && file->restype == 1000) surface->file_reference = text_of(file);
      surface->definition_insert = insert;
      // The pointer is taken before ownership moves into the list, and it is used only once
      // add_surface has accepted the record.
      DtmSurface* record = surface.get();
      if (!add_surface(std::move(surface))) {
        ads_printf("\nKann nicht an Liste anhängen !");
        continue;
      }
      const std::vector<DtmAttributeTemplate>& templates = attribute_templates();
      if (templates.empty()) continue;
      // The ATTRIBs that follow the insert, up to its SEQEND.
      ads_name sub;
      ads_name at;
      to_name(insert, at);
      while (acdbEntNext(at, sub) == RTNORM) {
        ResBufPtr attrib(ads_entget(sub));
        const std::string type = text_of(rb_find(0, attrib.get()));
        if (type != "ATTRIB") break;
        const std::string tag = text_of(rb_find(2, attrib.get()));
        bool assigned = false;
        // A tag is matched against the templates and the value stored at the same index. When two
        // templates share a tag, the first one takes it.
        for (std::size_t i = 0; i < templates.size() && i < record->attributes.size(); ++i) {
          if (templates[i].tag != tag) continue;
          record->attributes[i].tag = tag;
          record->attributes[i].value = text_of(rb_find(1, attrib.get()));
          record->attributes[i].attrib = from_name(sub);
          assigned = true;
          break;
        }
        if (!assigned) ads_printf("\nVorgefundes Attribut %s konnte nicht zugewiesen werden!", tag.c_str());
        // ads_name is an array of two numbers and cannot be assigned whole, so stepping on to the
        // next entity copies both parts.
        at[0] = sub[0];
        at[1] = sub[1];
      }
    }
    if (!read_again) return;
  }
}

void ensure_surfaces_read() {
  // An empty list stands for "not read yet", so a drawing without surfaces is searched again at
  // each call.
  if (working_surfaces().surfaces.empty()) read_surfaces();
}

// ---- loading parts ------------------------------------------------------------------------

std::uint32_t load_surface_data(DtmSurface* surface, std::uint32_t flags) {
  // The flags name the parts wanted and the result tells which of them are there. Parts already in
  // memory are kept unless kLoadForce asks for a fresh read.
  ensure_surfaces_read();
  SurfaceState& state = working_surfaces();
  if (state.surfaces.empty()) return 0;
  // Without a surface the user is asked to choose one; the result is 0 when none is current
  // afterwards.
  if (!surface) {
    cmd_select_surface();
    surface = working_surfaces().current;
    if (!surface) return 0;
  }
  const bool force = flags & kLoadForce;
  const std::uint32_t geometry = kLoadPoints | kLoadLines | kLoadTriangles | kLoadHull;
  // A surface with a file reference takes its geometry from that file instead of the drawing. The
  // points stand for the whole file: once they are loaded, this branch is entered only with
  // kLoadForce.
  if (surface->file_reference && (!surface->points || force) && (flags & geometry)) {
    ads_printf("\nLese Referenzierte Datei %s  (Kennung:%u)", surface->file_reference->c_str(), flags);
    read_surface_file(surface, surface->file_reference->c_str());
    // The file may bring more than was asked for, so the result lists whatever is present now and
    // not just the flagged parts.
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
  // Any geometry needs the points first, because lines and triangles hold pointers to them.
  // read_points also drops lines, triangles and hull, so a forced read clears those parts even
  // when only points were asked for.
  if ((flags & geometry) && (!surface->points || force)) read_points(*surface);
  if (surface->points && (flags & kLoadLines) && (!surface->lines || force)) read_lines(*surface);
  const bool want_hull = flags & kLoadHull;
  // Triangles already in memory are enough to build the hull. On a forced read the hull waits
  // until the triangles have been read again below.
  if (want_hull && (!surface->hull || force) && surface->triangles && !force) build_hull(*surface);
  // Asking for the hull alone also reads the triangles, since the hull is made from nothing else.
  if ((flags & (kLoadTriangles | kLoadHull)) && (!surface->triangles || force)) {
    read_triangles(*surface);
    if (want_hull) build_hull(*surface);
  }
  int linked = 0;
  if (surface->points && (flags & kLoadPointNumbers))
    linked = read_point_numbers(*surface->points, surface->layer);

  // Starts from the request and strikes out what is not there. A request for points and lines on a
  // layer without polylines comes back as points alone.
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

// Reads all points or none: one object without an id or number ends the read with false, and the
// surface is left without points. Everything that refers to points is dropped first, because the
// old records are destroyed.
bool read_points(DtmSurface& surface) {
  surface.points.reset();
  surface.lines.reset();  // the lines point into the old points
  surface.triangles.reset();
  surface.hull.reset();
  const std::vector<DtmEntityName> names = select_surface_entities("POINT", surface.layer);
  if (names.empty()) return false;
  auto points = std::make_unique<DtmPointArray>();
  // The extra 100 places leave room to add points later without growing the list at once.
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
    // make_point_entity writes the element id as the first 1071. The number after it may also be a
    // 1071, so it is found by its position behind the id and not by its code.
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
  // The surface gets the array only now, complete and sorted, so an early return cannot leave it
  // half filled.
  surface.points = std::move(points);
  return true;
}

// Connects the TEXT entities that show point numbers with their points and returns how many were
// linked. A text whose point is unknown is passed by.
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
    // The first 1070 tells a point number from other texts on the layer that also carry kDtmApp
    // data.
    if (!mark || mark->resval.rint != kPointNumberMark) continue;
    // The search starts behind the mark, so the id taken is the one that belongs to it.
    const resbuf* id = first_item_of(next_item(mark), 1071);
    if (!id) continue;
    DtmPoint* point = find_point_by_id(by_id, long_value(id));
    if (!point) continue;
    point->number_text = name;
    ++linked;
  }
  return linked;
}

// link_first reads the links from the drawing for points whose texts are not yet known. Points
// without a link are skipped.
void delete_point_numbers(DtmPointArray& points, const std::string& layer, bool link_first) {
  ads_printf("\nLösche Punktnummern");
  if (link_first) read_point_numbers(points, layer);
  LayerEditScope edit(layer);
  int kept = 0;
  for (DtmPoint* point : points.points()) {
    if (!point->number_text) continue;
    // Each text is erased in a call of its own. One call for all would bring every text back as
    // soon as a single one was refused.
    if (!erase_entities({*point->number_text})) {
      ++kept;  // still in the drawing, so the point keeps its link
      continue;
    }
    point->number_text.reset();
  }
  if (kept) ads_printf("\n%d Punktnummern konnten nicht gelöscht werden.", kept);
  lock_layer(layer.c_str());
}

// Unpacks up to two optional values of a vertex. One 1070 word holds both forms, option_a in bits
// 4 to 7 and option_b in bits 0 to 3, and the values follow in that order. Word 33 (hex 21) means
// form 2 for option_a, which takes two reals, and form 1 for option_b, which takes one raw item.
// No word means no options.
int read_vertex_options(DtmLineVertex& vertex, const resbuf* entity) {
  const resbuf* word = first_item_of(dtm_items(entity), 1070);
  if (!word) return 0;
  const int forms[2] = {(word->resval.rint >> 4) & 15, word->resval.rint & 15};
  const resbuf* at = word;
  for (int slot = 0; slot < 2; ++slot) {
    const int form = forms[slot];
    // Other forms own no items, so the reading position must not move for them.
    if (form != 1 && form != 2) continue;
    DtmOptionValue value;
    value.form = static_cast<std::uint8_t>(form);
    for (int k = 0; k < form; ++k) {
      at = next_item(at);
      // Data cut short ends the read with RTERROR. An option is assigned only once all its items
      // are there, so a broken one stays unset while an earlier complete one is kept.
      if (!at) return RTERROR;
      if (form == 1) {
        std::uint32_t raw = 0;
        // Form 1 keeps the first four bytes of the item's value as they are, whatever type the
        // item has.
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
    // Mode 3 highlights the marked boundaries and mode 2 hides the other lines, so only valid
    // choices stand out. read_lines draws all of them normally again afterwards.
    for (const auto& line : lines) redraw(*line->polyline_entity, line->kind == kBoundaryLine ? 3 : 2);
    ads_name ent;
    ads_point at;
    const int status = ads_entsel("\nWählen Sie den gültigen Umring:", ent, at);
    if (status == RTCAN) return false;
    // A click that hits nothing asks again; only cancel leaves the choice open.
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
      // Bit 1 of group 70 marks a polyline as closed; the other bits keep their values.
      if (resbuf* flags = rb_find(70, list.get())) flags->resval.rint |= 1;
      if (ads_entmod(list.get()) != RTNORM) {
        ads_printf("\nFehler in Entmod");
        return false;
      }
      (*chosen)->closed = true;
    }
    // Brings the chosen line to the front and keeps the order of the rest: choosing C from A, B, C
    // gives C, A, B. The loop below can then start at 1 and leave the boundary alone.
    std::rotate(lines.begin(), chosen, chosen + 1);
    for (std::size_t i = 1; i < lines.size(); ++i) {
      DtmLine& other = *lines[i];
      if (other.kind != kBoundaryLine) continue;
      // The other marked lines become breaklines in the record and in the drawing, otherwise the
      // same question would come up at the next read.
      other.kind = kBreakline;
      ads_name pl;
      to_name(*other.polyline_entity, pl);
      ResBufPtr list = entget_dtm(pl);
      if (resbuf* colour = rb_find(62, list.get())) colour->resval.rint = kBreakline;
      // The kind is the first 1070 after the element id, the place where read_lines looks for it.
      // The colour above takes the same number.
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

// The vertices are moved along with their polyline, since each has a layer of its own.
// move_entities keeps the group together: either all go or all stay.
bool move_to_error_layer(const DtmLine& line, const std::string& layer, const std::string& error_layer) {
  if (!layer_exists(error_layer.c_str())) make_layer_like_current(error_layer.c_str());
  std::vector<DtmEntityName> names = {*line.polyline_entity};
  for (const DtmLineVertex& vertex : line.vertices)
    if (vertex.vertex_entity) names.push_back(*vertex.vertex_entity);
  LayerEditScope edit(layer);
  LayerEditScope edit_error(error_layer);
  return move_entities(names, layer, error_layer);
}

// Marks a vertex whose point could not be found, on the error layer and in colour 1, so that the
// user can find the place in the drawing.
void draw_error_circle(const std::string& layer, const double at[3]) {
  if (!layer_exists(layer.c_str())) make_layer_like_current(layer.c_str());
  ResBufPtr circle(
      acutBuildList(RTDXF0, "CIRCLE", 8, layer.c_str(), 62, 1, 10, at, 40, kErrorMarkerRadius, 0));
  ads_entmake(circle.get());
}

}  // namespace

// Rebuilds the surface's lines from its polylines and resolves each vertex to a point record by
// id. The points must be loaded already; they are not fetched here. False means no usable line was
// found or the user broke off, and the surface then has no line set.
bool read_lines(DtmSurface& surface) {
  if (!surface.points) return false;
  surface.lines.reset();
  surface.triangles.reset();  // triangles do not refer to lines, but a new TIN follows new lines
  surface.hull.reset();
  // The marks belong to the old lines; they are set again below for each vertex that finds its
  // point.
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
    // Inserting at the front reverses the selection order. The partition after the loop then
    // brings the boundary lines forward without disturbing the order within each group.
    lines.insert(lines.begin(), std::move(line));
  }
  std::stable_partition(lines.begin(), lines.end(), [](const auto& l) { return l->kind == kBoundaryLine; });
  const auto boundaries =
      std::count_if(lines.begin(), lines.end(), [](const auto& l) { return l->kind == kBoundaryLine; });
  // A surface can have one boundary, so several marked lines need a decision by the user.
  if (boundaries > 1) {
    const bool chosen = choose_boundary(surface, lines);
    for (const auto& line : lines) redraw(*line->polyline_entity, 1);
    if (!chosen) {
      ads_printf("\n!! Abbruch, Keine Liniendaten eingelesen.");
      return false;
    }
  }

  // Sorted once here, because every vertex of every line looks up its point in it.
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
      // The vertices directly follow their polyline in the drawing; the first entity of another
      // type, normally the SEQEND, ends the line.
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
        // One bad vertex rules out the whole line, but reading goes on so that each bad vertex
        // gets its message and its circle.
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
      // A vertex without a point is kept too, because move_to_error_layer needs its entity name.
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
    // A polyline without vertices gives no line; it is only hidden on the screen and its entity
    // stays.
    if (line.vertices.empty()) {
      redraw(*line.polyline_entity, 2);
      continue;
    }
    // Moves the line out of its slot, which is empty afterwards; the reference taken at the top of
    // the loop still reaches the record.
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
    // Points reported as outside the boundary are only hidden on the screen here; their entities
    // are not erased.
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
bool read_face(const DtmEntityName& face, std::span<DtmPoint* const> by_id, DtmTriangle& t,
               std::array<std::uint32_t, 3>& neighbour_ids) {
  // The slot may still hold the remains of a face refused before, since read_triangles uses it
  // again until a face is accepted.
  t = DtmTriangle{};
  t.face_entity = face;
  ads_name ent;
  to_name(face, ent);
  ResBufPtr list = entget_dtm(ent);
  // The items follow the order in which write_tin stores them: element id, edge codes, three
  // neighbour ids, three corner ids. They are told apart by position alone.
  const resbuf* item = first_item_of(dtm_items(list.get()), 1071);
  if (!item) return false;
  t.element_id = long_value(item);
  if (!(item = next_item(item))) return false;
  unpack_edge_codes(t, static_cast<std::uint16_t>(item->resval.rint));
  for (std::uint32_t& id : neighbour_ids) {
    if (!(item = next_item(item))) return false;
    id = long_value(item);
  }
  // A missing corner does not end the loop at once, so that every missing point of the face is
  // reported before it is refused.
  bool complete = true;
  for (int k = 0; k < 3; ++k) {
    if (!(item = next_item(item))) return false;
    const std::uint32_t id = long_value(item);
    DtmPoint* point = find_point_by_id(by_id, id);
    if (!point) {
      ads_printf("\nBezugspunkt %u konnte nicht gefunden werden!", id);
      complete = false;
      continue;
    }
    t.corners[static_cast<std::size_t>(k)] = point;
    // Groups 10, 11 and 12 hold the drawn corners. They are compared bit for bit with the points;
    // a difference is only reported, and the point's position is the one that counts.
    const resbuf* corner = rb_find(10 + k, list.get());
    if (corner && (std::memcmp(&corner->resval.rpoint[0], &point->x, sizeof(double)) != 0 ||
                   std::memcmp(&corner->resval.rpoint[1], &point->y, sizeof(double)) != 0 ||
                   std::memcmp(&corner->resval.rpoint[2], &point->z, sizeof(double)) != 0))
      ads_printf("\nKoordinate des Bezugspunkts %u nicht identisch!", id);
  }
  if (!complete) return false;
  const auto& [a, b, c] = t.corners;
  // A turn of exactly zero passes, so a face with its three corners in one line is accepted; only
  // a clockwise one is refused.
  return a != b && b != c && c != a && turn_sine(*a, *b, *c) >= 0.0;
}

// True when the neighbour holds edge k of the triangle, run the other way.
bool shares_edge(const DtmTriangle& t, int k, const DtmTriangle& neighbour) {
  // Two triangles with the same sense of rotation run their common edge in opposite directions.
  // When the triangle goes from point 5 to point 8, the neighbour must have an edge from 8 to 5.
  const DtmPoint* from = t.corners[static_cast<std::size_t>(k)];
  const DtmPoint* to = t.corners[static_cast<std::size_t>(edge_end(k))];
  for (int j = 0; j < 3; ++j)
    if (neighbour.corners[static_cast<std::size_t>(j)] == to &&
        neighbour.corners[static_cast<std::size_t>(edge_end(j))] == from)
      return true;
  return false;
}

}  // namespace

// Builds the TIN from the 3DFACEs in four steps: read the faces, drop repeated ones, link
// neighbours, sort by id. Missing points are read first. Faces that are not used are remembered in
// faces_left_out, so erase_tin_faces can still remove them from the drawing.
bool read_triangles(DtmSurface& surface) {
  if (!surface.points) read_points(surface);
  surface.triangles.reset();
  surface.hull.reset();
  surface.faces_left_out.clear();
  if (!surface.points) return false;
  print_padded("\nLese Flächen ein.", 37);
  const std::vector<DtmEntityName> faces = select_surface_entities("3DFACE", surface.layer);
  if (faces.empty()) return false;
  const std::vector<DtmPoint*> by_id = points_by_id(*surface.points);
  auto triangles = std::make_unique<DtmTriangleArray>(faces.size());
  std::vector<std::array<std::uint32_t, 3>> neighbour_ids(faces.size());
  // A face that cannot be read whole is left out, so no walk over the TIN
  // ever meets a triangle without its corners.
  std::size_t count = 0;
  // Remembers which face went into which place. Slots count from 1, but this list and
  // neighbour_ids count from 0: when the second of three faces is refused, slots 1 and 2 hold
  // faces 0 and 2.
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
    // Runs beside i through the repeated places, which works only with their indices in ascending
    // order.
    auto next_repeated = repeated.begin();
    for (std::size_t i = 0; i < count; ++i) {
      if (next_repeated != repeated.end() && *next_repeated == i) {
        ++next_repeated;
        surface.faces_left_out.push_back(faces[face_of_slot[i]]);
        continue;
      }
      // Closes the gaps from front to back. kept never passes i, so no triangle is overwritten
      // before it has been copied, and the neighbour ids must move with their triangle.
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
  // Neighbours by binary search over the triangles ordered by id; a link
  // to a triangle that is not there or does not hold the edge is dropped.
  std::vector<std::size_t> order(count);
  // Only this index list is sorted. The triangles keep their slots, so neighbour_ids still fits
  // them by position.
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return triangles->slot(a + 1)->element_id < triangles->slot(b + 1)->element_id;
  });
  std::size_t unlinked = 0;
  for (std::size_t i = 0; i < count; ++i) {
    DtmTriangle& t = *triangles->slot(i + 1);
    for (int k = 0; k < 3; ++k) {
      const std::uint32_t id = neighbour_ids[i][static_cast<std::size_t>(k)];
      // Id 0 stands for no neighbour, an edge on the rim of the TIN; write_tin stores it that way,
      // and it does not count as an error.
      if (id == 0) continue;
      auto it = std::lower_bound(order.begin(), order.end(), id, [&](std::size_t slot, std::uint32_t v) {
        return triangles->slot(slot + 1)->element_id < v;
      });
      DtmTriangle* neighbour = it == order.end() ? nullptr : triangles->slot(*it + 1);
      // lower_bound finds the first id that is not smaller, which may be a different one: looking
      // for 7 among 5 and 9 ends at 9. A triangle linked to itself or to one without the common
      // edge is refused as well.
      if (!neighbour || neighbour->element_id != id || neighbour == &t || !shares_edge(t, k, *neighbour)) {
        ads_printf("\nDreick nicht zuzuordnen!");
        ++unlinked;
        continue;
      }
      t.neighbours[static_cast<std::size_t>(k)] = neighbour;
    }
  }
  // Has to come after the linking, because neighbour_ids and the index list refer to the triangles
  // by their slot.
  sort_triangles_by_id(*triangles);
  char text[80];
  std::snprintf(text, sizeof text, "\r%zu Flächen eingelesen.", triangles->count());
  print_padded(text, 37);
  if (left_out > 0 || unlinked > 0)
    ads_printf(
        "\nTIN der Fläche %s unvollständig: %zu Dreiecke ohne gültige Eckpunkte ausgelassen, %zu "
        "Nachbarn nicht zuzuordnen. Das TIN neu erzeugen (relief-tin).",
        surface.name.c_str(), left_out, unlinked);
  // With no usable face the surface gets no triangles, but faces_left_out stays filled.
  if (count == 0) return false;
  surface.triangles = std::move(triangles);
  return true;
}

// Builds the hull anew from the triangles and shows the messages collected on the way. Without
// triangles an existing hull is returned unchanged. The call inside goes to the overload that
// takes triangles and a log, so it does not call itself.
const DtmHull* build_hull(DtmSurface& surface) {
  if (!surface.triangles) return surface.hull ? &*surface.hull : nullptr;
  TinLog log;
  surface.hull = ov::terrain::build_hull(*surface.triangles, log);
  replay_log(log);
  return surface.hull ? &*surface.hull : nullptr;
}

// ---- definition block and insert --------------------------------------------------------

int ensure_definition_block() {
  std::vector<DtmAttributeTemplate>& templates = attribute_templates();
  // The templates are read again from the block at each call; without clearing they would pile up.
  templates.clear();
  // The result tells where the block came from: 1 it was there already, 3 the insert command was
  // run after DTM_BLK.DWG was found, 2 an empty block was made here.
  int result = 1;
  ResBufPtr block(ads_tblsearch("BLOCK", kDefinitionBlock, 0));
  if (!block) {
    std::string file;
    if (ads_findfile("DTM_BLK.DWG", file) == RTNORM) {
      // Keeps the last entity from before the command, so that the insert it leaves behind can be
      // recognised and erased. Only the block definition is wanted.
      ads_name before = {0, 0};
      acdbEntLast(before);
      resbuf echo;
      ads_getvar("CMDECHO", &echo);
      resbuf off;
      off.restype = RTSHORT;
      off.resval.rint = 0;
      off.rbnext = nullptr;
      // Keeps the command from echoing its prompts; the user's setting is put back once the insert
      // is gone.
      ads_setvar("CMDECHO", &off);
      const double origin[3] = {0, 0, 0};
      ads_command(RTSTR, "_insert", RTSTR, kDefinitionBlock, RT3DPOINT, origin, RTREAL, 1.0, RTREAL, 1.0,
                  RTREAL, 0.0, 0);
      // The command may go on asking, for instance for attribute values. Each question is answered
      // with a blank until INSERT is no longer active, at most 100 times so that a command that
      // will not end cannot hang the program.
      for (int guard = 0; guard < 100; ++guard) {
        resbuf names;
        if (ads_getvar("CMDNAMES", &names) != RTNORM) break;
        const bool inserting = names.resval.rstring && std::strstr(names.resval.rstring, "INSERT");
        std::free(names.resval.rstring);
        if (!inserting) break;
        ads_command(RTSTR, " ", 0);
      }
      ads_name last;
      // When the last entity is the same as before, nothing was inserted and an erase would hit an
      // entity of the user.
      if (acdbEntLast(last) == RTNORM && (last[0] != before[0] || last[1] != before[1])) acdbEntDel(last);
      ads_setvar("CMDECHO", &echo);
      result = 3;
    }
    block.reset(ads_tblsearch("BLOCK", kDefinitionBlock, 0));
    // The fallback when the file is not found or did not bring the block: an empty one without
    // attribute definitions, enough to carry the surface data.
    if (!block) {
      const double origin[3] = {0, 0, 0};
      ResBufPtr head(acutBuildList(RTDXF0, "BLOCK", 8, "0", 2, kDefinitionBlock, 70, 66, 10, origin, 0));
      ads_entmake(head.get());
      ResBufPtr end(acutBuildList(RTDXF0, "ENDBLK", 0));
      ads_entmake(end.get());
      result = 2;
      block.reset(ads_tblsearch("BLOCK", kDefinitionBlock, 0));
    }
  }
  // Group -2 of the table entry names the block's first entity; the walk from there collects each
  // ATTDEF with its tag, prompt and default.
  const resbuf* first = rb_find(-2, block.get());
  if (!first) return result;
  ads_name ent = {first->resval.rlname[0], first->resval.rlname[1]};
  for (;;) {
    ResBufPtr list(ads_entget(ent));
    if (!list) break;
    if (text_of(rb_find(0, list.get())) == "ATTDEF")
      templates.push_back({text_of(rb_find(2, list.get())), text_of(rb_find(3, list.get())),
                           text_of(rb_find(1, list.get()))});
    ads_name next;
    if (acdbEntNext(ent, next) != RTNORM) break;
    ent[0] = next[0];
    ent[1] = next[1];
  }
  return result;
}

// Writes the insert that stands for the surface, its attributes and the closing SEQEND, in that
// order. Returns 1 when done, 0 without the block, and -1, -2 or -3 when the host refuses the
// insert, an attribute or the end. definition_insert is set only on success.
int write_definition_insert(DtmSurface& surface) {
  // The application name has to be registered in the drawing before entities can carry extended
  // data under it.
  ads_regapp(kDtmApp);
  if (!ResBufPtr(ads_tblsearch("BLOCK", kDefinitionBlock, 0))) ensure_definition_block();
  ResBufPtr block(ads_tblsearch("BLOCK", kDefinitionBlock, 0));
  if (!block) return 0;
  LayerEditScope edit(surface.layer);
  const double origin[3] = {0, 0, 0};
  const double normal[3] = {0, 0, 1};
  // Group 66 with value 1 announces that attributes follow, so the host expects ATTRIBs and a
  // SEQEND next. The extended data comes last in the list, as the host requires.
  ResBufPtr insert(acutBuildList(
      RTDXF0, "INSERT", 8, surface.layer.c_str(), 66, 1, 2, kDefinitionBlock, 10, origin, 41, 1.0, 42, 1.0,
      50, 0.0, 43, 1.0, 70, 0, 71, 0, 44, 0.0, 45, 0.0, 210, normal, -3, 1001, kDtmApp, 1071,
      static_cast<std::int32_t>(surface.element_id_counter), 1000, surface.name.c_str(), 0));
  // The path is hung on behind the name, where read_surfaces looks for it; the list takes over the
  // new item.
  if (surface.file_reference)
    rbLast(insert.get())->rbnext = acutBuildList(1000, surface.file_reference->c_str(), 0);
  if (ads_entmake(insert.get()) != RTNORM) return -1;
  std::size_t index = 0;
  const resbuf* first = rb_find(-2, block.get());
  ads_name ent = {first ? first->resval.rlname[0] : 0, first ? first->resval.rlname[1] : 0};
  while (first) {
    ResBufPtr list(ads_entget(ent));
    if (!list) break;
    if (text_of(rb_find(0, list.get())) == "ATTDEF") {
      // The ATTDEF's groups as an ATTRIB: no prompt, the surface's value.
      ResBufPtr attrib;
      resbuf* tail = nullptr;
      for (const resbuf* rb = list.get(); rb; rb = rb->rbnext) {
        // These groups belong to the ATTDEF itself: entity name, owner, handle, prompt and
        // subclass marks. A new ATTRIB must not take them over.
        if (rb->restype == -1 || rb->restype == 330 || rb->restype == 5 || rb->restype == 3 ||
            rb->restype == 100)
          continue;
        resbuf* copy = rbDuplicate(rb);
        // The copy comes with everything behind it, so the rest is cut off and released before the
        // single group is linked into the new list.
        resbuf* rest = copy->rbnext;
        copy->rbnext = nullptr;
        acutRelRb(rest);
        if (copy->restype == 0) rbSetString(copy, "ATTRIB");
        if (copy->restype == 8) rbSetString(copy, surface.layer);
        // An ATTDEF beyond the surface's own attributes keeps the block's default value.
        if (copy->restype == 1) {
          const std::string value =
              index < surface.attributes.size() ? surface.attributes[index].value : text_of(rb);
          rbSetString(copy, value);
        }
        if (tail)
          tail->rbnext = copy;
        else
          attrib.reset(copy);
        tail = copy;
      }
      // Counts ATTDEFs only, so it keeps step with the templates and with surface.attributes.
      ++index;
      if (ads_entmake(attrib.get()) != RTNORM) return -2;
    }
    ads_name next;
    if (acdbEntNext(ent, next) != RTNORM) break;
    ent[0] = next[0];
    ent[1] = next[1];
  }
  ResBufPtr seqend(acutBuildList(RTDXF0, "SEQEND", 8, surface.layer.c_str(), 0));
  if (ads_entmake(seqend.get()) != RTNORM) return -3;
  // The last main entity is the insert just made.
  ads_name last;
  acdbEntLast(last);
  surface.definition_insert = from_name(last);
  lock_layer(surface.layer.c_str());
  return 1;
}

namespace {

// Finds the surface's definition insert when the record has none; surplus
// inserts on the layer are erased.
bool locate_definition_insert(DtmSurface& surface, const char* alert) {
  if (!surface.definition_insert.none()) return true;
  std::vector<DtmEntityName> inserts = select_definition_inserts(&surface.layer);
  if (inserts.empty()) return false;
  if (inserts.size() > 1) {
    ads_alert(alert);
    LayerEditScope edit(surface.layer);
    // The first insert found is kept. If the surplus ones cannot be erased, the first is still
    // used.
    if (!erase_entities({inserts.begin() + 1, inserts.end()}))
      ads_printf("\nÜberzählige Flächendefinitionen auf Layer %s können nicht gelöscht werden.",
                 surface.layer.c_str());
  }
  surface.definition_insert = inserts.front();
  return true;
}

}  // namespace

// Reads the element id counter when new_counter is 0, otherwise stores the new value in the
// definition insert. Returns the counter now in force. 0 means failure, or, when reading, a
// counter that stands at 0.
std::uint32_t surface_id(DtmSurface& surface, std::uint32_t new_counter) {
  ensure_definition_block();
  ads_regapp(kDtmApp);
  locate_definition_insert(
      surface, "Mehrere Blöcke zur Flächendefinition vorgefunden.\nStelle Eindeutigkeit wieder her.");
  ads_name ent;
  to_name(surface.definition_insert, ent);
  ResBufPtr list = surface.definition_insert.none() ? nullptr : entget_dtm(ent);
  if (!list || !has_dtm_data(list.get())) {
    ads_alert("\nUngültiger Blockverweis in Fläche");
    return 0;
  }
  resbuf* counter = first_item_of(dtm_items(list.get()), 1071);
  if (new_counter == 0) {
    if (!counter) {
      ads_alert("\nBlockeintrag Fläche ohne ID-Kennung");
      return 0;
    }
    surface.element_id_counter = long_value(counter);
    return surface.element_id_counter;
  }
  if (!counter) return 0;
  LayerEditScope edit(surface.layer);
  counter->resval.rlong = static_cast<std::int32_t>(new_counter);
  const bool written = ads_entmod(list.get()) == RTNORM;
  lock_layer(surface.layer.c_str());
  // The record changes only after the drawing has taken the new counter, so the two do not drift
  // apart on a refusal.
  if (!written) {
    ads_alert("\nFehler U112: Kann Flächenindex nicht ändern");
    return 0;
  }
  surface.element_id_counter = new_counter;
  return new_counter;
}

// Gives the insert's entity list with its extended data to the caller, who owns it. Null means the
// surface has no definition in the drawing.
ResBufPtr definition_insert_entity(DtmSurface& surface) {
  locate_definition_insert(surface,
                           "Mehrere Blöcke zur Flächendefinition vorgefunden.\nBereinigung erfolgt..");
  if (surface.definition_insert.none()) return nullptr;
  ads_name ent;
  to_name(surface.definition_insert, ent);
  return entget_dtm(ent);
}

// Sets, replaces or removes the file path behind the name in the definition; a null or empty path
// removes it. Returns 1 when the drawing was changed or there was nothing to remove, and 0 when
// the path is the same already, the definition is missing or the host refuses.
int set_surface_file(DtmSurface& surface, const char* path) {
  ResBufPtr list = definition_insert_entity(surface);
  resbuf* name = first_item_of(dtm_items(list.get()), 1000);
  if (!name) return 0;
  resbuf* file = name->rbnext && name->rbnext->restype == 1000 ? name->rbnext : nullptr;
  const bool has_path = path && *path;
  if (!file && !has_path) return 1;
  if (file && has_path && text_of(file) == path) return 0;
  if (!file) {
    resbuf* added = acutBuildList(1000, path, 0);
    // The new item is spliced in directly behind the name, the only place where it is read as a
    // path. From here on the list owns it.
    added->rbnext = name->rbnext;
    name->rbnext = added;
  } else if (has_path) {
    rbSetString(file, path);
  } else {
    name->rbnext = file->rbnext;
    // Cut loose from its successor, otherwise releasing it would free the rest of the list too.
    file->rbnext = nullptr;
    acutRelRb(file);
  }
  LayerEditScope edit(surface.layer);
  if (ads_entmod(list.get()) != RTNORM) return 0;
  lock_layer(surface.layer.c_str());
  if (has_path)
    surface.file_reference = path;
  else
    surface.file_reference.reset();
  return 1;
}

// Takes the definition insert along with the geometry, as it lies on the same layer with the same
// kind of data. The record in memory is not touched.
bool delete_surface_entities(DtmSurface& surface) {
  LayerEditScope edit(surface.layer);
  if (erase_entities(select_surface_entities(nullptr, surface.layer))) return true;
  ads_printf("\nDie Objekte der Fläche %s können nicht gelöscht werden.", surface.name.c_str());
  return false;
}

// Moves all entities of a surface to another layer, or none of them. Invalid or equal names are
// refused before anything changes. Only the drawing is altered; surface records keep their layer.
bool move_surface_layer(const std::string& old_layer, const std::string& new_layer) {
  if (!valid_name(old_layer.c_str()) || !valid_name(new_layer.c_str()) || old_layer == new_layer)
    return false;
  LayerEditScope edit_old(old_layer);
  make_layer_like_current(new_layer.c_str());
  LayerEditScope edit_new(new_layer);
  // The sub-entities of a polyline or an insert go along.
  std::vector<DtmEntityName> names;
  for (const DtmEntityName& name : select_surface_entities(nullptr, old_layer)) {
    names.push_back(name);
    ads_name at;
    to_name(name, at);
    const std::string type = text_of(rb_find(0, ResBufPtr(ads_entget(at)).get()));
    // The selection yields main entities only. Vertices and attributes have a layer of their own
    // and would stay behind unless collected here.
    if (type != "POLYLINE" && type != "INSERT") continue;
    ads_name sub;
    while (acdbEntNext(at, sub) == RTNORM) {
      const std::string subtype = text_of(rb_find(0, ResBufPtr(ads_entget(sub)).get()));
      if (subtype != "VERTEX" && subtype != "ATTRIB" && subtype != "SEQEND") break;
      names.push_back(from_name(sub));
      at[0] = sub[0];
      at[1] = sub[1];
      if (subtype == "SEQEND") break;
    }
  }
  if (move_entities(names, old_layer, new_layer)) return true;
  ads_printf("\nFehler in Entmod");
  return false;
}

// ---- writers ---------------------------------------------------------------------------

namespace {

// Writes a POINT at the point's position, with the point's DTM0001 data
// when asked: element id, the number group of its kind, the point code.
bool make_point_entity(DtmPoint& point, const std::string& layer, bool with_data) {
  // The number after the id is written in its own type: 1071 for an integer, 1040 for a real, 1000
  // for text. The point code follows as 1070 in each case.
  const double at[3] = {point.x, point.y, point.z};
  ResBufPtr list(acutBuildList(RTDXF0, "POINT", 8, layer.c_str(), 10, at, 0));
  if (with_data) {
    resbuf* tail = rbLast(list.get());
    const int code = static_cast<int>(point.point_code());
    const auto id = static_cast<std::int32_t>(point.element_id);
    switch (point.number_kind()) {
      case PointNumberKind::Integer:
        tail->rbnext =
            acutBuildList(-3, 1001, kDtmApp, 1071, id, 1071, point.integer_number(), 1070, code, 0);
        break;
      case PointNumberKind::Real:
        tail->rbnext = acutBuildList(-3, 1001, kDtmApp, 1071, id, 1040, point.real_number(), 1070, code, 0);
        break;
      default: {
        std::string text(point.text_number());
        // An empty long text is written as "-", so the string item is not empty.
        if (text.empty() && point.number_kind() == PointNumberKind::LongText) text = "-";
        tail->rbnext = acutBuildList(-3, 1001, kDtmApp, 1071, id, 1000, text.c_str(), 1070, code, 0);
      }
    }
  }
  if (ads_entmake(list.get()) != RTNORM) return false;
  ads_name last;
  acdbEntLast(last);
  // The new entity is the last in the drawing, so its name has to be fetched before anything else
  // is made.
  point.point_entity = from_name(last);
  return true;
}

}  // namespace

bool write_survey_point(DtmPoint& point, const std::string& layer) {
  ads_regapp(kDtmApp);
  return make_point_entity(point, layer, true);
}

// Draws only points that have no entity yet, so a second call does not draw them twice. Returns
// how many were made.
int write_points(DtmPointArray& points, const std::string& layer, bool with_data) {
  ads_regapp(kDtmApp);
  ads_printf("\nZeichne %zu Punkte", points.count());
  if (!layer_exists(layer.c_str())) make_layer_like_current(layer.c_str());
  int written = 0;
  for (DtmPoint* point : points.points()) {
    if (point->point_entity.none()) written += make_point_entity(*point, layer, with_data);
  }
  return written;
}

// The result replaces the line's entity name; it is empty when writing failed, and then the line
// counts as not drawn.
bool write_line(DtmLine& line, const std::string& layer) {
  line.polyline_entity = write_line_polyline(line, layer, line.kind, line.element_id);
  return line.polyline_entity.has_value();
}

// Erases the faces of the loaded triangles and also those left out when reading, which would
// otherwise stay in the drawing under a new TIN. On a refusal all faces are still there and the
// names are kept.
bool erase_tin_faces(DtmSurface& surface) {
  std::vector<DtmEntityName> faces = surface.faces_left_out;
  if (surface.triangles)
    for (const DtmTriangle& t : surface.triangles->triangles())
      if (!t.face_entity.none()) faces.push_back(t.face_entity);
  if (!faces.empty()) {
    LayerEditScope edit(surface.layer);
    if (!erase_entities(faces)) {
      ads_printf("\nDie Dreiecke der Fläche %s können nicht gelöscht werden.", surface.name.c_str());
      return false;
    }
    lock_layer(surface.layer.c_str());
  }
  // The triangles stay in memory but no longer name an erased entity, so they count as not drawn.
  if (surface.triangles)
    for (DtmTriangle& t : surface.triangles->triangles()) t.face_entity = DtmEntityName{};
  surface.faces_left_out.clear();
  return true;
}

// When the faces cannot be erased, the triangles stay in memory as well, so drawing and record
// still agree.
bool free_triangles(DtmSurface& surface) {
  if (!erase_tin_faces(surface)) return false;
  // The hull goes first: its nodes name the triangles.
  surface.hull.reset();
  surface.triangles.reset();
  surface.loaded_parts &= ~static_cast<std::uint32_t>(kLoadTriangles | kLoadHull);
  return true;
}

int write_tin(DtmTriangleArray& triangles, DtmSurface& surface) {
  ads_regapp(kDtmApp);
  if (triangles.count() == 0) return 0;
  // The ids are handed out only once the definition keeps the new counter;
  // otherwise the next TIN would get the same ids.
  std::uint32_t counter = surface_id(surface, 0);
  // With the counter at 40 and three triangles, the ids run from 41 to 43 and 43 is stored.
  const std::uint32_t first_id = counter + 1;
  counter += static_cast<std::uint32_t>(triangles.count());
  // A sum beyond 32 bits wraps round and falls below first_id: 4294967290 plus 10 gives 4. Nothing
  // is drawn then, nor when the definition does not take the counter.
  if (counter < first_id || surface_id(surface, counter) != counter) {
    ads_printf("\nKeine Dreiecke gezeichnet.");
    return 0;
  }
  std::uint32_t id = first_id;
  // All ids are set before the first face is written, because a face names its neighbours, some of
  // which are written only later.
  for (DtmTriangle& t : triangles.triangles()) t.element_id = id++;
  if (!layer_exists(surface.layer.c_str())) new_layer_like_current(surface.layer.c_str());
  LayerEditScope edit(surface.layer);
  int written = 0;
  for (DtmTriangle& t : triangles.triangles()) {
    auto corner = [&](int i, double out[3]) {
      const DtmPoint* p = t.corners[static_cast<std::size_t>(i)];
      out[0] = p ? p->x : 0;
      out[1] = p ? p->y : 0;
      out[2] = p ? p->z : 0;
    };
    double c0[3], c1[3], c2[3];
    corner(0, c0);
    corner(1, c1);
    corner(2, c2);
    auto id_of = [](const auto* record) {
      return static_cast<std::int32_t>(record ? record->element_id : 0);
    };
    // Group 13 repeats the third corner, which makes the four-cornered 3DFACE a triangle.
    // read_face reads the items behind the application name by position, so their order must not
    // change.
    ResBufPtr face(acutBuildList(
        RTDXF0, "3DFACE", 8, surface.layer.c_str(), 10, c0, 11, c1, 12, c2, 13, c2, 70, 0, -3, 1001, kDtmApp,
        1071, static_cast<std::int32_t>(t.element_id), 1070, static_cast<int>(pack_edge_codes(t)), 1071,
        id_of(t.neighbours[0]), 1071, id_of(t.neighbours[1]), 1071, id_of(t.neighbours[2]), 1071,
        id_of(t.corners[0]), 1071, id_of(t.corners[1]), 1071, id_of(t.corners[2]), 0));
    if (ads_entmake(face.get()) != RTNORM) continue;
    ads_name last;
    acdbEntLast(last);
    // Kept so that erase_tin_faces can find the face later.
    t.face_entity = from_name(last);
    ++written;
  }
  lock_layer(surface.layer.c_str());
  return written;
}

// Returns the status of the pick, not of the search. RTNORM can also mean that the element belongs
// to no known surface; the caller's pointer is then unchanged.
int pick_surface(DtmSurface*& surface) {
  ads_name ent;
  ads_point at;
  const int status = ads_entsel("\nElement wählen:", ent, at);
  if (status != RTNORM) return status;
  ResBufPtr list = entget_dtm(ent);
  if (!has_dtm_data(list.get())) {
    ads_alert("\nElement gehört zu keiner Fläche");
    return status;
  }
  if (DtmSurface* found = find_surface_by_layer(text_of(rb_find(8, list.get())))) surface = found;
  return status;
}

// Holds the program until the user answers, so the message is not scrolled away; the answer itself
// is dropped.
void pause_message(const char* text) {
  std::string answer;
  ads_getstring(0, text && *text ? text : "\n:", answer);
}

void append_tin_dump(const std::string& text) {
  // Opened in binary mode so that the bytes from to_text_mode reach the file unchanged.
  UniqueFile file = ansi_fopen(kTinDumpFile, "ab");
  if (!file) return;  // the command line has the message already
  const std::string bytes = to_text_mode(text);
  std::fwrite(bytes.data(), 1, bytes.size(), file.get());
}

// Carries out what the TIN routines noted in the log, in the order it was noted. They report
// through events, so the messages, markers and zooms reach the host only here.
void replay_log(const TinLog& log) {
  for (const TinEvent& e : log.events()) {
    switch (e.kind) {
      case TinEventKind::Message:
        ads_printf("%s", e.text.c_str());
        break;
      case TinEventKind::Alert:
        ads_alert(e.text.c_str());
        break;
      case TinEventKind::Marker: {
        const double at[3] = {e.x, e.y, 0.0};
        if (!layer_exists(e.layer.c_str())) make_layer_like_current(e.layer.c_str());
        ResBufPtr circle(
            acutBuildList(RTDXF0, "CIRCLE", 8, e.layer.c_str(), 62, e.colour, 10, at, 40, e.radius, 0));
        ads_entmake(circle.get());
        break;
      }
      case TinEventKind::Vector: {
        const double from[3] = {e.x, e.y, e.z};
        const double to[3] = {e.x2, e.y2, e.z2};
        acedGrDraw(from, to, e.colour, 0);
        break;
      }
      case TinEventKind::Zoom:
        zoom_window(e.x, e.y, e.x2, e.y2);
        break;
      case TinEventKind::Dump:
        append_tin_dump(e.text);
        break;
    }
  }
}

// Returns a separate list ordered by id for the lookups; the array keeps its own order. The
// pointers belong to the array and are valid only as long as it lives.
std::vector<DtmPoint*> points_by_id(const DtmPointArray& points) {
  std::vector<DtmPoint*> sorted(points.points().begin(), points.points().end());
  sort_points_by_id(sorted);
  return sorted;
}

}  // namespace ov::terrain
