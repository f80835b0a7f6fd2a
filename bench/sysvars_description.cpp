// Reading a description file of the variable browser into the model: one
// topic line, then variable lines in shuffled name order (the order a
// hand-kept file may have). The full size is 100,000 lines; the smaller
// sizes show how the cost grows. The file is written before the clock runs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "sysvars/DescriptionFile.h"
#include "sysvars/EnvReportTexts.h"
#include "sysvars/SysVarModel.h"

namespace {

void BM_ReadDescriptionFile(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  loadEnvReportTexts(std::string(OV_SYSVARS_DIR) + "/EnvReport.msg", "EnvReport");
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "sysvars_bench";
  std::filesystem::create_directories(folder);
  std::vector<int> order(static_cast<std::size_t>(lines));
  for (int i = 0; i < lines; ++i) order[static_cast<std::size_t>(i)] = i;
  std::shuffle(order.begin(), order.end(), std::mt19937(7));
  {
    std::ofstream file(folder / "big.avl", std::ios::binary);
    file << "0#Allgemein#1\r\n";
    char line[64];
    for (int i : order) {
      std::snprintf(line, sizeof line, "1#VAR%07d#++#Beschreibung %d\r\n", i, i);
      file << line;
    }
  }
  std::size_t records = 0;
  for (auto _ : state) {
    SysVarList list;
    list.descriptionFolder = folder.string() + "/";
    list.descriptionName = "big.avl";
    std::vector<std::string> errors;
    loadSysVarDescriptions(list, errors);
    records = list.records().size();
    benchmark::DoNotOptimize(records);
  }
  state.counters["records"] = static_cast<double>(records);
}

}  // namespace

BENCHMARK(BM_ReadDescriptionFile)->Arg(10000)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
