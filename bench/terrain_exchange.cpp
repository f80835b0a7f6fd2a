// Surface files of a k x k grid surface (k^2 points, 2 (k-1)^2 triangles,
// k^2 / 100 lines of five vertices) written to and read from a file through
// the buffered streams; point-file lines parsed (no entities made); the
// duplicate audit after the sort, counting only. Each reports its size and
// throughput so a run shows how cost grows.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <random>
#include <string>

#include "terrain/exchange/PointFile.h"
#include "terrain/exchange/SurfaceFile.h"
#include "terrain/store/PointAudit.h"
#include "terrain/tin/TinLog.h"

namespace {

using namespace ov::terrain;

// Points, triangles and lines refer to one another by raw pointer, so the points are all added
// before the first pointer is taken, and the surface that owns them must outlive their use. k must
// be at least 1, since k - 1 is unsigned.
std::unique_ptr<DtmSurface> grid_surface(std::size_t k) {
  auto surface = std::make_unique<DtmSurface>();
  surface->name = "Bench";
  surface->layer = "BENCH";
  surface->points = std::make_unique<DtmPointArray>();
  surface->points->order().reserve(k * k);
  for (std::size_t y = 0; y < k; ++y)
    for (std::size_t x = 0; x < k; ++x) {
      DtmPoint& p = surface->points->add();
      p.x = static_cast<double>(x);
      p.y = static_cast<double>(y);
      // Whole heights from 0 to 49 that depend on x and y alone, so every run writes the same
      // surface.
      p.z = static_cast<double>((x * 7 + y * 3) % 50);
      p.element_id = static_cast<std::uint32_t>(y * k + x + 1);
      p.set_integer_number(static_cast<std::int32_t>(p.element_id));
    }
  // Slots count from 1, row by row, and match the element ids: with k = 128, at(0, 1) is slot 129.
  const auto at = [&](std::size_t x, std::size_t y) { return surface->points->slot(y * k + x + 1); };
  const std::size_t cells = (k - 1) * (k - 1);
  surface->triangles = std::make_unique<DtmTriangleArray>(2 * cells);
  std::size_t t = 1;
  for (std::size_t y = 0; y + 1 < k; ++y)
    for (std::size_t x = 0; x + 1 < k; ++x) {
      DtmTriangle& a = *surface->triangles->slot(t);
      DtmTriangle& b = *surface->triangles->slot(t + 1);
      // The diagonal from (x, y) to (x + 1, y + 1) splits the cell; both triangles run
      // counter-clockwise.
      a.corners = {at(x, y), at(x + 1, y), at(x + 1, y + 1)};
      b.corners = {at(x, y), at(x + 1, y + 1), at(x, y + 1)};
      // Neighbour i lies across the edge from corner i to the next: the diagonal is edge 2 of a
      // and edge 0 of b. Edges towards other cells stay null.
      a.neighbours = {nullptr, nullptr, &b};
      b.neighbours = {&a, nullptr, nullptr};
      // Triangle ids continue after the k * k point ids, so the two never collide.
      a.element_id = static_cast<std::uint32_t>(k * k + t);
      b.element_id = static_cast<std::uint32_t>(k * k + t + 1);
      t += 2;
    }
  surface->lines = std::make_unique<DtmLineSet>();
  for (std::size_t l = 0; l < k * k / 100; ++l) {
    auto line = std::make_unique<DtmLine>();
    line->kind = kBreakline;
    for (std::size_t v = 0; v < 5; ++v) {
      DtmLineVertex vertex;
      vertex.point = surface->points->slot((l * 97 + v) % (k * k) + 1);
      line->vertices.push_back(vertex);
    }
    surface->lines->lines.push_back(std::move(line));
  }
  surface->hull.emplace();
  for (std::size_t x = 0; x + 1 < k; ++x)
    surface->hull->push_back({at(x, 0), surface->triangles->slot(2 * x + 1)});
  return surface;
}

void BM_SurfaceFileWrite(benchmark::State& state) {
  const auto surface = grid_surface(static_cast<std::size_t>(state.range(0)));
  const std::string path = "/tmp/ov_bench_surface.rlf";
  long size = 0;
  for (auto _ : state) {
    // Opening with "wb" empties the file, so each iteration writes the same number of bytes and
    // the last size stands for all.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    TinLog log;
    write_surface_stream(*surface, file, "01/01/26", log);
    size = std::ftell(file);
    std::fclose(file);
  }
  state.SetBytesProcessed(state.iterations() * size);
  state.counters["points"] = static_cast<double>(surface->points->count());
  state.counters["triangles"] = static_cast<double>(surface->triangles->count());
  std::remove(path.c_str());
}

void BM_SurfaceFileRead(benchmark::State& state) {
  const std::string path = "/tmp/ov_bench_surface_read.rlf";
  {
    // The inner block frees the source surface before the timed reading starts.
    const auto surface = grid_surface(static_cast<std::size_t>(state.range(0)));
    std::FILE* file = std::fopen(path.c_str(), "wb");
    TinLog log;
    write_surface_stream(*surface, file, "01/01/26", log);
    std::fclose(file);
  }
  long size = 0;
  for (auto _ : state) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    std::fseek(file, 0, SEEK_END);
    size = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);
    // A fresh surface for each pass, so its destruction is timed along with the reading.
    DtmSurface surface;
    TinLog log;
    if (!read_surface_stream(surface, file, path.c_str(), log)) state.SkipWithError("read failed");
    std::fclose(file);
    benchmark::DoNotOptimize(surface.points);
  }
  state.SetBytesProcessed(state.iterations() * size);
  std::remove(path.c_str());
}

