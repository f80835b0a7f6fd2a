// A main for Google Benchmark programs whose judgement is a cost per item
// that stays flat as the size grows: it runs the benchmarks as usual and
// then prints, per benchmark family, a counter (e.g. "ns_per_triangle") at
// the largest size against the smallest, and at every size against the
// smallest. Families are the benchmark names without their "/size" part.
// With run_each_in_child_with_flat_cost every benchmark at every size runs
// in a child process of its own, so that no size is measured on memory the
// size before it touched and gave back; with more than one round the sizes
// run that many times over, interleaved, and each is judged by its least
// cost.
#pragma once

#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ov::bench {

class FlatCostReporter : public benchmark::ConsoleReporter {
 public:
  // With a cost_fd the costs go there as lines "family size value" (for the
  // process that prints the ratios) instead of being kept.
  explicit FlatCostReporter(std::string counter, int cost_fd = -1)
      : counter_(std::move(counter)), cost_fd_(cost_fd) {}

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
      if (cost_fd_ >= 0)
        dprintf(cost_fd_, "%s %s %.17g\n", name.substr(0, slash).c_str(), size.c_str(), found->second.value);
      else
        add(name.substr(0, slash), size, found->second.value);
    }
  }

  void add(const std::string& family, const std::string& size, double cost) {
    costs_[family].emplace_back(size, cost);
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    print_ratios();
  }

  void print_ratios() const {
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
  int cost_fd_ = -1;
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

namespace detail {

// Runs body() in a child process whose output to fd `into` (-1: none) comes
// back as text; false when the child fails.
template <typename Body>
bool run_in_child(Body&& body, int into, std::string& text) {
  int out[2];
  if (pipe(out) != 0) return false;
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t pid = fork();
  if (pid == 0) {
    close(out[0]);
    if (into >= 0) dup2(out[1], into);
    body(out[1]);
    std::fflush(stdout);
    std::_Exit(0);
  }
  close(out[1]);
  char buffer[4096];
  for (ssize_t got; (got = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, got);
  close(out[0]);
  int status = 0;
  return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A filter that matches exactly one benchmark name.
inline std::string exact_filter(const std::string& name) {
  std::string filter = "^";
  for (const char c : name) {
    if (std::string_view(".[]{}()*+?^$|\\").find(c) != std::string_view::npos) filter += '\\';
    filter += c;
  }
  return filter + "$";
}

}  // namespace detail

// As run_with_flat_cost, but each benchmark at each size in a child process
// of its own: the children list the benchmarks the filter selects, then one
// child runs each and sends its cost back. With `rounds` > 1 the whole list
// runs that many times, one size after the other in each round, and a size
// counts with the least of its costs: on a machine shared with other work
// one run of a size swings by half with what runs beside it, and sizes
// measured seconds apart meet different loads; the least of runs spread
// over the whole time is the one others' work spoiled least, for every size
// alike.
inline int run_each_in_child_with_flat_cost(int argc, char** argv, const char* counter, int rounds = 1) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  std::string listing;
  const bool listed = detail::run_in_child(
      [&](int) {
        char program[] = "bench";
        char list[] = "--benchmark_list_tests=true";
        char* args[] = {program, list, nullptr};
        int count = 2;
        benchmark::Initialize(&count, args);
        benchmark::RunSpecifiedBenchmarks();
      },
      STDOUT_FILENO, listing);
  if (!listed) {
    std::fprintf(stderr, "cannot list the benchmarks\n");
    return 1;
  }
  // Per family and size (in the order first met) the least cost.
  std::vector<std::pair<std::pair<std::string, std::string>, double>> least;
  int failures = 0;
  for (int round = 0; round < std::max(rounds, 1); ++round) {
    for (std::size_t at = 0; at < listing.size();) {
      const std::size_t end = std::min(listing.find('\n', at), listing.size());
      const std::string name = listing.substr(at, end - at);
      at = end + 1;
      if (name.empty()) continue;
      std::string costs;
      const bool ran = detail::run_in_child(
          [&](int fd) {
            FlatCostReporter reporter(counter, fd);
            benchmark::RunSpecifiedBenchmarks(&reporter, detail::exact_filter(name));
          },
          -1, costs);
      if (!ran) {
        std::fprintf(stderr, "%s failed in its child process\n", name.c_str());
        ++failures;
      }
      char family[256], size[64];
      double cost = 0;
      for (std::size_t line = 0; line < costs.size();) {
        const std::size_t stop = std::min(costs.find('\n', line), costs.size());
        if (std::sscanf(costs.substr(line, stop - line).c_str(), "%255s %63s %lf", family, size, &cost) ==
            3) {
          const std::pair<std::string, std::string> key(family, size);
          const auto known =
              std::find_if(least.begin(), least.end(), [&](const auto& e) { return e.first == key; });
          if (known == least.end())
            least.emplace_back(key, cost);
          else
            known->second = std::min(known->second, cost);
        }
        line = stop + 1;
      }
    }
  }
  FlatCostReporter ratios(counter);
  for (const auto& [key, cost] : least) ratios.add(key.first, key.second, cost);
  if (rounds > 1) std::printf("The least cost of %d rounds per size:\n", rounds);
  ratios.print_ratios();
  benchmark::Shutdown();
  return failures == 0 ? 0 : 1;
}

}  // namespace ov::bench
