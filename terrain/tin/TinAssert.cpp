/*
 * Prints the failed condition and its place to stderr, flushed explicitly because abort need not
 * flush streams.
 */
#include "terrain/tin/TinAssert.h"

#include <cstdio>
#include <cstdlib>

namespace ov::terrain {

void tin_check_failed(const char* condition, const char* message, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: TIN invariant broken: %s (%s)\n", file, line, message, condition);
  std::fflush(stderr);
  std::abort();
}

}  // namespace ov::terrain
