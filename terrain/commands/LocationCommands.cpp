#include "terrain/commands/LocationCommands.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "platform/cad/ads/SelectionSet.h"
#include "platform/cad/ed/Graphics.h"
#include "platform/cad/ed/Input.h"
#include "terrain/host/DrawingContext.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/HostUtilities.h"
#include "terrain/host/TransientGraphics.h"
#include "terrain/store/SurfaceDialogs.h"
#include "terrain/store/SurfaceStorage.h"
#include "terrain/tin/TriangleLocation.h"

namespace ov::terrain {
namespace {

constexpr std::uint32_t kTinParts = kLoadPoints | kLoadTriangles | kLoadHull;
constexpr const char* kPointPrompt = "\nPunkt wählen:";
constexpr const char* kNoTriangle = "\rKein zugehöriges Dreieck gefunden";

// acedGrRead: cursor positions while the cursor moves, and the kinds of
// input that end tracking.
constexpr int kTrackCursor = 9;
constexpr int kKeyInput = 2;
constexpr int kPickedPoint = 3;
constexpr int kButtonMenuPick = 6;

// The entity types whose group-10 point may be moved onto the surface.
constexpr const char* kMovableTypes = " INSERT TEXT CIRCLE POINT ";

Vec3 to_vec(const ads_point p) { return {p[X], p[Y], p[Z]}; }

void to_point(const Vec3& v, ads_point p) {
  p[X] = v[0];
  p[Y] = v[1];
  p[Z] = v[2];
}

// The current surface (the surface dialog runs when there is none) with its
// TIN loaded; null after the message when there is no surface or nothing of
// its TIN.
DtmSurface* surface_with_tin() {
  DtmSurface* surface = current_or_chosen_surface();
  if (!surface) {
    ads_printf("\nKeine Fläche aktiviert.");
    return nullptr;
  }
  if (!(load_surface_data(surface, kTinParts) & kTinParts)) {
    ads_printf("\nKein TIN auf aktiver Fläche.");
    return nullptr;
  }
  return surface;
}

// A surface with points but no TIN has no hull: every point lies outside.
const DtmHull& hull_of(const DtmSurface& surface) {
  static const DtmHull none;
  return surface.hull ? *surface.hull : none;
}

// The point a LISP function works on: its first argument when that is a 2D
// or 3D point, otherwise asked for. False when no point was given.
bool lisp_point(ads_point point) {
  const resbuf* arg = ads_getargs();
  if (arg && (arg->restype == RTPOINT || arg->restype == RT3DPOINT)) {
    point[X] = arg->resval.rpoint[X];
    point[Y] = arg->resval.rpoint[Y];
    point[Z] = arg->restype == RT3DPOINT ? arg->resval.rpoint[Z] : 0.0;
    return true;
  }
  return ads_getpoint(nullptr, kPointPrompt, point) == RTNORM;
}

// A LISP function answering a vector of the surface under its point.
using VectorAt = std::optional<Vec3> (*)(const DtmHull&, double, double, const DtmTriangle*);

int answer_vector_at(VectorAt vector_at) {
  DtmSurface* surface = surface_with_tin();
  if (!surface) return ads_retnil();
  ads_point point;
  if (!lisp_point(point)) return ads_retnil();
  const std::optional<Vec3> vector = vector_at(hull_of(*surface), point[X], point[Y], nullptr);
  if (!vector) {
    ads_printf("%s", kNoTriangle);
    return ads_retnil();
  }
  ads_point answer;
  to_point(*vector, answer);
  return ads_retpoint(answer);
}

// What relief-track shows under the cursor: the triangle there and a
// vertical line from the cursor up or down to the surface, both drawn in
// the complementing colour, so that drawing a shape again removes it. Only
// what changed is drawn.
class TinTracker {
 public:
  explicit TinTracker(const DtmHull& hull) : hull_(hull) {}

