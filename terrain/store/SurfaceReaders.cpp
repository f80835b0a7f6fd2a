#include "terrain/store/SurfaceReaders.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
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

std::uint32_t point_id(const DtmPoint* p) { return p->element_id; }

// A surface's points found by element id while its triangles are read. The
// points a read makes come in the order of their ids (the writers number
// them one after the other) and their records lie in runs of consecutive
// addresses (the array makes them in blocks): then a point's record is the
// first record of its run plus its place in it, and finding it reads no
// table. A face's corners lie anywhere on the surface, and a table of a
// slot per id would add a read from anywhere in memory to every corner,
// before the point's own. Other ids and layouts take the table by id.
class PointLookup {
 public:
  using Position = std::array<double, 3>;

  // The points in the order the read made them; none when their ids are
  // not each held once (the order then decides which is found).
  static std::optional<PointLookup> in_read_order(std::span<DtmPoint* const> points) {
    PointLookup lookup;
    if (lookup.take_runs(points)) return lookup;
    lookup.table_.emplace(points, point_id);
    if (!lookup.table_->unique()) return std::nullopt;
    return lookup;
  }
  // The surface's points in any order: an id held by several finds the
  // first of them in id order.
  explicit PointLookup(const DtmPointArray& points) {
    table_.emplace(points.points(), point_id);
    if (!table_->unique()) table_.emplace(points_by_id(points), point_id);
  }

  // Asks memory for what find(id) will read (inlined always, as the
  // table's prefetch is, or its call is dropped).
  [[gnu::always_inline]] void prefetch(std::uint32_t id) const {
    if (table_) table_->prefetch(id);
  }
  DtmPoint* find(std::uint32_t id) const {
    if (table_) return table_->find(id);
    if (id < low_ || id - low_ >= count_) return nullptr;
    const std::size_t i = id - low_;
    return runs_[i >> shift_] + (i & mask_);
  }
  bool copied() const { return coordinates_ != nullptr; }
  // The copy of the coordinates of the point find(id) found, or null when
  // none was made (see copy_coordinates).
  const Position* copied_position(std::uint32_t id) const {
    return coordinates_ ? &coordinates_[id - low_] : nullptr;
  }
  // Copies the points' coordinates, as they stand now, into one block in
  // the order of their ids, when they are found by their place. A face's
  // corners name points anywhere on the surface: each then reads 24 bytes
  // of a block a quarter the size of the records instead of a record, and
  // at a million points that block is still mostly at hand.
  void copy_coordinates() {
    if (table_ || runs_.empty() || coordinates_) return;
    // Written whole below: not cleared first.
    coordinates_ = std::make_unique_for_overwrite<Position[]>(count_);
    for (std::size_t i = 0; i < count_; ++i) {
      const DtmPoint* p = runs_[i >> shift_] + (i & mask_);
      coordinates_[i] = {p->x, p->y, p->z};
    }
  }

  // A point the copy held elsewhere than it stands now: its place in the
  // copy (by id) and the coordinates the copy held.
  using Moved = std::pair<std::size_t, Position>;

  // Brings the copy up to the points as they stand now (the points' sort
  // gives a y close to its row's the row's y); the points it held
  // elsewhere, with where.
  std::vector<Moved> refresh_copy() {
    std::vector<Moved> moved;
    if (!coordinates_) return moved;
    for (std::size_t i = 0; i < count_; ++i) {
      const DtmPoint* p = runs_[i >> shift_] + (i & mask_);
      Position& at = coordinates_[i];
      const Position now = {p->x, p->y, p->z};
      if (std::memcmp(&now, &at, sizeof now) == 0) continue;
      moved.emplace_back(i, at);
      at = now;
    }
    return moved;
  }
  // Puts the moved points back where the copy held them, and the points'
  // order back to the order they were read in, the order of their ids.
  void restore(std::span<const Moved> moved, std::vector<DtmPoint*>& order) {
    for (const auto& [i, at] : moved) {
      DtmPoint* p = runs_[i >> shift_] + (i & mask_);
      p->x = at[0];
      p->y = at[1];
      p->z = at[2];
      coordinates_[i] = at;
    }
    order.resize(count_);
    for (std::size_t i = 0; i < count_; ++i) order[i] = runs_[i >> shift_] + (i & mask_);
  }

