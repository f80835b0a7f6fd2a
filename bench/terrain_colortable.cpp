// The import of a colour-table file into relief.ini without its dialog and
// printing: the file's lines read and checked, each series' key set in the
// section "RELIEF ColorSQ" (half of them replacing a stored key, half new)
// and the section merged back into the file. The counter reports lines per
// second, which stays flat when the cost per line does.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "terrain/exchange/colortable/ColorTableFile.h"
#include "terrain/host/ReliefIni.h"

namespace {

using namespace ov::terrain;

std::string series_line(std::size_t i, int colour) {
  return "S" + std::to_string(i) + "=0,0,9,1," + std::to_string(colour) + ",5,7";
}

void BM_ColorTableImport(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("ov-rlc-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string ini = (folder / "relief.ini").string();
  // The store holds every other key already; the file brings all of them.
  std::string stored = "[Andere]\r\nx=1\r\n\r\n[RELIEF ColorSQ]\r\n";
  for (std::size_t i = 0; i < n; i += 2) stored += series_line(i, 1) + "\r\n";
  std::vector<ColorTableEntry> entries;
  for (std::size_t i = 0; i < n; ++i) entries.push_back({"S" + std::to_string(i), series_line(i, 2)});
  const std::string file = write_color_table(entries);
  std::size_t imported = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::ofstream(ini, std::ios::binary) << stored;
    state.ResumeTiming();
    const ColorTableContent content = read_color_table(file);
    std::unique_ptr<IniSectionList> list = ini_read(ini.c_str(), {"RELIEF ColorSQ"});
    IniSection* section = ini_find_section(list.get(), "RELIEF ColorSQ");
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const ColorTableEntry& e : content.entries) {
      const std::size_t equals = e.line.find('=');
      pairs.emplace_back(e.line.substr(0, equals), e.line.substr(equals + 1));
    }
    ini_set_strings(section, pairs);
    if (!ini_write(list.get(), ini.c_str())) state.SkipWithError("relief.ini not written");
    imported = content.entries.size();
  }
  std::filesystem::remove_all(folder);
  state.counters["lines"] = static_cast<double>(imported);
  state.counters["lines/s"] =
      benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate);
}
// 10k, 20k, 50k and 100k series lines.
BENCHMARK(BM_ColorTableImport)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(50000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
