// The chain search of the EDIT page's "Edit points in between" on networks
// of spot heights without a drawing: a chain (each point joined to the
// next) and a square grid (each point joined to its right and upper
// neighbour), of about 1k, 10k and 50k points, searched from the first
// point to the last. Counters give the points, the search's working bytes
// per point (flat when memory is linear) and the chain found.
//
// With --export FOLDER it writes each network as "n s t" and one link
// "i j weight" a line, followed by the chain found and its length and the
// best of three search times, for bench/compare_chains.py.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/cad/db/Database.h"
#include "spotheights/dialogs/PointGraph.h"
#include "spotheights/model/SlopePoint.h"

namespace {

// Point records with their adjacency, ids from a database of their own.
class Network {
 public:
  Network(bool grid, int n) : db_(std::make_unique<AcDbDatabase>(false, true)) {
    if (!grid) {
      for (int i = 0; i < n; ++i) add(i * 5.0, 3.0 * std::sin(i * 0.3));
      for (int i = 0; i + 1 < n; ++i) link(i, i + 1);
      return;
    }
    const int side = static_cast<int>(std::lround(std::sqrt(n)));
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x) add(x * 4.0 + (y % 3) * 0.5, y * 3.0);
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x) {
        if (x + 1 < side) link(y * side + x, y * side + x + 1);
        if (y + 1 < side) link(y * side + x, (y + 1) * side + x);
      }
  }
  ~Network() {
    for (CSlopePoint* p : points) delete p;
  }
  Network(const Network&) = delete;
  Network& operator=(const Network&) = delete;

  std::vector<CSlopePoint*> points;
  std::vector<std::pair<int, int>> links;

 private:
  void add(double x, double y) {
    auto* p = new CSlopePoint;
    p->setPosition(AcGePoint3d(x, y, 100.0));
    AcDbObjectId id;
    db_->getAcDbObjectId(id, true, AcDbHandle(0x100 + points.size()));
    p->setBlockId(id);
    points.push_back(p);
  }
  void link(int a, int b) {
    CSlopePoint* p = points[static_cast<std::size_t>(a)];
    CSlopePoint* q = points[static_cast<std::size_t>(b)];
    p->m_adjacent.push_back(q);
    q->m_adjacent.push_back(p);
    // Only whether a point has connections counts here.
    p->m_connections.push_back(nullptr);
    q->m_connections.push_back(nullptr);
    links.emplace_back(a, b);
  }
  std::unique_ptr<AcDbDatabase> db_;
};

void BM_ShortestChain(benchmark::State& state, bool grid) {
  const Network net(grid, static_cast<int>(state.range(0)));
  std::size_t chain = 0, bytes = 0;
  for (auto _ : state) {
    CPointGraph graph;
    std::vector<CSlopePoint*> result;
    const bool found =
        graph.shortestPath(net.points, net.points.front()->blockId(), net.points.back()->blockId(), result);
    benchmark::DoNotOptimize(found);
    chain = result.size();
    bytes = graph.workingBytes();
  }
  state.counters["points"] = static_cast<double>(net.points.size());
  state.counters["links"] = static_cast<double>(net.links.size());
  state.counters["chain"] = static_cast<double>(chain);
  state.counters["bytes_per_point"] = static_cast<double>(bytes) / static_cast<double>(net.points.size());
}
BENCHMARK_CAPTURE(BM_ShortestChain, chain, false)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ShortestChain, grid, true)
    ->Arg(1024)
    ->Arg(10000)
    ->Arg(50176)
    ->Unit(benchmark::kMillisecond);

double planDistance(const CSlopePoint* a, const CSlopePoint* b) {
  const AcGePoint3d p = a->position(), q = b->position();
  return AcGePoint3d(p.x, p.y, 0).distanceTo(AcGePoint3d(q.x, q.y, 0));
}

int exportNetworks(const std::string& folder) {
  const struct {
    const char* name;
    bool grid;
    int n;
  } networks[] = {{"chain_1k", false, 1000}, {"chain_10k", false, 10000}, {"chain_50k", false, 50000},
                  {"grid_1k", true, 1024},   {"grid_10k", true, 10000},   {"grid_50k", true, 50176}};
  for (const auto& k : networks) {
    const Network net(k.grid, k.n);
    std::vector<CSlopePoint*> chain;
    double best = 1e300;
    for (int round = 0; round < 3; ++round) {
      CPointGraph graph;
      chain.clear();
      const auto start = std::chrono::steady_clock::now();
      graph.shortestPath(net.points, net.points.front()->blockId(), net.points.back()->blockId(), chain);
      const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
      best = std::min(best, took.count());
    }
    FILE* out = std::fopen((folder + "/" + k.name + ".txt").c_str(), "w");
    if (!out) return 1;
    std::fprintf(out, "%zu 0 %zu\n", net.points.size(), net.points.size() - 1);
    for (const auto& [a, b] : net.links)
      std::fprintf(
          out, "%d %d %.17g\n", a, b,
          planDistance(net.points[static_cast<std::size_t>(a)], net.points[static_cast<std::size_t>(b)]));
    double length = 0.0;
    for (std::size_t i = 1; i < chain.size(); ++i) length += planDistance(chain[i - 1], chain[i]);
    std::fprintf(out, "chain %zu %.17g %.9g\n", chain.size(), length, best);
    if (std::fclose(out) != 0) return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--export") == 0) return exportNetworks(argv[2]);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