  // The copy's block, once the faces are read, as working memory for a
  // table: pages already touched instead of fresh ones. The copy is gone
  // afterwards (copied_position answers null); empty when none was made.
  std::span<std::byte> give_up_copy() {
    if (!coordinates_) return {};
    spare_ = std::move(coordinates_);
    return std::as_writable_bytes(std::span(spare_.get(), count_));
  }

 private:
  PointLookup() = default;

  // True when the i-th point holds id low + i and lies at its run's first
  // record plus its place in the run, all runs but the last of one length,
  // a power of two.
  bool take_runs(std::span<DtmPoint* const> points) {
    if (points.empty()) return false;
    const std::uint32_t low = points.front()->element_id;
    if (std::uint64_t{low} + points.size() - 1 > UINT32_MAX) return false;
    std::size_t run = 1;
    while (run < points.size() && address(points[run]) == address(points[run - 1]) + sizeof(DtmPoint)) ++run;
    if (run == points.size()) {
      shift_ = static_cast<unsigned>(std::bit_width(points.size()));
    } else {
      if (!std::has_single_bit(run)) return false;
      shift_ = static_cast<unsigned>(std::countr_zero(run));
    }
    mask_ = (std::size_t{1} << shift_) - 1;
    runs_.reserve((points.size() >> shift_) + 1);
    for (std::size_t i = 0; i < points.size(); ++i) {
      if ((i & mask_) == 0) runs_.push_back(points[i]);
      const std::uintptr_t at = address(runs_.back()) + (i & mask_) * sizeof(DtmPoint);
      if (address(points[i]) != at || points[i]->element_id != low + i) {
        runs_.clear();
        return false;
      }
    }
    low_ = low;
    count_ = points.size();
    return true;
  }

  static std::uintptr_t address(const DtmPoint* p) { return reinterpret_cast<std::uintptr_t>(p); }

  std::uint32_t low_ = 0;
  std::size_t count_ = 0;
  unsigned shift_ = 0;
  std::size_t mask_ = 0;
  std::vector<DtmPoint*> runs_;              // the first record of each run
  std::unique_ptr<Position[]> coordinates_;  // by id - low_, when copied
  std::unique_ptr<Position[]> spare_;        // the copy's block, given up
  std::optional<IdTable<DtmPoint>> table_;
};

using PointsById = std::optional<PointLookup>;

// The triangle array a surface gave up when it is read again, kept for the
// read of its faces to write over: a million triangles taken afresh cost a
// page fault per 4 KiB (or the zeroing of each huge page) where the old
// records are already at hand.
using SpareTriangles = std::unique_ptr<DtmTriangleArray>;

// The faces of the TIN read during the walk that reads the points (below).
struct FacesAhead;
struct FreeFacesAhead {
  void operator()(FacesAhead* ahead) const;
};
std::unique_ptr<FacesAhead, FreeFacesAhead> make_faces_ahead(SpareTriangles* spare);
// Takes a face the points' walk met; points: those read so far.
void take_face_ahead(FacesAhead& ahead, DtmPointArray& points, const ads_name ent, const ads_point corners[4],
                     const WalkedXData& xdata);
// Tells that the points' walk met a point: the faces read before it are
// given up, the points left as read.
void point_after_faces(FacesAhead& ahead, DtmPointArray& points);
// True while the faces read in the points' walk stand (the points sorted).
bool faces_read_ahead(const FacesAhead* ahead);

