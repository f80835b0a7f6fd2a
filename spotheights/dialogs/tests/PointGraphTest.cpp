// The shortest chain between two spot heights: the cases that decide a
// chain (connections only, no chain, no connection, ties), and on random
// grids with many equal lengths the same chains as the plain matrix
// search of the chain rules, step by step.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/cad/db/Database.h"
#include "spotheights/dialogs/PointGraph.h"
#include "spotheights/model/SlopePoint.h"

namespace ov::test {
namespace {

// Point records with ids of a database and adjacency lists, no drawing.
class Network {
 public:
  Network() : db_(std::make_unique<AcDbDatabase>(false, true)) {}
  ~Network() {
    for (CSlopePoint* p : points) delete p;
  }
  CSlopePoint* add(double x, double y) {
    auto* p = new CSlopePoint;
    p->setPosition(AcGePoint3d(x, y, 100.0 + x));
    AcDbObjectId id;
    db_->getAcDbObjectId(id, true, AcDbHandle(0x1000 + points.size()));
    p->setBlockId(id);
    points.push_back(p);
    return p;
  }
  // The adjacency the model keeps for a connection; the connection list
  // only has to be non-empty here.
  void link(CSlopePoint* a, CSlopePoint* b) {
    a->m_adjacent.push_back(b);
    b->m_adjacent.push_back(a);
    a->m_connections.push_back(nullptr);
    b->m_connections.push_back(nullptr);
  }
  std::vector<CSlopePoint*> points;

