#include "terrain/analysis/core/SurfaceCut.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>

#include "terrain/earthworks/core/PieceOverlay.h"
#include "terrain/earthworks/core/TriangleBoxes.h"

namespace ov::terrain {
namespace {

// Relative tolerance of "a point lies on a triangle's edge": the overlap's
// corners are clipped in double precision, so they lie on the edge lines
// only to rounding.
constexpr double kOnEdge = 1e-9;

// The number k (1-3) of the triangle's edge on whose line both plan points
// lie, 0 when there is none.
int edge_holding(const DtmTriangle& t, const PieceNode& a, const PieceNode& b) {
  int best = 0;
  double best_off = 0.0;
  for (int k = 0; k < 3; ++k) {
    const DtmPoint& p = *t.corners[k];
    const DtmPoint& q = *t.corners[edge_end(k)];
    const double dx = q.x - p.x, dy = q.y - p.y;
    const double length = std::hypot(dx, dy);
    if (length == 0.0) continue;
    const double scale = kOnEdge * (length + std::abs(p.x) + std::abs(p.y) + std::abs(q.x) + std::abs(q.y));
    const double off_a = std::abs(dx * (a.y - p.y) - dy * (a.x - p.x)) / length;
    const double off_b = std::abs(dx * (b.y - p.y) - dy * (b.x - p.x)) / length;
    const double off = std::max(off_a, off_b);
    if (off <= scale && (best == 0 || off < best_off)) {
      best = k + 1;
      best_off = off;
    }
  }
  return best;
}

// The code of the overlap's edge from a to b: bits 2-3 the edge of t1, bits
// 0-1 the edge of t2 it lies on.
std::uint8_t overlap_edge_code(const DtmTriangle& t1, const DtmTriangle& t2, const PieceNode& a,
                               const PieceNode& b) {
  return static_cast<std::uint8_t>((edge_holding(t1, a, b) << 2) | edge_holding(t2, a, b));
}

double gap(const PieceNode& n) { return n.z1 - n.z2; }

// The code of a corner of the overlap from the codes of its two edges: the
// edge of a triangle both lie on, none where they lie on two different
// edges (the corner is the triangle's own corner, with no one neighbour).
std::uint8_t corner_code(std::uint8_t before, std::uint8_t after) {
  const auto part = [](int a, int b) { return a == 0 ? b : b == 0 || a == b ? a : 0; };
  return static_cast<std::uint8_t>((part(before >> 2, after >> 2) << 2) | part(before & 3, after & 3));
}

// Where the two planes meet on the edge from a to b.
void crossing(const PieceNode& a, const PieceNode& b, double out[3]) {
  const double t = (a.z2 - a.z1) / ((b.z1 - a.z1) - (b.z2 - a.z2));
  out[0] = a.x + t * (b.x - a.x);
  out[1] = a.y + t * (b.y - a.y);
  out[2] = a.z1 + t * (b.z1 - a.z1);
}

const DtmTriangle* triangle_of(const CutSegment& s, CutSide side) {
  return side == CutSide::First ? s.t1 : s.t2;
}

// A segment found by the pair of triangles it lies in; one pair gives at
// most one segment.
struct PairKey {
  const DtmTriangle* t1;
  const DtmTriangle* t2;
  bool operator==(const PairKey&) const = default;
};
struct PairHash {
  std::size_t operator()(const PairKey& k) const {
    return std::hash<const void*>()(k.t1) * 31u + std::hash<const void*>()(k.t2);
  }
};
PairKey key_of(const CutSegment& s) { return {s.t1, s.t2}; }

}  // namespace

bool triangle_pair_cut(const DtmTriangle& t1, const DtmTriangle& t2, CutSegment& out) {
  PieceRing ring;
  if (!tin_overlay_pieces(t1, t2, ring)) return false;
  // Where a corner of one triangle lies on the other's outline the clipping
  // gives it twice; one corner on the line must not read as an edge on it.
  ring.erase(std::unique(ring.begin(), ring.end(),
                         [](const PieceNode& a, const PieceNode& b) { return a.x == b.x && a.y == b.y; }),
             ring.end());
  while (ring.size() > 1 && ring.front().x == ring.back().x && ring.front().y == ring.back().y)
    ring.pop_back();
  if (ring.size() < 3) return false;
  const std::size_t n = ring.size();
  const auto next = [n](std::size_t i) { return i + 1 == n ? 0 : i + 1; };
  const auto prev = [n](std::size_t i) { return i == 0 ? n - 1 : i - 1; };
  const auto sign = [&](std::size_t i) { return gap(ring[i]) > 0.0 ? 1 : gap(ring[i]) < 0.0 ? -1 : 0; };
  // The places round the ring where the gap changes its sign: inside an
  // edge, or at a corner where both planes meet exactly (a point both
  // surfaces share, as where a design surface is tied into the terrain).
  struct Crossing {
    double at[3];
    std::uint8_t code;
  };
  std::optional<Crossing> down, up;  // where the gap turns negative, and positive again
  for (std::size_t i = 0; i < n; ++i) {
    const int here = sign(i);
    if (here == 0) {
      // Only a single corner on the line counts; an edge lying on it is no crossing.
      const int before = sign(prev(i)), after = sign(next(i));
      if (before == 0 || after == 0 || before == after) continue;
      Crossing c{{ring[i].x, ring[i].y, ring[i].z1},
                 corner_code(overlap_edge_code(t1, t2, ring[prev(i)], ring[i]),
                             overlap_edge_code(t1, t2, ring[i], ring[next(i)]))};
      (before > 0 ? down : up) = c;
      continue;
    }
    const int after = sign(next(i));
    if (after == 0 || after == here) continue;
    Crossing c{{}, overlap_edge_code(t1, t2, ring[i], ring[next(i)])};
    crossing(ring[i], ring[next(i)], c.at);
    (here > 0 ? down : up) = c;
  }
  if (!down || !up) return false;
  std::copy(down->at, down->at + 3, out.start);
  std::copy(up->at, up->at + 3, out.end);
  out.t1 = &t1;
  out.t2 = &t2;
  out.edges = static_cast<std::uint8_t>(((down->code & 0x0F) << 4) | (up->code & 0x0F));
  return true;
}

const DtmTriangle* isl_next_Tri(const CutSegment& segment, CutSide side, CutEnd end) {
  const int nibble = end == CutEnd::Start ? segment.edges >> 4 : segment.edges & 0x0F;
  const int k = side == CutSide::First ? (nibble >> 2) & 3 : nibble & 3;
  const DtmTriangle* t = triangle_of(segment, side);
  if (k == 0 || !t) return nullptr;
  return t->neighbours[static_cast<std::size_t>(k - 1)];
}

std::vector<CutChain> chain_cut_segments(std::vector<CutSegment> segments) {
  std::vector<CutChain> chains;
  std::vector<bool> taken(segments.size(), false);
  std::size_t head = 0;
  // The first segment at or after the head that lies in the surface-1
  // triangle of `group` and in the surface-2 triangle t; the scan stops at
  // the end of the group, which stands together in the list.
  const auto take_in_group = [&](const DtmTriangle* group, const DtmTriangle* t) -> const CutSegment* {
    for (std::size_t i = head; i < segments.size(); ++i) {
      if (taken[i]) continue;
      if (segments[i].t1 != group) return nullptr;
      if (segments[i].t2 != t) continue;
      taken[i] = true;
      return &segments[i];
    }
    return nullptr;
  };
  // Phase one: inside each surface-1 triangle across the surface-2 triangles.
  for (;;) {
    while (head < segments.size() && taken[head]) ++head;
    if (head == segments.size()) break;
    taken[head] = true;
    const CutSegment s = segments[head];
    std::vector<CutSegment> forward{s};
    for (const DtmTriangle* t = isl_next_Tri(s, CutSide::Second, CutEnd::End); t;) {
      const CutSegment* found = take_in_group(s.t1, t);
      if (!found) break;
      forward.push_back(*found);
      t = isl_next_Tri(*found, CutSide::Second, CutEnd::End);
    }
    std::vector<CutSegment> backward;
    for (const DtmTriangle* t = isl_next_Tri(s, CutSide::Second, CutEnd::Start); t;) {
      const CutSegment* found = take_in_group(s.t1, t);
      if (!found) break;
      backward.push_back(*found);
      t = isl_next_Tri(*found, CutSide::Second, CutEnd::Start);
    }
    CutChain chain;
    chain.segments.assign(backward.rbegin(), backward.rend());
    chain.segments.insert(chain.segments.end(), forward.begin(), forward.end());
    chains.push_back(std::move(chain));
  }

  // Phase two: across the surface-1 triangles. A pair of triangles holds at
  // most one segment, so the pair names the chain that ends or starts there.
  std::unordered_map<PairKey, std::size_t, PairHash> by_first, by_last;
  for (std::size_t c = 0; c < chains.size(); ++c) {
    by_first[key_of(chains[c].segments.front())] = c;
    by_last[key_of(chains[c].segments.back())] = c;
  }
  std::vector<bool> merged(chains.size(), false);
  // The chain after c whose first (last) segment lies in the pair; none when
  // no live chain does.
  const auto later_chain = [&](const std::unordered_map<PairKey, std::size_t, PairHash>& index, PairKey key,
                               std::size_t c, bool at_front) -> std::size_t {
    const auto it = index.find(key);
    if (it == index.end()) return c;
    const std::size_t d = it->second;
    if (d <= c || merged[d]) return c;
    const CutSegment& end = at_front ? chains[d].segments.front() : chains[d].segments.back();
    return key_of(end) == key ? d : c;
  };
  for (std::size_t c = 0; c < chains.size(); ++c) {
    if (merged[c]) continue;
    std::vector<CutSegment>& own = chains[c].segments;
    for (const DtmTriangle* t = isl_next_Tri(own.front(), CutSide::First, CutEnd::Start); t;) {
      std::size_t d = later_chain(by_last, {t, own.front().t2}, c, false);
      // Where an edge of each TIN runs through the point, the line goes on
      // in the neighbours of both.
      if (const DtmTriangle* t2 = isl_next_Tri(own.front(), CutSide::Second, CutEnd::Start); d == c && t2)
        d = later_chain(by_last, {t, t2}, c, false);
      if (d == c) break;
      std::vector<CutSegment> joined = std::move(chains[d].segments);
      joined.insert(joined.end(), own.begin(), own.end());
      own = std::move(joined);
      merged[d] = true;
      by_first[key_of(own.front())] = c;
      t = isl_next_Tri(own.front(), CutSide::First, CutEnd::Start);
    }
    for (const DtmTriangle* t = isl_next_Tri(own.back(), CutSide::First, CutEnd::End); t;) {
      std::size_t d = later_chain(by_first, {t, own.back().t2}, c, true);
      if (const DtmTriangle* t2 = isl_next_Tri(own.back(), CutSide::Second, CutEnd::End); d == c && t2)
        d = later_chain(by_first, {t, t2}, c, true);
      if (d == c) break;
      own.insert(own.end(), chains[d].segments.begin(), chains[d].segments.end());
      chains[d].segments.clear();
      merged[d] = true;
      by_last[key_of(own.back())] = c;
      t = isl_next_Tri(own.back(), CutSide::First, CutEnd::End);
    }
    const CutSegment& first = own.front();
    const CutSegment& last = own.back();
    const bool across_first = isl_next_Tri(first, CutSide::First, CutEnd::Start) == last.t1 &&
                              isl_next_Tri(last, CutSide::First, CutEnd::End) == first.t1;
    // A ring inside one surface-1 triangle (a small hill of surface 2 under
    // a large triangle) meets itself across the surface-2 edges instead.
    const bool inside_one =
        own.size() > 1 && first.t1 == last.t1 &&
        isl_next_Tri(first, CutSide::Second, CutEnd::Start) == last.t2 &&
        isl_next_Tri(last, CutSide::Second, CutEnd::End) == first.t2 &&
        std::all_of(own.begin(), own.end(), [&](const CutSegment& s) { return s.t1 == first.t1; });
    chains[c].closed = across_first || inside_one;
  }
  std::vector<CutChain> out;
  out.reserve(chains.size());
  for (std::size_t c = 0; c < chains.size(); ++c)
    if (!merged[c]) out.push_back(std::move(chains[c]));
  return out;
}

std::vector<CutSegment> cut_segments(std::span<const DtmTriangle> first,
                                     std::span<const DtmTriangle> second) {
  const TriangleBoxes boxes = triangle_boxes(second);
  const TriangleBoxIndex index(boxes);
  std::vector<CutSegment> found;
  std::vector<const TriangleBox*> candidates;
  candidates.reserve(boxes.size() + 10);
  for (const DtmTriangle& t1 : first) {
    TriangleBox window;
    if (!triangle_box(window, &t1)) continue;
    index.boxes_in_window(candidates, window);
    for (const TriangleBox* box : candidates) {
      CutSegment s;
      if (triangle_pair_cut(t1, *box->triangle, s)) found.push_back(s);
    }
  }
  // Each segment went to the head of the list.
  std::reverse(found.begin(), found.end());
  return found;
}

}  // namespace ov::terrain
