#include "terrain/tin/BreaklineInsertion.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "terrain/tin/Predicates.h"
#include "terrain/tin/SweepTriangulation.h"
#include "terrain/tin/TinCirculators.h"
#include "terrain/tin/TinLog.h"
#include "terrain/tin/TinNavigation.h"

namespace ov::terrain {

namespace {

void show_triangle(const DtmTriangle& t, int colour, TinLog& log) {
  for (int i = 0; i < 3; ++i) {
    const DtmPoint* a = t.corners[i];
    const DtmPoint* b = t.corners[edge_end(i)];
    if (a && b) log.vector(a->x, a->y, b->x, b->y, colour);
  }
}

// The edits of one insertion, recorded so that a failed insertion can put
// every record (and the count) back as it was. Each record is saved once,
// before its first change.
class TinJournal {
 public:
  explicit TinJournal(DtmTriangleArray& tin)
      : tin_(tin), count_(tin.count()), saved_mark_(tin.count(), false) {}

  // Call before changing t; records outside the TIN (new triangles still in
  // their own array) need no saving.
  void save(const DtmTriangle* t) {
    const std::size_t slot = tin_.slot_of(t);
    if (slot == 0 || slot > saved_mark_.size() || saved_mark_[slot - 1]) return;
    saved_mark_[slot - 1] = true;
    saved_.emplace_back(const_cast<DtmTriangle*>(t), *t);
  }
  void restore() {
    for (auto& [record, copy] : saved_) *record = copy;
    saved_.clear();
    tin_.set_count(count_);
  }

 private:
  DtmTriangleArray& tin_;
  std::size_t count_;
  std::vector<bool> saved_mark_;
  std::deque<std::pair<DtmTriangle*, DtmTriangle>> saved_;
};

// Where the points of the lines lie in the TIN: for each, a triangle that
// has it as a corner. Built in one pass over the triangles, so finding the
// start of a segment never searches the TIN, and kept up to date as
// segments are cut in. A point left out of the TIN because another point
// has its plan position is found through that point (its `corner`).
class VertexIndex {
 public:
  struct Entry {
    DtmPoint* corner = nullptr;       // the TIN's point at this position
    DtmTriangle* triangle = nullptr;  // a triangle with `corner` as a corner
  };

  void add(const DtmPoint* point) {
    if (point) keys_.push_back(point);
  }

  void build(DtmTriangleArray& tin) {
    std::sort(keys_.begin(), keys_.end());
    keys_.erase(std::unique(keys_.begin(), keys_.end()), keys_.end());
    std::size_t size = 16;
    while (size < 2 * keys_.size()) size *= 2;
    mask_ = size - 1;
    slots_.assign(size, Slot{});
    filter_.fill(0);
    for (const DtmPoint* key : keys_) {
      slots_[probe(key)].key = key;
      const std::uint64_t bit = hash(key) >> 48;
      filter_[bit >> 6] |= std::uint64_t{1} << (bit & 63);
    }

    // One pass over the corners; a small bit filter that stays in the
    // nearest cache turns most of them away before the table is asked.
    std::size_t missing = keys_.size();
    for (DtmTriangle& t : tin.triangles())
      for (DtmPoint* corner : t.corners) {
        const std::uint64_t bit = hash(corner) >> 48;
        if (!(filter_[bit >> 6] & (std::uint64_t{1} << (bit & 63)))) continue;
        if (Slot& slot = slots_[probe(corner)]; slot.key == corner && !slot.entry.triangle) {
          slot.entry = {corner, &t};
          --missing;
        }
      }
    if (missing > 0) find_twins(tin);
  }

  // The entry of a point of the lines, or null.
  Entry* find(const DtmPoint* point) {
    if (!point || slots_.empty()) return nullptr;
    Slot& slot = slots_[probe(point)];
    return slot.key == point ? &slot.entry : nullptr;
  }

  // The triangle now holds what it holds: its corners are found in it.
  void note(DtmTriangle* t) {
    for (DtmPoint* corner : t->corners) {
      if (Entry* entry = find(corner)) entry->triangle = t;
    }
    for (auto& [twin, corner] : twins_)
      if (corner_index(corner, t) >= 0) find(twin)->triangle = t;
  }

 private:
  struct Slot {
    const DtmPoint* key = nullptr;
    Entry entry;
  };

  static std::uint64_t hash(const DtmPoint* key) {
    return (reinterpret_cast<std::uintptr_t>(key) >> 4) * 0x9E3779B97F4A7C15ull;
  }

