#include "terrain/store/SurfaceEntities.h"

#include <cstdint>
#include <cstring>

#include "platform/cad/ads/EntityList.h"
#include "platform/cad/ads/SelectionSet.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/HostUtilities.h"
#include "terrain/host/LayerLock.h"
#include "terrain/host/TerrainHelpers.h"
#include "terrain/store/DtmData.h"
#include "terrain/store/PointReaders.h"

namespace ov::terrain {

std::vector<DtmEntityName> select_definition_inserts(const std::string* layer) {
  if (layer) {
    const std::string pattern = literal_pattern(*layer);
    return select_all(ResBufPtr(
        acutBuildList(RTDXF0, "INSERT", 2, kDefinitionBlock, 8, pattern.c_str(), -3, 1001, kDtmApp, 0)));
  }
  return select_all(ResBufPtr(acutBuildList(RTDXF0, "INSERT", 2, kDefinitionBlock, -3, 1001, kDtmApp, 0)));
}

namespace {

// Whether the entity is still in the drawing, asked of its id: an entity
// list made and freed per face only to see that there is one was half the
// cost of erasing a TIN's faces.
bool in_drawing(const DtmEntityName& name) {
  ads_name ent;
  to_name(name, ent);
  AcDbObjectId id;
  return acdbGetObjectId(id, ent) == Acad::eOk && id.isValid() && !id.isErased();
}

// Erases an entity, or brings an erased one back; false when the host refuses.
bool toggle_erased(const DtmEntityName& name) {
  ads_name ent;
  to_name(name, ent);
  return acdbEntDel(ent) == RTNORM;
}

// Puts one entity on the layer; false when the host refuses.
bool set_entity_layer(const DtmEntityName& name, const std::string& layer) {
  ads_name ent;
  to_name(name, ent);
  ResBufPtr list(ads_entget(ent));
  resbuf* group8 = rb_find(8, list.get());
  if (!group8) return false;
  rbSetString(group8, layer);
  return ads_entmod(list.get()) == RTNORM;
}

}  // namespace

// Moves the entities from one layer to the other, all or none: when one
// cannot be moved, those already moved go back.
bool move_entities(const std::vector<DtmEntityName>& names, const std::string& from, const std::string& to) {
  std::size_t moved = 0;
  while (moved < names.size() && set_entity_layer(names[moved], to)) ++moved;
  if (moved == names.size()) return true;
  while (moved > 0) set_entity_layer(names[--moved], from);
  return false;
}

std::vector<DtmEntityName> select_all(ResBufPtr filter, int* status) {
  std::vector<DtmEntityName> names;
  ads_name ss;
  const int result = ads_ssget("_X", nullptr, nullptr, filter.get(), ss);
  if (status) *status = result;
  if (result != RTNORM) return names;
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

namespace {

ResBufPtr surface_filter(const char* type, const std::string& layer) {
  return entity_filter(type, layer, kDtmApp);
}

}  // namespace

ResBufPtr entity_filter(const char* types, const std::string& layer, const char* app) {
  const std::string pattern = literal_pattern(layer);
  if (types) return ResBufPtr(acutBuildList(RTDXF0, types, 8, pattern.c_str(), -3, 1001, app, 0));
  return ResBufPtr(acutBuildList(8, pattern.c_str(), -3, 1001, app, 0));
}

std::vector<DtmEntityName> select_surface_entities(const char* type, const std::string& layer) {
  return select_all(surface_filter(type, layer));
}

int select_surface_set(const char* type, const std::string& layer, ads_name ss) {
  return ads_ssget("_X", nullptr, nullptr, surface_filter(type, layer).get(), ss);
}

bool erase_entities(const std::vector<DtmEntityName>& names) {
  // Which of the names this call erased, so that a refusal brings back
  // exactly those and leaves the ones that were gone before.
  std::vector<bool> erased(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    // An entity already gone (a damaged drawing, a name listed twice) is
    // passed by: erasing it again would bring it back.
    if (!in_drawing(names[i])) continue;
    if (toggle_erased(names[i])) {
      erased[i] = true;
      continue;
    }
    for (std::size_t back = i; back-- > 0;)
      if (erased[back]) toggle_erased(names[back]);
    return false;
  }
  return true;
}

std::string literal_pattern(const std::string& name) {
  std::string out;
  for (char c : name) {
    if (std::strchr("#@.*?~[]-,`", c) && c != '\0') out += '`';
    out += c;
  }
  return out;
}

void delete_point_numbers(DtmPointArray& points, const std::string& layer, bool link_first) {
  ads_printf("\nLösche Punktnummern");
  if (link_first) read_point_numbers(points, layer);
  LayerEditScope edit(layer);
  int kept = 0;
  for (DtmPoint* point : points.points()) {
    if (!point->number_text) continue;
    if (!erase_entities({*point->number_text})) {
      ++kept;  // still in the drawing, so the point keeps its link
      continue;
    }
    point->number_text.reset();
  }
  if (kept) ads_printf("\n%d Punktnummern konnten nicht gelöscht werden.", kept);
  lock_layer(layer.c_str());
}

bool delete_surface_entities(DtmSurface& surface) {
  LayerEditScope edit(surface.layer);
  if (erase_entities(select_surface_entities(nullptr, surface.layer))) return true;
  ads_printf("\nDie Objekte der Fläche %s können nicht gelöscht werden.", surface.name.c_str());
  return false;
}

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

bool erase_tin_faces(DtmSurface& surface) {
  std::vector<DtmEntityName> faces;
  faces.reserve(surface.faces_left_out.size() +
                (surface.triangles ? surface.triangles->triangles().size() : 0));
  faces.insert(faces.end(), surface.faces_left_out.begin(), surface.faces_left_out.end());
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
  if (surface.triangles)
    for (DtmTriangle& t : surface.triangles->triangles()) t.face_entity = DtmEntityName{};
  surface.faces_left_out.clear();
  return true;
}

bool free_triangles(DtmSurface& surface) {
  if (!erase_tin_faces(surface)) return false;
  // The hull goes first: its nodes name the triangles.
  surface.hull.reset();
  surface.triangles.reset();
  surface.loaded_parts &= ~static_cast<std::uint32_t>(kLoadTriangles | kLoadHull);
  return true;
}

}  // namespace ov::terrain
