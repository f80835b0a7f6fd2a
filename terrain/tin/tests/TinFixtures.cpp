/*
 * Fills point sets with repeatable coordinates and recomputes, by slow and direct means,
 * properties that a triangulation can be compared against. The generators draw numbers or step
 * through a grid and pass each point to PointSet::add, which numbers it. The order and edge checks
 * identify points by address, so triangles and point lists must refer to the same PointSet.
 * triangle_set and brute_force_delaunay use element ids instead and sort their results, so the two
 * can be compared directly.
 */
#include "terrain/tin/tests/TinFixtures.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>

#include "terrain/tin/TinNavigation.h"
#include "terrain/tin/TinValidity.h"

namespace ov::terrain::testing {

namespace {

// A small deterministic generator, the same on every platform.
class SplitMix {
 public:
  explicit SplitMix(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next() {
    // The step is odd and the addition wraps modulo 2^64, so the state takes all 64-bit values
    // before repeating, and a seed of 0 works like any other.
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in [0, 1).
  double unit() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }

 private:
  std::uint64_t state_;
};

// A gently sloping plane: (100, 50) gives 100 + 1 - 1 = 100.
double height(double x, double y) { return 100.0 + 0.01 * x - 0.02 * y; }

}  // namespace

DtmPoint* PointSet::add(double x, double y, double z) {
  DtmPoint& point = array_.add();
  point.x = x;
  point.y = y;
  point.z = z;
  // The count is read after the add, so the first point gets id 1.
  point.element_id = static_cast<std::uint32_t>(array_.count());
  point.set_integer_number(static_cast<std::int32_t>(point.element_id));
  return &point;
}

std::vector<DtmPoint*> PointSet::sorted() {
  // Sorts a copy, because made() hands out the stored order and tests find grid points by their
  // position in it.
  std::vector<DtmPoint*> points = array_.order();
  sort_points_yx(points);
  return points;
}

void add_random(PointSet& set, std::size_t n, std::uint32_t seed, double size) {
  SplitMix random(seed);
  for (std::size_t i = 0; i < n; ++i) {
    // x and y are drawn in separate statements: as arguments of one call their order would be
    // unspecified, and a seed could give different points with another compiler.
    double x = random.unit() * size;
    double y = random.unit() * size;
    set.add(x, y, height(x, y));
  }
}

void add_grid(PointSet& set, int nx, int ny, double step, double x0, double y0) {
  // Rows run outermost, so in a set that was empty point (i, j) stands at j * nx + i: (2, 1) of a
  // grid 5 wide is at 7.
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i) {
      double x = x0 + i * step;
      double y = y0 + j * step;
      set.add(x, y, height(x, y));
    }
}

void add_clustered(PointSet& set, std::size_t n, std::uint32_t seed) {
  SplitMix random(seed);
  const double centres[4][2] = {{200, 200}, {700, 300}, {400, 800}, {850, 850}};
  for (std::size_t i = 0; i < n; ++i) {
    double x, y;
    // Indices 0, 10, 20 and so on form the background: n = 25 gives 3 such points and 22 in
    // clusters.
    if (i % 10 == 0) {
      x = random.unit() * 1000.0;
      y = random.unit() * 1000.0;
    } else {
      const double* c = centres[random.next() % 4];
      // The square root spreads points evenly over the disc; a plain factor would crowd the
      // centre. A draw of 0.25 gives r = 15, half the radius enclosing a quarter of the area.
      double r = 30.0 * std::sqrt(random.unit());
      double a = 6.283185307179586 * random.unit();
      x = c[0] + r * std::cos(a);
      y = c[1] + r * std::sin(a);
    }
    set.add(x, y, height(x, y));
  }
}

std::unique_ptr<DtmLine> make_line(const std::vector<DtmPoint*>& points, int kind, bool closed) {
  auto line = std::make_unique<DtmLine>();
  line->kind = static_cast<std::uint8_t>(kind);
  // Closing is just this flag; the first point is not appended again.
  line->closed = closed;
  for (DtmPoint* point : points) {
    DtmLineVertex vertex;
    vertex.point = point;
    line->vertices.push_back(std::move(vertex));
  }
  return line;
}

std::size_t slot_in(const std::vector<DtmPoint*>& sorted, const DtmPoint* point) {
  // A point that is not in the list gives sorted.size(), so check before indexing with the result.
  return static_cast<std::size_t>(std::find(sorted.begin(), sorted.end(), point) - sorted.begin());
}

std::string output_order_problem(const DtmTriangleArray& triangles, const std::vector<DtmPoint*>& sorted) {
  std::map<const DtmPoint*, std::size_t> slot;
  for (std::size_t i = 0; i < sorted.size(); ++i) slot[sorted[i]] = i;
  const DtmTriangle* previous = nullptr;
  std::size_t index = 0;
  for (const DtmTriangle& t : triangles.triangles()) {
    ++index;
    std::size_t top = slot[t.corners[0]];
    if (slot[t.corners[1]] > top || slot[t.corners[2]] > top)
      return "triangle " + std::to_string(index) + ": corner 0 is not the topmost";
    if (previous) {
      std::size_t previous_top = slot[previous->corners[0]];
      if (top < previous_top) return "triangle " + std::to_string(index) + ": topmost corners not ascending";
      // Neighbouring triangles of one fan share an edge: after (T, a, b) the next must start (T,
      // b, ...).
      if (top == previous_top && t.corners[1] != previous->corners[2])
        return "triangle " + std::to_string(index) + ": fan not counter-clockwise";
    }
    previous = &t;
  }
  return "";
}

bool has_edge(const DtmTriangleArray& triangles, const DtmPoint* a, const DtmPoint* b, int code) {
  // The edge index counts from 1, with 0 for no match, hence the - 1 for codes. A differing code
  // does not end the search, as the triangle across the edge has its own.
  for (const DtmTriangle& t : triangles.triangles())
    if (int edge = edge_index_any(a, b, &t); edge && t.codes[edge - 1] == code) return true;
  return false;
}

double orient(const DtmPoint& a, const DtmPoint& b, const DtmPoint& c) {
  // Twice the signed area: (0, 0), (10, 0), (0, 10) gives 100.
  long double v =
      static_cast<long double>(b.x - a.x) * (c.y - a.y) - static_cast<long double>(c.x - a.x) * (b.y - a.y);
  return static_cast<double>(v);
}

std::size_t edge_count(const DtmTriangleArray& triangles) {
  std::set<std::pair<const DtmPoint*, const DtmPoint*>> edges;
  // Ordering the two addresses makes both directions of a shared edge one entry, so two triangles
  // with a common edge count 5, not 6.
  for (const DtmTriangle& t : triangles.triangles())
    for (int i = 0; i < 3; ++i) edges.insert(std::minmax(t.corners[i], t.corners[edge_end(i)]));
  return edges.size();
}

std::size_t vertex_count(const DtmTriangleArray& triangles) {
  std::set<const DtmPoint*> corners;
  for (const DtmTriangle& t : triangles.triangles()) corners.insert(t.corners.begin(), t.corners.end());
  return corners.size();
}

std::size_t hull_edge_count(const DtmTriangleArray& triangles) {
  std::size_t n = 0;
  for (const DtmTriangle& t : triangles.triangles())
    for (const DtmTriangle* neighbour : t.neighbours) n += neighbour == nullptr;
  return n;
}

DtmTriangleArray copy_of(const std::vector<const DtmTriangle*>& kept) {
  DtmTriangleArray copy(kept.size());
  std::map<const DtmTriangle*, DtmTriangle*> moved;
  // The map must be complete before links are rewritten, since a triangle may link to one later in
  // the list.
  for (std::size_t i = 0; i < kept.size(); ++i) moved[kept[i]] = copy.slot(i + 1);
  for (std::size_t i = 0; i < kept.size(); ++i) {
    DtmTriangle& t = *copy.slot(i + 1);
    // Corner pointers are copied as they are, so the points must outlive the copy.
    t = *kept[i];
    for (DtmTriangle*& neighbour : t.neighbours) {
      auto found = moved.find(neighbour);
      neighbour = found == moved.end() ? nullptr : found->second;
    }
  }
  return copy;
}

std::vector<std::array<std::uint32_t, 3>> triangle_set(const DtmTriangleArray& triangles) {
  // Repeated triangles stay in the list, so a doubled face shows up in a comparison.
  std::vector<std::array<std::uint32_t, 3>> set;
  for (const DtmTriangle& t : triangles.triangles()) {
    std::array<std::uint32_t, 3> ids = {t.corners[0]->element_id, t.corners[1]->element_id,
                                        t.corners[2]->element_id};
    std::sort(ids.begin(), ids.end());
    set.push_back(ids);
  }
  std::sort(set.begin(), set.end());
  return set;
}

std::vector<std::array<std::uint32_t, 3>> brute_force_delaunay(const std::vector<DtmPoint*>& points) {
  std::vector<std::array<std::uint32_t, 3>> set;
  const std::size_t n = points.size();
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = i + 1; j < n; ++j)
      for (std::size_t k = j + 1; k < n; ++k) {
        const DtmPoint* a = points[i];
        const DtmPoint* b = points[j];
        const DtmPoint* c = points[k];
        double o = orient(*a, *b, *c);
        if (o == 0.0) continue;
        // The sign of in_circle depends on the turn of the corners, so they are made
        // counter-clockwise first.
        if (o < 0.0) std::swap(b, c);
        bool empty = true;
        for (std::size_t m = 0; m < n && empty; ++m) {
          if (m == i || m == j || m == k) continue;
          // A point exactly on the circle leaves it empty. The four corners of a square would thus
          // yield all 4 triples instead of 2 triangles, which is why general position is required.
          empty = in_circle(*a, *b, *c, *points[m]) <= 0;
        }
        if (!empty) continue;
        std::array<std::uint32_t, 3> ids = {a->element_id, b->element_id, c->element_id};
        std::sort(ids.begin(), ids.end());
        set.push_back(ids);
      }
  std::sort(set.begin(), set.end());
  return set;
}

std::vector<std::size_t> face_records(const DtmTriangleArray& triangles) {
  std::vector<std::size_t> ids;
  for (const DtmTriangle& t : triangles.triangles())
    for (int i = 0; i < 3; ++i) {
      ids.push_back(t.corners[i]->element_id);
      // Slots instead of addresses let TINs in different memory compare equal; all bits set marks
      // a missing neighbour.
      ids.push_back(t.neighbours[i] ? triangles.slot_of(t.neighbours[i]) : ~std::size_t{0});
    }
  return ids;
}

}  // namespace ov::terrain::testing