  // Follows the cursor to a position; nothing happens when it has not moved.
  void move_to(const Vec3& cursor) {
    if (last_ == cursor) return;
    last_ = cursor;
    DtmTriangle* triangle = find_triangle_on_surface(hull_, cursor[0], cursor[1], marked_);
    if (!triangle) {
      unmark_triangle();
      remove_marker();
      result_ = cursor;
      return;
    }
    if (triangle != marked_) unmark_triangle();
    // A triangle without plan area keeps the height found before.
    triangle_height(*triangle, cursor[0], cursor[1], z_);
    ads_printf("\rZ %12.3lf", z_);
    if (triangle != marked_) {
      grdraw_triangle(triangle, kComplementColour);
      marked_ = triangle;
    }
    if (!marker_ || (*marker_)[0] != cursor[0] || (*marker_)[1] != cursor[1]) {
      remove_marker();
      marker_ = cursor;
      marker_z_ = z_;
      draw_marker();
    }
    result_ = {cursor[0], cursor[1], z_};
  }

  // Removes the marker line; the marked triangle stays on the screen.
  void finish() { remove_marker(); }

  // The last position handled, with the surface height when it has one.
  const Vec3& result() const { return result_; }

 private:
  void unmark_triangle() {
    if (!marked_) return;
    grdraw_triangle(marked_, kComplementColour);
    marked_ = nullptr;
  }
  void draw_marker() const {
    ads_point from;
    ads_point to;
    to_point(*marker_, from);
    to_point({(*marker_)[0], (*marker_)[1], marker_z_}, to);
    acedGrDraw(from, to, kComplementColour, 0);
  }
  void remove_marker() {
    if (!marker_) return;
    draw_marker();
    marker_.reset();
  }

