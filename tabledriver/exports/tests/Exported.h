// An export of the loaded driver, looked up by name as the kernel looks it up.
#pragma once

#include <gtest/gtest.h>

#include "platform/win/Module.h"

namespace kbx::test {

// The export as a function of type Fn; a missing export fails the test and
// answers null.
template <typename Fn>
Fn exported(HMODULE driver, const char* name) {
  auto fn = reinterpret_cast<Fn>(GetProcAddress(driver, name));
  EXPECT_TRUE(fn) << name;
  return fn;
}

}  // namespace kbx::test
