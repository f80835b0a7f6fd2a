#include "platform/base/LargePages.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace ov {
namespace {

constexpr const char* kSettings = "GLIBC_TUNABLES";

// The restarted program is a shell that ends with 0 only when it has the
// setting.
TEST(LargePages, ProgramStartsAgainWithTheSetting) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    unsetenv(kSettings);
    char shell[] = "sh", option[] = "-c";
    char check[] = "test \"$GLIBC_TUNABLES\" = glibc.malloc.hugetlb=1";
    char* argv[] = {shell, option, check, nullptr};
    restartWithLargePages(argv, "/bin/sh");
    std::_Exit(99);  // not restarted
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(LargePages, GivenSettingsStandAndAFailedRestartRunsOn) {
  const char* before = std::getenv(kSettings);
  const std::string saved = before ? before : "";
  char program[] = "unused";
  char* argv[] = {program, nullptr};

  setenv(kSettings, "glibc.malloc.arena_max=2", 1);
  restartWithLargePages(argv, "/bin/sh");  // returns: this test goes on
  EXPECT_STREQ(std::getenv(kSettings), "glibc.malloc.arena_max=2");

  unsetenv(kSettings);
  restartWithLargePages(argv, "/no/such/program");
  EXPECT_EQ(std::getenv(kSettings), nullptr);  // as it was: nothing passed on to later programs

  if (before)
    setenv(kSettings, saved.c_str(), 1);
  else
    unsetenv(kSettings);
}

}  // namespace
}  // namespace ov
