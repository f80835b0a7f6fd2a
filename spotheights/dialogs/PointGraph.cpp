/*
 * Finds the shortest chain in three stages: buildAdjacency turns the points' own neighbour lists
 * into flat link arrays, runDijkstra fills distances_ from the start, and shortestPath walks those
 * distances back from the end. Points are handled as indices into points_, a copied list of
 * pointers the graph does not own. The stages share the member vectors and must run in this order,
 * since each reads what the one before left there. points_ stays filled after a search, so
 * indexOfPoint keeps answering for the last list.
 */
#include "spotheights/dialogs/PointGraph.h"

#include <cstdint>
#include <functional>
#include <queue>
#include <utility>

#include "platform/cad/ge/Point3d.h"
#include "spotheights/model/SlopePoint.h"

namespace {

// The plan distance: both positions taken at height 0.
double planDistance(const AcGePoint3d& a, const AcGePoint3d& b) {
  return AcGePoint3d(a.x, a.y, 0.0).distanceTo(AcGePoint3d(b.x, b.y, 0.0));
}

}  // namespace

int CPointGraph::indexOfPoint(AcDbObjectId blockId) const {
  for (std::size_t i = 0; i < points_.size(); ++i)
    if (points_[i]->blockId() == blockId) return static_cast<int>(i);
  return -1;
}

std::size_t CPointGraph::workingBytes() const {
  return points_.capacity() * sizeof(CSlopePoint*) + firstLink_.capacity() * sizeof(std::int32_t) +
         linkTarget_.capacity() * sizeof(std::int32_t) + linkWeight_.capacity() * sizeof(double) +
         distances_.capacity() * sizeof(double) + path_.capacity() * sizeof(std::int32_t);
}

namespace {

// Block reference id to index in the point list: open addressing over a
// power-of-two table at most half full; the first point with an id wins.
class PointIndex {
 public:
  explicit PointIndex(const std::vector<CSlopePoint*>& points) {
    // shift_ and mask_ must follow size, as home keeps the top 64 - shift_ bits of its product.
    // With 20 points size goes 16, 32, 64 and shift_ 60, 59, 58, so home gives 0 to 63. The empty
    // half lets both probe loops reach a free slot and end.
    std::size_t size = 16;
    shift_ = 60;
    while (size < 2 * points.size()) {
      size *= 2;
      --shift_;
    }
    mask_ = size - 1;
    slots_.assign(size, Slot{});
    for (std::size_t i = 0; i < points.size(); ++i) {
      const AcDbObjectId id = points[i]->blockId();
      std::size_t at = home(id);
      while (slots_[at].index != -1 && slots_[at].id != id) at = (at + 1) & mask_;
      if (slots_[at].index == -1) slots_[at] = {id, static_cast<std::int32_t>(i)};
    }
  }
  std::int32_t find(AcDbObjectId id) const {
    for (std::size_t at = home(id);; at = (at + 1) & mask_) {
      if (slots_[at].index == -1) return -1;
      if (slots_[at].id == id) return slots_[at].index;
    }
  }

 private:
  struct Slot {
    AcDbObjectId id;
    std::int32_t index = -1;
  };
  std::size_t home(AcDbObjectId id) const {
    const auto bits = reinterpret_cast<std::uintptr_t>(id.stub());
    // The product's top bits: ids in arithmetic progression spread evenly.
    return static_cast<std::size_t>((bits >> 3) * 0x9E3779B97F4A7C15ull >> shift_);
  }
  std::vector<Slot> slots_;
  std::size_t mask_ = 0;
  unsigned shift_ = 60;
};

}  // namespace

