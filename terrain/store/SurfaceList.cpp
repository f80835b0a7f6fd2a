/*
 * Keeps the list of surfaces in working_surfaces() in step with the definition inserts of the
 * drawing. An empty list stands for one not read yet, so clearing it is enough to have the next
 * ensure_surfaces_read build it anew. Reading appends records in the order the inserts are found,
 * while new_surface puts its record at the head and writes the insert. The list owns its records:
 * a pointer to one is dead once it is removed or the list is freed or read again.
 */
#include "terrain/store/SurfaceList.h"

#include <algorithm>
#include <cstdio>

#include "platform/cad/ads/EntityList.h"
#include "platform/win/CodePage.h"
#include "terrain/host/DrawingContext.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/HostUtilities.h"
#include "terrain/host/LayerLock.h"
#include "terrain/host/TerrainHelpers.h"
#include "terrain/store/DtmData.h"
#include "terrain/store/StorageNames.h"
#include "terrain/store/SurfaceEntities.h"
#include "terrain/store/SurfaceWriters.h"

namespace ov::terrain {

std::vector<DtmAttributeTemplate>& attribute_templates() { return working_surfaces().attribute_templates; }

// Keeps the order of the templates, since read_surfaces uses one index for both lists.
std::vector<DtmAttribute> attribute_list_from_template() {
  std::vector<DtmAttribute> list;
  for (const DtmAttributeTemplate& t : attribute_templates()) list.push_back({t.tag, t.default_value, {}});
  return list;
}

std::unique_ptr<DtmSurface> alloc_surface() {
  auto surface = std::make_unique<DtmSurface>();
  surface->attributes = attribute_list_from_template();
  return surface;
}

bool surface_can_join(const std::string& name, const std::string& layer) {
  if (!valid_name(layer.c_str())) return false;
  SurfaceState& state = working_surfaces();
  bool clash = false;
  // Case is ignored here but not in the find functions: with Nord listed, NORD is a clash here,
  // while find_surface_by_name does not find it.
  for (const auto& s : state.surfaces)
    clash |= cp1252EqualNoCase(s->name, name) || cp1252EqualNoCase(s->layer, layer);
  if (!clash) return true;
  for (const auto& s : state.surfaces) ads_printf("\nFL:%s %s", s->name.c_str(), s->layer.c_str());
  char text[700];
  std::snprintf(text, sizeof text, "Name %s oder Layer %s bereits benutzt!", name.c_str(), layer.c_str());
  ads_alert(text);
  return false;
}

// Takes the record over in either case: after a refusal it is freed, and a raw pointer the caller
// kept to it must not be used.
int add_surface(std::unique_ptr<DtmSurface> surface) {
  if (!surface || !surface_can_join(surface->name, surface->layer)) return 0;
  working_surfaces().surfaces.push_back(std::move(surface));
  return 1;
}

DtmSurface* new_surface(const char* layer, const char* name) {
  // Without this an unread list would be empty, and the checks below would miss names and layers
  // the drawing already has.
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
  // A layer the host would not make leaves no surface behind: its
  // definition could not be written, and a command going on would report
  // points that are nowhere.
  if (!valid_name(layer)) {
    std::snprintf(text, sizeof text, "Kein gültiger Layername: %s", layer);
    ads_alert(text);
    return nullptr;
  }
  auto surface = alloc_surface();
  surface->name = std::string(name).substr(0, kMaxSurfaceNameLength);
  surface->layer = std::string(layer).substr(0, kMaxSurfaceNameLength);
  SurfaceState& state = working_surfaces();
  state.surfaces.insert(state.surfaces.begin(), std::move(surface));
  DtmSurface* made = state.surfaces.front().get();
  // The record is already listed when its insert is written, so a failure has to take it out
  // again, which also frees it.
  if (write_definition_insert(*made) != 1 || !layer_exists(made->layer.c_str())) {
    remove_surface(made);
    return nullptr;
  }
  return made;
}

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

void remove_surface(DtmSurface* surface) {
  SurfaceState& state = working_surfaces();
  if (state.current == surface) state.current = nullptr;
  std::erase_if(state.surfaces, [&](const auto& s) { return s.get() == surface; });
}

int cmd_regen() {
  free_surface_list();
  return RTNORM;
}

void read_surfaces() {
  // Each further pass follows the erase of one duplicate, so the loop ends: with three good
  // definitions on one layer, pass one erases the second, pass two the third, and pass three reads
  // the one left.
  for (;;) {
    free_surface_list();
    // Comes before any alloc_surface, which copies the templates this call rebuilds.
    ensure_definition_block();
    bool read_again = false;
    for (const DtmEntityName& insert : select_definition_inserts(nullptr)) {
      ads_name ent;
      to_name(insert, ent);
      ResBufPtr list = entget_dtm(ent);
      const resbuf* items = dtm_items(list.get());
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
      // A string right after the name is the surface's file reference; another kind of item there,
      // or none, leaves it unset.
      const resbuf* file = next_item(name);
      if (file && file->restype == 1000) surface->file_reference = text_of(file);
      surface->definition_insert = insert;
      DtmSurface* record = surface.get();
      // Refuses what the exact layer test let pass, such as a definition NORD on a layer of its
      // own when Nord is listed. Its insert stays in the drawing, but record then points at freed
      // memory.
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
      // acdbEntNext steps from the insert into its attributes; the walk stops at the SEQEND, or at
      // the next entity when the insert has none.
      while (acdbEntNext(at, sub) == RTNORM) {
        ResBufPtr attrib(ads_entget(sub));
        const std::string type = text_of(rb_find(0, attrib.get()));
        if (type != "ATTRIB") break;
        const std::string tag = text_of(rb_find(2, attrib.get()));
        bool assigned = false;
        // The first template with the tag decides the place; an attribute no ATTRIB is found for
        // keeps the default that alloc_surface gave it.
        for (std::size_t i = 0; i < templates.size() && i < record->attributes.size(); ++i) {
          if (templates[i].tag != tag) continue;
          record->attributes[i].tag = tag;
          record->attributes[i].value = text_of(rb_find(1, attrib.get()));
          record->attributes[i].attrib = from_name(sub);
          assigned = true;
          break;
        }
        if (!assigned) ads_printf("\nVorgefundes Attribut %s konnte nicht zugewiesen werden!", tag.c_str());
        // An ads_name is an array and cannot be assigned whole. Without this step the walk would
        // meet the same ATTRIB for ever.
        at[0] = sub[0];
        at[1] = sub[1];
      }
    }
    if (!read_again) return;
  }
}

// A drawing without surfaces leaves the list empty, so it is searched again at each call.
void ensure_surfaces_read() {
  if (working_surfaces().surfaces.empty()) read_surfaces();
}

}  // namespace ov::terrain