  const DtmHull& hull_;
  std::optional<Vec3> last_;
  DtmTriangle* marked_ = nullptr;
  std::optional<Vec3> marker_;  // the cursor position the marker line starts at
  double marker_z_ = 0.0;       // the surface height it ends at
  double z_ = 0.0;
  Vec3 result_ = {0.0, 0.0, 0.0};
};

bool movable_type(const char* type) { return type && std::strstr(kMovableTypes, type); }

// Sets each object's group-10 z to the surface height under it; objects
// outside the TIN keep theirs.
void move_objects(const ads_name ss, std::int32_t count, const DtmSurface& surface) {
  ads_printf("\nProjiziere %d Objekte", count);
  int moved = 0;
  for (std::int32_t i = 0; i < count; ++i) {
    ads_name ent;
    if (acedSSName(ss, i, ent) != RTNORM) continue;
    ResBufPtr list(ads_entget(ent));
    const resbuf* kind = rb_find(0, list.get());
    const char* type = kind && kind->resval.rstring ? kind->resval.rstring : "";
    if (!movable_type(type)) {
      ads_printf("\nElementtyp %s kann nicht verschoeben werden.", type);
      continue;
    }
    resbuf* at = rb_find(10, list.get());
    if (!at) continue;
    const std::optional<Vec3> projected = project_point(hull_of(surface), to_vec(at->resval.rpoint));
    if (!projected) continue;
    to_point(*projected, at->resval.rpoint);
    ads_printf("\nPunkt: %lf %lf %lf", at->resval.rpoint[X], at->resval.rpoint[Y], at->resval.rpoint[Z]);
    if (ads_entmod(list.get()) == RTNORM) ++moved;
  }
  ads_printf("\n%d Elemente auf Fläche %s verschoben.", moved, surface.name.c_str());
}

}  // namespace

int cmd_project_point() {
  DtmSurface* surface = surface_with_tin();
  if (!surface) return RTNORM;
  ads_point picked;
  if (ads_getpoint(nullptr, kPointPrompt, picked) != RTNORM) return RTNORM;
  undo_mark();
  const std::optional<Vec3> projected = project_point(hull_of(*surface), to_vec(picked));
  if (!projected) {
    ads_printf("%s", kNoTriangle);
    return RTNORM;
  }
  ads_point at;
  to_point(*projected, at);
  ResBufPtr point(acutBuildList(RTDXF0, "POINT", 10, at, 0));
  ads_entmake(point.get());
  ads_retpoint(at);
  return RTNORM;
}

int lisp_project_point() {
  DtmSurface* surface = surface_with_tin();
  if (!surface) return ads_retnil();
  ads_point point;
  if (!lisp_point(point)) return ads_retnil();
  if (const std::optional<Vec3> projected = project_point(hull_of(*surface), to_vec(point)))
    point[Z] = (*projected)[2];
  else
    ads_printf("%s", kNoTriangle);
  return ads_retpoint(point);
}

int cmd_track_tin() {
  DtmSurface* surface = current_or_chosen_surface();
  if (!surface) {
    ads_printf("\nKeine aktuelle Fläche. Abbruch");
    return RTNORM;
  }
  if ((load_surface_data(surface, kTinParts) & kTinParts) != kTinParts) {
    ads_printf("\nKeine TIN-Daten. Abbruch");
    return RTNORM;
  }
  ads_printf("\nZ %12.3lf                           ", 0.0);
  TinTracker tracker(*surface->hull);
  for (;;) {
    int type = 0;
    resbuf input{};
    if (acedGrRead(kTrackCursor, &type, &input) != RTNORM) break;
    if (input.restype == RTPOINT || input.restype == RT3DPOINT) tracker.move_to(to_vec(input.resval.rpoint));
    if (type == kPickedPoint) {
      ads_point result;
      to_point(tracker.result(), result);
      ads_retpoint(result);
      break;
    }
    if (type == kKeyInput || type == kButtonMenuPick || acedUsrBrk()) {
      ads_retnil();
      break;
    }
  }
  tracker.finish();
  return RTNORM;
}

int cmd_move_onto_surface() {
  const DtmSurface* surface = surface_with_tin();
  if (!surface) return RTNORM;
  ads_name ss;
  bool selected_here = false;
  if (const resbuf* arg = ads_getargs()) {
    if (arg->restype != RTPICKS) {
      ads_printf("\nLisp-Aufruf Funktion erwartet Auswahlsatz.");
      return ads_retnil();
    }
    ss[0] = arg->resval.rlname[0];
    ss[1] = arg->resval.rlname[1];
  } else {
    if (ads_ssget(nullptr, nullptr, nullptr, nullptr, ss) != RTNORM) return RTNORM;
    selected_here = true;
    undo_mark();
  }
  std::int32_t count = 0;
  acedSSLength(ss, &count);
  if (count > 0) move_objects(ss, count, *surface);
  if (selected_here) acedSSFree(ss);
  return RTNORM;
}

int lisp_get_active_surface() {
  const DtmSurface* surface = working_surfaces().current;
  if (!surface) return ads_retnil();
  ResBufPtr answer(acutBuildList(RTSTR, surface->name.c_str(), RTSTR, surface->layer.c_str(), 0));
  return ads_retlist(answer.get());
}

int lisp_get_surface_list() {
  // Reading the list again frees its records; the current surface is found
  // again by its layer, which no other surface has, so that asking for the
  // list does not lose the user's choice.
  SurfaceState& state = working_surfaces();
  const std::optional<std::string> current_layer =
      state.current ? std::optional<std::string>(state.current->layer) : std::nullopt;
  read_surfaces();
  if (current_layer) state.current = find_surface_by_layer(*current_layer);
  if (state.surfaces.empty()) return ads_retnil();
  // Each surface's sub-list goes in front of those built before it.
  ResBufPtr answer;
  for (const auto& surface : state.surfaces) {
    resbuf* entry = acutBuildList(RTLB, RTSTR, surface->name.c_str(), RTSTR, surface->layer.c_str(), RTLE, 0);
    rbLast(entry)->rbnext = answer.release();
    answer.reset(entry);
  }
  return ads_retlist(answer.get());
}

int lisp_normal_at_point() { return answer_vector_at(normal_at); }

int lisp_slope_at_point() { return answer_vector_at(fall_vector_at); }

}  // namespace ov::terrain
