/*
 * Turns the corner points of picked drawing elements into survey points of a surface, and erases
 * surface elements together with the TIN that depends on them. When taking points, each position
 * becomes a record with its own number and id; then the records are sorted, cleared of duplicates,
 * drawn and read back from the drawing, in that order. When erasing, the layer of each erased
 * entity leads to its surface, whose TIN is deleted once. Both commands work on the shared set of
 * surfaces, and the second one changes which of them is current.
 */
#include "terrain/commands/ElementCommands.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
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
#include "terrain/store/PointAudit.h"
#include "terrain/store/SurfaceDialogs.h"
#include "terrain/store/SurfaceStorage.h"
#include "terrain/store/SurveyPoints.h"

namespace ov::terrain {
namespace {

constexpr std::uint32_t kTakenPointCode = 1;
// Bit of a VERTEX's group 70: a spline frame point, no point of the line.
constexpr int kFrameVertex = 16;

// 1 plus the highest integer or real (cut) point number; 1 without any.
std::int32_t proposed_start(const DtmSurface& surface) {
  std::int32_t highest = 0;
  if (surface.points)
    for (const DtmPoint* p : surface.points->points()) {
      if (p->number_kind() == PointNumberKind::Integer) highest = std::max(highest, p->integer_number());
      // Cutting a real number is enough, as 1 is added at the end: 12.7 counts as 12 and gives 13,
      // which is above it.
      if (p->number_kind() == PointNumberKind::Real)
        highest = std::max(highest, static_cast<std::int32_t>(p->real_number()));
    }
  return highest + 1;
}

// The positions an entity gives, in order.
std::vector<std::array<double, 3>> element_points(const ads_name ent, const resbuf* list,
                                                  const DtmSurface& surface) {
  std::vector<std::array<double, 3>> out;
  const std::string type = type_of(list);
  // Adds the point of a group, or nothing when the entity lacks it, so no false origin gets in.
  auto point = [&](int code) {
    const resbuf* rb = rb_find(code, list);
    if (rb) out.push_back({rb->resval.rpoint[0], rb->resval.rpoint[1], rb->resval.rpoint[2]});
  };
  // Marks elements that belong to this surface already. It holds back only POINT and INSERT, which
  // would otherwise be taken as new points on top of themselves; the other types are read even
  // when they are the surface's own.
  const bool own = text_of(rb_find(8, list)) == surface.layer && has_dtm_data(list);
  if (type == "POINT" || type == "INSERT") {
    if (!own) point(10);
  } else if (type == "LINE") {
    point(10);
    point(11);
  } else if (type == "3DFACE") {
    for (int code : {10, 11, 12, 13}) point(code);
  } else if (type == "ARC") {
    // An arc gives its two ends and not its centre. The angles are in radians: centre (10, 0),
    // radius 5 and a start angle of 0 give (15, 0).
    const resbuf* centre = rb_find(10, list);
    const resbuf* radius = rb_find(40, list);
    const resbuf* start = rb_find(50, list);
    const resbuf* end = rb_find(51, list);
    if (centre && radius && start && end)
      for (double angle : {start->resval.rreal, end->resval.rreal})
        out.push_back({centre->resval.rpoint[0] + radius->resval.rreal * std::cos(angle),
                       centre->resval.rpoint[1] + radius->resval.rreal * std::sin(angle),
                       centre->resval.rpoint[2]});
  } else if (type == "POLYLINE") {
    for (const ResBufPtr& vertex : entity_chain(ent, nullptr, "SEQEND")) {
      // The chain begins with the POLYLINE itself, which is stepped over; anything else that is no
      // VERTEX ends the line.
      if (type_of(vertex.get()) == "POLYLINE") continue;
      if (type_of(vertex.get()) != "VERTEX") break;
      const resbuf* flags = rb_find(70, vertex.get());
      if (flags && (flags->resval.rint & kFrameVertex)) continue;
      const resbuf* at = rb_find(10, vertex.get());
      if (at) out.push_back({at->resval.rpoint[0], at->resval.rpoint[1], at->resval.rpoint[2]});
    }
  } else if (type == "LWPOLYLINE") {
    // An LWPOLYLINE has flat vertices and one height for all of them in group 38, which counts as
    // 0 when absent.
    const resbuf* elevation = rb_find(38, list);
    const double z = elevation ? elevation->resval.rreal : 0.0;
    // Group 10 comes once for each vertex, so the whole list is walked; rb_find with one code
    // would not do.
    for (const resbuf* rb = list; rb; rb = rb->rbnext)
      if (rb->restype == 10) out.push_back({rb->resval.rpoint[0], rb->resval.rpoint[1], z});
  }
  return out;
}

}  // namespace

// The counter holds the last id given and is raised before use. It is only changed in the caller's
// variable: the caller reads it from the surface before the first record and stores it after the
// last. Without a surface it stays as it is.
void add_point_record(DtmSurface* surface, std::uint32_t& counter, std::int32_t number, double x, double y,
                      double z, std::uint32_t code, bool on_line) {
  if (!surface) return;
  if (!surface->points) surface->points = std::make_unique<DtmPointArray>();
  DtmPoint& p = surface->points->add();
  p.x = x;
  p.y = y;
  p.z = z;
  p.set_integer_number(number);
  p.set_point_code(code);
  p.on_line = on_line;
  p.element_id = ++counter;
}

int cmd_take_element_points() {
  undo_mark();
  ensure_surfaces_read();
  DtmSurface* surface = current_or_chosen_surface();
  if (!surface) return RTNORM;
  load_surface_data(surface, kLoadPoints | kLoadLines);
  ads_name selection;
  if (ads_ssget(nullptr, nullptr, nullptr, nullptr, selection) != RTNORM) return RTNORM;
  SelectionSetScope release(selection);
  ads_regapp(kDtmApp);
  std::uint32_t counter = surface_id(*surface, 0);
  std::int32_t number = proposed_start(*surface);
  ads_printf("\nPunktnummer ab <%d>:", number);
  std::string answer;
  // A cancel ends here, before any record is made. An empty answer keeps the proposed number.
  if (ads_getstring(0, " ", answer) != RTNORM) return RTNORM;
  if (!answer.empty()) number = std::atoi(answer.c_str());

  std::int32_t length = 0;
  acedSSLength(selection, &length);
  ads_printf("\nLese %d Elemente ein..\n", static_cast<int>(length));
  // Taken before the first record, so that the real growth can be worked out after the audit.
  const std::size_t before = surface->points ? surface->points->count() : 0;
  int added = 0;
  for (std::int32_t i = 0; i < length; ++i) {
    ads_printf("\r%d", static_cast<int>(i));
    ads_name ent;
    if (acedSSName(selection, i, ent) != RTNORM) continue;
    ResBufPtr list = entget_dtm(ent);
    for (const auto& at : element_points(ent, list.get(), *surface)) {
      // Every position uses up a number and an id, even one that the audit takes out again, so the
      // numbers on the surface may have gaps.
      add_point_record(surface, counter, number++, at[0], at[1], at[2], kTakenPointCode, false);
      ++added;
    }
  }
  // There are still no points at all when the surface had none and no element gave a position.
  if (!surface->points) return RTNORM;
  ads_printf("\n%d Punkte aus %d Elementen eingelesen...          ", added, static_cast<int>(length));
  surface_id(*surface, counter);
  ads_printf("\rSortiere %d Punkte...                             ", added);
  sort_points_yx(surface->points->order());
  // A 3DFACE's repeated corner, or an element on a surface point, would
  // give two points on one spot; the points already there stay.
  ads_printf("\rteste auf doppelte Punkte...                      ");
  audit_points_quiet(*surface);
  // Can be less than added: two triangular 3DFACEs with a common edge give 8 positions but only 4
  // different corners.
  const int grown = static_cast<int>(surface->points->count() - before);
  ads_printf("\r%d Punkte wurden der Fläche hinzugefügt.         \n", grown);
  // Drawn after the audit, so that removed duplicates do not reach the drawing, and before the
  // forced reload, which reads the points back from there.
  draw_points(*surface->points, surface->layer, true);
  ads_printf("\rRegeneriere Flächendaten....         \n");
  load_surface_data(surface, kLoadForce | kLoadPoints | kLoadLines);
  return RTNORM;
}

int cmd_delete_elements() {
  ensure_surfaces_read();
  ads_name selection;
  if (ads_ssget(nullptr, nullptr, nullptr, nullptr, selection) != RTNORM) return RTNORM;
  std::vector<DtmSurface*> surfaces;
  for (const auto& s : working_surfaces().surfaces) surfaces.push_back(s.get());
  // AutoCAD refuses to erase on a locked layer. All surfaces are unlocked, since the selection may
  // mix elements of several.
  for (DtmSurface* s : surfaces) unlock_layer(s->layer.c_str());
  std::set<DtmSurface*> done;
  std::int32_t length = 0;
  acedSSLength(selection, &length);
  for (std::int32_t i = 0; i < length; ++i) {
    ads_name ent;
    if (acedSSName(selection, i, ent) != RTNORM) continue;
    ResBufPtr list = entget_dtm(ent);
    // Plain drawing elements in the selection stay, even those on a surface's layer.
    if (!has_dtm_data(list.get())) continue;
    const std::string type = type_of(list.get());
    if (type != "POLYLINE" && type != "POINT") continue;
    // The list read above is kept past the erasing, as the layer in it is still needed to find the
    // surface.
    acdbEntDel(ent);
    // The TIN names the erased point or was cut by the erased line: it
    // goes, whether its triangles were loaded or not (their faces would
    // name an erased point), once per surface.
    DtmSurface* surface = find_surface_by_layer(text_of(rb_find(8, list.get())));
    // insert reports false for a surface already in the set, so erasing three points of one
    // surface deletes its TIN once.
    if (!surface || !done.insert(surface).second) continue;
    // cmd_delete_tin takes no argument, so the surface is handed over as the current one. Nothing
    // here sets the former one back.
    working_surfaces().current = surface;
    cmd_delete_tin();
  }
  acedSSFree(selection);
  // No return lies between the unlocking and this line, so each layer opened above is locked
  // again. A new return in the loop would also have to free the selection.
  for (DtmSurface* s : surfaces) lock_layer(s->layer.c_str());
  cmd_regen();
  return RTNORM;
}

}  // namespace ov::terrain
