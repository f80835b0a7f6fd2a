// The guard around exports and helpers that must not let a fault escape:
// a caught fault is reported once (ReportException) and the function
// answers its failure value. Faults here are C++ exceptions; a platform
// exception carries its Windows exception code, anything else reports a
// code outside the name table. Hardware faults are not caught.
#pragma once

#include <exception>
#include <utility>

#include "platform/win/WinTypes.h"

// The code reported for a fault that carries none (the code of a C++
// exception on the original platform; outside the name table).
constexpr DWORD kForeignExceptionCode = 0xE06D7363;

// Who hears of a caught fault. The driver's system record installs its
// report (a box shown once per session) when it is made; until then a
// fault is only answered with the failure value.
using ExceptionReporter = void (*)(DWORD code);
void SetExceptionReporter(ExceptionReporter reporter);
void ReportGuardedException(DWORD code);

// The exception code of the fault being handled.
DWORD CurrentExceptionCode();

// A seam for the tests of the guards: the driver's version does nothing. The
// driver's test build links one of its own in its place (a link seam), which
// raises the fault its tests ask for inside the named guarded function.
void InjectFaultIfRequested(const char* guardedName);

// The body's answer, or the failure value (converted to the body's type:
// nullptr, 0, an empty text) after a fault.
template <typename Failure, typename Body>
auto Guarded(const char* name, Failure&& failure, Body&& body) -> decltype(body()) {
  using Result = decltype(body());
  try {
    InjectFaultIfRequested(name);
    return std::forward<Body>(body)();
  } catch (...) {
    ReportGuardedException(CurrentExceptionCode());
  }
  return Result(std::forward<Failure>(failure));
}

template <typename Body>
void GuardedVoid(const char* name, Body&& body) {
  try {
    InjectFaultIfRequested(name);
    std::forward<Body>(body)();
  } catch (...) {
    ReportGuardedException(CurrentExceptionCode());
  }
}
