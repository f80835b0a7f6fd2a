/*
 * Swaps the common edge of two neighbouring triangles for the other diagonal of their
 * quadrilateral. The command goes from the picked face by layer and stored id to the triangle in
 * memory, takes the edge nearest the pick and finds the same edge in the neighbour. Corners, links
 * and edge codes are changed in memory first; the faces are rewritten from them afterwards.
 * Throughout, neighbours[k] and codes[k] belong to the edge from corner k to corner edge_end(k),
 * and the swap has to keep the three arrays in step.
 */
#include "terrain/commands/TinEdgeFlip.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "platform/cad/ads/EntityList.h"
#include "terrain/host/DrawingContext.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/HostUtilities.h"
#include "terrain/host/LayerLock.h"
#include "terrain/host/TransientGraphics.h"
#include "terrain/store/DtmData.h"
#include "terrain/store/SurfaceStorage.h"
#include "terrain/tin/DtmPoint.h"
#include "terrain/tin/Predicates.h"
#include "terrain/tin/TinNavigation.h"

namespace ov::terrain {
namespace {

constexpr int kPickedEdgeColour = 1;

// The edge whose line passes nearest the pick in plan (the first on a tie),
// whether or not the pick lies between its ends.
int nearest_edge(const DtmTriangle& t, double x, double y) {
  int best = 0;
  double best_distance = INFINITY;
  for (int i = 0; i < 3; ++i) {
    const DtmPoint& c = *t.corners[i];
    const DtmPoint& d = *t.corners[edge_end(i)];
    const double length = std::hypot(d.x - c.x, d.y - c.y);
    // The cross product divided by the edge length is the distance to the line. For the edge (0,
    // 0)-(10, 0) and the pick (4, 3) it is -30, which gives 30 / 10 = 3.
    const double cross = (x - c.x) * (d.y - c.y) - (y - c.y) * (d.x - c.x);
    // An edge without length in plan has no line, so the distance to its corner is used instead of
    // dividing by zero.
    const double distance = length > 0 ? std::fabs(cross) / length : std::hypot(x - c.x, y - c.y);
    if (distance < best_distance) {
      best_distance = distance;
      best = i;
    }
  }
  return best;
}

// Points the neighbour across edge k of t back at t; true when its link
// had to change.
bool link_back(DtmTriangle& t, int k) {
  DtmTriangle* other = t.neighbours[k];
  if (!other) return false;
  // The neighbour runs along the shared edge the other way, so the ends are passed in reverse. The
  // answer counts from 1, with 0 for an edge that was not found.
  const int found = edge_index(t.corners[edge_end(k)], t.corners[k], other);
  if (found == 0 || other->neighbours[found - 1] == &t) return false;
  other->neighbours[found - 1] = &t;
  return true;
}

}  // namespace

// Writes corners, ids and edge codes of the triangle into its face. Answers 1 when the host took
// the change, otherwise 0. All edits go into the fetched list, so leaving early because an item is
// missing or has another type keeps the entity in the drawing unchanged.
int update_face_entity(const DtmTriangle& t) {
  if (t.face_entity.none()) return 0;
  ResBufPtr list = entget_dtm(t.face_entity);
  if (!list) return 0;
  for (int k = 0; k < 4; ++k) {
    resbuf* corner = rb_find(10 + k, list.get());
    // A 3DFACE has four corners under the codes 10 to 13; the fourth repeats the triangle's third.
    const DtmPoint* p = t.corners[k < 3 ? k : 2];
    if (corner && p) position_of(*p, corner->resval.rpoint);
  }
  resbuf* item = first_item_of(dtm_items(list.get()), 1071);
  auto id_of = [](const auto* record) { return static_cast<std::int32_t>(record ? record->element_id : 0); };
  // The items follow in a fixed order: the triangle's own id, the packed edge codes, three
  // neighbour ids, three corner ids. A missing neighbour is stored as 0.
  const std::int32_t ids[] = {id_of(t.neighbours[0]), id_of(t.neighbours[1]), id_of(t.neighbours[2]),
                              id_of(t.corners[0]),    id_of(t.corners[1]),    id_of(t.corners[2])};
  if (!item) return 0;
  item->resval.rlong = static_cast<std::int32_t>(t.element_id);
  resbuf* codes = next_item(item);
  if (!codes || codes->restype != 1070) return 0;
  codes->resval.rint = static_cast<short>(pack_edge_codes(t));
  item = codes;
  for (std::int32_t id : ids) {
    item = next_item(item);
    if (!item || item->restype != 1071) return 0;
    item->resval.rlong = id;
  }
  return ads_entmod(list.get()) == RTNORM ? 1 : 0;
}

int cmd_flip_tin_edge() {
  undo_mark();
  ads_regapp(kDtmApp);
  ensure_surfaces_read();
  if (working_surfaces().surfaces.empty()) {
    ads_printf("\nKeine Fläche gefunden.");
    return RTNORM;
  }
  ads_name face;
  double pick[3] = {0, 0, 0};
  if (select_entity_of_type("\nDreieck wählen:", "3DFACE", pick, face) != RTNORM) return RTNORM;
  ResBufPtr list = entget_dtm(face);
  const resbuf* id = first_item_of(dtm_items(list.get()), 1071);
  if (!id) {
    ads_printf("\nElement ohne ID");
    return RTNORM;
  }
  // The face does not name its surface; the layer it lies on leads to it.
  const resbuf* layer = rb_find(8, list.get());
  DtmSurface* surface = layer ? find_surface_by_layer(text_of(layer)) : nullptr;
  if (!surface) {
    ads_printf("\nKann dem Element keine Fläche zuordnen.");
    return RTNORM;
  }
  if (!(load_surface_data(surface, kLoadTriangles) & kLoadTriangles)) {
    ads_printf("\nKann dem Element kein TIN zuordnen.");
    return RTNORM;
  }
  DtmTriangle* t = find_triangle_by_id(*surface->triangles, long_value(id));
  if (!t || !has_corners(*t)) return RTNORM;

  const int i = nearest_edge(*t, pick[0], pick[1]);
  double from[3], to[3];
  position_of(*t->corners[i], from);
  position_of(*t->corners[edge_end(i)], to);
  // Drawn before the edge is tested, so the user also sees which edge a refusal refers to.
  draw_vector(from, to, kPickedEdgeColour);

  DtmTriangle* n = t->neighbours[i];
  if (!n) {
    ads_printf("\nKeine Verbindungskante !");
    return RTNORM;
  }
  // j is the neighbour's own index of the shared edge. If it does not link back, the pair cannot
  // be rewired.
  int j = -1;
  for (int k = 0; k < 3; ++k)
    if (n->neighbours[k] == t) j = k;
  if (j < 0 || !has_corners(*n)) {
    ads_printf("\nVerbindung nicht korrekt!");
    return RTNORM;
  }
  const int i1 = next_corner(i), i2 = next_corner(i1);
  const int j1 = next_corner(j), j2 = next_corner(j1);
  // A and D lie opposite the shared edge, B and E are its ends. With i = j = 0, T is (B, E, A) and
  // N is (E, B, D); the swap makes them T (B, D, A) and N (E, A, D), which keeps the sense of
  // rotation.
  const DtmPoint& a = *t->corners[i2];
  const DtmPoint& b = *t->corners[i];
  const DtmPoint& d = *n->corners[j2];
  const DtmPoint& e = *n->corners[j];
  // The new diagonal A-D must separate B and E: a convex quadrilateral.
  if (!(turn_sine(a, d, b) < 0 && turn_sine(a, d, e) > 0)) {
    // The comparisons are strict, so B or E lying on the line A-D is refused too: the swap would
    // make a triangle without area.
    ads_printf("\nDies Kante kann nicht gewechselt werden!");
    return RTNORM;
  }

  // Links and codes of the two outer edges that change owner are saved first, because their places
  // i1 and j1 are taken over by the new diagonal.
  DtmTriangle* t_next = t->neighbours[i1];
  DtmTriangle* n_next = n->neighbours[j1];
  const std::uint8_t t_code = t->codes[i1];
  const std::uint8_t n_code = n->codes[j1];
  // Each triangle gives up one end of the old edge for the other's far corner. The corners read,
  // j2 and i2, are not written here, so no copies are needed.
  t->corners[i1] = n->corners[j2];
  n->corners[j1] = t->corners[i2];
  // The edge E-A passes from T to N and the edge B-D from N to T, each with its neighbour and
  // code. The diagonal links the two triangles to each other.
  n->neighbours[j] = t_next;
  t->neighbours[i] = n_next;
  n->neighbours[j1] = t;
  t->neighbours[i1] = n;
  n->codes[j] = t_code;
  t->codes[i] = n_code;
  // The diagonal is a new edge and takes over no code from the old one.
  t->codes[i1] = 0;
  n->codes[j1] = 0;
  // A hull node may name T for an edge that now belongs to N; the hull is
  // built again when it is needed.
  surface->hull.reset();
  // Clearing the flag along with the hull keeps the surface from claiming a part it no longer has.
  surface->loaded_parts &= ~static_cast<std::uint32_t>(kLoadHull);

  LayerEditScope edit(surface->layer);
  update_face_entity(*t);
  update_face_entity(*n);
  // The outer neighbours of the two moved edges still name the former owner. link_back corrects
  // that and reports true only for a changed link, so faces whose links were already right are not
  // written again.
  for (DtmTriangle* changed : {t, n})
    for (int k = 0; k < 3; ++k)
      if (link_back(*changed, k)) update_face_entity(*changed->neighbours[k]);
  lock_layer(surface->layer.c_str());
  return RTNORM;
}

}  // namespace ov::terrain