  std::size_t probe(const DtmPoint* key) const {
    std::size_t i = hash(key) & mask_;
    while (slots_[i].key && slots_[i].key != key) i = (i + 1) & mask_;
    return i;
  }

  // Points in no triangle: a corner at the same plan position stands for them.
  void find_twins(DtmTriangleArray& tin) {
    std::map<std::pair<double, double>, std::vector<const DtmPoint*>> lost;
    for (const DtmPoint* key : keys_)
      if (!find(key)->triangle) lost[{key->x, key->y}].push_back(key);
    for (DtmTriangle& t : tin.triangles())
      for (DtmPoint* corner : t.corners) {
        auto it = lost.find({corner->x, corner->y});
        if (it == lost.end()) continue;
        for (const DtmPoint* key : it->second) {
          *find(key) = {corner, &t};
          twins_.emplace_back(key, corner);
        }
        lost.erase(it);
      }
  }

  std::vector<const DtmPoint*> keys_;
  std::array<std::uint64_t, 1024> filter_{};
  std::vector<Slot> slots_;
  std::size_t mask_ = 0;
  std::vector<std::pair<const DtmPoint*, DtmPoint*>> twins_;
};

// One corner of the outline on one side of a segment: the old triangle
// beyond the outline edge that leaves it, and the new triangle inside.
struct ChainNode {
  DtmPoint* point = nullptr;
  DtmTriangle* new_triangle = nullptr;
  DtmTriangle* outside = nullptr;
};
using Chain = std::deque<ChainNode>;

// A boundary vertex with the two triangles on the boundary edge from it to
// its successor: the one inside and the one outside (or null).
struct BoundaryVertex {
  DtmPoint* point = nullptr;
  DtmTriangle* inside = nullptr;
  DtmTriangle* outside = nullptr;
};

class BreaklineInserter {
 public:
  BreaklineInserter(DtmTriangleArray& tin, TinLog& log) : tin_(tin), log_(log), journal_(tin) {}

  bool insert(std::span<const std::unique_ptr<DtmLine>> lines) {
    for (const auto& line : lines)
      for (const DtmLineVertex& vertex : line->vertices) index_.add(vertex.point);
    index_.build(tin_);

    for (const auto& line : lines) {
      const bool boundary = line->kind == kBoundaryLine;
      // A boundary is a ring even when its polyline is not closed.
      const std::size_t n = line->vertices.size();
      const std::size_t segments = boundary && n > 2 ? n : line->segment_count();
      for (std::size_t i = 0; i < segments; ++i) {
        const DtmPoint* from = line->vertices[i].point;
        const DtmPoint* to = line->vertices[(i + 1) % n].point;
        if (!insert_segment(from, to, line->kind)) return fail();
      }
      if (boundary && n > 2) {
        if (!remove_outside_boundary(*line)) return fail();
        rebuild_index(lines);
      }
    }
    return true;
  }

  // Boundary cut alone (the points of the boundary indexed first).
  bool cut_only(const DtmLine& boundary) {
    for (const DtmLineVertex& vertex : boundary.vertices) index_.add(vertex.point);
    index_.build(tin_);
    if (!remove_outside_boundary(boundary)) return fail();
    return true;
  }

 private:
  bool fail() {
    journal_.restore();
    return false;
  }

  void rebuild_index(std::span<const std::unique_ptr<DtmLine>> lines) {
    index_ = VertexIndex();
    for (const auto& line : lines)
      for (const DtmLineVertex& vertex : line->vertices) index_.add(vertex.point);
    index_.build(tin_);
  }

  // --- journaled record operations ---

  bool link(DtmTriangle* a, DtmTriangle* b, int code) {
    journal_.save(a);
    journal_.save(b);
    return link_triangles(a, b, code, log_);
  }

  bool move(DtmTriangle* target, DtmTriangle* source) {
    journal_.save(target);
    if (source)
      for (DtmTriangle* neighbour : source->neighbours) journal_.save(neighbour);
    return move_tri(target, source, log_);
  }

  void set_code(DtmTriangle* t, int edge, int code) {
    journal_.save(t);
    t->codes[edge] = static_cast<std::uint8_t>(code);
  }

  // --- segments ---

