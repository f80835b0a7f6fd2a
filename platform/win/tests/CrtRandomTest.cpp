/*
 * Checks the seeded generator against fixed numbers, repeatability and range; its state outlives a
 * test, so each test seeds first.
 */
#include "platform/win/CrtRandom.h"

#include <gtest/gtest.h>

#include <vector>

namespace ov {
namespace {

std::vector<int> draw(int n) {
  std::vector<int> values;
  for (int i = 0; i < n; ++i) values.push_back(crt::rand());
  return values;
}

TEST(CrtRandom, UnseededSequenceIsTheRunTimesOwn) {
  crt::srand(1);
  EXPECT_EQ(draw(8), (std::vector<int>{41, 18467, 6334, 26500, 19169, 15724, 11478, 29358}));
}

TEST(CrtRandom, SeedRestartsTheSequenceAndValuesStayInRange) {
  crt::srand(12345);
  const std::vector<int> first = draw(1000);
  crt::srand(12345);
  EXPECT_EQ(draw(1000), first);
  crt::srand(0);
  // Seed 0 steps to state 2531011, and 2531011 / 65536 rounds down to 38.
  EXPECT_EQ(crt::rand(), 38);  // state 2531011
  for (int v : draw(100000)) {
    ASSERT_GE(v, 0);
    ASSERT_LE(v, crt::kRandMax);
  }
  // Leaves the shared state at seed 1.
  crt::srand(1);
}

}  // namespace
}  // namespace ov
