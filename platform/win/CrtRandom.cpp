#include "platform/win/CrtRandom.h"

#include <cstdint>

namespace ov::crt {
namespace {

std::uint32_t g_state = 1;

}  // namespace

int rand() {
  g_state = g_state * 214013u + 2531011u;
  return static_cast<int>((g_state >> 16) & kRandMax);
}

void srand(unsigned int seed) { g_state = seed; }

}  // namespace ov::crt
