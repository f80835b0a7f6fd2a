#include "platform/base/LargePages.h"

#include <unistd.h>

#include <cstdlib>

namespace ov {

namespace {
constexpr const char* kAllocatorSettings = "GLIBC_TUNABLES";
}  // namespace

void restartWithLargePages(char** argv, const char* program) {
  if (!argv || !argv[0] || !program || std::getenv(kAllocatorSettings)) return;
  if (setenv(kAllocatorSettings, "glibc.malloc.hugetlb=1", 1) != 0) return;
  execv(program, argv);
  unsetenv(kAllocatorSettings);  // not restarted: run on with the small pages
}

}  // namespace ov
