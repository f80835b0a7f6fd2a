#include "terrain/store/TriangleReaders.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "terrain/host/EntityWalks.h"
#include "terrain/host/HostCalls.h"
#include "terrain/store/DtmData.h"
#include "terrain/store/LogReplay.h"
#include "terrain/store/SurfaceEntities.h"
#include "terrain/store/SurfaceReading.h"
#include "terrain/tin/Predicates.h"
#include "terrain/tin/TinLog.h"
#include "terrain/tin/TinValidity.h"
#include "terrain/tin/TriangleLocation.h"

namespace ov::terrain {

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
//
// Not file-local: FacesAhead, which the point readers hold, keeps one.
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

namespace {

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

const DtmHull* build_hull(DtmSurface& surface) {
  if (!surface.triangles) return surface.hull ? &*surface.hull : nullptr;
  TinLog log;
  surface.hull = ov::terrain::build_hull(*surface.triangles, log);
  replay_log(log);
  return surface.hull ? &*surface.hull : nullptr;
}

}  // namespace ov::terrain
