// The height bitmap's raster: a 1000 x 1000 interpolation grid resampled
// bilinearly to 4096 x 4096 pixels and coloured through a gradient of five
// steps, row by row into a sink as the writer takes them (the target is
// at most 0.5 s, with nothing allocated per pixel).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

#include "terrain/exchange/bmp/HeightRaster.h"

namespace {

using namespace ov::terrain;

void BM_HeightBitmap(benchmark::State& state) {
  const int grid_size = 1000;
  const int pixels = static_cast<int>(state.range(0));
  HeightGrid grid{grid_size, grid_size, {}};
  grid.heights.resize(static_cast<std::size_t>(grid_size) * grid_size);
  for (int j = 0; j < grid_size; ++j)
    for (int i = 0; i < grid_size; ++i)
      grid.heights[static_cast<std::size_t>(j) * grid_size + i] =
          100.0 + 20.0 * std::sin(i / 90.0) * std::cos(j / 70.0);
  std::vector<GradientEntry> table;
  const double colours[5][3] = {{0, 0, 1}, {0, 1, 1}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
  for (int k = 0; k < 5; ++k) table.push_back(gradient_entry(80.0 + 10.0 * k, 80, 120, colours[k]));
  std::uint64_t sum = 0;
  for (auto _ : state) {
    render_height_bitmap(pixels, pixels, grid, 80, 120, table,
                         [&](const std::uint8_t* row, std::size_t size) {
                           sum += row[size / 2];
                           return true;
                         });
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations() * pixels * pixels);
}
BENCHMARK(BM_HeightBitmap)->Arg(1024)->Arg(4096)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
