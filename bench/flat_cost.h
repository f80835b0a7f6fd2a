// A main for Google Benchmark programs whose judgement is a cost per item
// that stays flat as the size grows: it runs the benchmarks as usual and
// then prints, per benchmark family, a counter (e.g. "ns_per_triangle") at
// the largest size against the smallest, and at every size against the
// smallest. Families are the benchmark names without their "/size" part.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace ov::bench {

class FlatCostReporter : public benchmark::ConsoleReporter {
 public:
  explicit FlatCostReporter(std::string counter) : counter_(std::move(counter)) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      const auto found = run.counters.find(counter_);
      if (found == run.counters.end()) continue;
      const std::string name = run.benchmark_name();
      const std::size_t slash = name.find('/');
      const std::string size =
          slash == std::string::npos ? name : name.substr(slash + 1, name.find('/', slash + 1) - slash - 1);
      costs_[name.substr(0, slash)].emplace_back(size, found->second.value);
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const auto& [family, costs] : costs_) {
      if (costs.size() < 2 || costs.front().second <= 0) continue;
      std::printf("%s: %s at %s : at %s  %.2f  (", family.c_str(), counter_.c_str(),
                  costs.back().first.c_str(), costs.front().first.c_str(),
                  costs.back().second / costs.front().second);
      for (std::size_t i = 0; i < costs.size(); ++i)
        std::printf("%s%s %.2f", i ? ", " : "", costs[i].first.c_str(),
                    costs[i].second / costs.front().second);
      std::printf(")\n");
    }
  }

 private:
  std::string counter_;
  std::map<std::string, std::vector<std::pair<std::string, double>>> costs_;
};

// The body of main(): the benchmarks, then the ratios of `counter`.
inline int run_with_flat_cost(int argc, char** argv, const char* counter) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  FlatCostReporter reporter(counter);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace ov::bench
