// Checks of the TIN kernel's own invariants (a record slot in range, a list
// index in range, a count that fits): a failure is a fault of the kernel,
// never of the input, so it stops the program with the message. They are
// on in debug builds and in the sanitizer build (OV_TIN_CHECKS), off in the
// release build, where the triangulation's inner loops cannot pay for them.
#pragma once

namespace ov::terrain {

[[noreturn]] void tin_check_failed(const char* condition, const char* message, const char* file, int line);

}  // namespace ov::terrain

#if defined(OV_TIN_CHECKS) || !defined(NDEBUG)
#define OV_TIN_CHECK(condition, message) \
  ((condition) ? static_cast<void>(0)    \
               : ::ov::terrain::tin_check_failed(#condition, message, __FILE__, __LINE__))
#else
#define OV_TIN_CHECK(condition, message) static_cast<void>(sizeof(!(condition)))
#endif