  bool insert_segment(const DtmPoint* from, const DtmPoint* to, int kind) {
    VertexIndex::Entry* start = index_.find(from);
    VertexIndex::Entry* end = index_.find(to);
    if (!start || !end) return true;
    DtmPoint* p = start->corner;
    DtmPoint* q = end->corner;
    if (!p || !q || p == q) return true;

    bool damaged = false;
    DtmTriangle* t0 = getcd(*start, q, damaged);
    if (damaged) return false;
    if (!t0) return true;

    // Already an edge: it takes the line's kind on both sides.
    if (int edge = edge_index_any(p, q, t0)) {
      set_code(t0, edge - 1, kind);
      if (DtmTriangle* beyond = t0->neighbours[edge - 1])
        if (int back = edge_index_any(p, q, beyond)) set_code(beyond, back - 1, kind);
      return true;
    }

    Chain left, right;
    std::vector<DtmTriangle*> crossed;
    if (!collect_crossed_triangles(p, q, t0, left, right, crossed)) return false;
    if (crossed.empty()) return true;
    return replace_crossed_triangles(crossed, left, right, p, q, kind);
  }

  // The triangle at P whose angle at P holds the direction to Q, or null
  // when P lies on the hull and Q's direction points out of the TIN.
  DtmTriangle* getcd(const VertexIndex::Entry& start, const DtmPoint* q, bool& damaged) {
    DtmPoint* p = start.corner;
    DtmTriangle* t = start.triangle;
    if (!t || corner_index(p, t) < 0) {
      log_.message(format_text("\nKein Dreieck zu aufgerufenem Punkt :DA=0!  PA=%lu",
                               static_cast<unsigned long>(p->element_id)));
      return nullptr;
    }
    t = rewind_fan(t, p, &log_);
    if (!t) {
      damaged = true;
      return nullptr;
    }
    FanCirculator fan(t, p, Turn::Clockwise);
    do {
      const DtmTriangle& f = *fan.triangle();
      const DtmPoint* w1 = f.corners[next_corner(fan.corner())];
      const DtmPoint* w2 = f.corners[prev_corner(fan.corner())];
      // P-Q is an edge already. Asked first, as no angle decides it where
      // the fan holds triangles of no area along P-Q (a line through
      // points that lie on one straight).
      if (w1 == q || w2 == q) return fan.triangle();
      if (turn_sine(*p, *w1, *q) >= 0.0 && turn_sine(*p, *w2, *q) < 0.0) return fan.triangle();
    } while (fan.next());
    // Q's direction points out of the TIN at the hull; a turn that comes
    // round or breaks off is a damaged fan.
    if (!fan.at_hull()) log_.message("\nFehler in getcd!");
    return nullptr;
  }

  void report_point_on_line(const DtmPoint& w) {
    log_.zoom(w.x - 10.0, w.y - 10.0, w.x + 10.0, w.y + 10.0);
    log_.marker("RLFERROR", w.x, w.y, 5.0, 1);
    std::string text = format_text(
        "\nTiangulation abgebrochen.\nPunkt bei %lf %lf liegt auf Bruchlinie!\n"
        "Entfernen sie den Punkt oder zeichnen Sie die Bruchlinie neu.\nAbbruch",
        w.x, w.y);
    log_.message(text);
    log_.alert(std::move(text));
  }

  // The segment P-Q would cross the edge a-b, which already carries a line.
  void report_crossing(const DtmPoint& p, const DtmPoint& q, const DtmPoint& a, const DtmPoint& b) {
    // Where the segment meets the line through a and b.
    const double dx = q.x - p.x;
    const double dy = q.y - p.y;
    const double ex = b.x - a.x;
    const double ey = b.y - a.y;
    const double denominator = dx * ey - dy * ex;
    double t = denominator != 0.0 ? ((a.x - p.x) * ey - (a.y - p.y) * ex) / denominator : 0.5;
    t = std::clamp(t, 0.0, 1.0);
    const double x = p.x + t * dx;
    const double y = p.y + t * dy;
    log_.zoom(x - 10.0, y - 10.0, x + 10.0, y + 10.0);
    log_.marker("RLFERROR", x, y, 5.0, 1);
    std::string text = format_text(
        "\nTriangulation abgebrochen.\nLinien kreuzen sich bei %lf %lf!\n"
        "Zeichnen Sie eine der Linien neu.\nAbbruch",
        x, y);
    log_.message(text);
    log_.alert(std::move(text));
  }