bool read_points(DtmSurface& surface, PointsById* by_id, FacesAhead* ahead, SpareTriangles* spare);
bool read_triangles(DtmSurface& surface, PointsById* by_id, FacesAhead* ahead, SpareTriangles* spare);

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
  // Points read here give the triangles' read their table by id, made
  // while their records still lie in the order they were read.
  PointsById by_id;
  PointsById* const keep_by_id = (flags & (kLoadTriangles | kLoadHull)) ? &by_id : nullptr;
  // The TIN read again takes the old one's records (declared before
  // `ahead`, which may hold a pointer to it).
  SpareTriangles spare;
  SpareTriangles* const keep_spare = keep_by_id ? &spare : nullptr;
  // The triangles read next, with nothing read between: the points' walk
  // reads the faces too.
  std::unique_ptr<FacesAhead, FreeFacesAhead> ahead;
  if (keep_by_id && !(flags & kLoadLines)) ahead = make_faces_ahead(keep_spare);
  if ((flags & geometry) && (!surface->points || force))
    read_points(*surface, keep_by_id, ahead.get(), keep_spare);
  if (surface->points && (flags & kLoadLines) && (!surface->lines || force)) read_lines(*surface);
  const bool want_hull = flags & kLoadHull;
  if (want_hull && (!surface->hull || force) && surface->triangles && !force) build_hull(*surface);
  if ((flags & (kLoadTriangles | kLoadHull)) && (!surface->triangles || force)) {
    read_triangles(*surface, keep_by_id, ahead.get(), keep_spare);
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

bool read_points(DtmSurface& surface) { return read_points(surface, nullptr, nullptr, nullptr); }

namespace {

// A survey point's data as the writers store it: the element id, the
// number (whole or real) and the code. Most numbers are whole: those are
// read as the three whole numbers they are, the others from the numbers.
// False for data of any other shape (a text number among them), which is
// read from the chain, with its messages for what is missing.
bool read_point_as_written(DtmPoint& point, const WalkedXData& xdata) {
  static const ov::db::WholeItems kWholeNumber(std::array<short, 3>{1071, 1071, 1070});
  std::array<std::int32_t, 3> wholes;
  if (xdata.wholes(kWholeNumber, wholes.data())) {
    point.element_id = static_cast<std::uint32_t>(wholes[0]);
    point.set_integer_number(wholes[1]);
    point.set_point_code(static_cast<std::uint16_t>(wholes[2]));
    return true;
  }
  const std::span<const ov::db::PlainXDataItem> items = xdata.numbers();
  if (items.size() != 3 || items[0].code != 1071 || items[2].code != 1070) return false;
  const ov::db::PlainXDataItem& number = items[1];
  if (number.code == 1071)
    point.set_integer_number(number.whole);
  else if (number.code == 1040)
    point.set_real_number(number.real);
  else
    return false;
  point.element_id = static_cast<std::uint32_t>(items[0].whole);
  point.set_point_code(static_cast<std::uint16_t>(items[2].whole));
  return true;
}

// Reads the survey points; with by_id, also their lookup by id, made while
// the records lie in the order they were read, one after the other: in the
// y/x order the read leaves them, a table of a million points reads a
// record anywhere in memory for each. With ahead, the same walk reads the
// faces of the TIN where it can (see FacesAhead); their lookup is then the
// one by_id would hold.
bool read_points(DtmSurface& surface, PointsById* by_id, FacesAhead* ahead, SpareTriangles* spare) {
  if (by_id) by_id->reset();
  surface.points.reset();
  surface.lines.reset();  // the lines point into the old points
  if (spare && surface.triangles)
    *spare = std::move(surface.triangles);  // only its records' memory is used again
  surface.triangles.reset();
  surface.hull.reset();
  auto points = std::make_unique<DtmPointArray>();
  bool valid = true;
  const PointVisit read_point = [&](const ads_name ent, const ads_point at, const WalkedXData& xdata) {
    if (ahead) point_after_faces(*ahead, *points);
    DtmPoint& point = points->add();
    point.x = at[0];
    point.y = at[1];
    point.z = at[2];
    point.point_entity = from_name(ent);
    if (read_point_as_written(point, xdata)) return true;
    const resbuf* id = first_item_of(dtm_items_in_xdata(xdata.chain()), 1071);
    if (!id) {
      ads_printf("\nUngültiges Punktobjekt !");
      return valid = false;
    }
    point.element_id = long_value(id);
    const resbuf* number = next_item(id);
    if (!number) {
      ads_printf("\nUnvollständiges Punktobjekt !");
      return valid = false;
    }
    read_point_number(point, number);
    return true;
  };
  if (ahead)
    for_each_point_and_face_with_xdata(
        surface.layer.c_str(), kDtmApp, read_point,
        [&](const ads_name ent, const ads_point corners[4], const WalkedXData& xdata) {
          take_face_ahead(*ahead, *points, ent, corners, xdata);
          return true;
        });
  else
    for_each_point_with_xdata(surface.layer.c_str(), kDtmApp, read_point);
  if (!valid || points->count() == 0) return false;
  char text[80];
  std::snprintf(text, sizeof text, "\r%zu Punkte eingelesen.", points->count());
  print_padded(text, 15);
  // Faces read in the walk sorted the points at the first of them.
  if (!faces_read_ahead(ahead)) {
    if (by_id) *by_id = PointLookup::in_read_order(points->points());
    sort_points_yx(points->order());
  }
  surface.points = std::move(points);
  return true;
}

}  // namespace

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

// Reads the faces of a TIN into triangles in the order the drawing gives
// them. A face's corners are points spread over the whole surface: their
// slots in the id table are asked for when the face arrives, the points
// they name kResolveLag faces later, and the points are used kLag faces
// after the face arrived, when memory has answered, instead of waiting for
// each in turn. The triangles, the messages and the faces left out come out
// in the faces' order all the same.
//
// Until the triangles are linked, a triangle's neighbours' ids wait in the
// bytes of its neighbour links (neighbour_ids_of reads them): a separate
// table of them would be one more block of fresh memory, which at a
// million faces costs more than reading them.
class FaceReader {
 public:
  // A message about a face, its text and the point id it names.
  using Message = std::pair<const char*, std::uint32_t>;

  // held: where the messages about faces wait instead of being printed.
  // Room for the faces of a TIN of that many points: a TIN of n points has
  // fewer than 2n triangles; more room is taken only for a drawing that
  // holds more faces (copies, other surfaces' ids). spare: an array given
  // up whose records are written over instead of taking room afresh, when
  // it has room for 2n (and not much more).
  FaceReader(const PointLookup& by_id, std::vector<DtmEntityName>& left_out, std::size_t points,
             std::vector<Message>* held = nullptr, SpareTriangles* spare = nullptr)
      : by_id_(by_id), left_out_(left_out), triangles_(room_for(points, spare)), held_(held) {}

  // Takes one face: its name, corners and DTM0001 data.
  void add(const ads_name ent, const ads_point corners[4], const WalkedXData& xdata) {
    Pending& face = ring_[added_ % kLag];
    if (added_ >= kLag) complete(face);
    parse(face, ent, corners, xdata);
    if (added_ >= kResolveLag) resolve(ring_[(added_ - kResolveLag) % kLag]);
    ++added_;
  }
  // Completes the faces still waiting; afterwards the array holds count()
  // triangles, their links holding their neighbours' ids.
  void finish() {
    const std::size_t unresolved = std::min(added_, kResolveLag);
    for (std::size_t i = added_ - unresolved; i < added_; ++i) resolve(ring_[i % kLag]);
    const std::size_t waiting = std::min(added_, kLag);
    for (std::size_t i = added_ - waiting; i < added_; ++i) complete(ring_[i % kLag]);
    triangles_->set_count(count_);
  }
  std::size_t faces() const { return added_; }
  std::size_t count() const { return count_; }
  std::unique_ptr<DtmTriangleArray>& triangles() { return triangles_; }

 private:
  static constexpr std::size_t kLag = 16;
  static constexpr std::size_t kResolveLag = kLag / 2;

  // A face read off the drawing, its corners' points asked for.
  struct Pending {
    DtmEntityName face;
    std::uint32_t element_id = 0;
    std::uint16_t codes = 0;
    bool head_whole = false;  // element id, edge codes and neighbours there
    int corner_count = 0;     // corner ids there (3 when whole)
    std::array<std::uint32_t, 3> neighbour_ids{};
    std::array<std::uint32_t, 3> corner_ids{};
    std::array<DtmPoint*, 3> points{};
    std::array<const PointLookup::Position*, 3> copied{};  // the corners' coordinates, when copied
    double at[3][3] = {};
  };

  void parse(Pending& face, const ads_name ent, const ads_point corners[4], const WalkedXData& xdata) {
    face.face = from_name(ent);
    if (parse_as_written(face, corners, xdata)) return;
    face.head_whole = false;
    face.corner_count = 0;
    const resbuf* item = first_item_of(dtm_items_in_xdata(xdata.chain()), 1071);
    if (!item) return;
    face.element_id = long_value(item);
    if (!(item = next_item(item))) return;
    face.codes = static_cast<std::uint16_t>(item->resval.rint);
    for (std::uint32_t& id : face.neighbour_ids) {
      if (!(item = next_item(item))) return;
      id = long_value(item);
    }
    face.head_whole = true;
    for (int k = 0; k < 3; ++k) {
      if (!(item = next_item(item))) return;
      const auto corner = static_cast<std::size_t>(k);
      face.corner_ids[corner] = long_value(item);
      by_id_.prefetch(face.corner_ids[corner]);
      std::memcpy(face.at[k], corners[k], sizeof face.at[k]);
      ++face.corner_count;
    }
  }

  // A face's data as the writers store it, read as whole numbers: the
  // element id, the edge codes, three neighbours' and three corners' ids.
  // False for data of any other shape, which parse reads from the chain.
  bool parse_as_written(Pending& face, const ads_point corners[4], const WalkedXData& xdata) {
    static const ov::db::WholeItems kLayout(
        std::array<short, 8>{1071, 1070, 1071, 1071, 1071, 1071, 1071, 1071});
    std::array<std::int32_t, 8> items;
    if (!xdata.wholes(kLayout, items.data())) return false;
    face.element_id = static_cast<std::uint32_t>(items[0]);
    face.codes = static_cast<std::uint16_t>(items[1]);
    for (std::size_t j = 0; j < 3; ++j) face.neighbour_ids[j] = static_cast<std::uint32_t>(items[2 + j]);
    for (int k = 0; k < 3; ++k) {
      const auto corner = static_cast<std::size_t>(k);
      face.corner_ids[corner] = static_cast<std::uint32_t>(items[5 + corner]);
      by_id_.prefetch(face.corner_ids[corner]);
      std::memcpy(face.at[k], corners[k], sizeof face.at[k]);
    }
    face.head_whole = true;
    face.corner_count = 3;
    return true;
  }

  // Finds the points of the face's corners, their slots at hand by now.
  void resolve(Pending& face) {
    for (int k = 0; k < face.corner_count; ++k) {
      const auto corner = static_cast<std::size_t>(k);
      DtmPoint* point = by_id_.find(face.corner_ids[corner]);
      face.points[corner] = point;
      if (!point) continue;
      face.copied[corner] = by_id_.copied_position(face.corner_ids[corner]);
      __builtin_prefetch(face.copied[corner] ? static_cast<const void*>(face.copied[corner]) : &point->x);
    }
  }

  // The face as a triangle, or left out when it cannot be part of the TIN:
  // its data is cut short, a corner names a point the surface lacks, two
  // corners are one point, or the corners run clockwise.
  void complete(const Pending& face) {
    if (!read(face)) {
      left_out_.push_back(face.face);
      return;
    }
    ++count_;
  }

  bool read(const Pending& face) {
    if (!face.head_whole) return false;
    if (count_ == triangles_->count()) grow();
    DtmTriangle& t = *triangles_->slot(count_ + 1);
    t = DtmTriangle{};
    t.face_entity = face.face;
    t.element_id = face.element_id;
    unpack_edge_codes(t, face.codes);
    static_assert(sizeof t.neighbours >= sizeof face.neighbour_ids, "the ids fit where the links go");
    std::memcpy(t.neighbours.data(), face.neighbour_ids.data(), sizeof face.neighbour_ids);
    bool complete = true;
    PointLookup::Position at_points[3];
    for (int k = 0; k < face.corner_count; ++k) {
      const auto corner = static_cast<std::size_t>(k);
      DtmPoint* point = face.points[corner];
      const std::uint32_t id = face.corner_ids[corner];
      if (!point) {
        tell("\nBezugspunkt %u konnte nicht gefunden werden!", id);
        complete = false;
        continue;
      }
      t.corners[corner] = point;
      PointLookup::Position& at = at_points[k];
      at = face.copied[corner] ? *face.copied[corner] : PointLookup::Position{point->x, point->y, point->z};
      if (!same_bits(face.at[k], at)) tell("\nKoordinate des Bezugspunkts %u nicht identisch!", id);
    }
    if (face.corner_count < 3 || !complete) return false;
    const auto& [a, b, c] = t.corners;
    if (a == b || b == c || c == a) return false;
    const auto& [p, q, r] = at_points;
    // Nearly every face turns clearly left: told without roots and division.
    return turns_left(p[0], p[1], q[0], q[1], r[0], r[1]) ||
           turn_sine(p[0], p[1], q[0], q[1], r[0], r[1]) >= 0.0;
  }

  void tell(const char* message, std::uint32_t id) {
    if (held_)
      held_->push_back({message, id});
    else
      ads_printf(message, id);
  }

  // True when the corner's coordinates are the point's bit for bit (a -0
  // is not a 0): compared in place of a call to compare bytes per corner.
  static bool same_bits(const double (&corner)[3], const PointLookup::Position& point) {
    bool same = true;
    for (std::size_t i = 0; i < 3; ++i)
      same &= std::bit_cast<std::uint64_t>(corner[i]) == std::bit_cast<std::uint64_t>(point[i]);
    return same;
  }

  static std::unique_ptr<DtmTriangleArray> room_for(std::size_t points, SpareTriangles* spare) {
    const std::size_t room = 2 * points + 16;
    SpareTriangles taken = spare ? std::move(*spare) : nullptr;
    const std::size_t capacity = taken ? taken->capacity() : 0;
    if (capacity >= 2 * points && capacity / 2 <= room) {
      taken->set_count(capacity);
      return taken;
    }
    taken.reset();  // given back before the new room is taken
    return std::make_unique<DtmTriangleArray>(DtmTriangleArray::for_overwrite(room));
  }

  // Doubles the room; the records hold no links to each other yet.
  void grow() {
    DtmTriangleArray bigger = DtmTriangleArray::for_overwrite(2 * triangles_->count());
    std::copy(triangles_->triangles().begin(), triangles_->triangles().end(), bigger.triangles().begin());
    *triangles_ = std::move(bigger);
  }

  const PointLookup& by_id_;
  std::vector<DtmEntityName>& left_out_;
  std::unique_ptr<DtmTriangleArray> triangles_;
  std::array<Pending, kLag> ring_;
  std::size_t added_ = 0;
  std::size_t count_ = 0;
  std::vector<Message>* held_;
};

// The faces of a TIN read while the points are walked, for a drawing that
// holds the surface's points before its faces, as the writers leave them:
// one walk over the space instead of two, each object touched once. At the
// first face the points are sorted, as read_points sorts them at the end,
// and the faces are read as read_triangles reads them, with the lookup (and
// the copy) of the sorted points; their messages wait and are printed
// where read_triangles prints them. The read is given up when a point
// comes after a face (the points are put back as they were read) or two
// points hold one id; read_triangles then walks the faces as before.
struct FacesAhead {
  PointsById by_id;  // the points' lookup, made at the first face
  std::vector<DtmEntityName> left_out;
  std::vector<FaceReader::Message> held;
  std::vector<PointLookup::Moved> moved;  // the points the sort moved, when copied
  std::vector<DtmPoint*> read_order;      // without a copy, the points' order
  std::vector<double> read_y;             // and their y as read
  std::optional<FaceReader> reader;
  SpareTriangles* spare = nullptr;  // what the reader may write over
  bool given_up = false;

  // The reader with every face taken and its messages printed, or null
  // when the read was given up (its memory freed).
  FaceReader* finish() {
    if (!reader || given_up) {
      give_up();
      return nullptr;
    }
    reader->finish();
    for (const auto& [message, id] : held) ads_printf(message, id);
    return &*reader;
  }
  void give_up() {
    given_up = true;
    reader.reset();
    held = {};
    moved = {};
    read_order = {};
    read_y = {};
    by_id.reset();
  }
};

void take_face_ahead(FacesAhead& ahead, DtmPointArray& points, const ads_name ent, const ads_point corners[4],
                     const WalkedXData& xdata) {
  if (ahead.given_up) return;
  if (!ahead.reader) {
    if (points.count() == 0) return ahead.give_up();
    ahead.by_id = PointLookup::in_read_order(points.points());
    if (!ahead.by_id) return ahead.give_up();
    // The faces are compared with the points as their sort leaves them:
    // sorted here, where the points are all read unless one comes later
    // (which puts them back as they were read).
    ahead.by_id->copy_coordinates();
    if (!ahead.by_id->copied()) {
      // Found through the table, without a copy: what the sort changes is
      // kept apart.
      ahead.read_order = points.order();
      ahead.read_y.reserve(points.count());
      for (const DtmPoint* p : ahead.read_order) ahead.read_y.push_back(p->y);
    }
    sort_points_yx(points.order());
    ahead.moved = ahead.by_id->refresh_copy();
    ahead.reader.emplace(*ahead.by_id, ahead.left_out, points.count(), &ahead.held, ahead.spare);
  }
  ahead.reader->add(ent, corners, xdata);
}

void point_after_faces(FacesAhead& ahead, DtmPointArray& points) {
  if (!ahead.reader) return;
  if (ahead.by_id->copied()) {
    ahead.by_id->restore(ahead.moved, points.order());
  } else {
    for (std::size_t i = 0; i < ahead.read_order.size(); ++i) ahead.read_order[i]->y = ahead.read_y[i];
    points.order() = ahead.read_order;
  }
  ahead.give_up();
}

bool faces_read_ahead(const FacesAhead* ahead) { return ahead && ahead->reader && !ahead->given_up; }

void FreeFacesAhead::operator()(FacesAhead* ahead) const { delete ahead; }

std::unique_ptr<FacesAhead, FreeFacesAhead> make_faces_ahead(SpareTriangles* spare) {
  std::unique_ptr<FacesAhead, FreeFacesAhead> ahead(new FacesAhead);
  ahead->spare = spare;
  return ahead;
}

// The neighbours' ids a triangle read by FaceReader holds in its links.
std::array<std::uint32_t, 3> neighbour_ids_of(const DtmTriangle& t) {
  std::array<std::uint32_t, 3> ids;
  std::memcpy(ids.data(), t.neighbours.data(), sizeof ids);
  return ids;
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

// Finds the triangles of a TIN read back by their element ids. The writers
// number a TIN's triangles one after the other in the order its faces come
// back, so mostly a triangle's id alone says where it lies: then no table
// of slots is made and none is read, a look-up being a subtraction. The
// ids of other drawings (edited, merged, hand-made) take the table.
class TrianglesById {
 public:
  explicit TrianglesById(std::span<DtmTriangle> records) : records_(records) {
    if (records.empty()) return;
    low_ = records.front().element_id;
    bool in_step = std::uint64_t{low_} + records.size() - 1 <= UINT32_MAX;
    for (std::size_t i = 0; in_step && i < records.size(); ++i)
      in_step = records[i].element_id == low_ + static_cast<std::uint32_t>(i);
    if (in_step) return;
    std::vector<DtmTriangle*> slots(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) slots[i] = &records[i];
    table_.emplace(slots, [](const DtmTriangle* t) { return t->element_id; });
  }

  // True when the records' ids run one after the other, so the records
  // lie sorted by id.
  bool in_step() const { return !table_; }

  DtmTriangle* find(std::uint32_t id) const {
    if (table_) return table_->find(id);
    if (id < low_ || id - low_ >= records_.size()) return nullptr;
    return &records_[id - low_];
  }

 private:
  std::span<DtmTriangle> records_;
  std::uint32_t low_ = 0;
  std::optional<IdTable<DtmTriangle>> table_;
};

}  // namespace

bool read_triangles(DtmSurface& surface) { return read_triangles(surface, nullptr, nullptr, nullptr); }

namespace {

// Reads the TIN; by_id, when it holds a table, is that of the surface's
// points as read_points made it; ahead, when it holds the faces read with
// the points, gives them and their points' lookup.
bool read_triangles(DtmSurface& surface, PointsById* kept_by_id, FacesAhead* ahead, SpareTriangles* spare) {
  if (!surface.points) {
    ahead = nullptr;  // what the failed read of the points met is not used
    read_points(surface, kept_by_id, nullptr, spare);
  }
  if (spare && surface.triangles) *spare = std::move(surface.triangles);
  surface.triangles.reset();
  surface.hull.reset();
  surface.faces_left_out.clear();
  if (!surface.points) return false;
  print_padded("\nLese Flächen ein.", 37);
  FaceReader* reader = ahead ? ahead->finish() : nullptr;
  PointsById made;
  std::optional<FaceReader> walked;
  if (reader) {
    surface.faces_left_out = std::move(ahead->left_out);
  } else {
    // Where a damaged drawing gives two points one id, the point found is
    // the first in id order; with every id once the points' order decides
    // nothing, and they need not be sorted.
    if (kept_by_id && *kept_by_id)
      made = std::move(*kept_by_id);
    else
      made.emplace(*surface.points);
    made->copy_coordinates();
    // A face that cannot be read whole is left out, so no walk over the TIN
    // ever meets a triangle without its corners.
    reader = &walked.emplace(*made, surface.faces_left_out, surface.points->count(), nullptr, spare);
    for_each_face_with_xdata(surface.layer.c_str(), kDtmApp,
                             [&](const ads_name ent, const ads_point corners[4], const WalkedXData& xdata) {
                               reader->add(ent, corners, xdata);
                               return true;
                             });
    reader->finish();
  }
  PointLookup& by_id = made ? *made : *ahead->by_id;
  if (reader->faces() == 0) return false;
  const std::size_t left_out = surface.faces_left_out.size();
  std::unique_ptr<DtmTriangleArray> triangles = std::move(reader->triangles());
  std::size_t count = reader->count();
  // A face copied onto another would count its area twice: the copy is
  // left out like a face without its corners (before any link is made).
  const std::vector<std::size_t> repeated = repeated_triangles(triangles->triangles(), by_id.give_up_copy());
  if (!repeated.empty()) {
    std::size_t kept = 0;
    auto next_repeated = repeated.begin();
    for (std::size_t i = 0; i < count; ++i) {
      if (next_repeated != repeated.end() && *next_repeated == i) {
        ++next_repeated;
        surface.faces_left_out.push_back(triangles->slot(i + 1)->face_entity);
        continue;
      }
      if (kept != i) *triangles->slot(kept + 1) = *triangles->slot(i + 1);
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
  const TrianglesById by_triangle_id(triangles->triangles());
  std::size_t unlinked = 0;
  // A neighbour may lie anywhere in the triangles' block: the records of
  // those some triangles ahead are found and asked for before they are
  // compared, and kept found until then.
  constexpr std::size_t kAhead = 8;
  std::array<std::array<DtmTriangle*, 3>, 2 * kAhead> found;
  const auto find_neighbours = [&](std::size_t i) {
    std::array<DtmTriangle*, 3>& of = found[i % found.size()];
    const std::array<std::uint32_t, 3> ids = neighbour_ids_of(*triangles->slot(i + 1));
    for (std::size_t k = 0; k < 3; ++k) {
      of[k] = ids[k] ? by_triangle_id.find(ids[k]) : nullptr;
      if (of[k]) __builtin_prefetch(&of[k]->corners);
    }
  };
  for (std::size_t i = 0; i < std::min(kAhead, count); ++i) find_neighbours(i);
  for (std::size_t i = 0; i < count; ++i) {
    if (i + kAhead < count) find_neighbours(i + kAhead);
    DtmTriangle& t = *triangles->slot(i + 1);
    const std::array<std::uint32_t, 3> ids = neighbour_ids_of(t);
    const std::array<DtmTriangle*, 3>& neighbours = found[i % found.size()];
    t.neighbours = {};
    for (int k = 0; k < 3; ++k) {
      const std::uint32_t id = ids[static_cast<std::size_t>(k)];
      if (id == 0) continue;
      DtmTriangle* neighbour = neighbours[static_cast<std::size_t>(k)];
      if (!neighbour || neighbour->element_id != id || neighbour == &t || !shares_edge(t, k, *neighbour)) {
        ads_printf("\nDreick nicht zuzuordnen!");
        ++unlinked;
        continue;
      }
      t.neighbours[static_cast<std::size_t>(k)] = neighbour;
    }
  }
  // Ids in step are sorted already: no pass over the records to tell so.
  if (!by_triangle_id.in_step()) sort_triangles_by_id(*triangles);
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

}  // namespace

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
