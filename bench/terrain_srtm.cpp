// A whole SRTM tile through the import: the samples from the file's bytes,
// the first entry of the zipped tile, the coloured and shaded preview, and
// the 1,442,401 points of the whole tile in degrees, UTM and Gauss-Krüger,
// one zone for the run, and the projection alone on the same points (the
// part PROJ does in compare_srtm_projections.py). The counters report
// samples (points) per second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "terrain/exchange/srtm/SrtmPreview.h"
#include "terrain/exchange/srtm/SrtmTile.h"
#include "terrain/exchange/srtm/SrtmZip.h"
#include "terrain/exchange/srtm/tests/TileFixture.h"
#include "terrain/transfer/SrtmSelection.h"

namespace {

using namespace ov::terrain;

const std::string& tile_bytes() {
  static const std::string bytes = test::tile_bytes([](int r, int c) { return 200 + (r * 7 + c * 3) % 900; });
  return bytes;
}

const SrtmTile& tile() {
  static const SrtmTile t = [] {
    SrtmTile made;
    srtm_take_tile_bytes(made, tile_bytes());
    made.lat = 47;
    made.lon = 10;
    return made;
  }();
  return t;
}

void count(benchmark::State& state) {
  state.counters["samples/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kSrtmSamples, benchmark::Counter::kIsRate);
}

void BM_TileFromBytes(benchmark::State& state) {
  for (auto _ : state) {
    SrtmTile t;
    benchmark::DoNotOptimize(srtm_take_tile_bytes(t, tile_bytes()));
  }
  count(state);
}
BENCHMARK(BM_TileFromBytes)->Unit(benchmark::kMillisecond);

void BM_ZippedTile(benchmark::State& state) {
  const std::string zip = test::zip_bytes({{"N47E010.hgt", tile_bytes()}});
  for (auto _ : state) benchmark::DoNotOptimize(zip_read_first_entry(zip, 1u << 26));
  count(state);
}
BENCHMARK(BM_ZippedTile)->Unit(benchmark::kMillisecond);

void BM_Preview(benchmark::State& state) {
  SrtmTile t = tile();
  for (auto _ : state) {
    srtm_alloc_image(t);
    srtm_colour_image(t, srtm_ramp_colours(), srtm_ramp_bounds());
    srtm_hill_shade(t, 0, 30);
  }
  count(state);
}
BENCHMARK(BM_Preview)->Unit(benchmark::kMillisecond);

void BM_WholeTilePoints(benchmark::State& state) {
  const int system = static_cast<int>(state.range(0));
  const SrtmRect rect{47, 48, 10, 11};
  const SrtmGrid grid = srtm_grid_range(tile(), rect);
  const int zone = srtm_run_zone(system, rect);
  for (auto _ : state) benchmark::DoNotOptimize(srtm_selection_points(tile(), grid, system, zone, false, 1));
  state.SetLabel(system == kSrtmDegrees ? "degrees" : system == kSrtmUtm ? "UTM" : "Gauss-Krueger");
  count(state);
}
BENCHMARK(BM_WholeTilePoints)
    ->Arg(kSrtmDegrees)
    ->Arg(kSrtmUtm)
    ->Arg(kSrtmGaussKrueger)
    ->Unit(benchmark::kMillisecond);

// The projection alone: each point's degrees to metres, into one array.
void BM_WholeTileProjection(benchmark::State& state) {
  const int system = static_cast<int>(state.range(0));
  const int zone = srtm_run_zone(system, {47, 48, 10, 11});
  std::vector<double> xy(2 * kSrtmSamples);
  for (auto _ : state) {
    std::size_t i = 0;
    for (int r = 0; r <= 1200; ++r)
      for (int c = 0; c <= 1200; ++c, i += 2)
        srtm_position(system, zone, 47 + r / 1200.0, 10 + c / 1200.0, xy[i], xy[i + 1]);
    benchmark::DoNotOptimize(xy.data());
  }
  state.SetLabel(system == kSrtmUtm ? "UTM" : "Gauss-Krueger");
  count(state);
}
BENCHMARK(BM_WholeTileProjection)->Arg(kSrtmUtm)->Arg(kSrtmGaussKrueger)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