  void report_unresolved(const DtmPoint* pivot) {
    log_.alert("Fehler in Triangulation 78114\nBruchlinie konnte nicht aufgelöst werden.");
    if (pivot) {
      log_.marker("VIVUDADOVEDOR", pivot->x, pivot->y, 10.0, 1);
      log_.message(format_text("\nEs wurde eine Fehlermarke an der Koordinate %.2lf %.2lf eingefügt!",
                               pivot->x, pivot->y));
    }
  }

  // Walks from T0 along P->Q and collects the crossed triangles (the last
  // crossed first) and the outlines on either side: the left chain runs
  // Q ... P, the right chain P ... Q. False after an error.
  bool collect_crossed_triangles(DtmPoint* p, DtmPoint* q, DtmTriangle* t0, Chain& left, Chain& right,
                                 std::vector<DtmTriangle*>& crossed) {
    if (corner_index(q, t0) >= 0 || corner_index(p, t0) < 0) return true;
    DtmPoint* pivot = p;
    int i = corner_index(p, t0);
    right.push_back({p});
    left.push_back({p, nullptr, next_L_T(t0, p)});
    std::vector<DtmTriangle*> walked = {t0};
    bool stepped_right = false;

    DtmTriangle* t = t0;
    while (corner_index(q, t) < 0) {
      DtmPoint* w = t->corners[next_corner(i)];
      const double s = turn_sine(*p, *w, *q);
      if (s == 0.0) {
        report_point_on_line(*w);
        return false;
      }
      if (s > 0.0) {
        right.back().outside = next_R_T(t, pivot);
        if (!stepped_right) {
          DtmPoint* x = t->corners[prev_corner(i)];
          left.push_front({x, nullptr, next_R_T(t, x)});
          stepped_right = true;
        }
        right.push_back({w});
        pivot = w;
        i = next_corner(i);
      } else if (left.front().point != w) {
        left.push_front({w, nullptr, next_R_T(t, w)});
      }
      // The segment leaves t across the edge from the pivot to its next
      // corner: beyond the hull it cannot be resolved, and an edge with a
      // line on it must stay.
      const int crossed_edge = right_edge_at(i);
      DtmTriangle* next = next_R_T(t, pivot, &i);
      if (!next || i < 0) {
        report_unresolved(pivot);
        return false;
      }
      if (t->codes[crossed_edge] != kPlainEdge) {
        report_crossing(*p, *q, *t->corners[crossed_edge], *t->corners[edge_end(crossed_edge)]);
        return false;
      }
      t = next;
      if (t != walked.back()) walked.push_back(t);
    }
    right.back().outside = next_L_T(t, q);
    right.push_back({q});
    left.push_front({q, nullptr, next_R_T(t, q)});
    if (t == t0) return true;
    crossed.assign(walked.rbegin(), walked.rend());
    return true;
  }

  static std::vector<DtmPoint*> chain_points(const Chain& chain) {
    std::vector<DtmPoint*> points;
    points.reserve(chain.size());
    for (const ChainNode& node : chain) points.push_back(node.point);
    return points;
  }

  bool replace_crossed_triangles(const std::vector<DtmTriangle*>& crossed, Chain& left, Chain& right,
                                 DtmPoint* p, DtmPoint* q, int kind) {
    std::optional<DtmTriangleArray> left_new = triangulate_chain(chain_points(left), log_);
    std::optional<DtmTriangleArray> right_new = triangulate_chain(chain_points(right), log_);
    // Both polygons together must fill exactly the crossed triangles' place.
    if (!left_new || !right_new || left_new->count() + right_new->count() != crossed.size()) {
      report_unresolved(p);
      return false;
    }
    if (!link_chain_triangles(*left_new, left) || !link_chain_triangles(*right_new, right)) return false;
    if (!link_doubled_chain_edges(left) || !link_doubled_chain_edges(right)) return false;
    DtmTriangle* a = rewind_fan(left.front().new_triangle, q, &log_);
    DtmTriangle* b = rewind_fan(right.front().new_triangle, p, &log_);
    if (!a || !b || !link(a, b, kind)) return false;

    std::size_t next = 0;
    for (DtmTriangleArray* made : {&*left_new, &*right_new})
      for (DtmTriangle& t : made->triangles())
        if (!move(crossed[next++], &t)) return false;
    for (DtmTriangle* t : crossed) index_.note(t);
    return true;
  }