void BM_PointFileParse(benchmark::State& state) {
  const std::size_t lines = static_cast<std::size_t>(state.range(0));
  std::string text;
  DtmPoint p;
  for (std::size_t i = 0; i < lines; ++i) {
    p.set_integer_number(static_cast<std::int32_t>(i));
    p.x = 4500000.0 + static_cast<double>(i % 1000);
    p.y = 5400000.0 + static_cast<double>(i / 1000);
    p.z = 100.0 + static_cast<double>(i % 37);
    text += point_file_line(p, 3);
  }
  const PointFileLayout layout;
  for (auto _ : state) {
    // The stream reads straight from the string's memory, which keeps the disk out of the timing;
    // text must stay unchanged while it is open.
    std::FILE* file = fmemopen(text.data(), text.size(), "rb");
    PointLineReader reader(file);
    std::string line;
    std::size_t points = 0;
    DtmPoint point;
    while (reader.next(line)) points += parse_point_line(line, layout, 0, point) == PointLine::Point;
    std::fclose(file);
    benchmark::DoNotOptimize(points);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * lines));
}

void BM_AuditDuplicates(benchmark::State& state) {
  const std::size_t n = static_cast<std::size_t>(state.range(0));
  std::mt19937 random(7);
  std::uniform_real_distribution<double> coordinate(0.0, 1000.0);
  for (auto _ : state) {
    // The sort reorders the points, so each iteration builds an unsorted set outside the timing.
    state.PauseTiming();
    DtmSurface surface;
    surface.points = std::make_unique<DtmPointArray>();
    for (std::size_t i = 0; i < n; ++i) {
      DtmPoint& p = surface.points->add();
      p.x = coordinate(random);
      p.y = coordinate(random);
      // i counts from 0 and slots from 1, so slot(i) is the point before this one. With n = 16384
      // this makes 164 pairs. Starting at 1 ensures that a predecessor exists.
      if (i % 100 == 1) {  // one point in a hundred doubles its predecessor
        p.x = surface.points->slot(i)->x;
        p.y = surface.points->slot(i)->y;
      }
    }
    state.ResumeTiming();
    // Sorting brings points of equal coordinates together before the audit, and its cost is part
    // of the measurement.
    sort_points_yx(surface.points->order());
    benchmark::DoNotOptimize(
        audit_duplicate_points(surface, 1e-7, false, DuplicateAction::EraseQuietly, nullptr));
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * n));
}

}  // namespace

// k doubles from 128 to 1024, so the point count quadruples at each step, up to 1048576 points and
// 2093058 triangles.
BENCHMARK(BM_SurfaceFileWrite)->RangeMultiplier(2)->Range(128, 1024)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SurfaceFileRead)->RangeMultiplier(2)->Range(128, 1024)->Unit(benchmark::kMillisecond);
// Four sizes: 16384, 65536, 262144 and 1048576 lines.
BENCHMARK(BM_PointFileParse)->RangeMultiplier(4)->Range(1 << 14, 1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AuditDuplicates)->RangeMultiplier(4)->Range(1 << 14, 1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