 private:
  std::unique_ptr<AcDbDatabase> db_;
};

// The chain rules as a dense-matrix search: every pass scans all points
// for the nearest unvisited one, and each step back takes the highest
// index whose distance plus link equals the distance exactly.
bool matrixChain(const std::vector<CSlopePoint*>& points, int s, int t, std::vector<int>& chain) {
  const std::size_t n = points.size();
  const double none = CPointGraph::kNoLink;
  std::vector<double> w(n * n, none);
  for (std::size_t i = 0; i < n; ++i)
    for (const CSlopePoint* p : points[i]->m_adjacent) {
      std::size_t j = 0;
      while (points[j] != p) ++j;
      const AcGePoint3d a = points[i]->position(), b = p->position();
      const double d = AcGePoint3d(a.x, a.y, 0).distanceTo(AcGePoint3d(b.x, b.y, 0));
      w[i * n + j] = w[j * n + i] = d;
    }
  std::vector<double> dist(n);
  std::vector<bool> visited(n, false);
  for (std::size_t i = 0; i < n; ++i) dist[i] = w[static_cast<std::size_t>(s) * n + i];
  dist[static_cast<std::size_t>(s)] = 0;
  visited[static_cast<std::size_t>(s)] = true;
  for (std::size_t pass = 0; pass < n; ++pass) {
    double minimum = none;
    int u = -1;
    for (std::size_t i = 0; i < n; ++i)
      if (!visited[i] && dist[i] < minimum) {
        minimum = dist[i];
        u = static_cast<int>(i);
      }
    if (u == -1) continue;
    visited[static_cast<std::size_t>(u)] = true;
    for (std::size_t v = 0; v < n; ++v)
      if (!visited[v] && dist[static_cast<std::size_t>(u)] + w[static_cast<std::size_t>(u) * n + v] < dist[v])
        dist[v] = dist[static_cast<std::size_t>(u)] + w[static_cast<std::size_t>(u) * n + v];
  }
  std::vector<int> back{t};
  int v = t;
  double total = 0;
  while (v != s) {
    int u = -1;
    for (std::size_t i = 0; i < n; ++i)
      if (dist[i] + w[i * n + static_cast<std::size_t>(v)] == dist[static_cast<std::size_t>(v)])
        u = static_cast<int>(i);
    if (u == -1) return false;
    total += w[static_cast<std::size_t>(u) * n + static_cast<std::size_t>(v)];
    back.push_back(u);
    if (back.size() - 1 == n) return false;
    v = u;
  }
  if (total >= none) return false;
  chain.assign(back.rbegin(), back.rend());
  return true;
}

std::vector<int> indices(const Network& net, const std::vector<CSlopePoint*>& chain) {
  std::vector<int> out;
  for (const CSlopePoint* p : chain)
    for (std::size_t i = 0; i < net.points.size(); ++i)
      if (net.points[i] == p) out.push_back(static_cast<int>(i));
  return out;
}

TEST(PointGraphTest, ChainsFollowConnectionsAndRefuseWhatNoneJoins) {
  // 0 - 1 - 2 in a row with 0 and 2 close in plan; 3 - 4 apart; 5 alone.
  Network net;
  CSlopePoint* a = net.add(0, 0);
  CSlopePoint* b = net.add(10, 10);
  CSlopePoint* c = net.add(1, 0);
  CSlopePoint* d = net.add(50, 0);
  CSlopePoint* e = net.add(60, 0);
  CSlopePoint* lonely = net.add(70, 0);
  net.link(a, b);
  net.link(b, c);
  net.link(d, e);
  const struct {
    CSlopePoint* from;
    CSlopePoint* to;
    bool found;
    std::vector<int> chain;
  } cases[] = {
      {a, b, true, {0, 1}}, {a, c, true, {0, 1, 2}}, {c, a, true, {2, 1, 0}},     {b, b, true, {1}},
      {a, d, false, {}},    {a, lonely, false, {}},  {lonely, lonely, false, {}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << indices(net, {k.from})[0] << " -> " << indices(net, {k.to})[0]);
    CPointGraph graph;
    std::vector<CSlopePoint*> chain{lonely};
    EXPECT_EQ(graph.shortestPath(net.points, k.from->blockId(), k.to->blockId(), chain), k.found);
    chain.erase(chain.begin());
    EXPECT_EQ(indices(net, chain), k.chain);
  }
  // An id no point has, and an adjacent point missing from the list.
  CPointGraph graph;
  std::vector<CSlopePoint*> chain;
  EXPECT_FALSE(graph.shortestPath(net.points, AcDbObjectId(), b->blockId(), chain));
  std::vector<CSlopePoint*> partial(net.points.begin(), net.points.begin() + 2);
  EXPECT_FALSE(graph.shortestPath(partial, a->blockId(), b->blockId(), chain));
  EXPECT_TRUE(chain.empty());
}

TEST(PointGraphTest, EqualChainsGoThroughTheHigherIndexedPredecessor) {
  // A square: 0 (0,0), 1 (10,0), 2 (0,10), 3 (10,10); both ways from 0 to
  // 3 are 20 long, and 3's predecessor is 2, the higher index.
  Network net;
  for (auto [x, y] : {std::pair{0.0, 0.0}, {10.0, 0.0}, {0.0, 10.0}, {10.0, 10.0}}) net.add(x, y);
  net.link(net.points[0], net.points[1]);
  net.link(net.points[0], net.points[2]);
  net.link(net.points[1], net.points[3]);
  net.link(net.points[2], net.points[3]);
  CPointGraph graph;
  std::vector<CSlopePoint*> chain;
  ASSERT_TRUE(graph.shortestPath(net.points, net.points[0]->blockId(), net.points[3]->blockId(), chain));
  EXPECT_EQ(indices(net, chain), (std::vector<int>{0, 2, 3}));
}

TEST(PointGraphTest, RandomGridsGiveTheMatrixSearchesChains) {
  std::mt19937 random(48);
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    Network net;
    const int side = 3 + round % 6;
    // Whole-number positions, some shared diagonals: many equal sums.
    std::vector<int> order(static_cast<std::size_t>(side * side));
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    std::shuffle(order.begin(), order.end(), random);
    for (int k : order) net.add(k % side * 3.0, k / side * (round % 2 ? 3.0 : 4.0));
    const auto at = [&](int x, int y) {
      for (std::size_t i = 0; i < order.size(); ++i)
        if (order[i] == y * side + x) return net.points[i];
      return static_cast<CSlopePoint*>(nullptr);
    };
    std::bernoulli_distribution keep(0.7);
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x) {
        if (x + 1 < side && keep(random)) net.link(at(x, y), at(x + 1, y));
        if (y + 1 < side && keep(random)) net.link(at(x, y), at(x, y + 1));
        if (x + 1 < side && y + 1 < side && keep(random) && keep(random))
          net.link(at(x, y), at(x + 1, y + 1));
      }
    for (int pair = 0; pair < 6; ++pair) {
      const int s = static_cast<int>(random() % order.size());
      const int t = static_cast<int>(random() % order.size());
      std::vector<int> expected;
      const bool hasConnections = !net.points[static_cast<std::size_t>(s)]->m_connections.empty() &&
                                  !net.points[static_cast<std::size_t>(t)]->m_connections.empty();
      const bool found = hasConnections && matrixChain(net.points, s, t, expected);
      CPointGraph graph;
      std::vector<CSlopePoint*> chain;
      EXPECT_EQ(graph.shortestPath(net.points, net.points[static_cast<std::size_t>(s)]->blockId(),
                                   net.points[static_cast<std::size_t>(t)]->blockId(), chain),
                found);
      EXPECT_EQ(indices(net, chain), expected) << s << " -> " << t;
    }
  }
}

}  // namespace
}  // namespace ov::test
