// How a ratio target is judged: on the median of the rounds (each round
// both sides once, in fresh processes, taking turns at going first), on
// user + system time, with the user time's ratio beside it. A single round
// swings by up to a factor of two on a shared machine, so neither the best
// nor the worst round decides; the load the rounds ran at is printed, and a
// verdict taken at a load of 2 or more is marked as not from a quiet
// machine.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace ov::bench {

// Five rounds unless told: enough for a median that one odd round cannot move.
constexpr int kVerdictRounds = 5;
// Below this one-minute load average the machine counts as quiet.
constexpr double kQuietLoad = 2.0;

inline double median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const std::size_t mid = values.size() / 2;
  return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2.0;
}

inline double load_average() {
  double load = 0.0;
  return getloadavg(&load, 1) == 1 ? load : 0.0;
}

// The rounds of one ratio (ours : theirs) and its verdict.
class RoundVerdict {
 public:
  // Adds one round: both sides' user + system seconds and their user seconds alone.
  void add(double ours_cpu, double theirs_cpu, double ours_user, double theirs_user) {
    if (theirs_cpu <= 0 || theirs_user <= 0) return;
    add_ratio(ours_cpu / theirs_cpu, ours_user / theirs_user);
  }

  // Adds one round's ratio and its user time's ratio, taken elsewhere (a
  // cost at one size against another's).
  void add_ratio(double ratio, double user_ratio) {
    ratios_.push_back(ratio);
    user_ratios_.push_back(user_ratio);
    max_load_ = std::max(max_load_, load_average());
  }

  std::size_t rounds() const { return ratios_.size(); }
  double median_ratio() const { return median(ratios_); }
  bool met(double target) const { return !ratios_.empty() && median_ratio() <= target; }

  // One line: "WHAT: median of N rounds X (user alone Y), target at most T: met|MISSED (load L)".
  void print(const std::string& what, double target) const {
    if (ratios_.empty()) {
      std::printf("%s: no round to judge\n", what.c_str());
      return;
    }
    std::printf(
        "%s: median of %zu rounds %.2f (user alone %.2f), target at most %.2f: %s (load up to %.1f%s)\n",
        what.c_str(), ratios_.size(), median_ratio(), median(user_ratios_), target,
        met(target) ? "met" : "MISSED", max_load_,
        max_load_ < kQuietLoad ? "" : ", not a quiet machine: measure again below 2");
  }

 private:
  std::vector<double> ratios_;
  std::vector<double> user_ratios_;
  double max_load_ = 0.0;
};

}  // namespace ov::bench
