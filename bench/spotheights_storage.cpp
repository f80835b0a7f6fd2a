// The spot-height model read from the drawing (rebuildModel) and written
// back (writeModelXData) for chains of 1, 5 and 20 thousand points joined
// by straight connections. Per-point times that stay flat across the sizes
// show that the linking by group name is no longer quadratic; the end
// prints the cost per point at 20k against 1k (the whole rebuild at 20k
// should take at most a second).
#include <benchmark/benchmark.h>

#include <map>
#include <memory>

#include "bench/flat_cost.h"
#include "platform/base/ScriptedDriver.h"
#include "platform/cad/ed/Documents.h"
#include "spotheights/model/DocData.h"
#include "spotheights/model/PickSession.h"
#include "spotheights/model/SlopeApp.h"
#include "spotheights/model/SlopeConnection.h"
#include "spotheights/model/SlopePoint.h"
#include "spotheights/model/SlopeSettings.h"

namespace {

// A drawing of its own with a chain of n points, written once.
class Chain {
 public:
  explicit Chain(int n) {
    g_docDataList.clear();
    acDocManager->ovCloseAll();
    document_ = acDocManager->ovNewDocument("bench.dwg");
    readSettings("/nonexistent/3Dfall.INI");
    buildAttributeLayerTable();
    g_settings.pointBlockId = g_settings.fixedPointBlockId = AcDbObjectId();
    g_settings.ConnectPointsWithLines = 1;
    getDocData(document_);
    CSlopeModel& model = g_currentDocData->model;
    CSlopePoint* previous = nullptr;
    for (int i = 0; i < n; ++i) {
      auto* point = new CSlopePoint;
      point->setPosition(AcGePoint3d(i * 10.0, (i % 7) * 3.0, 100.0 - i * 0.01));
      point->setAnnotationText(1, std::to_string(i + 1));
      model.m_points.push_back(point);
      CSlopeConnection* made = nullptr;
      connectPoints(point, previous, nullptr, made, nullptr);
      previous = point;
    }
    model.writeModelXData();
  }

  CSlopeModel& model() { return g_currentDocData->model; }

 private:
  AcApDocument* document_ = nullptr;
};

Chain& chainOf(int n) {
  static std::map<int, std::unique_ptr<Chain>> chains;
  static int current = 0;
  if (current != n) {
    chains.clear();
    chains[n] = std::make_unique<Chain>(n);
    current = n;
  }
  return *chains[n];
}

void BM_RebuildAndWrite(benchmark::State& state) {
  ov::ScopedScriptedDriver driver;
  const int n = static_cast<int>(state.range(0));
  Chain& chain = chainOf(n);
  for (auto _ : state) {
    CSlopeModel& model = chain.model();
    model.clear();
    model.rebuildModel();
    model.writeModelXData();
    benchmark::DoNotOptimize(model.m_connections.size());
  }
  state.counters["points"] = n;
  state.counters["per_point_us"] = benchmark::Counter(
      static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_RebuildAndWrite)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  // Each size in a process of its own, three rounds over, each size judged
  // by its least cost: run one after the other in one process, the larger
  // sizes met a heap the smaller ones had used and given back, and a single
  // run of the smallest (some tens of milliseconds) swung with whatever else
  // the machine ran.
  const int status = ov::bench::run_each_in_child_with_flat_cost(argc, argv, "per_point_us", 3);
  // The models let go of their drawings while the documents are still open:
  // at exit the document manager may be gone before the list of models.
  g_docDataList.clear();
  acDocManager->ovCloseAll();
  return status;
}
