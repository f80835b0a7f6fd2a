// The palette pages on chains of 1, 5 and 20 thousand spot heights: the
// point table refilled when its tab is brought to the front, and the DELETE
// page erasing a whole chain picked in one window selection. Per-point
// times that stay flat across the sizes show that neither walks the model
// once per row or per picked entity.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/base/ScriptedDriver.h"
#include "platform/cad/ed/Documents.h"
#include "platform/mfc/Dialog.h"
#include "platform/win/Window.h"
#include "spotheights/dialogs/PageDelete.h"
#include "spotheights/dialogs/PageMainPointData.h"
#include "spotheights/model/DocData.h"
#include "spotheights/model/PickSession.h"
#include "spotheights/model/SlopeApp.h"
#include "spotheights/model/SlopeConnection.h"
#include "spotheights/model/SlopePoint.h"
#include "spotheights/model/SlopeSettings.h"

namespace {

constexpr double kSpacing = 10.0;

// A new drawing whose model holds a chain of n connected points.
void buildChain(int n) {
  g_docDataList.clear();
  acDocManager->ovCloseAll();
  AcApDocument* document = acDocManager->ovNewDocument("bench.dwg");
  readSettings("/nonexistent/3Dfall.INI");
  buildAttributeLayerTable();
  g_settings.pointBlockId = g_settings.fixedPointBlockId = AcDbObjectId();
  g_settings.ConnectPointsWithLines = 1;
  getDocData(document);
  CSlopeModel& model = g_currentDocData->model;
  CSlopePoint* previous = nullptr;
  for (int i = 0; i < n; ++i) {
    auto* point = new CSlopePoint;
    point->setPosition(AcGePoint3d(i * kSpacing, (i % 7) * 3.0, 100.0 - i * 0.01));
    point->setAnnotationText(1, std::to_string(i + 1));
    point->setZVariable(i % 2 == 0);
    model.m_points.push_back(point);
    CSlopeConnection* made = nullptr;
    connectPoints(point, previous, nullptr, made, nullptr);
    previous = point;
  }
}

// The palette's window, which the pages live in and hide.
class PaletteStandIn : public CDialog {
 public:
  PaletteStandIn() : CDialog(128) { SetTemplate("Palette", 330, 290, WS_POPUP | WS_VISIBLE); }
};

void perPoint(benchmark::State& state, int n) {
  state.counters["points"] = n;
  state.counters["per_point_us"] = benchmark::Counter(
      static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_PointTableRefill(benchmark::State& state) {
  ov::ScopedScriptedDriver driver;
  const int n = static_cast<int>(state.range(0));
  buildChain(n);
  PaletteStandIn palette;
  palette.Create(128);
  g_settings.setPalette(&palette);
  CPageMainPointData page;
  page.Create(CPageMainPointData::kTemplateId, &palette);
  for (auto _ : state) {
    page.refillTable();
    benchmark::DoNotOptimize(page.table().GetItemCount());
  }
  g_settings.setPalette(nullptr);
  ov::destroyAllWindows();
  // The drawings go before the program's globals do.
  g_docDataList.clear();
  perPoint(state, n);
}

void BM_DeleteWholeChain(benchmark::State& state) {
  ov::ScopedScriptedDriver driver;
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    buildChain(n);
    PaletteStandIn palette;
    palette.Create(128);
    g_settings.setPalette(&palette);
    CPageDelete page;
    page.Create(CPageDelete::kTemplateId, &palette);
    // One window around the whole chain, then Enter at the repeated prompt.
    driver->type("W").type("-100,-100").type(std::to_string(n * kSpacing + 100) + ",100").enter().enter();
    state.ResumeTiming();
    page.OnDeletePoints();
    state.PauseTiming();
    benchmark::DoNotOptimize(g_currentDocData->model.m_points.size());
    g_settings.setPalette(nullptr);
    ov::destroyAllWindows();
    state.ResumeTiming();
  }
  g_docDataList.clear();
  perPoint(state, n);
}

BENCHMARK(BM_PointTableRefill)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_DeleteWholeChain)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