  // Gives each chain node the new triangle inside the outline edge that
  // leaves it, and joins it to the old triangle beyond that edge.
  bool link_chain_triangles(DtmTriangleArray& made, Chain& chain) {
    DtmTriangle* t = first_triangle_at_point(made, chain.front().point);
    if (!t) {
      log_.message("\nKann Kein Dreieck finden!");
      return false;
    }
    t = rewind_fan(t, chain.front().point, &log_);
    if (!t) return false;
    // Every corner of the outline lies on the hull of its triangulation.
    for (ChainNode& node : chain) {
      FanCirculator fan(t, node.point, Turn::Clockwise);
      t = fan.turn_to_end();
      if (!fan.at_hull()) return false;
      node.new_triangle = t;
    }
    for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
      ChainNode& node = chain[i];
      if (node.outside && !link(node.new_triangle, node.outside, kTakeOtherCode)) return false;
    }
    return true;
  }

  // An outline that runs along one edge there and back (the segment passes
  // round a point on both sides, so the edge lies inside the crossed area)
  // joins the two new triangles on either side of that edge to each other.
  // The edge is no part of the line: it keeps the code it had, which the
  // new triangle took from the old one beyond it.
  bool link_doubled_chain_edges(Chain& chain) {
    for (std::size_t u = 0; u + 1 < chain.size(); ++u)
      for (std::size_t w = u + 1; w + 1 < chain.size(); ++w) {
        if (chain[u].point != chain[w + 1].point || chain[u + 1].point != chain[w].point) continue;
        chain[u].outside = chain[w].new_triangle;
        chain[w].outside = chain[u].new_triangle;
        if (!link(chain[w].new_triangle, chain[u].new_triangle, kTakeOtherCode)) return false;
      }
    return true;
  }

  // --- boundary ---

  void warn_assignment(const DtmPoint& at) {
    log_.alert(format_text("Warnung: Bruchlinienzuweisung bei X:%lf Y:%lf", at.x, at.y));
  }

  bool remove_outside_boundary(const DtmLine& boundary) {
    const std::size_t n = boundary.vertices.size();
    std::vector<BoundaryVertex> ring;
    ring.reserve(n);
    for (const DtmLineVertex& vertex : boundary.vertices) {
      VertexIndex::Entry* entry = index_.find(vertex.point);
      ring.push_back({entry ? entry->corner : nullptr});
    }
    VertexIndex::Entry* first = index_.find(boundary.vertices.front().point);
    if (!first || !first->triangle || corner_index(first->corner, first->triangle) < 0) {
      log_.message("Warnung Finde Umringspunkt nich in TIN");
      return true;
    }
    for (const BoundaryVertex& vertex : ring)
      if (!vertex.point) {
        log_.message("Warnung Finde Umringspunkt nich in TIN");
        return true;
      }

    // The triangle inside the first boundary edge: it has the edge B1->B0.
    DtmPoint* b0 = ring[0].point;
    DtmPoint* b1 = ring[1 % n].point;
    DtmTriangle* t = rewind_fan(first->triangle, b0, &log_);
    if (!t) return false;
    FanCirculator at_b0(t, b0, Turn::Clockwise);
    while (at_b0.triangle()->corners[prev_corner(at_b0.corner())] != b1) {
      if (!at_b0.next()) {
        warn_assignment(*b0);
        return false;
      }
    }
    t = at_b0.triangle();

    // Each vertex's inside and outside triangle on the edge to its successor.
    for (std::size_t v = 0; v < n; ++v) {
      DtmPoint* point = ring[v].point;
      DtmPoint* successor = ring[(v + 1) % n].point;
      DtmPoint* after = ring[(v + 2) % n].point;
      ring[v].inside = t;
      ring[v].outside = next_L_T(t, point);
      FanCirculator at_successor(t, successor, Turn::CounterClockwise);
      while (corner_index(after, at_successor.triangle()) < 0) {
        if (!at_successor.next()) {
          log_.vector(successor->x, successor->y, after->x, after->y, 2);
          warn_assignment(*successor);
          return false;
        }
      }
      t = at_successor.triangle();
    }

    // Every triangle outside: between a vertex's outside triangle and its
    // successor's, turning clockwise around the successor.
    std::vector<DtmTriangle*> removal;
    for (std::size_t v = 0; v < n; ++v) {
      DtmPoint* successor = ring[(v + 1) % n].point;
      DtmTriangle* stop = ring[(v + 1) % n].outside;
      if (!ring[v].outside) continue;  // the edge lies on the hull
      FanCirculator fan(ring[v].outside, successor, Turn::Clockwise);
      do {
        if (fan.triangle() == stop) break;
        removal.push_back(fan.triangle());
      } while (fan.next());
    }
    remove_triangles(removal);
    return true;
  }