bool CPointGraph::buildAdjacency() {
  const std::size_t n = points_.size();
  const PointIndex index(points_);
  struct Link {
    std::int32_t from, to;
    double weight;
  };
  std::size_t total = 0;
  for (const CSlopePoint* point : points_) total += point->m_adjacent.size();
  std::vector<Link> links;  // one entry per link, both directions from it
  links.reserve(total);
  for (std::size_t i = 0; i < n; ++i) {
    const CSlopePoint* point = points_[i];
    for (const CSlopePoint* other : point->m_adjacent) {
      const std::int32_t j = index.find(other->blockId());
      // The link arrays are still those of an earlier search here; shortestPath gives up before
      // reading them.
      if (j == -1) return false;
      // A point linked to itself shortens no chain.
      if (j == static_cast<std::int32_t>(i)) continue;
      const double weight = planDistance(point->position(), other->position());
      links.push_back({static_cast<std::int32_t>(i), j, weight});
    }
  }
  // Counts go one place up so that the running sum turns them into start offsets. Links 0-1 and
  // 1-2 count as 0, 1, 2, 1 and sum to 0, 1, 3, 4: point 1 owns entries 1 and 2. Where both points
  // list each other the link is stored twice, which changes no distance.
  firstLink_.assign(n + 1, 0);
  for (const Link& l : links) {
    ++firstLink_[static_cast<std::size_t>(l.from) + 1];
    ++firstLink_[static_cast<std::size_t>(l.to) + 1];
  }
  for (std::size_t i = 0; i < n; ++i) firstLink_[i + 1] += firstLink_[i];
  linkTarget_.resize(2 * links.size());
  linkWeight_.resize(2 * links.size());
  // next holds the free place in each point's range and moves on with each put; firstLink_ itself
  // must keep the starts for the later stages.
  std::vector<std::int32_t> next(firstLink_.begin(), firstLink_.end() - 1);
  const auto put = [&](std::int32_t from, std::int32_t to, double weight) {
    const auto at = static_cast<std::size_t>(next[static_cast<std::size_t>(from)]++);
    linkTarget_[at] = to;
    linkWeight_[at] = weight;
  };
  for (const Link& l : links) {
    put(l.from, l.to, l.weight);
    put(l.to, l.from, l.weight);
  }
  return true;
}

void CPointGraph::runDijkstra(int start) {
  const std::size_t n = points_.size();
  // Lengths of kNoLink or more count as unreachable, as a missing link does.
  distances_.assign(n, kNoLink);
  std::vector<bool> settled(n, false);
  using Entry = std::pair<double, std::int32_t>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> heap;
  distances_[static_cast<std::size_t>(start)] = 0.0;
  heap.emplace(0.0, start);
  while (!heap.empty()) {
    const auto [distance, u] = heap.top();
    heap.pop();
    const auto uu = static_cast<std::size_t>(u);
    // A shorter sum is pushed as a new heap entry, and the outdated one is dropped here when it
    // surfaces.
    if (settled[uu]) continue;
    settled[uu] = true;
    for (auto k = static_cast<std::size_t>(firstLink_[uu]); k < static_cast<std::size_t>(firstLink_[uu + 1]);
         ++k) {
      const auto v = static_cast<std::size_t>(linkTarget_[k]);
      if (settled[v]) continue;
      const double sum = distance + linkWeight_[k];
      if (sum < distances_[v]) {
        distances_[v] = sum;
        heap.emplace(sum, linkTarget_[k]);
      }
    }
  }
}

bool CPointGraph::shortestPath(const std::vector<CSlopePoint*>& points, AcDbObjectId startId,
                               AcDbObjectId endId, std::vector<CSlopePoint*>& result) {
  points_ = points;
  path_.clear();
  if (!buildAdjacency()) return false;
  const int s = indexOfPoint(startId);
  const int t = indexOfPoint(endId);
  if (s == -1 || t == -1) return false;
  if (points_[static_cast<std::size_t>(s)]->m_connections.empty() ||
      points_[static_cast<std::size_t>(t)]->m_connections.empty())
    return false;
  runDijkstra(s);
  if (distances_[static_cast<std::size_t>(t)] >= kNoLink) return false;

  // Back from the end: each step to the highest-index neighbour whose
  // distance plus the link gives this point's distance exactly.
  path_.push_back(t);
  std::int32_t v = t;
  double total = 0.0;
  std::size_t steps = 0;
  while (v != s) {
    const auto vv = static_cast<std::size_t>(v);
    std::int32_t best = -1;
    double bestWeight = 0.0;
    for (auto k = static_cast<std::size_t>(firstLink_[vv]); k < static_cast<std::size_t>(firstLink_[vv + 1]);
         ++k) {
      const std::int32_t u = linkTarget_[k];
      // Exact comparison works because runDijkstra stored this very sum of the same two doubles,
      // and put gives both directions of a link the same weight.
      if (u > best && distances_[static_cast<std::size_t>(u)] + linkWeight_[k] == distances_[vv]) {
        best = u;
        bestWeight = linkWeight_[k];
      }
    }
    if (best == -1) return false;
    total += bestWeight;
    path_.push_back(best);
    // A chain without repeats has at most n - 1 steps. Zero-length links between points at one
    // plan position can lead the walk round in circles, and the n-th step ends it.
    if (++steps == points_.size()) return false;
    v = best;
  }
  if (total >= kNoLink) return false;
  // result is touched only now, after the last check, which keeps it unchanged when the answer is
  // false.
  for (auto it = path_.rbegin(); it != path_.rend(); ++it)
    result.push_back(points_[static_cast<std::size_t>(*it)]);
  return true;
}
