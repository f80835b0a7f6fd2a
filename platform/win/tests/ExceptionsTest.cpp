/*
 * Checks that RaiseException arrives as a C++ exception, ov::StructuredException, whose code() is
 * the raised code.
 */
#include "platform/win/Exceptions.h"

#include <gtest/gtest.h>

TEST(ExceptionsTest, RaisedExceptionsCarryTheirCode) {
  try {
    RaiseException(EXCEPTION_ACCESS_VIOLATION, EXCEPTION_NONCONTINUABLE, 0, nullptr);
    FAIL() << "nothing raised";
  } catch (const ov::StructuredException& e) {
    EXPECT_EQ(e.code(), EXCEPTION_ACCESS_VIOLATION);
  }
}