  void remove_triangles(std::vector<DtmTriangle*> removal) {
    std::sort(removal.begin(), removal.end());
    removal.erase(std::unique(removal.begin(), removal.end()), removal.end());
    for (DtmTriangle* t : removal) {
      journal_.save(t);
      t->corners[0] = nullptr;  // the mark of a removed triangle
      for (DtmTriangle*& neighbour : t->neighbours) {
        if (!neighbour) continue;
        for (DtmTriangle*& back : neighbour->neighbours)
          if (back == t) {
            journal_.save(neighbour);
            back = nullptr;
          }
        neighbour = nullptr;
      }
    }

    // Fill the holes at the front with the last kept triangles.
    auto removed = [this](std::size_t slot) { return tin_.slot(slot)->corners[0] == nullptr; };
    const std::size_t count = tin_.count();
    if (count == 0) return;
    std::size_t front = 1;
    std::size_t end = count;
    while (front < end) {
      if (!removed(front)) {
        ++front;
        continue;
      }
      while (end > front && removed(end)) --end;
      if (end == front) break;
      move(tin_.slot(front), tin_.slot(end));
      journal_.save(tin_.slot(end));
      tin_.slot(end)->corners[0] = nullptr;
      ++front;
    }
    tin_.set_count(removed(end) ? end - 1 : end);
  }

  DtmTriangleArray& tin_;
  TinLog& log_;
  TinJournal journal_;
  VertexIndex index_;
};

}  // namespace

bool link_triangles(DtmTriangle* t1, DtmTriangle* t2, int code, TinLog& log) {
  if (!t1 || !t2 || t1 == t2) return false;
  int i = -1;
  int j = -1;
  for (int a = 0; a < 3 && i < 0; ++a)
    for (int b = 0; b < 3; ++b)
      if (t1->corners[a] == t2->corners[b]) {
        i = a;
        j = b;
        break;
      }
  if (i < 0) {
    log.message(format_text("\nBruchlinienverbindung : D1:%X  D2:%X \nKeine identischen Punkte gefunden!",
                            t1->element_id, t2->element_id));
    return false;
  }
  int edge1;
  int edge2;
  if (t1->corners[next_corner(i)] == t2->corners[prev_corner(j)]) {
    edge1 = i;
    edge2 = prev_corner(j);
  } else if (t1->corners[prev_corner(i)] == t2->corners[next_corner(j)]) {
    edge1 = prev_corner(i);
    edge2 = j;
  } else {
    show_triangle(*t1, 1, log);
    show_triangle(*t2, 1, log);
    log.alert("\nFehler in der Bruchlinienverbindung!");
    return false;
  }
  t1->neighbours[edge1] = t2;
  t2->neighbours[edge2] = t1;
  if (code == kTakeOtherCode) {
    t1->codes[edge1] = t2->codes[edge2];
  } else {
    t1->codes[edge1] = static_cast<std::uint8_t>(code);
    t2->codes[edge2] = static_cast<std::uint8_t>(code);
  }
  return true;
}

bool move_tri(DtmTriangle* target, DtmTriangle* source, TinLog& log) {
  if (!target || !source || target == source) {
    log.message("\nUngültige  Referenz in move_tri");
    return false;
  }
  const std::uint32_t id = target->element_id;
  *target = *source;
  target->element_id = id;
  bool linked = true;
  for (DtmTriangle* neighbour : target->neighbours) {
    if (!neighbour) continue;
    auto back = std::find(neighbour->neighbours.begin(), neighbour->neighbours.end(), source);
    if (back == neighbour->neighbours.end()) {
      show_triangle(*source, 1, log);
      log.message("\nmove_Tri:Fehler in der Dreiecksverkettung!");
      linked = false;
      continue;
    }
    *back = target;
  }
  return linked;
}

bool insert_breaklines(DtmTriangleArray& triangles, std::span<const std::unique_ptr<DtmLine>> lines,
                       TinLog& log) {
  if (lines.empty() || triangles.count() == 0) {
    log.message("\nKeine Bruchlinien");
    return true;
  }
  return BreaklineInserter(triangles, log).insert(lines);
}

bool remove_outside_boundary(DtmTriangleArray& triangles, const DtmLine& boundary, TinLog& log) {
  if (boundary.vertices.size() < 3 || triangles.count() == 0) return true;
  return BreaklineInserter(triangles, log).cut_only(boundary);
}

}  // namespace ov::terrain
