// Cost per entity of writing a drawing of n points as DXF and of reading it
// back into a fresh database.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/drawing_fixture.h"
#include "platform/cad/dxf/DxfFile.h"

namespace {

using ov::bench::makePoints;
using ov::bench::WorkingDrawing;

void BM_DxfWrite(benchmark::State& state) {
  const std::int64_t n = state.range(0);
  WorkingDrawing drawing;
  // makePoints is not told which drawing to fill, so the WorkingDrawing must already exist when it
  // runs.
  makePoints(n);
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string text = ov::writeDxfText(*drawing.db);
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  // Three passes over 10,000 points count as 30,000 items, so the reported rate is per entity.
  state.SetItemsProcessed(state.iterations() * n);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  state.counters["entities"] = static_cast<double>(n);
}

void BM_DxfRead(benchmark::State& state) {
  const std::int64_t n = state.range(0);
  // Only the text outlives the block below; the source drawing goes out of scope before the timed
  // loop starts.
  std::string text;
  {
    WorkingDrawing drawing;
    makePoints(n);
    text = ov::writeDxfText(*drawing.db);
  }
  for (auto _ : state) {
    // A new database for each pass keeps entities from piling up; making and destroying it is part
    // of the measured time.
    AcDbDatabase db(false);
    ov::DxfReadReport report;
    if (!ov::readDxfText(text, db, report)) state.SkipWithError(report.error.c_str());
    benchmark::DoNotOptimize(report.objects);
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["entities"] = static_cast<double>(n);
}

}  // namespace

// With tenfold steps, a linear cost shows as an unchanged items-per-second rate.
BENCHMARK(BM_DxfWrite)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DxfRead)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
