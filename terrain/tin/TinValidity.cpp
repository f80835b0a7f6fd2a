#include "terrain/tin/TinValidity.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>

#include "terrain/tin/LargeAllocator.h"
#include "terrain/tin/TinCirculators.h"
#include "terrain/tin/TinLog.h"
#include "terrain/tin/TinNavigation.h"

namespace ov::terrain {

namespace {

bool fail(std::string* problem, std::string text) {
  if (problem) *problem = std::move(text);
  return false;
}

bool valid_code(int code) {
  return code == kPlainEdge || code == kInterpolationEdge || code == kBreaklineEdge || code == kBoundaryEdge;
}

// Twice the signed plan area; positive for corners counter-clockwise.
double doubled_area(const DtmTriangle& t) {
  const DtmPoint& a = *t.corners[0];
  const DtmPoint& b = *t.corners[1];
  const DtmPoint& c = *t.corners[2];
  return (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
}

bool links_hold(const DtmTriangleArray& triangles, std::string* problem) {
  std::size_t slot = 0;
  for (const DtmTriangle& t : triangles.triangles()) {
    ++slot;
    for (int i = 0; i < 3; ++i)
      if (!t.corners[i]) return fail(problem, format_text("triangle %zu: corner %d missing", slot, i));
    if (t.corners[0] == t.corners[1] || t.corners[1] == t.corners[2] || t.corners[2] == t.corners[0])
      return fail(problem, format_text("triangle %zu: a corner repeats", slot));
    if (!(doubled_area(t) > 0.0))
      return fail(problem, format_text("triangle %zu: not counter-clockwise", slot));
    for (int i = 0; i < 3; ++i) {
      if (!valid_code(t.codes[i]))
        return fail(problem, format_text("triangle %zu: edge %d has code %d", slot, i, t.codes[i]));
      const DtmTriangle* n = t.neighbours[i];
      if (!n) continue;
      if (!triangles.holds(n))
        return fail(problem, format_text("triangle %zu: neighbour %d outside the TIN", slot, i));
      int back = edge_index(t.corners[edge_end(i)], t.corners[i], n);
      if (back == 0)
        return fail(problem, format_text("triangle %zu: neighbour %d does not share edge %d", slot, i, i));
      if (n->neighbours[back - 1] != &t)
        return fail(problem, format_text("triangle %zu: neighbour %d does not link back", slot, i));
      if (n->codes[back - 1] != t.codes[i])
        return fail(problem, format_text("triangle %zu: edge %d codes differ on its two sides", slot, i));
    }
  }
  return true;
}

bool is_constrained_delaunay(const DtmTriangleArray& triangles, std::string* problem) {
  for (const ConstTinEdge& edge : edges(triangles)) {
    if (edge.on_hull() || edge.code() != kPlainEdge) continue;
    const DtmTriangle& t = *edge.triangle;
    const DtmTriangle& beyond = *edge.neighbour();
    const int back = edge_index(edge.to(), edge.from(), &beyond) - 1;
    const DtmPoint& across = *beyond.corners[corner_opposite(back)];
    if (in_circle(*t.corners[0], *t.corners[1], *t.corners[2], across) > 0)
      return fail(problem,
                  format_text("triangle %zu: edge %d is not Delaunay", triangles.slot_of(&t), edge.index));
  }
  return true;
}

// The corners of a triangle as a set: their addresses in ascending order.
std::array<std::uintptr_t, 3> corner_set(const DtmTriangle& t) {
  std::uintptr_t a = reinterpret_cast<std::uintptr_t>(t.corners[0]);
  std::uintptr_t b = reinterpret_cast<std::uintptr_t>(t.corners[1]);
  std::uintptr_t c = reinterpret_cast<std::uintptr_t>(t.corners[2]);
  if (a > b) std::swap(a, b);
  if (b > c) std::swap(b, c);
  if (a > b) std::swap(a, b);
  return {a, b, c};
}

// Mixes every bit of the three addresses into every bit of the hash.
std::uint64_t hash_of(const std::array<std::uintptr_t, 3>& set) {
  std::uint64_t h = 0;
  for (const std::uintptr_t v : set) {
    h = (h ^ static_cast<std::uint64_t>(v)) * 0x9E3779B97F4A7C15ull;
    h ^= h >> 32;
  }
  h *= 0xFF51AFD7ED558CCDull;
  return h ^ (h >> 33);
}

}  // namespace

namespace {

// The search repeated_triangles runs, its table's slots of type Slot: a
// slot holds the upper bits of the hash above the triangle's position plus
// one (index_bits wide, 0 free), so only a match of those bits looks at the
// earlier triangle.
template <class Slot>
std::vector<std::size_t> find_repeated(std::span<const DtmTriangle> triangles, unsigned index_bits,
                                       std::span<std::byte> scratch) {
  std::vector<std::size_t> repeated;
  // Open addressing over at least twice the count.
  std::size_t capacity = 16;
  while (capacity < 2 * triangles.size()) capacity *= 2;
  std::vector<Slot> owned;
  Slot* table = nullptr;
  if (scratch.size() >= capacity * sizeof(Slot) &&
      reinterpret_cast<std::uintptr_t>(scratch.data()) % alignof(Slot) == 0) {
    table = reinterpret_cast<Slot*>(scratch.data());
    std::uninitialized_fill_n(table, capacity, Slot{0});
  } else {
    owned.assign(capacity, Slot{0});
    table = owned.data();
  }
  const Slot index_mask = static_cast<Slot>((std::uint64_t{1} << index_bits) - 1);
  const auto tag_of = [index_mask](std::uint64_t hash) {
    return static_cast<Slot>(static_cast<Slot>(hash >> (64 - 8 * sizeof(Slot))) & ~index_mask);
  };
  // The slots lie spread over the table: each is asked for some triangles
  // ahead, so the look-ups do not wait on memory one after the other. The
  // hash made for that is kept until its triangle's turn.
  constexpr std::size_t kAhead = 16;
  std::array<std::uint64_t, kAhead> hashes{};
  const auto ask_ahead = [&](std::size_t i) {
    if (i >= triangles.size() || !has_corners(triangles[i])) return;
    const std::uint64_t hash = hash_of(corner_set(triangles[i]));
    hashes[i % kAhead] = hash;
    __builtin_prefetch(&table[hash & (capacity - 1)]);
  };
  for (std::size_t i = 0; i < kAhead; ++i) ask_ahead(i);
  for (std::size_t i = 0; i < triangles.size(); ++i) {
    const DtmTriangle& t = triangles[i];
    const bool counted = has_corners(t);
    const std::uint64_t hash = hashes[i % kAhead];
    ask_ahead(i + kAhead);
    if (!counted) continue;
    const Slot tag = tag_of(hash);
    for (std::size_t at = hash & (capacity - 1);; at = (at + 1) & (capacity - 1)) {
      if (table[at] == 0) {
        table[at] = static_cast<Slot>(tag | static_cast<Slot>(i + 1));
        break;
      }
      if ((table[at] & ~index_mask) == tag &&
          corner_set(triangles[(table[at] & index_mask) - 1]) == corner_set(t)) {
        repeated.push_back(i);
        break;
      }
    }
  }
  return repeated;
}

}  // namespace

std::vector<std::size_t> repeated_triangles(std::span<const DtmTriangle> triangles,
                                            std::span<std::byte> scratch) {
  // Slots of four bytes while the positions leave at least a byte of the
  // hash beside them (up to 16 million triangles): the table of a TIN of
  // two million triangles is then 16 MB of fresh memory instead of 32.
  const auto index_bits = static_cast<unsigned>(std::bit_width(triangles.size()));
  if (index_bits + 8 <= 32) return find_repeated<std::uint32_t>(triangles, index_bits, scratch);
  return find_repeated<std::uint64_t>(triangles, 32, scratch);
}

bool is_valid(const DtmTriangleArray& triangles, std::string* problem, TinCheck check) {
  if (!links_hold(triangles, problem)) return false;
  return check == TinCheck::Links || is_constrained_delaunay(triangles, problem);
}

int in_circle(const DtmPoint& a, const DtmPoint& b, const DtmPoint& c, const DtmPoint& d) {
  using L = long double;
  const L adx = L(a.x) - d.x, ady = L(a.y) - d.y;
  const L bdx = L(b.x) - d.x, bdy = L(b.y) - d.y;
  const L cdx = L(c.x) - d.x, cdy = L(c.y) - d.y;
  const L al = adx * adx + ady * ady, bl = bdx * bdx + bdy * bdy, cl = cdx * cdx + cdy * cdy;
  const L det = adx * (bdy * cl - bl * cdy) - ady * (bdx * cl - bl * cdx) + al * (bdx * cdy - bdy * cdx);
  const L scale = std::fabs(adx) * (std::fabs(bdy * cl) + std::fabs(bl * cdy)) +
                  std::fabs(ady) * (std::fabs(bdx * cl) + std::fabs(bl * cdx)) +
                  al * (std::fabs(bdx * cdy) + std::fabs(bdy * cdx));
  if (std::fabs(det) <= scale * 1e-12L) return 0;
  return det > 0 ? 1 : -1;
}

namespace {

// Twice the area of the convex hull of `count` points in the sweep's order
// (ascending y, then x), point(i) giving the i-th, measured from the first:
// the monotone chain, the right side going up, then the left side coming
// down. The two sides are chains of their own (the left one starts from the
// last point, where the right one ends): they are walked together, in one
// pass, so each side's turn tests run while the other's wait.
template <class PointAt>
double hull_area_of(std::size_t count, PointAt point) {
  if (count == 0) return 0.0;
  // The chains hold their points already taken from the origin, so a test
  // of a turn reads two numbers a point instead of a record and subtracts
  // nothing twice: doubled_area_from's steps on the same differences.
  const double origin_x = point(0).x;
  const double origin_y = point(0).y;
  struct Offset {
    double x;
    double y;
  };
  auto offset = [&](std::size_t i) {
    const auto& p = point(i);
    return Offset{p.x - origin_x, p.y - origin_y};
  };
  auto turn = [](const Offset& a, const Offset& b, const Offset& c) {
    return (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
  };
  auto add = [&turn](std::vector<Offset>& chain, const Offset& o) {
    while (chain.size() >= 2 && turn(chain[chain.size() - 2], chain.back(), o) <= 0.0) chain.pop_back();
    chain.push_back(o);
  };
  std::vector<Offset> hull;  // the right side, then the left side after the top
  std::vector<Offset> left{offset(count - 1)};
  for (std::size_t i = 0; i < count; ++i) {
    add(hull, offset(i));
    if (i + 1 < count) add(left, offset(count - 2 - i));
  }
  hull.insert(hull.end(), left.begin() + 1, left.end());
  double hull_area = 0.0;
  for (std::size_t i = 1; i + 1 < hull.size(); ++i) hull_area += turn(hull[0], hull[i], hull[i + 1]);
  return hull_area;
}

}  // namespace

bool covers_hull(const DtmTriangleArray& triangles, std::span<DtmPoint* const> points,
                 const std::vector<bool>& left_out) {
  if (triangles.count() == 0) return true;
  // The point records lie wherever they were made, in no order the
  // triangles or the sweep follow: the records a few steps ahead are
  // fetched while this one is summed, or a large TIN waits for memory at
  // every corner.
  constexpr std::size_t kAhead = 8;
  // The points that are part of the TIN: usually all, and then no copy.
  std::vector<const DtmPoint*, LargeAllocator<const DtmPoint*>> some;
  std::span<const DtmPoint* const> kept = points;
  if (std::find(left_out.begin(), left_out.end(), true) != left_out.end()) {
    some.reserve(points.size());
    for (std::size_t i = 0; i < points.size(); ++i)
      if (!left_out[i]) some.push_back(points[i]);
    kept = some;
  }
  std::size_t hull_edges = 0;
  double area = 0.0;
  const DtmPoint& origin = *kept.front();
  const std::span<const DtmTriangle> all = triangles.triangles();
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (i + kAhead < all.size())
      for (const DtmPoint* corner : all[i + kAhead].corners) __builtin_prefetch(&corner->x);
    const DtmTriangle& t = all[i];
    for (const DtmTriangle* neighbour : t.neighbours) hull_edges += neighbour ? 0 : 1;
    area += doubled_area_from(origin, *t.corners[0], *t.corners[1], *t.corners[2]);
  }
  if (triangles.count() + hull_edges + 2 != 2 * kept.size()) return false;
  const double hull_area = hull_area_of(kept.size(), [&](std::size_t i) -> const DtmPoint& {
    if (i + kAhead < kept.size()) __builtin_prefetch(&kept[i + kAhead]->x);
    if (i >= kAhead) __builtin_prefetch(&kept[i - kAhead]->x);
    return *kept[i];
  });
  return covers_hull_area(triangles.count(), hull_edges, kept.size(), area, hull_area);
}

namespace {

// The kept points that may lie on the hull, in their order: all but those
// well inside the polygon of the points that reach furthest in eight
// directions (that polygon lies within the hull, so a point inside it by
// more than any rounding can be neither a corner of the hull nor on one of
// its edges). The chain then turns over a few thousand points instead of
// every one, and passes the same corners: its tests on the points that
// remain are the same.
std::vector<std::size_t> hull_candidates(std::span<const PlanPoint> plan, const std::vector<bool>& left_out) {
  std::vector<std::size_t> kept;
  const std::size_t n = plan.size();
  std::size_t first = 0;
  while (first < n && left_out[first]) ++first;
  if (first == n) return kept;
  // Furthest towards -y, +x-y, +x, +x+y, +y, -x+y, -x, -x-y: round the hull
  // counter-clockwise.
  constexpr int kDirections = 8;
  // How far a point reaches in each direction, written out: products by
  // 0 and 1 are computed, as they equal a simpler term only for numbers.
  // (The coordinates are numbers: the radial sweep checks them first.)
  auto reaches = [](const PlanPoint& p) {
    return std::array<double, kDirections>{-p.y, p.x - p.y, p.x, p.x + p.y, p.y, p.y - p.x, -p.x, -p.x - p.y};
  };
  std::array<std::size_t, kDirections> extreme;
  extreme.fill(first);
  std::array<double, kDirections> reach = reaches(plan[first]);
  double low_x = plan[first].x, high_x = low_x, low_y = plan[first].y, high_y = low_y;
  // (Usually no point is left out: the flags are then not read.)
  const bool all_kept = std::find(left_out.begin(), left_out.end(), true) == left_out.end();
  for (std::size_t i = first; i < n; ++i) {
    if (!all_kept && left_out[i]) continue;
    const PlanPoint p = plan[i];
    low_x = p.x < low_x ? p.x : low_x, high_x = p.x > high_x ? p.x : high_x;
    low_y = p.y < low_y ? p.y : low_y, high_y = p.y > high_y ? p.y : high_y;
    const std::array<double, kDirections> r = reaches(p);
    for (int d = 0; d < kDirections; ++d)
      if (r[d] > reach[d]) reach[d] = r[d], extreme[d] = i;
  }
  // The polygon's edges, taken from the first point (survey coordinates
  // keep their digits), each with the least cross product a point well
  // inside must pass: a billionth of the set's extent times the edge.
  const PlanPoint origin = plan[first];
  const double extent = std::max(high_x - low_x, high_y - low_y);
  struct Edge {
    double from_x, from_y, dx, dy, least;
  };
  // (Edges left over pass every point: the test always takes eight.)
  std::array<Edge, kDirections> edges;
  edges.fill({0.0, 0.0, 0.0, 0.0, -1.0});
  int edge_count = 0;
  for (int d = 0; d < kDirections; ++d) {
    const PlanPoint a = plan[extreme[d]];
    const PlanPoint b = plan[extreme[(d + 1) % kDirections]];
    if (a.x == b.x && a.y == b.y) continue;
    const double dx = b.x - a.x, dy = b.y - a.y;
    edges[edge_count++] = {a.x - origin.x, a.y - origin.y, dx, dy,
                           1e-9 * extent * std::sqrt(dx * dx + dy * dy)};
  }
  auto passes = [&edges](double x, double y, double share) {
    bool inside = true;
    for (const Edge& e : edges) inside &= e.dx * (y - e.from_y) - e.dy * (x - e.from_x) > share * e.least;
    return inside;
  };
  // A box inside the polygon, so that most points are known to lie well
  // inside by four comparisons instead of eight cross products. Its corners
  // pass every test by twice the least cross product; each test is affine,
  // so every point of the box passes it by as much in exact arithmetic, and
  // by more than the least after rounding, which stays below a millionth
  // of it: the points left are the same. (The bounding box shrunk a little
  // fits a square set's polygon, shrunk by a fifth of its size a round
  // one's.)
  double box_low_x = 1.0, box_high_x = 0.0, box_low_y = 1.0, box_high_y = 0.0;  // empty
  for (const double shrink : {1.0 / 64.0, 0.2}) {
    if (edge_count < 3) break;
    const double low_x_in = low_x - origin.x + shrink * (high_x - low_x);
    const double high_x_in = high_x - origin.x - shrink * (high_x - low_x);
    const double low_y_in = low_y - origin.y + shrink * (high_y - low_y);
    const double high_y_in = high_y - origin.y - shrink * (high_y - low_y);
    if (passes(low_x_in, low_y_in, 2.0) && passes(high_x_in, low_y_in, 2.0) &&
        passes(high_x_in, high_y_in, 2.0) && passes(low_x_in, high_y_in, 2.0)) {
      box_low_x = low_x_in, box_high_x = high_x_in, box_low_y = low_y_in, box_high_y = high_y_in;
      break;
    }
  }
  kept.reserve(1024);
  for (std::size_t i = first; i < n; ++i) {
    if (!all_kept && left_out[i]) continue;
    const double x = plan[i].x - origin.x, y = plan[i].y - origin.y;
    if (x >= box_low_x && x <= box_high_x && y >= box_low_y && y <= box_high_y) continue;
    if (!(edge_count >= 3 && passes(x, y, 1.0))) kept.push_back(i);
  }
  return kept;
}

}  // namespace

double doubled_hull_area(std::span<const PlanPoint> plan, const std::vector<bool>& left_out) {
  const std::vector<std::size_t> kept = hull_candidates(plan, left_out);
  return hull_area_of(kept.size(), [&](std::size_t i) -> const PlanPoint& { return plan[kept[i]]; });
}

bool covers_hull_area(std::size_t triangles, std::size_t hull_edges, std::size_t kept_points,
                      double doubled_area, double doubled_hull_area) {
  if (triangles + hull_edges + 2 != 2 * kept_points) return false;
  return std::fabs(doubled_area - doubled_hull_area) <= 1e-9 * doubled_hull_area;
}

}  // namespace ov::terrain
